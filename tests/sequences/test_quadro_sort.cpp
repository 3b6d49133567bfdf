// Quadripole sorting: the three comparison rules case by case, the exchange
// sort on small lists (ties keep their order), and the sort of a loaded
// sequence with the order of quadripoles in the Electre II file it writes
// (one subset per array, several subsets, appended loads, deleted readings,
// Cancel, the in-memory mode, sorting a sorted sequence again).

#include <random>
#include <sstream>

#include "datamodel/BadReadings.h"
#include "sequences/quadro_sort.h"
#include "sequences/syscal_writer.h"
#include "seq_support.h"
#include "support/syscal_files.h"
#include "platform/BinaryIO.h"
#include "support/sequence_quads.h"

using namespace seqtest;

namespace {

// Packs the four electrode numbers A, B, M, N of a dispositif into a Quad, so results compare
// directly with the literal lists below.
Quad quadOf(const tDispositif &d) { return {d.eA, d.eB, d.eM, d.eN}; }

// Turns each Quad into a tDispositif through Q, in list order; the tests build every sorted input
// and every loaded sequence this way.
std::vector<tDispositif> quads(const std::vector<Quad> &v)
{
    std::vector<tDispositif> out;
    for (const Quad &q : v)
        out.push_back(Q(q[0], q[1], q[2], q[3]));
    return out;
}

// Sorts a list by the rule with the exchange sort and gives the result.
std::vector<tDispositif> sortList(const std::vector<tDispositif> &list, tCompareRule rule, bool ab = false)
{
    // Sorts a copy, so the caller's list, which several rules and settings reuse, stays in its
    // first order.
    std::vector<tDispositif> copy = list;
    // The pointer table is indexed from 1: slot 0 stays null and the n entries fill 1..n, which is
    // the inclusive range Sorting is given. An empty list gives Sorting(1, 0), an empty range that
    // does nothing.
    tDataPointer p(copy.size() + 1, nullptr);
    for (std::size_t k = 0; k < copy.size(); ++k)
        p[k + 1] = &copy[k];
    // Sorting reorders the pointers only; the elements of the copy stay where they are, so the
    // result is read back through the table.
    Sorting(1, static_cast<long>(copy.size()), rule, ab, p);
    std::vector<tDispositif> out;
    // Starts at 1 to skip the null slot 0.
    for (std::size_t k = 1; k < p.size(); ++k)
        out.push_back(*p[k]);
    return out;
}

// The reverse of quads: drops K and the rest of each dispositif so a sorted list compares as plain
// electrode numbers.
std::vector<Quad> quadsOf(const std::vector<tDispositif> &v)
{
    std::vector<Quad> out;
    for (const tDispositif &d : v)
        out.push_back(quadOf(d));
    return out;
}

// Tells the rules apart by function pointer for failure messages only. Any pointer other than the
// first two, a wrapping lambda included, prints as CompareForSwitcher.
const char *ruleName(tCompareRule r)
{
    return r == CompareCurrent ? "CompareCurrent" : r == CompareCurrentRe ? "CompareCurrentRe" : "CompareForSwitcher";
}

// The pole-dipole case.
const std::vector<Quad> PoleDipole = {{5, 0, 6, 7}, {2, 0, 3, 4}, {2, 0, 6, 7}, {2, 0, 4, 5}};
// Forward pole-dipole with pole-pole.
const std::vector<Quad> PoleDipolePolePole = {{5, 0, 6, 7}, {1, 0, 2, 0}, {2, 0, 3, 4}, {3, 0, 4, 0}, {2, 0, 6, 7}};
// Every current dipole here has A < B, and M, N is either 9, 10 or 10, 11. The AB lengths are 5,
// 5, 11, 7, 7, 9 and 9, so both the length key and the B key matter.
const std::vector<Quad> Schlumberger = {{7, 12, 9, 10}, {8, 13, 10, 11}, {4, 15, 9, 10}, {6, 13, 9, 10},
                                        {7, 14, 10, 11}, {5, 14, 9, 10}, {6, 15, 10, 11}};

} // namespace

// ------------------------------------------------------------- the rules

