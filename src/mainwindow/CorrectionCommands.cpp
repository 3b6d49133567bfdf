/*
 * Runs the corrections of apparent resistivity from the main menu: the remote-electrode correction
 * through InfinityDlg, the borehole corrections (all electrodes or one side of X), and the
 * borehole save in Res2dInv form. Each handler runs inside guarded and does nothing unless
 * readings are loaded (Status above 2 and Ndata above 0). Each then calls the correction and
 * refreshes the views through afterCorrection. connectCorrectionCommands wires the actions to
 * these handlers and marks them available.
 */
#include "mainwindow/CorrectionCommands.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QCheckBox>

#include <string>

#include "datamodel/Corrections.h"
#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "export/borehole_table.h"
#include "export/ui/Res2dInvCommands.h"
#include "mainwindow/InfinityDlg.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainInternal.h"
#include "mainwindow/XboreholeDlg.h"
#include "platform/Prompter.h"
#include "ui/GuiCommon.h"

using gui::pathBytes;
using gui::qs;

namespace {

// A sequence (Status 2) or an empty set has no values to correct.
bool haveData() { return Vari.Status > 2 && Vari.Ndata > 0; }

// The open dialog's file name (the file last opened).
std::string openName(TMain &m)
{
    // The dialog's first selected file is preferred; without the dialog or a selection, the data
    // set's file name is used.
    if (m.OpenDialog && !m.OpenDialog->selectedFiles().isEmpty())
        return pathBytes(m.OpenDialog->selectedFiles().first());
    return Vari.FileName;
}

// The views after a correction of Rho_A: the redraw, the array view and the
// table's values.
void afterCorrection(TMain &m)
{
    views().setModified(true);
    m.RedrawBtClick();
    emit views().arrayViewRepaint();
    emit views().tableShow();
}

void reportSkipped(long n)
{
    if (n > 0)
        prompter().message(CorrectionSkippedText(n), Prompter::Warning);
}

void hint(QAction *a, const char *text)
{
    a->setStatusTip(QString::fromLatin1(text));
    a->setToolTip(QString::fromLatin1(text));
}

} // namespace

void TMain::aInfinityExecute()
{
    guarded([this] {
        if (!InfinityDlg || !haveData() || Vari.nEl_all < 1)
            return;
        // The edits show the first and last electrode in shifted coordinates, e.g. El_All[1] 0
        // with ShiftX 100 shows 100.
        InfinityDlg->StartEdit->setText(qs(RealToStr(Vari.El_All[1] + Vari.ShiftX)));
        InfinityDlg->EndEdit->setText(qs(RealToStr(Vari.El_All[Vari.nEl_all] + Vari.ShiftX)));
        if (InfinityDlg->exec() != QDialog::Accepted) {
            setWindowTitle(QStringLiteral("Correction for remote electrode was canceled"));
            return;
        }
        const tCorrectionResult r = RemoteElectrodeCorrection(InfinityDlg->InsertCheck->isChecked());
        // When electrodes were inserted, the array choice and the cells are rebuilt before the
        // views refresh.
        if (r.Inserted) {
            // The readings are four-electrode ones now, shown as "Gradient".
            Poledipolefromassym1->setChecked(true);
            Poledipolefromassym1Click();
            MakeCells();
            // The header's array and the view's electrode line follow.
            emit views().headerRefresh();
            emit views().arrayViewResize();
        }
        afterCorrection(*this);
        if (r.NoRoom)
            prompter().message(RemoteNoRoomText(), Prompter::Warning);
        reportSkipped(r.nSkipped);
    });
}

void TMain::Borehole1Click()
{
    guarded([this] {
        if (!haveData())
            return;
        const long skipped = BoreholeCorrection();
        afterCorrection(*this);
        reportSkipped(skipped);
    });
}

void TMain::Boreholeminus1Click(QObject *Sender)
{
    guarded([this, Sender] {
        if (!haveData())
            return;
        // Both side commands come here; the flag is true for every sender other than
        // Boreholeplus1.
        const long skipped = BoreholeSideCorrection(Sender != Boreholeplus1);
        afterCorrection(*this);
        reportSkipped(skipped);
        // After the correction, a save dialog offers the Res2dInv borehole table, named from the
        // opened file; cancelling it leaves the correction in place.
        const auto fn = prompter().chooseFile("Res2dInv format for borehole data", "Res2Dinv files|*.dat", true,
                                              BoreholeTableName(openName(*this)));
        if (fn)
            SaveBoreholeTable(*fn);
    });
}

void TMain::SaveBoreholeClick()
{
    guarded([this] {
        if (!XboreholeDlg || !haveData())
            return;
        // Cancelling XboreholeDlg saves nothing; accepting it sets the position the save uses.
        if (XboreholeDlg->exec() != QDialog::Accepted)
            return;
        res2dinvSaveAction(*this, tRes2dMode::Borehole);   // at Vari.X_borehole
    });
}

void connectCorrectionCommands(TMain &m)
{
    TMain *pm = &m;
    // A null action is skipped, so it is neither connected nor marked available.
    auto hook = [pm](QAction *a, auto f) {
        if (!a)
            return;
        QObject::connect(a, &QAction::triggered, pm, f);
        TMain::markAvailable(a);
    };
    hook(m.aInfinity, [pm] { pm->aInfinityExecute(); });
    hook(m.Borehole1, [pm] { pm->Borehole1Click(); });
    // Both side actions share one handler, told apart by the action passed to it.
    hook(m.Boreholeminus1, [pm] { pm->Boreholeminus1Click(pm->Boreholeminus1); });
    hook(m.Boreholeplus1, [pm] { pm->Boreholeminus1Click(pm->Boreholeplus1); });
    hook(m.BoreholeSave1, [pm] { pm->SaveBoreholeClick(); });
    // Each hint text is set as both the status tip and the tool tip.
    hint(m.Borehole1, "Correct app. resistivity for borehole array. Depth from X coordinates");
    hint(m.Boreholeminus1, "Correct app. resistivity for borehole array. Depth from X coordinates, if X< 0");
    hint(m.Boreholeplus1, "Correct app. resistivity for borehole array. Depth from X coordinates, if X > 0");
}
