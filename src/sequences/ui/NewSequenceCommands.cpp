/*
 * Binds "&New protocol" to showing the designer window over the main window, each run guarded by
 * gui::runGuarded. The binding is skipped when the action or the designer window does not exist
 * yet, so the window must be created before this runs.
 */
#include "sequences/ui/NewSequenceCommands.h"

#include <QAction>
#include <QWidget>

#include "sequences/ui/New_PS.h"
#include "ui/GuiCommon.h"
#include "ui/MainLink.h"

void New_HalfSExecute(MainLink &m)
{
    if (!New_PS)
        return;
    // Position and size are copied before show, so the window first appears exactly over the main
    // window.
    New_PS->move(m.widget().pos());
    New_PS->resize(m.widget().size());
    New_PS->show();
    New_PS->raise();
    New_PS->activateWindow();
}

void connectNewSequenceCommands(MainLink &m)
{
    if (!m.aNew_HS || !New_PS)
        return;
    MainLink *pm = &m;
    QObject::connect(m.aNew_HS, &QAction::triggered, &pm->widget(),
                     [pm] { gui::runGuarded(&pm->widget(), [pm] { New_HalfSExecute(*pm); }); });
    MainLink::markAvailable(m.aNew_HS);
}
