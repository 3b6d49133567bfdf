#pragma once
// What every window and command shares: the text bridge between the data
// set's Latin-1 bytes and Qt, file names as the core opens them, and the
// guard that ends a command with a message box instead of an exception.

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace gui {

// Runs a command; RangeError, IoError and other exceptions end it with a
// message box naming the fault.
void runGuarded(QWidget *parent, const std::function<void()> &f);

// Latin-1 bytes of the data set <-> Qt text.
inline QString qs(const std::string &s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }
inline std::string ls(const QString &s) { return s.toLatin1().toStdString(); }
// File names as the core opens them (the file system's bytes) and back.
std::string pathBytes(const QString &s);
QString pathText(const std::string &s);

} // namespace gui
