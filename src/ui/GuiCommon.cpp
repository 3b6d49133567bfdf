#include "ui/GuiCommon.h"

#include <QFile>

#include <exception>

#include "platform/Prompter.h"

namespace gui {

std::string pathBytes(const QString &s) { return QFile::encodeName(s).toStdString(); }
QString pathText(const std::string &s) { return QFile::decodeName(QByteArray::fromStdString(s)); }

void runGuarded(QWidget *, const std::function<void()> &f)
{
    // RangeError and IoError (RangeError.h) are std::exceptions like the rest.
    try {
        f();
    } catch (const std::exception &e) {
        prompter().message(e.what(), Prompter::Error);
    }
}

} // namespace gui
