/*
 * Wires the main window's two mirror items to the table window's AInverseExecute, passing the
 * triggering action so the table window can tell plain mirroring from mirror and shift. The items
 * start enabled from Vari.Status, and "Mirror profile" then follows AInverse's enabled state when
 * the table window exists.
 */
#include "table/ui/MirrorCommands.h"

#include <QAction>
#include <QWidget>

#include "datamodel/Vari.h"
#include "table/ui/TableForm.h"
#include "ui/GuiCommon.h"
#include "ui/MainLink.h"

void connectMirrorCommands(MainLink &m)
{
    // Both items are needed; with either missing nothing is connected or marked available.
    if (!m.aMirror || !m.Mirrorandshift1)
        return;
    // The connections use pm->widget() as context, so they end when that widget is destroyed.
    MainLink *pm = &m;
    // "Mirror profile" is the table window's action AInverse: the item
    // runs it and follows its enabled state.
    QObject::connect(m.aMirror, &QAction::triggered, &pm->widget(), [pm] {
        gui::runGuarded(&pm->widget(), [] {
            // TableForm is checked at each trigger, since it may not exist yet.
            if (TableForm)
                TableForm->AInverseExecute(TableForm->AInverse);
        });
    });
    QObject::connect(m.Mirrorandshift1, &QAction::triggered, &pm->widget(), [pm] {
        gui::runGuarded(&pm->widget(), [pm] {
            // Passes Mirrorandshift1 itself as the sender, unlike the plain mirror which passes
            // AInverse.
            if (TableForm)
                TableForm->AInverseExecute(pm->Mirrorandshift1);
        });
    });
    MainLink::markAvailable(m.aMirror);
    MainLink::markAvailable(m.Mirrorandshift1);
    // Following AInverse is only set up when the table window exists at connect time.
    if (TableForm) {
        QAction *mirror = m.aMirror;
        QObject::connect(TableForm->AInverse, &QAction::changed, mirror, [mirror] {
            if (TableForm)
                MainLink::enableIf(mirror, TableForm->AInverse->isEnabled());
        });
    }
    // Initial enabling needs Status 2 or more; afterwards aMirror changes only through AInverse's
    // changed signal.
    MainLink::enableIf(m.aMirror, Vari.Status >= 2);
    MainLink::enableIf(m.Mirrorandshift1, Vari.Status >= 2);
}
