// "Save" > "SEQ" > "Switcher" and "Clear electrodes" through the main
// window on sequences from the designer window: the Electre II file saved
// through the dialog, the ".swi" and "_sw.dat" files beside it, the file
// just saved re-opened (whatever the open dialog named before), deleted
// readings left out on both paths, Cancel, the refusals, and the removal
// of unused electrodes over every subset of the last load.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "datamodel/BadReadings.h"
#include "import/Readers.h"
#include "platform/TextFile.h"
#include "sequences/designer.h"
#include "sequences/switch_box.h"
#include "sequences/ui/New_PS.h"
#include "sequences/ui/OptimizeForm.h"
#include "support/gui_open.h"
#include "support/main_ui.h"
#include "support/sequence_quads.h"

namespace fs = std::filesystem;

namespace {

// Electrode numbers as the switch box counts them (0 stays 0).
std::vector<Quad> counted(const std::vector<Quad> &qs, int o)
{
    std::vector<Quad> out;
    for (Quad q : qs) {
        for (int &e : q)
            if (e != 0)
                e -= o;
        out.push_back(q);
    }
    return out;
}

std::vector<std::string> lines(const std::string &path) { return textfile::readLines(path); }

class SwitchBoxCommandsTest : public GuiOpenTest
{
protected:
    SwitchBoxCommandsTest() : GuiOpenTest("tolvane_switch_") {}

    std::string path(const std::string &name) const { return (dir_ / name).string(); }

    // Designs a sequence in the window "New SEQ file": 13 electrodes
    // (a set), 5 m apart, one line of the first MN page.
    void design(int kind, int item, int offset = 0, int side = 1)
    {
        TNew_PS *w = New_PS;
        ASSERT_NE(w, nullptr);
        main_->aNew_HS->trigger();
        w->ArrayItems[static_cast<std::size_t>(kind)]->setChecked(true);
        if (kind == akSwitcherShort) {
            w->ComboBox_Short->setCurrentIndex(offset);
            w->SideItems[static_cast<std::size_t>(side - 1)]->setChecked(true);
        }
        ui<QSpinBox>(*w, "UpDown")->setValue(13);
        for (int k = 1; k <= nMN_Max; ++k)
            for (int i = 0; i < nLinesMax; ++i)
                w->CheckListMN[k]->item(i)->setCheckState(i == item && k == 1 ? Qt::Checked : Qt::Unchecked);
        ASSERT_TRUE(w->ShowBtn->isEnabled());
        w->ShowBtn->click();
        w->CancelBtn->click();
        ASSERT_EQ(Vari.Status, 2) << sp.last();
        ASSERT_TRUE(sp.shown.empty()) << sp.last();
    }
    // The menu "Save" opens (its items take their enabled state).
    void openSaveMenu() { emit main_->mSave->aboutToShow(); }
    // "Switcher" chosen, the save dialog answered with file (none: Cancel).
    void switcher(const std::string &file)
    {
        openSaveMenu();
        ASSERT_TRUE(main_->Switcher1->isEnabled());
        if (!file.empty())
            sp.files.push_back(file);
        main_->Switcher1->trigger();
        EXPECT_EQ(OptimizeForm, nullptr) << "the sort window is freed";
        EXPECT_EQ(main_->findChild<QWidget *>(QStringLiteral("OptimizeForm")), nullptr);
    }
    // The open dialog names a file that has nothing to do with the command.
    void unrelatedInOpenDialog()
    {
        textfile::writeAll(path("unrelated.txt"), "# X Y Z\r\n1\t0 0 0\r\n2\t1 0 0\r\n3\t2 0 0\r\n# A B M N\r\n"
                                                  "1\t1\t0\t2\t3\r\n");
        main_->OpenFileName = QString::fromStdString(path("unrelated.txt"));
        main_->OpenFiles = QStringList{main_->OpenFileName};
        main_->OpenFilterIndex = iSeqElectreII;
    }
    // The one message of a Switcher that succeeded: the files it wrote.
    std::string writtenText(const std::string &base) const
    {
        return "Files written:\r\n" + path(base + ".txt") + "\r\n" + path(base + ".swi") + "\r\n" +
               path(base + "_sw.dat");
    }
    // The data set is the Electre II file saved, re-opened through the
    // open dialog's re-open mode.
    void expectReopened(const std::string &saved)
    {
        EXPECT_EQ(main_->OpenFileName.toStdString(), saved);
        EXPECT_EQ(main_->OpenFiles, QStringList{QString::fromStdString(saved)});
        EXPECT_EQ(main_->OpenFilterIndex, iSeqElectreII);
        EXPECT_EQ(Vari.Status, 2) << sp.last();
        EXPECT_EQ(Vari.FileName, saved);
        EXPECT_EQ(Vari.nFiles, Vari.nLastFiles);
        EXPECT_EQ(loadedQuads(), fileQuads(saved));
        EXPECT_EQ(static_cast<long>(Vari.Ndata), Vari.Config.nQuadripole);
    }
};

} // namespace

