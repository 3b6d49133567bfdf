#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "datamodel/Derive.h"
#include "datamodel/Grid.h"
#include "support/grid_readings.h"

namespace {

// A grid fixture: picket and spacing tables set directly, readings placed
// at cells (picket p, level s), one subset per run of subset numbers.
class GridTest : public ::testing::Test, protected tGridReadings
{
protected:
    void SetUp() override
    {
        start();
        readings.reserve(64);
    }

    tData1 &add(long p, long s, float rho, float eta = 0, int subset = 1, std::uint8_t code = 2)
    {
        return place(p, s, rho, eta, subset, code);
    }

    void build(bool ip = false, std::uint8_t mode = smResist, int keyArray = -1, int item = -1, long window = 0,
               bool numb = false, tDataNumb *map = nullptr)
    {
        commit();
        CreateOrvi_prof(*Vari.ProfTMP, *Vari.ProfTmp_2, keyArray, item, ABs, MNs, PKs, nAB, nVES, numb, ip, window,
                        mode, map);
    }

    float cell(long p, long s) const { return (*Vari.ProfTMP)(p, s); }
    float raw(long p, long s) const { return (*Vari.ProfTmp_2)(p, s); }

    tABf ABs, MNs;
    tPK PKs;
    long nAB = 0, nVES = 0;
};

TEST_F(GridTest, RepeatedReadingsGeometricMeanForResistivityArithmeticForIP)
{
    tables({0, 1, 2}, {{1, 1}, {2, 1}, {3, 1}});
    add(2, 2, 100, 10);
    add(2, 2, 400, 20);
    build();
    EXPECT_FLOAT_EQ(cell(2, 2), 200);
    EXPECT_EQ(nVES, 3);
    EXPECT_EQ(nAB, 3);
    EXPECT_EQ(PKs[3], 2);
    build(true);
    EXPECT_FLOAT_EQ(cell(2, 2), 15);
}

// Three or more readings of one cell are averaged all at once, so their
// order does not matter: geometric mean of the resistivities, arithmetic
// mean of the chargeabilities.
TEST_F(GridTest, RepeatedReadingsAveragedAllAtOnceInAnyOrder)
{
    const std::vector<std::vector<std::pair<float, float>>> orders = {
        {{100, 1}, {100, 2}, {400, 9}}, {{400, 9}, {100, 1}, {100, 2}}, {{100, 2}, {400, 9}, {100, 1}}};
    for (const auto &order : orders) {
        readings.clear();
        subsetOf.clear();
        tables({0, 1, 2}, {{1, 1}, {2, 1}, {3, 1}});
        for (const auto &[rho, eta] : order)
            add(2, 2, rho, eta);
        build();
        EXPECT_NEAR(cell(2, 2), 158.74f, 0.01f); // cube root of 100 x 100 x 400
        EXPECT_NEAR(raw(2, 2), 158.74f, 0.01f);
        build(true);
        EXPECT_FLOAT_EQ(cell(2, 2), 4);
    }
}

TEST_F(GridTest, EmptyCellMarkerAndBadReadings)
{
    tables({0, 1, 2}, {{1, 1}, {2, 1}, {3, 1}});
    add(2, 2, 100).er = erBad;
    add(1, 1, 100);
    build();
    EXPECT_EQ(cell(2, 2), EmptyCell);
    EXPECT_TRUE(isEmptyCell(cell(2, 2)));
    EXPECT_FALSE(isEmptyCell(cell(1, 1)));
    EXPECT_TRUE(isEmptyCell(EmptyCell));
    EXPECT_TRUE(isEmptyCell(EmptyAnomaly));
    EXPECT_FALSE(isEmptyCell(-1e14f)); // "at most -1e14" is not a second marker
}

TEST_F(GridTest, DeletedReadingCellIsInterpolated)
{
    tables({0, 1, 2}, {{1, 1}});
    add(1, 1, 10);
    add(2, 1, 55).er = toggleDelete(0);
    add(3, 1, 1000);
    build();
    EXPECT_NEAR(cell(2, 1), 100, 1e-3);  // log value, linear in position
    EXPECT_TRUE(isEmptyCell(raw(2, 1))); // the raw grid keeps the gap
    EXPECT_FLOAT_EQ(raw(1, 1), 10);
}

TEST_F(GridTest, FillFollowsTheValue)
{
    tables({0, 1, 2}, {{1, 1}});
    tData1 &a = add(1, 1, 10, 10);
    a.er_real = 10;
    a.Vdata = -10;
    add(2, 1, 0).er = erBad;
    tData1 &b = add(3, 1, 1000, 1000);
    b.er_real = 1000;
    b.Vdata = 1000;
    struct C { bool ip; std::uint8_t mode; float want; };
    const C cases[] = {
        {false, smResist, 100},   // logarithmic
        {false, smVoltage, 100},  // |voltage|, logarithmic
        {false, smAccuracy, 505}, // linear
        {true, smResist, 505},    // chargeability: linear whatever the section mode
    };
    for (const C &c : cases) {
        Vari.smMode = smResist; // the section mode of the views does not decide
        build(c.ip, c.mode);
        EXPECT_NEAR(cell(2, 1), c.want, 1e-3) << int(c.mode) << c.ip;
    }
}

TEST_F(GridTest, GapWiderThanKspSpacingsStaysEmpty)
{
    tables({0, 1, 2, 3}, {{1, 1}});
    add(1, 1, 10, 10);
    add(4, 1, 1000, 1000);
    build();
    EXPECT_TRUE(isEmptyCell(cell(2, 1)));
    EXPECT_TRUE(isEmptyCell(cell(3, 1)));
    Vari.Options.Ksp = 2;
    build();
    EXPECT_NEAR(cell(2, 1), 10 * std::cbrt(100.0), 1e-3);
    EXPECT_NEAR(cell(3, 1), 10 * std::pow(100.0, 2.0 / 3), 1e-2);
    build(true); // chargeability: linear in position
    EXPECT_NEAR(cell(2, 1), 340, 1e-3);
    Vari.Options.Ksp = 1;
    build(true);
    EXPECT_TRUE(isEmptyCell(cell(2, 1)));
}

TEST_F(GridTest, GapsAlongLevelsWithinTwoSpacings)
{
    // Picket 2: levels 1 and 4 measured; spacings 1 apart fill, 2 apart do not.
    tables({0, 1, 2}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    add(2, 1, 10);
    add(2, 4, 1000);
    build();
    EXPECT_NEAR(cell(2, 2), 10 * std::pow(100.0, std::log(2.0) / std::log(4.0)), 1e-2);
    EXPECT_NEAR(cell(2, 3), 10 * std::pow(100.0, std::log(3.0) / std::log(4.0)), 1e-2);
    tables({0, 1, 2}, {{1, 1}, {3, 1}, {5, 1}, {7, 1}});
    build();
    EXPECT_TRUE(isEmptyCell(cell(2, 2)));
    EXPECT_TRUE(isEmptyCell(cell(2, 3)));
}

TEST_F(GridTest, FirstAndLastLevelAndPicketAreNeverFilled)
{
    tables({0, 1, 2}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    add(2, 2, 10);
    add(2, 3, 100);
    Vari.Options.Ksp = 100;
    build();
    EXPECT_TRUE(isEmptyCell(cell(2, 1)));
    EXPECT_TRUE(isEmptyCell(cell(2, 4)));
    for (long s = 1; s <= 4; ++s) {
        EXPECT_TRUE(isEmptyCell(cell(1, s)));
        EXPECT_TRUE(isEmptyCell(cell(3, s)));
    }
}

TEST_F(GridTest, EqualSpacingEndsLogLeavesGapLinearTakesMean)
{
    // Overlapping soundings: three MN lengths of one spacing.
    tables({0, 1, 2}, {{10, 1}, {10, 2}, {10, 4}});
    add(2, 1, 10, 10);
    add(2, 3, 1000, 30);
    build();
    EXPECT_TRUE(isEmptyCell(cell(2, 2)));
    build(true);
    EXPECT_FLOAT_EQ(cell(2, 2), 20);
}

TEST_F(GridTest, CheckProfDropsLevelsAndPicketsOfOtherSubsets)
{
    tables({0, 1, 2, 3, 4}, {{1, 1}, {2, 1}, {3, 1}});
    add(1, 1, 10, 0, 1);
    add(2, 3, 20, 0, 1);
    add(3, 1, 30, 0, 1);
    add(4, 2, 40, 0, 2); // level 2 and pickets 4, 5 only in subset 2
    add(5, 2, 50, 0, 2);
    build(false, smResist, -1, 0);
    EXPECT_EQ(nAB, 2);
    EXPECT_EQ(ABs[1], 1);
    EXPECT_EQ(ABs[2], 3);
    EXPECT_EQ(nVES, 3);
    EXPECT_EQ(PKs[3], 2);
    EXPECT_FLOAT_EQ(raw(2, 2), 20); // level 3 moved down to 2
    EXPECT_TRUE(isEmptyCell(raw(2, 3)));
    EXPECT_EQ(cell(2, 3), EmptyCell); // vacated level holds the one marker
    EXPECT_EQ(cell(4, 2), EmptyCell); // vacated picket too

    build(false, smResist, -1, 1); // subset 2 alone: one level, two pickets
    EXPECT_EQ(nAB, 1);
    EXPECT_EQ(ABs[1], 2);
    EXPECT_EQ(nVES, 2);
    EXPECT_EQ(PKs[1], 3);
    EXPECT_FLOAT_EQ(cell(2, 1), 50);
}

TEST_F(GridTest, OneSubsetKeepsEveryLevelAndPicket)
{
    tables({0, 1, 2, 3}, {{1, 1}, {2, 1}, {3, 1}});
    add(1, 1, 10);
    build();
    EXPECT_EQ(nAB, 3);
    EXPECT_EQ(nVES, 4);
}

TEST_F(GridTest, SubsetSelection)
{
    tables({0, 1, 2}, {{1, 1}, {2, 1}, {3, 1}});
    add(2, 2, 100, 0, 1, 2);
    add(2, 2, 400, 0, 2, 6);
    add(1, 1, 50, 0, 3, 2);
    build(false, smResist, 2, -1); // every Schlumberger subset
    EXPECT_FLOAT_EQ(cell(2, 2), 100);
    EXPECT_FLOAT_EQ(cell(1, 1), 50);
    build(false, smResist, -1, -1); // all subsets
    EXPECT_FLOAT_EQ(cell(2, 2), 200);
    build(false, smResist, 2, 1); // list item 1 only, whatever the code
    EXPECT_EQ(nAB, 1); // the other subsets' levels and pickets are gone
    EXPECT_EQ(nVES, 1);
    EXPECT_FLOAT_EQ(cell(1, 1), 400);
}

TEST_F(GridTest, ReadingNumberMapIsClearedThenFilled)
{
    tables({0, 1, 2}, {{1, 1}, {2, 1}, {3, 1}});
    add(2, 2, 100);
    add(2, 2, 400);
    add(1, 3, 100).er = erBad;
    Vari.DataNumb->fill(99);
    build(false, smResist, -1, -1, 0, true);
    EXPECT_EQ((*Vari.DataNumb)(2, 2), 2); // the later reading
    EXPECT_EQ((*Vari.DataNumb)(1, 3), 0); // bad reading: no number
    EXPECT_EQ((*Vari.DataNumb)(3, 3), 0); // no stale numbers
    EXPECT_EQ((*Vari.DataNumb)(900, 400), 0);

    tDataNumb own(nVesMax, nABmax, 7); // a filter window's own map
    build(false, smResist, -1, -1, 0, true, &own);
    EXPECT_EQ(own(2, 2), 2);
    EXPECT_EQ(own(3, 3), 0);
    Vari.DataNumb->fill(5);
    build(); // no map asked for: left alone
    EXPECT_EQ((*Vari.DataNumb)(3, 3), 5);
}

TEST_F(GridTest, ValueByModeAndWindow)
{
    tables({0, 1, 2}, {{1, 1}, {2, 1}, {3, 1}});
    tData1 &r = add(2, 2, 200, 8);
    r.Vdata = -3;
    r.Idata = 40;
    r.Rho_A_Synth = 150;
    r.Eta_A_Synth = 5;
    r.er_real = 1.5f;
    r.IPtime[1] = 1;
    r.IPtime[2] = 2;
    Vari.nIPtimes = 2;
    struct C { bool ip; std::uint8_t mode; long window; bool mf; float want; };
    const C cases[] = {
        {false, smResist, 0, false, 200},    {false, smVoltage, 0, false, 3},
        {false, smCurrent, 0, false, 40},    {false, smAccuracy, 0, false, 1.5f},
        {false, smMisfitRo, 0, false, 25},   {false, smTeorRo, 0, false, 150},
        {false, smTeorIP, 0, false, 5},      {false, smMisfitIP, 0, false, -3},
        {true, smResist, 0, false, 8},       {true, smResist, 2, false, 2},
        {true, smResist, 3, false, 8},       // window beyond the IP windows: global chargeability
        {true, smResist, 0, true, 4000},     // metal factor: Eta / Rho x 100000
    };
    for (const C &c : cases) {
        Vari.Options.MFbox = c.mf;
        build(c.ip, c.mode, -1, -1, c.window);
        EXPECT_FLOAT_EQ(cell(2, 2), c.want) << int(c.mode) << " window " << c.window;
    }
    Vari.Options.MFbox = false;
    build(false, smIP); // chargeability mode without the IP flag: nothing written
    EXPECT_TRUE(isEmptyCell(cell(2, 2)));
}

} // namespace
