// Opening the four ABEM files through the open dispatcher: the header, the
// array view and the table show the sequence or the readings. With
// TOLVANE_SHOTS set, pictures of the windows (tolvane_abem_*.png) go there
// for a look by eye.

#include <gtest/gtest.h>

#include <QComboBox>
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
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "support/gui_open.h"
#include "support/main_ui.h"
#include "table/ui/IPchartForm.h"
#include "table/ui/TableForm.h"
#include "table/ui/TableFormModels.h"
#include "views/ui/SectForm.h"

namespace fs = std::filesystem;

namespace {

// Formats with %g, so at most six significant digits survive and whole numbers print without a
// point: 5 gives "5", 0.05 gives "0.05".
std::string num(double x)
{
    char b[32];
    std::snprintf(b, sizeof b, "%g", x);
    return b;
}

// Pads the label with spaces to 31 characters and appends the value, so every value starts at
// column 32; "Array code:" (11 characters) gets 20 spaces, and a label longer than 31 would be
// cut.
std::string label(const std::string &l, const std::string &value)
{
    std::string s = l;
    s.resize(31, ' ');
    return s + value;
}

class AbemOpen : public GuiOpenTest
{
protected:
    AbemOpen() : GuiOpenTest("tolvane_abem_") {}

    // Writes the text into the fixture's scratch folder and returns the full path for open().
    std::string file(const std::string &name, const std::string &text)
    {
        const std::string p = (dir_ / name).string();
        textfile::writeAll(p, text);
        return p;
    }
    // After an open, the status must match, the window title must be the dispatcher entry's
    // caption, the table must have one row per reading and the file list one row per loaded file.
    void expectShown(int index, float status)
    {
        EXPECT_EQ(Vari.Status, status);
        EXPECT_EQ(main_->windowTitle().toStdString(), openEntry(index).caption);
        EXPECT_EQ(TableForm->DataModel->rowCount(), Vari.Ndata);
        EXPECT_EQ(ui<QListWidget>(*main_, "ListBox")->count(), Vari.nFiles);
    }
};

TEST_F(AbemOpen, OrgProtocol)
{
    // Wenner quadripoles written as A B M N on 32 electrodes: for spacing a the start e runs while
    // e + 3a <= 32, giving 32 - 3a rows, so 29 + 26 + 23 + 20 + 17 + 14 + 11 = 140 rows in all.
    std::string t = "1 Wenner (AMNB)\r\n4x21.adr\r\n";
    for (int a = 1; a <= 7; ++a)
        for (int e = 1; e + 3 * a <= 32; ++e) {
            char b[64];
            std::snprintf(b, sizeof b, "%2d %2d %2d %2d\r\n", e, e + 3 * a, e + a, e + 2 * a);
            t += b;
        }
    open(file("wenner.org", t), iSeqEra);
    expectShown(iSeqEra, 2.0f);
    EXPECT_GT(Vari.Ndata, 100);
    // The expected header text holds the first row's electrodes, 1 4 2 3 (a = 1, e = 1).
    EXPECT_EQ(ui<QLineEdit>(*main_, "AuthorT")->text().toStdString(), "0RG  1  4  2  3");
    pictures("org");
}

TEST_F(AbemOpen, XmlProtocol)
{
    // Dipole-dipole measures on 24 electrodes: Tx is e and e + a, and up to four Rx pairs follow
    // while the far receiver stays within 24; for a = 6, e = 12 no Rx fits, so that Measure has
    // none.
    std::string t = "<?xml version=\"1.0\"?>\n<Protocol>\n  <SpreadFile>4x21</SpreadFile>\n  <Sequence>\n";
    for (int a = 1; a <= 6; ++a)
        for (int e = 1; e + a + 1 <= 24; e += 1) {
            t += "    <Measure><Tx>" + std::to_string(e) + " " + std::to_string(e + a) + "</Tx>";
            for (int n = 1; n <= 4 && e + a + n + a <= 24; ++n)
                t += "<Rx>" + std::to_string(e + a + n) + " " + std::to_string(e + a + n + a) + "</Rx>";
            t += "</Measure>\n";
        }
    t += "  </Sequence>\n</Protocol>\n";
    open(file("dd.xml", t), iProtocolABEM);
    expectShown(iProtocolABEM, 2.0f);
    EXPECT_EQ(main_->windowTitle(), "Read ABEM XML protocol");
    EXPECT_EQ(ui<QLineEdit>(*main_, "AuthorT")->text().toStdString(), "4x21");
    pictures("xml");
}

TEST_F(AbemOpen, TxtExport)
{
    // Four window times give three IP columns, so nIPtimes is 3; the voltage is rho times the
    // geometric factor over 2π at 0.1 A. For a = 1, n = 1, e = 0 the electrodes are at 0, 1, 2, 3
    // and G = 1/2 - 1 - 1/3 + 1/2 = -1/3.
    std::string t = "IP_WindowSecList: 0.01 0.02 0.04 0.08\r\n"
                    "A(x)\tB(x)\tM(x)\tN(x)\tVoltage(V)\tI(mA)\tIP#1(mV/V)\tIP#2(mV/V)\tIP#3(mV/V)\r\n";
    for (int a = 1; a <= 4; ++a)
        for (int n = 1; n <= 5; ++n)
            for (int e = 0; e + (n + 2) * a <= 40; e += 1) {
                const double xA = e, xB = e + a, xM = e + (n + 1) * a, xN = e + (n + 2) * a;
                const double G = 1 / std::fabs(xA - xM) - 1 / std::fabs(xB - xM) - 1 / std::fabs(xA - xN) +
                                 1 / std::fabs(xB - xN);
                const double rho = 50 + 40 * std::sin(xM / 6.0) + 10 * n;
                const double v = rho * G / 6.283185307179586 * 0.1; // volts at 100 mA
                t += num(xA) + "\t" + num(xB) + "\t" + num(xM) + "\t" + num(xN) + "\t" + num(v) + "\t100\t" +
                     num(8 + n) + "\t" + num(6 + n) + "\t" + num(4 + n) + "\r\n";
            }
    open(file("dd.txt", t), iDataABEM);
    expectShown(iDataABEM, 3.5f);
    EXPECT_EQ(Vari.KeyIP, 1);
    EXPECT_EQ(Vari.nIPtimes, 3);
    EXPECT_EQ(ui<QLineEdit>(*main_, "AuthorT")->text().toStdString(), "ABEM");
    pictures("txt");
}

TEST_F(AbemOpen, ProsysExportAfterATxtExportWithWindowsShowsThePreset)
{
    // The ABEM export's windows: delay 10 ms, widths 20, 40, 80 ms.
    const std::string abem = file("ip.txt", "IP_WindowSecList: 0.01 0.02 0.04 0.08\r\n"
                                            "A(x)\tB(x)\tM(x)\tN(x)\tApp.R(Ohmm)\tIP#1(mV/V)\tIP#2(mV/V)\tIP#3(mV/V)\r\n"
                                            "0\t15\t5\t10\t100\t6\t3\t1\r\n5\t20\t10\t15\t120\t5\t2\t1\r\n");
    const std::string prosys = file("prosys.txt", "Spa.1 Spa.2 Spa.3 Spa.4 Rho M M1 M2 M3\r\n"
                                                  "0 15 5 10 100 5 4 3 2\r\n5 20 10 15 120 5 4 3 2\r\n");
    struct Shown { std::string from, to; };
    // Each call builds a new chart form, reading the first "from" entry and the third "to" entry
    // as they stand for the windows now loaded.
    auto decayChart = [] {
        TIPchartForm f;
        f.show();
        return Shown{f.ComboBoxFrom->itemText(0).toStdString(), f.ComboBoxTo->itemText(2).toStdString()};
    };
    open(abem, iDataABEM);
    ASSERT_EQ(Vari.nIPtimes, 3) << sp.last();
    const Shown own = decayChart();
    // With delay 10 and widths 20, 40, 80 ms, M1 starts at 10 and M3 ends at 10 + 20 + 40 + 80 =
    // 150.
    EXPECT_EQ(own.from, "M1, 10");
    EXPECT_EQ(own.to, "M3, 150");
    // The Prosys export has no window times: the 2 s preset (240 ms, 80 ms windows).
    open(prosys, iDataProsys);
    ASSERT_EQ(Vari.nIPtimes, 3) << sp.last();
    const Shown preset = decayChart();
    // With the 240 ms delay and three 80 ms windows, M3 ends at 240 + 3 × 80 = 480.
    EXPECT_EQ(preset.from, "M1, 240");
    EXPECT_EQ(preset.to, "M3, 480");
}

TEST_F(AbemOpen, AmpData)
{
    std::vector<std::string> rows;
    int k = 0;
    // Schlumberger rows with A at e, M at e + n, N at e + n + 1 and B at e + 2n + 1; e runs while
    // B stays within 40, and the error column grows with n.
    for (int n = 1; n <= 8; ++n)
        for (int e = 0; e + 2 * n + 1 <= 40; ++e) {
            const double xA = e, xM = e + n, xN = e + n + 1, xB = e + 2 * n + 1;
            const double rho = 80 + 30 * std::cos((xM + xN) / 10.0) + 5 * n;
            rows.push_back(std::to_string(++k) + " 0 " + num(xA) + " " + num(xB) + " " + num(xM) + " " + num(xN) +
                           " 100 0.05 " + num(rho) + " " + num(0.1 * n));
        }
    std::string t;
    // Twelve header lines, matching the 12 in the rows line: the file name, three filler lines,
    // the rows line, the mode, a filler, the array code, the co-ordinate type, the spacing, a
    // filler and the column names.
    for (const std::string &l : std::vector<std::string>{
             label("Filename:", "Schlumberger line"), "x", "x", "x",
             "Rows header/data/topography:   12  " + std::to_string(rows.size()) + "  0",
             label("Acquisition mode:", "1"), "x", label("Array code:", "10"), label("Co-ordinate type:", "XYZ:1"),
             label("Smallest electrode spacing:", "1"), "x",
             "No. Time A(x) B(x) M(x) N(x) I(mA) Voltage(V) App.R(Ohmm) Error(%)"})
        t += l + "\r\n";
    for (const std::string &r : rows)
        t += r + "\r\n";
    open(file("schl.amp", t), iDataEra);
    expectShown(iDataEra, 3.5f);
    // Every generated row must load as one reading.
    EXPECT_EQ(Vari.Ndata, static_cast<long>(rows.size()));
    pictures("amp");
}

} // namespace
