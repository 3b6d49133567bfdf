/*
 * Sets the s2d header defaults and writes the header and the quadripole records through a
 * BinaryWriter. writeHeader emits the fields in declaration order, and writeRecord writes one
 * record's electrodes in the order A, M, N, B.
 */
#include "datamodel/S2dRecords.h"

namespace scala48 {

void ResetSheader(ts2D &h)
{
    h.sSign = Signature;
    h.sArrayType = 1;
    h.sSeqType = 0;
    h.sSpacing = 1000;
    h.sFirst = 0;
    h.sCables.fill(1);
    h.sSpacings = {};
    // Only the first of the four spacing groups gets non-zero values; the other three stay all
    // zero.
    h.sSpacings[0] = {1, 1, 1, 1};
}

void writeHeader(BinaryWriter &w, const ts2D &h)
{
    w.u8(h.sSign);
    w.u32(h.sN);
    w.bytes(h.sD2D.data(), h.sD2D.size());
    w.u8(h.sArrayType);
    w.u8(h.sSeqType);
    w.u32(h.sSpacing);
    w.u32(h.sFirst);
    w.bytes(h.sCables.data(), h.sCables.size());
    for (const tSpacings &s : h.sSpacings) {
        w.u8(s.sSpacing);
        w.u8(s.sLevels);
        w.u8(s.sLevel_sSteps);
        w.u8(s.sOverlaps);
    }
}

void writeRecord(BinaryWriter &w, const tSquadro &q)
{
    w.u8(q.A);
    w.u8(q.M);
    w.u8(q.N);
    w.u8(q.B);
}

} // namespace scala48
