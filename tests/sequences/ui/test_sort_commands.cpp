// "Save" > "Sorting" through the main window: the sorted Electre II file
// written and handed to the open dispatcher (file name, only selected file,
// filter index 8), the flags after each command, the hints and enabling,
// nothing without a sequence, Cancel, deleted readings and appended loads.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QImage>
#include <QProgressBar>

#include <filesystem>
#include <memory>
#include <sstream>

#include <unistd.h>

#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "datamodel/SyscalRecords.h"
#include "mainwindow/CommandList.h"
#include "mainwindow/Main.h"
#include "mainwindow/WindowList.h"
#include "platform/BinaryIO.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "sequences/ui/OptimizeForm.h"
#include "sequences/ui/ShortLongDlg.h"
#include "sequences/ui/SortCommands.h"
#include "support/main_ui.h"
#include "support/syscal_files.h"
#include "table/ui/TableForm.h"
#include "views/ui/GraphForm.h"
#include "support/sequence_quads.h"
#include "support/gui_open.h"

namespace fs = std::filesystem;

namespace {

// Four pole-dipole quadripoles as A, B, M, N, with B 0 for the remote electrode, written in an
// order that the sort has to change.
const std::vector<Quad> PoleDipole = {{5, 0, 6, 7}, {2, 0, 3, 4}, {2, 0, 6, 7}, {2, 0, 4, 5}};
// The order the Syscal-Pro command writes for PoleDipole: A ascending, then M descending within A
// 2 (6, 4, 3), so the reading with A 5 goes from first to last.
const std::vector<Quad> PoleDipoleSorted = {{2, 0, 6, 7}, {2, 0, 4, 5}, {2, 0, 3, 4}, {5, 0, 6, 7}};

// Each test runs in its own folder, named from the given prefix, and goes through the main window
// the way a user would; the scripted prompter sp answers the dialogs and records the messages.
class SortCommandsTest : public GuiOpenTest
{
protected:
    SortCommandsTest() : GuiOpenTest("tolvane_sortcmd_") {}
    void TearDown() override
    {
        // Clears the short/long asker hook before the base teardown, so no test leaves one
        // installed for the next.
        setShortLongAsker(nullptr);
        GuiOpenTest::TearDown();
    }

    // Builds a binary Syscal sequence file of nEl electrodes holding the given quadripoles in that
    // order, and saves it in the test's folder.
    void writeSeq(const std::string &name, int nEl, const std::vector<Quad> &quads)
    {
        std::vector<tDispositif> q;
        for (const Quad &d : quads)
            q.push_back(synth::syscalQuad(d[0], d[1], d[2], d[3], 1));
        BinaryWriter w;
        const auto b = synth::syscalBytes(nEl, q, false);
        w.bytes(b.data(), b.size());
        w.save(path(name));
    }
    // Opens (or appends) a Syscal sequence through the dispatcher.
    void open(const std::string &name, bool append = false)
    {
        // Scripts the open dialog to give this file with the Syscal sequence filter; the chosen
        // action then loads it, and Status 2 means a data set is loaded.
        chooseInDialog(path(name), iSyscalSeq);
        (append ? main_->aAdd : main_->aOpen)->trigger();
        ASSERT_EQ(Vari.Status, 2) << sp.last();
    }
    // The dispatcher after the sort: the saved file re-opened as an
    // Electre II sequence in place of the loaded one.
    void expectReopened(const std::string &saved, std::size_t quadripoles)
    {
        // The open dialog's state is replaced by the saved file alone under filter index 8, so a
        // later re-open reads the sorted file and not the loaded one.
        EXPECT_EQ(main_->OpenFileName.toStdString(), saved);
        EXPECT_EQ(main_->OpenFiles, QStringList{QString::fromStdString(saved)});
        EXPECT_EQ(main_->OpenFilterIndex, 8);
        EXPECT_EQ(Vari.Status, 2) << sp.last();
        // Both file counters are 1: the sorted file replaces every earlier load, appended ones
        // included.
        EXPECT_EQ(Vari.nFiles, 1);
        EXPECT_EQ(Vari.nLastFiles, 1);
        EXPECT_EQ(Vari.FileName, saved);
        EXPECT_EQ(static_cast<std::size_t>(Vari.Config.nQuadripole), quadripoles);
        // The readings in memory match the file quadripole for quadripole, and there is one
        // reading for each quadripole.
        EXPECT_EQ(loadedQuads(), fileQuads(saved));
        EXPECT_EQ(static_cast<std::size_t>(Vari.Ndata), quadripoles);
        EXPECT_EQ(ui<QListWidget>(*main_, "ListBox")->count(), 1);
    }

};

} // namespace

