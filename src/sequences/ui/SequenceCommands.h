#pragma once
// The main window's sequence commands: "Save" > "SEQ" > "Elecre", "Elecre
// II", "Lund protocol (ABEM)", "s2d", "Make Long protocol", "Worksheet";
// "Merge SEQ" > "Merge SEQ", "Merge TXT"; "Reciprocal SEQ" > "Electre
// (seq)", "ElecreII (txt)"; the tool buttons "Elecre", "Elecre II" and
// ToolABEM (the protocol writer used last). The file names are asked for in
// the main window's shared save dialog SaveDialog3 (ui/WriterCommand.h).
//
// The families give their actions the program's hints "short|long" through
// setActionHint (ui/MainLink.h: tool tip the short part, status tip the long
// one); "Reciprocal SEQ" enables its items when it opens
// (ReciprocalSEQ1Click).

class MainLink;
class QToolButton;

// Opening of the submenu "Reciprocal SEQ": "Electre (seq)" enabled when
// "Elecre" is and a sequence is loaded, "ElecreII (txt)" when "Elecre II"
// is.
void ReciprocalSEQ1Click(MainLink &m);

// The tool button that carries the protocol writer used last.
QToolButton *toolABEM(MainLink &m);

// Connects the actions above, marks them available, installs the "Long or
// short" dialog for the ABEM writer and the enabling of "Reciprocal SEQ".
void connectSequenceCommands(MainLink &m);
