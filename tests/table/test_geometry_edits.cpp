/*
 * Tests the electrode-table geometry edits on the global Vari data set: scaling distances,
 * mirroring a profile, deleting electrodes, removing a broken one, pasting altitudes, topography
 * and new X values, and correcting X. Each test loads a small synthetic set and snapshots it with
 * Vari.loaded(). It then runs one edit and compares fields with the snapshot, or compares the
 * whole set when the edit must be refused. The fixture clears Vari, the data set and Nxy before
 * and after each test. It also puts a ScriptedPrompter in scope, so questions are answered from
 * its script and messages are recorded.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "datamodel/Derive.h"
#include "datamodel/QuadroReadings.h"
#include "platform/Prompter.h"
#include "support/synthetic.h"
#include "table/geometry_edits.h"

using synth::pd;
using synth::pp;
using synth::q4;

namespace {

class GeometryEditsTest : public ::testing::Test
{
protected:
    // Nxy is the row count that PasteNewX leaves (it equals r.Rows below). It is zeroed apart from
    // Vari so that no count from an earlier test carries over.
    void SetUp() override
    {
        Vari.reset();
        clearDataSet();
        Nxy = 0;
    }
    void TearDown() override
    {
        Vari.reset();
        Nxy = 0;
    }
    // Row of the electrode position x (0 when none).
    static long row(float x)
    {
        // Positions are compared exactly, so x must be the stored float; the first matching row of
        // 1..nEl_all wins.
        for (long i = 1; i <= Vari.nEl_all; ++i)
            if (Vari.El_All[i] == x)
                return i;
        return 0;
    }
    // The reading with these positions (0 when none).
    static long reading(float xA, float xB, float xM, float xN)
    {
        // Readings are 1-based up to Ndata and are matched exactly on all four positions.
        for (long i = 1; i <= Vari.Ndata; ++i) {
            const tData1 &d = Vari.Data[i];
            if (d.xA == xA && d.xB == xB && d.xM == xM && d.xN == xN)
                return i;
        }
        return 0;
    }
    // A sequence of six electrodes 10 apart from one load, as its reader leaves it.
    static void loadSequence(const std::vector<tDispositif> &quads)
    {
        synth::fillSequence(6, 10, quads);
        ASSERT_TRUE(Analyze(false));
        // Records the set as one load: file 1 covers readings 1..Ndata with the current key array
        // and configuration, at list index 0. Multinodes and altitude texts are built after that.
        // MirrorProfile, for one, leaves a sequence alone once nFiles is 2.
        Vari.nFiles = 1;
        Vari.DataList[1] = tDataList{1, static_cast<std::int32_t>(Vari.Ndata), Vari.KeyArray};
        Vari.IndexList = 0;
        Vari.ConfigList[1] = Vari.Config;
        MakeMultinodes();
        FillAltiText();
    }
    ScriptedPrompter prompts;
    PrompterScope scope{&prompts};
};

// ------------------------------------------------------------ scaling

TEST_F(GeometryEditsTest, MultiplierTextDrivesTheButton)
{
    // A multiplier is usable only as a positive number other than 1 within the number range. Text
    // is trimmed (" 10 " reads as X x 10), and every unusable text, "1.0" included, is captioned X
    // x 1.
    struct C
    {
        const char *text;
        bool usable;
        const char *caption;
    } cases[] = {
        {"0.5", true, "X x 0.5"},  {"2.5", true, "X x 2.5"}, {" 10 ", true, "X x 10"}, {"1", false, "X x 1"},
        {"1.0", false, "X x 1"},   {"0", false, "X x 1"},    {"-1", false, "X x 1"},   {"abc", false, "X x 1"},
        {"", false, "X x 1"},      {"1e40", false, "X x 1"},
    };
    // Add_figure is set before and checked after, to show that the two queries do not change it.
    Vari.Add_figure = 2;
    for (const C &c : cases) {
        EXPECT_EQ(MultiplierUsable(c.text), c.usable) << c.text;
        EXPECT_EQ(MultiplierCaption(c.text), c.caption) << c.text;
    }
    EXPECT_EQ(Vari.Add_figure, 2);
}

TEST_F(GeometryEditsTest, ScalingByHalfHalvesEveryDistance)
{
    ASSERT_TRUE(synth::loadMeasured({pd(0, 20, 40, 120), q4(0, 60, 20, 40, 80)}));
    for (long i = 1; i <= 3; ++i)
        Vari.xTopo[i] = static_cast<float>(i) * 30;
    Vari.nTopo = 3;
    Vari.Config.nElectrod = 2;
    Vari.Electrode[1] = {1, 10, 4, 2, 0};
    Vari.Electrode[2] = {2, 20, 8, 6, 0};
    const long pole = reading(0, 0, 20, 40);
    ASSERT_GT(pole, 0);
    // An absent B must come through the scaling unhalved; the end of the loop checks this.
    Vari.Data[pole].xB = AbsentCoord; // as a reader leaves an electrode not used
    const tLoadedSet before = Vari.loaded();

    // Every distance-derived value is halved: each reading's Rho_A, xi, ri, MN_i and positions,
    // the electrode fields after the number (10, 4, 2 become 5, 2, 1) and the topography x (30 and
    // 90 become 15 and 45).
    ASSERT_TRUE(ScaleDistances("0.5"));
    for (long i = 1; i <= Vari.Ndata; ++i) {
        const tData1 &o = before.Data[i], &d = Vari.Data[i];
        EXPECT_FLOAT_EQ(d.Rho_A, o.Rho_A / 2);
        EXPECT_FLOAT_EQ(d.xi, o.xi / 2);
        EXPECT_FLOAT_EQ(d.ri, o.ri / 2);
        EXPECT_FLOAT_EQ(d.MN_i, o.MN_i / 2);
        EXPECT_FLOAT_EQ(d.xA, o.xA / 2);
        EXPECT_FLOAT_EQ(d.xM, o.xM / 2);
        EXPECT_FLOAT_EQ(d.xN, o.xN / 2);
        if (isAbsent(o.xB))
            EXPECT_EQ(d.xB, o.xB);
        else
            EXPECT_FLOAT_EQ(d.xB, o.xB / 2);
    }
    EXPECT_EQ(Vari.Data[pole].xB, AbsentCoord);
    EXPECT_EQ(Vari.Electrode[1], (tElectrode{1, 5, 2, 1, 0}));
    EXPECT_EQ(Vari.Electrode[2], (tElectrode{2, 10, 4, 3, 0}));
    EXPECT_EQ(Vari.xTopo[1], 15);
    EXPECT_EQ(Vari.xTopo[3], 45);
}

TEST_F(GeometryEditsTest, ScalingASequenceHalvesItsFactors)
{
    loadSequence({{1, 4, 2, 3, 1, 1}, {1, 2, 4, 5, 1, 1}});
    for (long q = 1; q <= 2; ++q)
        Vari.Quadro[q].K = 40.0f * static_cast<float>(q);
    // Six electrodes 10 apart put electrode 6 at 50, and halving gives 25. The factors 40 and 80
    // become 20 and 40.
    ASSERT_TRUE(ScaleDistances("0.5"));
    EXPECT_EQ(Vari.Quadro[1].K, 20);
    EXPECT_EQ(Vari.Quadro[2].K, 40);
    EXPECT_EQ(Vari.Electrode[6].x, 25);
}

TEST_F(GeometryEditsTest, ScalingRefusesWhatIsNoMultiplierOrNoData)
{
    ASSERT_TRUE(synth::loadMeasured({pd(0, 20, 40, 120)}));
    const tLoadedSet before = Vari.loaded();
    for (const char *text : {"0", "-1", "abc", "1", ""}) {
        EXPECT_FALSE(ScaleDistances(text)) << text;
        EXPECT_TRUE(Vari.loaded() == before) << text;
    }
    // A product beyond the number range refuses the whole scaling.
    EXPECT_FALSE(ScaleDistances("1e37"));
    // The set is compared whole after the refusal, so no part of it may be scaled before the
    // overflow is found.
    EXPECT_TRUE(Vari.loaded() == before);
    // With Status 1, even a valid multiplier is refused.
    Vari.Status = 1;
    EXPECT_FALSE(ScaleDistances("2"));
}

// ------------------------------------------------------------ mirroring

TEST_F(GeometryEditsTest, MirrorAndShiftSwapsTheProfileEnds)
{
    // Forward pole-dipole from 0 to 60 and reverse pole-dipole to 100.
    ASSERT_TRUE(synth::loadMeasured({pd(0, 10, 20), pd(20, 30, 40), pd(100, 70, 60), pd(90, 80, 70)}));
    ASSERT_EQ(Vari.El_All[1], 0);
    ASSERT_EQ(Vari.El_All[Vari.nEl_all], 100);
    ASSERT_EQ(Vari.nFiles, 2);
    // This is state the mirror must carry along: an altitude and typed text on row 1, the deletion
    // flag on position 10, two topography points and an absent B on reading 1.
    Vari.Alti_all[1] = 7;
    FillAltiText();
    Vari.AltiText[1] = "7.25"; // typed
    Vari.KeyEl_All[2] = true; // position 10 deleted
    Vari.xTopo[1] = 0;
    Vari.AltiTopo[1] = 3;
    Vari.xTopo[2] = 40;
    Vari.AltiTopo[2] = 5;
    Vari.nTopo = 2;
    Vari.Data[1].xB = AbsentCoord;
    const tLoadedSet before = Vari.loaded();
    auto codeAt = [&](const tLoadedSet &s, float xA) {
        for (long i = 1; i <= s.Ndata; ++i)
            if (s.Data[i].xA == xA)
                return static_cast<int>(s.Data[i].KeyArr1);
        return 0;
    };
    // The array codes at the two ends sum to 9. The mirror turns each code c into 9 - c, as the
    // per-list check below also shows.
    ASSERT_EQ(codeAt(before, 0) + codeAt(before, 100), 9);

    // With the shift, each x becomes 100 - x, so the range stays 0..100. Row 1's altitude 7 and
    // text "7.25" move to the last row, and the deletion on 10 moves to 90.
    EXPECT_EQ(MirrorProfile(true), tMirrorResult::Readings);
    // The reading with A at 0 now has A at 100: a forward array became a
    // reverse one, and back.
    EXPECT_EQ(codeAt(Vari, 100), codeAt(before, 100));
    EXPECT_EQ(codeAt(Vari, 0), codeAt(before, 0));
    EXPECT_EQ(Vari.Data[1].xA, 100 - before.Data[1].xA);
    for (long k = 1; k <= 2; ++k)
        EXPECT_EQ(Vari.DataList[k].KeyArray1 + before.DataList[k].KeyArray1, 9);
    EXPECT_EQ(Vari.KeyArray, Vari.DataList[Vari.IndexList + 1].KeyArray1);
    EXPECT_EQ(Vari.El_All[1], 0);
    EXPECT_EQ(Vari.El_All[Vari.nEl_all], 100);
    EXPECT_EQ(Vari.Alti_all[Vari.nEl_all], 7);
    EXPECT_EQ(Vari.AltiText[static_cast<std::size_t>(Vari.nEl_all)], "7.25");
    EXPECT_TRUE(Vari.KeyEl_All[row(90)]);
    EXPECT_FALSE(Vari.KeyEl_All[row(10)]);
    // The topography (0, 3), (40, 5) becomes (60, 5), (100, 3), stored in ascending x.
    EXPECT_EQ(Vari.xTopo[1], 60);
    EXPECT_EQ(Vari.AltiTopo[1], 5);
    EXPECT_EQ(Vari.xTopo[2], 100);
    for (long i = 1; i <= Vari.Ndata; ++i) {
        const tData1 &d = Vari.Data[i];
        EXPECT_EQ(d.xi, 100 - before.Data[i].xi);
        // Each reading's picket index still points at its mirrored xi.
        EXPECT_EQ(Vari.Pk[d.nPKi], d.xi);
        EXPECT_EQ(d.xM, 100 - before.Data[i].xM);
    }
    EXPECT_EQ(Vari.Data[1].xB, AbsentCoord);

    // A second mirror restores the set exactly, codes and flags included.
    EXPECT_EQ(MirrorProfile(true), tMirrorResult::Readings);
    EXPECT_TRUE(Vari.loaded() == before);
}

TEST_F(GeometryEditsTest, MirrorProfileNegatesPositions)
{
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 10, 20), q4(10, 40, 20, 30)}));
    const tLoadedSet before = Vari.loaded();
    // Without the shift, positions are only negated: 0..40 becomes -40..0, and the array codes
    // stay as they were.
    EXPECT_EQ(MirrorProfile(false), tMirrorResult::Readings);
    EXPECT_EQ(Vari.El_All[1], -40);
    EXPECT_EQ(Vari.El_All[Vari.nEl_all], 0);
    for (long i = 1; i <= Vari.Ndata; ++i) {
        EXPECT_EQ(Vari.Data[i].xA, -before.Data[i].xA);
        EXPECT_EQ(Vari.Data[i].xN, -before.Data[i].xN);
        EXPECT_EQ(Vari.Data[i].KeyArr1, before.Data[i].KeyArr1);
    }
}

TEST_F(GeometryEditsTest, SequenceIsMirroredWithinItsRangeByEitherItem)
{
    for (bool shift : {false, true}) {
        Vari.reset();
        clearDataSet();
        loadSequence({{1, 4, 2, 3, 1, 1}, {2, 5, 3, 4, 1, 1}, {3, 6, 4, 5, 1, 1}});
        const tLoadedSet before = Vari.loaded();
        // Either way the sequence is mirrored within its own range 0..50, and electrode x becomes
        // 50 - x. So quadripole 2's A on electrode 2 (10) lands at 40, and its B on electrode 5
        // (40) lands at 10.
        EXPECT_EQ(MirrorProfile(shift), tMirrorResult::Sequence);
        for (long e = 1; e <= 6; ++e)
            EXPECT_EQ(Vari.Electrode[e].x, 50 - before.Electrode[e].x) << e;
        EXPECT_EQ(Vari.Data[1].xA, 50);
        EXPECT_EQ(Vari.Data[2].xA, 40);
        EXPECT_EQ(Vari.Data[2].xB, 10);
        EXPECT_EQ(Vari.El_All[1], 0);
        EXPECT_EQ(Vari.El_All[Vari.nEl_all], 50);
    }
    // A sequence assembled from several loads is left alone.
    Vari.nFiles = 2;
    const tLoadedSet before = Vari.loaded();
    // With two loads, the result is None and nothing changes.
    EXPECT_EQ(MirrorProfile(false), tMirrorResult::None);
    EXPECT_TRUE(Vari.loaded() == before);
}

// ------------------------------------------------------------ electrode deletion

TEST_F(GeometryEditsTest, ReadingReturnsOnlyWhenNoDeletedElectrodeIsLeft)
{
    // Reading r[0] uses 10 and 20, r[1] only 10, r[2] neither; r[3] uses 10
    // and is bad by its quality (10 above the limit 5).
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 10, 20), q4(0, 40, 10, 50), q4(0, 40, 50, 60), q4(0, 40, 10, 60)}));
    const long r[4] = {reading(0, 30, 10, 20), reading(0, 40, 10, 50), reading(0, 40, 50, 60),
                       reading(0, 40, 10, 60)};
    for (long i : r)
        ASSERT_GT(i, 0);
    // Reading r[3] is bad by its own quality, apart from any deletion, and stays bad throughout.
    Vari.Data[r[3]].er = 10;
    CalcBadPoints();
    ASSERT_EQ(Vari.NBadData, 1);
    const long r10 = row(10), r20 = row(20);

    struct Step
    {
        long row;
        std::vector<bool> bad; // r[0..3] after the step
        long count;
    } steps[] = {
        {r10, {true, true, false, true}, 3},
        {r20, {true, true, false, true}, 3},
        {r10, {true, false, false, true}, 2},
        {r20, {false, false, false, true}, 1},
    };
    // Deleting a row a second time restores it. r[0] returns only once both 10 and 20 are back,
    // leaving r[3] as the one bad reading.
    for (const Step &s : steps) {
        DeleteElectrodes(s.row, s.row, false);
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(IsBadValue(r[k]), s.bad[k]) << "row " << s.row << " reading " << k;
        EXPECT_EQ(Vari.NBadData, s.count);
    }
    // Deletion never writes into er: the quality values stay 10 and 0.
    EXPECT_EQ(Vari.Data[r[3]].er, 10);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(Vari.Data[r[k]].er, 0);
}

TEST_F(GeometryEditsTest, DeletionOfPotentialElectrodesLeavesCurrentOnes)
{
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 10, 20), q4(10, 40, 20, 30)}));
    const long m10 = reading(0, 30, 10, 20), a10 = reading(10, 40, 20, 30);
    // With the potential-only flag, only the reading with M at 10 changes and is returned; the one
    // with A at 10 stays good.
    const std::vector<long> changed = DeleteElectrodes(row(10), row(10), true);
    EXPECT_EQ(changed, std::vector<long>{m10});
    EXPECT_TRUE(IsBadValue(m10));
    EXPECT_FALSE(IsBadValue(a10));
    // A selection from row 0 does nothing.
    EXPECT_TRUE(DeleteElectrodes(0, 2, false).empty());
    // The deletion of row 10 above is still in force, and row 1 is untouched.
    EXPECT_TRUE(Vari.KeyEl_All[row(10)]);
    EXPECT_FALSE(Vari.KeyEl_All[1]);
}

TEST_F(GeometryEditsTest, BrokenElectrodeShiftsTheElectrodesAfterIt)
{
    // Quadripoles on electrodes 1..6 (x 0..50).
    const std::vector<tDispositif> quads = {{1, 4, 2, 3, 1, 1}, {3, 6, 4, 5, 1, 1}, {1, 2, 5, 6, 1, 1}};
    // For n = 3, electrode 3 takes x 0 and electrodes 4..6 take the positions 20..40 of those
    // before them. Quadripole references from 3 on move to the next electrode, with 6 staying 6,
    // so {3, 6, 4, 5} becomes {4, 6, 5, 6}. For n = 6, only electrode 6 moves to 0. Answering No
    // changes nothing.
    struct C
    {
        long n;
        int answer;
        std::vector<float> x;                  // electrode x 1..6 after
        std::vector<std::array<int, 4>> quads; // after
    } cases[] = {
        {3, Prompter::Yes, {0, 10, 0, 20, 30, 40}, {{1, 5, 2, 4}, {4, 6, 5, 6}, {1, 2, 6, 6}}},
        {6, Prompter::Yes, {0, 10, 20, 30, 40, 0}, {{1, 4, 2, 3}, {3, 6, 4, 5}, {1, 2, 5, 6}}},
        {3, Prompter::No, {0, 10, 20, 30, 40, 50}, {{1, 4, 2, 3}, {3, 6, 4, 5}, {1, 2, 5, 6}}},
    };
    for (const C &c : cases) {
        Vari.reset();
        clearDataSet();
        loadSequence(quads);
        for (long i = 1; i <= 6; ++i) {
            Vari.Alti_all[i] = static_cast<float>(i);
            Vari.AltiText[static_cast<std::size_t>(i)] = std::to_string(100 + i);
        }
        ASSERT_EQ(Vari.numbEl_All[3], 3);
        const tLoadedSet before = Vari.loaded();
        prompts.clear();
        // The single scripted answer decides the outcome, and the question is put exactly once.
        prompts.answers = {c.answer};

        EXPECT_EQ(RemoveBrokenElectrode(c.n), c.answer == Prompter::Yes);
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].text,
                  "Remove electrode n " + std::to_string(c.n) + " and shift all next electrodes ?");
        if (c.answer == Prompter::No) {
            EXPECT_TRUE(Vari.loaded() == before);
            continue;
        }
        for (long e = 1; e <= 6; ++e) {
            EXPECT_EQ(Vari.Electrode[e].x, c.x[static_cast<std::size_t>(e - 1)]) << "n " << c.n << " e " << e;
            EXPECT_EQ(Vari.Electrode[e].numb, e);
        }
        EXPECT_EQ(Vari.Electrode[before.numbEl_All[c.n]].y, -5);
        for (long q = 1; q <= 3; ++q) {
            const tDispositif &d = Vari.Quadro[q];
            EXPECT_EQ((std::array<int, 4>{d.eA, d.eB, d.eM, d.eN}), c.quads[static_cast<std::size_t>(q - 1)])
                << "n " << c.n << " q " << q;
        }
        // The table loses one row. From n on, each row takes the next row's number, altitude and
        // text; for n = 3, row 3 gets number 4, altitude 4 and "104".
        EXPECT_EQ(Vari.nEl_all, 5);
        for (long j = c.n; j <= 5; ++j) {
            EXPECT_EQ(Vari.numbEl_All[j], j + 1);
            EXPECT_EQ(Vari.Alti_all[j], j + 1);
            EXPECT_EQ(Vari.AltiText[static_cast<std::size_t>(j)], std::to_string(101 + j));
        }
        // Readings at the last position (50) are marked as deleted entries.
        for (long i = 1; i <= 3; ++i)
            EXPECT_EQ(Vari.Data[i].er == 1, i != 1) << i;
        // No electrode stays at 50, so quadripoles 2 and 3, which used electrode 6 there, get er
        // 1. Quadripole 1, on electrodes 1..4, does not.
        EXPECT_EQ(Vari.NBadData, 2);
    }
    // Measured readings at the last position take the delete mark; one bad
    // already keeps its own.
    Vari.reset();
    clearDataSet();
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 10, 20), q4(0, 40, 10, 20), q4(10, 40, 20, 30)}));
    const long far = reading(10, 40, 20, 30), bad = reading(0, 40, 10, 20), near = reading(0, 30, 10, 20);
    ASSERT_EQ(Vari.El_All[Vari.nEl_all], 40);
    Vari.Data[bad].er = 10;
    // The last position, 40, is used by far and bad. far takes toggleDelete(0), bad keeps its own
    // er 10, and near, which does not reach 40, is untouched.
    MarkLastElectrodeBroken();
    EXPECT_EQ(Vari.Data[near].er, 0);
    EXPECT_EQ(Vari.Data[bad].er, 10);
    EXPECT_EQ(Vari.Data[far].er, toggleDelete(0));
    EXPECT_TRUE(IsBadValue(far));

    // Outside the list: no question.
    prompts.clear();
    // Row 0 and a row past nEl_all are refused before any question is put.
    EXPECT_FALSE(RemoveBrokenElectrode(0));
    EXPECT_FALSE(RemoveBrokenElectrode(Vari.nEl_all + 1));
    EXPECT_TRUE(prompts.shown.empty());
}

// ------------------------------------------------------------ pastes

TEST_F(GeometryEditsTest, AltitudesArePastedAsWritten)
{
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 10, 20)}));
    FillAltiText();
    ASSERT_EQ(Vari.nEl_all, 4);
    // old is copied so that each case starts from the same texts and can name the rows left
    // unchanged.
    const std::vector<std::string> old(Vari.AltiText.begin(), Vari.AltiText.end());
    struct C
    {
        const char *text;
        std::vector<std::string> rows; // 1..4 after
    } cases[] = {
        {"0 12.50\n10 7\n20 -3.125\n30 1e2\n40 99\n", {"12.50", "7", "-3.125", "1e2"}},
        {"0 12.5\r\n10 x\r\n20 3", {"12.5", old[2], "3", old[4]}},
        {"0,4\r10,5\r\r30,6", {"4", "5", old[3], old[4]}},
        {"0\t1;2\n", {"1", old[2], old[3], old[4]}},
        {"", {old[1], old[2], old[3], old[4]}},
    };
    for (const C &c : cases) {
        Vari.AltiText = old;
        // Texts are kept as written ("12.50", "1e2"). A line whose value is not a number leaves
        // its row as it was, the fifth line (40 99) changes none of the four rows, and the last
        // line needs no line end.
        PasteAltitudes(c.text);
        for (long i = 1; i <= 4; ++i)
            EXPECT_EQ(Vari.AltiText[static_cast<std::size_t>(i)], c.rows[static_cast<std::size_t>(i - 1)])
                << c.text << " row " << i;
    }
    // The chart leaves out an altitude that is not a number.
    Vari.ShiftX = 5;
    Vari.AltiText[2] = "abc";
    Vari.AltiText[3] = "";
    Vari.AltiText[1] = "-1.5";
    Vari.AltiText[4] = "2.5";
    // Chart points use the shown x, with ShiftX added, so rows at 0 and 30 give 5 and 35. Rows 2
    // and 3, "abc" and empty, are left out.
    const std::vector<tPastePoint> pts = AltiGraphPoints();
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0].x, 5);
    EXPECT_EQ(pts[0].z, -1.5f);
    EXPECT_EQ(pts[1].x, 35);
    EXPECT_EQ(pts[1].z, 2.5f);
}

TEST_F(GeometryEditsTest, TopographyPasteInterpolatesTheAltitudes)
{
    // Electrode positions 0, 10, 20, 30 shown 100 further on.
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 10, 20)}));
    // Pasted x are shown positions: 100 is taken off before they are stored, and Points gives them
    // back with 100 added.
    Vari.ShiftX = 100;
    // In case 1 the line runs through (5, 1) and (15, 2) with slope 0.1, so x 0 gives 0.5 and x 30
    // gives 3.5. In case 3 the second 105 and the 100 are dropped, which leaves the same two
    // points.
    struct C
    {
        const char *text;
        bool square;
        std::vector<std::string> alt; // rows 1..4
        std::vector<float> x;         // the topography kept (internal x)
    } cases[] = {
        // Two points: a line through them, extrapolated beyond both ends.
        {"105 1\n115 2\n", false, {"0.5", "1.5", "2.5", "3.5"}, {5, 15}},
        {"105 1\n115 2\n", true, {"0.5", "1.5", "2.5", "3.5"}, {5, 15}},
        // A point whose x is not above the one before is dropped.
        {"105 1\n105 9\n100 9\n115 2\n", false, {"0.5", "1.5", "2.5", "3.5"}, {5, 15}},
        // Reading stops at a word that is not a number.
        {"100 0\n110 10\nend\n120 0\n", false, {"0", "10", "20", "30"}, {0, 10}},
        // z = x^2 / 100 on 0..30 and z = 0 at 40: 1-2-3 below 10, 2-3-4 above 20,
        // the mean of both parabolas between 10 and 20.
        {"100 0\n110 1\n120 4\n130 0\n", true, {"0", "1", "4", "0"}, {0, 10, 20, 30}},
    };
    for (const C &c : cases) {
        FillAltiText();
        const tTopoPaste r = PasteTopography(c.text, c.square);
        EXPECT_TRUE(r.Applied) << c.text;
        for (long i = 1; i <= 4; ++i)
            EXPECT_EQ(Vari.AltiText[static_cast<std::size_t>(i)], c.alt[static_cast<std::size_t>(i - 1)])
                << c.text << " row " << i;
        // Only the points kept are stored, in internal x.
        ASSERT_EQ(Vari.nTopo, static_cast<long>(c.x.size())) << c.text;
        for (long i = 1; i <= Vari.nTopo; ++i)
            EXPECT_EQ(Vari.xTopo[i], c.x[static_cast<std::size_t>(i - 1)]) << c.text;
        ASSERT_EQ(r.Points.size(), c.x.size());
        EXPECT_EQ(r.Points[0].x, c.x[0] + 100);
    }

    // Between the second and the third point the two parabolas are averaged.
    PasteTopography("100 0\n110 1\n120 4\n130 0\n", true);
    const float x = 15;
    // u is the parabola through the last three points and v the one through the first three; at
    // 15, v = 15²/100 = 2.25.
    const float u = Lagrange(10, 1, 20, 4, 30, 0, x), v = Lagrange(0, 0, 10, 1, 20, 4, x);
    EXPECT_FLOAT_EQ(v, 2.25f);
    EXPECT_FLOAT_EQ(GetAltiTopo2(x), (u + v) / 2);
    // Outside 10..20 a single parabola is used: the first below 10, and the last above 20, also
    // beyond the last point at 30.
    EXPECT_FLOAT_EQ(GetAltiTopo2(5), Lagrange(0, 0, 10, 1, 20, 4, 5));
    EXPECT_FLOAT_EQ(GetAltiTopo2(25), Lagrange(10, 1, 20, 4, 30, 0, 25));
    EXPECT_FLOAT_EQ(GetAltiTopo2(40), Lagrange(10, 1, 20, 4, 30, 0, 40));

    // Points at the ends of the number range give no altitude: the cells keep theirs.
    FillAltiText();
    // Points near ±3e38 are accepted, but every cell still reads as a finite number.
    EXPECT_TRUE(PasteTopography("-3e38 0\n0 3e38\n3e38 0\n", true).Applied);
    for (std::size_t i = 1; i <= 4; ++i) {
        float z = 0;
        EXPECT_TRUE(StrToReal(Vari.AltiText[i], z)) << Vari.AltiText[i];
        EXPECT_TRUE(std::isfinite(z));
    }
    // The four-point topography is put back so that the snapshot below holds it.
    PasteTopography("100 0\n110 1\n120 4\n130 0\n", true);

    // Fewer than two points keep the topography and the altitudes.
    const tLoadedSet before = Vari.loaded();
    for (const char *text : {"110 5\n", "110 5\n100 6\n", "x 1\n110 5\n", ""}) {
        const tTopoPaste r = PasteTopography(text, false);
        EXPECT_FALSE(r.Applied) << text;
        EXPECT_TRUE(r.Points.empty());
        EXPECT_TRUE(Vari.loaded() == before) << text;
    }
}

TEST_F(GeometryEditsTest, TopographyPasteStopsAtTheStoreSize)
{
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 10, 20)}));
    std::string text;
    // This makes nElMax + 1 points at x 0..nElMax, one more than the store takes.
    for (long i = 0; i <= nElMax; ++i)
        text += std::to_string(i) + " 1\n";
    const tTopoPaste r = PasteTopography(text, true);
    EXPECT_TRUE(r.Applied);
    // The first nElMax points are kept, the last at x nElMax - 1, and the message names the limit.
    EXPECT_EQ(Vari.nTopo, nElMax);
    EXPECT_EQ(Vari.xTopo[nElMax], nElMax - 1);
    EXPECT_EQ(r.Message, "The topography holds at most 2000 points: the points after them are left out.");
    EXPECT_EQ(Vari.AltiText[4], "1");
}

// ------------------------------------------------------------ X correction

// The line that stops a paste is named, quoted (its start when long) and
// the user told what to do; a paste that stops at no such line says nothing.
TEST_F(GeometryEditsTest, NewXPasteNamesTheLineThatIsNotTwoNumbers)
{
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 10, 20)}));
    const std::string head = "Paste new X needs two numbers (X old, X new) on each line: line ";
    // A line longer than 40 characters is quoted by its first 40 and "...".
    const std::string longLine = "0 " + std::string(60, 'x');
    struct C
    {
        std::string text;
        long rows;
        std::string message;
    } cases[] = {
        {"X old X new\n0 0.5\n10 11\n20 19\n30 31\n", 0,
         head + "1 of the clipboard, \"X old X new\", is not two numbers. Copy the two columns without their header "
                "line."},
        {"0 0.5\n10 11\n20 nineteen\n30 31\n", 2,
         head + "3 of the clipboard, \"20 nineteen\", is not two numbers. The 2 rows before it were read; correct "
                "that line and paste again."},
        {"0 0.5\n" + longLine + "\n", 1,
         head + "2 of the clipboard, \"" + longLine.substr(0, 40) +
             "...\", is not two numbers. The row before it was read; correct that line and paste again."},
        {"0\n", 0, "Paste new X needs two columns (X old, X new): line 1 of the clipboard has only one."},
        {"0 0.5\n10 11\n20 19\n30 31\n", 4, ""},
        {"0 0.5\n10 11\n", 2, ""},                        // short: "Correct X" stays disabled
        {"0 0.5\n10 11\n20 19\n30 31\nX old X new\n", 4, ""}, // surplus lines are not read
    };
    // Rows counts the lines read before the one that stops the paste. Correction is enabled only
    // with one row for each of the 4 electrodes, and lines after those are not read.
    for (const C &c : cases) {
        const tXPaste r = PasteNewX(c.text);
        EXPECT_EQ(r.Rows, c.rows) << c.text;
        EXPECT_EQ(r.Message, c.message) << c.text;
        EXPECT_EQ(r.CorrectEnabled, c.rows == 4) << c.text;
    }
}

TEST_F(GeometryEditsTest, NewXPasteEnablesCorrectionOnlyWhenComplete)
{
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 10, 20)}));
    struct C
    {
        const char *text;
        long rows;
        bool enabled;
    } cases[] = {
        {"0 0.5\n10 11\n20 19\n30 31\n", 4, true},
        {"0 0.5\r\n10 11\r\n20 19\r\n30 31\r\n40 41\r\n", 4, true},
        {"0 0.5\n10 11\n20 19\n", 3, false},
        {"0 0.5\n10 eleven\n20 19\n30 31\n", 1, false},
        {"0 0.5\n\n20 19\n30 31\n", 1, false},
    };
    // CRLF line ends read as LF, a fifth line is left unread, and an empty line stops the paste as
    // a word does.
    for (const C &c : cases) {
        const tXPaste r = PasteNewX(c.text);
        EXPECT_EQ(r.Rows, c.rows) << c.text;
        EXPECT_EQ(Nxy, c.rows) << c.text;
        EXPECT_EQ(r.CorrectEnabled, c.enabled) << c.text;
    }
    // XY[1] holds the first row of the last paste.
    EXPECT_EQ(XY[1].Xold, 0);
    EXPECT_EQ(XY[1].Xnew, 0.5f);
    // An empty clipboard changes nothing.
    EXPECT_EQ(PasteNewX("").Rows, 1);

    PasteNewX("0 0.5\n10 11\n20 19\n30 31\n");
    struct X
    {
        float x, c;
    } moves[] = {{0, 0.5f}, {10.05f, 11}, {29.95f, 31}, {15, 15}, {AbsentCoord, AbsentCoord}};
    for (const X &m : moves)
        EXPECT_EQ(ChangeCoordinate(m.x), m.c) << m.x;
}

TEST_F(GeometryEditsTest, CorrectXMovesElectrodesAndKeepsResistances)
{
    // Pole-pole, pole-dipole, pole-dipole with B as current electrode, and a
    // full quadripole.
    ASSERT_TRUE(synth::loadMeasured({pp(0, 10, 100), pd(0, 10, 20, 100), pd(30, 20, 10, 100), q4(0, 30, 10, 20, 100)}));
    ASSERT_EQ(Vari.nEl_all, 4);
    const long bCurrent = reading(30, 30, 20, 10), pole = reading(0, 0, 10, 10);
    ASSERT_GT(bCurrent, 0);
    ASSERT_GT(pole, 0);
    // Current electrode B, A not used, as a reader may leave it.
    Vari.Data[bCurrent].xA = AbsentCoord;
    const tLoadedSet before = Vari.loaded();

    // A wrong X old changes nothing.
    PasteNewX("0 1\n10 12\n20.1 21\n30 33\n");
    tXCorrect r = CorrectX();
    EXPECT_FALSE(r.Done);
    EXPECT_EQ(r.Message, "Electrode N 3 has wrong X old");
    EXPECT_TRUE(Vari.loaded() == before);

    PasteNewX("0 1\n10 12\n20.04 21\n30 33\n");
    r = CorrectX();
    EXPECT_TRUE(r.Done);
    EXPECT_TRUE(r.Message.empty());
    EXPECT_EQ(Vari.El_All[2], 12);
    EXPECT_EQ(Vari.El_All[4], 33);
    // Positions move through ChangeCoordinate, with an absent A staying absent, while xi and ri
    // stay as they were.
    for (long i = 1; i <= Vari.Ndata; ++i) {
        const tData1 &o = before.Data[i], &d = Vari.Data[i];
        EXPECT_EQ(d.xA, isAbsent(o.xA) ? o.xA : ChangeCoordinate(o.xA));
        EXPECT_EQ(d.xB, ChangeCoordinate(o.xB));
        EXPECT_EQ(d.xM, ChangeCoordinate(o.xM));
        EXPECT_EQ(d.xN, ChangeCoordinate(o.xN));
        EXPECT_EQ(d.xi, o.xi);
        EXPECT_EQ(d.ri, o.ri);
    }
    // Rho_A x K_new / K_old with the factor of the electrodes present.
    struct C
    {
        long i;
        double rho;
    } cases[] = {
        {pole, 110},                                    // 2 pi AM: 10 -> 11
        {reading(1, 1, 12, 21), 100 * (220.0 / 9) / 20}, // 1/AM - 1/AN
        {bCurrent, 100 * 28.0 / 20},                    // B in place of A
        {reading(1, 33, 12, 21), 100 / (1.0 / 11 - 1.0 / 20 + 1.0 / 12 - 1.0 / 21) / 10},
    };
    for (const C &c : cases) {
        ASSERT_GT(c.i, 0);
        EXPECT_NEAR(Vari.Data[c.i].Rho_A, c.rho, 1e-3) << c.i;
    }
    // B moves from 30 to 33, and the absent A is not mapped.
    EXPECT_EQ(Vari.Data[bCurrent].xA, AbsentCoord);
    EXPECT_EQ(Vari.Data[bCurrent].xB, 33);
}

TEST_F(GeometryEditsTest, CorrectXKeepsResistivityWithoutFactor)
{
    // The correction moves M onto A: no new factor, Rho_A stays.
    ASSERT_TRUE(synth::loadMeasured({pp(0, 10, 100), pp(10, 20, 50)}));
    const long collapsed = reading(0, 0, 10, 10), moved = reading(10, 10, 20, 20);
    ASSERT_GT(collapsed, 0);
    ASSERT_GT(moved, 0);
    PasteNewX("0 0\n10 0\n20 20\n");
    // The reading whose M moved onto A at 0 has no factor, so its Rho_A of 100 stays. In the
    // other, A moves from 10 to 0 and AM from 10 to 20, so 50 × 20 / 10 = 100.
    ASSERT_TRUE(CorrectX().Done);
    EXPECT_EQ(Vari.Data[collapsed].xM, 0);
    EXPECT_EQ(Vari.Data[collapsed].Rho_A, 100);
    EXPECT_EQ(Vari.Data[moved].xA, 0);
    EXPECT_FLOAT_EQ(Vari.Data[moved].Rho_A, 100); // 2 pi AM: 10 -> 20
}

} // namespace
