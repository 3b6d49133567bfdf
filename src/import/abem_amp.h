#pragma once
// Reader of the ABEM AMP data files: a header of nHeader lines (labels of
// 31 characters followed by their values: the IP flag in line 6, the
// co-ordinate type in line 9, the electrode spacing in line 10; line 5
// "Rows header/data/topography:" with the header count), its last line
// naming the columns, then one row per reading: row number, a real, the
// electrodes A, B, M, N, current, voltage, resistivity, error and, with
// IP, four more values of which the last is the chargeability.

#include <string>
#include <string_view>
#include <vector>

struct tReadRequest;

namespace abemamp {

extern long nHeader;  // header lines, the last the column-name line
extern int KeyXYZ;    // 1 "XYZ:1" (x in metres), 2 "XYZ:0" (electrode indexes)
extern float Step;    // electrode spacing, m
extern bool KeyNAN;   // the first data row gives "nan" as its error

// Checks the header of the file's lines and counts its rows (nHeader and
// KeyNAN set); 0 after a message when line 5 is not the row-count line or
// its header count is zero or not a number, when the file is shorter than
// its header, and when there are no rows.
long GetnData_AMP(const std::vector<std::string_view> &lines);
// The same for a file.
long GetnData_AMP(const std::string &fileName);

} // namespace abemamp

// Reads the AMP file req.fileName: one reading per row, classified, in
// subsets after req.nFilesOld; Status 3.5, read-only. A row that cannot be
// read asks whether to go on (OK) or stop (Cancel). False (data set empty,
// message shown) when the file is not read.
bool ReadFile_AMP(const tReadRequest &req);
