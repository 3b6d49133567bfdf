#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "support/grid_readings.h"
#include "table/median.h"
#include "table/medianfilter.h"

namespace {

// A section of nP pickets at 2, 4, 6, ... and the given (spacing, MN)
// levels, every cell valid at value v.
struct tSection
{
    long nP = 0, nL = 0;
    tProf data;
    tABf AB{}, MN{};
    tPK Pk{};

    tSection(long pickets, const std::vector<std::pair<float, float>> &levels, float v = 100.f, float step = 2.f)
        : nP(pickets), nL(static_cast<long>(levels.size())), data(1000, 500, 0.0f)
    {
        for (long p = 1; p <= nP; ++p)
            Pk[p] = step * static_cast<float>(p);
        for (long s = 1; s <= nL; ++s) {
            AB[s] = levels[static_cast<std::size_t>(s - 1)].first;
            MN[s] = levels[static_cast<std::size_t>(s - 1)].second;
        }
        for (long p = 1; p <= nP; ++p)
            for (long s = 1; s <= nL; ++s)
                data(p, s) = v;
    }
};

void setDipoles(tEffectChannels &ch, tArrayType mode, const std::vector<float> &mn)
{
    ch.Array_Type = mode;
    ch.nSegments = static_cast<int>(mn.size());
    for (std::size_t i = 0; i < mn.size(); ++i)
        ch.MNlength[static_cast<long>(i) + 1] = mn[i];
}

// The position of cell [p][s] in channel k, or NAN when it does not apply.
float positionOf(const tEffectChannels &ch, long p, long s, int k)
{
    const std::uint16_t m = ch.ProfEffect(p, s, k);
    return m == 0 ? NAN : ch.VectEffect()[k][m].Xlocation;
}

tProf grid(float v = 0.0f) { return tProf(1000, 500, v); }

// A grid of `outside` whose cells of the section hold value(p) at every
// level of picket p.
template <class F>
tProf byPicket(const tSection &sec, F value, float outside = EmptyAnomaly)
{
    tProf g = grid(outside);
    for (long p = 1; p <= sec.nP; ++p)
        for (long s = 1; s <= sec.nL; ++s)
            g(p, s) = value(p);
    return g;
}

} // namespace

TEST(MedianFilterChannels, PositionsOfEveryChannelByMode)
{
    // Pickets at 2, 4, ..., 10; the cell looked at is picket 3 (x = 6).
    struct Case {
        const char *name;
        tArrayType mode;
        std::vector<float> mn;                      // the MN list of the launch
        std::vector<std::pair<float, float>> levels; // (spacing, MN)
        long s;                                     // level of the cell looked at
        std::vector<std::string> titles;
        std::vector<float> x; // position of the cell in each channel (NAN: not applicable)
    };
    const Case cases[] = {
        {"Schlumberger, three MN lengths", schlumb, {1, 2, 3}, {{2, 1}, {3, 2}, {4, 3}}, 2,
         {"dipole 1", "dipole 2", "dipole 3", "A", "B"}, {NAN, 6, NAN, 3, 9}},
        {"dipole-dipole, doubled MN list, level of MN 1", dipole_dipole, {1, 2, 1, 2}, {{2, 1}, {4, 2}}, 1,
         {"dipole 1", "dipole 2", "dipole 1", "dipole 2"}, {8, NAN, 4, NAN}},
        {"dipole-dipole, doubled MN list, level of MN 2", dipole_dipole, {1, 2, 1, 2}, {{2, 1}, {4, 2}}, 2,
         {"dipole 1", "dipole 2", "dipole 1", "dipole 2"}, {NAN, 10, NAN, 2}},
        {"pole-pole", pole_pole, {}, {{2, 0}, {4, 0}}, 2, {"A", "M"}, {4, 8}},
        {"Wenner beta", wennerB, {}, {{2, 0}}, 1, {"A", "M", "B", "N"}, {3, 9, 5, 7}},
        {"pole-dipole", pole_dipole, {1}, {{2, 1}}, 1, {"dipole 1", "A"}, {6, 4}},
        {"dipole-pole", dipole_pole, {1}, {{2, 1}}, 1, {"dipole 1", "B"}, {6, 8}},
    };
    // One set of channels for all, as the filter window reuses its own.
    tEffectChannels ch;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tSection sec(5, c.levels);
        setDipoles(ch, c.mode, c.mn);
        ch.AddForm(sec.data, sec.AB, sec.MN, sec.Pk, sec.nP, sec.nL);
        ASSERT_EQ(ch.nLines, static_cast<int>(c.titles.size()));
        for (int k = 1; k <= ch.nLines; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(ch.Title(k), c.titles[static_cast<std::size_t>(k - 1)]);
            const float want = c.x[static_cast<std::size_t>(k - 1)];
            const float got = positionOf(ch, 3, c.s, k);
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(got)) << got;
            else
                EXPECT_FLOAT_EQ(got, want);
        }
    }
}

