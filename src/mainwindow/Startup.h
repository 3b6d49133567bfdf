#pragma once
// Program start-up, once the application object exists: the program
// folder, the style and the title; the main window, then every other
// window once, in the fixed order of the window list (WindowList.h); the
// commands of the other files (CommandList.h); the open dialog's first
// folder; the settings file; then the event loop until the main window
// closes. The command line is not read. app/main.cpp is this call alone, so
// nothing outside mainwindow/ needs the main window's class.

class QApplication;

// Runs the program; the exit code of its event loop.
int runProgram(QApplication &app);
