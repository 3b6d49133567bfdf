#pragma once
// "Save" > "SEQ" > "Switcher" and "Clear electrodes": a loaded sequence
// prepared for a switch box with three sets of electrodes.
//
// Their enabling is the main window's ConverterMClick. "Switcher" runs
// through runSequenceWriter: first SwitchBoxRefusal on the x's the files will
// be written with (the pending shift added, and the Electre II file's two
// decimals when it is re-opened first), so a refusal sorts and writes
// nothing; then a forward pole-dipole sequence in one subset is saved by the
// Electre II writer, re-opened and sorted in memory, and any other sequence
// is sorted in memory first and its good quadripoles saved in that order. The
// sort window is shown while it sorts. The switch-box files are written
// beside the saved file, the saved file is re-opened with "Switcher" as the
// sender (MainLink::reopenWritten) and one message lists the three files.
// Cancel ends the command with the data set as it was.

class MainLink;

// "Switcher": the sequence sorted for the switch box (the sort window
// shown while it sorts), written as an Electre II text through the save
// dialog, the ".swi" and "_sw.dat" files written beside it, and the saved
// file re-opened. A forward pole-dipole sequence in one subset is saved
// and re-opened first, then sorted in memory; any other sequence is
// sorted first and saved in the sorted order. Deleted readings are left
// out of every file. Cancel in the save dialog ends the command with the
// data set as it was.
void Switcher1Click(MainLink &m);

// "Clear electrodes": unused electrodes removed from a loaded sequence
// (ClearElectrodes); nothing is redrawn.
void ClearElectrodesClick(MainLink &m);

// Connects both items, marks them available and gives them their hints.
void connectSwitchBoxCommands(MainLink &m);