TEST(MedianFilterChannels, PositionsAreSortedAndCountTheirCells)
{
    // Schlumberger, one MN length, 6 pickets x 3 levels, one cell not valid.
    tSection sec(6, {{1, 1}, {2, 1}, {3, 1}});
    sec.data(4, 2) = 0;
    tEffectChannels ch;
    setDipoles(ch, schlumb, {1});
    ch.AddForm(sec.data, sec.AB, sec.MN, sec.Pk, sec.nP, sec.nL);
    for (int k = 1; k <= ch.nLines; ++k)
        EXPECT_EQ(ch.ProfEffect(4, 2, k), 0) << k;
    // "A" at 2p - spacing (p 1..6, s 1..3): -1..11 but for 6, the
    // position of the cell without data alone.
    const int a = 2;
    ASSERT_EQ(ch.EffectCount[a], 12);
    std::vector<float> xs;
    long cells = 0;
    for (int m = 1; m <= ch.EffectCount[a]; ++m) {
        xs.push_back(ch.VectEffect()[a][m].Xlocation);
        cells += ch.VectEffect()[a][m].CountI;
    }
    EXPECT_EQ(xs, (std::vector<float>{-1, 0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11}));
    EXPECT_EQ(cells, 17);
    // Position 7 holds the cells (4,1) and (5,3); (4,1) is one of them.
    EXPECT_EQ(ch.VectEffect()[a][ch.ProfEffect(5, 3, a)].Xlocation, 7.0f);
    EXPECT_EQ(ch.VectEffect()[a][ch.ProfEffect(5, 3, a)].CountI, 2);
    // The dipole: one position per picket, 3 cells each (2 at picket 4).
    ASSERT_EQ(ch.EffectCount[1], 6);
    EXPECT_EQ(ch.VectEffect()[1][4].CountI, 2);
    EXPECT_EQ(ch.VectEffect()[1][5].CountI, 3);
}

TEST(MedianFilterChannels, PositionLookupMatchesTheSearchFromTheFirstPosition)
{
    // The plain search of the positions: the first within 0.001.
    struct Linear {
        std::vector<float> x;
        std::vector<int> count;
        int find(float v)
        {
            for (std::size_t m = 0; m < x.size(); ++m)
                if (Equal(x[m], v)) {
                    ++count[m];
                    return static_cast<int>(m) + 1;
                }
            if (x.size() >= static_cast<std::size_t>(nEffectMax))
                return 0;
            x.push_back(v);
            count.push_back(1);
            return static_cast<int>(x.size());
        }
    };
    std::vector<float> chain;  // 0.0005 apart, up and down again
    for (int i = 0; i < 40; ++i)
        chain.push_back(10.0f + 0.0005f * static_cast<float>(i));
    for (int i = 40; i >= 0; --i)
        chain.push_back(10.0f + 0.0005f * static_cast<float>(i) + 0.00025f);
    std::vector<float> mixed;  // near values in jumbled order, large and negative positions
    std::uint32_t seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float base = static_cast<float>((seed >> 8) % 200) * 0.5f - 50.f;
        const float near = static_cast<float>((seed >> 3) % 7) * 0.0004f;
        mixed.push_back(base + near);
    }
    mixed.push_back(4999.999f);
    mixed.push_back(5000.0f);
    mixed.push_back(5000.0009f);
    mixed.push_back(5000.001f);
    std::vector<float> full;  // more positions than a channel holds
    for (int i = 0; i < 1100; ++i)
        full.push_back(static_cast<float>(i % 2 == 0 ? i : 2200 - i));
    const std::pair<const char *, std::vector<float>> cases[] = {
        {"chain", chain}, {"mixed", mixed}, {"full channel", full}};
    for (const auto &[name, xs] : cases) {
        SCOPED_TRACE(name);
        tEffectChannels ch;
        Linear ref;
        for (std::size_t i = 0; i < xs.size(); ++i)
            ASSERT_EQ(ch.GetXloc(xs[i], 3), ref.find(xs[i])) << "value " << i << " = " << xs[i];
        ASSERT_EQ(ch.EffectCount[3], static_cast<int>(ref.x.size()));
        for (std::size_t m = 0; m < ref.x.size(); ++m) {
            EXPECT_EQ(ch.VectEffect()[3][static_cast<long>(m) + 1].Xlocation, ref.x[m]);
            EXPECT_EQ(ch.VectEffect()[3][static_cast<long>(m) + 1].CountI, ref.count[m]);
        }
    }
}

