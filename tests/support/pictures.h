#pragma once
// Where the drawing tests leave their pictures for a person to look at:
// $TOLVANE_SHOTS when set, else pictures/ in the working folder.

#include <QDir>
#include <QString>

#include <cstdlib>

inline QString pictureDir()
{
    const char *env = std::getenv("TOLVANE_SHOTS");
    const QString dir = env ? QString::fromLocal8Bit(env) : QDir::current().filePath("pictures");
    QDir().mkpath(dir);
    return dir;
}