TEST_F(SortCommandsTest, ActionsHintsAndEnabling)
{
    EXPECT_EQ(main_->aSyscalPro->text(), "Syscal-Pro");
    EXPECT_EQ(main_->ABlength1->text(), " AB lengths");
    EXPECT_EQ(main_->aSwitcher->text(), "Switcher");
    EXPECT_EQ(main_->aSyscalPro->statusTip(), "Optimize SEQ for SyscalPro (MNB in reverse oder))");
    EXPECT_EQ(main_->ABlength1->statusTip(), "Sort AB length first");
    EXPECT_EQ(main_->aSwitcher->statusTip(), "Optimize SEQ current electrodes");
    ASSERT_NE(main_->mSorting, nullptr);
    const auto items = main_->mSorting->actions();
    EXPECT_EQ(items, (QList<QAction *>{main_->aSyscalPro, main_->ABlength1, main_->aSwitcher}));
    EXPECT_EQ(main_->mSorting->menuAction()->text(), "Sorting");
    // Checked before anything is loaded; after open() the action is enabled without the Save menu
    // being shown.
    EXPECT_FALSE(main_->aSyscalPro->isEnabled()) << "nothing loaded";

    writeSeq("pd.seq", 8, PoleDipole);
    open("pd.seq");
    EXPECT_TRUE(main_->aSyscalPro->isEnabled());
    // The Save menu works out its items' enabled state when it is about to show, so the test sends
    // that signal itself before checking the submenu.
    emit main_->mSave->aboutToShow();
    EXPECT_TRUE(main_->mSorting->menuAction()->isEnabled());
    EXPECT_TRUE(main_->aSwitcher->isEnabled()) << "forward pole-dipole, one subset";
    EXPECT_TRUE(main_->ABlength1->isEnabled());
}

TEST_F(SortCommandsTest, SyscalProWritesTheSortedFileAndReopensIt)
{
    writeSeq("pd.seq", 8, PoleDipole);
    open("pd.seq");
    // Both switch-box flags are set first, so the test can show that the command clears them.
    Vari.KeySwitcher = true;
    Vari.KeySwitcher2 = true;
    // The next save dialog answers with pd.txt; the command consumes this answer.
    sp.files.push_back(path("pd.txt"));
    main_->aSyscalPro->trigger();
    ASSERT_TRUE(fs::exists(path("pd.txt"))) << sp.last();
    EXPECT_EQ(fileQuads(path("pd.txt")), PoleDipoleSorted);
    EXPECT_FALSE(Vari.KeySwitcher);
    EXPECT_FALSE(Vari.KeySwitcher2);
    // The global OptimizeForm pointer is reset and no child with that object name is left, so the
    // sort window does not outlive the command.
    EXPECT_EQ(OptimizeForm, nullptr) << "the sort window is freed";
    EXPECT_EQ(main_->findChild<QWidget *>(QStringLiteral("OptimizeForm")), nullptr);
    expectReopened(path("pd.txt"), 4);

    // The re-opened sorted sequence sorted again: the same file.
    sp.files.push_back(path("pd2.txt"));
    main_->aSyscalPro->trigger();
    EXPECT_EQ(textfile::readAll(path("pd2.txt")), textfile::readAll(path("pd.txt")));
    expectReopened(path("pd2.txt"), 4);
}