TEST(MedianFilterDecomposition, OnePicketEffectIsFoundOnItsDipole)
{
    // Schlumberger, one MN length, 10 pickets x 4 levels at 100 Ohm.m, the
    // readings of picket 5 raised by exp(0.3): an effect of 30.
    tSection sec(10, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, 100.f, 1.f);
    for (long s = 1; s <= sec.nL; ++s)
        sec.data(5, s) = static_cast<float>(100.0 * std::exp(0.3));
    tEffectChannels ch;
    setDipoles(ch, schlumb, {1});
    ch.AddForm(sec.data, sec.AB, sec.MN, sec.Pk, sec.nP, sec.nL);
    tAvrSegments seg;
    seg.reset(sec.nP);
    tVectAvr vect = newVectAvr();
    tProf oneD = grid(), residual = grid();
    CalculateAvr(sec.data, sec.Pk, sec.nP, sec.nL, seg, median1D, 15, vect, oneD);
    CalculateAnomaly(sec.data, oneD, sec.nP, sec.nL, residual);
    EXPECT_NEAR(residual(5, 2), 30.0f, 1e-3);
    ch.FindEffects(residual, sec.nP, sec.nL);

    const tEffectPoints dipole = ch.EffectPoints(1);
    ASSERT_EQ(dipole.size(), 10u);
    for (const auto &[x, v] : dipole)
        EXPECT_NEAR(v, x == 5.0f ? 30.0f : 0.0f, 1e-3) << "at " << x;
    for (int k = 2; k <= 3; ++k)
        for (const auto &[x, v] : ch.EffectPoints(k))
            EXPECT_EQ(v, 0.0f) << ch.Title(k) << " at " << x;
    for (long p = 1; p <= sec.nP; ++p)
        for (long s = 1; s <= sec.nL; ++s)
            EXPECT_NEAR(residual(p, s), 0.0f, 1e-3) << p << "," << s;

    // Three passes leave the electrode order forwards; finding the effects
    // again starts from the residual left and keeps what was found.
    EXPECT_FALSE(ch.keyInvOder);
    ch.FindEffects(residual, sec.nP, sec.nL);
    EXPECT_TRUE(ch.keyInvOder);
    EXPECT_NEAR(ch.VectEffect()[1][5].OldValue, 30.0f, 1e-3);

    // Forgetting the effects keeps the positions.
    ch.ResetEffects();
    EXPECT_TRUE(ch.keyInvOder);
    EXPECT_EQ(ch.EffectCount[1], 10);
    for (const auto &[x, v] : ch.EffectPoints(1))
        EXPECT_EQ(v, 0.0f) << x;
}

TEST(MedianFilterDecomposition, PositionsOfFewCellsAreSubtractedButNotPlotted)
{
    // Two levels: every dipole position holds 2 cells.
    tSection sec(6, {{1, 1}, {2, 1}}, 100.f, 1.f);
    tEffectChannels ch;
    setDipoles(ch, schlumb, {1});
    ch.AddForm(sec.data, sec.AB, sec.MN, sec.Pk, sec.nP, sec.nL);
    tProf residual = byPicket(sec, [](long p) { return p == 3 ? 8.0f : 0.0f; });
    ch.FindEffects(residual, sec.nP, sec.nL);
    EXPECT_TRUE(ch.EffectPoints(1).empty());
    EXPECT_EQ(ch.VectEffect()[1][3].OldValue, 0.0f);
    EXPECT_EQ(ch.VectEffect()[1][3].CountI, 2);
    EXPECT_EQ(residual(3, 1), 0.0f);
    EXPECT_EQ(residual(3, 2), 0.0f);
}

