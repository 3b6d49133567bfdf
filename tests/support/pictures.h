#pragma once
// Pictures the drawing tests leave for a person to look at, written only
// when TOLVANE_SHOTS names a folder (made when missing), into that folder.
// Without it no test writes a picture file: tests that compare pixels
// compare the images in memory.
//
//     TOLVANE_SHOTS=/tmp/shots ctest -L gui

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <cstdlib>

inline bool picturesWanted()
{
    const char *env = std::getenv("TOLVANE_SHOTS");
    return env && *env;
}

// The folder of the pictures; empty without TOLVANE_SHOTS.
inline QString pictureDir()
{
    if (!picturesWanted())
        return {};
    const QString dir = QString::fromLocal8Bit(std::getenv("TOLVANE_SHOTS"));
    QDir().mkpath(dir);
    return dir;
}

// Saves the picture as fileName ("name.png") in the pictures folder when
// TOLVANE_SHOTS is set. False only when a picture asked for could not be
// written.
inline bool savePicture(const QImage &image, const QString &fileName)
{
    if (!picturesWanted())
        return true;
    return image.save(pictureDir() + QLatin1Char('/') + fileName);
}
inline bool savePicture(const QPixmap &pixmap, const QString &fileName)
{
    if (!picturesWanted())
        return true;
    return pixmap.save(pictureDir() + QLatin1Char('/') + fileName);
}