TEST(QuadroSortRules, CaseTable)
{
    // One call of a rule on a pair x, y with the AB setting, and the answer expected from it.
    struct Case
    {
        tCompareRule rule;
        bool ab;
        Quad x, y;
        // The expected return of rule(x, y, ab): true means the pair is exchanged, so y goes ahead
        // of x.
        bool exchange;
        const char *what;
    };
    // Worked case "y shorter": x = (1,5) has length 4 and y = (2,3) length 1. With the AB lengths
    // x stays ahead, while the B rule alone would exchange them since y.B 3 < x.B 5.
    const Case cases[] = {
        // CompareCurrent, one current dipole: midpoints from the highest down.
        {CompareCurrent, false, {2, 0, 3, 4}, {2, 0, 6, 7}, true, "higher midpoint moves up"},
        {CompareCurrent, false, {2, 0, 6, 7}, {2, 0, 3, 4}, false, "lower midpoint stays behind"},
        {CompareCurrent, false, {1, 2, 2, 4}, {1, 2, 3, 4}, false, "midpoints 3 and 3.5 truncate to 3: equal"},
        {CompareCurrent, false, {1, 2, 3, 4}, {1, 2, 3, 4}, false, "equal quadripoles"},
        // Different current dipoles, x.A < x.B: by B, then A, ascending.
        {CompareCurrent, false, {1, 4, 5, 6}, {2, 3, 5, 6}, true, "y.B < x.B"},
        {CompareCurrent, false, {1, 4, 5, 6}, {0, 4, 5, 6}, true, "same B, y.A < x.A"},
        {CompareCurrent, false, {1, 4, 5, 6}, {2, 4, 5, 6}, false, "same B, y.A > x.A"},
        {CompareCurrent, false, {1, 4, 5, 6}, {0, 5, 6, 7}, false, "y.B > x.B"},
        // x.A > x.B: by A, then B.
        {CompareCurrent, false, {5, 0, 6, 7}, {2, 0, 3, 4}, true, "y.A < x.A"},
        {CompareCurrent, false, {5, 0, 6, 7}, {6, 0, 7, 8}, false, "y.A > x.A"},
        {CompareCurrent, false, {5, 2, 6, 7}, {5, 1, 6, 7}, true, "same A, y.B < x.B"},
        {CompareCurrent, false, {5, 2, 6, 7}, {1, 9, 6, 7}, true, "x's orientation decides: y.A 1 < 5"},
        // With the AB lengths: the longer current dipole first.
        {CompareCurrent, true, {1, 2, 3, 4}, {1, 5, 6, 7}, true, "y longer"},
        {CompareCurrent, true, {1, 5, 6, 7}, {2, 3, 4, 5}, false, "y shorter (by B alone: exchange)"},
        {CompareCurrent, true, {2, 5, 6, 7}, {1, 4, 6, 7}, true, "equal lengths: the B rule"},
        {CompareCurrent, true, {1, 2, 3, 4}, {1, 2, 5, 6}, true, "same dipole: midpoints, lengths not asked"},
        // CompareCurrentRe: midpoints ascending, dipoles by B, then A, descending.
        {CompareCurrentRe, false, {2, 0, 6, 7}, {2, 0, 4, 5}, true, "lower midpoint moves up"},
        {CompareCurrentRe, false, {2, 0, 4, 5}, {2, 0, 6, 7}, false, "higher midpoint stays behind"},
        {CompareCurrentRe, false, {0, 5, 3, 4}, {0, 7, 3, 4}, true, "y.B > x.B"},
        {CompareCurrentRe, false, {0, 7, 3, 4}, {0, 5, 3, 4}, false, "y.B < x.B"},
        {CompareCurrentRe, false, {1, 5, 3, 4}, {2, 5, 3, 4}, true, "same B, y.A > x.A"},
        {CompareCurrentRe, false, {5, 0, 6, 7}, {2, 0, 3, 4}, false, "same B 0, y.A < x.A"},
        {CompareCurrentRe, true, {0, 7, 3, 4}, {0, 5, 1, 2}, false, "y shorter"},
        {CompareCurrentRe, true, {0, 3, 1, 2}, {0, 9, 3, 4}, true, "y longer"},
        // CompareForSwitcher: A, then B ascending.
        {CompareForSwitcher, false, {5, 0, 6, 7}, {2, 0, 3, 4}, true, "y.A < x.A"},
        {CompareForSwitcher, false, {2, 0, 3, 4}, {5, 0, 6, 7}, false, "y.A > x.A"},
        {CompareForSwitcher, false, {2, 7, 3, 4}, {2, 5, 3, 4}, true, "same A, y.B < x.B"},
        {CompareForSwitcher, false, {2, 5, 3, 4}, {2, 7, 3, 4}, false, "same A, y.B > x.B"},
        // Same A and B: B beyond the midpoint first, then midpoints ascending.
        {CompareForSwitcher, false, {1, 5, 6, 7}, {1, 5, 2, 3}, true, "x: B before 6.5, y: B beyond 2.5"},
        {CompareForSwitcher, false, {1, 5, 2, 3}, {1, 5, 6, 7}, false, "x beyond, y before"},
        {CompareForSwitcher, false, {1, 5, 3, 4}, {1, 5, 2, 3}, true, "both beyond: 2.5 < 3.5"},
        {CompareForSwitcher, false, {1, 5, 6, 7}, {1, 5, 7, 8}, false, "both before: 7.5 > 6.5"},
        {CompareForSwitcher, false, {1, 5, 4, 6}, {1, 5, 2, 3}, true, "B at midpoint 5 counts as beyond"},
        {CompareForSwitcher, false, {1, 9, 3, 6}, {1, 9, 3, 5}, true, "midpoints 4.5 and 4: real, not truncated"},
        // Same midpoint: MN ascending with B before it, descending beyond.
        {CompareForSwitcher, false, {1, 5, 6, 9}, {1, 5, 7, 8}, true, "B before: shorter MN first"},
        {CompareForSwitcher, false, {1, 5, 7, 8}, {1, 5, 6, 9}, false, "B before: longer MN stays behind"},
        {CompareForSwitcher, false, {1, 9, 3, 4}, {1, 9, 2, 5}, true, "B beyond: longer MN first"},
        {CompareForSwitcher, false, {1, 9, 2, 5}, {1, 9, 3, 4}, false, "B beyond: shorter MN stays behind"},
        {CompareForSwitcher, false, {1, 9, 2, 5}, {1, 9, 2, 5}, false, "equal"},
    };
    // Builds x and y through Q, so K takes Q's default and only the electrodes can separate the
    // pair.
    for (const Case &c : cases) {
        const auto x = Q(c.x[0], c.x[1], c.x[2], c.x[3]), y = Q(c.y[0], c.y[1], c.y[2], c.y[3]);
        // The message names the rule, the AB setting and the case text, so one failing row among
        // forty can be found.
        EXPECT_EQ(c.rule(x, y, c.ab), c.exchange) << ruleName(c.rule) << (c.ab ? " +AB" : "") << ": " << c.what;
    }
}

