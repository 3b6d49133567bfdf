#pragma once
// A writer of sequences run as a command of the main window: its file is
// asked for in the main window's shared save dialog SaveDialog3, its
// failures end in a message box, and the header follows what it did.

#include <functional>

#include "sequences/SeqCommon.h"

class MainLink;
class QFileDialog;

// The shared save dialog (non-native, a child of the main window; made on
// first use).
QFileDialog *saveDialog3(MainLink &m);

// Runs one writer as its command: failures in a message box; afterwards the
// shift edit, the header and the file list follow what the writer did.
void runSequenceWriter(MainLink &m, const std::function<tSeqWriteResult()> &writer);
