#pragma once
// What the windows that hold a numbered set of sections (Pseudos[1..n],
// each with its tool-bar button Actions[i]) do alike: the column a set is
// stacked in, a section's button, naming a section handed over, and
// closing the whole set.

#include <QAction>
#include <QSplitter>
#include <QString>

#include "views/ui/PseudoForm.h"

// A vertical splitter the sections stack in; none of them collapses.
QSplitter *newSectionColumn(QWidget *parent, const char *name);

// Section i's tool-bar button: checkable, hidden until the section comes,
// its data the section's Tag.
QAction *newSectionAction(QObject *owner, int i);

// A section handed over as number i: its Tag, its button and its caption.
void nameSection(TPseudoForm *s, int i, QAction *action, const QString &title);

// The button of a section just added (none past the buttons there are):
// its caption, shown and checked.
void showSectionAction(QAction *action, const QString &title);

// The section at the bottom of the panel, docked there first when it
// floats or stands in another panel (moved down when it is there already).
void dockSectionAtBottom(TPseudoForm *s, QSplitter *panel);

// Frees every section of the set and its grids; the buttons hide and
// nWindows becomes 0. A section whose closing throws stops the round: the
// rest stay as they are (nWindows is then left for the caller to reset).
template <class Sections, class Buttons>
void closeSections(Sections &Pseudos, Buttons &Actions, int &nWindows)
{
    for (int i = 1; i <= nWindows; ++i) {
        auto *s = Pseudos[i];
        if (!s)
            continue;
        s->FormClose();
        s->nVESsect = 0;
        s->ProfSect.reset();
        s->ProfS_Raw.reset();
        if (QAction *a = Actions[i]) {
            a->setVisible(false);
            a->setChecked(false);
        }
        Pseudos[i] = nullptr;
        delete s;
    }
    nWindows = 0;
}
