#include "export/ui/OrviCommands.h"

#include <QAction>

#include "export/orvitrak.h"
#include "export/ui/Res2dInvCommands.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainInternal.h"

void orviSaveAction(TMain &m)
{
    mainwindow::runGuarded(&m, [&] {
        if (Vari.Status <= 2 || Vari.Ndata < 1)
            return;
        const tRes2dInput r = res2dinvInput(m);
        tOrviInput in;
        in.Comment1 = r.Comment1;
        in.Comment2 = r.Comment2;
        Orviconverter(in);
    });
}

void connectOrviCommands(TMain &m)
{
    if (!m.aOrvi)
        return;
    // The action's own caption (its tool button); the menu item stays "Orvitrak".
    m.aOrvi->setIconText(QStringLiteral("Orvi"));
    const QString hint = QStringLiteral("Output in DTG/DAT format for 1D inversion with Orvitrak");
    m.aOrvi->setToolTip(hint);
    m.aOrvi->setStatusTip(hint);
    TMain *pm = &m;
    QObject::connect(m.aOrvi, &QAction::triggered, pm, [pm] { orviSaveAction(*pm); });
    TMain::markAvailable(m.aOrvi);
}