TEST(MedianFilterSmoothing, OnlyChannelsOfMoreThanThreePositionsAreSmoothed)
{
    // A dipole effect of 30 at the second picket; 3 or 4 pickets, so the
    // dipole channel has 3 or 4 positions. Mean over 3 positions.
    struct Case {
        long pickets;
        std::vector<float> smoothed; // the dipole's smoothed curve
    };
    const Case cases[] = {
        {3, {}},
        {4, {15.f, 10.f, 10.f, 0.f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pickets);
        tSection sec(c.pickets, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, 100.f, 1.f);
        tEffectChannels ch;
        setDipoles(ch, schlumb, {1});
        ch.AddForm(sec.data, sec.AB, sec.MN, sec.Pk, sec.nP, sec.nL);
        tProf residual = byPicket(sec, [](long p) { return p == 2 ? 30.0f : 0.0f; });
        ch.FindEffects(residual, sec.nP, sec.nL);
        ASSERT_EQ(ch.EffectCount[1], c.pickets);
        ch.SmoothEffects(false, 3, false, 3);
        std::vector<float> got;
        for (const auto &pt : ch.SmoothedPoints(1))
            got.push_back(pt.second);
        ASSERT_EQ(got.size(), c.smoothed.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.smoothed[i], 1e-4) << i;
        // Rebuilt on a 1D part of 100 with no residual: only the smoothed
        // dipole effect changes the section.
        tProf oneD = byPicket(sec, [](long) { return 100.f; }, 0.0f);
        tProf smoothedR = grid(), smoothed = sec.data, removed = grid();
        ch.Rebuild(sec.data, oneD, smoothedR, sec.nP, sec.nL, smoothed, removed);
        for (long p = 1; p <= sec.nP; ++p) {
            const float e = c.smoothed.empty() ? 0.0f : c.smoothed[static_cast<std::size_t>(p - 1)];
            EXPECT_NEAR(smoothed(p, 3), 100.0 * std::exp(e / 100.0), 1e-3) << p;
            EXPECT_NEAR(removed(p, 3), -e, 1e-3) << p;
        }
        EXPECT_EQ(smoothed(c.pickets + 1, 1), 0.0f);
    }
}

TEST(MedianFilterSmoothing, EffectCurvesByMedianAndMeanInTheirWindows)
{
    // Five pickets of one level-set; dipole effects 0, 40, 10, 20, 0 and
    // electrode effects 0 (widths: P 3, C 5).
    tSection sec(5, {{1, 1}, {2, 1}, {3, 1}}, 100.f, 1.f);
    const float eff[] = {0, 40, 10, 20, 0};
    struct Case {
        bool median;
        std::vector<float> curve;
    };
    const Case cases[] = {
        {true, {20, 10, 20, 10, 10}},
        {false, {20, 50.f / 3, 70.f / 3, 10, 10}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.median);
        tEffectChannels ch;
        setDipoles(ch, schlumb, {1});
        ch.AddForm(sec.data, sec.AB, sec.MN, sec.Pk, sec.nP, sec.nL);
        tProf residual = byPicket(sec, [&](long p) { return eff[p - 1]; });
        ch.FindEffects(residual, sec.nP, sec.nL);
        ch.SmoothEffects(true, 5, c.median, 3);
        const tEffectPoints pts = ch.SmoothedPoints(1);
        ASSERT_EQ(pts.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_NEAR(pts[i].second, c.curve[i], 1e-4) << i;
        for (const auto &pt : ch.SmoothedPoints(2))
            EXPECT_EQ(pt.second, 0.0f);
    }
}

TEST(MedianFilterSmoothing, ResidualWindowTakesItsCells)
{
    // 9 pickets x 7 levels; the residual is 1 at the cell looked at and 0
    // elsewhere, so the mean there is 1 / the number of cells taken.
    struct Case {
        const char *name;
        int WX, WY;
        bool cross;
        long p, s;
        long invalidP, invalidS; // a cell without data (0: none)
        int cells;
    };
    const Case cases[] = {
        {"rectangle 5 x 3", 5, 3, false, 5, 4, 0, 0, 15},
        {"cross 5 x 3", 5, 3, true, 5, 4, 0, 0, 7},
        {"defaults 5 x 1", 5, 1, false, 5, 4, 0, 0, 5},
        {"cross at the first picket", 5, 3, true, 1, 4, 0, 0, 5},
        {"rectangle at a corner", 5, 3, false, 1, 1, 0, 0, 6},
        {"even width reaches back", 4, 1, false, 1, 4, 0, 0, 2},
        {"cross without a cell of no data", 5, 3, true, 5, 4, 5, 5, 6},
        {"one cell", 1, 1, false, 5, 4, 0, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tSection sec(9, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}});
        if (c.invalidP > 0)
            sec.data(c.invalidP, c.invalidS) = 0;
        tProf residual = grid(0.0f), target = grid(-7.0f);
        residual(c.p, c.s) = 1.0f;
        SmoothResidual(sec.data, residual, sec.nP, sec.nL, c.WX, c.WY, false, c.cross, target);
        EXPECT_FLOAT_EQ(target(c.p, c.s), 1.0f / static_cast<float>(c.cells));
        if (c.invalidP > 0) {
            EXPECT_EQ(target(c.invalidP, c.invalidS), -7.0f);
        }
        EXPECT_EQ(target(10, 1), -7.0f);
    }
    // By median, one cell among many zeros gives 0.
    tSection sec(9, {{1, 1}, {2, 1}, {3, 1}});
    tProf residual = grid(0.0f), target = grid(-7.0f);
    residual(5, 2) = 1.0f;
    SmoothResidual(sec.data, residual, sec.nP, sec.nL, 5, 3, true, false, target);
    EXPECT_EQ(target(5, 2), 0.0f);
}

// ---------------------------------------------------------------- readings

namespace {

// One level of readings at pickets 1..n of subset 1 (and more subsets as
// given), IP values given per window.
struct tIPSet
{
    tGridReadings g;

    static void start(long nPk, long nTimes)
    {
        tGridReadings::start();
        std::vector<float> pk;
        for (long p = 1; p <= nPk; ++p)
            pk.push_back(static_cast<float>(p));
        tGridReadings::tables(pk, {{1, 1}, {2, 1}});
        Vari.KeyIP = 1;
        Vari.nIPtimes = nTimes;
    }
    tData1 &add(long p, long s, const std::vector<float> &windows, int subset = 1)
    {
        tData1 &r = g.place(p, s, 100.f, 10.f, subset, 1);
        for (std::size_t i = 0; i < windows.size(); ++i)
            r.IPtime[static_cast<long>(i) + 1] = windows[i];
        return r;
    }
    void commit() { g.commit(); }
};

std::vector<float> windowOf(long r, long first, long last)
{
    std::vector<float> v;
    for (long i = first; i <= last; ++i)
        v.push_back(std::as_const(Vari.Data[i]).IPtime[r]);
    return v;
}

} // namespace

TEST(MedianFilterReadings, ResistivityReplacedThroughTheMap)
{
    tIPSet::start(4, 0);
    tIPSet s;
    for (long p = 1; p <= 4; ++p)
        s.add(p, 1, {});
    s.commit();
    tProf smoothed = grid(EmptyCell);
    tDataNumb map(1000, 500, 0);
    smoothed(1, 1) = 50.f, map(1, 1) = 1;  // replaced
    smoothed(2, 1) = 0.f, map(2, 1) = 2;   // not a resistivity
    smoothed(3, 1) = 70.f, map(3, 1) = 0;  // no reading
    smoothed(4, 1) = 80.f, map(4, 1) = 99; // no such reading
    smoothed(1, 2) = 90.f, map(1, 2) = 4;  // replaced
    smoothed(2, 2) = 2e6f, map(2, 2) = 3;  // replaced, above the resistivity limit
    EXPECT_EQ(Vari.NBadData, 0);
    EXPECT_EQ(ReplaceResistivity(smoothed, map, 4, 2), 3);
    std::vector<float> rho;
    for (long i = 1; i <= 4; ++i)
        rho.push_back(Vari.Data[i].Rho_A);
    EXPECT_EQ(rho, (std::vector<float>{50, 100, 2e6f, 90}));
    EXPECT_EQ(Vari.NBadData, 1);
}

TEST(MedianFilterReadings, ChargeabilityReplacedAsTheSectionShowsIt)
{
    struct Case {
        bool mf;
        float rho, value, eta; // eta after the replacement
    };
    const Case cases[] = {
        {false, 100.f, 12.f, 12.f},
        {false, 100.f, -3.f, -3.f},
        {true, 50.f, 30000.f, 15.f}, // metal factor 10 / 50 * 100000 = 20000 before
        {true, 0.f, 30000.f, 10.f},  // no metal factor without a resistivity
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.mf) + " " + std::to_string(c.rho));
        tIPSet::start(2, 0);
        tIPSet s;
        s.add(1, 1, {}).Rho_A = c.rho;
        s.commit();
        Vari.Status = 0; // a reading of resistivity 0 is not bad here
        Vari.Options.MFbox = c.mf;
        tProf smoothed = grid(EmptyCell);
        tDataNumb map(1000, 500, 0);
        smoothed(1, 1) = c.value, map(1, 1) = 1;
        smoothed(2, 1) = 5.f; // no reading
        ReplaceChargeability(smoothed, map, 2, 1);
        EXPECT_FLOAT_EQ(Vari.Data[1].Eta_A, c.eta);
        Vari.Options.MFbox = false;
    }
}

