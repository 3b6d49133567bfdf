#pragma once
// The main window's sequence commands: "Save" > "SEQ" > "Elecre", "Elecre
// II", "Lund protocol (ABEM)", "s2d", "Make Long protocol", "Worksheet";
// "Merge SEQ" > "Merge SEQ", "Merge TXT"; "Reciprocal SEQ" > "Electre
// (seq)", "ElecreII (txt)"; the tool buttons "Elecre", "Elecre II" and
// ToolABEM (the protocol writer used last). The file names are asked for in
// the main window's shared save dialog SaveDialog3.

#include <functional>

#include "sequences/SeqCommon.h"

class QAction;
class QFileDialog;
class QToolButton;
class TMain;

// An action's hint "short|long": the short part as its tool tip, the long
// part as its status tip (a hint without "|" is both).
void setActionHint(QAction *a, const char *hint);

// Opening of the submenu "Reciprocal SEQ": "Electre (seq)" enabled when
// "Elecre" is and a sequence is loaded, "ElecreII (txt)" when "Elecre II"
// is.
void ReciprocalSEQ1Click(TMain &m);

// The shared save dialog (non-native, a child of the main window; made on
// first use).
QFileDialog *saveDialog3(TMain &m);
// The tool button that carries the protocol writer used last.
QToolButton *toolABEM(TMain &m);

// Runs one writer as its command: failures in a message box; afterwards the
// shift edit, the header and the file list follow what the writer did.
void runSequenceWriter(TMain &m, const std::function<tSeqWriteResult()> &writer);

// Connects the actions above, marks them available, installs the "Long or
// short" dialog for the ABEM writer and the enabling of "Reciprocal SEQ".
void connectSequenceCommands(TMain &m);
