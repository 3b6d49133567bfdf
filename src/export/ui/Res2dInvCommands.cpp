/*
 * Binds the main window's Res2dInv actions to the writers of export/res2dinv.h. Each command reads
 * the comment box and IP window range (res2dinvInput) and, for the data writers, applies the
 * pending x shift. It then asks a file name through askFile, which uses an installed asker or a
 * non-native Qt dialog, and calls its writer. When the writer changed the first comment line,
 * finish copies it back into the box. The only state kept is the installed asker.
 */
#include "export/ui/Res2dInvCommands.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QWidget>
#include <QPlainTextEdit>
#include <QStringList>

#include "datamodel/Edits.h"
#include "datamodel/Notify.h"
#include "ui/GuiCommon.h"
#include "ui/MainLink.h"

using gui::ls;
using gui::pathBytes;
using gui::pathText;
using gui::qs;

namespace {

// Empty until setRes2dInvSaveAsker installs one; while set, askFile opens no dialog.
tRes2dSaveAsker saveAsker;

std::optional<std::string> fileDialog(MainLink &m, const std::string &title, const std::string &filter,
                                      const std::string &defaultSuffix, const std::string &suggested)
{
    QFileDialog dlg(&m.widget(), qs(title));
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilter(qs(filter));
    dlg.setDefaultSuffix(qs(defaultSuffix));
    if (!suggested.empty())
        dlg.selectFile(pathText(suggested));
    // Cancel or an empty selection gives nullopt and the caller writes nothing; the default suffix
    // is added when the typed name has none.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return pathBytes(dlg.selectedFiles().first());
}

std::optional<std::string> askFile(MainLink &m, const std::string &title, const std::string &suggested)
{
    // The Res2dInv save dialog's filter follows the extension of Res2dInv
    // data files.
    const std::string ext = Vari.Res2dInvExt.empty() ? std::string(".dat") : Vari.Res2dInvExt;
    const std::string filter = ext == ".dat" ? "Res2Dinv files (*.dat)" : "Res2dinv (*" + ext + ") (*" + ext + ")";
    const std::string suffix = ext.substr(ext[0] == '.' ? 1 : 0);
    if (saveAsker)
        return saveAsker(m, title, filter, suffix, suggested);
    return fileDialog(m, title, filter, suffix, suggested);
}

// The open dialog's file name (the file last opened).
std::string openName(MainLink &m)
{
    // First file chosen in the open dialog; with none, the loaded data set's name.
    if (const QStringList chosen = m.openDialogSelection(); !chosen.isEmpty())
        return pathBytes(chosen.first());
    return Vari.FileName;
}

// As every writer ends: the pending x shift for good, the edit back to "0".
void applyShift(MainLink &m)
{
    // The shift edit goes back to "0" only when Res2dApplyShift returns true.
    if (Res2dApplyShift())
        m.ResetShiftText();
}

void finish(MainLink &m, const tRes2dInput &in, const tRes2dResult &r)
{
    // The box is rewritten only when the writer's first line differs from the one read.
    if (r.Comment1 != in.Comment1)
        res2dinvSetComment1(m, r.Comment1);
}

} // namespace

void setRes2dInvSaveAsker(tRes2dSaveAsker asker) { saveAsker = std::move(asker); }

tRes2dInput res2dinvInput(MainLink &m)
{
    tRes2dInput in;
    {
        // Lines may end in CR LF: the trailing CR is dropped, and a missing second line gives an
        // empty string.
        const QStringList lines = m.CommentText().split(QLatin1Char('\n'));
        auto line = [&](int i) {
            QString t = i < lines.size() ? lines[i] : QString();
            if (t.endsWith(QLatin1Char('\r')))
                t.chop(1);
            return ls(t);
        };
        in.Comment1 = line(0);
        in.Comment2 = line(1);
        in.X_borehole = Vari.X_borehole;
    }
    // The window range chosen in the IP decay chart.
    in.IPFrom = views().IPWindowRange.first;
    in.IPTo = views().IPWindowRange.second;
    return in;
}

void res2dinvSetComment1(MainLink &m, const std::string &line1)
{
    QStringList lines = m.CommentText().split(QLatin1Char('\n'));
    if (lines.isEmpty())
        lines << QString();
    lines[0] = qs(line1);
    m.SetCommentText(lines.join(QLatin1Char('\n')));
}

