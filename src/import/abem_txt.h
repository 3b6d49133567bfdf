#pragma once
// Reader of the ABEM TXT exports of measured data: header lines (the IP
// window list, the array code), then a tab-separated table whose
// column-name line holds "A(x)"; the columns are found by their names.
//
// The file is mapped (MappedFile) and its pages given back behind both passes
// (line views, then the reading loop). Each reading is placed and classified
// in the reading loop as soon as the file's array mode is known (readings
// before the one that decides it wait for it); a number that cannot be read
// in any line is told before a reading that cannot be placed. Columns before
// the electrodes that are not kept are not read.

#include <cstdint>
#include <string>

#include "platform/FixedArr.h"

struct tReadRequest;

namespace abemtxt {

// The column names the reader knows, and what each fills: 1 "A(x)",
// 2 "B(x)", 3 "M(x)", 4 "N(x)", 5 "App.R(Ohmm)", 6 "Var(%)", 7 "IP sum",
// 8 "Voltage(V)", 9 "I(mA)", 10 "Sp(V)", 11..30 the IP windows
// "IP#1(mV/V)".."IP#20(mV/V)" ("IP #k(mV/V)" for a file whose column-name
// line holds "IP #"), 31 "Note", 32 "U(V)". Names are matched without
// regard to letter case and blanks.
extern FArr<std::string, 1, 32> ParameterStr0;
// Per file: the 1-based column of each name in the column-name line, 0
// when absent; nParam the number of columns read from every data line.
extern FArr<int, 1, 32> NumbOfParameter;
extern long nParam;
// 0 undecided, 1 four-electrode arrays, 2 pole-dipole (B at infinity).
extern int KeyPoleDipole;
// The sum of the IP window widths (ms).
extern float allIPtime;

// Entries 11..30 of ParameterStr0 for a column-name line.
void setIPColumnNames(const std::string &columnLine);

// The field splitter: Res := st up to its first tab (all of st without
// one), that text and the tab are removed from st, and blanks at the end of
// Res are removed as long as one character is left.
void GetFirstWordLong(std::string &st, std::string &Res);

// The window list of a header line "IP_WindowSecList: ...": the first
// positive value is the delay, the following ones the widths of windows
// 1..20, in seconds; stored in milliseconds in IPwindow with nIPtimes, the
// centre times in IPtimes and their sum in allIPtime.
void GetIPtimes(const std::string &line);

} // namespace abemtxt

// Reads the export req.fileName: one reading per data line, classified,
// in subsets after req.nFilesOld; Status 3.5 with voltage and current
// columns, else 5; read-only. False (data set empty, message shown) when
// the file is not such an export.
bool ReadFile_TXTABEM(const tReadRequest &req);