TEST_F(SwitchBoxCommandsTest, ItemsHintsAndEnabling)
{
    EXPECT_EQ(main_->Switcher1->text(), "Switcher");
    EXPECT_EQ(TMain::tagOf(main_->Switcher1), 200);
    EXPECT_EQ(main_->Switcher1->statusTip(), "Switcher COMx64 formats");
    EXPECT_EQ(main_->ClearElectrodes->text(), "Clear electrodes");
    EXPECT_EQ(main_->ClearElectrodes->statusTip(), "Remove unused electrodes");
    const QList<QAction *> seq = main_->mSEQ->actions();
    EXPECT_TRUE(seq.contains(main_->Switcher1));
    EXPECT_TRUE(seq.contains(main_->ClearElectrodes));

    openSaveMenu();
    EXPECT_FALSE(main_->Switcher1->isEnabled()) << "nothing loaded";
    EXPECT_FALSE(main_->ClearElectrodes->isEnabled());

    design(akSwitcherAMN, 0);
    openSaveMenu();
    EXPECT_EQ(Vari.KeyArray, 4);
    EXPECT_TRUE(main_->Switcher1->isEnabled());
    EXPECT_TRUE(main_->ClearElectrodes->isEnabled());

    // A Wenner sequence: "Clear electrodes" only.
    TNew_PS *w = New_PS;
    main_->aNew_HS->trigger();
    w->ArrayItems[akWennerAlpha]->setChecked(true);
    w->ShowBtn->click();
    w->CancelBtn->click();
    ASSERT_EQ(Vari.Status, 2);
    openSaveMenu();
    EXPECT_FALSE(main_->Switcher1->isEnabled());
    EXPECT_TRUE(main_->ClearElectrodes->isEnabled());
}

