#pragma once
// "&New protocol": shows the new-sequence designer over the main window.

class MainLink;

void connectNewSequenceCommands(MainLink &m);
// Puts the designer on the main window's left, top, width and height and
// shows it, not modally.
void New_HalfSExecute(MainLink &m);
