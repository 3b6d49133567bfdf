// The program: the application object, then the start-up of the main
// window and the others (mainwindow/Startup.h) and the event loop.

#include <QApplication>

#include "mainwindow/Startup.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return runProgram(app);
}