// "Switcher - AMN", 13 electrodes a set, AM 10, MN 1: saved, re-opened,
// sorted, the switch-box files beside the saved file, the saved file
// loaded at the end.
TEST_F(SwitchBoxCommandsTest, SwitcherAMNForwardPoleDipole)
{
    design(akSwitcherAMN, 9);
    ASSERT_EQ(Vari.Config.nElectrod, 39);
    ASSERT_EQ(Vari.Config.nQuadripole, 12);
    unrelatedInOpenDialog();
    switcher(path("COMx64.txt"));
    EXPECT_EQ(sp.texts(), std::vector<std::string>{writtenText("COMx64")});

    ASSERT_TRUE(fs::exists(path("COMx64.txt")));
    ASSERT_TRUE(fs::exists(path("COMx64.swi")));
    ASSERT_TRUE(fs::exists(path("COMx64_sw.dat")));
    const std::vector<std::string> swi = lines(path("COMx64.swi"));
    ASSERT_EQ(swi.size(), 27u);
    EXPECT_EQ(swi[0], "# X Y Z");
    EXPECT_EQ(swi[1], "1\t0 0 0");
    EXPECT_EQ(swi[2], "2\t5 0 0");
    EXPECT_EQ(swi[13], "13\t60 0 0");
    EXPECT_EQ(swi[14], "# A B M N");
    EXPECT_EQ(swi[15], "1\t-9\t0\t1\t2");
    EXPECT_EQ(swi[16], "2\t-8\t0\t2\t3");
    EXPECT_EQ(swi[26], "12\t2\t0\t12\t13");
    const std::vector<std::string> dat = lines(path("COMx64_sw.dat"));
    ASSERT_EQ(dat.size(), 14u);
    EXPECT_EQ(dat[0], "#\t_nb\t_na\t_nM\t_nN\tSpa.2\tSpa.1\tSpa.3\tSpa.4\t_pk\t_ao\t_k");
    EXPECT_EQ(dat[1], "#\tnB\tnA\tnM\tnN\txB\txA\txM\txN\tPK\tAO\tK");
    EXPECT_EQ(dat[3], "2\t-8\t0\t2\t3\t-45.0\t99999.99\t5.0\t10.0\t7.50\t52.5\t3456");
    const std::string raw = textfile::readAll(path("COMx64_sw.dat"));
    EXPECT_EQ(raw.find('\n'), raw.find("\r\n") + 1) << "CR LF";

    // The switch box numbers the quadripoles of the Electre II file.
    EXPECT_EQ(fileQuads(path("COMx64.swi")), counted(fileQuads(path("COMx64.txt")), 13));
    expectReopened(path("COMx64.txt"));
    EXPECT_EQ(Vari.Config.nElectrod, 39);
    EXPECT_TRUE(Vari.KeySwitcher);
    EXPECT_TRUE(Vari.KeySwitcher2);
    EXPECT_EQ(ui<QListWidget>(*main_, "ListBox")->count(), 1);

    // What the user sees: the main window with the re-opened sequence.
    pictures("switcher");
}

// A deleted reading is in none of the files; Cancel writes nothing and
// keeps the data set.
TEST_F(SwitchBoxCommandsTest, ForwardPathDeletedReadingAndCancel)
{
    design(akSwitcherAMN, 9);
    const tLoadedSet designed = Vari.loaded();
    const QString openBefore = main_->OpenFileName;
    switcher("");
    EXPECT_FALSE(fs::exists(path("COMx64.swi")));
    EXPECT_TRUE(Vari.loaded() == designed);
    EXPECT_EQ(main_->OpenFileName, openBefore);

    // The reading of the quadripole A 5, M 15, N 16 deleted.
    long n2 = 0;
    for (long n = 1; n <= Vari.Ndata; ++n)
        if (Vari.Quadro[Vari.Data[n].nDatai].eA == 5)
            n2 = n;
    ASSERT_NE(n2, 0);
    Vari.Data[n2].er = toggleDelete(Vari.Data[n2].er);
    switcher(path("d.txt"));
    const std::vector<Quad> saved = fileQuads(path("d.txt"));
    ASSERT_EQ(saved.size(), 11u);
    for (const Quad &q : saved)
        EXPECT_NE(q[0], 5);
    EXPECT_EQ(fileQuads(path("d.swi")), counted(saved, 13));
    EXPECT_EQ(lines(path("d_sw.dat")).size(), 13u);
    EXPECT_EQ(lines(path("d_sw.dat"))[3], "2\t-7\t0\t3\t4\t-40.0\t99999.99\t10.0\t15.0\t12.50\t52.5\t3456");
    expectReopened(path("d.txt"));
}

