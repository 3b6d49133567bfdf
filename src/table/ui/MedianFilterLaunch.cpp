/*
 * Keeps the median filter launcher in file scope and mirrors whether one is installed on the main
 * window's aMedian action. Launching opens either the IP filter window or the resistivity filter
 * window, the latter filled with two sections built from the temporary profile data in Vari and
 * from the request's 1D-part.
 */
#include "table/ui/MedianFilterLaunch.h"

#include <QString>

#include <utility>

#include "datamodel/Vari.h"
#include "table/ui/medianIPform.h"
#include "table/ui/medianXform.h"
#include "ui/MainLink.h"

namespace {

tMedianLauncher launcher_;

} // namespace

// The launcher is stored even when the main window or its action does not exist yet; only the
// action's state update is skipped then.
void setMedianFilterLauncher(tMedianLauncher launcher)
{
    launcher_ = std::move(launcher);
    MainLink *m = mainLink();
    if (!m || !m->aMedian)
        return;
    if (launcher_) {
        MainLink::markAvailable(m->aMedian);
        setActionHint(m->aMedian, "Filtering field data");
    } else {
        MainLink::markNotAvailable(m->aMedian);
    }
    m->refreshCommands();
}

const tMedianLauncher &medianFilterLauncher() { return launcher_; }

void LaunchMedianFilter(tMedianRequest &req, bool modal)
{
    // The temporary profile buffers are ensured before either window reads them.
    EnsureTmpProfs();
    if (req.IP) {
        // An IP request never falls through to the resistivity window, even when medianIPform is
        // null.
        if (medianIPform)
            medianIPform->Open(req.Title, req.k, true, modal);
        return;
    }
    if (medianXform)
        LaunchResistivityFilter(*medianXform, req, modal);
}

void LaunchResistivityFilter(TmedianXform &w, tMedianRequest &req, bool modal)
{
    tVariState &v = Vari;
    EnsureTmpProfs();
    // Without the 1D-part grids nothing is loaded or shown.
    if (!req.OneD.Prof || !req.OneD.Raw)
        return;
    if (w.nWindows > 0)
        w.FormClose();   // still open from before: start anew
    w.Array_Type = req.Choices.Mode;
    w.nSegments = req.Choices.nSegments;
    w.MNlength = req.Choices.MNlength;
    // Copies the reading-number map into the window's own map, only when Vari has one.
    if (v.DataNumb)
        *w.DataNumb = *v.DataNumb;
    // The subset's section is added first, before the "1D-part" section.
    w.AddSection(QString::fromStdString(req.Title), v.ProfTMP, v.ProfTmp_2, v.ABtmp, v.MNtmp, v.PkTMP,
                 static_cast<int>(v.nVESTMP), static_cast<int>(v.nABTMP), true);
    w.AddSection(QStringLiteral("1D-part"), req.OneD.Prof, req.OneD.Raw, req.OneD.AB, req.OneD.MN, req.OneD.PK,
                 static_cast<int>(req.OneD.nVES), static_cast<int>(req.OneD.nAB), true);
    w.Launch(modal);
}
