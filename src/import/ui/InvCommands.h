#pragma once
// The commands of Res2dInv inversion results: "Synthetic curves" of the
// Load menu (its handler is the main window's InvDataExecute).

class MainLink;

void connectInvCommands(MainLink &m);
