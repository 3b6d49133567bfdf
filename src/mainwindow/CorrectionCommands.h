#pragma once
// The main window's corrections from electrode geometry: "Save" > "Remote
// electrode" (the remote-electrode dialog and its correction) and the
// "Save" > "Borehole" submenu ("Borehole", "Borehole-minus",
// "Borehole-plus" with the table of the converted readings, and "Save",
// the Res2dInv file of borehole data). The work is core code
// (datamodel/Corrections.h, export/borehole_table.h); the handlers are
// TMain's, defined in CorrectionCommands.cpp.
//
// "Remote electrode" runs the dialog modal; anything but OK puts "Correction
// for remote electrode was canceled" into the caption; after "Insert in data"
// "Gradient" is checked, the electrode grid remade and the header and the
// view rebuilt. "Borehole-minus" / "Borehole-plus" then write the table
// through prompter().chooseFile ("Res2dInv format for borehole data"); "Save"
// asks the borehole dialog, then the Res2dInv writer's borehole form. Each
// correction marks the data modified, redraws, refills the table and tells
// the readings it kept. GUI tests: tests/gui/test_correction_commands.cpp.

class TMain;

// Connects aInfinity, Borehole1, Boreholeminus1, Boreholeplus1 and
// BoreholeSave1 to their handlers, gives them their hints and marks them
// available. Call once after the window is created.
void connectCorrectionCommands(TMain &m);