std::string res2dinvSaveAction(MainLink &m, tRes2dMode mode, long extractSubset)
{
    std::string written;
    gui::runGuarded(&m.widget(), [&] {
        // Time-lapse goes to its own command, which runs its own checks; this function then
        // returns an empty name.
        if (Vari.Ndata < 1 || Vari.nFiles < 1)
            return;
        if (mode == tRes2dMode::TimeLapse) {
            res2dinvTimeLapse(m);
            return;
        }
        // Checked before the shift and the dialog, so an unknown array changes nothing.
        if (!Res2dCheckArray(mode, extractSubset))
            return;
        tRes2dInput in = res2dinvInput(m);
        // Applied before the dialog, so it stays applied when the dialog is cancelled.
        applyShift(m);
        const auto fn = askFile(m, Res2dDialogTitle(mode, extractSubset),
                                Res2dSuggestedName(openName(m), Vari.Res2dInvExt));
        if (!fn)
            return;
        const tRes2dResult r = Res2d_Converter(*fn, mode, in, extractSubset);
        finish(m, in, r);
        // The caller gets the path only when the writer reports a file written.
        if (r.Written)
            written = *fn;
    });
    return written;
}

void res2dinvTimeLapse(MainLink &m)
{
    gui::runGuarded(&m.widget(), [&] {
        tTimeLapse tl;
        // The series check and pairing run first with their own messages; tl lives until the
        // writer returns.
        if (!aTimeLapseCheck(tl))
            return;
        tRes2dInput in = res2dinvInput(m);
        if (!Res2dCheckArray(tRes2dMode::TimeLapse))
            return;
        applyShift(m);
        const auto fn = askFile(m, Res2dDialogTitle(tRes2dMode::TimeLapse),
                                Res2dSuggestedName(openName(m), Vari.Res2dInvExt));
        if (!fn)
            return;
        finish(m, in, Res2d_Converter(*fn, tRes2dMode::TimeLapse, in, 0, &tl));
    });
}

void res2dinvIe2dp(MainLink &m, tIe2dp kind)
{
    gui::runGuarded(&m.widget(), [&] {
        if (Vari.Status < 2 || Vari.Ndata < 1)
            return;
        tRes2dInput in = res2dinvInput(m);
        applyShift(m);
        const auto fn = askFile(m, Res2dDialogTitle(tRes2dMode::General),
                                Res2dSuggestedName(openName(m), Vari.Res2dInvExt));
        if (!fn)
            return;
        finish(m, in, ie2dpExecute(*fn, kind, in));
    });
}

void res2dinvSaveDoubled(MainLink &m)
{
    gui::runGuarded(&m.widget(), [&] {
        // No shift is applied here, unlike the data writers.
        if (Vari.Status < 3)
            return;
        const tRes2dInput in = res2dinvInput(m);
        // "_control.dat" takes the place of the open file's extension in the suggested name.
        const auto fn = askFile(m, "Save doubled", Res2dSuggestedName(openName(m), "_control.dat"));
        if (!fn)
            return;
        SaveDoubledClick(*fn, in);
    });
}

void res2dinvSaveOldGrid(MainLink &m, const tProf &Prof, const tABf &ABsec, const tABf &MNsec, const tPK &PKsec,
                         long nABsec, long nVESsec, std::uint8_t KeyArray, const std::string &baseName)
{
    gui::runGuarded(&m.widget(), [&] {
        const tRes2dInput in = res2dinvInput(m);
        // No shift either; the grid comes from the caller, only the comments from the window.
        const auto fn = askFile(m, "Old Res2dInv format", SaveRes2dSuggestedName(openName(m), baseName));
        if (!fn)
            return;
        SaveRes2d(Prof, ABsec, MNsec, PKsec, nABsec, nVESsec, KeyArray, *fn, in.Comment1, in.Comment2);
    });
}

void connectRes2dInvCommands(MainLink &m)
{
    MainLink *pm = &m;
    // A missing action is skipped; each other one is connected with the widget as context and
    // marked available.
    auto hook = [pm](QAction *a, std::function<void()> f) {
        if (!a)
            return;
        QObject::connect(a, &QAction::triggered, &pm->widget(), [f = std::move(f)] { f(); });
        MainLink::markAvailable(a);
    };
    hook(m.aRes2dInv, [pm] { res2dinvSaveAction(*pm, tRes2dMode::Usual); });
    hook(m.aRes2dInv_new, [pm] { res2dinvSaveAction(*pm, tRes2dMode::General); });
    hook(m.aTimeLapse, [pm] { res2dinvTimeLapse(*pm); });
    hook(m.ie2dp1, [pm] { res2dinvIe2dp(*pm, tIe2dp::Plain); });
    hook(m.ie2dpIP1, [pm] { res2dinvIe2dp(*pm, tIe2dp::IP); });
    hook(m.ie2dpNoIP1, [pm] { res2dinvIe2dp(*pm, tIe2dp::NoIP); });
    hook(m.Savedoubled1, [pm] { res2dinvSaveDoubled(*pm); });
}
