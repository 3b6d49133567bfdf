#pragma once
// Scala-48 (SibER-48) binary files: the s2d measurement protocol (a
// sequence without values, in the layout of the s2d writer) and the d2d
// data file (readings, read-only). Both are little-endian, packed, with a
// 335-byte header; every field is decoded at its offset with BinaryReader.
//
// The s2d protocol checks its record count against the protocol table and the
// file size and refuses a spacing of 0 before ProtocolFinish. The d2d reader
// counts complete records from the file size (GetnData_d2d, one message for a
// short file), stores a current dipole with one potential electrode as its
// reciprocal pole-dipole, and gives a reading without a current or a
// geometric factor Rho_A 0 and the bad mark without dividing. The main
// window's entry is TMain::ReadFile_d2d (mainwindow/MainScala48.cpp).

#include <cstdint>
#include <string>

class BinaryReader;
struct tReadRequest;

namespace scala48 {

// d2d header td2d: the fields the reader takes.
inline constexpr std::size_t D2dHeaderSize = 335;
inline constexpr std::size_t D2dRecordSize = 25;
inline constexpr std::size_t OffsetCount = 1;     // dN / sN, u32
inline constexpr std::size_t OffsetIPkey = 258;   // dIPkey, u8
inline constexpr std::size_t OffsetSpacing = 263; // dSpacing / sSpacing, u32, mm

struct td2d
{
    std::uint8_t dSign = 0;    // 122 or 221
    std::uint32_t dN = 0;      // records that follow
    std::uint8_t dIPkey = 0;   // 0: no IP; 1..6: window (above 6: 6)
    std::uint32_t dSpacing = 0;
};

// One d2d record tdQuadro (25 bytes).
struct tdQuadro
{
    std::uint8_t dKey = 0;     // 0: no valid reading
    std::uint8_t dA = 0, dM = 0, dN = 0, dB = 0;
    std::uint32_t dEta = 0;    // chargeability count
    std::uint32_t dU = 0;      // voltage, 1/1000 mV
    std::uint32_t dI = 0;      // current, 1/1000 mA
    std::uint32_t dQ = 0;      // error, 1/1000 %
    std::uint32_t dRho = 0;    // not used
};

// Chargeability divisor by dIPkey 1..6.
inline constexpr std::uint16_t dIPwindow[7] = {0, 60, 120, 200, 240, 320, 400};

// Header fields at their offsets (the reader must hold 335 bytes).
td2d readD2dHeader(BinaryReader &r);
// The record at the reader's position.
tdQuadro readD2dRecord(BinaryReader &r);

// The number of valid records (dKey not 0) among the complete records of
// the file; `complete` gets the number of complete records (dN, or fewer
// when the file ends first; then one error box "Error in dQuadro " + the
// first incomplete record's number says so). The reader is left at 335.
long GetnData_d2d(BinaryReader &r, const td2d &h, long &complete);

} // namespace scala48

// The s2d protocol: quadripoles A, M, N, B per record, electrodes at
// sSpacing / 1000 m; then the protocol finish (Status 2).
bool ReadFile_s2d(const tReadRequest &req);

// The d2d data: readings with voltage, current, error and chargeability,
// Status 3.5, read-only.
bool ReadFile_d2d(const tReadRequest &req);