// Whole lists through the exchange sort, checked against their expected order.
TEST(QuadroSortRules, SortingTable)
{
    struct Case
    {
        tCompareRule rule;
        bool ab;
        std::vector<Quad> in, out;
        const char *what;
    };
    // Forward pole-dipole traced: every B is 0, so the A = 2 group comes before A = 5. Within it
    // the midpoints 6.5, 4.5 and 3.5 truncate to 6, 4 and 3 and run from the highest down.
    const Case cases[] = {
        {CompareCurrent, false, PoleDipole, {{2, 0, 6, 7}, {2, 0, 4, 5}, {2, 0, 3, 4}, {5, 0, 6, 7}},
         "forward pole-dipole"},
        {CompareCurrentRe, false, PoleDipole, {{5, 0, 6, 7}, {2, 0, 3, 4}, {2, 0, 4, 5}, {2, 0, 6, 7}},
         "the same by the reverse rule"},
        {CompareForSwitcher, false, PoleDipole, {{2, 0, 3, 4}, {2, 0, 4, 5}, {2, 0, 6, 7}, {5, 0, 6, 7}},
         "the same by the switch-box rule"},
        {CompareCurrent, false, {}, {}, "empty"},
        {CompareCurrent, false, {{3, 0, 4, 5}}, {{3, 0, 4, 5}}, "one"},
        {CompareCurrent, false, {{4, 1, 5, 6}, {2, 3, 5, 6}, {1, 4, 5, 6}},
         {{2, 3, 5, 6}, {1, 4, 5, 6}, {4, 1, 5, 6}}, "mixed orientations"},
        // x's orientation decides, so the rule is no order: (5,2) puts
        // (1,9) before itself (A 1 < 5) and (1,9) puts (5,2) before itself
        // (B 2 < 9); each order of the two is exchanged.
        {CompareCurrent, false, {{5, 2, 6, 7}, {1, 9, 6, 7}}, {{1, 9, 6, 7}, {5, 2, 6, 7}}, "a cycle"},
        {CompareCurrent, false, {{1, 9, 6, 7}, {5, 2, 6, 7}}, {{5, 2, 6, 7}, {1, 9, 6, 7}}, "a cycle, reversed"},
    };
    // Each input is converted, sorted by its rule and setting, and compared as plain quadripoles.
    for (const Case &c : cases)
        EXPECT_EQ(quadsOf(sortList(quads(c.in), c.rule, c.ab)), c.out) << c.what;
}

// Entries the rule cannot separate must leave the sort in their input order, for every rule.
TEST(QuadroSortRules, QuadripolesTheRuleDoesNotSeparateKeepTheirOrder)
{
    // Same electrodes (or same current dipole and truncated midpoint, or the
    // same switch-box keys); K tells them apart.
    const std::vector<tDispositif> list = {Q(1, 2, 3, 4, 1), Q(1, 2, 3, 5, 2), Q(1, 2, 3, 4, 3),
                                           Q(1, 2, 4, 3, 4), Q(0, 9, 3, 4, 5)};
    // Of the five entries, K 1, 3 and 4 have B = 2 and M + N = 7. K 4 has M and N swapped. K 2 (M
    // + N = 8) and K 5 (B = 9) sort elsewhere.
    for (tCompareRule rule : {CompareCurrent, CompareCurrentRe, CompareForSwitcher}) {
        // Collects the K values of the three tied entries in the order the sort leaves them.
        std::vector<float> ks;
        for (const tDispositif &d : sortList(list, rule))
            if (d.eB == 2 && d.eM + d.eN == 7)
                ks.push_back(d.K);
        // The ties come out as they went in: K 1, then 3, then 4.
        EXPECT_EQ(ks, (std::vector<float>{1, 3, 4})) << ruleName(rule);
    }
}

TEST(QuadroSortRules, SortingGivesWhatTheRuleGivesPairByPair)
{
    // The sort answers the three rules through packed keys; the same
    // exchange sort asking the rule itself for every pair must give the
    // same list. Random lists on a few electrodes (many ties), both
    // orientations of the current dipole, absent electrodes, both settings
    // of the AB lengths.
    tCompareRule plain[] = {
        [](const tDispositif &x, const tDispositif &y, bool ab) { return CompareCurrent(x, y, ab); },
        [](const tDispositif &x, const tDispositif &y, bool ab) { return CompareCurrentRe(x, y, ab); },
        [](const tDispositif &x, const tDispositif &y, bool ab) { return CompareForSwitcher(x, y, ab); },
    };
    tCompareRule keyed[] = {CompareCurrent, CompareCurrentRe, CompareForSwitcher};
    // A fixed seed makes every round's list the same from run to run.
    std::mt19937 rng(2026);
    // Electrodes 0..9. Zero makes an electrode absent, and so few values give many ties.
    std::uniform_int_distribution<int> el(0, 9);
    for (int round = 0; round < 60; ++round) {
        std::vector<tDispositif> list;
        // List sizes cycle from 2 to 41 over the sixty rounds.
        const int n = 2 + round % 40;
        for (int k = 0; k < n; ++k)
            list.push_back(Q(el(rng), el(rng), el(rng), el(rng), static_cast<float>(k)));
        for (int r = 0; r < 3; ++r)
            for (bool ab : {false, true}) {
                // Both sorts start from the same list. Equal results mean the key path reproduces
                // the pair-by-pair answers, tie order included.
                const auto a = sortList(list, keyed[r], ab), b = sortList(list, plain[r], ab);
                ASSERT_EQ(a, b) << ruleName(keyed[r]) << (ab ? " +AB" : "") << ", round " << round;
            }
    }
}