TEST(MedianFilterReadings, EveryWindowTakesItsSmoothedValues)
{
    // One level of 5 pickets, two IP windows, median over 3 pickets.
    tIPSet::start(5, 2);
    tIPSet s;
    const float w1[] = {1, 1, 10, 1, 1}, w2[] = {2, 4, 6, 8, 100};
    for (long p = 1; p <= 5; ++p)
        s.add(p, 1, {w1[p - 1], w2[p - 1], 7.f});
    s.commit();
    std::string msg;
    ASSERT_TRUE(MultiTimeReplace(0, false, 3, 1, true, false, msg)) << msg;
    EXPECT_EQ(windowOf(1, 1, 5), (std::vector<float>{1, 1, 1, 1, 1}));
    EXPECT_EQ(windowOf(2, 1, 5), (std::vector<float>{3, 4, 6, 8, 54}));
    EXPECT_EQ(windowOf(3, 1, 5), (std::vector<float>(5, 7.f))); // beyond the windows in use
}

TEST(MedianFilterReadings, EachWindowUsesItsOwnGrid)
{
    // Two subsets, so that the grids are trimmed: subset 1 holds pickets
    // 1..5, but its first reading has no value in window 1, so that window's
    // grid starts at picket 2 while window 2's starts at picket 1.
    tIPSet::start(6, 2);
    tIPSet s;
    const float w1[] = {EmptyCell, 1, 10, 1, 1}, w2[] = {2, 4, 6, 8, 100};
    for (long p = 1; p <= 5; ++p)
        s.add(p, 1, {w1[p - 1], w2[p - 1]});
    s.add(6, 2, {5, 5}, 2);
    s.commit();
    ASSERT_EQ(Vari.nFiles, 2);
    std::string msg;
    ASSERT_TRUE(MultiTimeReplace(0, false, 3, 1, true, false, msg)) << msg;
    EXPECT_EQ(windowOf(1, 1, 5), (std::vector<float>{EmptyCell, 5.5f, 1, 1, 1}));
    EXPECT_EQ(windowOf(2, 1, 5), (std::vector<float>{3, 4, 6, 8, 54}));
    EXPECT_EQ(windowOf(1, 6, 6), (std::vector<float>{5}));
}

