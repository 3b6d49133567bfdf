/*
 * Tests for the edits made to a loaded data set: which edit menu items are enabled, swapping
 * electrodes and their factors, renumbering for folded cables, removing readings by parity,
 * mirroring pole-dipole sequences and readings, deleting spacing lines with line counters, marking
 * duplicated readings, moving repeats into subsets of their own, and narrowing the set to one
 * subset. Each test builds its data in the global Vari, either as a sequence through
 * synth::fillSequence and Analyze or as measured readings through synth::loadMeasured and
 * appendMeasured, then calls the edit and checks the loaded quadripoles, factors, error marks or
 * subset list. tEditUndo and tExtractScope are checked to put the whole loaded set back as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "datamodel/Derive.h"
#include "datamodel/Edits.h"
#include "datamodel/QuadroReadings.h"
#include "export/res2dinv.h"
#include "platform/TextFile.h"
#include "support/sequence_quads.h"
#include "support/synthetic.h"
#include "support/temp_dir.h"

namespace {

using synth::pd;
using synth::q4;

// Vari is global, so it is reset both before and after each test; otherwise one test's readings,
// subsets or shift would carry into the next.
class EditsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        clearDataSet();
    }
    void TearDown() override { Vari.reset(); }

    // A sequence of one load on nEl electrodes 1 m apart, as the open
    // leaves it.
    static void sequence(int nEl, const std::vector<Quad> &quads, float k = 2.5f, const std::vector<float> &x = {})
    {
        std::vector<tDispositif> d;
        for (const Quad &q : quads)
            d.push_back({static_cast<std::int16_t>(q[0]), static_cast<std::int16_t>(q[1]),
                         static_cast<std::int16_t>(q[2]), static_cast<std::int16_t>(q[3]), 1, k});
        synth::fillSequence(nEl, 1, d);
        // x, when given, overrides the positions of electrodes 1..x.size() in order. Electrodes
        // past its end keep their even spacing.
        for (std::size_t i = 0; i < x.size(); ++i)
            Vari.Electrode[static_cast<long>(i) + 1].x = x[i];
        ASSERT_TRUE(Analyze(false));
        Vari.nFiles = 1;
        Vari.nLastFiles = 1;
        Vari.DataList[1] = {1, static_cast<std::int32_t>(Vari.Ndata), Vari.KeyArray};
        Vari.FileList = {"seq.bin"};
    }

    // The factors are listed in quadripole order, so a sign flip made by an exchange shows at the
    // same index as its quad.
    static std::vector<float> factors()
    {
        std::vector<float> k;
        for (long q = 1; q <= Vari.Config.nQuadripole; ++q)
            k.push_back(Vari.Quadro[q].K);
        return k;
    }

    // The bounds are inclusive: nData1 5 and NdataLst 9 give 5 readings.
    static long subsetSize(long s) { return Vari.DataList[s].NdataLst - Vari.DataList[s].nData1 + 1; }
};

// Every reading measured `times` times, the copies one after the other.
std::vector<synth::Reading> repeated(const std::vector<synth::Reading> &r, int times)
{
    // The whole list is repeated, not each reading. Three readings with times 2 give r1 r2 r3 r1
    // r2 r3.
    std::vector<synth::Reading> out;
    for (int t = 0; t < times; ++t)
        out.insert(out.end(), r.begin(), r.end());
    return out;
}

// Asymmetric four-electrode readings (array code 8).
std::vector<synth::Reading> asymmetric() { return {q4(0, 9, 1, 2), q4(0, 9, 2, 3), q4(0, 9, 3, 4)}; }

} // namespace

TEST_F(EditsTest, MenuFollowsTheDataSet)
{
    struct Case
    {
        const char *what;
        float status;
        int subsets, lastLoad;
        std::uint8_t code;
        bool selected;
        bool ab, amn2mnb, amnmnb, removals, folded;
    };
    // The columns are status, subsets, quadripoles of the last load, array code and whether an
    // item is selected, then the expected states: A and B (also M and N), Amn2mnB, AMN2MNB,
    // removals and folded cables.
    const Case cases[] = {
        {"forward pole-dipole sequence", 2, 1, 1, 4, false, true, true, true, true, true},
        {"reverse pole-dipole sequence", 2, 1, 1, 5, false, true, true, false, true, true},
        {"dipole-dipole sequence", 2, 1, 1, 6, false, true, false, false, false, true},
        {"sequence of two arrays in one load", 2, 2, 2, 4, false, false, false, false, true, false},
        {"the same with an item chosen", 2, 2, 2, 4, true, false, false, false, false, false},
        {"sequences of two loads", 2, 2, 1, 4, false, false, false, false, false, false},
        {"program's file of forward pole-dipole", 5, 1, 1, 4, false, false, true, false, false, false},
        {"measured forward pole-dipole data with quadripoles", 3, 1, 1, 4, false, false, true, true, false, false},
        {"measured reverse pole-dipole data with quadripoles", 3.5f, 1, 1, 5, false, false, true, false, false, false},
        {"measured data without quadripoles", 3, 1, 0, 4, false, false, false, false, false, false},
        {"measured data of two subsets", 3, 2, 2, 4, false, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Vari.reset();
        Vari.Status = c.status;
        Vari.nFiles = static_cast<std::uint8_t>(c.subsets);
        Vari.nLastFiles = c.lastLoad;
        Vari.KeyArray = c.code;
        // One reading per subset, each carrying its quadripole's number.
        Vari.Data.resize(c.subsets);
        // Reading s names quadripole s. With lastLoad 0 the one reading names a quadripole that is
        // not loaded, which is the "without quadripoles" case.
        for (int s = 1; s <= c.subsets; ++s) {
            Vari.DataList[s] = {s, s, c.code};
            Vari.Data[s].nDatai = s;
        }
        Vari.Ndata = c.subsets;
        Vari.Quadro.resize(c.lastLoad);
        Vari.Config.nQuadripole = c.lastLoad;
        Vari.Config.nElectrod = 9;
        const tExchangeMenu m = ExchangeMenuState(c.selected);
        EXPECT_EQ(m.AandB, c.ab);
        EXPECT_EQ(m.MandN, c.ab);
        EXPECT_EQ(m.Amn2mnB, c.amn2mnb);
        EXPECT_EQ(m.AMN2MNB, c.amnmnb);
        EXPECT_EQ(m.Removals, c.removals);
        EXPECT_EQ(m.FoldedCables, c.folded);
        EXPECT_EQ(m.FoldedCaption, c.folded ? "Folded cables 2(4)" : "");
        // Mirroring depends only on the status: it is on from 2 upward and follows no other
        // column.
        EXPECT_EQ(m.Mirror, c.status >= 2);
    }
}

TEST_F(EditsTest, ExchangesOfElectrodesAndTheirFactors)
{
    sequence(8, {{1, 4, 2, 3}, {1, 0, 2, 3}, {1, 2, 3, 0}});
    const std::vector<Quad> before = loadedQuads();

    ExchangeMN();
    EXPECT_EQ(loadedQuads(), (std::vector<Quad>{{1, 4, 3, 2}, {1, 0, 3, 2}, {1, 2, 0, 3}}));
    EXPECT_EQ(factors(), (std::vector<float>{-2.5f, -2.5f, -2.5f}));
    // Each exchange of M and N negates every factor, so doing it twice gives back both the quads
    // and the factors.
    ExchangeMN();
    EXPECT_EQ(loadedQuads(), before);
    EXPECT_EQ(factors(), (std::vector<float>{2.5f, 2.5f, 2.5f}));

    // A and B: the factor turns with a current pair only.
    ExchangeAB();
    EXPECT_EQ(loadedQuads(), (std::vector<Quad>{{4, 1, 2, 3}, {0, 1, 2, 3}, {2, 1, 3, 0}}));
    // The second quad has B 0, a pole. Swapping A with an absent electrode leaves its factor at
    // 2.5.
    EXPECT_EQ(factors(), (std::vector<float>{-2.5f, 2.5f, -2.5f}));
    ExchangeAB();
    EXPECT_EQ(loadedQuads(), before);
    EXPECT_EQ(factors(), (std::vector<float>{2.5f, 2.5f, 2.5f}));
}

TEST_F(EditsTest, FoldedCablesRenumberTheElectrodes)
{
    // Positions of cable electrodes 1..8 and back.
    std::vector<long> pos, back;
    for (long k = 0; k <= 8; ++k) {
        // On 8 electrodes, cable electrodes 1..4 land on positions 1, 3, 5, 7 and 5..8 come back
        // on 8, 6, 4, 2. Electrode 0 (none) stays 0, and GetNewNumb1 inverts the mapping.
        pos.push_back(NewNumb1(k, 8));
        back.push_back(GetNewNumb1(NewNumb1(k, 8), 8));
    }
    EXPECT_EQ(pos, (std::vector<long>{0, 1, 3, 5, 7, 8, 6, 4, 2}));
    EXPECT_EQ(back, (std::vector<long>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

    sequence(8, {{2, 0, 3, 4}, {1, 0, 5, 6}, {5, 0, 7, 8}});
    ASSERT_EQ(Vari.nEl_all, 8);
    EXPECT_FALSE(FoldedCablesRefusal());
    ASSERT_TRUE(FoldedCablesRenumber());
    // The quads are renumbered by the inverse mapping. Electrode 2 sits at position 8, 3 at 2 and
    // 4 at 7, so {2,0,3,4} becomes {8,0,2,7}.
    EXPECT_EQ(loadedQuads(), (std::vector<Quad>{{8, 0, 2, 7}, {1, 0, 3, 6}, {3, 0, 4, 5}}));
    std::vector<float> x;
    for (long k = 1; k <= 8; ++k)
        x.push_back(Vari.Electrode[k].x);
    // Electrode k moves to x = NewNumb1(k, 8) - 1 at 1 m spacing. Electrode 5 maps to position 8
    // and so to x 7.
    EXPECT_EQ(x, (std::vector<float>{0, 2, 4, 6, 7, 5, 3, 1}));

    // Seven electrodes: two would share a position.
    sequence(7, {{2, 0, 3, 4}, {1, 0, 5, 6}, {5, 0, 7, 6}});
    const std::vector<Quad> seven = loadedQuads();
    const auto refusal = FoldedCablesRefusal();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal, "Folded cables need an even number of electrodes (the sequence has 7).");
    // A refused renumbering changes nothing: the quads stay the same and electrode 5 keeps x 4.
    EXPECT_FALSE(FoldedCablesRenumber());
    EXPECT_EQ(loadedQuads(), seven);
    EXPECT_EQ(Vari.Electrode[5].x, 4);
}

TEST_F(EditsTest, ParityRemovalsWithPoleArrays)
{
    // A (or B when A is 0) and the lower middle of M and N, or the one
    // potential electrode in use.
    sequence(9, {{1, 0, 2, 3}, {2, 0, 3, 4}, {1, 0, 5, 0}, {4, 0, 8, 0}, {3, 0, 4, 6}});
    ASSERT_EQ(Vari.Ndata, 5);
    struct Case
    {
        bool potential, odd;
        std::vector<long> toggled;
    };
    const Case cases[] = {
        {false, true, {1, 3, 5}},  // A 1, 1, 3
        {false, false, {2, 4}},    // A 2, 4
        {true, true, {2, 3, 5}},   // MN 3 (of 3, 4), 5 (pole), 5 (of 4, 6)
        {true, false, {1, 4}},     // MN 2 (of 2, 3), 8 (pole)
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.potential ? "MN" : "A") + (c.odd ? " odd" : " even"));
        // The result lists the reading numbers whose marks were toggled. A second identical call
        // toggles the same readings back to erNoValue.
        EXPECT_EQ(RemoveByParity(c.potential, c.odd), c.toggled);
        for (long i : c.toggled)
            EXPECT_TRUE(IsBadValue(i)) << i;
        EXPECT_EQ(RemoveByParity(c.potential, c.odd), c.toggled); // the same item again restores them
        for (long i = 1; i <= Vari.Ndata; ++i)
            EXPECT_EQ(Vari.Data[i].er, erNoValue) << i;
    }

    // Two readings naming one quadripole (and none naming quadripole 2):
    // no reading can be judged, nothing is offered.
    Vari.Data[2].nDatai = 1;
    // Parity is judged through each reading's quadripole. A quadripole named twice while another
    // is named by none makes the whole mapping unusable.
    EXPECT_TRUE(ReadingQuadripoles().empty());
    EXPECT_TRUE(RemoveByParity(false, true).empty());
    EXPECT_FALSE(ExchangeMenuState(false).Removals);
    Vari.Data[2].nDatai = 2;
    EXPECT_TRUE(ExchangeMenuState(false).Removals);

    // Readings of two loads: the quadripoles are the last load's only.
    Vari.nFiles = 2;
    // With two subsets the loaded quadripoles describe only the last load, so no reading is
    // matched and removals are disabled.
    EXPECT_TRUE(RemoveByParity(false, true).empty());
    EXPECT_FALSE(ExchangeMenuState(false).Removals);
}

TEST_F(EditsTest, AmnToMnbRenumbersFromTheOtherEnd)
{
    sequence(10, {{1, 0, 2, 3}, {0, 2, 3, 4}, {3, 0, 5, 7}});
    EXPECT_TRUE(ExchangeMenuState(false).AMN2MNB);
    ASSERT_TRUE(AmnToMnb());
    // On 10 electrodes each electrode e becomes 11 - e, and the current electrode is always
    // written first. In {0,2,3,4} B 2 becomes A 9, giving {9,0,8,7}.
    EXPECT_EQ(loadedQuads(), (std::vector<Quad>{{10, 0, 9, 8}, {9, 0, 8, 7}, {8, 0, 6, 4}}));
}

TEST_F(EditsTest, Amn2mnBMirrorsASequenceAndTheCancelPutsItBack)
{
    // Electrode 6 unused: the line runs from x 0 to x 9.
    const std::vector<Quad> quads{{1, 0, 2, 3}, {0, 2, 3, 4}, {3, 0, 5, 7}, {8, 0, 9, 10}};
    sequence(10, quads);
    ASSERT_EQ(Amn2mnBStepFor(), tAmn2mnBStep::Sequence);
    // The whole loaded set is copied so that the undo can be compared field by field, not only
    // through the quads.
    const tLoadedSet before = Vari.loaded();
    {
        tEditUndo undo;
        ASSERT_TRUE(Amn2mnBSequence());
        // The line ends are electrodes 1 and 10, so the even-spaced mirror is e -> 11 - e. For
        // example {8,0,9,10} becomes {3,0,2,1}.
        EXPECT_EQ(loadedQuads(), (std::vector<Quad>{{10, 0, 9, 8}, {9, 0, 8, 7}, {8, 0, 6, 4}, {3, 0, 2, 1}}));
        undo.restore(); // the save dialog was cancelled
    }
    EXPECT_TRUE(Vari.loaded() == before);
    EXPECT_EQ(loadedQuads(), quads);

    // A line of uneven spacing: each electrode goes to the one closest to
    // its mirror, the first of two equally close (4.5 -> 1.5: electrode 2
    // at 1, not 3 at 2).
    sequence(6, {{1, 0, 2, 4}, {4, 0, 5, 6}}, 2.5f, {0, 1, 2, 3, 4.5f, 6});
    // The line here runs from x 0 to 6, so each x mirrors to 6 - x. Electrode 2 at 1 goes to 5,
    // nearest to electrode 5 at 4.5. Electrode 4 at 3 stays electrode 4.
    ASSERT_TRUE(Amn2mnBSequence());
    EXPECT_EQ(loadedQuads(), (std::vector<Quad>{{6, 0, 5, 4}, {4, 0, 2, 1}}));
}

TEST_F(EditsTest, Amn2mnBMirrorsMeasuredPoleDipole)
{
    // The largest position used is 8 (from pd(6, 7, 8)). Each position x becomes 8 - x, so the
    // first reading's A 0, M 1, N 2 become 8, 7, 6.
    ASSERT_TRUE(synth::loadMeasured({pd(0, 1, 2), pd(1, 2, 3), pd(0, 2, 3), pd(6, 7, 8)}, 5));
    ASSERT_EQ(Vari.nFiles, 1);
    ASSERT_EQ(Vari.KeyArray, 4);
    ASSERT_EQ(Amn2mnBStepFor(), tAmn2mnBStep::Readings);
    const tLoadedSet before = Vari.loaded();
    tEditUndo undo;
    Amn2mnBReadings();
    const tData1 &r = Vari.Data[1];
    EXPECT_EQ((std::vector<float>{r.xA, r.xM, r.xN}), (std::vector<float>{8, 7, 6}));
    EXPECT_EQ(r.xB, r.xA); // a pole: B stands at A
    EXPECT_FLOAT_EQ(r.xi, 8 - before.Data[1].xi);
    for (long i = 1; i <= Vari.Ndata; ++i)
        EXPECT_EQ(Vari.Data[i].KeyArr1, 5) << i;
    EXPECT_EQ(Vari.DataList[1].KeyArray1, 5);
    EXPECT_EQ(Vari.KeyArray, 5);
    undo.restore();
    EXPECT_TRUE(Vari.loaded() == before);

    // Other arrays of a program's file get the warning.
    ASSERT_TRUE(synth::loadMeasured(synth::wenner(8, 1, 2), 5));
    // A Wenner file is not AMN, so the step reports NotAmn rather than mirroring.
    EXPECT_EQ(Amn2mnBStepFor(), tAmn2mnBStep::NotAmn);
    EXPECT_STREQ(MsgOnlyAmn, "This function works only for AMN array.");
}

TEST_F(EditsTest, LineCountersDeleteAndRestoreSpacingLines)
{
    ASSERT_TRUE(synth::loadMeasured(synth::wenner(10, 1, 3)));
    ASSERT_EQ(Vari.nAB, 3);
    // One reading of the last line bad by its quality, one of the second
    // line deleted by hand.
    long byQuality = 0, byHand = 0;
    for (long i = 1; i <= Vari.Ndata; ++i) {
        if (Vari.Data[i].nABi == 3 && !byQuality)
            byQuality = i;
        if (Vari.Data[i].nABi == 2 && !byHand)
            byHand = i;
    }
    Vari.Data[byQuality].er = 20;
    Vari.Data[byHand].er = toggleDelete(0);
    CalcBadPoints();
    auto lineBad = [](long line) {
        long n = 0;
        for (long i = 1; i <= Vari.Ndata; ++i)
            n += Vari.Data[i].nABi == line && IsBadValue(i);
        return n;
    };
    auto lineSize = [](long line) {
        long n = 0;
        for (long i = 1; i <= Vari.Ndata; ++i)
            n += Vari.Data[i].nABi == line;
        return n;
    };
    const long base = Vari.NBadData;
    ASSERT_EQ(base, 2);

    // LastLinesChanging(old, new) takes the counter from old to new last lines. A new value of 4
    // is above the 3 spacing lines and is refused without touching NBadData.
    EXPECT_FALSE(LastLinesChanging(0, 4).Accepted); // above nAB
    EXPECT_EQ(Vari.NBadData, base);
    ASSERT_TRUE(LastLinesChanging(0, 1).Accepted);
    ASSERT_TRUE(LastLinesChanging(1, 2).Accepted);
    EXPECT_EQ(lineBad(3), lineSize(3));
    EXPECT_EQ(lineBad(2), lineSize(2));
    EXPECT_EQ(lineBad(1), 0);
    EXPECT_EQ(Vari.NBadData, lineSize(2) + lineSize(3));
    // FirstLinesChanging(old, new, last) is refused when new exceeds nAB minus the last lines
    // already taken: 2 > 3 - 2.
    EXPECT_FALSE(FirstLinesChanging(0, 2, 2).Accepted); // above nAB - last lines

    const tLineCounter down = LastLinesChanging(2, 1);
    EXPECT_TRUE(down.Accepted);
    EXPECT_EQ(static_cast<long>(down.Changed.size()), lineSize(2) - 1);
    EXPECT_EQ(lineBad(2), 1); // the one deleted by hand stays deleted
    EXPECT_EQ(Vari.Data[byHand].er, toggleDelete(0));
    ASSERT_TRUE(LastLinesChanging(1, 0).Accepted);
    EXPECT_EQ(Vari.Data[byQuality].er, 20); // keeps its own mark
    EXPECT_EQ(Vari.NBadData, base);

    ASSERT_TRUE(FirstLinesChanging(0, 1, 0).Accepted);
    EXPECT_EQ(lineBad(1), lineSize(1));
    ASSERT_TRUE(FirstLinesChanging(1, 0, 0).Accepted);
    EXPECT_EQ(Vari.NBadData, base);
}

TEST_F(EditsTest, RemoveDoubledPointsMarksTheEarlierReadings)
{
    ASSERT_TRUE(synth::loadMeasured(synth::wenner(8, 1, 2)));
    const long one = Vari.Ndata;
    ASSERT_TRUE(synth::appendMeasured(synth::wenner(8, 1, 2)));
    ASSERT_TRUE(synth::appendMeasured(asymmetric()));
    ASSERT_TRUE(synth::appendMeasured(asymmetric()));
    ASSERT_EQ(Vari.nFiles, 4);
    ASSERT_EQ(Vari.DataList[3].KeyArray1, 8);
    // The two Wenner subsets are identical, so the earlier subset's readings are marked erBad and
    // counted. The asymmetric code 8 subsets repeat each other too, but stay unmarked.
    EXPECT_EQ(RemoveDoubledPoints(), one);
    for (long i = 1; i <= Vari.Ndata; ++i)
        EXPECT_EQ(Vari.Data[i].er, i <= one ? erBad : 0) << i;
    EXPECT_EQ(Vari.NBadData, one);
}

TEST_F(EditsTest, ExtractDuplicationMovesRepeatsIntoSubsetsOfTheirOwn)
{
    const std::vector<synth::Reading> w = synth::wenner(8, 1, 2);
    const long n = static_cast<long>(w.size());
    struct Case
    {
        int times;
        std::vector<long> added; // per pass
    };
    for (const Case &c : {Case{2, {1, 0}}, Case{3, {1, 1, 0}}}) {
        SCOPED_TRACE(c.times);
        Vari.reset();
        clearDataSet();
        ASSERT_TRUE(synth::loadMeasured(repeated(w, c.times)));
        ASSERT_TRUE(synth::appendMeasured(repeated(asymmetric(), 2)));
        ASSERT_EQ(Vari.nFiles, 2);
        const std::string label = Vari.FileList[0], asym = Vari.FileList[1];
        std::vector<long> added;
        // Passes run until one adds no subset. The first pass always runs because added starts
        // empty.
        for (tExtractPass p; added.empty() || added.back() > 0;) {
            p = ExtractDuplicationPass();
            EXPECT_EQ(p.Message, "");
            added.push_back(p.Added);
        }
        // Each pass moves one further copy of every repeated reading into a new subset. Readings
        // measured 3 times take two adding passes and then a pass that adds nothing.
        EXPECT_EQ(added, c.added);
        ASSERT_EQ(Vari.nFiles, c.times + 1);
        std::vector<std::string> items(static_cast<std::size_t>(c.times), "R-" + label);
        // The first subset keeps its label, each new one is "R-" plus that label, and the
        // asymmetric file stays last.
        items[0] = label;
        items.push_back(asym);
        EXPECT_EQ(Vari.FileList, items);
        for (long s = 1; s <= c.times; ++s) {
            EXPECT_EQ(subsetSize(s), n) << s;
            std::set<std::pair<long, long>> keys;
            for (long i = Vari.DataList[s].nData1; i <= Vari.DataList[s].NdataLst; ++i)
                keys.insert({Vari.Data[i].nABi, Vari.Data[i].nPKi});
            EXPECT_EQ(static_cast<long>(keys.size()), n) << s; // every reading once
        }
        EXPECT_EQ(subsetSize(c.times + 1), 6); // code 8 keeps its repeats
        EXPECT_EQ(Vari.DataList[c.times + 1].KeyArray1, 8);
    }
}

TEST_F(EditsTest, ExtractDuplicationStopsAtSixtyFourSubsets)
{
    for (long held : {63L, 64L}) {
        SCOPED_TRACE(held);
        Vari.reset();
        // Subsets of two readings each that repeat one another.
        Vari.Status = 3;
        Vari.Ndata = 2 * held;
        Vari.Data.resize(Vari.Ndata);
        Vari.FileList.clear();
        for (long s = 1; s <= held; ++s) {
            // Every subset holds two readings with the same line and picket, so each subset
            // carries one repeat. A pass could add as many subsets as are held, but it stops at 64
            // in total.
            Vari.DataList[s] = {static_cast<std::int32_t>(2 * s - 1), static_cast<std::int32_t>(2 * s), 1};
            Vari.FileList.push_back("f" + std::to_string(s));
            for (long i = 2 * s - 1; i <= 2 * s; ++i) {
                Vari.Data[i].KeyArr1 = 1;
                Vari.Data[i].nABi = 1;
                Vari.Data[i].nPKi = static_cast<std::int32_t>(s);
            }
        }
        Vari.nFiles = static_cast<std::uint8_t>(held);
        const tExtractPass p = ExtractDuplicationPass();
        EXPECT_EQ(p.Added, 64 - held);
        EXPECT_EQ(p.Message, "No more subsets can be added: 64 subsets are held.");
        EXPECT_EQ(Vari.nFiles, 64);
        EXPECT_EQ(Vari.FileList.size(), 64u);
    }
}

TEST_F(EditsTest, ExtractNarrowsToOneSubsetAndRestores)
{
    ASSERT_TRUE(synth::loadMeasured(synth::wenner(8, 1, 2)));
    ASSERT_TRUE(synth::appendMeasured(synth::dipoleDipole(8, 1, 1, 2)));
    ASSERT_EQ(Vari.nFiles, 2);
    Vari.Data[1].er = 20; // bad in subset 1
    CalcBadPoints();
    Vari.ShiftX = 10;
    const tLoadedSet before = Vari.loaded();
    const tDataList second = Vari.DataList[2];
    const long count = second.NdataLst - second.nData1 + 1;
    const TempFolder dir("edits_");
    const std::string file = (dir / "extract.dat").string();
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "written" : "save cancelled");
        {
            tExtractScope scope(2);
            ASSERT_TRUE(scope.active());
            // The shift of 10 is applied when the scope opens. After the first scope restores,
            // ShiftX is 0, so the second scope has nothing to shift.
            EXPECT_EQ(scope.shifted(), !save); // the shift is applied once
            EXPECT_EQ(Vari.nFiles, 1);
            EXPECT_EQ(Vari.Ndata, count);
            EXPECT_EQ(Vari.DataList[1], (tDataList{1, static_cast<std::int32_t>(count), 6}));
            EXPECT_FLOAT_EQ(Vari.Data[count].xM, before.Data[second.NdataLst].xM + 10);
            CalcBadPoints();
            // Inside the scope only subset 2's readings exist, so the bad reading of subset 1 is
            // not counted.
            EXPECT_EQ(Vari.NBadData, 0);
            if (save) {
                const tRes2dResult r = Res2d_Converter(file, tRes2dMode::Extract, {}, 1);
                EXPECT_TRUE(r.Written);
                EXPECT_EQ(r.nData, count);
            }
        }
        EXPECT_EQ(Vari.nFiles, 2);
        EXPECT_EQ(Vari.Ndata, before.Ndata);
        EXPECT_EQ(Vari.DataList[1], before.DataList[1]);
        EXPECT_EQ(Vari.NBadData, 1);
        EXPECT_EQ(Vari.ShiftX, 0);
        // On restore the shift has been applied to every subset, subset 1's first reading
        // included, not only the extracted one.
        for (long i : {1L, before.Ndata}) // every subset shifted
            EXPECT_FLOAT_EQ(Vari.Data[i].xA, before.Data[i].xA + 10) << i;
    }
    const std::vector<std::string> lines = textfile::readLines(file);
    ASSERT_EQ(lines.size(), 6u + static_cast<std::size_t>(count) + 6u);
    EXPECT_EQ(lines[2], "3"); // dipole-dipole
    EXPECT_EQ(lines[3], std::to_string(count));
    EXPECT_EQ(lines[6], "10     1 1 100"); // the first reading of subset 2, shifted
}
