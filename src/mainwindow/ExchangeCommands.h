#pragma once
// The main window's edit commands: the "&Exchange" menu's items (exchanges,
// pole-dipole conversions, removals by electrode parity, "Folded cables",
// "Remove doubled points"), "Extract array" in the Save menu and "Extract
// duplication" in the Load menu. The handlers are members of TMain; the
// work on the data set is datamodel/Edits.h.
//
// The conversions write and re-open: "Amn2mnB" opens under the open dialog's
// title "Open file with AMN sequence" and goes on only when that open loaded;
// the Syscal sequence re-opens with filter index 2, measured data through the
// Res2dInv writer, "AMN->MNB" through the Electre II writer with index 8,
// each with the "Amn2mnB" item (tag 200) as the sender; a cancelled save puts
// the data set back (tEditUndo). "Folded cables" halves the distances by
// ScaleDistances("0.5") and refreshes, then renumbers and sends the electrode
// grid with the cable numbers. "Extract duplication" refreshes after every
// pass that added subsets and shows the small sections window. The line
// counters put back a refused value at once; ResetLineCounters runs at every
// open. GUI tests: tests/mainwindow/ui/test_exchange_commands.cpp.

class TMain;

// Connects the items to TMain's handlers, gives them their hints and marks
// them available.
void connectExchangeCommands(TMain &m);
