#pragma once
// Helpers shared by the main window's source files: the bridges to the
// data set's operations, the badges and the array pictures (what every
// window shares is ui/GuiCommon.h).

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class TMain;

namespace mainwindow {

// A small tool-bar icon: a coloured badge with a short text.
QIcon badgeIcon(const QString &text, const QColor &colour);

// Picture of array code k (1..10; 11 is the spare one).
QPixmap arrayPicture(int k);

// The value limits at creation (MinDu, Min_I 0; Min_IP -100, Max_IP 100).
void setInitialLimits();

// The dispatcher's merge flag back to false before the close.
void clearKeyNoData();
// Settings written at the close, when the settings writer exists.
void saveSettings(TMain *m);
// Releases the data set.
void clearMemory();

} // namespace mainwindow
