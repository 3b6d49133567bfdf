#pragma once
// Reader of Electre II text sequences: a "#" heading, the electrode table
// (number, x, y, z per line), a second "#" heading and one quadripole per
// line (its running number, then the electrode numbers A, B, M, N, with 0
// or "Rem" for an electrode that is not used). Such a file is read either
// as a sequence of its own (readings without values, one per quadripole)
// or, for a Syscal-Pro export, only as the electrode table and quadripoles
// that the export's readings are matched against.

#include <cstdint>
#include <string>

struct tReadRequest;

// Reads the sequence `fileName` into Electrode, Config.nElectrod, Quadro and
// Config.nQuadripole. Unless KeyPro, it also builds one reading per
// quadripole (Rho_A := K, er 255), classifies them, makes the subsets from
// nFilesOld + 1 on and sets Status 2, nLastFiles, ReadOnly false; Author
// "ElecreII", Comment empty. With KeyPro it stops after Quadro (Ndata stays
// 0). Returns the number of quadripoles. Bad input is refused through
// refuseRead (import/Readers.h) with the message naming the line or
// quadripole; Quadro is then released.
long ReadFile_TXTSEQ(std::uint8_t nFilesOld, bool KeyPro, const std::string &fileName);

// The reader of the open dialog's entry "SEQ from Electre II".
bool ReadFile_TXTSEQ(const tReadRequest &req);

struct tDispositif;
struct tData1;
struct tData1Head;

// The reading without a value of quadripole d, from the electrode table:
// positions (an absent B or N as AbsentCoord, a single current or potential
// electrode in xA or xM), nElectrodes, and the reciprocal geometry for a
// quadripole with both current electrodes and one potential electrode.
void readingFromQuadripole(const tDispositif &d, tData1 &r);

// A reading with both current electrodes and a single potential electrode
// (xN absent) is given its reciprocal geometry: the potential electrode
// becomes the pole A, the current pair the dipole M N (their second
// coordinates move with them). Other readings are left as they are.
void reciprocalPoleDipole(tData1Head &r);
