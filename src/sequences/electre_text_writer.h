#pragma once
// The Electre II text sequence: electrode lines, then one line per
// quadripole (number, A, B, M, N), tab-separated, CR LF. Variants: the long
// protocol (an electrode between every two, odd numbers only) and the
// worksheet (its own heading and four further columns).

#include "sequences/SeqCommon.h"

// The writer, by who calls it (see tSeqSender):
//  - Code: all Config.nQuadripole quadripoles of Quadro, numbered 1, 2, ...;
//    no status guard, no list change;
//  - any other sender: only for a sequence (Status 2); the last subset made
//    active; the quadripoles of the last load whose reading is good,
//    numbered without gaps;
//  - LongProtocol, Worksheet: those variants.
// The file name is asked for in the shared save dialog (the loaded file
// name with ".txt"); Cancel changes nothing. x carries the pending shift;
// the shift goes into the data set only once the file is written.
// KeySaveReciprocal writes each quadripole as its reciprocal. Quadro is
// never changed. I/O errors throw IoError with nothing changed. deferShift:
// the caller commits the shift itself.
tSeqWriteResult aElecreIIExecute(tSeqSender sender, bool deferShift = false);

// The text of the file as the writer makes it, x with the given shift (no
// dialog, no shift commit).
std::string ElectreIIText(tSeqSender sender, float shift);
