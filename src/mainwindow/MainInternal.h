#pragma once
// Helpers shared by the main window's source files: the bridges to the
// data set's operations and to the windows of other files.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <functional>
#include <string>

class QWidget;
class TMain;

namespace mainwindow {

// Runs a command; RangeError, IoError and other exceptions end it with a
// message box naming the fault.
void runGuarded(QWidget *parent, const std::function<void()> &f);

// Latin-1 bytes of the data set <-> Qt text.
inline QString qs(const std::string &s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }
inline std::string ls(const QString &s) { return s.toLatin1().toStdString(); }
// File names as the core opens them (the file system's bytes) and back.
std::string pathBytes(const QString &s);
QString pathText(const std::string &s);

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
