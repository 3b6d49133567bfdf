#include "table/ui/SPCommands.h"

#include <QAction>

#include "datamodel/Vari.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainInternal.h"
#include "table/ui/SPform.h"

void connectSPCommands(TMain &m)
{
    if (!m.aSP)
        return;
    TMain *pm = &m;
    QObject::connect(m.aSP, &QAction::triggered, pm, [pm] {
        mainwindow::runGuarded(pm, [] {
            if (Vari.KeySP && SPform)
                SPform->exec();
        });
    });
    // Only data with self-potential values have something to show.
    TMain::enableIf(m.aSP, Vari.KeySP != 0);
}
