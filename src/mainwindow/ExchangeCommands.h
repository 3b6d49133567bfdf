#pragma once
// The main window's edit commands: the "&Exchange" menu's items (exchanges,
// pole-dipole conversions, removals by electrode parity, "Folded cables",
// "Remove doubled points"), "Extract array" in the Save menu and "Extract
// duplication" in the Load menu. The handlers are members of TMain; the
// work on the data set is datamodel/Edits.h.

class TMain;

// Connects the items to TMain's handlers, gives them their hints and marks
// them available.
void connectExchangeCommands(TMain &m);
