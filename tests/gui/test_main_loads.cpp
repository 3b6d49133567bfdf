// What the main window shows after each load, as the user sees it: the
// header's file panel and the caption after good, refused and appended
// loads and after the designer's Show, the list items of subsets that come
// from one file, and "Remove double points" in the array view.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "mainwindow/Main.h"
#include "mainwindow/WindowList.h"
#include "platform/BinaryIO.h"
#include "platform/TextFile.h"
#include "sequences/ui/New_PS.h"
#include "support/gui_open.h"
#include "support/main_ui.h"
#include "support/screen_child.h"
#include "support/syscal_files.h"
#include "ui/GuiPrompter.h"
#include "views/ui/SectForm.h"

namespace {

using Lines = std::vector<std::string>;

// A Res2dInv Wenner file of 11 readings on electrodes 0..9 (a 1 and 2).
Lines wennerFile(const std::string &title)
{
    Lines f = {title, "1", "1", "11", "0", "0"};
    for (int a = 1; a <= 2; ++a)
        for (int x = 0; x + 3 * a <= 9; ++x)
            f.push_back(std::to_string(x) + " " + std::to_string(a) + " " + std::to_string(100 + 10 * x));
    f.insert(f.end(), {"0", "0", "0", "0", "0"});
    return f;
}

const std::vector<tDispositif> kQuads = {synth::syscalQuad(1, 4, 2, 3, 31.4f), synth::syscalQuad(2, 5, 3, 4, 31.4f),
                                         synth::syscalQuad(1, 6, 3, 4, 120.f)};

class MainLoadsTest : public GuiOpenTest
{
protected:
    MainLoadsTest() : GuiOpenTest("tolvane_mainloads_") {}

