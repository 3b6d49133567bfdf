/*
 * Checks how a plan of sections is built from subsets of gridded readings, and what each section
 * then holds. Every test fills subsets through the fixture, calls commit, sets fields of Vari, and
 * passes a tSectionFillInput to SectionPlan. The plan is a list of tSectionSpec entries giving
 * title, kind, subset number and array code. BuildSection turns one entry into a grid read through
 * Raw(picket, level).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/IPwindows.h"
#include "datamodel/SectionFill.h"
#include "support/grid_readings.h"

namespace {

// Subsets of 4 pickets x 2 levels, each its own list item and title.
class SectionFillTest : public ::testing::Test, protected tGridReadings
{
protected:
    void SetUp() override
    {
        start();
        tables({0, 10, 20, 30}, {{1, 1}, {2, 1}});
    }

    // One subset: every cell measured, values base + picket + level.
    void subset(int n, std::uint8_t code, const char *file, const char *title, float base, float eta = 0)
    {
        // Every cell is measured: with base 100, picket 2 and level 1 hold 103, and eta 10 gives
        // that cell a chargeability of 12. With eta 0 no cell has a chargeability.
        for (long p = 1; p <= 4; ++p)
            for (long s = 1; s <= 2; ++s)
                place(p, s, base + static_cast<float>(p + s), eta > 0 ? eta + static_cast<float>(p) : 0, n, code);
        // The file's stem becomes the title prefix in per-subset plans, and its list position
        // follows call order, so each test adds subsets 1, 2, 3 in turn.
        Vari.FileList.push_back(file);
        Vari.ConfigList[n].titre.set(title);
    }

    // Keeps only the titles, so a whole plan can be compared against one expected list.
    static std::vector<std::string> titles(const std::vector<tSectionSpec> &plan)
    {
        std::vector<std::string> t;
        for (const auto &s : plan)
            t.push_back(s.Title);
        return t;
    }
};

using Titles = std::vector<std::string>;

TEST_F(SectionFillTest, UnitedSectionsOnePerArrayCodeOtherwiseOnePerSubset)
{
    subset(1, 3, "lineA.bin", "Wenner", 100);
    subset(2, 3, "lineB.bin", "WennerB", 200);
    subset(3, 6, "lineC.bin", "DipDip", 300);
    commit();
    Vari.KeyArray = 6;
    // Codes 3, 3 and 6 give two distinct array codes but three subsets.
    EXPECT_EQ(CountArrays(true), 2);
    EXPECT_EQ(CountArrays(false), 3);

    struct C { bool united; Titles want; std::vector<int> subsets, codes; };
    // United entries take the title and number of the first subset with each code; per-subset
    // entries join the file stem and the title with "-".
    const C cases[] = {
        {true, {"Wenner", "DipDip"}, {1, 3}, {3, 6}},
        {false, {"lineA-Wenner", "lineB-WennerB", "lineC-DipDip"}, {1, 2, 3}, {3, 3, 6}},
    };
    for (const C &c : cases) {
        tSectionFillInput in;
        in.United = c.united;
        in.KeyTopo = true;
        const auto plan = SectionPlan(in);
        EXPECT_EQ(titles(plan), c.want) << c.united;
        for (std::size_t i = 0; i < plan.size() && i < c.subsets.size(); ++i) {
            EXPECT_EQ(plan[i].Kind, Rok);
            EXPECT_EQ(plan[i].nfile, c.subsets[i]);
            EXPECT_EQ(plan[i].KeyArray, c.codes[i]);
            EXPECT_TRUE(plan[i].Topo);
        }
    }

    // The united Wenner section holds both Wenner subsets (mean of the
    // geometric kind at a cell), the dipole-dipole one only its own values.
    tSectionFillInput in;
    // A default input gives the two united sections here.
    const auto plan = SectionPlan(in);
    ASSERT_EQ(plan.size(), 2u);
    const tDerivedSection w = BuildSection(plan[0]);
    const tDerivedSection dd = BuildSection(plan[1]);
    ASSERT_EQ(w.nVES, 4);
    ASSERT_EQ(w.nAB, 2);
    // Picket 1, level 1 holds 102 in subset 1 and 202 in subset 2, so the cell is sqrt(102 x 202),
    // about 143.54.
    EXPECT_NEAR((*w.Raw)(1, 1), std::sqrt(102.f * 202.f), 0.01);
    // 300 + picket 4 + level 2.
    EXPECT_FLOAT_EQ((*dd.Raw)(4, 2), 306);
}

TEST_F(SectionFillTest, SubsetsOfOneArrayCodeGiveOneSectionEach)
{
    subset(1, 3, "a.bin", "W1", 100);
    subset(2, 3, "b.bin", "W2", 200);
    subset(3, 3, "c.bin", "W3", 300);
    commit();
    // All three subsets share code 3, yet the plan lists one section per subset, each titled
    // stem-title.
    const auto plan = SectionPlan({});
    EXPECT_EQ(titles(plan), (Titles{"a-W1", "b-W2", "c-W3"}));
    // Each section holds its own subset only.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ((*BuildSection(plan[static_cast<std::size_t>(i)]).Raw)(2, 1), 100.f * (i + 1) + 3) << i;
}

TEST_F(SectionFillTest, ChargeabilityFollowsEachResistivitySection)
{
    subset(1, 3, "east.bin", "W", 100, 10);
    subset(2, 6, "west.bin", "DD", 200, 20);
    commit();
    Vari.KeyIP = 1;
    for (bool united : {true, false}) {
        tSectionFillInput in;
        in.United = united;
        const auto plan = SectionPlan(in);
        // United IP titles add "-IP" to the resistivity title, while per-subset ones use the file
        // stem plus "-IP".
        const Titles want = united ? Titles{"W", "W-IP", "DD", "DD-IP"}
                                   : Titles{"east-W", "east-IP", "west-DD", "west-IP"};
        EXPECT_EQ(titles(plan), want);
        // The last IP cell at picket 3, level 1 is subset 2's eta 20 + 3 = 23.
        ASSERT_EQ(plan.size(), 4u);
        const tSectType kinds[] = {Rok, Ip, Rok, Ip};
        // An IP entry carries the negated number of its subset.
        const int files[] = {1, -1, 2, -2};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(plan[i].Kind, kinds[i]);
            EXPECT_EQ(plan[i].nfile, files[i]);
        }
        // The IP section of the second subset holds its chargeabilities.
        EXPECT_FLOAT_EQ((*BuildSection(plan[3]).Raw)(3, 1), 23);
    }
}

TEST_F(SectionFillTest, TimeSetsAreTitledByNameAndTime)
{
    subset(1, 3, "t0.bin", "W", 100);
    subset(2, 3, "t1.bin", "W", 110);
    subset(3, 3, "t2.bin", "W", 120);
    subset(4, 3, "t3.bin", "W", 130);
    commit();
    Vari.nTimeFiles = 2;
    Vari.nTime = 2;   // two subsets per time set
    Vari.Times[1] = 0;
    Vari.Times[2] = 12.5f;
    const auto plan = SectionPlan({});
    // Subsets 1 and 2 take Times[1] = 0 and subsets 3 and 4 take Times[2] = 12.5, each title
    // joined to its stem by a blank.
    EXPECT_EQ(titles(plan), (Titles{"t0 0", "t1 0", "t2 12.5", "t3 12.5"}));
    EXPECT_EQ(plan[2].GridArray, -1);
    EXPECT_EQ(plan[2].GridItem, 2);
}

TEST_F(SectionFillTest, IPTimeWindowsOverTheChosenRange)
{
    subset(1, 3, "a.bin", "W", 100, 5);
    subset(2, 3, "b.bin", "W", 200, 7);
    for (auto &r : readings)
        for (long j = 1; j <= 4; ++j)
            r.IPtime[j] = r.Eta_A * static_cast<float>(j);
    commit();
    Vari.KeyIP = 1;
    Vari.KeyArray = 3;
    Vari.nIPtimes = 4;
    for (long j = 1; j <= 4; ++j)
        IPtimes[j] = 20.f * static_cast<float>(j) + 0.5f;
    struct C { long from, to, item; Titles want; float cell; };
    // ListItem 1 picks subset 2 and ListItem 0 picks subset 1. A To beyond nIPtimes stops at
    // window 4, so 3 to 9 gives windows 3 and 4. Each cell is (eta + picket) x window number,
    // taken at picket 2.
    const C cases[] = {
        {2, 3, 1, {"40.5", "60.5"}, 2 * (7 + 2)},   // subset 2, window 2, picket 2
        {0, 0, 0, {"20.5", "40.5", "60.5", "80.5"}, 5 + 2},  // no range chosen: every window
        {3, 9, 0, {"60.5", "80.5"}, 3 * 7},          // beyond the windows the data carry
    };
    for (const C &c : cases) {
        tSectionFillInput in;
        in.KeyIptimes = true;
        in.From = c.from;
        in.To = c.to;
        in.ListItem = c.item;
        const auto plan = SectionPlan(in);
        EXPECT_EQ(titles(plan), c.want) << c.from;
        ASSERT_FALSE(plan.empty());
        EXPECT_EQ(plan[0].Kind, IPtimeSect);
        EXPECT_EQ(plan[0].nfile, 0);
        EXPECT_FALSE(plan[0].Topo);
        EXPECT_FLOAT_EQ((*BuildSection(plan[0]).Raw)(2, 1), c.cell) << c.from;
    }
}

TEST_F(SectionFillTest, NothingWithoutMeasuredValues)
{
    subset(1, 3, "a.bin", "W", 100);
    commit();
    // With Status 0 or 2, neither a resistivity plan nor an IP-window plan has any section.
    for (float status : {0.f, 2.f}) {
        Vari.Status = status;
        EXPECT_TRUE(SectionPlan({}).empty());
        tSectionFillInput in;
        in.KeyIptimes = true;
        EXPECT_TRUE(SectionPlan(in).empty());
    }
}

TEST_F(SectionFillTest, TitlesOfItemsBeyondTheListAreEmptyNames)
{
    subset(1, 3, "a.bin", "LongTitle12", 100);
    subset(2, 3, "b.bin", "X", 200);
    commit();
    Vari.FileList.resize(1);   // the list holds fewer items than subsets
    // "LongTitle12" comes out as its first nine characters, and the second subset has no list
    // item, so its stem is empty before the "-".
    EXPECT_EQ(titles(SectionPlan({})), (Titles{"a-LongTitle", "-X"}));
}

} // namespace
