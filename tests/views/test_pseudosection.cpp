/*
 * Checks the pseudo-section view without drawing: value ranges, the vertical range with
 * topography, grid ownership, plot layout and coordinates, colour levels, the "Edit levels" path,
 * the picket pick, posted value text and the saved data text. Each test builds a section through
 * the fixture's give, which fills fresh 1-based grids from Cell lists and hands them, with the
 * spacings, MN lengths and picket positions, to InitProf. InitProf computes the ranges at once, so
 * assertions on MinRD and the other ranges can follow give directly. SelectScale then lays the
 * section out for a width and height and fills the scale, tick and colour-level fields that the
 * later tests read. Vari, the section options and the colour scale are shared globals, so the
 * fixture resets them before and after every test.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include <cmath>
#include <string>
#include <vector>

#include "datamodel/Grid.h"
#include "support/synthetic.h"
#include "views/Map2.h"
#include "views/PseudoSection.h"
#include "views/SectionOptions.h"

namespace {

// One cell of a built section: picket i, level j, value.
struct Cell
{
    // Indices are 1-based picket and level numbers, used as (*grid)(i, j) in give.
    int i, j;
    float v;
};

// Fixture holding one default section s; tests that need a second section, or a fresh one per
// case, build locals.
class PseudoSectionTest : public testing::Test
{
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    // Resets Vari, the section options and the colour scale on both sides of each test, so a test
    // that changes SectGlobals, SectControls or nFillMax_ cannot leak into the next one.
    static void resetAll()
    {
        Vari.reset();
        resetSectionOptions();
        ResetColorScale();
        // Every test relies on this Status unless it sets its own; with Status 2 the section
        // computes only its vertical range (see
        // WithoutMeasuredValuesOnlyTheVerticalRangeIsComputed).
        Vari.Status = 3.5f;
    }

    // Electrodes at xs with the altitude texts alti (GetAlti's source).
    static void setElectrodes(const std::vector<float> &xs, const std::vector<std::string> &alti)
    {
        // The electrode count must agree with the texts below, one per electrode.
        Vari.nEl_all = static_cast<long>(xs.size());
        // Sized one past the electrode count so that entries 1..n can hold the altitudes; entry 0
        // takes a header text.
        Vari.AltiText.assign(xs.size() + 1, std::string());
        Vari.AltiText[0] = " Alt";
        for (std::size_t k = 0; k < xs.size(); ++k) {
            // Electrode positions and altitude texts are both 1-based, so electrode k of xs lands
            // at index k + 1.
            Vari.El_All[static_cast<long>(k + 1)] = xs[k];
            Vari.AltiText[k + 1] = alti[k];
        }
    }

    // Hands s a section of the pickets pk and spacings ab; the filled grid
    // holds `filled`, the measured grid `raw` (the filled cells when empty).
    static void give(tPseudoSection &s, const std::vector<float> &pk, const std::vector<float> &ab,
                     const std::vector<Cell> &filled, tSectType kind, std::vector<Cell> raw = {},
                     bool topo = false, int array = 0, bool copy = false)
    {
        // With no measured list, the measured grid gets the same cells as the filled one, so most
        // tests pass a single list.
        if (raw.empty())
            raw = filled;
        // Fresh grids; any cell not listed stays empty, as isEmptyCell confirms in
        // GridsAreTakenOverOrCopied.
        pProf p = newProf(), r = newProf();
        for (const Cell &c : filled)
            (*p)(c.i, c.j) = c.v;
        for (const Cell &c : raw)
            (*r)(c.i, c.j) = c.v;
        // Zero-initialised, then 1-based: spacing k goes to AB[k] with an MN of 1; entries past
        // ab.size() stay 0.
        tABf AB{}, MN{};
        tPK PK{};
        for (std::size_t k = 0; k < ab.size(); ++k) {
            AB[static_cast<long>(k + 1)] = ab[k];
            MN[static_cast<long>(k + 1)] = 1;
        }
        for (std::size_t k = 0; k < pk.size(); ++k)
            PK[static_cast<long>(k + 1)] = pk[k];
        // The subset number 3 is what numbFile reports in the first range test. With copy false
        // the section takes over p and r, which is harmless here because they are locals.
        s.InitProf(p, r, static_cast<int>(pk.size()), static_cast<int>(ab.size()), AB, MN, PK, kind, 3, topo,
                   array, copy);
    }

    // Every cell of an nP x nA grid, values from f(i, j).
    template <class F>
    static std::vector<Cell> grid(int nP, int nA, F f)
    {
        // Picket i runs outermost and level j innermost, so grid(4, 3, f) yields 12 cells in the
        // order (1,1), (1,2), (1,3), (2,1) and so on.
        std::vector<Cell> out;
        for (int i = 1; i <= nP; ++i)
            for (int j = 1; j <= nA; ++j)
                out.push_back({i, j, f(i, j)});
        return out;
    }

    // A fixed family and pixel size, so the metric-based expectations (th, tw, label sizes) are
    // recomputed from the same font the section uses.
    static QFont font13()
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(13);
        return f;
    }

    // Starts with no grid; each test gives it one before reading ranges or calling SelectScale.
    tPseudoSection s;
};

// Pickets 0..30 give MinX 0 and MaxX 30; spacings 1, 2, 4 give MaxY 1 and MinY 4 when there is no
// topography.
const std::vector<float> Pk4 = {0, 10, 20, 30};
const std::vector<float> Ab3 = {1, 2, 4};

// ------------------------------------------------------------------ MinMax

TEST_F(PseudoSectionTest, ResistivityRangeIsTwoDeviationsOfTheLogarithmsAroundTheGeometricMean)
{
    // The logarithms of 10, 100 and 1000, two of each, are 1, 2 and 3: mean 2, sample variance 4 /
    // 5, deviation 0.894. Two deviations either side give 0.211 and 3.789, that is 1.626 and about
    // 6150.
    give(s, Pk4, Ab3, {{1, 1, 10}, {2, 1, 10}, {1, 2, 100}, {3, 2, 100}, {2, 3, 1000}, {4, 3, 1000}}, Rok);
    EXPECT_FALSE(s.KeyEmpty);
    EXPECT_TRUE(s.KeyLogR);
    EXPECT_FALSE(s.KeyIP);
    EXPECT_NEAR(s.MinRD, 1.626, 0.002);
    EXPECT_NEAR(s.MaxRD, 6150, 5);
    // The ranges in use take the automatic ones.
    EXPECT_EQ(s.MinR, s.MinRD);
    EXPECT_EQ(s.MaxR, s.MaxRD);
    EXPECT_EQ(s.MinX, 0);
    EXPECT_EQ(s.MaxX, 30);
    // Without topography the smallest spacing is at the top.
    EXPECT_EQ(s.MaxY, 1);
    EXPECT_EQ(s.MinY, 4);
    EXPECT_EQ(s.numbFile, 3);
}

TEST_F(PseudoSectionTest, ChargeabilityMinimumStartsAtZeroOnlyWithPositiveIP)
{
    // Mean 2, sample deviation 4: mean - 2 sd = -6, mean + 2 sd = 10.
    const std::vector<Cell> cells = {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 8}};
    // The one-pass sample variance (n Q - S^2) / n / (n - 1) with n 4, S 8 and Q 64: (256 - 64) /
    // 12 = 16, deviation 4.
    const double sd = std::sqrt((4 * 64.0 - 64.0) / 4 / 3);
    for (bool plus : {true, false}) {
        SCOPED_TRACE(plus);
        // With IPplus the lower bound is clamped to 0 instead of mean - 2 sd = -6; without it the
        // negative bound stands.
        SectControls.IPplus = plus;
        tPseudoSection c;
        give(c, Pk4, Ab3, cells, Ip);
        EXPECT_FALSE(c.KeyLogR);
        EXPECT_TRUE(c.KeyIP);
        EXPECT_FALSE(c.KeyEmpty);
        EXPECT_NEAR(c.MaxRD, 2 + 2 * sd, 1e-4);
        EXPECT_NEAR(c.MinRD, plus ? 0.0 : 2 - 2 * sd, 1e-4);
        EXPECT_EQ(c.MinR, c.MinRD);
        EXPECT_EQ(c.MaxR, c.MaxRD);
    }
}

TEST_F(PseudoSectionTest, SignedSectionsAreSymmetricAboutZeroFromTheAbsoluteValues)
{
    // Both signed kinds are checked; each gets a fresh local section, so the ranges of one cannot
    // carry over to the other.
    for (tSectType kind : {Dif, Dif_IP}) {
        SCOPED_TRACE(kind);
        tPseudoSection d;
        give(d, Pk4, Ab3, {{1, 1, -3}, {2, 1, 3}, {3, 1, -5}, {4, 1, 5}}, kind);
        EXPECT_FALSE(d.KeyLogR);
        EXPECT_FALSE(d.KeyIP);
        // |v|: 3, 3, 5, 5: mean 4, sample deviation sqrt(4/3).
        const double sd = std::sqrt(4.0 / 3);
        // The spread comes from the absolute values, and the range is then mirrored about zero.
        EXPECT_NEAR(d.MaxRD, 4 + 2 * sd, 1e-4);
        EXPECT_EQ(d.MinRD, -d.MaxRD);
        EXPECT_EQ(d.MinR, d.MinRD);
    }
}

// A section needs at least four usable values; below that it is marked empty and its automatic
// range falls back to 1..1000 for the logarithmic kind and 0..1 for the others.
TEST_F(PseudoSectionTest, ThreeValuesOrFewerLeaveTheSectionEmpty)
{
    struct Case
    {
        tSectType kind;
        std::vector<Cell> cells;
        bool empty;
        float minRD, maxRD;
    };
    // The second case has five cells, but only three are positive, so it is empty too; the last
    // case, with four positive values, is not.
    const std::vector<Case> cases = {
        {Rok, {{1, 1, 10}, {2, 1, 20}, {3, 1, 30}}, true, 1, 1000},
        // Values of 0 or below have no logarithm and do not count.
        {Rok, {{1, 1, 10}, {2, 1, 20}, {3, 1, 30}, {4, 1, 0}, {4, 2, -5}}, true, 1, 1000},
        {Ip, {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}}, true, 0, 1},
        {Dif, {{1, 1, 1}}, true, 0, 1},
        // All values 1 in a logarithmic section: no spread of the logarithms.
        {Rok, grid(4, 3, [](int, int) { return 1.0f; }), true, 1, 1000},
        {Rok, {{1, 1, 10}, {2, 1, 20}, {3, 1, 30}, {4, 1, 40}}, false, 0, 0},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        const Case &c = cases[k];
        tPseudoSection e;
        // Preset ranges, so the test can see whether an empty section overwrites the ranges in
        // use; it must not.
        e.MinR = 7;
        e.MaxR = 77;
        give(e, Pk4, Ab3, c.cells, c.kind);
        EXPECT_EQ(e.KeyEmpty, c.empty);
        if (c.empty) {
            EXPECT_EQ(e.MinRD, c.minRD);
            EXPECT_EQ(e.MaxRD, c.maxRD);
            // The ranges in use are not taken from an empty section.
            EXPECT_EQ(e.MinR, 7);
            EXPECT_EQ(e.MaxR, 77);
        }
    }
}

// A second give must clear what the first one left; a single cell is below the four-value minimum,
// so the section ends up empty.
TEST_F(PseudoSectionTest, ASectionReceivedAgainStartsEmpty)
{
    give(s, Pk4, Ab3, grid(4, 3, [](int i, int j) { return 10.0f * i * j; }), Rok);
    ASSERT_FALSE(s.KeyEmpty);
    // Given with copy true; the twelve values of the first grid must not survive into the new one.
    give(s, Pk4, Ab3, {{1, 1, 5}}, Rok, {}, false, 0, true);
    EXPECT_TRUE(s.KeyEmpty);
}

TEST_F(PseudoSectionTest, WithoutMeasuredValuesOnlyTheVerticalRangeIsComputed)
{
    // With this Status the section is marked empty and only the vertical range is computed,
    // however many values the grid holds.
    Vari.Status = 2;
    // Values preset to show that the value and horizontal ranges are left untouched.
    s.MinRD = 5;
    s.MaxRD = 50;
    s.MinXD = -7;
    give(s, Pk4, Ab3, grid(4, 3, [](int i, int j) { return 10.0f * i * j; }), Rok);
    EXPECT_TRUE(s.KeyEmpty);
    EXPECT_EQ(s.MaxYD, 1);
    EXPECT_EQ(s.MinYD, 4);
    EXPECT_EQ(s.MaxY, 1);
    EXPECT_EQ(s.MinY, 4);
    EXPECT_EQ(s.MinRD, 5);
    EXPECT_EQ(s.MaxRD, 50);
    EXPECT_EQ(s.MinXD, -7);
}

// Exercises the one-pass variance with identical values, where rounding can push n Q - S^2 just
// below zero.
TEST_F(PseudoSectionTest, EqualValuesGiveAFiniteRangeOfNoWidth)
{
    // The sum of squares minus the squared sum comes out slightly negative
    // in rounding; the deviation is 0, not a number that is none.
    for (float v : {50.0f, 0.3f, 7777.7f}) {
        SCOPED_TRACE(v);
        for (tSectType kind : {Rok, Ip, Dif}) {
            tPseudoSection e;
            give(e, Pk4, Ab3, grid(4, 3, [v](int, int) { return v; }), kind);
            ASSERT_FALSE(e.KeyEmpty);
            EXPECT_TRUE(std::isfinite(e.MinRD));
            EXPECT_TRUE(std::isfinite(e.MaxRD));
            // Signed kinds mirror the absolute value, so a zero-width spread still yields a
            // symmetric range -v..v.
            if (kind == Dif) {
                EXPECT_NEAR(e.MaxRD, v, v * 1e-4);
                EXPECT_EQ(e.MinRD, -e.MaxRD);
            } else {
                EXPECT_NEAR(e.MinRD, v, v * 1e-4);
                EXPECT_NEAR(e.MaxRD, v, v * 1e-4);
            }
        }
    }
}

// 3e38 is close to the largest float, so squares and sums of the raw values overflow in float; the
// test expects the ranges to stay finite and ordered.
TEST_F(PseudoSectionTest, HugeValuesGiveFiniteRanges)
{
    for (tSectType kind : {Rok, Ip, Dif}) {
        SCOPED_TRACE(kind);
        tPseudoSection e;
        // Odd pickets hold 3e38 and even ones 1e-30, giving the widest spread that float can hold.
        give(e, Pk4, Ab3, grid(4, 3, [](int i, int) { return i % 2 ? 3e38f : 1e-30f; }), kind);
        EXPECT_FALSE(e.KeyEmpty);
        EXPECT_TRUE(std::isfinite(e.MinRD) && std::isfinite(e.MaxRD)) << e.MinRD << " " << e.MaxRD;
        EXPECT_LT(e.MinRD, e.MaxRD);
        if (kind == Rok) {
            // A logarithmic range stays positive even when its logarithms span about 68 decades.
            EXPECT_GT(e.MinRD, 0);
        }
    }
}

// ------------------------------------------------------------- topography

TEST_F(PseudoSectionTest, TopographyRangeRunsFromTheHighestSurfaceToTheDeepestValuedLevel)
{
    // Electrodes at 0 and 30 with altitudes 100 and 70; the pickets at 10 and 20 are expected to
    // get 90 and 80, on the straight line between them.
    setElectrodes({0, 30}, {"100", "70"});
    // Picket 4 (altitude 70) holds no value: it is left out of the vertical
    // range. Picket 3 (altitude 80) holds values down to level 2 only.
    const std::vector<Cell> cells = {{1, 1, 10}, {1, 2, 20}, {2, 1, 30}, {2, 3, 40}, {3, 1, 50}, {3, 2, 60}};
    // Topography asked with array code 1; DepthCoeff is read from ArraysDepthCoeff by that code.
    give(s, Pk4, Ab3, cells, Rok, {}, true, 1);
    ASSERT_TRUE(s.KeyUseTopo);
    EXPECT_EQ(s.KeyArraySect, 1);
    EXPECT_FLOAT_EQ(s.DepthCoeff, ArraysDepthCoeff[1]);
    EXPECT_FLOAT_EQ(s.AltiSect[1], 100);
    EXPECT_FLOAT_EQ(s.AltiSect[2], 90);
    EXPECT_FLOAT_EQ(s.AltiSect[3], 80);
    EXPECT_FLOAT_EQ(s.AltiSect[4], 70);
    EXPECT_FLOAT_EQ(s.MaxYD, 100);
    const float c = ArraysDepthCoeff[1];
    // The lowest point is the surface altitude minus the deepest valued spacing over DepthCoeff,
    // taken only over pickets that hold values: spacing 2 at picket 1, 4 at picket 2 and 2 at
    // picket 3.
    const float expected = std::min({100 - 2 / c, 90 - 4 / c, 80 - 2 / c});
    EXPECT_FLOAT_EQ(s.MinYD, expected);
    EXPECT_FLOAT_EQ(s.MinY, expected);
    EXPECT_FLOAT_EQ(s.MaxY, 100);
}

TEST_F(PseudoSectionTest, TopographyNeedsAnAltitudeAtEveryPicket)
{
    const auto cells = grid(4, 3, [](int i, int j) { return 10.0f * i + j; });
    struct Case
    {
        std::vector<float> xs;
        std::vector<std::string> alti;
        bool topo;
        int array;
        bool topoExpected;
    };
    // Topography is refused when it is not asked, when the array code is 0 or out of range, when
    // there is only one electrode, or when any altitude text does not read as a number.
    const std::vector<Case> cases = {
        {{0, 30}, {"100", "70"}, true, 1, true},
        {{0, 30}, {"100", "70"}, false, 1, false},  // not asked
        {{0, 30}, {"100", "70"}, true, 0, false},   // no array code
        {{0, 30}, {"100", "70"}, true, 11, false},  // no such array code
        {{0}, {"100"}, true, 1, false},             // one electrode
        {{0, 30}, {"100", "abc"}, true, 1, false},  // an altitude that is not a number
        {{0, 10, 30}, {"100", "x", "70"}, true, 1, false},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        const Case &c = cases[k];
        setElectrodes(c.xs, c.alti);
        tPseudoSection t;
        give(t, Pk4, Ab3, cells, Rok, {}, c.topo, c.array);
        EXPECT_EQ(t.KeyUseTopo, c.topoExpected);
        // When refused, the vertical range falls back to the spacings: 1 at the top, 4 at the
        // bottom.
        if (!c.topoExpected) {
            EXPECT_EQ(t.MaxYD, 1);
            EXPECT_EQ(t.MinYD, 4);
        }
    }
}

// Checks both ownership modes of InitProf through the copy flag.
TEST_F(PseudoSectionTest, GridsAreTakenOverOrCopied)
{
    pProf p = newProf(), r = newProf();
    (*p)(2, 2) = 42;
    (*r)(2, 2) = 41;
    const tProf *pAddr = p.get();
    tABf AB{}, MN{};
    tPK PK{};
    AB[1] = 1;
    AB[2] = 2;
    PK[1] = 0;
    PK[2] = 10;
    // Copy false: the grids are taken over.
    s.InitProf(p, r, 2, 2, AB, MN, PK, Rok, NoSubset, false, 0, false);
    // Taken over: the section holds the caller's block, the caller gets fresh ones.
    EXPECT_EQ(s.ProfSect.get(), pAddr);
    EXPECT_EQ((*s.ProfS_Raw)(2, 2), 41);
    ASSERT_TRUE(p && r);
    // InitProf replaces the caller's pointers with new empty blocks, so p and r can be reused
    // right away.
    EXPECT_NE(p.get(), pAddr);
    EXPECT_TRUE(isEmptyCell((*p)(2, 2)));

    (*p)(1, 1) = 7;
    (*r)(1, 1) = 6;
    tPseudoSection c;
    // Copy true: the section gets its own copies and p keeps its content.
    c.InitProf(p, r, 2, 2, AB, MN, PK, Rok, NoSubset, false, 0, true);
    EXPECT_NE(c.ProfSect.get(), p.get());
    EXPECT_EQ((*c.ProfSect)(1, 1), 7);
    EXPECT_EQ((*c.ProfS_Raw)(1, 1), 6);
    EXPECT_EQ((*p)(1, 1), 7); // the caller keeps its grid
    EXPECT_EQ(c.nVESsect, 2);
    EXPECT_EQ(c.nABsect, 2);
}

// The short InitProf overload picks the section kind from the rok flag and Vari.IPMode rather than
// taking it as an argument.
TEST_F(PseudoSectionTest, FilterSectionsAreLogarithmicChargeabilityOrSigned)
{
    struct Case
    {
        bool rok, ipMode;
        tSectType kind;
        bool logR, ip;
    };
    const std::vector<Case> cases = {
        {true, false, Rok, true, false},
        {true, true, Rok, true, true},
        {false, true, Ip, false, true},
        {false, false, Dif, false, false}, // the resistivity filter's difference section
    };
    // Alternating signs; for the resistivity case the absolute values are stored, so every value
    // has a logarithm.
    const auto cells = grid(4, 3, [](int i, int j) { return (i % 2 ? -1.0f : 1.0f) * i * j; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rok);
        SCOPED_TRACE(c.ipMode);
        Vari.IPMode = c.ipMode;
        pProf p = newProf(), r = newProf();
        for (const Cell &e : cells)
            (*p)(e.i, e.j) = (*r)(e.i, e.j) = c.rok ? std::fabs(e.v) : e.v;
        tABf AB{}, MN{};
        tPK PK{};
        for (int k = 1; k <= 3; ++k)
            AB[k] = Ab3[k - 1];
        for (int k = 1; k <= 4; ++k)
            PK[k] = Pk4[k - 1];
        tPseudoSection f;
        // No subset, topography or array code is passed here; the assertions below check their
        // defaults.
        f.InitProf(p, r, 4, 3, AB, MN, PK, c.rok);
        EXPECT_EQ(f.fSecType, c.kind);
        EXPECT_EQ(f.KeyLogR, c.logR);
        EXPECT_EQ(f.KeyIP, c.ip);
        EXPECT_FALSE(f.KeyUseTopo);
        EXPECT_EQ(f.numbFile, NoSubset);
        EXPECT_FALSE(f.KeyEmpty);
        if (c.kind == Dif) {
            EXPECT_EQ(f.MinR, -f.MaxR);
        } else {
            EXPECT_GE(f.MinR, 0);
        }
        EXPECT_EQ(f.MinX, 0);
        EXPECT_EQ(f.MaxX, 30);
    }
}

TEST_F(PseudoSectionTest, ASectionOfRealReadingsGetsTheirRanges)
{
    // Wenner readings with resistivities between 50 and 150 (100 times 1 plus or minus a half
    // sine), so the expected ranges bracket 100.
    auto r = synth::wenner(24, 5, 6);
    for (auto &q : r)
        q.rho = 100 * (1 + 0.5f * std::sin((q.xA + q.xB) / 20));
    ASSERT_TRUE(synth::loadMeasured(r));
    long nAB = 0, nVES = 0;
    // Builds the measured section grids into Vari's temporary grids; nAB and nVES come back as the
    // number of spacings and of pickets.
    CreateOrvi_prof(*Vari.ProfTMP, *Vari.ProfTmp_2, Vari.KeyArray, -1, Vari.ABtmp, Vari.MNtmp, Vari.PkTMP, nAB,
                    nVES, false, false, 0, smResist);
    ASSERT_GT(nVES, 3);
    ASSERT_GT(nAB, 1);
    // Hands over Vari's grids without copying, together with the spacings and pickets that
    // CreateOrvi_prof filled.
    s.InitProf(Vari.ProfTMP, Vari.ProfTmp_2, static_cast<int>(nVES), static_cast<int>(nAB), Vari.ABtmp, Vari.MNtmp,
               Vari.PkTMP, Rok, 0, false, Vari.KeyArray, false);
    EXPECT_FALSE(s.KeyEmpty);
    EXPECT_EQ(s.MinX, Vari.PkTMP[1]);
    EXPECT_EQ(s.MaxX, Vari.PkTMP[nVES]);
    EXPECT_GT(s.MinR, 30);
    EXPECT_LT(s.MinR, 100);
    EXPECT_GT(s.MaxR, 100);
    EXPECT_LT(s.MaxR, 300);
}

// ------------------------------------------------------------ SelectScale

TEST_F(PseudoSectionTest, PlotAreaLeavesRoomForAxesLegendTitlesAndPickets)
{
    s.Font = font13();
    give(s, Pk4, Ab3, grid(4, 3, [](int i, int j) { return 10.0f * i * j; }), Rok);
    const QFontMetrics fm(s.Font);
    // Recomputed from the font: th is half the line height, rounded down after removing one pixel,
    // and tw is the width of six zeros, the room given to one axis of numbers.
    const int th = (fm.height() - 1) / 2, tw = fm.horizontalAdvance(QStringLiteral("000000"));
    struct Case
    {
        bool left, legend, right, title, names, pickets;
        int w, h;
        tSectType kind;
        int L, R, T, B;
        bool showLegend, showRight;
    };
    const int W = 600, H = 300;
    // Height of the picket axis row, one and a half th plus a pixel.
    const int pick = th + th / 2 + 1;
    // Under titles: the whole text line above the frame row.
    const int titled = std::max(2 * th + 1, TitleRows(fm) + 1);
    // In the default case the left axis takes th - 1 + tw, the right edge gives up th plus two tw
    // for the legend, and the bottom gives up th plus the picket row; a right axis takes one more
    // tw.
    const std::vector<Case> cases = {
        // the defaults: left axis, legend, file names, pickets
        {true, true, false, false, true, true, W, H, Rok, th - 1 + tw, W - th - 2 * tw, titled, H - th - pick,
         true, false},
        {false, false, false, false, false, false, W, H, Rok, th - 1, W - th, th, H - th, false, false},
        {true, true, true, true, false, true, W, H, Rok, th - 1 + tw, W - th - 3 * tw, titled, H - th - pick,
         true, true},
        {false, false, true, false, false, false, W, H, Rok, th - 1, W - th - tw, th, H - th, false, true},
        // IP-window sections: no title or picket rows
        {true, true, false, true, true, true, W, H, IPtimeSect, th - 1 + tw, W - th - 2 * tw, 1, H - 1, true,
         false},
        // a narrow window: the left axis fits, the legend and the right axis do not
        {true, true, true, false, false, true, 2 * tw + 2 * th + 40, H, Rok, th - 1 + tw, 2 * tw + th + 40, th,
         H - th - pick, false, false},
        // the legend does not fit, the right axis does
        {true, true, true, false, false, true, 3 * tw + 2 * th + 40, H, Rok, th - 1 + tw, 2 * tw + th + 40, th,
         H - th - pick, false, true},
        // a low window: no room for the picket axis
        {true, true, false, false, false, true, W, 2 * th + 50, Rok, th - 1 + tw, W - th - 2 * tw, th, 2 * th + 50 - th,
         true, false},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        const Case &c = cases[k];
        // The layout switches are globals; the fixture restores them after the test.
        SectGlobals.LeftAxis = c.left;
        SectGlobals.Legend = c.legend;
        SectGlobals.RightAxis = c.right;
        SectGlobals.KeyTitle = c.title;
        SectGlobals.KeyFileNames = c.names;
        SectGlobals.Pickets = c.pickets;
        s.fSecType = c.kind;
        s.SelectScale(c.w, c.h);
        EXPECT_EQ(s.th, th);
        EXPECT_EQ(s.tw, tw);
        EXPECT_EQ(s.Area.Left, c.L);
        EXPECT_EQ(s.Area.Right, c.R);
        EXPECT_EQ(s.Area.Top, c.T);
        EXPECT_EQ(s.Area.Bottom, c.B);
        EXPECT_EQ(s.KeyShowLegend, c.showLegend);
        EXPECT_EQ(s.KeyShowRight, c.showRight);
        // dLastx is th, plus one tw only when the right axis is shown.
        EXPECT_EQ(s.dLastx, th + (c.showRight ? tw : 0));
    }
}

// The legend and right-axis flags are kept per section, so laying out a narrow one after a wide
// one leaves the wide one's flags as they were.
TEST_F(PseudoSectionTest, TheLayoutOfOneSectionLeavesAnotherAlone)
{
    tPseudoSection wide, narrow;
    wide.Font = narrow.Font = font13();
    give(wide, Pk4, Ab3, grid(4, 3, [](int i, int j) { return 10.0f * i * j; }), Rok);
    give(narrow, Pk4, Ab3, grid(4, 3, [](int i, int j) { return 10.0f * i * j; }), Rok);
    SectGlobals.RightAxis = true;
    wide.SelectScale(800, 300);
    narrow.SelectScale(120, 300);
    EXPECT_TRUE(wide.KeyShowLegend);
    EXPECT_TRUE(wide.KeyShowRight);
    EXPECT_EQ(wide.dLastx, wide.th + wide.tw);
    EXPECT_FALSE(narrow.KeyShowLegend);
    EXPECT_FALSE(narrow.KeyShowRight);
}

TEST_F(PseudoSectionTest, CoordinatesMapTheRangesOntoThePlotArea)
{
    s.Font = font13();
    // Five spacings from 1 to 16, so the logarithmic midpoint is their geometric mean, 4.
    give(s, Pk4, {1, 2, 4, 8, 16}, grid(4, 5, [](int i, int j) { return 10.0f * i * j; }), Rok);
    for (bool logAxis : {false, true}) {
        SCOPED_TRACE(logAxis);
        s.KeyLog = logAxis;
        s.SelectScale(500, 300);
        const tArea a = s.Area;
        EXPECT_EQ(s.X0, 0);
        EXPECT_GT(s.ScaleX, 0);
        EXPECT_LT(s.ScaleY, 0);
        EXPECT_EQ(s.GetXcoord(0), a.Left);
        // The plot area is half-open: its last drawn column is Right - 1, and its last row Bottom
        // - 1.
        EXPECT_EQ(s.GetXcoord(30), a.Right - 1);
        EXPECT_NEAR(s.GetXcoord(15), (a.Left + a.Right - 1) / 2.0, 0.51);
        EXPECT_EQ(s.Getycoord(1), a.Top);
        EXPECT_EQ(s.Getycoord(16), a.Bottom - 1);
        // Half way down: spacing 8.5 on a linear axis, 4 (the geometric
        // mean of 1 and 16) on a logarithmic one.
        EXPECT_NEAR(s.Getycoord(logAxis ? 4.0f : 8.5f), (a.Top + a.Bottom - 1) / 2.0, 0.51);
        // Depth ticks within the spacings.
        ASSERT_GE(s.nl_Y, 2);
        for (int i = 1; i <= s.nl_Y; ++i) {
            EXPECT_GE(s.Lev_Y[i], 1 - 1e-4);
            EXPECT_LE(s.Lev_Y[i], 16 + 1e-4);
        }
        ASSERT_GE(s.nl_X, 2);
        EXPECT_GE(s.Lev_X[1], 0);
        EXPECT_LE(s.Lev_X[s.nl_X], 30);
        EXPECT_LE(s.nl_X, (a.Right - a.Left - 1) / s.tw + 1);
    }
    // Clamped at +-3000 pixels.
    EXPECT_EQ(s.GetXcoord(1e9f), 3000);
    EXPECT_EQ(s.GetXcoord(-1e9f), -3000);
    // On the logarithmic axis a tiny spacing maps far above the top and clamps to -3000.
    EXPECT_EQ(s.Getycoord(1e-30f), -3000); // log axis: far above the smallest spacing
    s.KeyLog = false;
    s.SelectScale(500, 300);
    EXPECT_EQ(s.Getycoord(1e9f), 3000);
    EXPECT_EQ(s.Getycoord(-1e9f), -3000);
    // A spacing with no logarithm goes to the far end.
    s.KeyLog = true;
    s.SelectScale(500, 300);
    // 0 and negative spacings have no logarithm; they are sent to the clamp limits at either end.
    EXPECT_EQ(s.Getycoord(0), -3000);
    EXPECT_EQ(s.Getycoord(-5), 3000);
}

TEST_F(PseudoSectionTest, TopographyAxisRunsFromTheHighestSurfaceDown)
{
    s.Font = font13();
    setElectrodes({0, 30}, {"100", "70"});
    give(s, Pk4, Ab3, grid(4, 3, [](int i, int j) { return 10.0f * i * j; }), Rok, {}, true, 1);
    ASSERT_TRUE(s.KeyUseTopo);
    // Under topography SelectScale clears KeyLog, and the vertical scale turns positive, the
    // opposite sign from the spacing axis.
    s.KeyLog = true; // the host's choice does not apply under topography
    s.SelectScale(500, 300);
    EXPECT_FALSE(s.KeyLog);
    EXPECT_GT(s.ScaleY, 0);
    EXPECT_EQ(s.Getycoord(100), s.Area.Top);
    EXPECT_EQ(s.Getycoord(s.MinY), s.Area.Bottom - 1);
}

// Reversal is done by X0 and a negative ScaleX, not by swapping MinX and MaxX, so it survives
// every new SelectScale.
TEST_F(PseudoSectionTest, ReversedProfileStaysReversedWhenResized)
{
    s.Font = font13();
    SectGlobals.KeyReverse = true;
    give(s, Pk4, Ab3, grid(4, 3, [](int i, int j) { return 10.0f * i * j; }), Rok);
    for (int w : {500, 700, 300}) {
        SCOPED_TRACE(w);
        s.SelectScale(w, 300);
        EXPECT_EQ(s.MinX, 0);
        EXPECT_EQ(s.MaxX, 30);
        EXPECT_EQ(s.X0, 30);
        EXPECT_LT(s.ScaleX, 0);
        EXPECT_EQ(s.GetXcoord(30), s.Area.Left);
        EXPECT_EQ(s.GetXcoord(0), s.Area.Right - 1);
        // XtoPK inverts GetXcoord: the left edge reads as picket position 30.
        EXPECT_NEAR(s.XtoPK(s.Area.Left), 30, 1e-4);
        // The ticks are still ascending positions.
        EXPECT_LT(s.Lev_X[1], s.Lev_X[2]);
    }
    SectGlobals.KeyReverse = false;
    s.SelectScale(500, 300);
    EXPECT_EQ(s.GetXcoord(0), s.Area.Left);
}

// With posting, the horizontal and vertical scales shrink so that one label fits beyond the last
// picket and below the deepest spacing, while the area's edges and origin stay put.
TEST_F(PseudoSectionTest, PostingLeavesRoomForALabelRightAndBelow)
{
    s.Font = font13();
    give(s, Pk4, Ab3, grid(4, 3, [](int i, int j) { return 10.0f * i * j; }), Rok);
    s.SelectScale(500, 300);
    const tArea a = s.Area;
    const double sx = s.ScaleX, sy = s.ScaleY;
    s.KeyPost = tPost::Post;
    s.SelectScale(500, 300);
    const QFontMetrics fm(s.Font);
    EXPECT_EQ(s.Area.Left, a.Left);
    EXPECT_EQ(s.Area.Right, a.Right);
    EXPECT_EQ(s.GetXcoord(0), a.Left);
    EXPECT_EQ(s.Getycoord(1), a.Top);
    // The span plus one label (at the old scale) fills the plot's width and height.
    const int w3 = fm.horizontalAdvance(QStringLiteral("000")), h0 = fm.height();
    // Worked check: the scale times the span, 30 m plus a three-digit label converted to metres at
    // the old scale, fills the width minus one.
    EXPECT_NEAR(s.ScaleX * (30 + w3 / sx), a.Right - a.Left - 1, 1e-3);
    // Vertically the span 1 - 4 is negative because the spacing axis runs downward; the label
    // height is h0 - 2.
    EXPECT_NEAR(s.ScaleY * ((h0 - 2) / sy + (1 - 4)), a.Bottom - a.Top - 1, 1e-3);
    EXPECT_LT(s.GetXcoord(30), a.Right - 1 - w3 / 2);
    EXPECT_LT(s.Getycoord(4), a.Bottom - 1 - (h0 - 2) / 2);
    // Not under topography.
    setElectrodes({0, 30}, {"100", "70"});
    tPseudoSection t;
    t.Font = s.Font;
    give(t, Pk4, Ab3, grid(4, 3, [](int i, int j) { return 10.0f * i * j; }), Rok, {}, true, 1);
    t.KeyPost = tPost::MapPost;
    t.SelectScale(500, 300);
    EXPECT_EQ(t.GetXcoord(30), t.Area.Right - 1);
    EXPECT_EQ(t.Getycoord(t.MinY), t.Area.Bottom - 1);
}

TEST_F(PseudoSectionTest, SignedLevelsAreCentredInThePalette)
{
    s.Font = font13();
    give(s, Pk4, Ab3, grid(4, 3, [](int i, int j) { return (i % 2 ? -1.0f : 1.0f) * 10 * i * j; }), Dif);
    struct Case
    {
        int colours;
        float maxR;
    };
    // Each case pairs a colour count with a symmetric maximum; nFillMax_ is restored by the
    // fixture.
    const std::vector<Case> cases = {{11, 100}, {11, 7}, {21, 100}, {21, 3}, {41, 55}, {17, 100}, {3, 10}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.colours);
        SCOPED_TRACE(c.maxR);
        nFillMax_ = c.colours;
        s.MinR = -c.maxR;
        s.MaxR = c.maxR;
        s.SelectScale(500, 300);
        ASSERT_GE(s.nl_rok, 2);
        ASSERT_LE(s.nl_rok, nFillMax_ - 1);
        // Unused colours are split evenly at both ends; for example 11 colours and 6 levels give a
        // shift of 2, sentinels at indices 1 and 2, levels at 3..8, and LevelAbove at 9.
        EXPECT_EQ(s.nLevelsShift, (nFillMax_ - s.nl_rok - 1) / 2);
        for (int i = 1; i <= s.nLevelsShift; ++i)
            EXPECT_EQ(s.LevRo[i], -1e20f);
        // The shifted levels ascend, symmetric about zero, and end in the sentinel.
        const int first = s.nLevelsShift + 1, last = s.nLevelsShift + s.nl_rok;
        for (int i = first; i < last; ++i)
            EXPECT_LT(s.LevRo[i], s.LevRo[i + 1]);
        EXPECT_FLOAT_EQ(s.LevRo[first], -s.LevRo[last]);
        EXPECT_EQ(s.LevRo[last + 1], LevelAbove);
        // Zero falls on the middle colour of an odd scale.
        if (nFillMax_ % 2 == 1 && s.nl_rok % 2 == 0) {
            // With an even number of symmetric levels, zero lies between the middle pair: band 6
            // of 11.
            EXPECT_EQ(LevelBand(s.LevRo, 0.0f), (nFillMax_ + 1) / 2);
        }
        // The smallest value takes the first colour after the unused ones.
        EXPECT_EQ(LevelBand(s.LevRo, -1e19f), first);
    }
}

// Whatever the range, kind or colour count, the levels plus the shift leave room for the
// LevelAbove sentinel inside the colour count.
TEST_F(PseudoSectionTest, ColourLevelsNeverOutnumberTheColours)
{
    s.Font = font13();
    struct Case
    {
        tSectType kind;
        float minR, maxR;
        int contur;
    };
    const std::vector<Case> cases = {
        {Rok, 1, 1e6f, 0}, {Rok, 1, 1e6f, 1}, {Rok, 0.001f, 1e30f, 0}, {Rok, 10, 11, 0},
        {Ip, -5, 1e5f, 0}, {Ip, 0, 0.001f, 0}, {Dif, -1e6f, 1e6f, 0}, {Dif, -0.1f, 3, 0},
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        const Case &c = cases[k];
        tPseudoSection t;
        t.Font = s.Font;
        give(t, Pk4, Ab3, grid(4, 3, [](int i, int j) { return 10.0f * i * j; }), c.kind);
        SectControls.ConturGroup = c.contur;
        // Colour counts from 3 to 101 are tried on each range; 3 leaves room for at most two
        // levels.
        for (int colours : {3, 4, 5, 11, 17, 101}) {
            SCOPED_TRACE(colours);
            nFillMax_ = colours;
            t.MinR = c.minR;
            t.MaxR = c.maxR;
            t.SelectScale(500, 300);
            EXPECT_GE(t.nl_rok, 1);
            EXPECT_LE(t.nl_rok, colours - 1);
            EXPECT_LE(t.nl_rok + t.nLevelsShift, colours - 1);
            EXPECT_EQ(t.LevRo[t.nl_rok + t.nLevelsShift + 1], LevelAbove);
        }
    }
}

TEST_F(PseudoSectionTest, ColourLevelsFollowTheKindOfSection)
{
    s.Font = font13();
    give(s, Pk4, Ab3, grid(4, 3, [](int i, int j) { return 10.0f * i * j; }), Rok);
    s.MinR = 10;
    s.MaxR = 1000;
    s.SelectScale(500, 300);
    // Logarithmic: rounded levels per decade, ratios, not steps.
    ASSERT_GE(s.nl_rok, 3);
    EXPECT_GE(s.LevRo[1], 10 - 1e-3);
    EXPECT_LE(s.LevRo[s.nl_rok], 1000 + 1e-2);
    // Rounded logarithmic levels have gaps that grow with the value.
    EXPECT_GT(s.LevRo[3] - s.LevRo[2], s.LevRo[2] - s.LevRo[1]);
    // "Min-max": uniform in the logarithm from the minimum to the maximum.
    SectControls.ConturGroup = 1;
    s.SelectScale(500, 300);
    // In the min-max group there is one level per colour boundary, nFillMax_ - 1 in all, spaced by
    // a constant ratio.
    EXPECT_EQ(s.nl_rok, nFillMax_ - 1);
    EXPECT_FLOAT_EQ(s.LevRo[1], 10);
    EXPECT_FLOAT_EQ(s.LevRo[s.nl_rok], 1000);
    EXPECT_NEAR(s.LevRo[2] / s.LevRo[1], s.LevRo[3] / s.LevRo[2], 1e-3);
    EXPECT_EQ(s.nLevelsShift, 0);
}

// ---------------------------------------------------------------- "Edit levels"

TEST_F(PseudoSectionTest, EditLevelsWithTheMinimumNotBelowTheMaximumChangesNothing)
{
    // ApplyLevels must refuse any pair it cannot use and leave the range, the log flag and KeyInit
    // as they were.
    give(s, Pk4, Ab3, grid(4, 3, [](int i, int j) { return 10.0f * i * j; }), Rok);
    s.KeyInit = false;
    const float mn = s.MinR, mx = s.MaxR;
    // The pairs cover a minimum above or equal to the maximum, a non-number, an infinite maximum,
    // one too large for float, and a maximum equal to the minimum once rounded to float.
    for (auto [a, b] : std::vector<std::pair<double, double>>{{50, 10}, {10, 10}, {NAN, 10}, {1, INFINITY}, {1, 1e300}, {1, 1 + 1e-12}}) {
        SCOPED_TRACE(a);
        EXPECT_FALSE(s.ApplyLevels(a, b, true));
        EXPECT_FALSE(s.ApplyLevels(a, b, false));
        EXPECT_EQ(s.MinR, mn);
        EXPECT_EQ(s.MaxR, mx);
        EXPECT_TRUE(s.KeyLogR);
        EXPECT_FALSE(s.KeyInit);
    }
}

TEST_F(PseudoSectionTest, EditLevelsToLinearKeepsAResistivitySectionWithItsRange)
{
    s.Font = font13();
    give(s, Pk4, Ab3, grid(4, 3, [](int i, int j) { return 10.0f * i * j; }), Rok);
    s.KeyInit = false;
    // "Logarithm" checked with a minimum of 0: linear levels.
    ASSERT_TRUE(s.ApplyLevels(0, 100, true));
    EXPECT_FALSE(s.KeyLogR);
    EXPECT_EQ(s.fSecType, Rok);
    EXPECT_TRUE(s.KeyInit);
    EXPECT_EQ(s.MinR, 0);
    EXPECT_EQ(s.MaxR, 100);
    s.SelectScale(500, 300);
    EXPECT_EQ(s.MinR, 0); // not replaced by -maximum
    EXPECT_EQ(s.nLevelsShift, 0);
    ASSERT_GE(s.nl_rok, 3);
    EXPECT_GE(s.LevRo[1], 0);
    EXPECT_LE(s.LevRo[s.nl_rok], 100);
    EXPECT_FLOAT_EQ(s.LevRo[3] - s.LevRo[2], s.LevRo[2] - s.LevRo[1]);
    // A new automatic range (a filter changed the grid) is linear too and
    // not below 0: values 10 i j, mean 50, two deviations reach below 0.
    s.MinMax();
    double S = 0, Q = 0;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 3; ++j) {
            S += 10.0 * i * j;
            Q += 100.0 * i * j * i * j;
        }
    // S = 10 * 10 * 6 = 600 and Q = 100 * 30 * 14 = 42000, so the deviation is sqrt((504000 -
    // 360000) / 132) = 33.03; mean 50 less two deviations is -16.1, clamped to 0, and the maximum
    // is 116.1.
    const double sd = std::sqrt((12 * Q - S * S) / 12 / 11);
    EXPECT_NEAR(s.MaxRD, S / 12 + 2 * sd, 1e-3);
    EXPECT_EQ(s.MinRD, 0);
    EXPECT_EQ(s.MinR, 0);
    EXPECT_EQ(s.MaxR, s.MaxRD);
    // And back to logarithmic.
    ASSERT_TRUE(s.ApplyLevels(5, 500, true));
    EXPECT_TRUE(s.KeyLogR);
    EXPECT_EQ(s.MinR, 5);
    EXPECT_EQ(s.MaxR, 500);
    // A chargeability section may become logarithmic.
    tPseudoSection c;
    give(c, Pk4, Ab3, grid(4, 3, [](int i, int j) { return 1.0f * i * j; }), Ip);
    ASSERT_TRUE(c.ApplyLevels(1, 20, true));
    EXPECT_TRUE(c.KeyLogR);
    ASSERT_TRUE(c.ApplyLevels(-1, 20, true));
    EXPECT_FALSE(c.KeyLogR);
}

// ------------------------------------------------------------------- the pick

TEST_F(PseudoSectionTest, PickFindsTheRightPicketOfTheIntervalHoldingTheColumn)
{
    // Uneven pickets at 0, 10, 25 and 30 check that the pick follows positions, not picket
    // indexes.
    give(s, {0, 10, 25, 30}, Ab3, grid(4, 3, [](int i, int j) { return 10.0f * i * j; }), Rok);
    // 2 pixels per metre from column 100.
    s.Area.Left = 100;
    s.ScaleX = 2;
    s.X0 = 0;
    struct Case
    {
        int X, picket;
    };
    // The result is the right-hand picket of the interval that holds the column; a column on a
    // picket begins the next interval, and columns left of the first or on and beyond the last
    // give 0.
    const std::vector<Case> cases = {
        {99, 0},   // left of the first picket
        {100, 2},  // on the first picket
        {119, 2},  // 9.5 m
        {120, 3},  // on picket 2: the next interval
        {149, 3},  // 24.5 m
        {150, 4},  // on picket 3
        {159, 4},  // 29.5 m
        {160, 0},  // on the last picket
        {300, 0},  // beyond it
    };
    for (const Case &c : cases)
        EXPECT_EQ(s.PicketAt(c.X), c.picket) << c.X;
    // Reversed: the last picket at the left edge.
    s.X0 = 30;
    s.ScaleX = -2;
    EXPECT_EQ(s.PicketAt(100), 0);
    EXPECT_EQ(s.PicketAt(101), 4);  // 29.5 m
    EXPECT_EQ(s.PicketAt(110), 4);  // 25 m: picket 3 begins the last interval
    EXPECT_EQ(s.PicketAt(111), 3);  // 24.5 m
    EXPECT_EQ(s.PicketAt(160), 2);  // 0 m
    EXPECT_EQ(s.PicketAt(161), 0);
}

// ------------------------------------------------------------ posted values

TEST_F(PseudoSectionTest, PostedValuesInEachForm)
{
    struct Case
    {
        float v;
        tValue k;
        const char *text;
    };
    // Auto keeps about four significant figures, t2 rounds to two and t1 to one, keeping the sign;
    // very large numbers switch to exponent form, and No gives an empty text.
    const std::vector<Case> cases = {
        {1234.5f, tValue::Auto, "1235"}, {1234.5f, tValue::t2, "1200"}, {1234.5f, tValue::t1, "1000"},
        {-1234.5f, tValue::t2, "-1200"}, {-1234.5f, tValue::t1, "-1000"}, {0.0567f, tValue::Auto, "0.0567"},
        {0.0567f, tValue::t2, "0.057"},  {0.0567f, tValue::t1, "0.06"},   {96, tValue::t2, "96"},
        {9.6f, tValue::t1, "10"},        {99.96f, tValue::t2, "100"},    {25, tValue::t1, "20"},
        {35, tValue::t1, "40"},          {12.34f, tValue::Auto, "12.3"},  {0, tValue::t2, "0"},
        {0, tValue::t1, "0"},            {3e7f, tValue::t1, "3.0E+7"},   {12.34f, tValue::No, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tPseudoSection::PostedValue(c.v, c.k), c.text) << c.v << " " << static_cast<int>(c.k);
}

// --------------------------------------------------------------- "Save data"

TEST_F(PseudoSectionTest, SavedDataOfAResistivitySectionWithTopography)
{
    // The fourth filled cell has no measured value, so it has no row; the logarithm column is
    // written only for the logarithmic kind, with trailing zeros trimmed.
    setElectrodes({0, 30}, {"100", "70"});
    // The filled grid has a value the measured one has not: not written.
    give(s, {5, 10}, {1, 2}, {{1, 1, 100}, {1, 2, 200}, {2, 1, 150}, {2, 2, 170}}, Rok,
         {{1, 1, 100}, {1, 2, 200}, {2, 1, 150}}, true, 1);
    EXPECT_EQ(s.SaveDataText(), "X\tPs.Z\tAlti\tP\tLog(P)\r\n"
                                "5\t1\t94\t100\t2\r\n"
                                "5\t2\t93\t200\t2.301\r\n"
                                "10\t1\t89\t150\t2.1761\r\n");
}

TEST_F(PseudoSectionTest, SavedDataOfALogarithmicSectionWithValuesOfZeroOrBelow)
{
    // Without topography Alti is minus the spacing, and a value of 0 leaves its logarithm field
    // empty while the row is still written.
    give(s, {0, 10}, {1}, {{1, 1, 0}, {2, 1, 10}}, Rok, {{1, 1, 0}, {2, 1, 10}});
    // No altitudes: 0 minus the spacing; the logarithm of 0 is left empty.
    EXPECT_EQ(s.SaveDataText(), "X\tPs.Z\tAlti\tP\tLog(P)\r\n"
                                "0\t1\t-1\t0\t\r\n"
                                "10\t1\t-1\t10\t1\r\n");
}

// 123456 is written in full, not in the rounded display form.
TEST_F(PseudoSectionTest, SavedDataKeepsTheFiguresOfLargeValues)
{
    // The display form would write "1.2346E+5"; the file keeps every figure.
    give(s, {0, 10}, {1}, {{1, 1, 123456}, {2, 1, 10}}, Rok, {{1, 1, 123456}, {2, 1, 10}});
    EXPECT_EQ(s.SaveDataText(), "X\tPs.Z\tAlti\tP\tLog(P)\r\n"
                                "0\t1\t-1\t123456\t5.0915\r\n"
                                "10\t1\t-1\t10\t1\r\n");
}

// The difference section writes every filled cell; the chargeability section below writes only its
// measured cells, without a logarithm column.
TEST_F(PseudoSectionTest, SavedDataOfDifferenceAndChargeabilitySections)
{
    // Differences: the filled grid's cells.
    give(s, {0, 10}, {1.5f, 3}, {{1, 1, -2.5f}, {2, 1, 4}, {2, 2, 0.125f}}, Dif, {{1, 1, -2.5f}});
    EXPECT_EQ(s.SaveDataText(), "X\tPs.Z\tAlti\tP\r\n"
                                "0\t1.5\t-1.5\t-2.5\r\n"
                                "10\t1.5\t-1.5\t4\r\n"
                                "10\t3\t-3\t0.125\r\n");
    // Chargeability: the measured cells, no logarithm.
    tPseudoSection c;
    give(c, {0, 10}, {1.5f, 3}, {{1, 1, -2.5f}, {2, 1, 4}, {2, 2, 0.125f}}, Ip, {{2, 2, 0.125f}});
    EXPECT_EQ(c.SaveDataText(), "X\tPs.Z\tAlti\tP\r\n"
                                "10\t3\t-3\t0.125\r\n");
}

} // namespace