// Where the rule is an order on the list, Sorting takes a stable n log n
// sort; its list must be the exchange sort's, ties included. Random lists
// whose current dipoles all face one way (pole-dipole: B = 0; reverse
// pole-dipole: A = 0; four electrodes with A < B, or A > B), few
// electrodes (many ties), every rule with and without the AB lengths,
// against the same exchange sort asking the rule pair by pair.
TEST(QuadroSortRules, StableSortWhereTheRuleIsAnOrderGivesTheExchangeSortsList)
{
    const tCompareRule plain[] = {
        [](const tDispositif &x, const tDispositif &y, bool ab) { return CompareCurrent(x, y, ab); },
        [](const tDispositif &x, const tDispositif &y, bool ab) { return CompareCurrentRe(x, y, ab); },
        [](const tDispositif &x, const tDispositif &y, bool ab) { return CompareForSwitcher(x, y, ab); },
    };
    const tCompareRule keyed[] = {CompareCurrent, CompareCurrentRe, CompareForSwitcher};
    // The orientation every current dipole of one list takes.
    enum Shape { PoleDipole, ReversePoleDipole, Forward, Backward };
    struct Case
    {
        unsigned seed;
        Shape shape;
        int n;
    };
    // Sizes up to 600 exercise the stable sort. Sizes 40, 2 and 1 cover short lists, and a single
    // entry is the smallest range.
    const Case cases[] = {{1, PoleDipole, 300},    {7, ReversePoleDipole, 300}, {42, Forward, 250},
                          {2026, Backward, 250},  {31337, PoleDipole, 600},    {9001, Forward, 40},
                          {5, ReversePoleDipole, 2}, {11, Backward, 1}};
    for (const Case &c : cases) {
        std::mt19937 rng(c.seed);
        // Electrodes 1..12, so 0 appears only where a shape puts it.
        std::uniform_int_distribution<int> el(1, 12);
        std::vector<tDispositif> list;
        for (int k = 0; k < c.n; ++k) {
            int a = el(rng), b = el(rng);
            const int m = el(rng), nn = el(rng);
            // Pole-dipole: B is made absent, so every A > B = 0.
            if (c.shape == PoleDipole)
                b = 0;
            else if (c.shape == ReversePoleDipole) {
                // Reverse pole-dipole: the drawn A becomes B and A is made absent.
                b = a;
                a = 0;
            } else {
                // Four electrodes need A and B to differ to have an orientation. B may become 13,
                // outside the drawn range, which the rules accept like any number.
                if (a == b)
                    b = a + 1;
                // Swaps A and B when their order disagrees with the shape: Forward wants A < B,
                // Backward A > B.
                if ((a < b) != (c.shape == Forward))
                    std::swap(a, b);
            }
            // K records the input position, as in the previous test.
            list.push_back(Q(a, b, m, nn, static_cast<float>(k)));
        }
        tDataPointer p(list.size() + 1, nullptr);
        for (std::size_t k = 0; k < list.size(); ++k)
            p[k + 1] = &list[k];
        for (int r = 0; r < 3; ++r) {
            // Each shape makes every rule an order on the list, so SortsAsOrder must say so before
            // the two sorts are compared.
            EXPECT_TRUE(SortsAsOrder(1, c.n, keyed[r], p)) << ruleName(keyed[r]) << ", seed " << c.seed;
            for (bool ab : {false, true}) {
                // The stable sort picked for an order must give exactly the exchange sort's list,
                // with and without the AB lengths.
                const auto a = sortList(list, keyed[r], ab), b = sortList(list, plain[r], ab);
                ASSERT_EQ(a, b) << ruleName(keyed[r]) << (ab ? " +AB" : "") << ", seed " << c.seed;
            }
        }
    }
}

TEST(QuadroSortRules, WhichListsSortAsAnOrder)
{
    struct Case
    {
        tCompareRule rule;
        std::vector<Quad> list;
        bool order;
        const char *what;
    };
    // Mixed orientations break CompareCurrent as an order (see "a cycle" above) but not the other
    // two rules. A rule other than the three is never taken as an order.
    const Case cases[] = {
        {CompareCurrent, PoleDipole, true, "forward pole-dipole: every A > B = 0"},
        {CompareCurrent, {{0, 8, 6, 7}, {0, 5, 3, 4}}, true, "reverse pole-dipole: every A = 0 < B"},
        {CompareCurrent, Schlumberger, true, "Schlumberger, A < B throughout"},
        {CompareCurrent, {{4, 1, 5, 6}, {2, 3, 5, 6}}, false, "both orientations"},
        {CompareCurrentRe, {{4, 1, 5, 6}, {2, 3, 5, 6}}, true, "the reverse rule is an order"},
        {CompareForSwitcher, {{4, 1, 5, 6}, {2, 3, 5, 6}}, true, "the switch-box rule is an order"},
        {[](const tDispositif &x, const tDispositif &y, bool) { return y.eA < x.eA; }, PoleDipole, false,
         "another rule: the exchange sort"},
    };
    for (const Case &c : cases) {
        std::vector<tDispositif> list = quads(c.list);
        tDataPointer p(list.size() + 1, nullptr);
        for (std::size_t k = 0; k < list.size(); ++k)
            p[k + 1] = &list[k];
        EXPECT_EQ(SortsAsOrder(1, static_cast<long>(list.size()), c.rule, p), c.order) << c.what;
    }
    // The table holds slots 0..4, so a range 1..5 reaches past its end and must raise RangeError.
    std::vector<tDispositif> list = quads(PoleDipole);
    tDataPointer p = {nullptr, &list[0], &list[1], &list[2], &list[3]};
    EXPECT_THROW(SortsAsOrder(1, 5, CompareCurrent, p), RangeError);
}