    std::string text(const std::string &name, const Lines &lines)
    {
        std::string all;
        for (const auto &l : lines)
            all += l + "\r\n";
        textfile::writeAll(path(name), all);
        return path(name);
    }
    std::string bytes(const std::string &name, const std::vector<std::uint8_t> &b)
    {
        BinaryWriter w;
        w.bytes(b.data(), b.size());
        w.save(path(name));
        return path(name);
    }
    void load(const std::vector<std::string> &files, int index, bool append)
    {
        chooseInDialog(files, index);
        main_->OpenBtnClick(append ? main_->aAdd : main_->aOpen);
    }
    QString fileShown() { return ui<QLabel>(*main_, "ProfP")->text(); }
    QStringList listItems()
    {
        QStringList out;
        auto *l = ui<QListWidget>(*main_, "ListBox");
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
};

} // namespace

TEST_F(MainLoadsTest, RefusedAppendShowsTheLoadedFileAndItsCaption)
{
    // Reader path (Res2dInv) and Syscal path: a good open, then an append
    // of a file the reader refuses.
    struct Case
    {
        const char *what;
        int index;
        std::string good, bad, caption;
    };
    const std::vector<Case> cases = {
        {"Res2dInv", iRes2dInv, text("line7.dat", wennerFile("Wenner line 7")), text("broken.dat", {"x", "y"}),
         "Read Res2Dinv format"},
        {"Syscal", 1, bytes("line1.001", synth::syscalBytes(6, kQuads, true)),
         bytes("bad.003", std::vector<std::uint8_t>(40, 'x')), "Convert from Electre format"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        load({c.good}, c.index, false);
        ASSERT_GT(Vari.Status, 2) << sp.last();
        const long n = Vari.Ndata;
        EXPECT_EQ(fileShown().toStdString(), c.good);
        EXPECT_EQ(main_->windowTitle().toStdString(), c.caption);

        sp.clear();
        load({c.bad}, c.index, true);
        ASSERT_FALSE(sp.texts().empty());   // the reader's refusal
        ASSERT_EQ(Vari.Ndata, n);
        EXPECT_EQ(fileShown().toStdString(), c.good);
        EXPECT_EQ(main_->windowTitle().toStdString(), c.caption);
    }
}

TEST_F(MainLoadsTest, CaptionAfterARefusedOpenAndAfterTheDesignersShow)
{
    const std::string good = text("line7.dat", wennerFile("Wenner line 7"));
    load({good}, iRes2dInv, false);
    ASSERT_EQ(Vari.Status, 5) << sp.last();

    // A refused open leaves nothing loaded: neither caption nor file panel
    // names a file.
    sp.clear();
    load({text("broken.dat", {"x", "y"})}, iRes2dInv, false);
    ASSERT_EQ(Vari.Status, 0);
    ASSERT_FALSE(sp.texts().empty());
    EXPECT_EQ(main_->windowTitle(), TMain::ProgramCaption());
    EXPECT_EQ(fileShown(), "");

    // A refused Syscal open the same.
    load({bytes("bad.003", std::vector<std::uint8_t>(40, 'x'))}, 1, false);
    ASSERT_EQ(Vari.Status, 0);
    EXPECT_EQ(main_->windowTitle(), TMain::ProgramCaption());

    // The designer's new sequence.
    New_PS->ShowBtnClick();
    ASSERT_EQ(Vari.Status, 2) << sp.last();
    EXPECT_EQ(main_->windowTitle(), "New SEQ file");
}

TEST_F(MainLoadsTest, TheArrayViewsCaptionFollowsEveryLoad)
{
    // Measured data: a colour map and its caption. A refused open leaves
    // nothing to draw: the caption of the view without a map, not the one
    // of the data before; likewise a sequence.
    SectForm->show();
    auto caption = [] {
        SectForm->grab();   // painted as the window system would
        return SectForm->windowTitle().toStdString();
    };
    load({text("line7.dat", wennerFile("Wenner line 7"))}, iRes2dInv, false);
    ASSERT_EQ(Vari.Status, 5) << sp.last();
    EXPECT_EQ(caption(), "Data and quadripoles configuration");

    sp.clear();
    load({text("broken.dat", {"x", "y"})}, iRes2dInv, false);
    ASSERT_EQ(Vari.Status, 0);
    ASSERT_FALSE(sp.texts().empty());
    EXPECT_EQ(caption(), "Configuration of array");

    load({text("line7.dat", wennerFile("Wenner line 7"))}, iRes2dInv, false);
    ASSERT_EQ(caption(), "Data and quadripoles configuration");
    load({bytes("bad.003", std::vector<std::uint8_t>(40, 'x'))}, 1, false);
    ASSERT_EQ(Vari.Status, 0);
    EXPECT_EQ(caption(), "Configuration of array");

    load({bytes("seq.seq", synth::syscalBytes(6, kQuads, false))}, 2, false);
    ASSERT_EQ(Vari.Status, 2) << sp.last();
    EXPECT_EQ(caption(), "Configuration of array");
}

TEST_F(MainLoadsTest, SubsetsOfOneFileReadApartInTheList)
{
    // Forward and reverse pole-dipole readings of one file: two subsets.
    const std::string f = text("pd.dat", {"pd", "1", "6", "4", "0", "0", "0 1 -1 100", "5 1 1 101", "1 1 -2 102",
                                          "6 1 2 103", "0", "0", "0", "0", "0", "0"});
    load({f}, iRes2dInv, false);
    ASSERT_EQ(Vari.nFiles, 2) << sp.last();
    const QString item = QString::fromStdString(Vari.FileList[0]);
    ASSERT_EQ(Vari.FileList[1], Vari.FileList[0]);
    EXPECT_EQ(listItems(), (QStringList{item + " (AMN)", item + " (MNB)"}));
    // Short names come from the file's items, not from what the list shows.
    EXPECT_EQ(main_->GetName(1), "pd");

    // Items of different files stay as they are.
    load({text("line7.dat", wennerFile("Wenner line 7"))}, iRes2dInv, true);
    ASSERT_EQ(Vari.nFiles, 3);
    EXPECT_EQ(listItems().value(2), QString::fromStdString(Vari.FileList[2]));
    EXPECT_TRUE(listItems().value(2).startsWith("line7.dat - "));
}

TEST_F(MainLoadsTest, RemoveDoublePointsTurnsItsCommandsOff)
{
    // Two copies of one sequence: the second one's quadripoles are repeats.
    const std::string a = bytes("one.seq", synth::syscalBytes(6, kQuads, false));
    const std::string b = bytes("two.seq", synth::syscalBytes(6, kQuads, false));
    load({a, b}, 2, false);
    ASSERT_EQ(Vari.Status, 2) << sp.last();
    ASSERT_EQ(Vari.nDouble, 3);
    ASSERT_EQ(Vari.IndexList, 1);   // the last subset is the active one already
    EXPECT_TRUE(SectForm->DoubleSB->isEnabled());
    EXPECT_TRUE(SectForm->RemoveDoubleM->isEnabled());

    SectForm->DoubleSB->click();
    EXPECT_EQ(Vari.nDouble, 0);
    EXPECT_EQ(Vari.Data[4].er, 3);
    EXPECT_FALSE(SectForm->DoubleSB->isEnabled());
    EXPECT_FALSE(SectForm->RemoveDoubleM->isEnabled());
}

TEST_F(MainLoadsTest, LoadsKeepTheWindowsPlacedWidth)
{
    // A long folder and file name, and a header wider than the room the
    // table window leaves: the main window keeps the width it was placed
    // with beside the table, load after load; the header scrolls.
    const std::string folder = "a rather long folder name for survey data of the year 2024";
    std::filesystem::create_directories(dir_ / folder);
    const std::string f = text(folder + "/wenner_line_seven_with_chargeability_measured_2024.dat",
                               wennerFile("Wenner line 7"));
    main_->show();
    TableForm->show();
    QApplication::processEvents();
    int placed = -1;
    for (int i = 0; i < 3; ++i) {
        load({f}, iRes2dInv, i > 0);
        ASSERT_EQ(Vari.Status, 5) << sp.last();
        QApplication::processEvents();
        if (placed < 0)
            placed = main_->width();
        EXPECT_EQ(main_->width(), placed) << "load " << i;
        EXPECT_LT(main_->geometry().right(), TableForm->geometry().left()) << "load " << i;
    }
    EXPECT_EQ(ui<QLabel>(*main_, "ProfP")->text().toStdString(), f);
    auto *scroll = ui<QScrollArea>(*main_, "HeaderScroll");
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(ui<QWidget>(*main_, "smGroup")->isVisibleTo(main_.get()));
}

// A Res2dInv dipole-dipole file with chargeability: the header holds the
// longest array name and the section mode's five columns.
Lines dipoleDipoleIP()
{
    Lines f = {"Line 7 dd over the ridge", "5.0", "3"};
    Lines data;
    for (int n = 1; n <= 4; ++n)
        for (int i = 0; i + n + 2 < 16; ++i) {
            const double xc = 5.0 * i + 2.5 * (n + 2);
            data.push_back(std::to_string(xc) + "\t5.0\t" + std::to_string(n) + "\t" + std::to_string(100 + 3 * i) +
                           "\t" + std::to_string(4 + i % 5));
        }
    f.insert(f.end(), {std::to_string(data.size()), "1", "1", "Chargeability", "mV/V", "0.12 1.0"});
    f.insert(f.end(), data.begin(), data.end());
    f.insert(f.end(), {"0", "0", "0", "0", "0"});
    return f;
}

TEST_F(MainLoadsTest, TheHeaderFitsTheMainWindowBesideTheTable)
{
    // On screens of 1366 x 768 and 1920 x 1080 (child runs), with the main
    // window as wide as the table window leaves it: after a load of measured
    // data with chargeability and of a sequence, the header does not scroll
    // sideways and every one of its controls shown stands whole within it.
    constexpr const char *ChildKey = "TOLVANE_HEADER_FIT_CHILD";
    if (!qEnvironmentVariableIsSet(ChildKey)) {
        for (QSize screen : {QSize(1366, 768), QSize(1920, 1080)})
            screenchild::expectPassesOnScreen(screen, "MainLoadsTest.TheHeaderFitsTheMainWindowBesideTheTable",
                                              ChildKey);
        return;
    }
    main_->show();
    SectForm->show();
    TableForm->show();
    QApplication::processEvents();
    const std::string files[] = {text("ridge.dat", dipoleDipoleIP()),
                                 bytes("seq.seq", synth::syscalBytes(6, kQuads, false))};
    const int index[] = {iRes2dInv, 2};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(files[k]);
        load({files[k]}, index[k], false);
        ASSERT_GE(Vari.Status, 2) << sp.last();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_LT(main_->frameGeometry().right(), TableForm->frameGeometry().left());
        auto *scroll = ui<QScrollArea>(*main_, "HeaderScroll");
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "header " << scroll->widget()->width()
                                                               << " in " << scroll->viewport()->width();
        if (k == 0) {
            EXPECT_EQ(ui<QLabel>(*main_, "ArrayL")->text(), "dipole-dipole (ABMN)");
            ASSERT_TRUE(ui<QWidget>(*main_, "smGroup")->isVisibleTo(main_.get()));
        }
        const QRect room = scroll->viewport()->rect();
        auto withinInnerScroll = [&](const QWidget *w) {   // the comment's and the list's own parts
            for (const QWidget *p = w->parentWidget(); p && p != scroll->widget(); p = p->parentWidget())
                if (p->inherits("QAbstractScrollArea"))
                    return true;
            return false;
        };
        int checked = 0;
        for (QWidget *w : scroll->widget()->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(main_.get()) || withinInnerScroll(w))
                continue;
            ++checked;
            const QRect at(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(room.contains(at)) << w->objectName().toStdString() << " "
                                           << screenchild::rectText(at).toStdString() << " in "
                                           << screenchild::rectText(room).toStdString();
        }
        EXPECT_GT(checked, 20);
    }
}

TEST_F(MainLoadsTest, StartWindowsLeaveTheKeyboardInTheMainWindow)
{
    // The main window, the view and the table shown as at start: Ctrl+O
    // opens without a click into the main window first.
    showStartWindows();
    QApplication::processEvents();
    EXPECT_TRUE(SectForm->isVisible());
    EXPECT_TRUE(TableForm->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), main_.get());
    bool asked = false;
    main_->OpenDialogRunner = [&asked] {
        asked = true;
        return false;   // Cancel
    };
    ASSERT_NE(QApplication::activeWindow(), nullptr);
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(asked);
}

