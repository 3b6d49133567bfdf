// Opening a Scala-48 protocol, a Scala-48 data file and a ZZ file through
// the open dispatcher: the header, the array view and the table show the
// sequence or the readings. With TOLVANE_SHOTS set, pictures of the
// windows (tolvane_scalazz_*.png) go there for a look by eye.

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QListWidget>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "datamodel/IPwindows.h"
#include "datamodel/Notify.h"
#include "datamodel/SyscalRecords.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "mainwindow/CommandList.h"
#include "mainwindow/Main.h"
#include "mainwindow/WindowList.h"
#include "platform/BinaryIO.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "support/gui_open.h"
#include "support/main_ui.h"
#include "table/ui/TableForm.h"
#include "table/ui/TableFormModels.h"
#include "views/ui/SectForm.h"

namespace fs = std::filesystem;

namespace {

// Wenner quadripoles (A, M, N, B) on 24 electrodes, spacings 1..6.
std::vector<std::array<int, 4>> wenner()
{
    std::vector<std::array<int, 4>> q;
    for (int a = 1; a <= 6; ++a)
        for (int e = 1; e + 3 * a <= 24; ++e)
            q.push_back({e, e + a, e + 2 * a, e + 3 * a});
    return q;
}

void header(BinaryWriter &w, std::uint8_t sign, std::uint32_t n, std::uint8_t ipKey, std::uint32_t spacing)
{
    w.u8(sign);
    w.u32(n);
    w.zeros(253);
    w.u8(ipKey);
    w.zeros(4);
    w.u32(spacing);
    w.zeros(68);
}

class ScalaZZOpen : public GuiOpenTest
{
protected:
    ScalaZZOpen() : GuiOpenTest("tolvane_scalazz_") {}

    std::string file(const std::string &name, const std::vector<std::uint8_t> &bytes)
    {
        BinaryWriter w;
        w.bytes(bytes.data(), bytes.size());
        const std::string p = (dir_ / name).string();
        w.save(p);
        return p;
    }
    void expectShown(int index, float status)
    {
        EXPECT_TRUE(sp.shown.empty()) << sp.last();
        EXPECT_EQ(Vari.Status, status);
        EXPECT_EQ(main_->windowTitle().toStdString(), openEntry(index).caption);
        EXPECT_EQ(TableForm->DataModel->rowCount(), Vari.Ndata);
        EXPECT_EQ(ui<QListWidget>(*main_, "ListBox")->count(), Vari.nFiles);
    }
};

TEST_F(ScalaZZOpen, S2dProtocol)
{
    const auto q = wenner();
    BinaryWriter w;
    header(w, 220, static_cast<std::uint32_t>(q.size()), 0, 5000);
    for (const auto &r : q)
        for (int e : r)
            w.u8(static_cast<std::uint8_t>(e));
    const std::string f = file("wenner.s2d", w.data());
    open(f, is2d);
    expectShown(is2d, 2.0f);
    EXPECT_EQ(Vari.Ndata, static_cast<long>(q.size()));
    EXPECT_FLOAT_EQ(Vari.Electrode[24].x, 115.0f);
    EXPECT_EQ(ui<QLineEdit>(*main_, "AuthorT")->text().toStdString(), f.substr(f.size() - 31));
    pictures("s2d");
}

TEST_F(ScalaZZOpen, D2dData)
{
    const auto q = wenner();
    BinaryWriter w;
    header(w, 122, static_cast<std::uint32_t>(q.size()), 3, 2000);
    int k = 0;
    for (const auto &r : q) {
        ++k;
        w.u8(1);
        for (int e : r)   // A, M, N, B in the data records' order A M N B
            w.u8(static_cast<std::uint8_t>(e));
        // Resistance falling with depth and varying along the line.
        const double R = 20.0 / (r[1] - r[0]) * (1.0 + 0.3 * std::sin(r[0] * 0.4));
        w.u32(static_cast<std::uint32_t>(200 * (k % 7 + 1)));   // eta count
        w.u32(static_cast<std::uint32_t>(R * 100.0 * 1000.0));   // mV at 100 mA
        w.u32(100000);
        w.u32(static_cast<std::uint32_t>(500 + 37 * k));
        w.u32(0);
    }
    open(file("line.d2d", w.data()), id2d);
    expectShown(id2d, 3.5f);
    EXPECT_EQ(Vari.Ndata, static_cast<long>(q.size()));
    EXPECT_NE(Vari.KeyIP, 0);
    pictures("d2d");

    // The main window's entry reads the same file again.
    sp.clear();
    Vari.reset();
    Vari.FileName = (dir_ / "line.d2d").string();
    EXPECT_TRUE(main_->ReadFile_d2d(0));
    EXPECT_EQ(Vari.Ndata, static_cast<long>(q.size()));
    EXPECT_EQ(Vari.Sign.Author.str(), "Scala-48");
}

TEST_F(ScalaZZOpen, ZZFile)
{
    std::string t = "UNIV-ZZ input\r\n\r\n\r\n\r\n\r\n\r\nelectrode coordinates:\r\n24\r\n";
    for (int e = 1; e <= 24; ++e)
        t += std::to_string(e) + " " + std::to_string(2.0 * (e - 1)) + " 0 0 " + (e == 9 ? "1" : "0") + "\r\n";
    const auto q = wenner();
    t += "Ntotal data pts\r\n" + std::to_string(q.size()) + "\r\nA B M N R\r\n";
    for (const auto &r : q) {
        const double R = 15.0 / (r[1] - r[0]) * (1.0 + 0.2 * std::cos(r[0] * 0.5));
        char b[80];
        std::snprintf(b, sizeof b, "%d %d %d %d %.4f\r\n", r[0], r[3], r[1], r[2], R);
        t += b;
    }
    const std::string f = (dir_ / "line.inp").string();
    textfile::writeAll(f, t);
    open(f, iZZres);
    expectShown(iZZres, 3.5f);
    EXPECT_EQ(main_->windowTitle(), "Read ZZ INP format");
    EXPECT_EQ(Vari.Ndata, static_cast<long>(q.size()));
    EXPECT_GT(Vari.NBadData, 0);   // the readings on electrode 9
    pictures("zz");
}

} // namespace