TEST(QuadroSortRules, SortingChecksItsRange)
{
    // The same five-slot table: range 1..5 runs past the end and range 0..4 takes in the null slot
    // 0, so both must throw.
    std::vector<tDispositif> list = quads(PoleDipole);
    tDataPointer p = {nullptr, &list[0], &list[1], &list[2], &list[3]};
    EXPECT_THROW(Sorting(1, 5, CompareCurrent, false, p), RangeError);
    EXPECT_THROW(Sorting(0, 4, CompareCurrent, false, p), RangeError);
    // A start beyond the end is an empty range: no exception and no change.
    Sorting(3, 2, CompareCurrent, false, p); // empty range: nothing
    // Sorts slots 2..4, holding (2,0,3,4), (2,0,6,7) and (2,0,4,5). The highest midpoint, 6.5
    // truncated to 6, moves to slot 2 and slot 1 is untouched.
    Sorting(2, 4, CompareCurrent, false, p);
    EXPECT_EQ(p[1], &list[0]) << "entries outside the range stay";
    EXPECT_EQ(quadOf(*p[2]), (Quad{2, 0, 6, 7}));
}

// -------------------------------------------------- the sort of a sequence

namespace {

// Drives the sort of a loaded sequence through tQuadroSort and the global Vari state, and reads
// back the Electre II file it writes.
class QuadroSortTest : public SeqTest
{
protected:
    // Sorts the loaded sequence as the commands do; the file is answered
    // with name (empty: Cancel).
    tSortResult sort(bool mnb, bool ab, bool switcher, const std::string &name, bool inMemory = false)
    {
        // takeCopy comes before the keys are set. KeySwitcher selects the switch-box rule and
        // KeySwitcher2 the in-memory mode, and both are set on every call so one test's setting
        // never carries into the next.
        tQuadroSort s;
        s.takeCopy();
        s.key_MNB = mnb;
        s.key_ABlengths = ab;
        Vari.KeySwitcher = switcher;
        Vari.KeySwitcher2 = inMemory;
        // With an empty name no answer is queued, so the save dialog meets Cancel.
        if (!name.empty())
            answer(dir.file(name));
        const tSortResult r = s.Sort();
        // Records the rule the sorter chose and its starting reading count for later checks.
        lastRule = s.fCompCurrent;
        nDataIni = s.nDataIni;
        return r;
    }
    // Asserts the sort ran and wrote to exactly the answered path, then gives the quadripoles of
    // that file in order.
    std::vector<Quad> sortedFile(bool mnb, bool ab, bool switcher, const std::string &name)
    {
        const tSortResult r = sort(mnb, ab, switcher, name);
        EXPECT_TRUE(r.Sorted);
        EXPECT_TRUE(r.Write.Written) << sp.last();
        EXPECT_EQ(r.Write.FileName, dir.file(name));
        return fileQuads(dir.file(name));
    }
    // The key_MNB mode alone, the mode the tests call "Syscal-Pro".
    std::vector<Quad> syscalPro(const std::string &name) { return sortedFile(true, false, false, name); }

    // A sequence of one load grouped into subsets by array, as a sequence
    // reader hands it over: the readings run by subset, not by quadripole.
    void loadGrouped(int nEl, const std::vector<Quad> &list, const std::string &name)
    {
        // Acts as a sequence reader: fills the sequence and sets the signature, then builds the
        // subsets. A failing Analyze or MakeGeneralArrays makes the load fail.
        const testload::MadeReader reader = [&](const tReadRequest &request) {
            synth::fillSequence(nEl, 1, quads(list));
            Vari.Sign.Signature.set("_DOC_");
            if (!Analyze(false) || !MakeGeneralArrays(request.nFilesOld))
                return false;
            // Sets nLastFiles to the subset count after this load, the value the next test expects
            // to equal nFiles.
            Vari.nLastFiles = Vari.nFiles;
            return true;
        };
        ASSERT_TRUE(testload::made(reader, dir.file(name)).loaded()) << sp.last();
    }

    // The rule the last sort chose and its starting reading count, kept after tQuadroSort goes out
    // of scope.
    tCompareRule lastRule = nullptr;
    long nDataIni = 0;
};

} // namespace

// Eight electrodes in one pole-dipole subset, which comes out as array code 4.
TEST_F(QuadroSortTest, SyscalProOnForwardPoleDipoleWritesTheSortedFileAndKeepsTheDataSet)
{
    loadInMemory(8, 1, quads(PoleDipole), dir.file("pd.seq"));
    ASSERT_EQ(Vari.nFiles, 1);
    ASSERT_EQ(Vari.DataList[1].KeyArray1, 4);
    const tLoadedSet before = Vari.loaded();
    // The forward rule's order, the same as in SortingTable.
    EXPECT_EQ(syscalPro("pd.txt"), (std::vector<Quad>{{2, 0, 6, 7}, {2, 0, 4, 5}, {2, 0, 3, 4}, {5, 0, 6, 7}}));
    EXPECT_EQ(nDataIni, 4);
    EXPECT_EQ(lastRule, CompareCurrent);
    // Only the file is written: quadripoles, readings and subsets are unchanged.
    EXPECT_TRUE(Vari.loaded() == before) << "the caller re-opens the file; until then nothing changed";
    EXPECT_EQ(Vari.Config.nQuadripole, 4);
    // The electrode lines of the sequence come first.
    const auto lines = textfile::readLines(dir.file("pd.txt"));
    // At least the header, eight electrode lines and the quadripole header.
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "# X Y Z");
    EXPECT_EQ(lines[8], "8\t7.00 0 0");
    EXPECT_EQ(lines[9], "# A B M N");
}

