#pragma once
// Lets the event loop run a few rounds: layouts, shows and posted
// repaints reach the windows before a test looks at them.

#include <QApplication>

inline void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}