TEST(MedianFilterReadings, GradientReadingsGroupedByTheirCurrentPair)
{
    tIPSet::start(3, 1);
    tIPSet s;
    const struct { float xA, xB, ip; } rd[] = {{0, 100, 4}, {10, 90, 9}, {0, 100, 8}};
    for (long i = 0; i < 3; ++i) {
        tData1 &r = s.add(i + 1, 1, {rd[i].ip});
        r.xA = rd[i].xA, r.xB = rd[i].xB;
    }
    s.commit();
    std::string msg;
    ASSERT_TRUE(GroupGradient(0, msg)) << msg;
    ASSERT_EQ(nABSG, 2);
    EXPECT_EQ(ABSG_L[1], 100.f);
    EXPECT_EQ(ABSG_X[1], 50.f);
    EXPECT_EQ(ABSG_L[2], 80.f);
    EXPECT_EQ(ABSG_X[2], 50.f);
    EXPECT_EQ((std::vector<int>{Vari.Data[1].nABSG1, Vari.Data[2].nABSG1, Vari.Data[3].nABSG1}),
              (std::vector<int>{1, 2, 1}));
    // Smoothing along each group: the two readings of group 1 form two
    // pickets and take their median, the lone reading keeps its value.
    ASSERT_TRUE(MultiTimeReplace(0, true, 3, 3, true, false, msg)) << msg;
    EXPECT_EQ(windowOf(1, 1, 3), (std::vector<float>{6, 9, 6}));
}