// Every A is 0, so every current dipole faces the other way, and the subset comes out as array
// code 5.
TEST_F(QuadroSortTest, ReversePoleDipoleByTheReverseRuleWithSyscalProOnly)
{
    const std::vector<Quad> reverse = {{0, 8, 6, 7}, {0, 5, 3, 4}, {0, 8, 4, 5}, {0, 5, 1, 2}};
    loadInMemory(9, 1, quads(reverse), dir.file("r.seq"));
    ASSERT_EQ(Vari.nFiles, 1);
    ASSERT_EQ(Vari.DataList[1].KeyArray1, 5);
    // Current electrodes descending, midpoints ascending.
    EXPECT_EQ(syscalPro("r1.txt"), (std::vector<Quad>{{0, 8, 4, 5}, {0, 8, 6, 7}, {0, 5, 1, 2}, {0, 5, 3, 4}}));
    // With key_MNB, code 5 takes the reverse rule.
    EXPECT_EQ(lastRule, CompareCurrentRe);
    // Without key_MNB the forward rule: B ascending, midpoints descending.
    EXPECT_EQ(sortedFile(false, false, false, "r2.txt"),
              (std::vector<Quad>{{0, 5, 3, 4}, {0, 5, 1, 2}, {0, 8, 6, 7}, {0, 8, 4, 5}}));
    EXPECT_EQ(lastRule, CompareCurrent);
    // "Switcher": B ascending, B beyond the midpoints: midpoints ascending.
    EXPECT_EQ(sortedFile(false, false, true, "r3.txt"),
              (std::vector<Quad>{{0, 5, 1, 2}, {0, 5, 3, 4}, {0, 8, 4, 5}, {0, 8, 6, 7}}));
    EXPECT_EQ(lastRule, CompareForSwitcher);
}

// Forward pole-dipole mixed with pole-pole yields two subsets, so the readings are grouped by
// subset instead of by quadripole.
TEST_F(QuadroSortTest, SwitcherSortsTheWholeSequenceAcrossSubsets)
{
    // Forward pole-dipole and pole-pole in one load: two subsets, the
    // readings grouped by subset.
    loadGrouped(8, PoleDipolePolePole, "b.seq");
    ASSERT_EQ(Vari.nFiles, 2);
    ASSERT_EQ(Vari.nLastFiles, 2);
    // A reading whose nDatai differs from its own index shows the grouping.
    bool regrouped = false;
    for (long n = 1; n <= Vari.Ndata; ++n)
        regrouped = regrouped || Vari.Data[n].nDatai != n;
    ASSERT_TRUE(regrouped) << "readings in another order than their quadripoles";
    // The switch-box rule orders all five across subsets by A. The two A = 2 quadripoles share B =
    // 0, which lies before both midpoints, so 3.5 comes before 6.5.
    EXPECT_EQ(sortedFile(false, false, true, "sw.txt"),
              (std::vector<Quad>{{1, 0, 2, 0}, {2, 0, 3, 4}, {2, 0, 6, 7}, {3, 0, 4, 0}, {5, 0, 6, 7}}));

    // "Syscal-Pro": each subset within itself, in subset order.
    const std::vector<Quad> pro = syscalPro("pro.txt");
    const std::vector<Quad> pd = {{2, 0, 6, 7}, {2, 0, 3, 4}, {5, 0, 6, 7}};
    const std::vector<Quad> pp = {{1, 0, 2, 0}, {3, 0, 4, 0}};
    // Which subset comes first is not fixed here, so the expected list is built in whichever order
    // codes 4 (pole-dipole) and 1 (pole-pole) hold.
    const bool pdFirst = Vari.DataList[1].KeyArray1 == 4;
    ASSERT_EQ(Vari.DataList[pdFirst ? 2 : 1].KeyArray1, 1);
    std::vector<Quad> expected = pdFirst ? pd : pp;
    const std::vector<Quad> &second = pdFirst ? pp : pd;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(pro, expected);
}

// Schlumberger on 20 electrodes, array code 2.
TEST_F(QuadroSortTest, AbLengthsOnSchlumbergerLongestCurrentDipoleFirst)
{
    const std::vector<Quad> &schl = Schlumberger;
    loadInMemory(20, 1, quads(schl), dir.file("s.seq"));
    ASSERT_EQ(Vari.nFiles, 1);
    ASSERT_EQ(Vari.DataList[1].KeyArray1, 2);
    // Traced: length 11 (4,15) first. The length-9 tie (5,14) and (6,15) falls to the B rule, 14
    // before 15. Then length 7 (6,13), (7,14) and length 5 (7,12), (8,13).
    EXPECT_EQ(sortedFile(true, true, false, "ab.txt"),
              (std::vector<Quad>{{4, 15, 9, 10}, {5, 14, 9, 10}, {6, 15, 10, 11}, {6, 13, 9, 10},
                                 {7, 14, 10, 11}, {7, 12, 9, 10}, {8, 13, 10, 11}}));
    // "Syscal-Pro": by B, then A.
    EXPECT_EQ(syscalPro("pro.txt"),
              (std::vector<Quad>{{7, 12, 9, 10}, {6, 13, 9, 10}, {8, 13, 10, 11}, {5, 14, 9, 10},
                                 {7, 14, 10, 11}, {4, 15, 9, 10}, {6, 15, 10, 11}}));
}

