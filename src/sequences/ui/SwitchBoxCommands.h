#pragma once
// "Save" > "SEQ" > "Switcher" and "Clear electrodes": a loaded sequence
// prepared for a switch box with three sets of electrodes.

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
