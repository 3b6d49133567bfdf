// Scala-48 d2d data files, built byte by byte here with the offsets
// checked as they are written.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "import/scala48.h"
#include "scala_zz_support.h"

namespace {

// Builds Scala-48 d2d files byte by byte and checks what the d2d reader makes of them: positions,
// unit conversions, error and IP values, refusals, cut files and appends. D2dFile turns its header
// fields and list of Rec into a 335-byte header, followed by one 25-byte record per Rec, and
// checks each offset as it writes. D2dTest::write saves those bytes under a name so that load or
// readOne can parse them into Vari. The rho helper recomputes the expected apparent resistivity
// from the positions the reading stores, so a reading can be compared without repeating the
// reader's arithmetic. Tests clear Vari and the message sink sp before each load they check.
constexpr double TwoPi = 6.283185307179586;

// One 25-byte record: five single bytes (dKey, then the electrode numbers in the on-disk order A,
// M, N, B) and five 32-bit counts. The defaults are a readable four-electrode record, and the
// tests expect its u of 100000 to read as 100 after division by 1000.
struct Rec
{
    std::uint8_t key = 1, a = 1, m = 2, n = 3, b = 4;
    std::uint32_t eta = 0, u = 100000, i = 50000, q = 1000, rho = 0;
};

struct D2dFile
{
    std::uint8_t sign = 122;
    // A count that differs from rec.size() lets a test announce more records than the file holds.
    std::optional<std::uint32_t> n;   // default: the number of records
    std::uint8_t ipKey = 0;
    // Electrode k lies at (k - 1) times this spacing in metres, so 2000 mm puts electrode 4 at 6
    // m.
    std::uint32_t spacing = 2000;     // mm
    std::vector<Rec> rec;

