/*
 * Implements TMain's handlers for the "&Exchange" commands, "Extract array", "Extract duplication"
 * and the two line counters, and connects them to their actions. Each handler first checks the
 * data set's state (Vari.Status, Vari.nFiles, Vari.KeyArray) and leaves silently when it does not
 * fit. It then hands the edit to the core functions and refreshes through the signals of views().
 * The conversions edit under a tEditUndo, write through a sequence or Res2dInv writer and re-open
 * the written file with OpenBtnClick. A save that writes nothing restores the edit.
 * connectExchangeCommands must run once so the actions reach the handlers under gui::runGuarded.
 */
#include "mainwindow/ExchangeCommands.h"

#include <QAction>
#include <QListWidget>
#include <QSpinBox>

#include <optional>
#include <string>

#include "datamodel/BadReadings.h"
#include "datamodel/Edits.h"
#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "export/ui/Res2dInvCommands.h"
#include "import/Readers.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainInternal.h"
#include "platform/Prompter.h"
#include "sequences/electre_text_writer.h"
#include "sequences/syscal_writer.h"
#include "table/geometry_edits.h"
#include "table/ui/TableForm.h"
#include "ui/GuiCommon.h"
#include "ui/WriterCommand.h"
#include "views/ui/SectXform.h"

using gui::pathText;

namespace {

// The array view and the table follow marks changed on these readings.
void readingsChanged(const std::vector<long> &changed)
{
    // One readingChanged signal per index, in the vector's order; an empty vector emits nothing.
    for (long i : changed)
        emit views().readingChanged(i);
}

// Runs a sequence writer with the main window's save dialog and tells what
// it wrote.
tSeqWriteResult writeSequence(TMain &m, tSeqWriteResult (*writer)(tSeqSender, bool))
{
    // r is captured by reference so the caller gets what the writer returned; if runSequenceWriter
    // never calls the lambda, r keeps its default value.
    tSeqWriteResult r;
    runSequenceWriter(m, [&r, writer] {
        r = writer(tSeqSender::MainWindow, false);
        return r;
    });
    return r;
}

} // namespace

// ------------------------------------------------------------ exchanges

void TMain::AandBClick()
{
    // Exchanges work only on a data set whose status is exactly 2; any other status makes the
    // command a no-op.
    if (Vari.Status != 2)
        return;
    ExchangeAB();
}

void TMain::MandNClick()
{
    if (Vari.Status != 2)
        return;
    ExchangeMN();
}

// ---------------------------------------------- pole-dipole conversions

void TMain::Amn2mnBClick()
{
    // With two or more files loaded the conversion does nothing at all.
    if (Vari.nFiles >= 2)
        return;
    // One open with the dialog, under the command's own title.
    const QString title = OpenDialogTitle;
    OpenDialogTitle = QString::fromLatin1(TitleAmnOpen);
    // The previous title is put back on both the normal path and the exception path, so the open
    // dialog never keeps TitleAmnOpen after this command.
    try {
        OpenBtnClick(this);
    } catch (...) {
        OpenDialogTitle = title;
        throw;
    }
    OpenDialogTitle = title;
    // The rest runs only when that open actually loaded data.
    if (!LastOpenLoaded)
        return;   // cancelled, or nothing could be read

    // Amn2mnBStepFor chooses among three paths: rewrite the sequence, rewrite the measured
    // readings, or refuse data that is not AMN.
    switch (Amn2mnBStepFor()) {
    case tAmn2mnBStep::Sequence: {
        // The undo is taken before the edit so restore() can return the quadripoles as read when
        // the save writes nothing.
        tEditUndo undo;
        if (!Amn2mnBSequence())
            return;
        const tSeqWriteResult r = writeSequence(*this, SaveSBClick);
        if (!r.Written) {
            // Nothing to re-open: the quadripoles as they were read.
            undo.restore();
            return;
        }
        // The written file is re-opened with the Syscal sequence filter, and the Amn2mnB item is
        // passed as the sender.
        OpenFileName = pathText(r.FileName);
        OpenFilterIndex = iSyscalSeq;
        OpenBtnClick(Amn2mnB);
        return;
    }
    case tAmn2mnBStep::Readings: {
        tEditUndo undo;
        Amn2mnBReadings();
        const std::string written = res2dinvSaveAction(*this, tRes2dMode::Usual);
        // An empty path from the Res2dInv writer means nothing was written, so the edited readings
        // are put back.
        if (written.empty()) {
            undo.restore();
            return;
        }
        OpenFileName = pathText(written);
        // The re-open reads OpenFiles[0], so that entry becomes the written file; it is added when
        // the list is empty.
        if (OpenFiles.isEmpty())
            OpenFiles << OpenFileName;
        else
            OpenFiles[0] = OpenFileName;
        OpenBtnClick(Amn2mnB);
        return;
    }
    case tAmn2mnBStep::NotAmn:
        prompter().message(MsgOnlyAmn, Prompter::Warning);
        return;
    }
}