// "Switcher-Short" with offset 2, remote electrode before the line, AM 2,
// MN 1 (an asymmetrical array): the other path. Sorted first, saved in the sorted order without the deleted
// reading, AO from B, and the file just saved re-opened, under the name
// the dialog gave.
TEST_F(SwitchBoxCommandsTest, SwitcherShortOtherPath)
{
    design(akSwitcherShort, 1, 2, 2);
    ASSERT_EQ(Vari.Config.nElectrod, 39);
    ASSERT_EQ(Vari.Config.nQuadripole, 13);
    ASSERT_EQ(Vari.KeyArray, 8) << "asymmetrical";
    // The quadripole A 25, B 12, M 23, N 22 deleted.
    long del = 0;
    for (long n = 1; n <= Vari.Ndata; ++n) {
        const tDispositif &d = Vari.Quadro[Vari.Data[n].nDatai];
        if (d.eA == 25 && d.eM == 23)
            del = n;
    }
    ASSERT_NE(del, 0);
    Vari.Data[del].er = toggleDelete(Vari.Data[del].er);

    // Cancel: the sort in memory is undone, nothing written or re-opened.
    const tLoadedSet before = Vari.loaded();
    unrelatedInOpenDialog();
    switcher("");
    EXPECT_TRUE(Vari.loaded() == before);
    EXPECT_EQ(main_->OpenFileName.toStdString(), path("unrelated.txt"));
    EXPECT_TRUE(sp.texts().empty()) << sp.last();

    switcher(path("short_sorted.txt"));
    EXPECT_EQ(sp.texts(), std::vector<std::string>{writtenText("short_sorted")});
    EXPECT_FALSE(fs::exists(path("COMx64_sh.swi")));
    const std::vector<Quad> saved = fileQuads(path("short_sorted.txt"));
    // A ascending; with one A the midpoints ascending (B before them).
    const std::vector<Quad> want = {{20, 12, 18, 17}, {20, 12, 22, 23}, {21, 12, 19, 18}, {21, 12, 23, 24},
                                    {22, 12, 20, 19}, {22, 12, 24, 25}, {23, 12, 21, 20}, {23, 12, 25, 26},
                                    {24, 12, 22, 21}, {26, 12, 24, 23}, {27, 12, 25, 24}, {28, 12, 26, 25}};
    EXPECT_EQ(saved, want);
    EXPECT_EQ(fileQuads(path("short_sorted.swi")), counted(want, 13));
    const std::vector<std::string> dat = lines(path("short_sorted_sw.dat"));
    ASSERT_EQ(dat.size(), 14u);
    // K = 2 pi 5 / (1/2 - 1/3 - 1/6 + 1/5) and 2 pi 5 / (1/2 - 1/3 - 1/10 + 1/11).
    EXPECT_EQ(dat[2], "1\t7\t-1\t5\t4\t30.0\t-10.0\t20.0\t15.0\t17.50\t27.5\t157");
    EXPECT_EQ(dat[3], "2\t7\t-1\t9\t10\t30.0\t-10.0\t40.0\t45.0\t42.50\t52.5\t199");
    expectReopened(path("short_sorted.txt"));
    EXPECT_FALSE(Vari.KeySwitcher);
    EXPECT_TRUE(Vari.KeySwitcher2);
}

// No electrode at X = 0 (also once the pending shift is in the
// positions), and a sequence in one set of electrodes: the message before
// anything is sorted or written; no file, no save dialog, nothing
// re-opened, the data set as it was.
TEST_F(SwitchBoxCommandsTest, Refusals)
{
    design(akSwitcherAMN, 9);
    for (long e = 1; e <= Vari.Config.nElectrod; ++e)
        Vari.Electrode[e].x += 1;
    unrelatedInOpenDialog();
    const tLoadedSet before = Vari.loaded();
    switcher(path("moved.txt"));
    EXPECT_EQ(sp.texts(), std::vector<std::string>{SwitcherNoZeroText});
    EXPECT_FALSE(fs::exists(path("moved.txt"))) << "checked before the Electre II file";
    EXPECT_FALSE(fs::exists(path("moved.swi")));
    EXPECT_FALSE(fs::exists(path("moved_sw.dat")));
    EXPECT_EQ(sp.files.size(), 1u) << "no save dialog";
    EXPECT_TRUE(Vari.loaded() == before);
    EXPECT_EQ(main_->OpenFileName.toStdString(), path("unrelated.txt"));

    // The other path (Switcher-Short, offset 2) with electrode 14 at X = 0
    // but a pending shift of 1 m: refused too.
    sp.clear();
    design(akSwitcherShort, 1, 2, 2);
    Vari.ShiftX = 1;
    const tLoadedSet shifted = Vari.loaded();
    switcher(path("shifted.txt"));
    EXPECT_EQ(sp.texts(), std::vector<std::string>{SwitcherNoZeroText});
    EXPECT_FALSE(fs::exists(path("shifted.txt")));
    EXPECT_TRUE(Vari.loaded() == shifted) << "nothing sorted";
    Vari.ShiftX = 0;

    sp.clear();
    design(akPoleDipole, 0);
    ASSERT_EQ(Vari.Config.nElectrod, 13);
    switcher(path("one_set.txt"));
    ASSERT_EQ(sp.texts().size(), 1u);
    EXPECT_EQ(sp.texts()[0], std::string(SwitcherNoZeroText) +
                                 "\nElectrode 1 is at X = 0; the switch box needs electrode 5, the first of its "
                                 "middle set (13 electrodes, 4 a set), there.");
    EXPECT_FALSE(fs::exists(path("one_set.swi")));
    EXPECT_FALSE(fs::exists(path("one_set_sw.dat")));
}

