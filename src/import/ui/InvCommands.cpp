/*
 * Marks the InvData action available, without connecting any handler to it here.
 */
#include "import/ui/InvCommands.h"

#include "ui/MainLink.h"

void connectInvCommands(MainLink &m) { MainLink::markAvailable(m.InvData); }
