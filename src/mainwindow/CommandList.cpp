/*
 * Connects every command family to the main window at start-up: first the open dispatcher, then
 * each family's connect call, then the commands are enabled for the empty data set and the window
 * is shown.
 */
#include "mainwindow/CommandList.h"

#include "export/ui/OrviCommands.h"
#include "mainwindow/CorrectionCommands.h"
#include "export/ui/Res2dInvCommands.h"
#include "export/ui/SensGeosoftCommands.h"
#include "import/ui/InvCommands.h"
#include "mainwindow/ExchangeCommands.h"
#include "mainwindow/Main.h"
#include "mainwindow/SectionCommands.h"
#include "sequences/ui/KesmirCommands.h"
#include "sequences/ui/NewSequenceCommands.h"
#include "sequences/ui/SequenceCommands.h"
#include "sequences/ui/SortCommands.h"
#include "sequences/ui/SwitchBoxCommands.h"
#include "table/ui/MirrorCommands.h"
#include "table/ui/SPCommands.h"

void connectCommandFamilies(TMain &m)
{
    m.InitOpenDispatcher();   // "Open", "Append", the recent folders
    connectRes2dInvCommands(m);
    connectSensGeosoftCommands(m);
    connectOrviCommands(m);
    connectSPCommands(m);
    connectMirrorCommands(m);
    connectInvCommands(m);
    connectNewSequenceCommands(m);
    connectSequenceCommands(m);
    connectSortCommands(m);
    connectKesmirCommands(m);
    connectSwitchBoxCommands(m);
    connectSectionCommands(m);
    connectCorrectionCommands(m);
    connectExchangeCommands(m);
    // Nothing is loaded yet: the commands and the header's writers follow
    // that state.
    m.EnableCommands();
    // The form is shown only once every family is connected and the commands match the empty
    // state.
    m.FormShow();
}
