#pragma once
// The main window's corrections from electrode geometry: "Save" > "Remote
// electrode" (the remote-electrode dialog and its correction) and the
// "Save" > "Borehole" submenu ("Borehole", "Borehole-minus",
// "Borehole-plus" with the table of the converted readings, and "Save",
// the Res2dInv file of borehole data). The work is core code
// (datamodel/Corrections.h, export/borehole_table.h); the handlers are
// TMain's, defined in CorrectionCommands.cpp.

class TMain;

// Connects aInfinity, Borehole1, Boreholeminus1, Boreholeplus1 and
// BoreholeSave1 to their handlers, gives them their hints and marks them
// available. Call once after the window is created.
void connectCorrectionCommands(TMain &m);
