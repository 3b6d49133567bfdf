// "Save" > "DATA" > "Orvitrak" after a Schlumberger line opened through
// Load > Open: the command is enabled by the load, asks for the file
// through the prompter and writes the soundings with the comment box's
// lines as their title.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "export/ui/Res2dInvCommands.h"
#include "import/Readers.h"
#include "platform/TextFile.h"
#include "support/gui_open.h"
#include "support/main_ui.h"
#include "support/res2dinv_files.h"

namespace {

using Lines = std::vector<std::string>;

class OrviCommandsTest : public GuiOpenTest
{
protected:
    OrviCommandsTest() : GuiOpenTest("tolvane_orvi_") {}

    // A Res2dInv file of a Schlumberger line (array type 7, centre x):
    // datum points 10, 12, 14 m, a = 1 m, n = 1..3 (AB/2 1.5, 2.5, 3.5 m),
    // apparent resistivity 100 + 10 n + x; the reading at x 12, n 2 is
    // missing.
    std::string schlumbergerFile()
    {
        Lines f = {"Schlumberger test", "1", "7", "8", "1", "0"};
        for (int n = 1; n <= 3; ++n)
            for (int x = 10; x <= 14; x += 2)
                if (!(x == 12 && n == 2))
                    f.push_back(std::to_string(x) + " 1 " + std::to_string(n) + " " + std::to_string(100 + 10 * n + x));
        for (int i = 0; i < 6; ++i)
            f.push_back("0");
        std::string text;
        for (const auto &l : f)
            text += l + "\r\n";
        textfile::writeAll(path("line.dat"), text);
        return path("line.dat");
    }

    QAction *menuItem(QMenu *menu, const QString &caption)
    {
        for (QAction *a : menu->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }
};

} // namespace

TEST_F(OrviCommandsTest, SaveDataOrvitrakWritesTheSoundingsOfTheOpenedLine)
{
    EXPECT_FALSE(main_->aOrvi->isEnabled());
    open(schlumbergerFile(), iRes2dInv);
    ASSERT_EQ(Vari.Ndata, 8);
    ASSERT_TRUE(main_->aOrvi->isEnabled()); // the load enabled it
    EXPECT_EQ(main_->aOrvi->statusTip().toStdString(), "Output in DTG/DAT format for 1D inversion with Orvitrak");
    EXPECT_EQ(main_->aOrvi->iconText(), QStringLiteral("Orvi"));
    EXPECT_EQ(main_->aOrvi->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
    ui<QPlainTextEdit>(*main_, "Memo1")->setPlainText(QStringLiteral("Profile 3\nDecember survey"));

    QAction *item = menuItem(main_->mDATA, QStringLiteral("Orvitrak"));
    ASSERT_NE(item, nullptr);
    sp.files.push_back(path("soundings"));
    item->trigger();

    ASSERT_EQ(sp.choosers.size(), 1u);
    EXPECT_EQ(sp.choosers[0].filter, "Orvi \"dat\" format|*.dat");
    EXPECT_EQ(sp.choosers[0].initial, "Orvi_AMNB.dat"); // the title of a Schlumberger line
    EXPECT_TRUE(sp.texts().empty());
    // x 12 at AB/2 2.5 is the mean of its neighbours: sqrt(130 x 134).
    EXPECT_EQ(textfile::readLines(path("soundings.dat")),
              (Lines{"Profile 3", "December survey", "3 0 3 S nVES, KeyIP, nR", " 1.5 2.5 3.5 AB/2",
                     "10", "3  nAB/2", " 120 130 140 {app. resistivity}",
                     "12", "3  nAB/2", " 122 131.98 142 {app. resistivity}",
                     "14", "3  nAB/2", " 124 134 144 {app. resistivity}"}));
    EXPECT_EQ(textfile::readLines(path("soundings.bar")).at(3), "12 1 0 1 {1-epsion,%}");
    EXPECT_EQ(textfile::readLines(path("soundings.dpr")).size(), 10u);
    EXPECT_FALSE(std::filesystem::exists(path("soundings.res")));
}

// A Schlumberger line measured with a = 1 m (n = 1..31) and a = 3 m
// (n = 1..10) at x 40: AB/2 4.5, 7.5, .. 31.5 come with both MN lengths,
// ten overlapping spacings. The refusal's advice, followed through the
// header counter, the Res2dInv writer and the open dispatcher, leaves nine
// and the soundings are written.
TEST_F(OrviCommandsTest, TheWayOutOfTooManyOverlapsWritesTheSoundings)
{
    Lines f = {"Two dipole lengths", "1", "7", "41", "1", "0"};
    for (int n = 1; n <= 31; ++n)
        f.push_back("40 1 " + std::to_string(n) + " " + std::to_string(100 + n));
    for (int n = 1; n <= 10; ++n)
        f.push_back("40 3 " + std::to_string(n) + " " + std::to_string(200 + n));
    for (int i = 0; i < 6; ++i)
        f.push_back("0");
    std::string text;
    for (const auto &l : f)
        text += l + "\r\n";
    textfile::writeAll(path("two.dat"), text);
    open(path("two.dat"), iRes2dInv);
    ASSERT_EQ(Vari.Ndata, 41) << sp.last();
    ASSERT_EQ(Vari.nAB, 41);
    ASSERT_EQ(Vari.nOverlap, 10);

    QAction *orvi = menuItem(main_->mDATA, QStringLiteral("Orvitrak"));
    ASSERT_NE(orvi, nullptr);
    orvi->trigger();
    EXPECT_TRUE(sp.choosers.empty());
    EXPECT_EQ(sp.texts(),
              (std::vector<std::string>{"The array Schlumberger (AMNB) has more than 9 overlapping spacings: its "
                                        "soundings cannot be written for Orvitrak. Delete the spacing lines you can "
                                        "spare with the \"last lines\" and \"first lines\" counters of the header, "
                                        "save the data (Save, DATA, Res2dInv), open the saved file and write the "
                                        "soundings again."}));

    // The last spacing line (AB/2 31.5 with MN 3) goes; the data are saved
    // and opened again.
    ui<QSpinBox>(*main_, "UpDown")->setValue(1);
    sp.clear();
    setRes2dInvSaveAsker([this](MainLink &, const std::string &, const std::string &, const std::string &,
                                const std::string &) -> std::optional<std::string> { return path("fewer.dat"); });
    struct AskerBack
    {
        ~AskerBack() { setRes2dInvSaveAsker({}); }
    } askerBack;
    QAction *res2dinv = menuItem(main_->mDATA, QStringLiteral("Res2dInv"));
    ASSERT_NE(res2dinv, nullptr);
    res2dinv->trigger();
    ASSERT_TRUE(std::filesystem::exists(path("fewer.dat"))) << sp.last();
    open(path("fewer.dat"), iRes2dInv);
    ASSERT_EQ(Vari.Ndata, 40) << sp.last();
    EXPECT_EQ(Vari.nOverlap, 9);

    sp.clear();
    sp.files.push_back(path("soundings"));
    orvi->trigger();
    EXPECT_TRUE(sp.texts().empty()) << sp.last();
    const Lines d = textfile::readLines(path("soundings.dtg"));
    ASSERT_GE(d.size(), 9u);
    EXPECT_EQ(d[2], "1 0 31 9 0 _S nVES, KeyIP, nOverlab, Key_dU, KeyArray");
    EXPECT_EQ(d[3], " 4 7 10 13 16 19 22 25 28  nR with overlap");
}
