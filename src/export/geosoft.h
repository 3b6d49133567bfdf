#pragma once
// Writer of the Geosoft IPDATA text format: the comment line, then blocks
// of readings, each with a header line (line name, array name, smallest
// dipole, units, remote electrodes, IP window list) and a column line,
// one data line per good reading (electrode x, voltage, current in
// amperes, self-potential, chargeabilities).
//
// Good readings only, subset after subset, repeated readings of subsets
// of one array code merged for writing; CR LF line ends, "." as the
// decimal point. A pending x shift is written into the coordinates and,
// once the file is written, applied to the whole data set for good.
//
// Merged readings through MergedDataScope (datamodel/Derive.h); the shift is
// applied by Res2dApplyShift (datamodel/Edits.h) only once the file is
// written. The reader is import/geosoft_data.h (entry 10), which fills the IP
// windows from its "T=" list; a refused file leaves the loaded data's windows
// through the load, like every reader.

#include <string>

// Geosoft array name of an array code: "PLPL" (1), "PLDP" (4, 5), "DPDP"
// (2, 3, 6 to 10 and any other code).
std::string GeosoftArrayName(long code);

// The name the save dialog suggests: the open dialog's file name with the
// extension ".dat", "gs" put in front of its name unless it starts with
// "gs" in any letter case.
std::string GeosoftSuggestedName(const std::string &openName);

struct tGeosoftInput
{
    std::string Comment1;  // the comment box's first line
    std::string OpenName;  // the open dialog's file name (an empty comment line gets it)
};

struct tGeosoftResult
{
    bool Written = false;
    long nData = 0;        // data lines written
    long nBlocks = 0;
    bool Shifted = false;  // a pending x shift was applied (the shift edit goes back to "0")
    std::string Comment1;  // the comment box's first line afterwards
};

// Only for data sets with voltage and current (whole-number part of
// Status 3); otherwise nothing is written.
bool GeosoftPossible();
tGeosoftResult aGeoSoftExecute(const std::string &fileName, const tGeosoftInput &in);
