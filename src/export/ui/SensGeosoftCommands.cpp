/*
 * Connects three main-window save commands to their file writers. Each action runs inside
 * gui::runGuarded on the main widget and gets its file name from askSave, which uses the
 * prompter's save dialog and adds the command's default extension when the chosen name has none. A
 * cancelled or empty answer ends the action quietly. The Geosoft action then feeds back what its
 * writer changed: a rewritten first comment line, and the shift text reset when the data were
 * shifted.
 */
#include "export/ui/SensGeosoftCommands.h"

#include <QAction>
#include <QWidget>

#include "export/geosoft.h"
#include "export/sensinv2d.h"
#include "export/ui/Res2dInvCommands.h"
#include "platform/Prompter.h"
#include "ui/GuiCommon.h"
#include "ui/MainLink.h"

using gui::pathBytes;

namespace {

// The save dialog; a name without extension gets the default one.
std::optional<std::string> askSave(const std::string &title, const std::string &filter, const std::string &ext,
                                   const std::string &suggested)
{
    std::optional<std::string> f = prompter().chooseFile(title, filter, true, suggested);
    if (!f || f->empty())
        return std::nullopt;
    std::string dir, name, old;
    FSplit(*f, dir, name, old);
    // A name with no extension, or only a trailing dot, gets the default one; for example "survey"
    // or "survey." becomes "survey.gem", while "survey.dat" is kept as chosen.
    if (old.empty() || old == ".")
        *f = dir + name + "." + ext;
    return f;
}

// The open dialog's file name (the file last opened).
std::string openName(MainLink &m)
{
    // The open dialog's name is preferred; without one, Vari.FileName is used, which the loader
    // sets to each file it reads.
    if (!m.openFileName().isEmpty())
        return pathBytes(m.openFileName());
    return Vari.FileName;
}

} // namespace

void sensInv2dSaveAction(MainLink &m)
{
    gui::runGuarded(&m.widget(), [&] {
        // With no readings there is nothing to write, so no dialog is shown.
        if (Vari.Ndata < 1)
            return;
        const auto fn = askSave("Output for SensInv2D", "SensInv2d (*.gem)", "gem",
                                SensSuggestedName(Vari.Config.titre.str()));
        if (!fn)
            return;
        sbSensClick(*fn);
    });
}

void res2dModSaveAction(MainLink &m)
{
    gui::runGuarded(&m.widget(), [&] {
        const tRes2dInput in = res2dinvInput(m);
        const auto fn = askSave("TXT format for Res2dMod", "TXT (*.txt)", "txt", "");
        if (!fn)
            return;
        Res2dModTXTExecute(*fn, in.Comment1, in.Comment2);
    });
}

void geosoftSaveAction(MainLink &m)
{
    gui::runGuarded(&m.widget(), [&] {
        if (!GeosoftPossible())
            return;
        tGeosoftInput in;
        in.Comment1 = res2dinvInput(m).Comment1;
        in.OpenName = openName(m);
        const auto fn = askSave("Output for GEOSOFT", "GEOSOFT (*.dat)", "dat", GeosoftSuggestedName(in.OpenName));
        if (!fn)
            return;
        const tGeosoftResult r = aGeoSoftExecute(*fn, in);
        // The writer may fill in the comment line, and it is put back only when it differs, so an
        // unchanged box is left alone.
        if (r.Comment1 != in.Comment1)
            res2dinvSetComment1(m, r.Comment1);
        if (r.Shifted)
            m.ResetShiftText();
    });
}

void connectSensGeosoftCommands(MainLink &m)
{
    MainLink *pm = &m;
    auto hook = [pm](QAction *a, const char *hint, void (*f)(MainLink &)) {
        // Missing actions are skipped. A null hint, as for Res2dmod1, leaves the action's existing
        // tips unchanged.
        if (!a)
            return;
        if (hint) {
            a->setToolTip(QString::fromLatin1(hint));
            a->setStatusTip(QString::fromLatin1(hint));
        }
        // The main widget is the connection's context, so the slot goes away with it; pm and f are
        // captured by value because m is only a reference parameter.
        QObject::connect(a, &QAction::triggered, &pm->widget(), [pm, f] { f(*pm); });
        MainLink::markAvailable(a);
    };
    hook(m.aSens, "Output for SensInv2D", sensInv2dSaveAction);
    hook(m.aGeoSoft, "Save data in GEOSOFT format", geosoftSaveAction);
    hook(m.Res2dmod1, nullptr, res2dModSaveAction);
}
