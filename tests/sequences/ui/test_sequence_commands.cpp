// The "Long or short" dialog and the sequence commands of the main window:
// the dialog's groups, defaults and kept choices (and its picture), the
// Save > SEQ actions writing through the scripted save dialog, the header
// after a write, ToolABEM following the protocol writer used last, and the
// enabling of "Reciprocal SEQ".

#include <gtest/gtest.h>

#include "support/main_ui.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <unistd.h>

#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "mainwindow/CommandList.h"
#include "mainwindow/Main.h"
#include "mainwindow/WindowList.h"
#include "platform/BinaryIO.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "sequences/abem_lund.h"
#include "sequences/ui/SequenceCommands.h"
#include "sequences/ui/ShortLongDlg.h"
#include "support/syscal_files.h"
#include "table/ui/TableForm.h"
#include "views/ui/GraphForm.h"
#include "support/gui_open.h"

namespace fs = std::filesystem;

namespace {

// Collects a button group's texts in the group's order, so the dialog's choices can be compared as
// one list. The two plain tests build TShortLongDlg directly. One checks titles, choices, defaults
// and a rendered picture. The other drives Ask, which waits for OK, through a zero-delay timer
// that clicks buttons from inside Ask's event loop. SequenceCommandsTest opens a synthesized
// Syscal file through the scripted open dialog. Its tests queue each target path in sp.files for
// the scripted save dialog before triggering a save action, and may replace the short/long asker,
// which TearDown resets.
QStringList buttonTexts(const QButtonGroup *g)
{
    QStringList out;
    for (QAbstractButton *b : g->buttons())
        out << b->text();
    return out;
}

TEST(ShortLongDialog, GroupsDefaultsAndPicture)
{
    TShortLongDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Long or short");
    EXPECT_EQ(dlg.ShortLongGroup->title(), "Type of cable spread");
    EXPECT_EQ(buttonTexts(dlg.ShortLongButtons),
              (QStringList{"Short32", "Long32", "2x21", "4x21", "2x21RemoteC2", "4x21RemoteC2", "2x32", "4x16"}));
    EXPECT_EQ(dlg.ShortLongButtons->checkedButton()->text(), "4x21");
    EXPECT_EQ(dlg.ChannelGroup->title(), "Number of channels");
    EXPECT_EQ(buttonTexts(dlg.ChannelButtons), (QStringList{"1", "4", "8", "10", "12"}));
    EXPECT_EQ(dlg.ChannelButtons->checkedButton()->text(), "1");
    // The doubled ampersand is shown as one and makes no shortcut.
    EXPECT_EQ(dlg.SaveUpDwn->text(), "Save UP && DWN");
    EXPECT_FALSE(dlg.SaveUpDwn->isChecked());
    EXPECT_EQ(dlg.OKBtn->text(), "OK");

    dlg.adjustSize();
    const QImage img = dlg.grab().toImage();
    ASSERT_FALSE(img.isNull());
    // The widths of both groups added together must fit within the rendered width, as they do when
    // the groups stand side by side.
    EXPECT_GE(img.width(), dlg.ShortLongGroup->width() + dlg.ChannelGroup->width());
    // The picture is saved only when TOLVANE_SCREENSHOT_DIR is set; otherwise the test checks
    // sizes alone.
    if (const char *out = std::getenv("TOLVANE_SCREENSHOT_DIR"))
        img.save(QString::fromLocal8Bit(out) + "/ShortLongDlg.png");
}

TEST(ShortLongDialog, AskKeepsTheChoicesAndTakesTheChannelFromTheWriter)
{
    TShortLongDlg dlg;
    tShortLong c;
    c.Channel = 2; // nChannel 8
    // Ask does not return until OK is clicked, so the checks and clicks are posted with a
    // zero-delay timer that fires from inside Ask's event loop; index 2 in the channel choices 1,
    // 4, 8, 10, 12 is "8".
    QTimer::singleShot(0, &dlg, [&dlg] {
        EXPECT_EQ(dlg.ChannelButtons->checkedButton()->text(), "8");
        dlg.ShortLongButtons->button(0)->click();
        dlg.SaveUpDwn->click();
        dlg.OKBtn->click();
    });
    dlg.Ask(c);
    // Button 0 is "Short32", so Spread becomes 0, while the channel stays at the writer's 2 and
    // the box is now ticked.
    EXPECT_EQ(c.Spread, 0);
    EXPECT_EQ(c.Channel, 2);
    EXPECT_TRUE(c.SaveUpDwn);

    // Next use: the spread and the box stay, the channel follows the writer.
    tShortLong next;
    next.Channel = 0;
    QTimer::singleShot(0, &dlg, [&dlg] { dlg.OKBtn->click(); });
    dlg.Ask(next);
    EXPECT_EQ(next.Spread, 0);
    EXPECT_EQ(next.Channel, 0);
    EXPECT_TRUE(next.SaveUpDwn);
}

class SequenceCommandsTest : public GuiOpenTest
{
protected:
    SequenceCommandsTest() : GuiOpenTest("tolvane_seqcmd_") {}
    void TearDown() override
    {
        // The asker is reset so that a lambda set by one test, which may capture that test's
        // locals, is not called by a later test.
        setShortLongAsker(nullptr);
        GuiOpenTest::TearDown();
    }

