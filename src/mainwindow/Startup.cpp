#include "mainwindow/Startup.h"

#include <QApplication>

#include <memory>

#include "datamodel/Vari.h"
#include "mainwindow/CommandList.h"
#include "mainwindow/Main.h"
#include "mainwindow/WindowList.h"
#include "platform/Spreadsheet.h"
#include "table/ui/ExcellForm.h"
#include "ui/GuiCommon.h"

int runProgram(QApplication &app)
{
    Vari.PathToExe = gui::pathBytes(QCoreApplication::applicationDirPath());

    // Visual style "Windows10" (the platform's look); hints (tool tips) are on.
    TMain::ApplyStyle(QStringLiteral("Windows10"));
    QApplication::setApplicationName(QStringLiteral("tolvane-IP"));
    // Saved workbooks open in the desktop's application for them.
    setWorkbookOpener(std::make_unique<DesktopWorkbookOpener>());

    // The main window comes first: the array-configuration view and the
    // table window place themselves against it.
    new TMain;
    createWindows();
    connectCommandFamilies(*Main);

    // The open dialog starts in the program folder; the settings may move it.
    Main->OpenInitialDir = QCoreApplication::applicationDirPath();
    gui::runGuarded(Main, [] { Main->ReadIniFile(); });

    // The main window, the view under it and the table beside it; the
    // keyboard in the main window.
    showStartWindows();
    int rc = app.exec();
    delete Main;
    return rc;
}