void TMain::AMN2MNB_newClick()
{
    // Works only on pole-dipole quadripoles with KeyArray 4; the Electre II writer then saves the
    // converted sequence, and the file is re-opened with filter index iSeqElectreII.
    if (!PoleDipoleQuadripoles() || Vari.KeyArray != 4)
        return;
    tEditUndo undo;
    if (!AmnToMnb())
        return;
    const tSeqWriteResult r = writeSequence(*this, aElecreIIExecute);
    if (!r.Written) {
        undo.restore();
        return;
    }
    OpenFileName = pathText(r.FileName);
    OpenFilterIndex = iSeqElectreII;
    OpenBtnClick(Amn2mnB);
}

// ------------------------------------------------------------ removals

void TMain::RemoveOddAClick(QAction *item)
{
    // The same handler serves "Remove odd A" and "Remove even A": the item that is compared
    // decides the parity passed in. After the removal, bad points are recounted and the electrode
    // cells are rebuilt before the repaint.
    readingsChanged(RemoveByParity(false, item == RemoveOddA));
    CalcBadPoints();
    MakeCells();
    emit views().arrayViewRepaint();
}

void TMain::RemoveOddMNClick(QAction *item)
{
    // The first argument true picks the M/N electrodes; as for A, the item compared decides odd or
    // even.
    readingsChanged(RemoveByParity(true, item == RemoveOddMN));
    CalcBadPoints();
    MakeCells();
    emit views().arrayViewRepaint();
}

// --------------------------------------------------------- folded cables

void TMain::Foldedcables11Click()
{
    if (Vari.Status != 2)
        return;
    // Any refusal text stops the command before the data are touched.
    if (const auto why = FoldedCablesRefusal()) {
        prompter().message(*why, Prompter::Warning);
        return;
    }
    // Every distance halved, as the table window's multiplier 0.5 does,
    // and the data refreshed.
    if (!ScaleDistances("0.5"))
        return;
    // The data are re-opened after the scaling and before the renumbering, so FoldedCablesRenumber
    // works on the refreshed set.
    OpenBtnClick(Foldedcables11);
    if (!FoldedCablesRenumber())
        return;
    // The electrode sheet: each position's row numbered by the cable
    // electrode that lies there.
    tElectrodeRows rows = ElectrodeGridRows();
    const long n = Vari.Config.nElectrod;
    for (std::size_t k = 1; k < rows.size(); ++k)
        rows[k][0] = std::to_string(GetNewNumb1(static_cast<long>(k), n));
    emit views().electrodeGridChanged(rows, true);
    // The table window may not exist; its electrode sheet is shown only when it does.
    if (TableForm)
        TableForm->TabSheet2Show();
    views().setModified(true);
}

// ------------------------------------------------------ repeated readings

void TMain::RemovedoubledpointsClick()
{
    // Needs status 3 or more. The array view is resized as well as repainted, because removing
    // readings changes its extent.
    if (Vari.Status < 3)
        return;
    RemoveDoubledPoints();
    CalcBadPoints();
    emit views().arrayViewResize();
    emit views().arrayViewRepaint();
    emit views().tableShow();
}

void TMain::ExtractdoublepointsClick()
{
    if (Vari.Status <= 2)
        return;
    // Readings measured three times and more end in further subsets: passes
    // run until one adds none.
    for (;;) {
        const tExtractPass pass = ExtractDuplicationPass();
        if (!pass.Message.empty())
            prompter().message(pass.Message, Prompter::Warning);
        if (pass.Added == 0)
            return;
        OpenBtnClick(Extractdoublepoints);
        // The small sections window is shown only when it exists and is hidden.
        if (SmallSectXform && !SmallSectXform->isVisible())
            aManySmallExecute();
        if (!pass.Message.empty())
            return;
    }
}

// ------------------------------------------------------------ extract array

void TMain::ExtractClick()
{
    const int item = SelectedItem();
    // The list item is 0-based and the file number 1-based: item 2 gives k = 3, which is refused
    // when only 2 files are loaded.
    const long k = item + 1;
    if (item < 0 || k > Vari.nFiles)
        return;
    // At status 2 the selection is written as an Electre II sequence with the Extract sender,
    // instead of as readings.
    if (Vari.Status == 2) {
        runSequenceWriter(*this, [] { return aElecreIIExecute(tSeqSender::Extract, false); });
        return;
    }
    {
        // The scope object ends at the closing brace, before ShowBadCount runs; a scope that is
        // not active returns early, so ShowBadCount is skipped as well.
        const tExtractScope scope(k);
        // A shifted scope sets the header's "Shift (m)" edit back to "0".
        if (scope.shifted())
            ResetShiftText();
        if (!scope.active())
            return;
        res2dinvSaveAction(*this, tRes2dMode::Extract, 1);
    }
    ShowBadCount();
}

