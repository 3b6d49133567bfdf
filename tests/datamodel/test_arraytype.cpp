/*
 * Tests how electrode layouts are classified into array codes, and the datum, spacing and dipole
 * length each reading gets. It also covers rounding, geometric factors and apparent resistivities,
 * the marking of bad readings, and building electrodes from protocols. Each test starts from a
 * reset Vari and an empty list of pending bad geometry. A ScriptedPrompter, installed for the
 * fixture's lifetime, collects every message, so a test can require none or exactly one. Readings
 * come from the synth helpers or TmpQuadro. FindTypeofArray, FindTypeofArrayNW, Analyze or
 * MakeElectrodeFromTMPQaadro then run, and their results are read back from Vari.Data, Vari.Quadro
 * and ArraysSet.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "datamodel/ArrayType.h"
#include "datamodel/Derive.h"
#include "datamodel/QuadroReadings.h"
#include "platform/Prompter.h"
#include "support/synthetic.h"

namespace {

constexpr float Absent = AbsentCoord;
constexpr double TwoPi = 6.283185307179586;

class ArrayTypeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        // Clearing the pending coincident-electrode list before each test and again in TearDown
        // keeps one test's readings out of another test's message.
        forgetBadGeometry();
    }
    void TearDown() override { forgetBadGeometry(); }
    ScriptedPrompter prompts;
    // scope is declared after prompts and so is destroyed first, while the prompter it points at
    // still exists.
    PrompterScope scope{&prompts};
};

// ---------------------------------------------------------------- classification

struct Layout
{
    const char *name;
    float a, b, m, n; // Absent for an unused B or N
    tPoleDipoleRef ref;
    tAsymmetric asym;
    // code is the expected KeyArr1; xi, ri and mn are the expected datum, spacing and dipole
    // length.
    int code;
    float xi, ri, mn;
};

class ClassifyTest : public ArrayTypeTest, public ::testing::WithParamInterface<Layout>
{
};

TEST_P(ClassifyTest, CodeDatumSpacingAndDipole)
{
    const Layout &L = GetParam();
    Vari.Options.PoleDipoleRef = L.ref;
    Vari.Options.Asymmetrical = L.asym;
    synth::fillMeasured({{L.a, L.b, L.m, L.n}});
    ASSERT_TRUE(FindTypeofArray(1));
    const tData1 &r = Vari.Data[1];
    EXPECT_EQ(r.KeyArr1, L.code);
    EXPECT_FLOAT_EQ(r.xi, L.xi);
    EXPECT_FLOAT_EQ(r.ri, L.ri);
    EXPECT_FLOAT_EQ(r.MN_i, L.mn);
    // Every classified code is also recorded in ArraysSet, and a valid layout shows no message.
    EXPECT_TRUE(ArraysSet.test(static_cast<std::size_t>(L.code)));
    EXPECT_TRUE(prompts.shown.empty());
}

using R = tPoleDipoleRef;
using As = tAsymmetric;
// Traced examples. Wenner A0 M10 N20 B30 gives datum 15, spacing 10, dipole 10. Schlumberger A0
// M14 N16 B30 gives spacing AB/2 = 15 and dipole 2. For pole-dipole A0 M10 N12, the reference
// moves the datum to the MN centre 11, to 6 halfway between A and N, or to A itself; the spacing
// stays 11, and reversed with A at 20 it is 9. ForceDipoleDipole also turns a true dipole-dipole
// into code 8.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ClassifyTest,
    ::testing::Values(
        Layout{"Wenner", 0, 30, 10, 20, R::MN, As::Gradient, 3, 15, 10, 10},
        Layout{"Schlumberger", 0, 30, 14, 16, R::MN, As::Gradient, 2, 15, 15, 2},
        Layout{"ReciprocalSchlumberger", 14, 16, 0, 30, R::MN, As::Gradient, 2, 15, 15, 2},
        Layout{"DipoleDipole", 0, 10, 30, 40, R::MN, As::Gradient, 6, 20, 15, 10},
        Layout{"WennerBeta", 0, 10, 20, 30, R::MN, As::Gradient, 7, 15, 10, 10},
        Layout{"ForwardPoleDipoleMN", 0, Absent, 10, 12, R::MN, As::Gradient, 4, 11, 11, 2},
        Layout{"ForwardPoleDipoleCenter", 0, Absent, 10, 12, R::Center, As::Gradient, 4, 6, 11, 2},
        Layout{"ForwardPoleDipoleA", 0, Absent, 10, 12, R::A, As::Gradient, 4, 0, 11, 2},
        Layout{"ReversePoleDipoleMN", 20, Absent, 10, 12, R::MN, As::Gradient, 5, 11, 9, 2},
        Layout{"ReversePoleDipoleCenter", 20, Absent, 10, 12, R::Center, As::Gradient, 5, 16, 9, 2},
        Layout{"ReversePoleDipoleA", 20, Absent, 10, 12, R::A, As::Gradient, 5, 20, 9, 2},
        Layout{"PolePole", 0, Absent, 5, Absent, R::MN, As::Gradient, 1, 2.5f, 5, 5},
        Layout{"AsymmetricGradient", 0, 30, 5, 7, R::MN, As::Gradient, 8, 6, 6, 2},
        Layout{"AsymmetricGradient2", 0, 30, 5, 7, R::MN, As::Gradient2, 8, 6, 15, 2},
        Layout{"AsymmetricForceDD", 0, 30, 5, 7, R::MN, As::ForceDipoleDipole, 8, 10.5f, 4.5f, 2},
        Layout{"ForceDDBlocksDipoleDipole", 0, 10, 30, 40, R::MN, As::ForceDipoleDipole, 8, 20, 15, 10},
        Layout{"ForcePDLeavesClassification", 0, 30, 5, 7, R::MN, As::ForcePD, 8, 6, 6, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ArrayTypeTest, ClassificationKeepsStoredPositionsAndFillsPoleElectrodes)
{
    // The three readings are a reciprocal Schlumberger (the current pair inside the potential
    // pair), a pole-pole and a pole-dipole.
    synth::fillMeasured({synth::q4(14, 16, 0, 30), synth::pp(0, 5), synth::pd(0, 10, 12)});
    for (long i = 1; i <= 3; ++i)
        ASSERT_TRUE(FindTypeofArray(i));
    const tData1 &rec = Vari.Data[1];
    EXPECT_EQ(rec.xA, 14);
    EXPECT_EQ(rec.xB, 16);
    EXPECT_EQ(rec.xM, 0);
    EXPECT_EQ(rec.xN, 30);
    EXPECT_EQ(Vari.Data[2].xB, 0); // pole-pole: B at A, N at M
    EXPECT_EQ(Vari.Data[2].xN, 5);
    EXPECT_EQ(Vari.Data[3].xB, 0); // pole-dipole: B at A
}

TEST_F(ArrayTypeTest, WrongElectrodeCountFailsWithMessageAndLeavesReading)
{
    synth::fillMeasured({synth::q4(0, 30, 10, 20)});
    // Five electrodes is a count no layout has. The earlier KeyArr1 of 6 is set so the test can
    // see that the failure leaves it as it was.
    Vari.Data[1].nElectrodes = 5;
    Vari.Data[1].KeyArr1 = 6;
    EXPECT_FALSE(FindTypeofArray(1));
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"No nElectrodes in data!"});
    EXPECT_EQ(Vari.Data[1].KeyArr1, 6);
    EXPECT_FALSE(ArraysSet.any());
}

TEST_F(ArrayTypeTest, ClassificationRoundsDatumSpacingAndDipole)
{
    Vari.Options.Rounding = tRounding::PlusHalfMeter;
    // The datum and spacing both come out at 11.35 before rounding; the dipole is 12.5 − 10.2 =
    // 2.3.
    synth::fillMeasured({synth::pd(0, 10.2f, 12.5f)});
    ASSERT_TRUE(FindTypeofArray(1));
    EXPECT_FLOAT_EQ(Vari.Data[1].xi, 11.5f);  // 11.35 on the half metre
    EXPECT_FLOAT_EQ(Vari.Data[1].ri, 11.5f);
    EXPECT_FLOAT_EQ(Vari.Data[1].MN_i, 2.0f); // the dipole is rounded to the metre
}

// ---------------------------------------------------------------- asymmetric pole-dipole

struct NWCase
{
    const char *name;
    float a, b, m, n;
    tSymmetricPD sym;
    int code;
    // xA and xM are where A and M stand after the reading is oriented.
    float xA, xM, xi, ri;
};

class NWTest : public ArrayTypeTest, public ::testing::WithParamInterface<NWCase>
{
};

TEST_P(NWTest, OrientsAndClassifies)
{
    const NWCase &c = GetParam();
    Vari.Options.SymmetricAsPD = c.sym;
    synth::fillMeasured({synth::q4(c.a, c.b, c.m, c.n)});
    ASSERT_TRUE(FindTypeofArrayNW(1));
    const tData1 &r = Vari.Data[1];
    EXPECT_EQ(r.KeyArr1, c.code);
    EXPECT_FLOAT_EQ(r.xA, c.xA);
    EXPECT_FLOAT_EQ(r.xM, c.xM);
    EXPECT_FLOAT_EQ(r.xi, c.xi);
    EXPECT_FLOAT_EQ(r.ri, c.ri);
}

// Traced examples. Listing the far current electrode first (A100 B0) gives the same result as
// Forward. In Reverse, A becomes the current electrode at 100 next to the dipole and M the
// potential electrode at 90 nearest it, so the datum is 89 and the spacing 11. A symmetric layout
// becomes code 10 under Schl_A_MNB and code 9 under Schl_AMN_B, with the same datum and spacing.
INSTANTIATE_TEST_SUITE_P(
    Cases, NWTest,
    ::testing::Values(NWCase{"Forward", 0, 100, 10, 12, tSymmetricPD::Schl_A_MNB, 9, 0, 10, 11, 11},
                      NWCase{"FarCurrentFirst", 100, 0, 10, 12, tSymmetricPD::Schl_A_MNB, 9, 0, 10, 11, 11},
                      NWCase{"Reverse", 0, 100, 90, 88, tSymmetricPD::Schl_A_MNB, 10, 100, 90, 89, 11},
                      NWCase{"SymmetricAsMNB", 0, 30, 14, 16, tSymmetricPD::Schl_A_MNB, 10, 0, 14, 15, 15},
                      NWCase{"SymmetricAsAMN", 0, 30, 14, 16, tSymmetricPD::Schl_AMN_B, 9, 0, 14, 15, 15}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- rounding

TEST_F(ArrayTypeTest, RoundOffByOptionHalvesAwayFromZero)
{
    struct C { tRounding mode; float x, want; };
    // Halves go away from zero: 3.5 → 4, 4.5 → 5, −2.5 → −3. PlusHalfMeter rounds to the nearest n
    // + 0.5, so 2.0 (halfway between 1.5 and 2.5) gives 2.5 and 1.9 gives 1.5. Centimeter takes
    // 0.125 to 0.13.
    const C cases[] = {
        {tRounding::None, 2.345f, 2.345f},       {tRounding::Meter, 2.3f, 2},
        {tRounding::Meter, 3.5f, 4},             {tRounding::Meter, 4.5f, 5},
        {tRounding::Meter, -2.5f, -3},           {tRounding::HalfMeter, 2.3f, 2.5f},
        {tRounding::HalfMeter, 2.2f, 2},         {tRounding::PlusHalfMeter, 2.3f, 2.5f},
        {tRounding::PlusHalfMeter, 2.0f, 2.5f},  {tRounding::PlusHalfMeter, 1.9f, 1.5f},
        {tRounding::Decemeter, 1.25f, 1.3f},     {tRounding::Decemeter, 1.34f, 1.3f},
        {tRounding::Centimeter, 0.125f, 0.13f},  {tRounding::Centimeter, 10.004f, 10.0f},
    };
    for (const C &c : cases) {
        Vari.Options.Rounding = c.mode;
        EXPECT_FLOAT_EQ(RoundOff(c.x), c.want) << "mode " << static_cast<int>(c.mode) << " x " << c.x;
    }
}

// ---------------------------------------------------------------- resistivities

TEST_F(ArrayTypeTest, AppResistivityByElectrodeCount)
{
    // The result is the absolute value of the first argument times the factor for the electrode
    // count. Two electrodes give 2π·AM, here 2·2π·5. Three give 2π/(1/AM − 1/AN). Four in a Wenner
    // layout with a = 10 give 2π·10.
    EXPECT_NEAR(CalcAppResistivity(2, 0, 0, 5, 0, 2), 2 * 5 * TwoPi, 1e-3);
    EXPECT_NEAR(CalcAppResistivity(-1, 0, 0, 10, 12, 3), TwoPi / (1.0 / 10 - 1.0 / 12), 1e-2);
    EXPECT_NEAR(CalcAppResistivity(1, 0, 30, 10, 20, 4), TwoPi * 10, 1e-3); // Wenner: 2 pi a
    EXPECT_NEAR(CalcAppResistivity(-1, 0, 30, 10, 20, 4), TwoPi * 10, 1e-3); // always positive
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ArrayTypeTest, AppResistivityWrongCountEmptiesStatus)
{
    Vari.Status = 3.5f;
    // An electrode count of 5 returns 0, clears Status and shows a message.
    EXPECT_EQ(CalcAppResistivity(1, 0, 30, 10, 20, 5), 0);
    EXPECT_EQ(Vari.Status, 0);
    EXPECT_EQ(prompts.last(), "Error in number of electrodes by calculation of apparent resistivity");
}

TEST_F(ArrayTypeTest, CoincidentElectrodesMarkReadingBadWithOneMessage)
{
    synth::fillMeasured({synth::q4(0, 30, 10, 20), synth::q4(0, 30, 0, 20), synth::pd(0, 10, 10),
                         synth::q4(0, 30, 10, 20)});
    // The seventh argument names the reading that a zero factor marks bad; the message waits until
    // flushBadGeometry.
    EXPECT_EQ(CalcAppResistivity(1, 0, 30, 0, 20, 4, 2), 0);   // A = M
    EXPECT_EQ(CalcAppResistivity(1, 0, 0, 10, 10, 3, 3), 0);   // M = N: 1/AM - 1/AN = 0
    EXPECT_GT(CalcAppResistivity(1, 0, 30, 10, 20, 4, 4), 0);
    EXPECT_TRUE(prompts.shown.empty()); // named once, at the end of the load
    EXPECT_EQ(Vari.Data[2].er, erBad);
    EXPECT_EQ(Vari.Data[3].er, erBad);
    EXPECT_EQ(Vari.Data[4].er, 0);
    // One flush names every pending reading in a single message and empties the list.
    flushBadGeometry();
    EXPECT_EQ(prompts.texts(),
              std::vector<std::string>{
                  "Readings 2, 3: coincident electrodes, no geometric factor. The readings are marked bad."});
    flushBadGeometry(); // nothing pending: no second message
    EXPECT_EQ(prompts.shown.size(), 1u);
}

TEST_F(ArrayTypeTest, CalcRokMarksAndResistivities)
{
    synth::fillMeasured({synth::q4(0, 30, 10, 20), synth::q4(0, 30, 10, 20), synth::q4(0, 30, 10, 20),
                         synth::q4(0, 30, 10, 20), synth::q4(0, 30, 10, 20), synth::q4(0, 30, 10, 20)},
                        3);
    Vari.viePP.resize(6);
    Vari.Quadro.resize(6);
    // Rho_A is V / i × K, so 50 / 2 × 62.83 for the good reading. The other five each break one
    // rule: zero current, negative V, a raw quality below 0 or above 255, and a resistivity below
    // 0.001.
    const struct { float V, i; std::int16_t err; } raw[6] = {
        {50, 0, 3}, {50, 2, 5}, {-50, 2, 5}, {50, 2, -4}, {50, 2, 300}, {1e-6f, 2, 0}};
    for (long k = 1; k <= 6; ++k) {
        Vari.viePP[k].V = raw[k - 1].V;
        Vari.viePP[k].i = raw[k - 1].i;
        Vari.viePP[k].err = raw[k - 1].err;
        Vari.Quadro[k].K = 62.83f;
    }
    CalcRok();
    // data() points at reading 1, so d[k − 1] is Vari.Data[k].
    const tData1 *d = Vari.Data.data();
    EXPECT_EQ(d[0].er, erBad); // zero current
    EXPECT_EQ(d[0].Idata, -1);
    EXPECT_EQ(d[0].Vdata, -1);
    EXPECT_EQ(d[0].Rho_A, -1);
    EXPECT_EQ(d[1].er, 5);
    EXPECT_FLOAT_EQ(d[1].Rho_A, 25 * 62.83f);
    EXPECT_EQ(d[1].Vdata, 50);
    EXPECT_EQ(d[2].er, erBad); // negative resistivity without the absolute-value flag
    EXPECT_EQ(d[3].er, erBad); // negative raw quality
    EXPECT_EQ(d[4].er, erBad); // raw quality above 255
    EXPECT_EQ(d[5].er, erBad); // below 0.001 ohm-m
    // Five of the six readings are bad; only reading 2 passes.
    EXPECT_EQ(Vari.NBadData, 5);

    // With Sign.Flag set, the negative resistivity of reading 3 is taken as its absolute value, so
    // the reading turns good with 25 × 62.83.
    Vari.Sign.Flag = 1;
    CalcRok();
    EXPECT_EQ(Vari.Data[3].er, 5);
    EXPECT_FLOAT_EQ(Vari.Data[3].Rho_A, 25 * 62.83f);
}

// ---------------------------------------------------------------- sequences

tDispositif Q(int a, int b, int m, int n) { return tDispositif{static_cast<std::int16_t>(a), static_cast<std::int16_t>(b),
                                                               static_cast<std::int16_t>(m), static_cast<std::int16_t>(n), 1, 1}; }

TEST_F(ArrayTypeTest, AnalyzeWennerSequence)
{
    // The expected numbers place electrode k at x = 10(k − 1): Q(1, 4, 2, 3) is A0 M10 N20 B30,
    // and Q(1, 7, 3, 5) is A0 M20 N40 B60, with a = 20.
    synth::fillSequence(10, 10, {Q(1, 4, 2, 3), Q(2, 5, 3, 4), Q(1, 7, 3, 5)});
    ASSERT_TRUE(Analyze(false));
    EXPECT_EQ(Vari.KeyArray, 3);
    EXPECT_EQ(Vari.Ndata, 3);
    EXPECT_EQ(Vari.nLastFiles, 1);
    EXPECT_FLOAT_EQ(Vari.Data[1].ri, 10);
    EXPECT_FLOAT_EQ(Vari.Data[1].xi, 15);
    EXPECT_FLOAT_EQ(Vari.Data[3].ri, 20);
    EXPECT_FLOAT_EQ(Vari.Data[3].MN_i, 20);
    // Readings of a sequence have no measured value yet, and each keeps its sequence number.
    EXPECT_EQ(Vari.Data[2].er, erNoValue);
    EXPECT_EQ(Vari.Data[2].nDatai, 2);
    // The three readings have datums 15, 25 and 30, so there are three distinct points.
    EXPECT_EQ(Vari.nVES, 3);
}

TEST_F(ArrayTypeTest, AnalyzeWennerBetaKeepsElectrodeOrder)
{
    // Q(1, 2, 3, 4) is A0 B10 M20 N30, the Wenner-beta order, giving code 7.
    synth::fillSequence(10, 10, {Q(1, 2, 3, 4), Q(2, 3, 4, 5), Q(1, 3, 5, 7)});
    ASSERT_TRUE(Analyze(false));
    EXPECT_EQ(Vari.KeyArray, 7);
    EXPECT_FLOAT_EQ(Vari.Data[1].ri, 10);
    EXPECT_FLOAT_EQ(Vari.Data[1].xi, 15);
    EXPECT_FLOAT_EQ(Vari.Data[3].ri, 20);
    // The set test runs on copies: A and B stay as the quadripoles give them.
    EXPECT_EQ(Vari.Data[1].xA, 0);
    EXPECT_EQ(Vari.Data[1].xB, 10);
    EXPECT_EQ(Vari.Quadro[1].eA, 1);
}

TEST_F(ArrayTypeTest, AnalyzeComparesDistancesWithTolerance)
{
    // AM = 14, NB = 14.0005: one Schlumberger set, not asymmetric.
    synth::fillSequence(4, 1, {Q(1, 4, 2, 3)});
    Vari.Electrode[1].x = 0;
    Vari.Electrode[2].x = 14;
    Vari.Electrode[3].x = 16;
    Vari.Electrode[4].x = 30.0005f;
    ASSERT_TRUE(Analyze(false));
    // Code 2 (Schlumberger) is chosen because 14 and 14.0005 count as equal distances.
    EXPECT_EQ(Vari.KeyArray, 2);
}

TEST_F(ArrayTypeTest, AnalyzeOtherSets)
{
    struct C { std::vector<tDispositif> q; int code; float ri, xi, mn; };
    const C cases[] = {
        {{Q(1, 0, 2, 0)}, 1, 10, 5, 0},           // pole-pole: MN_i 0 from numbers
        {{Q(1, 0, 3, 4)}, 4, 25, 25, 10},         // forward pole-dipole
        {{Q(0, 6, 3, 4)}, 5, 25, 25, 10},         // B as the pole beyond the dipole
        {{Q(1, 2, 4, 5)}, 6, 15, 20, 10},         // dipole-dipole
        {{Q(1, 8, 2, 4)}, 8, 20, 20, 20},         // asymmetric
        {{Q(3, 4, 1, 6)}, 2, 25, 25, 10},         // reciprocal Schlumberger
    };
    for (const C &c : cases) {
        Vari.reset();
        synth::fillSequence(10, 10, c.q);
        ASSERT_TRUE(Analyze(false));
        EXPECT_EQ(Vari.KeyArray, c.code) << c.code;
        EXPECT_FLOAT_EQ(Vari.Data[1].ri, c.ri) << c.code;
        EXPECT_FLOAT_EQ(Vari.Data[1].xi, c.xi) << c.code;
        EXPECT_FLOAT_EQ(Vari.Data[1].MN_i, c.mn) << c.code;
    }
    // The reciprocal exchange is undone: stored positions as the quadripole.
    EXPECT_EQ(Vari.Data[1].xA, 20);
    EXPECT_EQ(Vari.Data[1].xM, 0);
}

TEST_F(ArrayTypeTest, AnalyzeClassifiesEveryQuadripoleByItsOwnGeometry)
{
    struct Want { int code; float xi, ri, mn; };
    struct C { std::vector<tDispositif> q; int keyArray; std::vector<Want> want; };
    const C cases[] = {
        // Wenner A0 M10 N20 B30, then dipole-dipole A0 B10 M30 N40.
        {{Q(1, 4, 2, 3), Q(1, 2, 4, 5)}, 3, {{3, 15, 10, 10}, {6, 20, 15, 10}}},
        {{Q(1, 2, 4, 5), Q(1, 4, 2, 3)}, 6, {{6, 20, 15, 10}, {3, 15, 10, 10}}},
        // Pole-dipole after Schlumberger A0 M20 N30 B50.
        {{Q(1, 6, 3, 4), Q(1, 0, 3, 4)}, 2, {{2, 25, 25, 10}, {4, 25, 25, 10}}},
        // Wenner with Schlumberger: one Schlumberger set, spacing AB/2.
        {{Q(1, 6, 3, 4), Q(1, 4, 2, 3)}, 2, {{2, 25, 25, 10}, {2, 15, 15, 10}}},
        // Wenner-beta with dipole-dipole (MN 20): dipole-dipole.
        {{Q(1, 2, 3, 4), Q(1, 3, 6, 8)}, 6, {{6, 15, 10, 10}, {6, 35, 25, 20}}},
    };
    for (const C &c : cases) {
        Vari.reset();
        // ArraysSet is cleared here in each round, so every case checks only its own codes.
        ArraysSet.reset();
        synth::fillSequence(10, 10, c.q);
        ASSERT_TRUE(Analyze(false));
        // KeyArray follows the first reading, while each reading keeps the code, datum and spacing
        // of its own layout.
        EXPECT_EQ(Vari.KeyArray, c.keyArray);
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            const tData1 &r = Vari.Data[static_cast<long>(i) + 1];
            SCOPED_TRACE("case of first code " + std::to_string(c.keyArray) + ", reading " + std::to_string(i + 1));
            EXPECT_EQ(r.KeyArr1, c.want[i].code);
            EXPECT_FLOAT_EQ(r.xi, c.want[i].xi);
            EXPECT_FLOAT_EQ(r.ri, c.want[i].ri);
            EXPECT_FLOAT_EQ(r.MN_i, c.want[i].mn);
            EXPECT_TRUE(ArraysSet.test(c.want[i].code));
        }
    }
}

// A quadripole with both current electrodes and one potential electrode
// (the other at infinity) is the reciprocal of a pole-dipole: datum at the
// current dipole's centre, spacing from the potential electrode, dipole
// length |AB|, the three-electrode factor of the quadripole.
TEST_F(ArrayTypeTest, OnePotentialElectrodeIsPoleDipoleLike)
{
    // 1/30 − 1/20 = −1/60, so K = −120π, about −377; only Quadro[1].K keeps its sign.
    const double K = TwoPi / (1.0 / 30 - 1.0 / 20); // A 0, B 10, M 30
    for (const tDispositif &q : {Q(1, 2, 4, 0), Q(1, 2, 0, 4)}) {
        // Protocol read as bare electrode numbers.
        Vari.reset();
        Vari.Ndata = 2;
        TmpQuadro[1] = q;
        TmpQuadro[2] = Q(4, 0, 1, 2); // the same geometry written as pole-dipole
        // Electrode 4 lands at x 30, so the argument acts as the electrode spacing. The stored
        // reading puts A at the potential electrode (x 30), B with it, and M and N at the current
        // pair 0 and 10. That gives a datum of 5, a spacing of 30 − 5 = 25 and a dipole of 10.
        ASSERT_TRUE(MakeElectrodeFromTMPQaadro(10));
        const tData1 &r = Vari.Data[1];
        EXPECT_EQ(r.nElectrodes, 3);
        EXPECT_EQ(r.KeyArr1, 5);
        EXPECT_FLOAT_EQ(r.xi, 5);
        EXPECT_FLOAT_EQ(r.ri, 25);
        EXPECT_FLOAT_EQ(r.MN_i, 10);
        EXPECT_EQ(r.xA, 30);
        EXPECT_EQ(r.xB, r.xA); // pole-dipole: B with A
        EXPECT_EQ(r.xM, 0);
        EXPECT_EQ(r.xN, 10);
        EXPECT_NEAR(Vari.Quadro[1].K, q.eM != 0 ? K : -K, 1e-2); // N for M flips the sign
        // With no measured value, Rho_A holds the geometric factor itself.
        EXPECT_EQ(r.Rho_A, Vari.Quadro[1].K);
        EXPECT_NEAR(CalcAppResistivity(1, r.xA, r.xB, r.xM, r.xN, r.nElectrodes), std::fabs(K), 1e-2);
        EXPECT_EQ(Vari.Quadro[1].eA, q.eA); // the quadripole keeps its numbers
        const tData1 &p = Vari.Data[2];
        EXPECT_EQ(p.KeyArr1, r.KeyArr1);
        EXPECT_EQ(p.xi, r.xi);
        EXPECT_EQ(p.ri, r.ri);
        EXPECT_EQ(p.MN_i, r.MN_i);
        EXPECT_TRUE(prompts.shown.empty());

        // Sequence by electrode numbers.
        Vari.reset();
        synth::fillSequence(10, 10, {q});
        ASSERT_TRUE(Analyze(false));
        EXPECT_EQ(Vari.Data[1].nElectrodes, 3);
        EXPECT_EQ(Vari.Data[1].KeyArr1, 5);
        EXPECT_FLOAT_EQ(Vari.Data[1].xi, 5);
        EXPECT_FLOAT_EQ(Vari.Data[1].ri, 25);
        EXPECT_FLOAT_EQ(Vari.Data[1].MN_i, 10);
        EXPECT_EQ(Vari.nVES, 1);
        // The single sounding lies at the datum, 5.
        EXPECT_FLOAT_EQ(Vari.Pk[1], 5);
    }
}

TEST_F(ArrayTypeTest, ProtocolElectrodesAndFactors)
{
    Vari.Ndata = 3;
    TmpQuadro[1] = Q(1, 0, 3, 4);
    TmpQuadro[2] = Q(2, 0, 5, 6);
    TmpQuadro[3] = Q(1, 0, 2, 0);
    // With spacing 2, the highest electrode number 6 lands at x 10. Reading 1 is A0 M4 N6, and
    // reading 3 is the pole-pole A0 M2.
    ASSERT_TRUE(MakeElectrodeFromTMPQaadro(2));
    EXPECT_EQ(Vari.Config.nElectrod, 6);
    EXPECT_EQ(Vari.Config.nQuadripole, 3);
    EXPECT_EQ(Vari.Electrode[6].x, 10);
    EXPECT_NEAR(Vari.Quadro[1].K, TwoPi / (1.0 / 4 - 1.0 / 6), 1e-3); // pole-dipole
    EXPECT_NEAR(Vari.Quadro[2].K, TwoPi / (1.0 / 6 - 1.0 / 8), 1e-3);
    EXPECT_NEAR(Vari.Quadro[3].K, TwoPi * 2, 1e-3);                    // pole-pole
    EXPECT_EQ(Vari.Data[1].KeyArr1, 4);
    EXPECT_EQ(Vari.Data[1].nElectrodes, 3);
    EXPECT_EQ(Vari.Data[3].KeyArr1, 1);
    EXPECT_EQ(Vari.Data[3].nElectrodes, 2);
    EXPECT_EQ(Vari.Data[1].Rho_A, Vari.Quadro[1].K);
    EXPECT_EQ(Vari.Data[1].er, erNoValue);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(ArrayTypeTest, ProtocolCoincidentElectrodesBadAndNamed)
{
    Vari.Ndata = 3;
    TmpQuadro[1] = Q(1, 0, 3, 4);
    TmpQuadro[2] = Q(1, 0, 3, 3); // M = N
    TmpQuadro[3] = Q(1, 4, 1, 2); // A = M
    ASSERT_TRUE(MakeElectrodeFromTMPQaadro(1));
    EXPECT_EQ(Vari.Data[1].er, erNoValue);
    EXPECT_EQ(Vari.Data[2].er, erBad);
    EXPECT_EQ(Vari.Data[3].er, erBad);
    // For reading 2, M = N makes 1/AM − 1/AN zero, so the factor stays 0. For reading 3, A = M
    // still leaves Rho_A finite, and both readings are named in one message.
    EXPECT_EQ(Vari.Quadro[2].K, 0);
    EXPECT_TRUE(std::isfinite(Vari.Data[3].Rho_A));
    EXPECT_EQ(prompts.texts(),
              std::vector<std::string>{
                  "Readings 2, 3: coincident electrodes, no geometric factor. The readings are marked bad."});
}

TEST_F(ArrayTypeTest, ProtocolElectrodeOverflowFailsEmpty)
{
    Vari.Ndata = 1;
    Vari.Status = 2;
    TmpQuadro[1] = Q(1, 0, 3, static_cast<int>(nElMax) + 1);
    // An electrode number above nElMax fails the whole protocol: a message is shown and Ndata,
    // Status and nFiles are all cleared to 0.
    EXPECT_FALSE(MakeElectrodeFromTMPQaadro(1));
    EXPECT_EQ(prompts.last(), "Too many electrodes in data.\r\nMaximal number - " + std::to_string(nElMax));
    EXPECT_EQ(Vari.Ndata, 0);
    EXPECT_EQ(Vari.Status, 0);
    EXPECT_EQ(Vari.nFiles, 0);
}

TEST_F(ArrayTypeTest, WennerTests)
{
    EXPECT_TRUE(Check_Wenner(0, 30, 10, 20));
    // Check_Wenner accepts both the alpha order and the beta order, but not the Schlumberger
    // spacing 14/16.
    EXPECT_TRUE(Check_Wenner(0, 10, 20, 30)); // beta
    EXPECT_FALSE(Check_Wenner(0, 30, 14, 16));
    synth::fillMeasured({synth::q4(0, 10, 20, 30), synth::q4(0, 10, 40, 50)});
    Vari.Config.nQuadripole = 1;
    // Check_Wenner_Beta looks only at the first nQuadripole readings, so the far second reading
    // counts only once nQuadripole is 2.
    EXPECT_TRUE(Check_Wenner_Beta());
    Vari.Config.nQuadripole = 2; // separation 45 > 2.1 x 10
    EXPECT_FALSE(Check_Wenner_Beta());
}

TEST_F(ArrayTypeTest, GetNelFindsPositionWithinTolerance)
{
    Vari.nEl_all = 3;
    Vari.El_All[1] = 0;
    Vari.El_All[2] = 1;
    Vari.El_All[3] = 2;
    // GetNel returns the 1-based index in El_All of the position that matches. A difference of
    // 0.0009 still matches; 0.01 does not, and gives 0, as AbsentCoord does.
    EXPECT_EQ(GetNel(1.0009f), 2);
    EXPECT_EQ(GetNel(0.9991f), 2);
    EXPECT_EQ(GetNel(1.01f), 0);
    EXPECT_EQ(GetNel(2), 3);
    EXPECT_EQ(GetNel(AbsentCoord), 0);
}

} // namespace
