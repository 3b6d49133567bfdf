#include "import/ui/InvCommands.h"

#include "mainwindow/Main.h"

void connectInvCommands(TMain &m) { TMain::markAvailable(m.InvData); }
