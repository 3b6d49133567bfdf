/*
 * Helpers shared by the windows that hold a numbered set of sections: a vertical splitter column,
 * a hidden checkable button per section number, naming a section that is handed over, showing its
 * button, and docking it at the bottom of a panel.
 */
#include "views/ui/SectionSet.h"

QSplitter *newSectionColumn(QWidget *parent, const char *name)
{
    auto *s = new QSplitter(Qt::Vertical, parent);
    s->setObjectName(QLatin1String(name));
    s->setChildrenCollapsible(false);
    s->setHandleWidth(3);
    return s;
}

QAction *newSectionAction(QObject *owner, int i)
{
    auto *a = new QAction(QStringLiteral("Action%1").arg(i), owner);
    a->setCheckable(true);
    a->setData(i);   // Tag
    a->setVisible(false);
    return a;
}

void nameSection(TPseudoForm *s, int i, QAction *action, const QString &title)
{
    s->Tag = i;
    s->ConnectAction = action;
    s->setWindowTitle(title);
    s->setObjectName(QStringLiteral("Pseudo%1").arg(i));
}

void showSectionAction(QAction *action, const QString &title)
{
    if (!action)
        return;
    action->setText(title);
    action->setVisible(true);
    action->setChecked(true);
}

void dockSectionAtBottom(TPseudoForm *s, QSplitter *panel)
{
    // DockInto runs only when the section stands elsewhere or floats; the addWidget that follows
    // moves a section already in this panel to the end.
    if (s->parentWidget() != panel || s->Floating())
        s->DockInto(panel);
    panel->addWidget(s);
    s->show();
}
