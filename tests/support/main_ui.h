#pragma once
// The main window's header controls for tests: they are private members of
// TMain and carry their member names as object names ("Img1".."Img11",
// "smItems0".."smItems8" for the two rows).

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

template <class T>
T *ui(QObject &window, const std::string &name)
{
    T *w = window.findChild<T *>(QString::fromStdString(name));
    if (!w)
        throw std::runtime_error("no control \"" + name + "\" in the main window");
    return w;
}

template <class T>
T *ui(QObject &window, const std::string &name, long index)
{
    return ui<T>(window, name + std::to_string(index));
}
