// Program start-up: the application, the program folder, the style and the
// title; every window created once, in a fixed order; the open dialog's
// first folder; the settings file; then the event loop until the main
// window closes. The command line is not read.

#include <QApplication>
#include <QFile>

#include <exception>

#include "datamodel/Vari.h"
#include "datamodel/ui/IPform.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainInternal.h"
#include "export/ui/Res2dInvCommands.h"
#include "mainwindow/OKBottomDlg.h"
#include "table/ui/TableForm.h"
#include "views/ui/SectForm.h"
#include "table/ui/IPchartForm.h"
#include "table/ui/SPform.h"
#include "views/ui/GraphForm.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Vari.PathToExe = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();

    // Visual style "Windows10" (the platform's look); hints (tool tips) are on.
    TMain::ApplyStyle(QStringLiteral("Windows10"));
    QApplication::setApplicationName(QStringLiteral("tolvane-IP"));

    // The windows, each once, in this order. The main window comes first:
    // the array-configuration view and the table window place themselves
    // against it. Windows not built yet are listed where they come.
    new TMain;                         // Main
    Main->InitOpenDispatcher();
    SectForm = new TSectForm(Main);    // array-configuration view
    // New_PS = new TNew_PS;           // new-sequence designer (to come)
    TableForm = new TTableForm;        // table window
    // SectXform = new TSectXform;     // pseudo-sections window (to come)
    // SectionOptionDlg = new TSectionOptionDlg;  // section options (to come)
    OKBottomDlg = new TOKBottomDlg(Main); // iteration picker
    // medianIPform = new TmedianIPform;          // IP median filter (to come)
    // PseudoForm = new TPseudoForm;   // pseudo-section window (to come)
    // PseudoMForm = new TPseudoMForm; // its filter variant (to come)
    GraphForm = new TGraphForm;        // P&C effects chart (a free dock window until a filter docks it)
    // ShortLongDlg = new TShortLongDlg;          // short/long spread dialog (to come)
    // SmallSectXform = new TSmallSectXform;      // small sections window (to come)
    // medianXform = new TmedianXform; // resistivity median filter (to come)
    SPform = new TSPform(Main);        // SP chart
    IPform = new TIPform(Main);        // IP parameters
    IPchartForm = new TIPchartForm(Main); // IP decay chart
    LinkArrayView(TableForm, SectForm);
    LinkDecayChart(TableForm, IPchartForm);
    // InfinityDlg = new TInfinityDlg; // remote-electrode dialog (to come)
    // SmallSectX_IPform = new TSmallSectX_IPform; // IP time sections window (to come)
    // medianMultiIPform = new TmedianMultiIPform; // multi-time IP filter (to come)
    // LevelsForm = new TLevelsForm;   // levels dialog (to come)
    // XboreholeDlg = new TXboreholeDlg;          // borehole dialog (to come)
    // ChooseForm = new TChooseForm;   // difference chooser (to come)

    Main->SPWindowShow = [] { if (SPform) SPform->exec(); };
    connectRes2dInvCommands(*Main);
    Main->ArrayViewRebuild = [] { SectForm->Rebuild(); };
    // "Map On/Off": the array view's colour map.
    TMain::markAvailable(Main->aIso);
    QObject::connect(Main->aIso, &QAction::toggled, SectForm, [](bool on) {
        SectForm->KeyIso = on;
        SectForm->FormResize();
    });

    // The open dialog starts in the program folder; the settings may move it.
    Main->OpenInitialDir = QCoreApplication::applicationDirPath();
    mainwindow::runGuarded(Main, [] { Main->ReadIniFile(); });

    Main->show();
    // The array-configuration view is visible from the start, under the main window.
    SectForm->show();
    TableForm->show();
    Main->aPano->setChecked(true);
    int rc = app.exec();
    delete Main;
    return rc;
}
