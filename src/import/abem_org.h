#pragma once
// Reader of the ABEM Lund protocols (ORG, UP, DWN): line 1 the ABEM array
// code and name, line 2 the spread file, then one record line per
// injection: A, B and one M N pair per receiver channel ("0 0" for a
// channel not used).

#include <cstdint>
#include <string>

struct tReadRequest;

// The number of receiver channels of a record line: (words - 2) div 2.
// -1 for a line of fewer than four words (no record A B M N).
int GetNchannel(const std::string &line);

// Reads the protocol req.fileName into a sequence without values
// (Status 2; electrodes 1 m apart); sets nChannel from line 3. False (data
// set empty, message shown) for a file that is not such a protocol.
bool ReadFile_ORG(const tReadRequest &req);