    // Opens a Syscal sequence through the dispatcher.
    void openSequence(const std::string &name, int nEl = 16)
    {
        BinaryWriter w;
        const auto b = synth::syscalBytes(nEl, synth::syscalWenner(nEl, 3), false);
        w.bytes(b.data(), b.size());
        w.save(path(name));
        // The path is queued for the scripted open dialog before aOpen runs, so the file is read
        // with the Syscal reader, and Status 2 is required before any save.
        chooseInDialog(path(name), iSyscalSeq);
        main_->aOpen->trigger();
        ASSERT_EQ(Vari.Status, 2) << sp.last();
    }
};

} // namespace

TEST_F(SequenceCommandsTest, SaveSeqActionsWriteAndRefreshTheHeader)
{
    openSequence("line.seq");
    // Each writer action must be enabled once a sequence is loaded, and a failure names the action
    // by its text.
    for (QAction *a : {main_->aSave, main_->aElecreII, main_->aABEM_org, main_->as2d, main_->MakeLongProtocol1,
                       main_->Worksheet1})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();

    // Both the stored shift and its field are set to 10 before the SEQ save.
    Vari.ShiftX = 10;
    ui<QLineEdit>(*main_, "ShiftE")->setText("10");
    sp.files.push_back(path("new.seq"));
    main_->aSave->trigger();
    ASSERT_TRUE(fs::exists(path("new.seq"))) << sp.last();
    EXPECT_EQ(ui<QLabel>(*main_, "SequenceL")->text(), "NEW");
    // After the SEQ save the header reads NEW, the shift field is back at 0, the list entry
    // becomes "file - directory/" and the modified mark is cleared.
    EXPECT_EQ(ui<QLineEdit>(*main_, "ShiftE")->text(), "0");
    EXPECT_EQ(ui<QListWidget>(*main_, "ListBox")->item(0)->text().toStdString(), "new.seq - " + (dir_.string() + "/"));
    EXPECT_TRUE(ui<QLabel>(*main_, "ModifiedP")->text().isEmpty());

    sp.files.push_back(path("new.txt"));
    main_->aElecreII->trigger();
    const auto lines = textfile::readLines(path("new.txt"));
    ASSERT_GE(lines.size(), 2u);
    // The ElectreII export must still show electrode 1 at 10.00, not shifted a second time by this
    // later write.
    EXPECT_EQ(lines[1], "1\t10.00 0 0") << "shifted once, by the first write";
}

TEST_F(SequenceCommandsTest, ToolABEMCarriesTheProtocolWriterUsedLast)
{
    openSequence("p.seq");
    // toolABEM finds the main window's ABEM tool button, whose default action starts as the Lund
    // protocol writer.
    QToolButton *tool = toolABEM(*main_);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->defaultAction(), main_->aABEM_org);

    Vari.MinSpacing = 5;
    sp.files.push_back(path("p.s2d"));
    main_->as2d->trigger();
    EXPECT_TRUE(fs::exists(path("p.s2d"))) << sp.last();
    // A completed s2d write makes its action the tool button's default.
    EXPECT_EQ(tool->defaultAction(), main_->as2d);

    tShortLong asked;
    // The lambda stands in for the Long or short dialog and records the choice it is offered.
    setShortLongAsker([&asked](tShortLong &c) { asked = c; });
    Vari.nChannel = 4;
    sp.files.push_back(path("p2.s2d"));
    // Two paths are queued: the first for the s2d write that the tool click runs, the second for
    // the Lund write after it.
    sp.files.push_back(path("p.org"));
    tool->click(); // s2d again: ToolABEM runs its action
    EXPECT_TRUE(fs::exists(path("p2.s2d")));
    EXPECT_EQ(tool->defaultAction(), main_->as2d);
    main_->aABEM_org->trigger();
    EXPECT_EQ(tool->defaultAction(), main_->aABEM_org);
    // nChannel 4 is offered as Channel 1, the index of "4" in the choices 1, 4, 8, 10, 12.
    EXPECT_EQ(asked.Channel, 1) << "the dialog was offered nChannel 4";
}

