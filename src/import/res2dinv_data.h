#pragma once
// Reader of Res2dInv data files: the standard arrays (types 1, 2, 3, 4, 6
// and 7, positions given by datum, spacing and n factor), the general-array
// form (type 11, every electrode by its coordinates), with chargeability in
// one value or several IP windows, time-lapse series and a topography block.
//
// The whole file is read before the data set is touched: a refused file
// leaves the loaded data (and the IP windows and topography option) as they
// were. Real files vary; values may be separated by blanks, tabs, commas or
// semicolons, lines may carry extra separators, header values leading blanks
// and an array type trailing letters, and text lines (with the short number
// lines that follow them, such as remote-electrode positions) may stand
// before the first data line; those are passed over. An error-estimate
// block there ("Error estimate for data present", its type line and type)
// puts an error value after each reading's resistivity and after its IP
// value; the errors are passed over. Messages name the line of the file.

#include <string>

#include "import/Readers.h"

// The reader of the open dialog's "Res2dInv format" entry.
bool OpenRes2dInvFile(const tReadRequest &req);

// Texts the reader and its callers share.
inline constexpr const char *Res2dInvAuthor = "Res2Dinv";