TEST_F(SortCommandsTest, AbLengthsAndSwitcherFlagsAndOrders)
{
    // The AB spans are 5, 5, 11 and 7 electrodes. The expected order below (spans 11, 7, 5, 5) is
    // also A ascending, so this data does not separate those two keys.
    const std::vector<Quad> schl = {{7, 12, 9, 10}, {8, 13, 10, 11}, {4, 15, 9, 10}, {6, 13, 9, 10}};
    writeSeq("s.seq", 20, schl);
    open("s.seq");
    sp.files.push_back(path("ab.txt"));
    main_->ABlength1->trigger();
    EXPECT_EQ(fileQuads(path("ab.txt")),
              (std::vector<Quad>{{4, 15, 9, 10}, {6, 13, 9, 10}, {7, 12, 9, 10}, {8, 13, 10, 11}}));
    EXPECT_FALSE(Vari.KeySwitcher);
    EXPECT_FALSE(Vari.KeySwitcher2);

    // The earlier sort re-opened ab.txt, so the original sequence is loaded again before Switcher
    // runs on the same input.
    open("s.seq");
    sp.files.push_back(path("sw.txt"));
    main_->aSwitcher->trigger();
    EXPECT_EQ(fileQuads(path("sw.txt")),
              (std::vector<Quad>{{4, 15, 9, 10}, {6, 13, 9, 10}, {7, 12, 9, 10}, {8, 13, 10, 11}}));
    // Unlike the other two commands, Switcher leaves KeySwitcher set after it runs.
    EXPECT_TRUE(Vari.KeySwitcher) << "kept from the last sort";
    EXPECT_FALSE(Vari.KeySwitcher2);
    expectReopened(path("sw.txt"), 4);
}

TEST_F(SortCommandsTest, NothingWithoutASequence)
{
    // This answer must stay unused: if it is still queued at the end, no save dialog was shown.
    sp.files.push_back(path("no.txt"));
    for (QAction *a : {main_->aSyscalPro, main_->ABlength1, main_->aSwitcher})
        a->trigger(); // disabled actions do nothing; the handlers too
    // Calling the handlers directly shows that they check for a sequence themselves and do not
    // rely only on the actions being disabled.
    aSyscalProExecute(*main_, main_->aSyscalPro);
    ABlength1Click(*main_, main_->ABlength1);
    aSwitcherExecute(*main_);
    EXPECT_FALSE(fs::exists(path("no.txt")));
    EXPECT_EQ(sp.files.size(), 1u) << "no dialog";
    EXPECT_TRUE(sp.texts().empty());
    EXPECT_EQ(Vari.Status, 0);
}

TEST_F(SortCommandsTest, CancelReopensNothingAndElecreWritesTheOldOrder)
{
    writeSeq("pd.seq", 8, PoleDipole);
    open("pd.seq");
    const QString openBefore = main_->OpenFileName;
    const tLoadedSet before = Vari.loaded();
    // No file is queued, so the save dialog is cancelled. Neither the data set nor the open
    // dialog's file and filter may change.
    main_->aSyscalPro->trigger(); // the save dialog cancelled
    EXPECT_TRUE(Vari.loaded() == before);
    EXPECT_EQ(main_->OpenFileName, openBefore);
    EXPECT_EQ(main_->OpenFilterIndex, iSyscalSeq);
    EXPECT_TRUE(sp.texts().empty());

    sp.files.push_back(path("again.seq"));
    // Saving and re-loading the data shows that the cancelled sort left the readings in their
    // original order in memory as well.
    main_->aSave->trigger();
    ASSERT_TRUE(fs::exists(path("again.seq"))) << sp.last();
    open("again.seq");
    EXPECT_EQ(loadedQuads(), PoleDipole);
}

