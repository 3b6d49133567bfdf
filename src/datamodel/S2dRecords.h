#pragma once
// The Scala-48 (SibER-48) binary sequence s2d: a 335-byte header and one
// 4-byte record per quadripole (A, M, N, B), little-endian, no padding. The
// s2d writer (sequences/scala_s2d.h) and the s2d reader
// (import/scala48.h) share it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/BinaryIO.h"

namespace scala48 {

inline constexpr std::size_t HeaderSize = 335;
inline constexpr std::size_t RecordSize = 4;
inline constexpr std::uint8_t Signature = 220;

struct tSpacings
{
    std::uint8_t sSpacing = 0, sLevels = 0, sLevel_sSteps = 0, sOverlaps = 0;
};

struct ts2D
{
    std::uint8_t sSign = 0;                  // 0
    std::uint32_t sN = 0;                    // 1: number of records
    std::array<std::uint8_t, 256> sD2D{};    // 5
    std::uint8_t sArrayType = 0;             // 261
    std::uint8_t sSeqType = 0;               // 262
    std::uint32_t sSpacing = 0;              // 263: electrode spacing in mm
    std::uint32_t sFirst = 0;                // 267
    std::array<std::uint8_t, 48> sCables{};  // 271
    std::array<tSpacings, 4> sSpacings{};    // 319
};

struct tSquadro
{
    std::uint8_t A = 0, M = 0, N = 0, B = 0;
};

// Every header field but sN and sD2D; sSpacing := 1000.
void ResetSheader(ts2D &h);

// Field by field at their offsets.
void writeHeader(BinaryWriter &w, const ts2D &h);
void writeRecord(BinaryWriter &w, const tSquadro &q);

} // namespace scala48
