// Scala-48 s2d sequences: the header fields at their offsets, the record
// order A, M, N, B, and the refusals of values that do not fit a byte.

#include "platform/BinaryIO.h"
#include "sequences/scala_s2d.h"
#include "seq_support.h"

using namespace seqtest;

namespace {

// An s2d file read back field by field.
struct ParsedS2d
{
    // sign, arrayType and seqType are single bytes, and n, spacing and first are 32-bit fields,
    // matching the reads in parseS2d.
    std::uint8_t sign = 0, arrayType = 0, seqType = 0;
    std::uint32_t n = 0, spacing = 0, first = 0;
    std::vector<std::uint8_t> d2d, cables, spacings;
    std::vector<std::array<std::uint8_t, 4>> records; // A, M, N, B
};

// Reads the fields in file order, and the position checks pin the layout: 1 + 4 + 256 = 261, then
// 1 + 1 + 4 reach 267, 4 + 48 reach 319, and 16 more end the header at 335.
ParsedS2d parseS2d(const std::vector<std::uint8_t> &b)
{
    ParsedS2d p;
    BinaryReader r(b);
    p.sign = r.u8();
    p.n = r.u32();
    p.d2d.resize(256);
    r.bytes(p.d2d.data(), 256);
    EXPECT_EQ(r.pos(), 261u);
    p.arrayType = r.u8();
    p.seqType = r.u8();
    p.spacing = r.u32();
    EXPECT_EQ(r.pos(), 267u);
    p.first = r.u32();
    p.cables.resize(48);
    r.bytes(p.cables.data(), 48);
    EXPECT_EQ(r.pos(), 319u);
    p.spacings.resize(16);
    r.bytes(p.spacings.data(), 16);
    EXPECT_EQ(r.pos(), 335u);
    // Everything after the header is read as 4-byte records, so a trailing 1 to 3 bytes stays
    // unread and fails the check below.
    while (r.remaining() >= 4) {
        std::array<std::uint8_t, 4> q;
        r.bytes(q.data(), 4);
        p.records.push_back(q);
    }
    EXPECT_EQ(r.remaining(), 0u);
    return p;
}

} // namespace

TEST_F(SeqTest, S2dHeaderAndRecords)
{
    std::vector<tDispositif> quads;
    for (int i = 1; i <= 13; ++i)
        quads.push_back(Q(i, i + 3, i + 1, i + 2));
    loadInMemory(16, 2.5f, quads, dir.file("w.seq"));
    Vari.MinSpacing = 2.5f; // as the header shows it
    answer(dir.file("w.s2d"));
    const tSeqWriteResult r = as2dExecute(tSeqSender::Action);
    ASSERT_TRUE(r.Written);
    const std::vector<std::uint8_t> b = bytesOf(dir.file("w.s2d"));
    // 335 header bytes plus 13 records of 4 bytes each.
    ASSERT_EQ(b.size(), 335u + 52u);
    const ParsedS2d p = parseS2d(b);
    EXPECT_EQ(p.sign, 220);
    EXPECT_EQ(p.n, 13u);
    EXPECT_EQ(p.d2d, std::vector<std::uint8_t>(256, 0));
    EXPECT_EQ(p.arrayType, 1);
    EXPECT_EQ(p.seqType, 0);
    // A spacing of 2.5 m is written as 2500.
    EXPECT_EQ(p.spacing, 2500u);
    EXPECT_EQ(p.first, 0u);
    EXPECT_EQ(p.cables, std::vector<std::uint8_t>(48, 1));
    std::vector<std::uint8_t> sp(16, 0);
    sp[0] = sp[1] = sp[2] = sp[3] = 1;
    EXPECT_EQ(p.spacings, sp);
    ASSERT_EQ(p.records.size(), 13u);
    // Record 5: A 5, M 6, N 7, B 8.
    EXPECT_EQ(p.records[4], (std::array<std::uint8_t, 4>{5, 6, 7, 8}));
    // Record 5 starts at 335 + 4 * 4, and its fourth byte is B.
    EXPECT_EQ(b[335 + 4 * 4 + 3], 8) << "B is the last byte of a record";
}

TEST_F(SeqTest, S2dRefusesWhatDoesNotFitBeforeTheFileIsCreated)
{
    struct Case { int nEl; tDispositif q; float spacing; };
    // Electrode 256 is one past what a byte holds, and 5e6 m gives 5e9, above the 32-bit limit of
    // about 4.29e9.
    const std::vector<Case> cases = {
        {256, Q(1, 256, 2, 3), 1},      // electrode 256
        {4, Q(1, 4, 2, 3), 5e6f},       // 5e9 mm
        {4, Q(1, 4, 2, 3), -1},         // no negative spacing
    };
    for (const Case &c : cases) {
        // Each case starts from a reset state and an empty prompter, so exactly one message is
        // expected.
        Vari.reset();
        sp.clear();
        loadInMemory(c.nEl, 1, {c.q}, dir.file("big.seq"));
        Vari.MinSpacing = c.spacing;
        Vari.ShiftX = 3;
        answer(dir.file("big.s2d"));
        EXPECT_FALSE(as2dExecute(tSeqSender::Action).Written);
        EXPECT_FALSE(fs::exists(dir.file("big.s2d")));
        ASSERT_EQ(texts().size(), 1u);
        EXPECT_NE(texts()[0].find("s2d"), std::string::npos) << texts()[0];
        EXPECT_EQ(Vari.ShiftX, 3) << "the shift stays pending";
    }
    // After the loop, texts() holds the message of the last case, the negative spacing.
    EXPECT_NE(texts()[0].find("spacing"), std::string::npos);
}
