#pragma once
// The main window's "&Exchange" items "Mirror profile" and "Mirror and
// shift": the table window's mirroring of the profile.

class MainLink;

void connectMirrorCommands(MainLink &m);
