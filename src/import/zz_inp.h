#pragma once
// ZZ resistivity-imaging input files (text): the electrode list with its
// flags and the readings by electrode numbers with their resistances.
//
// The electrode table ElZZ / keyElZZ is cleared at each read; a reading
// naming an electrode that is not listed is refused with the file's line
// number.

#include "platform/FixedArr.h"

struct tReadRequest;

inline constexpr long nElZZmax = 64;

// The electrodes of the last ZZ file read: x by electrode number, and
// whether the electrode is good (flag 0). Both are cleared at the start of
// every read.
extern FArr<float, 1, nElZZmax> ElZZ;
extern FArr<bool, 1, nElZZmax> keyElZZ;

// Readings with Idata 1 and Vdata the resistance, Status 3.5, read-only.
bool ReadFile_ZZ(const tReadRequest &req);
