// "Kesmir" on the main window: in no visible menu, yet Ctrl+D on the main
// window writes "tresna.xml" and "kesmir.txt" beside the program; with a
// later load's subsets the last one becomes active first; with nothing
// loaded the refusal is shown and no file appears.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "support/gui_open.h"

#include "datamodel/Derive.h"
#include "import/Readers.h"
#include "platform/TextFile.h"

namespace fs = std::filesystem;

namespace {

// Fixture on GuiOpenTest whose helpers write CRLF sequence text into the test directory, make the
// main window the active window before sending Ctrl+D, and read an output file back, giving
// "(none)" when it is absent. Most tests load one or two sequences through open, chooseInDialog
// and the add button, clear the messages recorded in sp, press Ctrl+D, then compare sp, the two
// output files and the quadrupoles left in Vari. One test checks the action itself: its text and
// shortcut, and that it sits in the main window's actions but in no menu-bar menu.
class KesmirCommands : public GuiOpenTest
{
protected:
    KesmirCommands() : GuiOpenTest("tolvane_kesmir_") {}

    std::string write(const std::string &name, const std::string &text)
    {
        const std::string f = (dir_ / name).string();
        textfile::writeAll(f, text);
        return f;
    }
    // An Electre II text sequence on n electrodes 2 m apart.
    std::string sequence(const std::string &name, int n, const std::vector<std::array<int, 4>> &quads)
    {
        std::string t = "# X Y Z\r\n";
        // Electrode i is placed at X = 2*(i-1) with ".00" appended, so electrode 3 is written as
        // "3\t4.00 0 0".
        for (int i = 1; i <= n; ++i)
            t += std::to_string(i) + "\t" + std::to_string(2 * (i - 1)) + ".00 0 0\r\n";
        t += "# A B M N\r\n";
        int k = 0;
        // Quadrupoles are numbered 1, 2, … in the order given and written A B M N as passed, so a
        // 0 electrode, as in {0, 9, 25, 27}, reaches the reader unchanged.
        for (const auto &q : quads)
            t += std::to_string(++k) + "\t" + std::to_string(q[0]) + "\t" + std::to_string(q[1]) + "\t" +
                 std::to_string(q[2]) + "\t" + std::to_string(q[3]) + "\r\n";
        return write(name, t);
    }
    void pressCtrlD()
    {
        main_->show();
        main_->activateWindow();
        // The key click is aimed at the main window, and the wait makes sure that window is active
        // first so the window shortcut is not missed.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main_.get()));
        QTest::keyClick(main_.get(), Qt::Key_D, Qt::ControlModifier);
    }
    std::string file(const char *name) const
    {
        const fs::path p = dir_ / name;
        // A missing file reads as "(none)", so a failed comparison shows that no file was written
        // rather than an empty text.
        return fs::exists(p) ? textfile::readAll(p.string()) : std::string("(none)");
    }
};

bool inSomeMenu(const QList<QAction *> &actions, const QAction *a)
{
    // Depth-first search: each action is compared by pointer, and any action that owns a submenu
    // is searched through that submenu's actions as well.
    for (QAction *x : actions) {
        if (x == a)
            return true;
        if (x->menu() && inSomeMenu(x->menu()->actions(), a))
            return true;
    }
    return false;
}

TEST_F(KesmirCommands, HiddenFromTheMenusButLiveOnTheMainWindow)
{
    QAction *a = main_->Kesmir1;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), "Kesmir");
    EXPECT_EQ(a->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_FALSE(inSomeMenu(main_->menuBar()->actions(), a));
    EXPECT_TRUE(main_->actions().contains(a));
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(TMain::isAvailable(a));
}

TEST_F(KesmirCommands, CtrlDWritesBothFilesBesideTheProgram)
{
    open(sequence("s.txt", 48, {{1, 2, 3, 4}, {1, 2, 6, 5}, {1, 2, 7, 30}, {0, 9, 25, 27}}), iSeqElectreII);
    ASSERT_EQ(Vari.Status, 2);
    // Clearing sp here leaves only the messages raised by Ctrl+D to be checked.
    sp.clear();
    pressCtrlD();
    EXPECT_TRUE(sp.texts().empty()) << sp.last();
    EXPECT_EQ(file("kesmir.txt"), "\" 1-2 \"\t3\t\" 3-4 5-6 7-RightNin  \"\t0\t\"  \"\t\r\n"
                                  "\" 9-0 \"\t0\t\"  \"\t2\t\" 1-0 3-0  \"\t\r\n");
    const std::string xml = file("tresna.xml");
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << xml;
    EXPECT_NE(xml.find("<Rx>5 6<StationMN>1 2</StationMN>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Rx>7 30<StationMN>1 3</StationMN>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Tx>9 0<StationAB>1-9 0-0</StationAB>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Moduls>2-1 2-3</Moduls>"), std::string::npos) << xml;
    // The exchanged pair and the single current electrode in the data set.
    EXPECT_EQ(Vari.Quadro[2].eM, 5);
    EXPECT_EQ(Vari.Quadro[2].eN, 6);
    EXPECT_EQ(Vari.Quadro[4].eA, 9);
    EXPECT_EQ(Vari.Quadro[4].eB, 0);
}

TEST_F(KesmirCommands, TheLastSubsetBecomesActiveFirst)
{
    open(sequence("a.txt", 24, {{1, 2, 3, 4}}), iSeqElectreII);
    chooseInDialog(sequence("b.txt", 24, {{5, 6, 7, 8}, {5, 6, 9, 10}}), iSeqElectreII);
    // chooseInDialog queued b.txt for the next file dialog, and the add button opens that queued
    // file as a second file in the list.
    main_->OpenBtnClick(main_->aAdd);
    ASSERT_EQ(Vari.nFiles, 2);
    ASSERT_EQ(Vari.nLastFiles, 1);
    // Entry 0 is selected before Ctrl+D, yet IndexList ends at 1 and only the pairs from b.txt are
    // written.
    ListBoxChange(0);
    sp.clear();
    pressCtrlD();
    EXPECT_TRUE(sp.texts().empty()) << sp.last();
    EXPECT_EQ(Vari.IndexList, 1);
    EXPECT_EQ(file("kesmir.txt"), "\" 5-6 \"\t2\t\" 7-8 9-10  \"\t\r\n");
}

TEST_F(KesmirCommands, NothingLoadedIsRefusedWithoutFiles)
{
    pressCtrlD();
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"The station layout cannot be written: no sequence is loaded."});
    EXPECT_FALSE(fs::exists(dir_ / "kesmir.txt"));
    EXPECT_FALSE(fs::exists(dir_ / "tresna.xml"));
}

} // namespace
