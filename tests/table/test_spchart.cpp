/*
 * Tests the SP chart core. BuildSPlines groups Vari.Data readings into one line per spacing,
 * SPCopyText and SPCopy1Text turn lines into tab-separated text, and tSPchart keeps a picked point
 * with a one-step delete and undo. The fixture resets Vari and sizes Data; add and lineOf build
 * the inputs by hand.
 */
#include <gtest/gtest.h>

#include "datamodel/Vari.h"
#include "table/spchart.h"

namespace {

class SPchartCore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        Vari.Data.resize(10);
    }
    void TearDown() override { Vari.reset(); }

    // Readings of code `code` on spacing line `line` at xM = xN = x.
    void add(std::uint8_t code, int line, float x, float sp)
    {
        // Ndata is incremented before the write, so readings fill indices from 1 upwards.
        ++Vari.Ndata;
        tData1 &d = Vari.Data[Vari.Ndata];
        d.KeyArr1 = code;
        d.nABi = line;
        d.xM = x;
        // Code 1 readings keep xN at 0, and their x is xM alone. Other codes put N two past M, so
        // the midpoint is x + 1.
        d.xN = code == 1 ? 0 : x + 2;
        d.SPdata = sp;
    }
};

tSPline lineOf(std::initializer_list<tSPpoint> p)
{
    tSPline l;
    for (auto q : p)
        l.add(q);
    return l;
}

} // namespace

TEST_F(SPchartCore, LinesPerSpacingSortedByX)
{
    Vari.KeyArray = 3;
    Vari.nAB = 2;
    Vari.AB[1] = 5; Vari.MN[1] = 1;
    Vari.AB[2] = 10; Vari.MN[2] = 2;
    add(3, 1, 10, 1.5f);
    add(3, 1, 4, 2.5f);
    add(3, 2, 6, -3);
    add(2, 2, 8, 100);  // another array code: not shown
    add(3, 9, 8, 100);  // no such spacing line: skipped
    std::vector<tSPline> l = BuildSPlines();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].title, "AB/2=5 MN=1");
    EXPECT_EQ(l[1].title, "AB/2=10 MN=2");
    ASSERT_EQ(l[0].pts.size(), 2u);
    EXPECT_FLOAT_EQ(l[0].pts[0].x, 5); // (xM + xN) / 2
    EXPECT_FLOAT_EQ(l[0].pts[0].y, 2.5f);
    EXPECT_FLOAT_EQ(l[0].pts[1].x, 11);
    ASSERT_EQ(l[1].pts.size(), 1u);

    // With KeyArray 1 the title shows only AM, taken from AB, and each point's x is xM.
    Vari.KeyArray = 1;
    Vari.Ndata = 0;
    add(1, 1, 7, 3);
    l = BuildSPlines();
    EXPECT_EQ(l[0].title, "AM=5");
    EXPECT_FLOAT_EQ(l[0].pts.at(0).x, 7); // xM
}

TEST_F(SPchartCore, CopyGroupsEqualXWithShownLines)
{
    // Two readings at x = 2 on line 1; line 2 has one at 2.0005 and one far off;
    // line 3 is hidden.
    std::vector<tSPline> l = {lineOf({{2, 4}, {1, 1}, {2, 6}}), lineOf({{2.0005f, 11}, {9, 50}}),
                              lineOf({{2, 1000}})};
    std::vector<bool> shown = {true, true, false};
    EXPECT_EQ(SPCopyText(l, shown, 0), "X\tSP1\tSP_mean\r\n"
                                       "1\t1\t1\r\n"
                                       "2\t4\t7\r\n"); // (4 + 6 + 11) / 3
    shown[1] = false;
    EXPECT_EQ(SPCopyText(l, shown, 0), "X\tSP1\tSP_mean\r\n1\t1\t1\r\n2\t4\t5\r\n");
    EXPECT_EQ(Vari.Add_figure, 0);
}

TEST_F(SPchartCore, Copy1ResamplesAtWholeMetres)
{
    // From 2.5 to 7.2: positions 3..7.
    tSPline l = lineOf({{2.5f, 0}, {4.5f, 2}, {7.2f, 2}});
    // The header is SP followed by the index plus one. At x = 3 the value is interpolated between
    // (2.5, 0) and (4.5, 2), giving 0.5; past 4.5 it stays at 2.
    EXPECT_EQ(*SPCopy1Text(l, 1), "X\tSP2\r\n3\t0.5\r\n4\t1.5\r\n5\t2\r\n6\t2\r\n7\t2\r\n");

    // Two points at one x are taken as their mean, not interpolated between.
    tSPline e = lineOf({{0, 0}, {2, 2}, {2, 4}, {4, 3}});
    // At x = 1 the value is interpolated between (0, 0) and the mean 3 at x = 2, giving 1.5.
    EXPECT_EQ(*SPCopy1Text(e, 0), "X\tSP1\r\n0\t0\r\n1\t1.5\r\n2\t3\r\n3\t3\r\n4\t3\r\n");

    EXPECT_EQ(*SPCopy1Text(lineOf({}), 0), "X\tSP1\r\n");
    EXPECT_EQ(*SPCopy1Text(lineOf({{-1.5f, 8}}), 0), "X\tSP1\r\n"); // no whole metre on it
    // A span of 1e7 returns no value at all, not a header-only text.
    EXPECT_FALSE(SPCopy1Text(lineOf({{0, 0}, {1e7f, 1}}), 0).has_value());
}

TEST_F(SPchartCore, PickDeleteUndo)
{
    tSPchart c;
    c.lines = {lineOf({{1, 10}, {2, 20}, {3, 30}})};
    c.lines[0].title = "AM=5";
    c.shown = {true};
    c.Pick(0, 1);
    EXPECT_EQ(c.Label1, "AM=5,  X=2");
    EXPECT_TRUE(c.DeleteEnabled);
    EXPECT_FALSE(c.UndoEnabled);
    // Delete removes the picked point, disables Delete, enables Undo and clears the label. Undo
    // puts the point back at the same place and restores the pick.
    c.Delete();
    ASSERT_EQ(c.lines[0].pts.size(), 2u);
    EXPECT_FLOAT_EQ(c.lines[0].pts[1].x, 3);
    EXPECT_FALSE(c.DeleteEnabled);
    EXPECT_TRUE(c.UndoEnabled);
    EXPECT_EQ(c.Label1, "");
    c.Undo();
    ASSERT_EQ(c.lines[0].pts.size(), 3u);
    EXPECT_FLOAT_EQ(c.lines[0].pts[1].y, 20);
    EXPECT_EQ(c.nDelData, 1);
    EXPECT_EQ(c.Label1, "AM=5,  X=2");
    EXPECT_TRUE(c.DeleteEnabled);
    EXPECT_FALSE(c.UndoEnabled);
    c.PickNone();
    EXPECT_EQ(c.Label1, "Not found");
    // Inverting the checks flips every shown flag and disables Delete.
    c.InvertChecks();
    EXPECT_FALSE(c.shown[0]);
    EXPECT_FALSE(c.DeleteEnabled);
}