TEST_F(SortCommandsTest, DeletedReadingLeftOutOfTheSortedFile)
{
    writeSeq("pd.seq", 8, PoleDipole);
    open("pd.seq");
    // Reading 1 carries (5,0,6,7).
    ASSERT_EQ(Vari.Quadro[Vari.Data[1].nDatai].eA, 5);
    Vari.Data[1].er = toggleDelete(Vari.Data[1].er);
    sp.files.push_back(path("d.txt"));
    main_->aSyscalPro->trigger();
    // The deleted reading is dropped rather than moved: three quadripoles are written, and the
    // re-opened set holds three.
    EXPECT_EQ(fileQuads(path("d.txt")), (std::vector<Quad>{{2, 0, 6, 7}, {2, 0, 4, 5}, {2, 0, 3, 4}}));
    expectReopened(path("d.txt"), 3);
}

TEST_F(SortCommandsTest, TwoAppendedLoadsSortedWithAbLengths)
{
    writeSeq("w.seq", 16, {{1, 4, 2, 3}, {2, 5, 3, 4}, {3, 6, 4, 5}, {4, 7, 5, 6}, {5, 8, 6, 7}, {1, 7, 3, 5}});
    const std::vector<Quad> schl = {{7, 12, 9, 10}, {8, 13, 10, 11}, {4, 15, 9, 10}};
    writeSeq("s.seq", 20, schl);
    open("w.seq");
    // Appending s.seq after w.seq gives two files in the data set, with s.seq alone as the last
    // load.
    open("s.seq", true);
    ASSERT_EQ(Vari.nFiles, 2);
    ASSERT_EQ(Vari.nLastFiles, 1);
    emit main_->mSave->aboutToShow();
    EXPECT_TRUE(main_->mSorting->menuAction()->isEnabled());
    sp.files.push_back(path("ab.txt"));
    main_->ABlength1->trigger();
    // Only the three quadripoles of the last load are sorted and written; the six from w.seq are
    // not in the file.
    EXPECT_EQ(fileQuads(path("ab.txt")), (std::vector<Quad>{{4, 15, 9, 10}, {7, 12, 9, 10}, {8, 13, 10, 11}}));
    expectReopened(path("ab.txt"), 3);
}

TEST_F(SortCommandsTest, TheSortWindowAndItsInMemorySort)
{
    writeSeq("pd.seq", 8, PoleDipole);
    open("pd.seq");
    {
        // Built on the stack inside a block, so the form is destroyed before the test ends and is
        // never shown by the command.
        TOptimizeForm form(*main_);
        EXPECT_EQ(form.windowTitle(), "Optimize sequence for SysCal-Pro");
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.nDataIni, 4);
        // Five entries for four quadripoles: the copy is indexed from 1, like Vari.Quadro, which
        // is why entry 1 is compared.
        ASSERT_EQ(form.QuadroIni.size(), 5u) << "the copy, taken at creation";
        EXPECT_EQ(form.QuadroIni[1], Vari.Quadro[1]);
        EXPECT_EQ(form.ProgressBar->value(), 0);
        // The switch-box export: shown, whole sequence, in memory only.
        form.show();
        Vari.KeySwitcher = true;
        Vari.KeySwitcher2 = true;
        // Called on a shown form with both flags set: it sorts Vari in place and writes no file.
        const tSortResult r = form.Sort();
        EXPECT_TRUE(r.Sorted);
        EXPECT_FALSE(r.Write.Written);
        EXPECT_EQ(form.Label->text(), "The number of quadripoles - 4");
        // Here M ascends within A 2 (3, 4, 6), unlike PoleDipoleSorted, which the command writes
        // with the flags cleared.
        EXPECT_EQ(loadedQuads(), (std::vector<Quad>{{2, 0, 3, 4}, {2, 0, 4, 5}, {2, 0, 6, 7}, {5, 0, 6, 7}}));
        EXPECT_EQ(main_->OpenFilterIndex, iSyscalSeq) << "nothing re-opened";
        const QImage img = form.grab().toImage();
        EXPECT_GT(img.width(), form.Label->width() - 1);
        // The screenshot is saved only when this environment variable names a folder; otherwise
        // only the width is checked.
        if (const char *out = std::getenv("TOLVANE_SCREENSHOT_DIR"))
            img.save(QString::fromLocal8Bit(out) + "/OptimizeForm.png");
    }
}
