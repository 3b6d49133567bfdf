/*
 * Checks how loaded resistivity readings are turned into derived tables, and how those tables are
 * used: bad-reading rules, datum, spacing and electrode tables, grouping readings into subsets by
 * array code, marking and merging repeats, switching the active subset, altitude interpolation and
 * x/y exchange. All state lives in the global Vari and the views() notifier, so each test starts
 * from SetUp's reset. A ScriptedPrompter captures every message the code would show, and
 * RecordingViews logs view signals in the order they fire. Readings come from the synth helpers,
 * either through loadMeasured/appendMeasured or through fillMeasured followed by FindTypeofArray,
 * MakeGeneralArrays and MakeAll.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "datamodel/ArrayType.h"
#include "datamodel/Derive.h"
#include "datamodel/QuadroReadings.h"
#include "datamodel/Notify.h"
#include "platform/Prompter.h"
#include "support/synthetic.h"

namespace {

using synth::pd;
using synth::pp;
using synth::q4;

// Turns each DataSetViews signal into a short name appended to calls, so a test can compare the
// exact sequence of notifications. Each connection uses this object as its context, so Qt drops
// the connections when the recorder is destroyed.
struct RecordingViews : QObject
{
    std::vector<std::string> calls;
    RecordingViews()
    {
        DataSetViews *v = &views();
        connect(v, &DataSetViews::headerRefresh, this, [this] { calls.push_back("header"); });
        connect(v, &DataSetViews::badCountChanged, this, [this] { calls.push_back("bad"); });
        connect(v, &DataSetViews::activeSubsetChanged, this, [this] { calls.push_back("subset"); });
        connect(v, &DataSetViews::arrayViewResize, this, [this] { calls.push_back("array"); });
        connect(v, &DataSetViews::tableShow, this, [this] { calls.push_back("table"); });
    }
};

// Fixture shared by all derive tests. Its members are built in declaration order: prompts exists
// before scope takes its address, and the recorder connects before any test code runs.
class DeriveTest : public ::testing::Test
{
protected:
    // Tests that loop over several rounds call SetUp again to get a fresh global state. calls is
    // cleared last so that signals fired by the reset itself are not recorded.
    void SetUp() override
    {
        Vari.reset();
        clearDataSet();
        rec.calls.clear();
    }

    // Lists the original reading number (nDatai) held at each place, from 1 to Ndata. A regrouping
    // that moves readings shows up as a permutation, for example {1, 3, 5, 4, 2}.
    std::vector<long> order() const
    {
        std::vector<long> v;
        for (long i = 1; i <= Vari.Ndata; ++i)
            v.push_back(Vari.Data[i].nDatai);
        return v;
    }

    // Collects the text of every prompt; texts(), last() and shown let tests check that a load
    // failed or warned with the expected message.
    ScriptedPrompter prompts;
    PrompterScope scope{&prompts};
    RecordingViews rec;
};

// ---------------------------------------------------------------- bad readings

TEST_F(DeriveTest, IsBadValueByStatusMarksAndLimits)
{
    // One case: Vari.Status and KeyIP as set globally, the reading's mark er, its apparent
    // resistivity, voltage, current and chargeability, and the expected verdict.
    struct C
    {
        const char *what;
        float status;
        std::uint8_t keyIP;
        std::uint8_t er;
        float rho, V, I, eta;
        bool bad;
    };
    // In the sequence cases (status 2), marks 255 and 254 are good and the deleted marks 2 and 3
    // are bad. In the 3.5 cases the mark is compared with the quality limit left by reset: 5
    // passes and 6 fails. In the status 5 cases resistivity is checked against Min_Ro and Max_Ro,
    // with 2 good and 1.9 and 1001 bad. Chargeability limits apply only when KeyIP is 1.
    const C cases[] = {
        {"nothing loaded", 1, 0, 100, 0, 0, 0, 0, false},
        {"sequence entry", 2, 0, 255, -5, 0, 0, 0, false},
        {"repeated entry is good", 2, 0, 254, 5, 0, 0, 0, false},
        {"deleted entry", 2, 0, 2, 5, 0, 0, 0, true},
        {"deleted repeated entry", 2, 0, 3, 5, 0, 0, 0, true},
        {"mark at the limit", 3.5f, 0, 5, 100, 10, 10, 0, false},
        {"mark above the limit", 3.5f, 0, 6, 100, 10, 10, 0, true},
        {"bad mark", 5, 0, 100, 100, 0, 0, 0, true},
        {"zero resistivity", 5, 0, 0, 0, 0, 0, 0, true},
        {"no resistivity (NaN)", 5, 0, 0, NAN, 0, 0, 0, true},
        {"below Min_Ro", 5, 0, 0, 1.9f, 0, 0, 0, true},
        {"at Min_Ro", 5, 0, 0, 2, 0, 0, 0, false},
        {"above Max_Ro", 5, 0, 0, 1001, 0, 0, 0, true},
        {"small voltage", 3.5f, 0, 0, 100, -0.4f, 10, 0, true},
        {"small current", 3, 0, 0, 100, 10, 0.9f, 0, true},
        {"voltage limit not for apparent resistivity data", 5, 0, 0, 100, 0, 0, 0, false},
        {"chargeability below Min_IP", 5, 1, 0, 100, 0, 0, -1, true},
        {"chargeability above Max_IP", 5, 1, 0, 100, 0, 0, 51, true},
        {"chargeability limits need IP data", 5, 0, 0, 100, 0, 0, 51, false},
    };
    // The limits stay fixed for every case. The resistivity bounds are inclusive at the bottom:
    // Rho_A equal to Min_Ro (2) is good.
    Vari.Options.Min_Ro = 2;
    Vari.Options.Max_Ro = 1000;
    Vari.Options.MinDu = 0.5f;
    Vari.Options.Min_I = 1;
    Vari.Options.Min_IP = 0;
    Vari.Options.Max_IP = 50;
    // IsBadValue reads the global Status and KeyIP as well as the record, so both are set for each
    // case before the call.
    for (const C &c : cases) {
        tData1 r;
        r.er = c.er;
        r.Rho_A = c.rho;
        r.Vdata = c.V;
        r.Idata = c.I;
        r.Eta_A = c.eta;
        Vari.Status = c.status;
        Vari.KeyIP = c.keyIP;
        EXPECT_EQ(IsBadValue(r), c.bad) << c.what;
    }
}

// The quality limit is inclusive. Mark 5 with ErrE 5 is good, and the same mark with ErrE 4 is
// bad.
TEST_F(DeriveTest, QualityLimitDecidesAtTheMark)
{
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 10, 20), q4(10, 40, 20, 30)}));
    Vari.Data[1].er = 5;
    Vari.Options.ErrE = 5;
    EXPECT_FALSE(IsBadValue(1));
    Vari.Options.ErrE = 4;
    EXPECT_TRUE(IsBadValue(1));
    // Recording is cleared so that only CalcBadPoints' signals remain: the bad count first, then
    // the array view.
    rec.calls.clear();
    CalcBadPoints();
    EXPECT_EQ(Vari.NBadData, 1);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"bad", "array"}));
}

// ---------------------------------------------------------------- tables

TEST_F(DeriveTest, RepeatsWithinToleranceShareTableEntries)
{
    // Datum 15 and 15.0005 are one position; spacings 10 and 10.0005 with
    // the same dipole are one pair; MN 1 and 2 make two pairs, by MN.
    ASSERT_TRUE(synth::loadMeasured({pd(0, 10, 11), pd(0.0005f, 10.0005f, 11.0005f), pd(0, 9.5f, 11.5f),
                                     pd(0, 20, 22)}));
    // Readings 1 to 3 all have datum 10.5 (midpoint of MN), reading 2's 10.5005 included, so there
    // are two datum positions: 10.5 and 21.
    EXPECT_EQ(Vari.nVES, 2);
    EXPECT_FLOAT_EQ(Vari.Pk[1], 10.5f);
    EXPECT_FLOAT_EQ(Vari.Pk[2], 21);
    // Spacing pairs are keyed by spacing and MN. Readings 1 and 2 share (10.5, 1), reading 3 with
    // MN 2 gets (10.5, 2), and reading 4 gets spacing 21.
    ASSERT_EQ(Vari.nAB, 3);
    EXPECT_FLOAT_EQ(Vari.AB[1], 10.5f);
    EXPECT_FLOAT_EQ(Vari.MN[1], 1);
    EXPECT_FLOAT_EQ(Vari.AB[2], 10.5f);
    EXPECT_FLOAT_EQ(Vari.MN[2], 2);
    EXPECT_FLOAT_EQ(Vari.AB[3], 21);
    EXPECT_EQ(Vari.nOverlap, 1);
    EXPECT_EQ(Vari.Data[1].nABi, 1);
    EXPECT_EQ(Vari.Data[2].nABi, 1);
    EXPECT_EQ(Vari.Data[2].nPKi, 1);
    EXPECT_EQ(Vari.Data[3].nABi, 2);
    EXPECT_EQ(Vari.Data[4].nPKi, 2);
    // Electrode positions: sorted, the 0.0005 offsets folded in.
    ASSERT_EQ(Vari.nEl_all, 7);
    const float want[] = {0, 9.5f, 10, 11, 11.5f, 20, 22};
    for (long i = 1; i <= 7; ++i)
        EXPECT_FLOAT_EQ(Vari.El_All[i], want[i - 1]);
    // A load within all table limits shows no message.
    EXPECT_TRUE(prompts.shown.empty());
}

// Six Wenner readings with a in {30, 10, 20, 10, 50, 40} have A 0, M a, N 2a and B 3a; once merged
// into the Schlumberger subset their spacing is AB/2 = 1.5a with MN a. a = 10 appears twice but
// gives one pair, (15, 10).
TEST_F(DeriveTest, SpacingPairsComeOutOrdered)
{
    std::vector<synth::Reading> r;
    for (float a : {30.f, 10.f, 20.f, 10.f, 50.f, 40.f})
        r.push_back(q4(0, 3 * a, a, 2 * a));
    r.push_back(q4(0, 60, 29, 31)); // Schlumberger AB/2 30 with MN 2 ...
    r.push_back(q4(0, 60, 28, 32)); // ... and MN 4
    ASSERT_TRUE(synth::loadMeasured(r));
    ASSERT_EQ(Vari.nFiles, 1); // Wenner with Schlumberger: one Schlumberger subset
    EXPECT_EQ(Vari.KeyArray, 2);
    std::vector<std::pair<float, float>> got;
    for (long i = 1; i <= Vari.nAB; ++i)
        got.emplace_back(Vari.AB[i], Vari.MN[i]);
    // The pairs are sorted by spacing, then MN. The two Schlumberger pairs (30, 2) and (30, 4)
    // fall before the Wenner pair (30, 20) for a = 20.
    const std::vector<std::pair<float, float>> want = {{15, 10}, {30, 2}, {30, 4}, {30, 20}, {45, 30}, {60, 40}, {75, 50}};
    EXPECT_EQ(got, want);
}

// Fixed seed 7, so every run builds the same 20 data sets.
TEST_F(DeriveTest, EveryReadingPointsAtTheFirstEqualTableEntry)
{
    // Random readings in runs that repeat a spacing, positions a few
    // ten-thousandths apart (one entry within the tolerance), -0 and +0:
    // each reading's indexes are the first table entries equal to its datum
    // and its spacing pair, as a search of the whole table finds them.
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        // Each round needs an empty data set, so the fixture reset is repeated by hand.
        SetUp();
        // el gives base positions, len the dipole length a and factor n, run how many readings
        // reuse one spacing, jitter offsets of up to ±0.0004, and form the array shape.
        std::uniform_int_distribution<int> el(0, 40), len(1, 6), run(1, 12), jitter(-4, 4), form(0, 2);
        std::vector<synth::Reading> r;
        // Runs are added whole, so a set can go somewhat past 600 readings.
        while (r.size() < 600) {
            const int a = len(rng), n = len(rng), f = form(rng);
            for (int k = run(rng); k > 0; --k) {
                const float x = static_cast<float>(el(rng)) + 0.0001f * static_cast<float>(jitter(rng));
                // A base position of zero alternates between -0.0 and +0.0 with the parity of k,
                // so both signs must map to the same table entry.
                const float x0 = x == 0 ? (k % 2 ? -0.0f : 0.0f) : x;
                // Form 0 is Wenner, form 1 a dipole-dipole quadripole (B then M and N further out)
                // and form 2 a pole-dipole.
                if (f == 0)
                    r.push_back(q4(x0, x0 + 3.f * a, x0 + a, x0 + 2.f * a));
                else if (f == 1)
                    r.push_back(q4(x0, x0 + a, x0 + a * (n + 1.f), x0 + a * (n + 2.f)));
                else
                    r.push_back(pd(x0, x0 + a * n, x0 + a * (n + 1.f)));
            }
        }
        ASSERT_TRUE(synth::loadMeasured(r)) << round;
        // Linear search that returns the first index where eq holds, or count if none does. A miss
        // then fails the third assertion, since entry count need not be equal.
        auto firstEqual = [](auto eq, long count) {
            for (long i = 1; i <= count; ++i)
                if (eq(i))
                    return i;
            return count;
        };
        for (long k = 1; k <= Vari.Ndata; ++k) {
            const tData1 &d = Vari.Data[k];
            const long pk = firstEqual([&](long i) { return Equal(Vari.Pk[i], d.xi); }, Vari.nVES);
            const long ab = firstEqual([&](long i) { return Equal(Vari.AB[i], d.ri) && Equal(Vari.MN[i], d.MN_i); },
                                       Vari.nAB);
            ASSERT_EQ(d.nPKi, pk) << "round " << round << ", reading " << k;
            ASSERT_EQ(d.nABi, ab) << "round " << round << ", reading " << k;
            ASSERT_TRUE(Equal(Vari.Pk[pk], d.xi) && Equal(Vari.AB[ab], d.ri)) << "round " << round << ", reading " << k;
        }
    }
}

// Readings at i = 0..1000 each have their own datum, giving 1001 positions, one over the limit of
// 1000. The load fails and leaves no readings, status, subsets or list items behind.
TEST_F(DeriveTest, DatumOverflowFailsTheLoadEmpty)
{
    std::vector<synth::Reading> r;
    for (int i = 0; i <= 1000; ++i)
        r.push_back(pd(static_cast<float>(i), static_cast<float>(i) + 1, static_cast<float>(i) + 2));
    EXPECT_FALSE(synth::loadMeasured(r));
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Too many VES locations.\r\nMaximal number - 1000"});
    EXPECT_EQ(Vari.Ndata, 0);
    EXPECT_EQ(Vari.Status, 0);
    EXPECT_EQ(Vari.nFiles, 0);
    EXPECT_TRUE(Vari.FileList.empty());
}

// The 501 MN midpoints lie 0.01 apart, so each is a separate spacing: 501 against a limit of 500.
// With the datum referenced to A, all readings share one position, so only the spacing limit is
// hit.
TEST_F(DeriveTest, SpacingOverflowFailsTheLoadEmpty)
{
    std::vector<synth::Reading> r;
    for (int i = 1; i <= 501; ++i)
        r.push_back(pd(0, static_cast<float>(i) * 0.01f + 100, static_cast<float>(i) * 0.01f + 100.5f));
    Vari.Options.PoleDipoleRef = tPoleDipoleRef::A; // one datum position
    EXPECT_FALSE(synth::loadMeasured(r));
    EXPECT_EQ(prompts.texts(),
              std::vector<std::string>{"Too many AO distances.\r\nMaximal number - 500\r\nTry to use Round Off (Menu-Options)"});
    EXPECT_EQ(Vari.Ndata, 0);
    EXPECT_EQ(Vari.Status, 0);
    EXPECT_EQ(Vari.nFiles, 0);
}

// The same 501 spacings span about five metres. With rounding to whole metres they collapse to at
// most six values, so the load succeeds.
TEST_F(DeriveTest, RoundOffMergesSpacingsOfOneMetre)
{
    std::vector<synth::Reading> r;
    for (int i = 1; i <= 501; ++i)
        r.push_back(pd(0, static_cast<float>(i) * 0.01f + 100, static_cast<float>(i) * 0.01f + 100.5f));
    Vari.Options.PoleDipoleRef = tPoleDipoleRef::A;
    Vari.Options.Rounding = tRounding::Meter;
    ASSERT_TRUE(synth::loadMeasured(r));
    EXPECT_LE(Vari.nAB, 6);
}

// Spacings 10.5, 11 and 20.5 are rounded to half metres, while MN lengths 1 and 2 are whole metres
// and must not be shifted by half a metre.
TEST_F(DeriveTest, PlusHalfMeterKeepsWholeMetreDipoleLengths)
{
    // "+half-meter" puts positions on half metres; dipole lengths of 1 m
    // and 2 m stay 1 and 2 in the spacing list (and in the readings).
    Vari.Options.Rounding = tRounding::PlusHalfMeter;
    ASSERT_TRUE(synth::loadMeasured({pd(0, 10, 11), pd(0, 10, 12), pd(0, 20, 21)}));
    std::vector<float> mn;
    for (long i = 1; i <= Vari.nAB; ++i)
        mn.push_back(Vari.MN[i]);
    std::sort(mn.begin(), mn.end());
    mn.erase(std::unique(mn.begin(), mn.end()), mn.end());
    EXPECT_EQ(mn, (std::vector<float>{1, 2}));
    EXPECT_FLOAT_EQ(Vari.MN[Vari.Data[1].nABi], 1);
    EXPECT_FLOAT_EQ(Vari.MN[Vari.Data[2].nABi], 2);
    EXPECT_FLOAT_EQ(Vari.Data[2].MN_i, 2);
    EXPECT_FLOAT_EQ(Vari.AB[Vari.Data[1].nABi], 10.5f); // spacing 10.5 kept on its half metre
}

// Spacing readings 4.1 m apart keeps all four electrodes of each reading distinct (x, x+1, x+2,
// x+3). Readings 1 to 500 use exactly nElMax positions, and reading 501 would bring the next one.
TEST_F(DeriveTest, ElectrodeOverflowKeepsTheReadingsBeforeItOrFailsTheLoadEmpty)
{
    // 501 Wenner readings, each on four new electrodes: 2004 positions.
    std::vector<synth::Reading> r;
    for (int i = 0; i <= 500; ++i) {
        const float x = 4.1f * static_cast<float>(i);
        r.push_back(q4(x, x + 3, x + 1, x + 2));
    }
    const std::string msg = "Too many electrodes in data.\r\nMaximal number - " + std::to_string(nElMax);
    // The topography list: the reading that brings position 2001 and every
    // reading after it (here one on known electrodes) are not taken.
    struct Case { const char *name; std::vector<synth::Reading> readings; };
    std::vector<synth::Reading> withKnownAfter = r;
    // An extra reading on electrodes already listed (value 77) is still dropped, because readings
    // are cut at the first overflow and not skipped one by one.
    withKnownAfter.push_back(q4(0, 3, 1, 2, 77));
    for (const Case &c : {Case{"last reading over", r}, Case{"readings after it", withKnownAfter}}) {
        // Each case starts from empty prompts and a reset state, because the loop runs twice
        // inside one test.
        prompts.clear();
        Vari.reset();
        EXPECT_TRUE(synth::loadMeasured(c.readings)) << c.name;
        EXPECT_EQ(prompts.texts(), std::vector<std::string>{msg + "\r\nOnly first 500 data points taked in account"})
            << c.name;
        EXPECT_EQ(Vari.Ndata, 500) << c.name;
        EXPECT_EQ(Vari.nTopo, nElMax) << c.name;
        EXPECT_EQ(Vari.nEl_all, nElMax) << c.name;
        EXPECT_EQ(Vari.nFiles, 1) << c.name;
        EXPECT_EQ(Vari.DataList[1].NdataLst, 500) << c.name;
        // The last position kept is reading 500's B electrode at 4.1 × 499 + 3.
        EXPECT_FLOAT_EQ(Vari.xTopo[nElMax], 4.1f * 499 + 3) << c.name;
        float lastA = 0;
        for (long i = 1; i <= Vari.Ndata; ++i)
            lastA = std::max(lastA, Vari.Data[i].xA);
        EXPECT_FLOAT_EQ(lastA, 4.1f * 499) << c.name;
    }

    // The electrode grid of readings that no topography list cut.
    prompts.clear();
    // Here the readings bypass the topography path: types are found one by one, one subset is set
    // by hand, and MakeAll itself must reject the 2004 positions and empty the data set.
    Vari.reset();
    synth::fillMeasured(r);
    for (long i = 1; i <= Vari.Ndata; ++i)
        ASSERT_TRUE(FindTypeofArray(i));
    Vari.nFiles = 1;
    EXPECT_FALSE(MakeAll());
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{msg});
    EXPECT_EQ(Vari.Ndata, 0);
    EXPECT_EQ(Vari.Status, 0);
    EXPECT_EQ(Vari.nFiles, 0);
    EXPECT_EQ(Vari.nEl_all, 0);
}

// ---------------------------------------------------------------- subsets

TEST_F(DeriveTest, WennerWithSchlumbergerBecomesOneSchlumbergerSubset)
{
    // A Wenner reading with the same AB (30) as a Schlumberger reading joins the Schlumberger
    // subset (code 2). Its spacing becomes AB/2 = 15 instead of AB/3 = 10.
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 10, 20), q4(0, 30, 14, 16)}));
    ASSERT_EQ(Vari.nFiles, 1);
    EXPECT_EQ(Vari.Data[1].KeyArr1, 2);
    EXPECT_FLOAT_EQ(Vari.Data[1].ri, 15); // AB/2, not AB/3
    EXPECT_EQ(Vari.DataList[1].KeyArray1, 2);
    // One item, the file's name.
    EXPECT_EQ(Vari.FileList, std::vector<std::string>{"synthetic.dat - "});
    EXPECT_EQ(Vari.ConfigList[1].titre.str(), "AMNB");
}

TEST_F(DeriveTest, WennerBetaWithDipoleDipoleBecomesOneDipoleDipoleSubset)
{
    // Wenner beta (A 0, B 10, M 20, N 30) has the geometry of a dipole-dipole with n = 1, so
    // together with a dipole-dipole it forms one subset of code 6.
    ASSERT_TRUE(synth::loadMeasured({q4(0, 10, 20, 30), q4(0, 10, 30, 40)}));
    ASSERT_EQ(Vari.nFiles, 1);
    EXPECT_EQ(Vari.Data[1].KeyArr1, 6);
    EXPECT_EQ(Vari.KeyArray, 6);
}

TEST_F(DeriveTest, Gradient2TurnsSchlumbergerIntoAsymmetric)
{
    // With Gradient2, the symmetric reading (M 14, N 16) and the offset one (M 5, N 7) share the
    // asymmetric code 8. After reset restores the default option the same pair splits into two
    // subsets.
    Vari.Options.Asymmetrical = tAsymmetric::Gradient2;
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 14, 16), q4(0, 30, 5, 7)}));
    ASSERT_EQ(Vari.nFiles, 1);
    EXPECT_EQ(Vari.KeyArray, 8);
    Vari.reset();
    clearDataSet();
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 14, 16), q4(0, 30, 5, 7)})); // "Gradient": two subsets
    EXPECT_EQ(Vari.nFiles, 2);
}

TEST_F(DeriveTest, AlternatingCodesFormTwoSubsets)
{
    // The exchange rule traced: place 1 is pd and place 2 pp, so the first later pd (reading 3)
    // swaps into place 2, giving 1, 3, 2, 4, 5. Then reading 2 is followed by... place 3 now holds
    // pp, so the first later pd (reading 5) swaps into place 3, giving 1, 3, 5, 4, 2.
    ASSERT_TRUE(synth::loadMeasured({pd(0, 10, 12), pp(0, 5), pd(2, 12, 14), pp(2, 7), pd(4, 14, 16)}));
    ASSERT_EQ(Vari.nFiles, 2);
    EXPECT_EQ(order(), (std::vector<long>{1, 3, 5, 4, 2})); // reading 2 moved behind 4
    EXPECT_EQ(Vari.DataList[1].nData1, 1);
    EXPECT_EQ(Vari.DataList[1].NdataLst, 3);
    EXPECT_EQ(Vari.DataList[1].KeyArray1, 4);
    EXPECT_EQ(Vari.DataList[2].nData1, 4);
    EXPECT_EQ(Vari.DataList[2].NdataLst, 5);
    EXPECT_EQ(Vari.DataList[2].KeyArray1, 1);
    EXPECT_EQ(Vari.ConfigList[1].nQuadripole, 3);
    EXPECT_EQ(Vari.ConfigList[2].nQuadripole, 2);
    // The last subset built stays active: its configuration is loaded into Config, and IndexList
    // counts from 0, so 1 means the second item.
    EXPECT_EQ(Vari.Config.nQuadripole, 2); // the last subset is the active one
    EXPECT_EQ(Vari.IndexList, 1);
    // Both subsets are items of the one file read.
    EXPECT_EQ(Vari.FileList, (std::vector<std::string>{"synthetic.dat - ", "synthetic.dat - "}));
}

// Trace: pd, pp, q4, pd. Place 2 (pp) differs from place 1 (pd), so reading 4 swaps in, giving 1,
// 4, 3, 2. No later pd or q4 remains for the next two changes of code, so the order stays. The
// subsets are pd, Wenner (3) and pp (1).
TEST_F(DeriveTest, GroupingExchangesMoveLaterReadings)
{
    // Codes A B C A: the second A takes place 2 and B moves to the end.
    ASSERT_TRUE(synth::loadMeasured({pd(0, 10, 12), pp(0, 5), q4(0, 30, 10, 20), pd(2, 12, 14)}));
    EXPECT_EQ(order(), (std::vector<long>{1, 4, 3, 2}));
    ASSERT_EQ(Vari.nFiles, 3);
    EXPECT_EQ(Vari.DataList[2].KeyArray1, 3);
    EXPECT_EQ(Vari.DataList[3].KeyArray1, 1);
}

TEST_F(DeriveTest, LongMixedOrderGroupsAsTheExchangeRuleGivesWholeReadings)
{
    // Four codes in a scrambled order over many readings (long exchange
    // chains); each reading carries its own IP windows so that a record
    // mixed from two readings would show.
    std::vector<synth::Reading> r;
    // A linear congruential generator with fixed constants keeps the scrambled order reproducible.
    // Bits from 16 up choose among four shapes, one of them a pole-dipole with reversed
    // electrodes.
    unsigned seed = 7;
    for (int i = 0; i < 600; ++i) {
        seed = seed * 1103515245u + 12345u;
        const float x = static_cast<float>(i % 40);
        switch ((seed >> 16) % 4) {
        case 0: r.push_back(pp(x, x + 5)); break;
        case 1: r.push_back(pd(x, x + 10, x + 12)); break;
        case 2: r.push_back(pd(x + 12, x + 2, x)); break;
        default: r.push_back(q4(x, x + 30, x + 10, x + 20)); break;
        }
    }
    synth::fillMeasured(r);
    std::vector<tData1> expected;
    for (long i = 1; i <= Vari.Ndata; ++i) {
        ASSERT_TRUE(FindTypeofArray(i));
        // IP windows 1000·i + t are unique to each reading, so a record stitched from two readings
        // would fail the whole-record comparison.
        for (long t = 1; t <= 3; ++t)
            Vari.Data[i].IPtime[t] = static_cast<float>(1000 * i + t);
        expected.push_back(Vari.Data[i]);
    }
    // The rule: where reading k+1 has another code than reading k, the
    // first later reading with reading k's code changes places with k+1.
    for (std::size_t k = 0; k + 1 < expected.size(); ++k) {
        if (expected[k + 1].KeyArr1 == expected[k].KeyArr1)
            continue;
        for (std::size_t j = k + 2; j < expected.size(); ++j)
            if (expected[j].KeyArr1 == expected[k].KeyArr1) {
                std::swap(expected[k + 1], expected[j]);
                break;
            }
    }
    ASSERT_TRUE(MakeGeneralArrays(0));
    ASSERT_EQ(Vari.nFiles, 4);
    ASSERT_EQ(Vari.Ndata, static_cast<long>(expected.size()));
    for (long i = 1; i <= Vari.Ndata; ++i) {
        ASSERT_TRUE(Vari.Data[i] == expected[static_cast<std::size_t>(i - 1)])
            << "place " << i << ": reading " << Vari.Data[i].nDatai << ", expected "
            << expected[static_cast<std::size_t>(i - 1)].nDatai;
    }
    // Each subset's range holds only its own code, and each next subset starts right after the
    // previous one ends, so the ranges cover the readings with no gaps.
    for (long q = 1; q <= 4; ++q) {
        const tDataList &d = Vari.DataList[q];
        for (long i = d.nData1; i <= d.NdataLst; ++i)
            EXPECT_EQ(Vari.Data[i].KeyArr1, d.KeyArray1) << "subset " << q << ", place " << i;
        if (q < 4) {
            EXPECT_EQ(Vari.DataList[q + 1].nData1, d.NdataLst + 1);
        }
    }
}

TEST_F(DeriveTest, NoReadingsGiveOneEmptySubset)
{
    // With no readings a single subset is still made, using the preset KeyArray. Its range 1..0 is
    // empty.
    synth::fillMeasured({});
    Vari.KeyArray = 3;
    ASSERT_TRUE(MakeGeneralArrays(0));
    EXPECT_EQ(Vari.nFiles, 1);
    EXPECT_EQ(Vari.DataList[1].nData1, 1);
    EXPECT_EQ(Vari.DataList[1].NdataLst, 0);
}

TEST_F(DeriveTest, MoreThan64SubsetsFailTheLoadEmpty)
{
    // With 63 items already listed, the two new subsets (pd and pp) would make 65 against the
    // maximum of 64. The load is rolled back to empty.
    Vari.FileList.assign(63, "old");
    synth::fillMeasured({pd(0, 10, 12), pp(0, 5)});
    EXPECT_TRUE(FindTypeofArray(1) && FindTypeofArray(2));
    EXPECT_FALSE(MakeGeneralArrays(63));
    EXPECT_EQ(prompts.last(), "Too many subsets.\r\nMaximal number - 64");
    EXPECT_EQ(Vari.Ndata, 0);
    EXPECT_EQ(Vari.Status, 0);
    EXPECT_EQ(Vari.nFiles, 0);
}

TEST_F(DeriveTest, TopographyFromSecondCoordinates)
{
    std::vector<synth::Reading> r = {q4(0, 30, 10, 20), q4(10, 40, 20, 30), pd(50, 40, 45)};
    // Each reading's second coordinate is its 1-based index, so an altitude shows which reading
    // first brought a position.
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i].y = static_cast<float>(i + 1);
    ASSERT_TRUE(synth::loadMeasured(r));
    // A pole-dipole reading adds A, M, N (not its B).
    ASSERT_EQ(Vari.nTopo, 7);
    EXPECT_FLOAT_EQ(Vari.xTopo[1], 0);
    EXPECT_FLOAT_EQ(Vari.xTopo[7], 50);
    EXPECT_FLOAT_EQ(Vari.AltiTopo[5], 2); // x 40 first met in reading 2
    EXPECT_FLOAT_EQ(Vari.AltiTopo[6], 3); // x 45
    // The altitude column follows the topography.
    ASSERT_EQ(Vari.AltiText.size(), static_cast<std::size_t>(Vari.nEl_all + 1));
    EXPECT_EQ(Vari.AltiText[0], " Alt");
    EXPECT_EQ(Vari.AltiText[1], "1");
}

// ---------------------------------------------------------------- repeats

TEST_F(DeriveTest, MarkEquailPointsMarksRepeatsOfEarlierSequences)
{
    // Two sequence loads of the same Wenner line; one entry deleted.
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 10, 20), q4(10, 40, 20, 30)}, 2));
    ASSERT_TRUE(synth::appendMeasured({q4(10, 40, 20, 30), q4(0, 30, 10, 20), q4(20, 50, 30, 40)}));
    ASSERT_EQ(Vari.nFiles, 2);
    for (long i = 1; i <= Vari.Ndata; ++i)
        Vari.Data[i].er = erNoValue;
    Vari.Data[4].er = toggleDelete(erNoValue); // deleted: 2
    Vari.nDouble = 0;
    MarkEquailPoints();
    EXPECT_EQ(Vari.Data[3].er, erRepeat);
    EXPECT_EQ(Vari.Data[4].er, 2); // stays deleted
    EXPECT_EQ(Vari.Data[5].er, erNoValue);
    EXPECT_EQ(Vari.Data[1].er, erNoValue);
    EXPECT_EQ(Vari.nDouble, 1);
}

TEST_F(DeriveTest, MarkEquailPointsAsymmetricNeedsSameNearCurrent)
{
    // Reading 2 shares datum and spacing with reading 1 but has its near current electrode at 12
    // instead of 0, so it is not a repeat. Reading 3 matches reading 1 exactly.
    ASSERT_TRUE(synth::loadMeasured({q4(0, 40, 5, 7)}, 2));
    // Same datum and spacing pair, near current electrode 0 vs 12.
    ASSERT_TRUE(synth::appendMeasured({q4(12, 40, 5, 7), q4(0, 40.0f, 5, 7)}));
    for (long i = 1; i <= Vari.Ndata; ++i)
        Vari.Data[i].er = erNoValue;
    ASSERT_EQ(Vari.Data[2].nABi, Vari.Data[1].nABi);
    MarkEquailPoints();
    EXPECT_EQ(Vari.Data[2].er, erNoValue);
    EXPECT_EQ(Vari.Data[3].er, erRepeat);
}

TEST_F(DeriveTest, MarkEquailPointsAsymmetricComparesAllFourElectrodes)
{
    // A 0, M 10, N 12: same datum, spacing and near current electrode, but
    // B at 30 and at 40 are two quadripoles; B and A exchanged is the same.
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 10, 12)}, 2));
    // Reading 2 differs only in B (40 against 30). Reading 3 is an exact copy, and reading 4 has A
    // with B and M with N exchanged, which still counts as the same quadripole: two repeats.
    ASSERT_TRUE(synth::appendMeasured({q4(0, 40, 10, 12), q4(0, 30, 10, 12), q4(30, 0, 12, 10)}));
    for (long i = 1; i <= Vari.Ndata; ++i)
        Vari.Data[i].er = erNoValue;
    ASSERT_EQ(Vari.Data[2].KeyArr1, 8);
    ASSERT_EQ(Vari.Data[2].nABi, Vari.Data[1].nABi);
    ASSERT_EQ(Vari.Data[2].xi, Vari.Data[1].xi);
    Vari.nDouble = 0;
    MarkEquailPoints();
    EXPECT_EQ(Vari.Data[2].er, erNoValue);
    EXPECT_EQ(Vari.Data[3].er, erRepeat);
    EXPECT_EQ(Vari.Data[4].er, erRepeat);
    EXPECT_EQ(Vari.nDouble, 2);
}

TEST_F(DeriveTest, MarkEquailPointsSkipsDeletedEarlierEntries)
{
    // The first load's only entry was deleted: the later entry is no repeat.
    for (const std::uint8_t code : {2, 8}) {
        Vari.reset();
        clearDataSet();
        const synth::Reading q = code == 2 ? q4(0, 30, 14, 16) : q4(0, 30, 10, 12);
        ASSERT_TRUE(synth::loadMeasured({q}, 2));
        ASSERT_TRUE(synth::appendMeasured({q}));
        ASSERT_EQ(Vari.Data[1].KeyArr1, code);
        Vari.Data[1].er = toggleDelete(erNoValue);
        Vari.Data[2].er = erNoValue;
        Vari.nDouble = 0;
        MarkEquailPoints();
        EXPECT_EQ(Vari.Data[1].er, 2) << int(code);
        EXPECT_EQ(Vari.Data[2].er, erNoValue) << int(code);
        EXPECT_EQ(Vari.nDouble, 0);
    }
}

TEST_F(DeriveTest, MarkEquailPointsOnlyForSeveralSequenceLoads)
{
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 10, 20), q4(0, 30, 10, 20)}, 2));
    ASSERT_TRUE(synth::appendMeasured({q4(0, 30, 10, 20)}));
    // A status other than a sequence load turns marking off, even for exact duplicates.
    Vari.Status = 3.5f;
    MarkEquailPoints();
    EXPECT_EQ(Vari.nDouble, 0);
}

// Two ordinary loads, each of a Wenner line and an asymmetric reading, with IP enabled. Only the
// first readings of the two loads share a quadripole, with Rho 100 and 400 and eta 10 and 20.
class RepeatMergeTest : public DeriveTest
{
protected:
    void SetUp() override
    {
        DeriveTest::SetUp();
        Vari.KeyIP = 1;
        std::vector<synth::Reading> a = {q4(0, 30, 10, 20, 100), q4(10, 40, 20, 30, 50), q4(0, 30, 5, 7, 10)};
        std::vector<synth::Reading> b = {q4(0, 30, 10, 20, 400), q4(20, 50, 30, 40, 70), q4(0, 30, 5, 7, 40)};
        a[0].eta = 10;
        b[0].eta = 20;
        ASSERT_TRUE(synth::loadMeasured(a));
        ASSERT_TRUE(synth::appendMeasured(b));
        ASSERT_EQ(Vari.nFiles, 4); // Wenner, asymmetric, Wenner, asymmetric
        Vari.nDouble = 0;
    }
};

TEST_F(RepeatMergeTest, RepeatsMergeIntoCopyAndDataStayAsLoaded)
{
    // A copy of the loaded readings, compared afterwards to show the merge works on a separate
    // copy.
    const tData loaded = Vari.Data;
    MergedData m = removeEqailPoints();
    ASSERT_EQ(m.Ndata, Vari.Ndata);
    // Subset 1 (Wenner: readings 1, 2) against subset 3 (readings 4, 5).
    EXPECT_EQ(m.Data[1].er, erBad);
    // The merged resistivity is the geometric mean, sqrt(100 × 400) = 200, kept on the later
    // reading. Chargeability takes the arithmetic mean, (10 + 20) / 2 = 15, and the earlier
    // reading is marked erBad.
    EXPECT_FLOAT_EQ(m.Data[4].Rho_A, 200); // sqrt(100 x 400)
    EXPECT_FLOAT_EQ(m.Data[4].Eta_A, 15);
    EXPECT_EQ(m.Data[2].er, 0);             // no partner
    EXPECT_FLOAT_EQ(m.Data[5].Rho_A, 70);
    EXPECT_EQ(m.Data[3].er, 0);             // asymmetric readings are not merged
    EXPECT_FLOAT_EQ(m.Data[6].Rho_A, 40);
    EXPECT_EQ(m.nMerged, 1);
    EXPECT_EQ(m.NBadData, 1);
    EXPECT_TRUE(IsBadValue(m.Data[1]));
    for (long i = 1; i <= Vari.Ndata; ++i) {
        EXPECT_EQ(Vari.Data[i].er, loaded[i].er);
        EXPECT_EQ(Vari.Data[i].Rho_A, loaded[i].Rho_A);
    }
    EXPECT_EQ(Vari.nDouble, 0);
}

TEST_F(RepeatMergeTest, BadReadingsAreNotMerged)
{
    // A reading that is itself bad takes no part in the merge, so its partner keeps its mark.
    Vari.Data[4].er = 50;
    MergedData m = removeEqailPoints();
    EXPECT_EQ(m.nMerged, 0);
    EXPECT_EQ(m.Data[1].er, 0);
}

TEST_F(RepeatMergeTest, SequencesAreCopiedUnchanged)
{
    // For sequence data the copy is returned as loaded, with no merging.
    Vari.Status = 2;
    for (long i = 1; i <= Vari.Ndata; ++i)
        Vari.Data[i].er = erNoValue;
    MergedData m = removeEqailPoints();
    EXPECT_EQ(m.nMerged, 0);
    EXPECT_EQ(m.Data[1].er, erNoValue);
}

TEST_F(RepeatMergeTest, ScopeSwapsMergedReadingsInAndRestores)
{
    const long bad = Vari.NBadData;
    // The scope swaps the merged readings into Vari for its lifetime. The thrown exception shows
    // that the loaded readings and bad count come back on unwinding as well as on normal exit.
    try {
        MergedDataScope s;
        EXPECT_EQ(s.nMerged(), 1);
        EXPECT_TRUE(IsBadValue(1));
        EXPECT_FLOAT_EQ(Vari.Data[4].Rho_A, 200);
        EXPECT_EQ(Vari.NBadData, 1);
        throw std::runtime_error("writer failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(IsBadValue(1));
    EXPECT_FLOAT_EQ(Vari.Data[4].Rho_A, 400);
    EXPECT_EQ(Vari.NBadData, bad);
}

// ---------------------------------------------------------------- active subset

// Whether the usual Res2dInv form can write the data set, for the data a
// user loads.
TEST_F(DeriveTest, UsualRes2dInvFormPossibleByArrayCodes)
{
    // Reloads from scratch, optionally appending a second file, then asks whether the usual form
    // applies.
    auto measured = [](const std::vector<synth::Reading> &a, const std::vector<synth::Reading> &b = {}) {
        Vari.reset();
        clearDataSet();
        EXPECT_TRUE(synth::loadMeasured(a));
        if (!b.empty()) {
            EXPECT_TRUE(synth::appendMeasured(b));
        }
        return usualRes2dInvFormPossible();
    };
    EXPECT_TRUE(measured(synth::wenner(12, 5, 2)));
    EXPECT_TRUE(measured(synth::dipoleDipole(12, 5, 1, 3)));
    EXPECT_TRUE(measured(synth::poleDipole(12, 5, 3, false), synth::poleDipole(12, 5, 3, true)));
    EXPECT_TRUE(measured(synth::wenner(12, 5, 2), synth::dipoleDipole(12, 5, 1, 3))); // general form
    EXPECT_FALSE(measured({q4(0, 40, 10, 12), q4(0, 50, 10, 12)}));                    // asymmetric, 8

    // Asymmetric pole-dipoles (9, 10) as the "Force PD" reading gives them.
    auto forcedPD = [](const std::vector<synth::Reading> &r) {
        Vari.reset();
        clearDataSet();
        synth::fillMeasured(r);
        for (long i = 1; i <= Vari.Ndata; ++i)
            FindTypeofArrayNW(i);
        EXPECT_TRUE(MakeGeneralArrays(0));
        EXPECT_TRUE(MakeAll());
        return usualRes2dInvFormPossible();
    };
    EXPECT_FALSE(forcedPD({q4(0, 40, 10, 12), q4(0, 50, 10, 12)}));
    EXPECT_EQ(Vari.DataList[1].KeyArray1, 9);
    EXPECT_TRUE(forcedPD({q4(0, 40, 10, 12), q4(40, 0, 32, 30)})); // 9 and 10: general form
    EXPECT_EQ(Vari.nFiles, 2);

    // A sequence file mixing a Wenner and a dipole-dipole quadripole is one
    // subset whose readings have two codes.
    Vari.reset();
    clearDataSet();
    // The two dispositions are a Wenner and a dipole-dipole quadripole. The single subset is set
    // by hand so that it spans both readings.
    synth::fillSequence(10, 10, {tDispositif{1, 4, 2, 3, 1, 1}, tDispositif{1, 2, 4, 5, 1, 1}});
    ASSERT_TRUE(Analyze(false));
    Vari.nFiles = 1;
    Vari.DataList[1] = tDataList{1, 2, Vari.KeyArray};
    EXPECT_FALSE(usualRes2dInvFormPossible());
    // With reading 2 recoded to 3, the Wenner code, the subset holds one code and the check
    // passes.
    Vari.Data[2].KeyArr1 = 3;
    EXPECT_TRUE(usualRes2dInvFormPossible());

    Vari.reset();
    clearDataSet();
    // An empty data set cannot be written in the usual form.
    EXPECT_FALSE(usualRes2dInvFormPossible());
}

TEST_F(DeriveTest, ListBoxChangeMakesSubsetActive)
{
    ASSERT_TRUE(synth::loadMeasured({pd(0, 10, 12), pp(0, 5)}));
    ASSERT_EQ(Vari.IndexList, 1);
    rec.calls.clear();
    // The index counts from 0. Choosing the active item, or a negative index, returns -1 and fires
    // no signal.
    EXPECT_EQ(ListBoxChange(1), -1); // already active: nothing
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(ListBoxChange(-1), -1);

    EXPECT_EQ(ListBoxChange(0), 0);
    EXPECT_EQ(Vari.IndexList, 0);
    EXPECT_EQ(Vari.KeyArray, 4);
    EXPECT_EQ(Vari.Config.nQuadripole, 1);
    EXPECT_EQ(Vari.Config.titre.str(), "AMN");
    // A real switch loads subset 1's configuration (pd, code 4, title "AMN") and notifies in the
    // order subset, header, array, table.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"subset", "header", "array", "table"}));

    // Indexes past the end are clamped to the last item, here index 1 (the pp subset, code 1).
    EXPECT_EQ(ListBoxChange(7), 1); // beyond the list: the last item
    EXPECT_EQ(Vari.KeyArray, 1);
}

// ---------------------------------------------------------------- altitudes

TEST_F(DeriveTest, GetAltiInterpolatesAndExtrapolates)
{
    // With a single position there is no segment to interpolate along, so no altitude is returned.
    Vari.nEl_all = 1;
    Vari.El_All[1] = 0;
    Vari.AltiText = {" Alt", "5"};
    EXPECT_FALSE(GetAlti(0).has_value());
    Vari.nEl_all = 3;
    Vari.El_All[2] = 10;
    Vari.El_All[3] = 20;
    Vari.AltiText = {" Alt", "100", "110", "105"};
    // Altitudes are linear between neighbouring positions: 5 lies halfway between 0 (100) and 10
    // (110), giving 105. At -10 the first segment's slope of +1 per metre gives 90. At 30 the last
    // segment's slope of -0.5 per metre gives 105 − 5 = 100.
    EXPECT_FLOAT_EQ(*GetAlti(5), 105);
    EXPECT_FLOAT_EQ(*GetAlti(10), 110);
    EXPECT_FLOAT_EQ(*GetAlti(-10), 90);   // first segment extended
    EXPECT_FLOAT_EQ(*GetAlti(30), 100);   // last segment extended
    // Only the segment being used must hold numbers: 15 needs cell 3 and fails, while 5 uses cells
    // 1 and 2 and still works.
    Vari.AltiText[3] = "n/a";
    EXPECT_FALSE(GetAlti(15).has_value()); // the cell is no number
    EXPECT_FLOAT_EQ(*GetAlti(5), 105);
    // With only one altitude cell left for three positions, no interpolation is possible.
    Vari.AltiText.resize(2);
    EXPECT_FALSE(GetAlti(5).has_value());
}

TEST_F(DeriveTest, GetAltiTopoAndAltitudeTexts)
{
    EXPECT_FALSE(GetAltiTopo(1).has_value());
    Vari.nTopo = 2;
    Vari.xTopo[1] = 0;
    Vari.xTopo[2] = 3;
    Vari.AltiTopo[1] = 1;
    Vari.AltiTopo[2] = 2;
    // Topography interpolation: 1.5 m along 0 (altitude 1) to 3 (altitude 2) gives 1 + 1.5/3 =
    // 1.5.
    EXPECT_FLOAT_EQ(*GetAltiTopo(1.5f), 1.5f);
    Vari.nEl_all = 2;
    Vari.El_All[1] = 0;
    Vari.El_All[2] = 1;
    // With topography present, cells are filled from it: position 1 gives 1 + 1/3, written with
    // three decimals as "1.333".
    FillAltiText();
    EXPECT_EQ(Vari.AltiText, (std::vector<std::string>{" Alt", "1", "1.333"}));
    Vari.nTopo = 0;
    Vari.Alti_all[1] = 12.3456f;
    Vari.Alti_all[2] = 0;
    // With no topography, Alti_all is used, rounded to three decimals (12.3456 gives "12.346"),
    // and zero is written as "0".
    FillAltiText();
    EXPECT_EQ(Vari.AltiText, (std::vector<std::string>{" Alt", "12.346", "0"}));
    EXPECT_EQ(Vari.Add_figure, 0);
}

// ---------------------------------------------------------------- x/y exchange

TEST_F(DeriveTest, XYExchangeAllOrNoneAndExactRestore)
{
    // All three electrodes share x = 2.5, so the line runs along y and is exchanged.
    Vari.Config.nElectrod = 3;
    const float ys[] = {0.1f, 7.3f, 14.9f};
    for (int i = 1; i <= 3; ++i) {
        Vari.Electrode[i].x = 2.5f;
        Vari.Electrode[i].y = ys[i - 1];
    }
    // The scope swaps x and y on every electrode. The exception checks that unwinding puts back
    // the exact float values.
    try {
        XYExchangeScope s(true);
        EXPECT_TRUE(s.exchanged());
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(Vari.Electrode[i].x, ys[i - 1]);
            EXPECT_EQ(Vari.Electrode[i].y, 2.5f);
        }
        throw std::runtime_error("write failed");
    } catch (const std::runtime_error &) {
    }
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Vari.Electrode[i].x, 2.5f);
        EXPECT_EQ(Vari.Electrode[i].y, ys[i - 1]);
    }
    // Two electrodes sharing x in a line along x: nothing is exchanged.
    Vari.Electrode[3].x = 10;
    {
        XYExchangeScope s(true);
        EXPECT_FALSE(s.exchanged());
        EXPECT_EQ(Vari.Electrode[1].x, 2.5f);
    }
    {
        Vari.Electrode[3].x = 2.5f;
        XYExchangeScope s(false); // not asked for
        EXPECT_FALSE(s.exchanged());
    }
    // The function form reports the number of electrodes exchanged through n, and XY_restore(n)
    // swaps those back.
    long n = 0;
    EXPECT_TRUE(XY_exchg(&n));
    EXPECT_EQ(n, 3);
    XY_restore(n);
    EXPECT_EQ(Vari.Electrode[2].y, 7.3f);
}

// ---------------------------------------------------------------- misc

TEST_F(DeriveTest, MultinodesNumberEveryPosition)
{
    // Six electrodes in two dispositions. Moving electrode 6 to 50 shows that numbers follow
    // position order, giving 1 to 6.
    synth::fillSequence(6, 10, {{1, 0, 3, 4, 1, 1}, {2, 0, 5, 6, 1, 1}});
    Vari.Electrode[6].x = 50; // electrode numbers by position
    ASSERT_TRUE(Analyze(false));
    ASSERT_EQ(Vari.nEl_all, 6);
    EXPECT_TRUE(KeyMultinodes);
    for (long i = 1; i <= 6; ++i)
        EXPECT_EQ(Vari.numbEl_All[i], i);
}

TEST_F(DeriveTest, QuadripolesOfLastLoadAndRelease)
{
    Vari.nFiles = 3;
    Vari.ConfigList[1].nQuadripole = 5;
    Vari.ConfigList[2].nQuadripole = 7;
    Vari.ConfigList[3].nQuadripole = 11;
    // GetNumberQuadro sums the last nLastFiles subsets: 11 for the last one, and 7 + 11 = 18 for
    // the last two.
    Vari.nLastFiles = 1;
    EXPECT_EQ(GetNumberQuadro(), 11);
    Vari.nLastFiles = 2;
    EXPECT_EQ(GetNumberQuadro(), 18);

    Vari.Status = 2;
    Vari.Quadro.resize(11);
    Vari.Data.resize(11);
    Vari.Ndata = 11;
    // With status 2, ClearMemory(true) frees the quadripoles and zeroes the subset counts but
    // keeps the readings. ClearMemory(false) frees the readings and resets Ndata.
    ClearMemory(true); // merged readings are kept
    EXPECT_TRUE(Vari.Quadro.empty());
    EXPECT_EQ(Vari.Data.size(), 11u);
    EXPECT_EQ(Vari.ConfigList[3].nQuadripole, 0);
    ClearMemory(false);
    EXPECT_TRUE(Vari.Data.empty());
    EXPECT_EQ(Vari.Ndata, 0);
}

TEST_F(DeriveTest, TitleTakesTenCharacters)
{
    // Only the first ten characters are kept. A shorter title is terminated with a nul right after
    // its last character, so nothing from the longer title remains.
    setTitre("ABCDEFGHIJKL");
    EXPECT_EQ(Vari.Config.titre.str(), "ABCDEFGHIJ");
    setTitre("AB");
    EXPECT_EQ(Vari.Config.titre.c[2], 0);
    EXPECT_EQ(Vari.Config.titre.str(), "AB");
}

} // namespace