// For dipole-dipole (code 6) and Wenner-beta (code 7), the first quadripole picks the rule: A < M
// gives CompareCurrent, A > M gives CompareCurrentRe.
TEST_F(QuadroSortTest, DipoleDipoleAndWennerBetaRuleByTheFirstQuadripole)
{
    struct Case
    {
        std::vector<Quad> in, out;
        int code;
        tCompareRule rule;
        const char *what;
    };
    const Case cases[] = {
        {{{2, 3, 4, 5}, {1, 2, 3, 4}, {2, 3, 5, 6}, {1, 2, 5, 6}, {1, 2, 4, 5}},
         {{1, 2, 5, 6}, {1, 2, 4, 5}, {1, 2, 3, 4}, {2, 3, 5, 6}, {2, 3, 4, 5}},
         6, CompareCurrent, "dipole-dipole, first A < M"},
        {{{4, 5, 2, 3}, {5, 6, 3, 4}, {4, 5, 1, 2}, {5, 6, 1, 2}, {5, 6, 2, 3}},
         {{5, 6, 1, 2}, {5, 6, 2, 3}, {5, 6, 3, 4}, {4, 5, 1, 2}, {4, 5, 2, 3}},
         6, CompareCurrentRe, "dipole-dipole, first A > M"},
        {{{3, 4, 5, 6}, {1, 3, 5, 7}, {1, 2, 3, 4}, {2, 3, 4, 5}},
         {{1, 2, 3, 4}, {1, 3, 5, 7}, {2, 3, 4, 5}, {3, 4, 5, 6}},
         7, CompareCurrent, "Wenner-beta, first A < M"},
        {{{6, 5, 4, 3}, {7, 5, 3, 1}, {4, 3, 2, 1}, {5, 4, 3, 2}},
         {{7, 5, 3, 1}, {6, 5, 4, 3}, {5, 4, 3, 2}, {4, 3, 2, 1}},
         7, CompareCurrentRe, "Wenner-beta, first A > M"},
    };
    int k = 0;
    for (const Case &c : cases) {
        // Reset before each load so the case loads alone instead of appending.
        Vari.reset();
        // Each case gets its own file names, so no case reads a file left by another.
        loadInMemory(8, 1, quads(c.in), dir.file("dd" + std::to_string(++k) + ".seq"));
        ASSERT_EQ(Vari.nFiles, 1) << c.what;
        ASSERT_EQ(Vari.DataList[1].KeyArray1, c.code) << c.what;
        EXPECT_EQ(syscalPro("dd" + std::to_string(k) + ".txt"), c.out) << c.what;
        EXPECT_EQ(lastRule, c.rule) << c.what;
    }
}

TEST_F(QuadroSortTest, DeletedReadingsAreLeftOutOfTheSortedFile)
{
    loadInMemory(8, 1, quads(PoleDipole), dir.file("d.seq"));
    // Delete the reading of (2,0,6,7).
    long n = 0;
    // Finds the reading whose quadripole, reached through nDatai, is (2,0,6,7). Readings need not
    // run in quadripole order.
    for (long i = 1; i <= Vari.Ndata; ++i)
        if (quadOf(Vari.Quadro[Vari.Data[i].nDatai]) == Quad{2, 0, 6, 7})
            n = i;
    ASSERT_GT(n, 0);
    // Marks the reading deleted, and IsBadValue confirms the mark.
    Vari.Data[n].er = toggleDelete(Vari.Data[n].er);
    ASSERT_TRUE(IsBadValue(n));
    // The other three keep their forward order.
    EXPECT_EQ(syscalPro("d.txt"), (std::vector<Quad>{{2, 0, 4, 5}, {2, 0, 3, 4}, {5, 0, 6, 7}}));
    EXPECT_EQ(Vari.Config.nQuadripole, 4) << "put back after the write";
    EXPECT_EQ(Vari.Quadro.size(), 4u);

    // Every reading deleted: nothing to write, no dialog.
    for (long i = 1; i <= Vari.Ndata; ++i)
        if (!IsBadValue(i))
            Vari.Data[i].er = toggleDelete(Vari.Data[i].er);
    // An answer is queued, so a file would appear if a dialog were shown. Its absence proves none
    // was.
    answer(dir.file("none.txt"));
    const tSortResult r = sort(true, false, false, "");
    EXPECT_FALSE(r.Write.Written);
    EXPECT_FALSE(fs::exists(dir.file("none.txt")));
    EXPECT_EQ(sp.last(), "No quadripoles with good readings to save.");
}

TEST_F(QuadroSortTest, CancelLeavesTheDataSetAndElecreWritesTheOldOrder)
{
    loadInMemory(8, 1, quads(PoleDipole), dir.file("c.seq"));
    // A non-zero ShiftX checks that Cancel leaves this setting as well as the data set.
    Vari.ShiftX = 2;
    const tLoadedSet before = Vari.loaded();
    const tSortResult r = sort(true, false, false, ""); // Cancel
    EXPECT_TRUE(r.Sorted);
    EXPECT_FALSE(r.Write.Written);
    EXPECT_TRUE(Vari.loaded() == before);
    EXPECT_EQ(Vari.ShiftX, 2);

    // "Elecre" then writes the quadripoles of the readings in their order.
    Vari.ShiftX = 0;
    // The Action sender of SaveSBClick, the "Elecre" writer, writes the loaded set. Reopening it
    // shows the quadripole order Cancel left.
    answer(dir.file("c2.seq"));
    ASSERT_TRUE(SaveSBClick(tSeqSender::Action).Written) << sp.last();
    Vari.reset();
    ASSERT_TRUE(openSyscal({dir.file("c2.seq")}));
    std::vector<Quad> written;
    for (long q = 1; q <= Vari.Config.nQuadripole; ++q)
        written.push_back(quadOf(Vari.Quadro[q]));
    EXPECT_EQ(written, PoleDipole);
}