// Two subsets of one load, electrodes 6..9 used only by the second (the
// dipole-dipole): kept and renumbered; 5 and 10 unused: removed; each
// subset's electrode count follows.
TEST_F(SwitchBoxCommandsTest, ClearElectrodesOverEverySubset)
{
    std::string text = "# X Y Z\r\n";
    for (int e = 1; e <= 10; ++e)
        text += std::to_string(e) + "\t" + std::to_string(2 * (e - 1)) + ".00 0 0\r\n";
    text += "# A B M N\r\n1\t1\t0\t2\t3\r\n2\t2\t0\t3\t4\r\n3\t1\t0\t3\t4\r\n4\t6\t7\t9\t8\r\n";
    textfile::writeAll(path("two.txt"), text);
    open(path("two.txt"), iSeqElectreII);
    ASSERT_EQ(Vari.Status, 2) << sp.last();
    ASSERT_EQ(Vari.nFiles, 2);
    ASSERT_EQ(Vari.nLastFiles, 2);
    ASSERT_LT(Vari.Config.nQuadripole, 4) << "the active subset holds a part of the quadripoles";
    const auto dataBefore = Vari.Data;

    openSaveMenu();
    ASSERT_TRUE(main_->ClearElectrodes->isEnabled());
    main_->ClearElectrodes->trigger();
    EXPECT_TRUE(sp.texts().empty()) << sp.last();
    EXPECT_EQ(Vari.Config.nElectrod, 8);
    EXPECT_EQ(Vari.ConfigList[1].nElectrod, 8);
    EXPECT_EQ(Vari.ConfigList[2].nElectrod, 8);
    std::vector<Quad> all;
    for (long q = 1; q <= 4; ++q) {
        const tDispositif &d = Vari.Quadro[q];
        all.push_back({d.eA, d.eB, d.eM, d.eN});
    }
    EXPECT_EQ(all, (std::vector<Quad>{{1, 0, 2, 3}, {2, 0, 3, 4}, {1, 0, 3, 4}, {5, 6, 8, 7}}));
    for (long e = 5; e <= 8; ++e)
        EXPECT_EQ(Vari.Electrode[e].x, 2.0f * static_cast<float>(e)) << e; // old e + 1
    EXPECT_TRUE(Vari.Data == dataBefore);

    // The Electre II file saved now lists 8 electrodes and reads back the
    // same readings' positions.
    sp.files.push_back(path("cleared.txt"));
    main_->aElecreII->trigger();
    open(path("cleared.txt"), iSeqElectreII);
    ASSERT_EQ(Vari.Status, 2) << sp.last();
    EXPECT_EQ(Vari.Config.nElectrod, 8);
    ASSERT_EQ(Vari.Ndata, 4);
    for (long n = 1; n <= 4; ++n) {
        bool found = false;
        for (long k = 1; k <= 4; ++k)
            found = found || (dataBefore[k].xA == Vari.Data[n].xA && dataBefore[k].xM == Vari.Data[n].xM &&
                              dataBefore[k].xN == Vari.Data[n].xN && dataBefore[k].xB == Vari.Data[n].xB);
        EXPECT_TRUE(found) << n;
    }
}
