/*
 * Shares the main window and the registration helpers on its actions. The first MainLink
 * constructed is the one mainLink() and mainWidget() return, until it is destroyed. Integer tags
 * and the not-available mark are stored as Qt dynamic properties on each object, so any QObject
 * can carry them without a subclass.
 */
#include "ui/MainLink.h"

#include <QAction>
#include <QObject>
#include <QVariant>
#include <QWidget>

namespace {

MainLink *theMain = nullptr;

const char *const kTag = "tag";
const char *const kNotAvailable = "notAvailable";

} // namespace

MainLink::MainLink()
{
    if (!theMain)
        theMain = this;
}

MainLink::~MainLink()
{
    if (theMain == this)
        theMain = nullptr;
}

MainLink *mainLink() { return theMain; }

QWidget *mainWidget() { return theMain ? &theMain->widget() : nullptr; }

// ------------------------------------------------------------------ tags

void MainLink::setTag(QObject *o, int tag) { o->setProperty(kTag, tag); }

int MainLink::tagOf(const QObject *o)
{
    if (!o)
        return 0;
    QVariant v = o->property(kTag);
    // An object that was never tagged reads as 0.
    return v.isValid() ? v.toInt() : 0;
}

// --------------------------------------------------------------- actions

void MainLink::markNotAvailable(QAction *a)
{
    a->setProperty(kNotAvailable, true);
    a->setEnabled(false);
    // Sets the default tip only if the action has no tip of its own; markAvailable removes exactly
    // that text and nothing else.
    if (a->statusTip().isEmpty())
        a->setStatusTip(QStringLiteral("Not available in this version"));
}

void MainLink::markAvailable(QAction *a)
{
    a->setProperty(kNotAvailable, false);
    if (a->statusTip() == QStringLiteral("Not available in this version"))
        a->setStatusTip(QString());
    a->setEnabled(true);
}

bool MainLink::isAvailable(const QAction *a) { return !a->property(kNotAvailable).toBool(); }

void MainLink::enableIf(QAction *a, bool cond) { a->setEnabled(cond && isAvailable(a)); }

void setActionHint(QAction *a, const char *hint)
{
    if (!a)
        return;
    const QString h = QString::fromLatin1(hint);
    // Splits at the first "|": "Open|Open a data file" gives the tool tip "Open" and the status
    // tip "Open a data file".
    const qsizetype bar = h.indexOf(QLatin1Char('|'));
    a->setToolTip(bar < 0 ? h : h.left(bar));
    a->setStatusTip(bar < 0 ? h : h.mid(bar + 1));
}

QString MainLink::ProgramCaption() { return QStringLiteral("tolvane, 5.20d,   30/04/2019"); }
