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
//
// The file is mapped and its lines taken one at a time; each data line is
// read with textscan::Words straight into the readings (a pole-dipole line
// once: the look that sorts forward from reverse readings keeps a, n and
// where the line goes on, and the forward readings are read first, into their
// places). A general-array reading is classified (FindTypeofArray) as soon as
// it is read, except when the file holds resistances or the pole-dipole
// choice of four electrodes is set (both work on the whole data set after the
// read). The first reading whose geometry is not finite is refused after the
// whole file is read, so that a line that cannot be read is told first, and a
// refused read leaves the marks of the arrays met (ArraysSet) as they were.
// bench/bench_res2dinv.cpp times opens of the usual form, the general form
// and the general form with topography and chargeability; the reader
// benchmarks report MB/s and the memory a load takes (bench/load_measure.h).

#include <string>

#include "import/Readers.h"

// The reader of the open dialog's "Res2dInv format" entry.
bool OpenRes2dInvFile(const tReadRequest &req);

// Texts the reader and its callers share.
inline constexpr const char *Res2dInvAuthor = "Res2Dinv";