// ------------------------------------------------------------ line counters

void TMain::UpDownChanging()
{
    // The array view reads DeleteLastLines from the shared views object, so the count is stored
    // there before the repaint.
    views().DeleteLastLines = lastLines_;
    emit views().arrayViewRepaint();
}

// Returning false refuses the value; the spin box handler in Main.cpp then puts back lastLines_.
bool TMain::UpDown1ChangingEx(int newValue)
{
    // The same value is accepted without work, which is also what happens when the put-back value
    // returns here.
    if (newValue == lastLines_)
        return true;
    // Once readings exist, more last lines than nAB are refused; with nAB 10, a value of 11
    // returns false.
    if (Vari.Ndata > 0 && newValue > Vari.nAB)
        return false;
    if (Vari.nFiles > 1 && SelectedItem() >= 0)
        FormMouseDown();
    // lastLines_ changes only when LastLinesChanging accepts the new count, and only then are the
    // changed readings reported.
    const tLineCounter r = LastLinesChanging(lastLines_, newValue);
    if (!r.Accepted)
        return false;
    lastLines_ = newValue;
    readingsChanged(r.Changed);
    return true;
}

bool TMain::UpDown2ChangingEx(int newValue)
{
    if (newValue == firstLines_)
        return true;
    // The first-line counter is checked against the current last-line count as well.
    const tLineCounter r = FirstLinesChanging(firstLines_, newValue, lastLines_);
    if (!r.Accepted)
        return false;
    firstLines_ = newValue;
    readingsChanged(r.Changed);
    return true;
}

void TMain::ResetLineCounters()
{
    {
        // Signals are blocked so the reset does not go through the change handlers; the members
        // are set directly once the blocker has ended.
        const QSignalBlocker b1(UpDown), b2(UpDown2);
        UpDown->setValue(0);
        UpDown2->setValue(0);
    }
    lastLines_ = firstLines_ = 0;
    views().DeleteLastLines = 0;
}

void TMain::DeleteLine(long nLine, bool KeyDelete)
{
    // The global ::DeleteLine does the work; calling this member instead would call itself.
    readingsChanged(::DeleteLine(nLine, KeyDelete));
}

// ------------------------------------------------------------ connections

void connectExchangeCommands(TMain &m)
{
    TMain *pm = &m;
    // Null actions are skipped. Each connected action runs its handler under runGuarded, and
    // markAvailable then lifts the disabled state that MarkPendingCommands put on it.
    auto hook = [pm](QAction *a, std::function<void()> f) {
        if (!a)
            return;
        QObject::connect(a, &QAction::triggered, pm,
                         [pm, f = std::move(f)] { gui::runGuarded(pm, f); });
        TMain::markAvailable(a);
    };
    hook(m.AandB, [pm] { pm->AandBClick(); });
    hook(m.MandN, [pm] { pm->MandNClick(); });
    hook(m.Amn2mnB, [pm] { pm->Amn2mnBClick(); });
    hook(m.AMN2MNB_new, [pm] { pm->AMN2MNB_newClick(); });
    // The odd and even items share one handler, which is given the item that was triggered.
    hook(m.RemoveOddA, [pm] { pm->RemoveOddAClick(pm->RemoveOddA); });
    hook(m.RemoveEvenA, [pm] { pm->RemoveOddAClick(pm->RemoveEvenA); });
    hook(m.RemoveOddMN, [pm] { pm->RemoveOddMNClick(pm->RemoveOddMN); });
    hook(m.RemoveEvenMN, [pm] { pm->RemoveOddMNClick(pm->RemoveEvenMN); });
    hook(m.Foldedcables11, [pm] { pm->Foldedcables11Click(); });
    hook(m.Removedoubledpoints, [pm] { pm->RemovedoubledpointsClick(); });
    hook(m.Extract1, [pm] { pm->ExtractClick(); });
    hook(m.Extractdoublepoints, [pm] { pm->ExtractdoublepointsClick(); });

    setActionHint(m.Amn2mnB, "Change forward pole-dipole to reverse one");
    setActionHint(m.AMN2MNB_new, "Using electrodes numbers only");
    setActionHint(m.Foldedcables11, "Array for folded cables  (unit at the end)");
    setActionHint(m.Removedoubledpoints, "Remove repeated measurements from two dateset");
    setActionHint(m.Extractdoublepoints, "Extract repeated measurements");
    setActionHint(m.Extract1, "Extract one array|Save selected array");
}