TEST_F(QuadroSortTest, TwoAppendedLoadsSortOnlyTheLastLoad)
{
    // First load: a Wenner line of 16; second: a shorter Schlumberger set
    // of 7 quadripoles on 20 electrodes. The subsets of the first load hold
    // reading numbers beyond the 7 quadripoles of the last load.
    BinaryWriter w1;
    // The first load: a Wenner Syscal file on 16 electrodes, written from bytes.
    const auto b1 = synth::syscalBytes(16, synth::syscalWenner(16, 3), false);
    w1.bytes(b1.data(), b1.size());
    w1.save(dir.file("w.seq"));
    const std::vector<Quad> &schl = Schlumberger;
    // The second load is Schlumberger, saved as a Syscal file so it can be appended.
    loadInMemory(20, 1, quads(schl), dir.file("s.seq"));
    answer(dir.file("s2.seq"));
    ASSERT_TRUE(SaveSBClick(tSeqSender::Action).Written);
    Vari.reset();
    ASSERT_TRUE(openSyscal({dir.file("w.seq")}));
    const long firstReadings = Vari.Ndata;
    ASSERT_GT(firstReadings, 7);
    // Appends the second file to the first, so the first load's subsets stay ahead of it.
    ASSERT_TRUE(openSyscal({dir.file("s2.seq")}, true));
    ASSERT_GT(Vari.nFiles, Vari.nLastFiles);
    ASSERT_EQ(Vari.Ndata, firstReadings + 7);
    // Makes the first subset active, so the test can see the sort switch to the last one.
    Vari.IndexList = -1;
    ListBoxChange(0);
    ASSERT_EQ(Vari.IndexList, 0); // the first subset active: the sort makes the last one active

    // Only the seven Schlumberger quadripoles are sorted, in the same order as the single-load
    // case.
    EXPECT_EQ(sortedFile(true, true, false, "ab.txt"),
              (std::vector<Quad>{{4, 15, 9, 10}, {5, 14, 9, 10}, {6, 15, 10, 11}, {6, 13, 9, 10},
                                 {7, 14, 10, 11}, {7, 12, 9, 10}, {8, 13, 10, 11}}));
    EXPECT_EQ(nDataIni, 7);
    EXPECT_EQ(Vari.IndexList, Vari.nFiles - 1);
    EXPECT_EQ(Vari.Ndata, firstReadings + 7) << "no reading lost";
}

// In-memory mode with the switch-box rule writes no file: it reorders Quadro itself.
TEST_F(QuadroSortTest, InMemorySortPutsTheOrderIntoQuadroAndTheReadingsFollow)
{
    loadInMemory(8, 1, quads(PoleDipole), dir.file("m.seq"));
    // The quadripole of each reading before the sort, reached through nDatai.
    std::vector<Quad> byReading;
    for (long n = 1; n <= Vari.Ndata; ++n)
        byReading.push_back(quadOf(Vari.Quadro[Vari.Data[n].nDatai]));
    const tSortResult r = sort(false, false, true, "", true);
    EXPECT_TRUE(r.Sorted);
    EXPECT_FALSE(r.Write.Written);
    EXPECT_TRUE(sp.files.empty() && texts().empty()) << "no dialog, no message";
    std::vector<Quad> q;
    for (long k = 1; k <= 4; ++k)
        q.push_back(quadOf(Vari.Quadro[k]));
    EXPECT_EQ(q, (std::vector<Quad>{{2, 0, 3, 4}, {2, 0, 4, 5}, {2, 0, 6, 7}, {5, 0, 6, 7}}));
    // Each reading still reaches the same quadripole, so nDatai was renumbered along with Quadro.
    for (long n = 1; n <= Vari.Ndata; ++n)
        EXPECT_EQ(quadOf(Vari.Quadro[Vari.Data[n].nDatai]), byReading[static_cast<std::size_t>(n - 1)]);
    EXPECT_EQ(Vari.Ndata, 4);
}

TEST_F(QuadroSortTest, ASortedSequenceSortedAgainGivesTheSameFile)
{
    struct Mode
    {
        bool mnb, ab, sw;
    };
    // Reverse dipole-dipole, so the reverse rule is covered as well.
    const std::vector<Quad> dd = {{4, 5, 2, 3}, {5, 6, 3, 4}, {4, 5, 1, 2}, {5, 6, 1, 2}, {5, 6, 2, 3}};
    int k = 0;
    // Three lists and three modes make nine cases, and k numbers their files.
    for (const std::vector<Quad> *list : {&PoleDipolePolePole, &Schlumberger, &dd})
        for (const Mode m : {Mode{true, false, false}, Mode{true, true, false}, Mode{false, false, true}}) {
            ++k;
            Vari.reset();
            loadInMemory(20, 1, quads(*list), dir.file("x.seq"));
            const std::string first = "first" + std::to_string(k) + ".txt";
            const std::vector<Quad> once = sortedFile(m.mnb, m.ab, m.sw, first);
            ASSERT_EQ(once.size(), list->size());
            // The sorted file's sequence, loaded, sorted again.
            Vari.reset();
            // Loads the order the first sort wrote as a fresh sequence.
            loadInMemory(20, 1, quads(once), dir.file("x.seq"));
            const std::string second = "second" + std::to_string(k) + ".txt";
            sortedFile(m.mnb, m.ab, m.sw, second);
            // The two files must match byte for byte, so sorting a sorted sequence changes
            // nothing.
            EXPECT_EQ(textfile::readAll(dir.file(second)), textfile::readAll(dir.file(first))) << "case " << k;
        }
}

TEST_F(QuadroSortTest, NothingWithoutASequence)
{
    // A measured Wenner data set, not a sequence: Status is not 2.
    ASSERT_TRUE(synth::loadMeasured(synth::wenner(8, 1, 2)));
    ASSERT_NE(Vari.Status, 2);
    const tLoadedSet before = Vari.loaded();
    answer(dir.file("no.txt"));
    // An answer is queued, yet no file may appear and nothing may be sorted or changed.
    const tSortResult r = sort(true, false, false, "");
    EXPECT_FALSE(r.Sorted);
    EXPECT_FALSE(fs::exists(dir.file("no.txt")));
    EXPECT_TRUE(Vari.loaded() == before);
}