TEST_F(MainLoadsTest, ReadersAskForAFurtherFileInTheSecondOpenDialog)
{
    // The question for the Syscal-Pro export's sequence, twice: both times
    // the main window's dialog "OpenDialog2", in the folder given.
    const std::string seq = text("sequence.txt", {"x"});
    GuiPrompter p(main_.get());
    std::vector<QFileDialog *> seen;
    std::vector<QString> titles, folders;
    for (int i = 0; i < 2; ++i) {
        QTimer::singleShot(0, [&] {
            auto *d = main_->findChild<QFileDialog *>(QStringLiteral("OpenDialog2"));
            if (!d || !d->isVisible()) {
                for (QWidget *w : QApplication::topLevelWidgets())   // another dialog: closed
                    if (auto *other = qobject_cast<QFileDialog *>(w); other && other->isVisible())
                        other->reject();
                return;
            }
            seen.push_back(d);
            titles.push_back(d->windowTitle());
            folders.push_back(d->directory().absolutePath());
            d->reject();
        });
        EXPECT_FALSE(p.chooseFile("Read original sequence", "Sequence  from Electre II|*.txt", false, dir_.string()));
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(titles[0], "Read original sequence");
    EXPECT_EQ(folders[1].toStdString(), std::filesystem::path(seq).parent_path().string());
}
