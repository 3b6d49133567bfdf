#include "sequences/ui/KesmirCommands.h"

#include <QAction>
#include <QWidget>
#include <QMenu>

#include "datamodel/Vari.h"
#include "sequences/SeqCommon.h"
#include "sequences/kesmir.h"
#include "ui/GuiCommon.h"
#include "ui/MainLink.h"

void Kesmir1Click(MainLink &m, QObject *Sender)
{
    gui::runGuarded(&m.widget(), [Sender] {
        if (Sender && Vari.nFiles > Vari.nLastFiles)
            selectLastSubset();
        SaveXML_Kesmir();
    });
}

void connectKesmirCommands(MainLink &m)
{
    QAction *a = m.Kesmir1;
    if (!a)
        return;
    // In no menu, visible, on the main window: its shortcut works while the
    // main window is active, and no menu ever shows it.
    if (m.mSEQ)
        m.mSEQ->removeAction(a);
    a->setVisible(true);
    a->setShortcutContext(Qt::WindowShortcut);
    m.widget().addAction(a);
    MainLink *pm = &m;
    QObject::connect(a, &QAction::triggered, &pm->widget(), [pm, a] { Kesmir1Click(*pm, a); });
    MainLink::markAvailable(a);
}