TEST(MedianFilterReadings, GradientGroupsBeyondTheTablesAreRefused)
{
    struct Case {
        const char *name;
        bool distinctPairs;
        const char *message;
    };
    const Case cases[] = {
        {"1001 groups", true, "Too many current-pair groups (more than 1000) for the replacement"},
        {"a group of 1001 readings", false, "A current-pair group has more than 1000 readings"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tIPSet::start(1000, 1);
        tIPSet s;
        for (long i = 0; i < 1001; ++i) {
            tData1 &r = s.add(i % 1000 + 1, 1, {static_cast<float>(i % 7)});
            r.xA = 0;
            r.xB = c.distinctPairs ? static_cast<float>(i + 1) : 50.f;
        }
        s.commit();
        const tLoadedSet before = Vari.loaded();
        std::string msg;
        EXPECT_FALSE(MultiTimeReplace(0, true, 5, 1, true, false, msg));
        EXPECT_EQ(msg, c.message);
        EXPECT_TRUE(Vari.loaded() == before);
    }
}

TEST(MedianFilterReadings, SmoothedDataTakeTheirFileName)
{
    const std::pair<const char *, const char *> cases[] = {
        {"line.bin", "line_s.dat"},
        {"line_s.dat", "line_s.dat"},
        {"LINE_S.DAT", "LINE_S.dat"},
        {"/a.b/c", "/a.b/c_s.dat"},
        {"/x/y.z.bin", "/x/y.z_s.dat"},
        {"C:\\data\\p1.dat", "C:\\data\\p1_s.dat"},
        {"/data/s", "/data/s_s.dat"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(SmoothedFileName(in), out) << in;
}

TEST(MedianFilterSmoothing, ResidualByMedianOfFiveMatchesItsWindowEverywhere)
{
    // A section of 60 pickets x 30 levels, some cells without data and some
    // residual cells empty: every cell with data takes the median (by
    // sorting) of the valid residual cells of its 5 pickets, at the ends of
    // the profile too; cells without data keep the target's value.
    const long nP = 60, nL = 30;
    tProf data(nP, nL, 0.0f), residual(nP, nL, 0.0f), target(nP, nL, -7.0f);
    unsigned seed = 99;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (long p = 1; p <= nP; ++p)
        for (long s = 1; s <= nL; ++s) {
            data(p, s) = next() % 9 == 0 ? 0.0f : 100.0f;
            residual(p, s) = next() % 11 == 0 ? EmptyAnomaly : static_cast<float>(next() % 2001) / 10 - 100;
        }
    SmoothResidual(data, residual, nP, nL, 5, 1, true, false, target);
    for (long p = 1; p <= nP; ++p)
        for (long s = 1; s <= nL; ++s) {
            if (!(data(p, s) > 0)) {
                ASSERT_EQ(target(p, s), -7.0f) << p << "," << s;
                continue;
            }
            tWork w{};
            long nk = 0;
            for (long q = std::max(p - 2, 1L); q <= std::min(p + 2, nP); ++q)
                if (data(q, s) > 0 && !isEmptyCell(residual(q, s)))
                    w[++nk] = residual(q, s);
            ASSERT_EQ(target(p, s), Median(w, nk)) << p << "," << s;
        }
}
