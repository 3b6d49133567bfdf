#include "sequences/ui/KesmirCommands.h"

#include <QAction>
#include <QMenu>

#include "datamodel/Vari.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainInternal.h"
#include "sequences/SeqCommon.h"
#include "sequences/kesmir.h"

void Kesmir1Click(TMain &m, QObject *Sender)
{
    mainwindow::runGuarded(&m, [Sender] {
        if (Sender && Vari.nFiles > Vari.nLastFiles)
            selectLastSubset();
        SaveXML_Kesmir();
    });
}

void connectKesmirCommands(TMain &m)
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
    m.addAction(a);
    TMain *pm = &m;
    QObject::connect(a, &QAction::triggered, pm, [pm, a] { Kesmir1Click(*pm, a); });
    TMain::markAvailable(a);
}
