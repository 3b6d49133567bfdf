/*
 * Tests CommonSectionRanges, which gives a list of pseudo-sections shared value and x ranges and
 * reports them in a tRangeResult. make builds sections from compact S rows: it sets KeyLogR for
 * Rok, KeyIP for Ip, and copies the data range into MinR and MaxR. pointers then passes them as
 * the pointer list the function takes. Each result is checked both in the returned value and in
 * every section's own fields.
 */
#include <gtest/gtest.h>

#include <vector>

#include "views/SectionRanges.h"

namespace {

// One section row: its type, the empty flag, the data range lo to hi and the x range x0 to x1.
struct S { tSectType kind; bool empty; float lo, hi, x0, x1; };

std::vector<tPseudoSection> make(const std::vector<S> &list)
{
    std::vector<tPseudoSection> out(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        tPseudoSection &p = out[i];
        p.fSecType = list[i].kind;
        p.KeyLogR = list[i].kind == Rok;
        p.KeyIP = list[i].kind == Ip;
        p.KeyEmpty = list[i].empty;
        p.MinRD = list[i].lo;
        p.MaxRD = list[i].hi;
        p.MinXD = list[i].x0;
        p.MaxXD = list[i].x1;
        p.MinR = p.MinRD;
        p.MaxR = p.MaxRD;
    }
    return out;
}

std::vector<tPseudoSection *> pointers(std::vector<tPseudoSection> &v)
{
    std::vector<tPseudoSection *> p;
    for (auto &s : v)
        p.push_back(&s);
    return p;
}

TEST(SectionRanges, ResistivityRangeWidenedOverTheNonEmptyLogarithmicSections)
{
    // Resistivity, IP, resistivity, IP, an empty resistivity section.
    auto v = make({{Rok, false, 50, 400, 0, 100},
                   {Ip, false, 2, 9, 0, 100},
                   {Rok, false, 20, 300, -20, 80},
                   {Ip, false, 1, 12, 10, 120},
                   {Rok, true, 1, 100000, -500, 500}});
    tRangeChoice c;
    c.IPRanges = true;
    // The non-empty resistivity sections give 20 to 400 and the empty one's 1 to 100000 is
    // ignored; the IP sections give 1 to 12; x spans -20 to 120 because the empty section's -500
    // to 500 is also left out.
    const tRangeResult r = CommonSectionRanges(pointers(v), c);
    EXPECT_FLOAT_EQ(r.Min, 20);
    EXPECT_FLOAT_EQ(r.max, 400);
    EXPECT_TRUE(r.haveIP);
    EXPECT_FLOAT_EQ(r.maxIP, 12);
    for (const auto &s : v) {
        if (s.fSecType == Rok) {
            EXPECT_FLOAT_EQ(s.MinR, 20);
            EXPECT_FLOAT_EQ(s.MaxR, 400);
        } else {
            // The IP sections share one range.
            EXPECT_FLOAT_EQ(s.MinR, 1);
            EXPECT_FLOAT_EQ(s.MaxR, 12);
        }
        EXPECT_FLOAT_EQ(s.MinX, -20);
        EXPECT_FLOAT_EQ(s.MaxX, 120);
        EXPECT_TRUE(s.KeyInit);
    }
}

TEST(SectionRanges, OptionsRangeForModalCallsOnly)
{
    struct C { bool modal, fixed; float lo, hi; };
    // Only a modal call with FixedRange takes the options range 5 to 5000; the other two cases use
    // the union of the sections, 30 to 300.
    const C cases[] = {{true, true, 5, 5000}, {false, true, 30, 300}, {true, false, 30, 300}};
    for (const C &c : cases) {
        auto v = make({{Rok, false, 30, 200, 0, 10}, {Rok, false, 40, 300, 0, 10}});
        tRangeChoice ch;
        ch.KeyModal = c.modal;
        ch.FixedRange = c.fixed;
        ch.Min = 5;
        ch.max = 5000;
        const tRangeResult r = CommonSectionRanges(pointers(v), ch);
        EXPECT_FLOAT_EQ(r.Min, c.lo) << c.modal << c.fixed;
        EXPECT_FLOAT_EQ(r.max, c.hi) << c.modal << c.fixed;
        EXPECT_FLOAT_EQ(v[1].MinR, c.lo);
        EXPECT_FLOAT_EQ(v[1].MaxR, c.hi);
    }
}

TEST(SectionRanges, SeparateXRangesAndAnEmptyFirstSection)
{
    // The first section is empty: its default range does not count.
    auto v = make({{Rok, true, 1, 1000, 0, 1}, {Rok, false, 60, 90, 5, 50}, {Rok, false, 70, 120, 10, 70}});
    tRangeChoice c;
    c.CommonX = false;
    // The empty first section's 1 to 1000 is ignored, so every section gets 60 to 120, the union
    // of the other two.
    CommonSectionRanges(pointers(v), c);
    for (const auto &s : v) {
        EXPECT_FLOAT_EQ(s.MinR, 60);
        EXPECT_FLOAT_EQ(s.MaxR, 120);
    }
    // Each keeps its own x range (as InitProf left it).
    EXPECT_FLOAT_EQ(v[2].MinX, 0);
    EXPECT_FLOAT_EQ(v[2].MaxX, 1);
    // An empty list holds no IP section, so haveIP stays false.
    EXPECT_FALSE(CommonSectionRanges({}, c).haveIP);
    // Chargeability asked for but no IP section held: nothing to store.
    c.IPRanges = true;
    EXPECT_FALSE(CommonSectionRanges(pointers(v), c).haveIP);
    // The resistivity range from the earlier call, 120, is left as it was.
    EXPECT_FLOAT_EQ(v[1].MaxR, 120);
}

} // namespace
