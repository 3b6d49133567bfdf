#pragma once
// The writer of the Scala-48 (SibER-48) binary sequence s2d (its layout:
// datamodel/S2dRecords.h).

#include <cstdint>
#include <string>
#include <vector>

#include "sequences/SeqCommon.h"

// The file's bytes for the loaded sequence: sN = GetNumberQuadro, the
// quadripoles Quadro[1..sN], sSpacing = Round(MinSpacing x 1000). An
// electrode number outside 0..255, a quadripole count beyond Quadro or a
// spacing that does not fit 32 bits: false with the message in `error`.
bool s2dBytes(std::vector<std::uint8_t> &out, std::string &error);

// The writer ("s2d"): like the Electre II writer (status guard with a
// sender, last subset active, save dialog, shift after the write); the
// file is refused with a message before it is created when a value does
// not fit.
tSeqWriteResult as2dExecute(tSeqSender sender);
