#pragma once
// Reader of Geosoft IPDATA text files: a comment line, then one or more
// line blocks, each a header row (with "LINE:", "ARRAY:" and optionally the
// IP window list after "T="), a row of column names and one reading per
// row. Columns 1 to 4 are the x of A, B, M and N (|x| >= 99999 or "*": no
// electrode); further columns are named in any letter case: "VP"
// (voltage), "I" (current in amperes), "SP", and the IP windows as "[n]",
// "IPn" or n (window n + 1). "*" or "TN" in a value column marks the
// reading bad.
//
// Readings with voltage and current (Status 3.5), read-only. Messages are
// plain boxes; a refused file leaves no readings.

#include <string>

struct tReadRequest;

bool ReadFile_Geosoft(const tReadRequest &req);