    std::vector<std::uint8_t> bytes() const
    {
        BinaryWriter w;
        w.u8(sign);
        // The count is written as it stands, so a count such as 4000000000 reaches the reader
        // unchanged.
        w.u32(n.value_or(static_cast<std::uint32_t>(rec.size())));
        EXPECT_EQ(w.size(), 5u);
        // 250 comment bytes in a repeating a..z pattern; the first test expects the data set's
        // comment to stay empty all the same.
        for (int k = 0; k < 250; ++k)
            w.u8(static_cast<std::uint8_t>('a' + k % 26)); // dComment: not read
        w.u8(9); w.u8(9); w.u8(9);                           // dSomething1
        EXPECT_EQ(w.size(), 258u);
        w.u8(ipKey);
        w.u8(77);                                            // dPower
        w.u8(5); w.u8(5); w.u8(5);                           // dSomething2
        EXPECT_EQ(w.size(), 263u);
        // Spacing at offset 263 and dFirst at 267, then 48 + 16 filler bytes bring the header to
        // 335.
        w.u32(spacing);
        w.u32(0xDEADBEEF);                                   // dFirst
        for (int k = 0; k < 48; ++k)
            w.u8(1);                                         // dCables
        EXPECT_EQ(w.size(), 319u);
        for (int k = 0; k < 16; ++k)
            w.u8(3);                                         // dSpacings
        EXPECT_EQ(w.size(), 335u);
        // Record k (from 0) starts at 335 + 25 k; the byte counts in the cut tests depend on this
        // layout.
        for (const Rec &r : rec) {
            const std::size_t at = w.size();
            w.u8(r.key);
            w.u8(r.a);
            w.u8(r.m);
            w.u8(r.n);
            w.u8(r.b);
            w.u32(r.eta);
            w.u32(r.u);
            w.u32(r.i);
            w.u32(r.q);
            w.u32(r.rho);
            EXPECT_EQ(w.size() - at, 25u);
        }
        return w.data();
    }
};

// |V / I x 2 pi / G| for positions (nEl 2..4, as the reading stores them).
double rho(double V, double I, double a, double b, double m, double n, int nEl)
{
    // g is the geometric term, and 2 pi / g gives K. Pole-pole keeps only 1/AM, three electrodes
    // subtract 1/AN, and four add 1/BN - 1/BM. For Wenner with A 0, M 2, N 4, B 6: 1/2 - 1/4 + 1/2
    // - 1/4 = 1/2, so K = 4 pi.
    double g = 1 / std::fabs(a - m);
    if (nEl >= 3)
        g -= 1 / std::fabs(a - n);
    if (nEl == 4)
        g += 1 / std::fabs(b - n) - 1 / std::fabs(b - m);
    // The absolute value removes the sign that the electrode order can give g.
    return std::fabs(V / I * TwoPi / g);
}

class D2dTest : public readtest::ReaderFixture
{
protected:
    // Saves the bytes under name in the fixture's folder and returns the path for load or readOne.
    std::string write(const D2dFile &f, const std::string &name = "line.d2d") { return binFile(name, f.bytes()); }
};

TEST_F(D2dTest, ReadingsTakePositionsValuesAndTheHeader)
{
    D2dFile f;
    f.spacing = 2000;
    Rec r1;   // 1 4 2 3: Wenner a = 2 m
    r1.a = 1; r1.b = 4; r1.m = 2; r1.n = 3;
    // At 2 m spacing electrodes 1..4 lie at 0, 2, 4 and 6 m, and the counts divided by 1000 give V
    // 123.456, I 78.9 and an error of 2.345.
    r1.u = 123456; r1.i = 78900; r1.q = 2345;
    Rec r2;   // A unused, B = 7: A and B both at 12 m, three electrodes
    // Electrode 0 is no electrode, so only B (7, at 12 m), M and N are used, and the reading
    // stores the lone current electrode as both A and B.
    r2.a = 0; r2.b = 7; r2.m = 1; r2.n = 2;
    r2.u = 50000; r2.i = 100000; r2.q = 600;
    f.rec = {r1, r2};
    ASSERT_TRUE(load(id2d, {write(f)}));
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    ASSERT_EQ(Vari.Ndata, 2);
    EXPECT_EQ(Vari.Status, 3.5f);
    EXPECT_TRUE(Vari.ReadOnly);
    EXPECT_EQ(Vari.Sign.Author.str(), "Scala-48");
    EXPECT_EQ(Vari.Sign.Comment.str(), "");
    EXPECT_EQ(Vari.KeyIP, 0);

    const tData1 &a = Vari.Data[1];
    EXPECT_EQ(a.nElectrodes, 4);
    EXPECT_FLOAT_EQ(a.xA, 0);
    EXPECT_FLOAT_EQ(a.xM, 2);
    EXPECT_FLOAT_EQ(a.xN, 4);
    EXPECT_FLOAT_EQ(a.xB, 6);
    EXPECT_EQ(a.KeyArr1, 3);   // Wenner
    EXPECT_FLOAT_EQ(a.Vdata, 123.456f);
    EXPECT_FLOAT_EQ(a.Idata, 78.9f);
    EXPECT_FLOAT_EQ(a.er_real, 2.345f);
    // er is er_real rounded to an integer: 2.345 gives 2.
    EXPECT_EQ(a.er, 2);
    // Both checks come to 4 pi x 123.456 / 78.9, about 19.66.
    EXPECT_NEAR(a.Rho_A, rho(123.456, 78.9, 0, 6, 2, 4, 4), 1e-3);
    EXPECT_NEAR(a.Rho_A, 2 * TwoPi * 123.456 / 78.9, 1e-3);   // Wenner: 2 pi a R

    const tData1 &b = Vari.Data[2];
    EXPECT_EQ(b.nElectrodes, 3);
    EXPECT_FLOAT_EQ(b.xA, 12);
    EXPECT_FLOAT_EQ(b.xB, 12);
    EXPECT_FLOAT_EQ(b.xM, 0);
    EXPECT_FLOAT_EQ(b.xN, 2);
    EXPECT_EQ(b.er, 1);   // 0.6 % rounded
    // With three electrodes g = 1/|12 - 0| - 1/|12 - 2| = 1/12 - 1/10, which is negative; the
    // absolute value in rho is what makes it usable.
    EXPECT_NEAR(b.Rho_A, rho(50, 100, 12, 0, 0, 2, 3), 1e-3);
}

TEST_F(D2dTest, RecordCases)
{
    // One record per file, read as the second of two: the first is passed
    // over (dKey 0) unless it is the case itself.
    struct Case
    {
        const char *name;
        Rec rec;
        std::uint8_t ipKey;
        float V, I, erReal;
        std::uint8_t er;
        float eta;
        bool rhoZero;
        int nEl;
        float xA, xM, xN;   // after classification
    };
    // Takes the electrode numbers in A, B, M, N order, which differs from the A, M, N, B order on
    // disk.
    auto rec = [](std::uint8_t a, std::uint8_t b, std::uint8_t m, std::uint8_t n, std::uint32_t u, std::uint32_t i,
                  std::uint32_t q, std::uint32_t eta = 0) {
        Rec r;
        r.a = a; r.b = b; r.m = m; r.n = n; r.u = u; r.i = i; r.q = q; r.eta = eta;
        return r;
    };
    // er is expected to be 100 for current or voltage below 0.005, for an error above 255.499, for
    // an error of 254, and for A and M at one place. A current of 0 or A and M at one place gives
    // Rho_A 0. IP keys 2 and 9 turn eta counts of 1200 and 4000 into 10, while key 0 drops eta.
    const Case cases[] = {
        {"conversions", rec(1, 4, 2, 3, 7000, 2500, 12345), 0, 7.0f, 2.5f, 12.345f, 12, 0, false, 4, 0, 2, 4},
        {"IP key 9 taken as 6", rec(1, 4, 2, 3, 7000, 2500, 1000, 4000), 9, 7.0f, 2.5f, 1, 1, 10, false, 4, 0, 2, 4},
        {"IP key 2", rec(1, 4, 2, 3, 7000, 2500, 1000, 1200), 2, 7.0f, 2.5f, 1, 1, 10, false, 4, 0, 2, 4},
        {"no IP", rec(1, 4, 2, 3, 7000, 2500, 1000, 5000), 0, 7.0f, 2.5f, 1, 1, 0, false, 4, 0, 2, 4},
        {"current below 0.005 mA", rec(1, 4, 2, 3, 7000, 4, 1000), 0, 7.0f, 0.004f, 100, 100, 0, false, 4, 0, 2, 4},
        {"voltage below 0.005 mV", rec(1, 4, 2, 3, 4, 2500, 1000), 0, 0.004f, 2.5f, 100, 100, 0, false, 4, 0, 2, 4},
        {"current 0", rec(1, 4, 2, 3, 7000, 0, 1000), 0, 7.0f, 0, 100, 100, 0, true, 4, 0, 2, 4},
        {"error above 255.499", rec(1, 4, 2, 3, 7000, 2500, 300000), 0, 7.0f, 2.5f, 300, 100, 0, false, 4, 0, 2, 4},
        {"error of a program mark", rec(1, 4, 2, 3, 7000, 2500, 254000), 0, 7.0f, 2.5f, 254, 100, 0, false, 4, 0, 2, 4},
        {"A and M at one place", rec(1, 4, 1, 3, 7000, 2500, 1000), 0, 7.0f, 2.5f, 1, 100, 0, true, 4, 0, 0, 4},
        // Both current electrodes and one potential electrode (5 at 8 m):
        // the reciprocal pole-dipole, the potential electrode as the pole.
        {"current dipole, one potential", rec(1, 2, 5, 0, 7000, 2500, 1000), 0, 7.0f, 2.5f, 1, 1, 0, false, 3, 8, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Vari.reset();
        sp.clear();
        D2dFile f;
        f.ipKey = c.ipKey;
        // The first record has dKey 0 and nonsense electrodes; Ndata 1 then shows that it was
        // passed over and that the case record was read as the second.
        Rec skipped = rec(9, 9, 9, 9, 1, 1, 1);
        skipped.key = 0;
        f.rec = {skipped, c.rec};
        ASSERT_TRUE(load(id2d, {write(f)}));
        EXPECT_TRUE(sp.shown.empty()) << sp.last();
        ASSERT_EQ(Vari.Ndata, 1);
        const tData1 &d = Vari.Data[1];
        EXPECT_FLOAT_EQ(d.Vdata, c.V);
        EXPECT_FLOAT_EQ(d.Idata, c.I);
        EXPECT_FLOAT_EQ(d.er_real, c.erReal);
        EXPECT_EQ(d.er, c.er);
        EXPECT_FLOAT_EQ(d.Eta_A, c.eta);
        // Vari records an IP key exactly when the case expects a positive Eta_A.
        EXPECT_EQ(Vari.KeyIP != 0, c.eta > 0);
        EXPECT_EQ(d.nElectrodes, c.nEl);
        EXPECT_FLOAT_EQ(d.xA, c.xA);
        EXPECT_FLOAT_EQ(d.xM, c.xM);
        EXPECT_FLOAT_EQ(d.xN, c.xN);
        if (c.rhoZero)
            EXPECT_EQ(d.Rho_A, 0.0f);
        else
            EXPECT_NEAR(d.Rho_A, rho(c.V, c.I, d.xA, d.xB, d.xM, d.xN, c.nEl), 1e-3 * d.Rho_A);
        // This holds even in the cases with zero current or electrodes that coincide.
        EXPECT_TRUE(std::isfinite(d.Rho_A));
    }
}

TEST_F(D2dTest, RefusedFilesSayWhyAndLeaveNothing)
{
    struct Case { const char *name; D2dFile f; const char *text; };
    D2dFile good;
    // Two default records make a file the reader accepts, and each refused case changes one thing
    // about it.
    good.rec = {Rec{}, Rec{}};
    D2dFile sign = good;
    sign.sign = 220;   // an s2d protocol
    D2dFile empty = good;
    empty.rec[0].key = 0;
    empty.rec[1].key = 0;
    // A default D2dFile has no records at all.
    D2dFile none;
    D2dFile noCurrent = good;
    noCurrent.rec[1].a = 0;
    noCurrent.rec[1].b = 0;
    D2dFile noPotential = good;
    noPotential.rec[0].m = 0;
    noPotential.rec[0].n = 0;
    const Case cases[] = {
        {"sign", sign, "Sign not in [122,221] "},
        {"every record empty", empty, "No valid data."},
        {"no records", none, "No valid data."},
        {"no current electrode", noCurrent, "Bad d2d file\r\nRecord 2 has no current electrode"},
        {"no potential electrode", noPotential, "Bad d2d file\r\nRecord 1 has no potential electrode"},
    };
    for (const Case &c : cases) {
        sp.clear();
        Vari.Status = 1;
        EXPECT_FALSE(readOne(id2d, write(c.f))) << c.name;
        // Each refusal shows exactly one message, with the given text.
        EXPECT_EQ(sp.texts(), std::vector<std::string>{c.text}) << c.name;
        expectEmpty(c.name);
    }
    sp.clear();
    // A missing file is refused, and the message quotes its path.
    EXPECT_FALSE(readOne(id2d, path("missing.d2d")));
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"File \"" + path("missing.d2d") + "\" not found"});
}

