#include "table/ui/MirrorCommands.h"

#include <QAction>

#include "datamodel/Vari.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainInternal.h"
#include "table/ui/TableForm.h"

void connectMirrorCommands(TMain &m)
{
    if (!m.aMirror || !m.Mirrorandshift1)
        return;
    TMain *pm = &m;
    // "Mirror profile" is the table window's action AInverse: the item
    // runs it and follows its enabled state.
    QObject::connect(m.aMirror, &QAction::triggered, pm, [pm] {
        mainwindow::runGuarded(pm, [] {
            if (TableForm)
                TableForm->AInverseExecute(TableForm->AInverse);
        });
    });
    QObject::connect(m.Mirrorandshift1, &QAction::triggered, pm, [pm] {
        mainwindow::runGuarded(pm, [pm] {
            if (TableForm)
                TableForm->AInverseExecute(pm->Mirrorandshift1);
        });
    });
    TMain::markAvailable(m.aMirror);
    TMain::markAvailable(m.Mirrorandshift1);
    if (TableForm) {
        QAction *mirror = m.aMirror;
        QObject::connect(TableForm->AInverse, &QAction::changed, mirror, [mirror] {
            if (TableForm)
                TMain::enableIf(mirror, TableForm->AInverse->isEnabled());
        });
    }
    TMain::enableIf(m.aMirror, Vari.Status >= 2);
    TMain::enableIf(m.Mirrorandshift1, Vari.Status >= 2);
}
