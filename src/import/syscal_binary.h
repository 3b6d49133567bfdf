#pragma once
// Reader of the Syscal binary data files (".0*", ".mod") and sequences
// (".seq"). The template header tolvane.bin that most other readers start
// from is read by ReadTolvane_bin (datamodel/SyscalRecords.h).
//
// Entries 1 (data) and 2 (sequences). A raw quality mark of the delete
// toggle's form (isDeleteMark) is kept, any other above 100 is read as 100.

#include <string>

// Reads the Syscal binary file named by Vari.FileName into the data set:
// Sign, Config, Electrode, Quadro, Data (Ndata = Config.nQuadripole) and,
// for a data file, viePP. Status ends 2 for a sequence, 3 for a data file,
// and 0 when the file cannot be read (then no readings are left: Ndata 0,
// Quadro, Data and viePP empty). A data file cut inside its reading
// records keeps the complete readings only: Quadro, Config.nQuadripole,
// Data and the derived tables then describe just those ("Short file n (N)").
// A raw quality mark above 100 is read as 100 (the marks above belong to
// the program), the operator keeps 31 characters and the comment 47.
// Every failure is told through prompter() (the failure path of
// import/Readers.h).
void ReadFile();
// The same as the reader of the open dialog's Syscal entries: reads
// req.fileName; true when it was read (Status not 0).
struct tReadRequest;
bool ReadFile(const tReadRequest &req);
