/*
 * Connects the main window's "sp" action to show SPform modally when the data carry self-potential
 * values.
 */
#include "table/ui/SPCommands.h"

#include <QAction>
#include <QWidget>

#include "datamodel/Vari.h"
#include "table/ui/SPform.h"
#include "ui/GuiCommon.h"
#include "ui/MainLink.h"

void connectSPCommands(MainLink &m)
{
    if (!m.aSP)
        return;
    MainLink *pm = &m;
    QObject::connect(m.aSP, &QAction::triggered, &pm->widget(), [pm] {
        gui::runGuarded(&pm->widget(), [] {
            // Both are checked again at trigger time, since the enabling below is set only once.
            if (Vari.KeySP && SPform)
                SPform->exec();
        });
    });
    // Only data with self-potential values have something to show.
    MainLink::enableIf(m.aSP, Vari.KeySP != 0);
}