TEST_F(D2dTest, ShortFileOrBogusCountKeepsTheCompleteRecordsWithOneMessage)
{
    D2dFile f;
    Rec r;
    f.rec = {r, r, r};
    std::vector<std::uint8_t> b = f.bytes();
    // 335 header bytes, two whole records of 25 bytes and 11 bytes of the third: 396 bytes.
    b.resize(335 + 2 * 25 + 11);   // the third record cut
    ASSERT_TRUE(load(id2d, {binFile("cut.d2d", b)}));
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Error in dQuadro 3\r\nThe file ends after 2 of 3 records"});
    EXPECT_EQ(Vari.Ndata, 2);

    Vari.reset();
    sp.clear();
    // The header announces 4000000000 records but only three are written; all three are kept and
    // the shortfall is reported.
    f.n = 4000000000u;
    ASSERT_TRUE(load(id2d, {write(f, "bogus.d2d")}));
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Error in dQuadro 4\r\nThe file ends after 3 of 4000000000 records"});
    EXPECT_EQ(Vari.Ndata, 3);
}

TEST_F(D2dTest, CutAnywhereGivesOneMessageAndNoReadPastTheEnd)
{
    D2dFile f;
    Rec r;
    f.rec = {r, r};
    const std::vector<std::uint8_t> whole = f.bytes();
    struct Cut { std::size_t at; const char *text; };
    // A cut anywhere before byte 335 falls inside the header. A cut at 335, or inside the first
    // record at 335 + 24, leaves no complete record, so the file is refused rather than loaded
    // empty.
    const Cut cuts[] = {
        {0, "Bad d2d file\r\nThe file ends inside its header"},
        {1, "Bad d2d file\r\nThe file ends inside its header"},
        {260, "Bad d2d file\r\nThe file ends inside its header"},
        {334, "Bad d2d file\r\nThe file ends inside its header"},
        {335, "Error in dQuadro 1\r\nThe file ends after 0 of 2 records"},
        {335 + 24, "Error in dQuadro 1\r\nThe file ends after 0 of 2 records"},
    };
    for (const Cut &c : cuts) {
        sp.clear();
        // Keeps only the first c.at bytes of the whole file.
        std::vector<std::uint8_t> b(whole.begin(), whole.begin() + static_cast<long>(c.at));
        EXPECT_FALSE(readOne(id2d, binFile("cut.d2d", b))) << c.at;
        EXPECT_EQ(sp.texts(), std::vector<std::string>{c.text}) << c.at;
        expectEmpty(std::to_string(c.at));
    }
}

