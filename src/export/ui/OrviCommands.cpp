/*
 * Connects the Orvitrak action to its writer, passing only the comment box's first two lines,
 * split as the Res2dInv commands split them.
 */
#include "export/ui/OrviCommands.h"

#include <QAction>
#include <QWidget>

#include "export/orvitrak.h"
#include "export/ui/Res2dInvCommands.h"
#include "ui/GuiCommon.h"
#include "ui/MainLink.h"

void orviSaveAction(MainLink &m)
{
    gui::runGuarded(&m.widget(), [&] {
        // Nothing happens at Status 2 or below or without readings.
        if (Vari.Status <= 2 || Vari.Ndata < 1)
            return;
        const tRes2dInput r = res2dinvInput(m);
        tOrviInput in;
        in.Comment1 = r.Comment1;
        in.Comment2 = r.Comment2;
        Orviconverter(in);
    });
}

void connectOrviCommands(MainLink &m)
{
    if (!m.aOrvi)
        return;
    // The action's own caption (its tool button); the menu item stays "Orvitrak".
    m.aOrvi->setIconText(QStringLiteral("Orvi"));
    const QString hint = QStringLiteral("Output in DTG/DAT format for 1D inversion with Orvitrak");
    m.aOrvi->setToolTip(hint);
    m.aOrvi->setStatusTip(hint);
    MainLink *pm = &m;
    // The widget is the connection's context, so the connection ends with it; pm must stay valid
    // until then.
    QObject::connect(m.aOrvi, &QAction::triggered, &pm->widget(), [pm] { orviSaveAction(*pm); });
    MainLink::markAvailable(m.aOrvi);
}
