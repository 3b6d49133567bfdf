#include "sequences/ui/NewSequenceCommands.h"

#include <QAction>

#include "mainwindow/Main.h"
#include "mainwindow/MainInternal.h"
#include "sequences/ui/New_PS.h"

void New_HalfSExecute(TMain &m)
{
    if (!New_PS)
        return;
    New_PS->move(m.pos());
    New_PS->resize(m.size());
    New_PS->show();
    New_PS->raise();
    New_PS->activateWindow();
}

void connectNewSequenceCommands(TMain &m)
{
    if (!m.aNew_HS || !New_PS)
        return;
    TMain *pm = &m;
    QObject::connect(m.aNew_HS, &QAction::triggered, pm,
                     [pm] { mainwindow::runGuarded(pm, [pm] { New_HalfSExecute(*pm); }); });
    TMain::markAvailable(m.aNew_HS);
}