TEST_F(D2dTest, MoreValidRecordsThanTheDataSetHoldsKeepsTheFirst)
{
    D2dFile f;
    Rec r;
    // Two more valid records than the data set holds.
    f.rec.assign(static_cast<std::size_t>(nMax) + 2, r);
    f.rec.back().u = 999000;   // beyond nMax: not read
    ASSERT_TRUE(readOne(id2d, write(f, "big.d2d")));
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Too many data points\r\nMaximal data point number is 200000"});
    EXPECT_EQ(Vari.Ndata, nMax);
    // The last reading kept still has the default u of 100000, read as 100, so the changed record
    // past nMax was never read.
    EXPECT_FLOAT_EQ(Vari.Data[nMax].Vdata, 100.0f);
}

TEST_F(D2dTest, RefusedAppendLeavesTheLoadedDataAsTheyWere)
{
    D2dFile f;
    f.rec = {Rec{}, Rec{}};
    ASSERT_TRUE(load(id2d, {write(f, "a.d2d")}));
    // Snapshot of everything loaded, compared after the refused append.
    const tLoadedSet before = Vari.loaded();
    D2dFile bad = f;
    bad.sign = 0;
    sp.clear();
    // The third argument appends to the set already loaded.
    load(id2d, {write(bad, "b.d2d")}, true);
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Sign not in [122,221] "});
    EXPECT_TRUE(Vari.loaded() == before);

    // A good append adds a subset behind the first.
    sp.clear();
    ASSERT_TRUE(load(id2d, {write(f, "c.d2d")}, true));
    EXPECT_EQ(Vari.Ndata, 4);
    EXPECT_EQ(Vari.nFiles, 2);
}

} // namespace

