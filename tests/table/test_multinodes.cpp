/*
 * Tests the multinode page. loadLine builds a one-file pole-pole sequence from a list of electrode
 * numbers, runs Analyze and then MakeMultinodes. Each test then calls TabSheet3Show with a
 * segment-length item to read the page texts, sets new_Multi or new_KeyR on a tMultinodes, and
 * calls Label4_Click to renumber. The page call fills m.Multi, m.KeyR and m.nMulti, as the later
 * MakeMultiNodesString checks show, so every test calls it before the click. All state lives in
 * the global Vari and in KeyMultinodes, and the scripted prompter is in scope for the whole test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamodel/Derive.h"
#include "datamodel/QuadroReadings.h"
#include "platform/Prompter.h"
#include "support/synthetic.h"
#include "table/multinodes.h"

namespace {

class MultinodesTest : public ::testing::Test
{
protected:
    // Vari is global, so each test starts and ends from a reset state; the first test's case loop
    // also resets between cases.
    void SetUp() override { Vari.reset(); }
    void TearDown() override { Vari.reset(); }

    // A sequence of one load along positions 0, 10, ...: the electrode
    // numbers in the order they are laid, pole-pole quadripoles between
    // neighbours.
    static void loadLine(const std::vector<int> &numbers)
    {
        // The highest number is passed to fillSequence as the electrode count, so numbers can be
        // laid in any order: 25..48 followed by 1..24 gives 48.
        const int nMax = *std::max_element(numbers.begin(), numbers.end());
        std::vector<tDispositif> quads;
        // Each pair of neighbours gives one quadripole, so N laid numbers give N-1 quadripoles,
        // with the earlier number in the first field and the later one in the third.
        for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
            quads.push_back({static_cast<std::int16_t>(numbers[i]), 0, static_cast<std::int16_t>(numbers[i + 1]), 0,
                             1, 1});
        synth::fillSequence(nMax, 10, quads);
        for (std::size_t i = 0; i < numbers.size(); ++i)
            Vari.Electrode[numbers[i]].x = 10.0f * static_cast<float>(i);
        // A fatal assertion in a void helper only returns from loadLine; the calling test goes on.
        ASSERT_TRUE(Analyze(false));
        // These lines register the loaded readings as file 1 with all Ndata of them, so
        // MakeMultinodes sees a single file.
        Vari.nFiles = 1;
        Vari.nLastFiles = 1;
        Vari.DataList[1] = tDataList{1, static_cast<std::int32_t>(Vari.Ndata), Vari.KeyArray};
        Vari.ConfigList[1] = Vari.Config;
        MakeMultinodes();
    }
    static std::vector<int> run(int from, int to)
    {
        std::vector<int> v;
        // The range is inclusive and counts up or down: run(32, 17) gives 32, 31, ..., 17, which
        // the tests use for a cable laid reversed.
        for (int n = from; from <= to ? n <= to : n >= to; n += from <= to ? 1 : -1)
            v.push_back(n);
        return v;
    }
    static std::vector<int> cat(std::vector<int> a, const std::vector<int> &b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    static std::vector<int> numbers()
    {
        std::vector<int> v;
        // This reads the electrode numbers in stored order, from index 1 to nEl_all.
        for (long r = 1; r <= Vari.nEl_all; ++r)
            v.push_back(Vari.numbEl_All[r]);
        return v;
    }
    static std::vector<int> quadroA()
    {
        std::vector<int> v;
        for (long q = 1; q <= GetNumberQuadro(); ++q)
            v.push_back(Vari.Quadro[q].eA);
        return v;
    }
    ScriptedPrompter prompts;
    PrompterScope scope{&prompts};
};

TEST_F(MultinodesTest, FindsTheCablesAndTheirDirections)
{
    struct C
    {
        const char *name;
        int segItem;
        std::vector<int> line;
        std::string used;
    };
    // The test expects item 2 to give a segment length of 13. With item 0, the tabs 1-16 and 17-32
    // put a lone electrode 17 in cable 2.
    const std::vector<C> cases = {
        {"two cables of 24 laid 2 then 1", 1, cat(run(25, 48), run(1, 24)), "Used multinodes: 2-1"},
        {"a reversed middle cable", 0, cat(cat(run(1, 16), run(32, 17)), run(33, 48)), "Used multinodes: 1-2R-3"},
        {"a cable of one electrode", 0, cat(run(1, 16), {17}), "Used multinodes: 1-2"},
        {"cables of 13", 2, run(1, 26), "Used multinodes: 1-2"},
    };
    for (const C &c : cases) {
        Vari.SegmLength = SegmLengthOfItem(c.segItem);
        loadLine(c.line);
        tMultinodes m;
        const tMultiPage page = TabSheet3Show(m, c.segItem);
        EXPECT_TRUE(page.Visible) << c.name;
        EXPECT_EQ(page.Label3, c.used) << c.name;
        // Label1 counts the laid electrodes, for example 17 in the one-electrode cable case.
        EXPECT_EQ(page.Label1, "Number of used electrodes: " + std::to_string(c.line.size())) << c.name;
        EXPECT_TRUE(page.Label4Enabled) << c.name;
        Vari.reset();
    }
}

TEST_F(MultinodesTest, PageTextsFollowTheSegmentLength)
{
    loadLine(run(1, 32));
    tMultinodes m;
    tMultiPage page = TabSheet3Show(m, 0);
    // With item 0 there are 16 offered items of the form "k | range", and Items[1] is the second
    // cable, 17-32.
    ASSERT_EQ(page.Items.size(), 16u);
    EXPECT_EQ(page.Items[1], "2 | 17-32");
    EXPECT_EQ(page.Tabs, (std::vector<std::string>{"1-16", "17-32"}));
    EXPECT_EQ(page.Label2, "Number of multinodes: 2");

    // The same loaded line is split again into cables of 13: 1..32 falls into cables 1, 2 and 3,
    // and item 31 spans 31*13+1 = 404 to 32*13 = 416.
    page = TabSheet3Show(m, 2);   // 13: 32 numbers offered
    ASSERT_EQ(page.Items.size(), 32u);
    EXPECT_EQ(page.Items[31], "32 | 404-416");
    EXPECT_EQ(page.Label3, "Used multinodes: 1-2-3");
    page = TabSheet3Show(m, 0);
    EXPECT_EQ(page.Items.size(), 16u);
    // new_Multi and new_KeyR are indexed by cable from 1. Giving cable 1 the number 3 and
    // reversing cable 2 yields the caption "3-2R".
    m.new_Multi[1] = 3;
    m.new_KeyR[2] = true;
    EXPECT_EQ(Label4Caption(m), "Make SEQ for \"3-2R\"");
}

TEST_F(MultinodesTest, RenumbersCablesLaidInAnotherOrder)
{
    Vari.SegmLength = 24;
    // The cables are found as 2-1. Assigning 1 and 2 renumbers them in laying order, and each
    // position moves with its electrode: old electrode 1 at x = 240 becomes electrode 25.
    loadLine(cat(run(25, 48), run(1, 24)));
    tMultinodes m;
    TabSheet3Show(m, 1);
    m.new_Multi[1] = 1;
    m.new_Multi[2] = 2;
    ASSERT_TRUE(Label4_Click(m));
    EXPECT_EQ(numbers(), run(1, 48));
    EXPECT_EQ(quadroA(), run(1, 47));   // the quadripole from electrode 25 starts at 1 now
    EXPECT_EQ(Vari.Electrode[1].x, 0.0f);
    EXPECT_EQ(Vari.Electrode[25].x, 240.0f);
    // After the accepted click, m.Multi and m.KeyR hold the choice that was made.
    EXPECT_EQ(MakeMultiNodesString(m.Multi, m.KeyR, m.nMulti), "1-2");
}

TEST_F(MultinodesTest, ReversesACable)
{
    loadLine(run(17, 32));
    tMultinodes m;
    const tMultiPage page = TabSheet3Show(m, 0);
    EXPECT_EQ(page.Label3, "Used multinodes: 2");
    // Reversing cable 2 (17..32) maps each number k to 49 - k: the fourth laid electrode, 20,
    // becomes 29.
    m.new_KeyR[1] = true;
    ASSERT_TRUE(Label4_Click(m));
    const std::vector<int> n = numbers();
    EXPECT_EQ(n.front(), 32);
    EXPECT_EQ(n[3], 29);   // 20 becomes 29
    EXPECT_EQ(n.back(), 17);
    EXPECT_EQ(Vari.Config.nElectrod, 32);
    // Numbers below the first used one continue the line to the left.
    EXPECT_EQ(Vari.Electrode[16].x, -10.0f);
    EXPECT_EQ(Vari.Electrode[1].x, -160.0f);
    EXPECT_EQ(Vari.Electrode[32].x, 0.0f);
}

TEST_F(MultinodesTest, NothingChangesWithoutAValidChoice)
{
    loadLine(cat(run(1, 16), run(17, 32)));
    tMultinodes m;
    TabSheet3Show(m, 0);
    EXPECT_FALSE(Label4_Click(m));   // every cable as it is
    m.new_Multi[1] = 2;              // two cables numbered 2
    EXPECT_FALSE(Label4_Click(m));
    // Both refused clicks leave the numbers and quadripoles exactly as laid.
    EXPECT_EQ(numbers(), run(1, 32));
    EXPECT_EQ(quadroA(), run(1, 31));
}

TEST_F(MultinodesTest, OffAndLongLinesAreNotMultinode)
{
    loadLine(run(1, 32));
    tMultinodes m;
    // Choosing Off hides the page, sets SegmLength to 0 and clears KeyMultinodes.
    EXPECT_FALSE(TabSheet3Show(m, 4).Visible);   // "Off"
    EXPECT_EQ(Vari.SegmLength, 0);
    EXPECT_FALSE(KeyMultinodes);
    loadLine(run(1, 32));   // the next load leaves it off
    EXPECT_FALSE(KeyMultinodes);
    EXPECT_FALSE(TabSheet3Show(m, 4).Visible);
    EXPECT_FALSE(Label4_Click(m));

    // 21 cables of 13: the load stands, the page is hidden.
    Vari.reset();
    Vari.SegmLength = 13;
    loadLine(run(1, 21 * 13));
    // All 21*13 = 273 electrodes load, yet multinode mode stays off and nMulti stays 0.
    EXPECT_EQ(Vari.nEl_all, 21 * 13);
    EXPECT_FALSE(KeyMultinodes);
    EXPECT_FALSE(TabSheet3Show(m, 2).Visible);
    EXPECT_EQ(m.nMulti, 0);

    EXPECT_EQ(SegmLengthOfItem(4), 0);
    EXPECT_EQ(SegmLengthOfItem(2), 13);
}

TEST_F(MultinodesTest, ASinglePositionTakesNoSpacing)
{
    Vari.SegmLength = 16;
    // The state is built by hand with a single position, electrode 20 at x = 5, without Analyze;
    // KeyMultinodes is set directly.
    synth::fillSequence(20, 10, {});
    Vari.Electrode[20].x = 5;
    Vari.nEl_all = 1;
    Vari.El_All[1] = 5;
    Vari.numbEl_All[1] = 20;
    Vari.nFiles = 1;
    Vari.nLastFiles = 1;
    KeyMultinodes = true;
    tMultinodes m;
    ASSERT_TRUE(TabSheet3Show(m, 0).Visible);
    // With cables of 16, electrode 20 lies in cable 2 (17-32).
    EXPECT_EQ(MakeMultiNodesString(m.Multi, m.KeyR, m.nMulti), "2");
    m.new_Multi[1] = 1;
    ASSERT_TRUE(Label4_Click(m));
    // Renumbering cable 2 as 1 maps 20 to 4. With one position there is no spacing to extend the
    // line, so electrodes 1..4 all take x = 5.
    EXPECT_EQ(Vari.numbEl_All[1], 4);
    for (long t = 1; t <= 3; ++t)
        EXPECT_EQ(Vari.Electrode[t].x, 5.0f) << t;
    EXPECT_EQ(Vari.Electrode[4].x, 5.0f);
}

}   // namespace