// Every writer's action and submenu carries its hint: the part before "|"
// as its tool tip, the part after it in the status bar.
TEST_F(SequenceCommandsTest, WritersCarryTheirHints)
{
    // Each case pairs an action with its expected tool tip and status-bar text.
    struct Case
    {
        QAction *a;
        const char *tool, *status;
    };
    const Case cases[] = {
        {main_->aSave, "Save SysCal SEQ file", "Save SysCal SEQ file"},
        {main_->aElecreII, "Save text sequence", "Save text sequence for ElectreII"},
        {main_->MakeLongProtocol1, "Make protocol with ODD number only (ABEM 4x21)",
         "Make protocol with ODD number only (ABEM 4x21)"},
        {main_->aABEM_org, "Save Lund protocol", " Save Lund protocol file (ABEM), [org,up,dwn]"},
        {main_->as2d, "s2d for SibER-48", "s2d for SibER-48"},
        {main_->MergeSEQ1, "Elecre (seq)", "Elecre (seq)"},
        {main_->MergeTXT1, "ElecreII (txt)", "ElecreII (txt)"},
        {main_->mMergeSEQ->menuAction(), "Save SEQ", "Merge several SEQ files into one large one"},
        {main_->ReciprocalSEQ1->menuAction(), "Save reciprocal array", "Save reciprocal array"},
        {main_->aSyscalPro, "Optimize SEQ for SyscalPro (MNB in reverse oder))",
         "Optimize SEQ for SyscalPro (MNB in reverse oder))"},
        {main_->ABlength1, "Sort AB length first", "Sort AB length first"},
        {main_->aSwitcher, "Optimize SEQ current electrodes", "Optimize SEQ current electrodes"},
        {main_->Switcher1, "Switcher COMx64 formats", "Switcher COMx64 formats"},
        {main_->ClearElectrodes, "Remove unused electrodes", "Remove unused electrodes"},
    };
    for (const Case &c : cases) {
        ASSERT_NE(c.a, nullptr);
        EXPECT_EQ(c.a->toolTip().toStdString(), c.tool) << c.a->text().toStdString();
        // The action's text is printed on failure to name the case.
        EXPECT_EQ(c.a->statusTip().toStdString(), c.status) << c.a->text().toStdString();
    }
}

TEST_F(SequenceCommandsTest, ReciprocalItemsEnabledWhenTheirMenuOpens)
{
    // The submenu's opening handler by its name.
    openSequence("r0.seq");
    // Both items are disabled first, so only the handler can make them enabled again.
    main_->Electre1->setEnabled(false);
    main_->ElecreII1->setEnabled(false);
    ReciprocalSEQ1Click(*main_);
    EXPECT_TRUE(main_->Electre1->isEnabled());
    EXPECT_TRUE(main_->ElecreII1->isEnabled());

    openSequence("r.seq");
    // Emitting aboutToShow runs the same handler as opening the submenu.
    emit main_->ReciprocalSEQ1->aboutToShow();
    EXPECT_TRUE(main_->Electre1->isEnabled());
    EXPECT_TRUE(main_->ElecreII1->isEnabled());

    Vari.ReadOnly = true;
    // FormShow refreshes the enabling from the read-only flag, after which both the reciprocal
    // item and Save are disabled.
    main_->FormShow();
    emit main_->ReciprocalSEQ1->aboutToShow();
    EXPECT_FALSE(main_->Electre1->isEnabled());
    EXPECT_FALSE(main_->aSave->isEnabled());

    Vari.ReadOnly = false;
    main_->FormShow();
    emit main_->ReciprocalSEQ1->aboutToShow();
    sp.files.push_back(path("rec.txt"));
    main_->ElecreII1->trigger();
    const auto lines = textfile::readLines(path("rec.txt"));
    // The line after the "# A B M N" header holds the first quadrupole with M and N in the current
    // columns and A and B in the potential columns, the reverse of Vari.Quadro[1].
    const auto head = std::find(lines.begin(), lines.end(), "# A B M N");
    ASSERT_NE(head, lines.end());
    ASSERT_NE(head + 1, lines.end());
    const tDispositif &q = Vari.Quadro[1];
    EXPECT_EQ(*(head + 1), "1\t" + std::to_string(q.eM) + "\t" + std::to_string(q.eN) + "\t" +
                               std::to_string(q.eA) + "\t" + std::to_string(q.eB));
    // The reciprocal write leaves KeySaveReciprocal cleared.
    EXPECT_FALSE(Vari.KeySaveReciprocal);
}