namespace {

TEST_F(D2dTest, TheLargestFieldsGiveFiniteReadings)
{
    // Positions come from electrode numbers (at most 255) at a spacing of
    // at most 2^32 - 1 mm, values from 32-bit counts: nothing the reader
    // computes from them can overflow.
    D2dFile f;
    f.spacing = 0xFFFFFFFFu;
    f.ipKey = 1;
    auto rec = [](std::uint8_t a, std::uint8_t b, std::uint8_t m, std::uint8_t n) {
        Rec r;
        r.a = a; r.b = b; r.m = m; r.n = n;
        r.u = 0xFFFFFFFFu; r.i = 1; r.q = 0xFFFFFFFFu; r.eta = 0xFFFFFFFFu;
        return r;
    };
    // Five layouts: four electrodes across 1..255, pole-dipole with B absent, pole-pole with A 255
    // and M 1, four electrodes with M and N in the middle, and a current dipole with one potential
    // electrode.
    f.rec = {rec(1, 255, 2, 3), rec(1, 0, 254, 255), rec(255, 0, 1, 0), rec(1, 255, 128, 129), rec(2, 3, 1, 0)};
    ASSERT_TRUE(readOne(id2d, write(f))) << sp.last();
    ASSERT_EQ(Vari.Ndata, 5);
    for (long k = 1; k <= Vari.Ndata; ++k) {
        const tData1 &r = Vari.Data[k];
        // Every stored coordinate and value is checked, including the derived xi, ri and MN_i.
        for (float x : {r.xA, r.xB, r.xM, r.xN, r.xi, r.ri, r.MN_i, r.Rho_A, r.Vdata, r.Idata, r.Eta_A, r.er_real})
            EXPECT_TRUE(std::isfinite(x)) << "reading " << k;
        EXPECT_GT(r.Rho_A, 0.0f) << "reading " << k;
    }
}

} // namespace
