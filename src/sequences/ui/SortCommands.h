#pragma once
// "Save" > "Sorting": "Syscal-Pro", " AB lengths" and "Switcher" sort the
// loaded sequence (only a sequence), write it as an Electre II text and
// re-open that file in place of the loaded one.
//
// Each runs through runSequenceWriter (ui/WriterCommand.h), then the table
// refills (tableShow).

class QObject;
class MainLink;

// The sort with its modes by sender: a sender sorts reverse pole-dipole
// subsets by the reverse rule; " AB lengths" puts longer current dipoles
// first; no sender sorts the whole sequence for the switch box.
void aSyscalProExecute(MainLink &m, QObject *Sender);
void ABlength1Click(MainLink &m, QObject *Sender);
void aSwitcherExecute(MainLink &m);

// Connects the three actions, marks them available and gives them their
// hints.
void connectSortCommands(MainLink &m);
