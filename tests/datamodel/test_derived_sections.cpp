#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "datamodel/Derive.h"
#include "datamodel/DerivedSections.h"
#include "support/grid_readings.h"
#include "datamodel/IPwindows.h"
#include "datamodel/IPfit.h"

namespace {

// A section of the given pickets and (spacing, MN) levels; cells[p-1][s-1]
// (EmptyCell where nothing was measured).
struct BuiltSection
{
    pProf prof = newProf(), raw = newProf();
    tSectionData data;
    BuiltSection(const std::vector<float> &pk, const std::vector<std::pair<float, float>> &ab,
                 const std::vector<std::vector<float>> &cells, tSectType kind)
    {
        data.nVES = static_cast<long>(pk.size());
        data.nAB = static_cast<long>(ab.size());
        for (long p = 1; p <= data.nVES; ++p)
            data.PK[p] = pk[static_cast<std::size_t>(p - 1)];
        for (long s = 1; s <= data.nAB; ++s) {
            data.AB[s] = ab[static_cast<std::size_t>(s - 1)].first;
            data.MN[s] = ab[static_cast<std::size_t>(s - 1)].second;
        }
        for (long p = 1; p <= data.nVES; ++p)
            for (long s = 1; s <= data.nAB; ++s)
                (*prof)(p, s) = cells[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(s - 1)];
        *raw = *prof;
        data.Prof = prof.get();
        data.Raw = raw.get();
        data.Kind = kind;
    }
};

constexpr float E = EmptyCell;

class DifferenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        Vari.nFiles = 1; // one subset: the difference still drops its empty levels
    }
};

TEST_F(DifferenceTest, LogRatioOnlyWherePicketsAndLevelsMatch)
{
    // A's pickets 10 and 30 have no partner within 0.001 in B; A's level 2
    // matches B's spacing but not its MN; A's level 3 matches within 0.001.
    BuiltSection a({0, 10, 20, 30}, {{1, 1}, {2, 1}, {3, 1}},
                   {{100, 100, 100}, {100, 100, 100}, {200, 300, 400}, {100, 100, 100}}, Rok);
    BuiltSection b({0.0005f, 10.0015f, 20.0009f, 40}, {{1.0005f, 1}, {2, 1.5f}, {3, 1.0009f}},
                   {{0, 50, 25}, {50, 50, 50}, {100, 70, E}, {50, 50, 50}}, Rok);
    const tDerivedSection d = DifferenceSection(a.data, b.data);
    EXPECT_EQ(d.Kind, Dif);
    // Pickets 10 and 30 and level 2 hold nothing and are gone.
    ASSERT_EQ(d.nVES, 2);
    ASSERT_EQ(d.nAB, 2);
    EXPECT_FLOAT_EQ(d.PK[1], 0);
    EXPECT_FLOAT_EQ(d.PK[2], 20);
    EXPECT_FLOAT_EQ(d.AB[1], 1);
    EXPECT_FLOAT_EQ(d.AB[2], 3);
    EXPECT_FLOAT_EQ(d.MN[2], 1);
    EXPECT_TRUE(isEmptyCell((*d.Prof)(1, 1))); // B's value 0: no logarithm
    EXPECT_NEAR((*d.Prof)(1, 2), 100 * std::log(4.0), 1e-4);
    EXPECT_NEAR((*d.Prof)(2, 1), 100 * std::log(2.0), 1e-4);
    EXPECT_TRUE(isEmptyCell((*d.Prof)(2, 2))); // B's cell is empty
    EXPECT_TRUE(isEmptyCell((*d.Prof)(3, 1))); // beyond the pickets left
    // The raw grid holds the same values: nothing is filled.
    for (long p = 1; p <= 3; ++p)
        for (long s = 1; s <= 3; ++s)
            EXPECT_EQ((*d.Raw)(p, s), (*d.Prof)(p, s)) << p << " " << s;
}

TEST_F(DifferenceTest, PlainDifferenceWhenOneSectionIsNotResistivity)
{
    BuiltSection rho({0, 1, 2}, {{1, 1}, {2, 1}}, {{100, 20}, {5, 7}, {-50, 1}}, Rok);
    BuiltSection eta({0, 1, 2}, {{1, 1}, {2, 1}}, {{10, 30}, {-150, 7.5f}, {-60, E}}, Ip);
    struct C { const tSectionData *a, *b; float c11, c12, c31; };
    // Cells at or below -100 on either side stay empty.
    const C cases[] = {{&rho.data, &eta.data, 90, -10, 10}, {&eta.data, &rho.data, -90, 10, -10}};
    for (const C &c : cases) {
        const tDerivedSection d = DifferenceSection(*c.a, *c.b);
        EXPECT_EQ(d.Kind, Dif_IP);
        ASSERT_EQ(d.nVES, 3);
        ASSERT_EQ(d.nAB, 2);
        EXPECT_FLOAT_EQ((*d.Prof)(1, 1), c.c11);
        EXPECT_FLOAT_EQ((*d.Prof)(1, 2), c.c12);
        EXPECT_FLOAT_EQ((*d.Prof)(3, 1), c.c31);
        EXPECT_TRUE(isEmptyCell((*d.Prof)(2, 1)));
        EXPECT_NEAR((*d.Prof)(2, 2), c.a == &rho.data ? -0.5f : 0.5f, 1e-6);
        EXPECT_TRUE(isEmptyCell((*d.Prof)(3, 2)));
    }
}

TEST_F(DifferenceTest, NothingInCommonGivesAnEmptySection)
{
    BuiltSection a({0, 1}, {{1, 1}}, {{10}, {20}}, Rok);
    BuiltSection b({5, 6}, {{1, 1}}, {{10}, {20}}, Rok);
    const tDerivedSection d = DifferenceSection(a.data, b.data);
    EXPECT_TRUE(d.Empty());
    EXPECT_EQ(d.nVES, 0);
    EXPECT_EQ(d.nAB, 0);
}

TEST(DifferencePair, AlwaysTwoSectionsThatArePresent)
{
    struct C { long n; int a, b; std::pair<int, int> want; };
    const C cases[] = {
        {2, 5, 7, {1, 2}}, // remembered from an earlier window of more sections
        {2, 2, 1, {1, 2}},
        {1, 1, 2, {1, 2}},
        {4, 3, 4, {3, 4}},
        {4, 4, 1, {4, 1}},
        {3, 5, 2, {1, 2}},
        {3, 3, 9, {3, 2}},
        {5, 0, 0, {1, 2}},
    };
    for (const C &c : cases)
        EXPECT_EQ(DifferencePair(c.n, c.a, c.b), c.want) << c.n << " " << c.a << " " << c.b;
}

// Readings placed at cells (picket p, level s), one subset per run of
// subset numbers, as the grid tests build them.
class DataSetTest : public ::testing::Test, protected tGridReadings
{
protected:
    void SetUp() override
    {
        start();
    }

    tData1 &add(long p, long s, float rho, int subset, std::uint8_t code, float eta = 0)
    {
        return place(p, s, rho, eta, subset, code);
    }
};

using AmnBTest = DataSetTest;

TEST(AmnBOffered, OnlyEqualCodesOrAForwardAndReversePoleDipole)
{
    struct C { int a, b; bool want; };
    const C cases[] = {{4, 5, true},  {5, 4, true},  {9, 10, true}, {10, 9, true}, {3, 3, true},
                       {4, 4, true},  {4, 9, false}, {5, 10, false}, {4, 10, false}, {1, 2, false},
                       {4, 6, false}, {3, 5, false}};
    for (const C &c : cases)
        EXPECT_EQ(AmnBOffered(c.a, c.b), c.want) << c.a << " " << c.b;
}

// Three pickets, three levels: cells measured by the forward pass, by the
// reverse pass or by both; each pass reads one cell twice.
TEST_F(AmnBTest, ForwardAndReversePassesAveragedArithmetically)
{
    struct C { std::uint8_t fwd, rev; int keyArray; };
    for (const C c : {C{4, 5, 5}, C{9, 10, 10}}) {
        readings.clear();
        subsetOf.clear();
        tables({0, 1, 2}, {{1, 1}, {2, 1}, {3, 1}});
        add(1, 1, 100, 1, c.fwd);
        add(2, 2, 100, 1, c.fwd);
        add(3, 3, 50, 1, c.fwd);
        add(3, 3, 200, 1, c.fwd);   // repeated in the forward pass
        add(1, 1, 300, 2, c.rev);
        add(2, 2, 100, 2, c.rev);
        add(2, 2, 1600, 2, c.rev);  // repeated in the reverse pass
        add(2, 1, 80, 2, c.rev);
        add(1, 3, 70, 2, c.rev);
        add(1, 2, 90, 2, c.rev).er = 200; // bad: left out
        commit();
        Vari.Options.ErrE = 100;

        const tAmnBSection all = CreateAMNB_prof(false);
        EXPECT_EQ(all.nArrays, 2);
        EXPECT_EQ(all.KeyArray, c.keyArray);
        EXPECT_EQ(all.Sect.Kind, Rok);
        ASSERT_EQ(all.Sect.nVES, 3);
        ASSERT_EQ(all.Sect.nAB, 3);
        const tProf &raw = *all.Sect.Raw;
        EXPECT_FLOAT_EQ(raw(1, 1), 200);
        // The reverse pass's two readings give their geometric mean 400
        // first; combining the passes reading by reading would leave the
        // second reading's 1600.
        EXPECT_FLOAT_EQ(raw(2, 2), 250);
        EXPECT_FLOAT_EQ(raw(3, 3), 100);   // one pass alone keeps its (mean) value
        EXPECT_FLOAT_EQ(raw(2, 1), 80);
        EXPECT_FLOAT_EQ(raw(1, 3), 70);
        EXPECT_TRUE(isEmptyCell(raw(1, 2)));
        EXPECT_TRUE(isEmptyCell(raw(2, 3)));
        // The display grid is the raw one with gaps filled logarithmically.
        EXPECT_FLOAT_EQ((*all.Sect.Prof)(2, 2), 250);
        EXPECT_NEAR((*all.Sect.Prof)(2, 3), std::sqrt(70.0 * 100.0), 1e-2);

        // "Mean only": only the cells of both passes; the empty level 3 and
        // picket 3 are removed.
        const tAmnBSection mean = CreateAMNB_prof(true);
        ASSERT_EQ(mean.Sect.nVES, 2);
        ASSERT_EQ(mean.Sect.nAB, 2);
        EXPECT_FLOAT_EQ((*mean.Sect.Raw)(1, 1), 200);
        EXPECT_FLOAT_EQ((*mean.Sect.Raw)(2, 2), 250);
        EXPECT_TRUE(isEmptyCell((*mean.Sect.Raw)(2, 1)));
        EXPECT_TRUE(isEmptyCell((*mean.Sect.Raw)(1, 2)));
    }
}

TEST_F(AmnBTest, EqualCodesAveragedGeometrically)
{
    tables({0, 1, 2}, {{1, 1}, {2, 1}});
    add(1, 1, 100, 1, 3);
    add(2, 2, 10, 1, 3);
    add(1, 1, 400, 2, 3);
    add(2, 2, 40, 2, 3);
    add(2, 2, 160, 2, 3); // reverse pass: geometric mean 80 first
    add(3, 1, 50, 2, 3);
    add(1, 1, 1e6f, 3, 3); // a third subset of the same code is no pass
    commit();
    const tAmnBSection s = CreateAMNB_prof(false);
    EXPECT_EQ(s.nArrays, 1);
    EXPECT_EQ(s.KeyArray, 3);
    const tProf &raw = *s.Sect.Raw;
    EXPECT_FLOAT_EQ(raw(1, 1), 200);
    EXPECT_NEAR(raw(2, 2), std::sqrt(10.0 * 80.0), 1e-3);
    EXPECT_FLOAT_EQ(raw(3, 1), 50);
    const tAmnBSection m = CreateAMNB_prof(true);
    EXPECT_TRUE(isEmptyCell((*m.Sect.Raw)(3, 1)));
    EXPECT_FLOAT_EQ((*m.Sect.Raw)(1, 1), 200);
}

TEST_F(AmnBTest, PairThatDoesNotCombineBuildsNothingWithMeanOnly)
{
    // Codes 4 and 6: the reverse pass (code 5) is missing, which is why the
    // command is not offered for such a pair.
    tables({0, 1}, {{1, 1}});
    add(1, 1, 100, 1, 4);
    add(1, 1, 100, 2, 6);
    commit();
    EXPECT_FALSE(AmnBOffered(4, 6));
    EXPECT_TRUE(CreateAMNB_prof(true).Sect.Empty());
    EXPECT_FALSE(CreateAMNB_prof(false).Sect.Empty());
}

TEST_F(AmnBTest, SaveNameAndArrayCode)
{
    Vari.Config.titre.set("Line 7");
    struct C { std::uint8_t nArrays; int keyArray; const char *name; std::uint8_t code; };
    const C cases[] = {{2, 5, "AMNB", 2}, {2, 10, "AMNB", 2}, {1, 3, "Line 7", 3}, {3, 5, "Line 7", 5}};
    for (const C &c : cases) {
        const tAmnBSave s = AmnBSaveName(c.nArrays, c.keyArray);
        EXPECT_EQ(s.Name, c.name);
        EXPECT_EQ(s.KeyArray, c.code);
    }
}

// -------------------------------------------------------- IP time sections

class IPSectionsTest : public DataSetTest
{
protected:
    void windows(long n)
    {
        Vari.nIPtimes = n;
        for (long i = 1; i <= n; ++i)
            IPtimes[i] = 20.0f * static_cast<float>(i);
    }
    // A reading whose windows follow a1 exp(-t/t1) + a2 exp(-t/t2).
    tData1 &decay(long p, long s, double a1, double t1, double a2, double t2)
    {
        tData1 &r = add(p, s, 100, 1, 2, static_cast<float>(a1 + a2));
        for (long i = 1; i <= Vari.nIPtimes; ++i) {
            const double t = IPtimes[i];
            r.IPtime[i] = static_cast<float>(a1 * std::exp(-t / t1) + a2 * std::exp(-t / t2));
        }
        return r;
    }
};

TEST_F(IPSectionsTest, WindowSectionAndTheSectionsIPtRebuilds)
{
    windows(3);
    tables({0, 1, 2}, {{1, 1}});
    decay(1, 1, 0, 1, 30, 40);
    decay(3, 1, 0, 1, 10, 40);
    commit();
    const tDerivedSection s = IPWindowSection(2, -1, -1);
    EXPECT_EQ(s.Kind, IPtimeSect);
    EXPECT_FLOAT_EQ((*s.Raw)(1, 1), Vari.Data[1].IPtime[2]);
    EXPECT_FLOAT_EQ((*s.Raw)(3, 1), Vari.Data[2].IPtime[2]);
    EXPECT_TRUE(isEmptyCell((*s.Raw)(2, 1)));
    EXPECT_NEAR((*s.Prof)(2, 1), (Vari.Data[1].IPtime[2] + Vari.Data[2].IPtime[2]) / 2, 1e-5); // linear fill

    // "IP(t)" rebuilds the sections present among the first five.
    struct C { long nIP, nWindows, want; };
    for (const C c : {C{3, 3, 3}, C{3, 8, 3}, C{10, 8, 5}, C{10, 4, 4}, C{2, 0, 0}, C{0, 3, 0}}) {
        Vari.nIPtimes = c.nIP;
        EXPECT_EQ(IPtimeRebuildCount(c.nWindows), c.want) << c.nIP << " " << c.nWindows;
    }
}

TEST_F(IPSectionsTest, ExpSectionsFromTheTwoExponentialFit)
{
    windows(10);
    tables({0, 1, 2}, {{1, 1}, {2, 1}});
    decay(1, 1, 30, 10, 10, 400);
    decay(3, 1, 60, 10, 5, 300);
    decay(2, 2, 20, 10, 8, 500);
    tData1 &bad = decay(1, 2, 20, 10, 8, 500);
    bad.IPtime[7] = std::nanf("");
    commit();
    pDataNumb map = newDataNumb();
    const int n_st = 5;
    const std::vector<tDerivedSection> s = ExpSections(-1, -1, n_st, map.get());
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ((*map)(3, 1), 2);
    // Section 1: the global chargeability.
    EXPECT_FLOAT_EQ((*s[0].Raw)(1, 1), 40);
    EXPECT_FLOAT_EQ((*s[0].Raw)(2, 2), 28);
    for (const tDerivedSection &d : s) {
        EXPECT_EQ(d.Kind, Ip);
        EXPECT_EQ(d.nVES, 3);
        EXPECT_EQ(d.nAB, 2);
    }
    // Each measured cell holds analys_1's results for its reading.
    tTimeArray times;
    for (long i = 1; i <= 10; ++i)
        times[i] = IPtimes[i];
    const long cells[3][3] = {{1, 1, 1}, {3, 1, 2}, {2, 2, 3}};
    for (const auto &c : cells) {
        double f[4];
        const tData1 &r = Vari.Data[c[2]];
        analys_1(times, r.IPtime, r.Eta_A, 10, n_st, f[0], f[1], f[2], f[3]);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ((*s[static_cast<std::size_t>(k) + 1].Raw)(c[0], c[1]), static_cast<float>(f[k]))
                << k << " at " << c[0] << "," << c[1];
    }
    // And those are close to the decays the readings were made from.
    // (The fast amplitude is the fit's line taken back to t = 0; the curve
    // it gives still follows the windows.)
    for (long i = 1; i <= 10; ++i) {
        const double t = IPtimes[i];
        const double fitted = (*s[1].Raw)(1, 1) * std::exp(-t / (*s[3].Raw)(1, 1)) +
                              (*s[2].Raw)(1, 1) * std::exp(-t / (*s[4].Raw)(1, 1));
        EXPECT_NEAR(fitted, Vari.Data[1].IPtime[i], 0.1 * Vari.Data[1].IPtime[1]) << "window " << i;
    }
    EXPECT_NEAR((*s[2].Raw)(1, 1), 10, 0.5);
    EXPECT_NEAR((*s[3].Raw)(1, 1), 10, 1);
    EXPECT_NEAR((*s[4].Raw)(1, 1), 400, 20);
    EXPECT_NEAR((*s[4].Raw)(3, 1), 300, 15);
    // A window that is not a number gives no value that is not one: the
    // late part it spoils has amplitude 0 and no decay time.
    for (std::size_t k = 1; k <= 3; ++k)
        EXPECT_TRUE(std::isfinite((*s[k].Raw)(1, 2)) && (*s[k].Raw)(1, 2) > EmptyCellLimit) << k;
    EXPECT_EQ((*s[2].Raw)(1, 2), 0.0f);
    EXPECT_TRUE(isEmptyCell((*s[4].Raw)(1, 2)));
    // Linear gap filling between pickets 1 and 3.
    for (std::size_t k = 1; k <= 4; ++k) {
        const tProf &raw = *s[k].Raw, &prof = *s[k].Prof;
        EXPECT_TRUE(isEmptyCell(raw(2, 1)));
        EXPECT_NEAR(prof(2, 1), (raw(1, 1) + raw(3, 1)) / 2, 1e-3 * std::fabs(raw(1, 1) + raw(3, 1)) + 1e-4) << k;
    }
}

// A decay time is shown only where the fit finds a decaying component:
// windows that grow late, or a negative global chargeability, leave the
// cell of that time empty (its amplitude 0).
TEST_F(IPSectionsTest, ExpSectionsShowOnlyTheDecayTimesTheFitFinds)
{
    windows(10);
    tables({0, 1, 2, 3}, {{1, 1}});
    struct C
    {
        const char *what;
        std::function<float(double)> window;   // value at centre time t
        float eta;
        bool fast, slow;                       // decay time present
    };
    const C cases[] = {
        {"two decays", [](double t) { return static_cast<float>(30 * std::exp(-t / 10) + 10 * std::exp(-t / 400)); }, 40,
         true, true},
        {"one slow decay", [](double t) { return static_cast<float>(10 * std::exp(-t / 400)); }, 10, false, true},
        {"growing late", [](double t) { return static_cast<float>(30 * std::exp(-t / 15) + 0.05 * t); }, 30, true, false},
        {"negative chargeability", [](double t) { return static_cast<float>(5 * std::exp(-t / 100)); }, -5, false,
         false},
    };
    long p = 0;
    for (const C &c : cases) {
        tData1 &r = add(++p, 1, 100, 1, 2, c.eta);
        for (long i = 1; i <= Vari.nIPtimes; ++i)
            r.IPtime[i] = c.window(IPtimes[i]);
    }
    commit();
    const std::vector<tDerivedSection> s = ExpSections(-1, -1, 5);
    ASSERT_EQ(s.size(), 5u);
    p = 0;
    for (const C &c : cases) {
        SCOPED_TRACE(c.what);
        ++p;
        const float amp1 = (*s[1].Raw)(p, 1), amp2 = (*s[2].Raw)(p, 1);
        const float t1 = (*s[3].Raw)(p, 1), t2 = (*s[4].Raw)(p, 1);
        EXPECT_EQ(amp1 > 0, c.fast) << amp1;
        EXPECT_EQ(amp2 > 0, c.slow) << amp2;
        EXPECT_EQ(!isEmptyCell(t1), c.fast) << t1;
        EXPECT_EQ(!isEmptyCell(t2), c.slow) << t2;
        for (float t : {t1, t2})
            EXPECT_TRUE(isEmptyCell(t) || (std::isfinite(t) && t > 0)) << t;
    }
    EXPECT_NEAR((*s[4].Raw)(1, 1), 400, 20);
    EXPECT_NEAR((*s[4].Raw)(2, 1), 400, 1);
}

// A measured cell whose fit finds no decay time stays empty in the filled
// section too, between neighbours that have one, while its amplitude (0)
// and the unmeasured cells between measured ones are filled as before.
TEST_F(IPSectionsTest, ACellWithoutADecayTimeStaysEmptyAfterTheGapFilling)
{
    windows(10);
    tables({0, 1, 2, 3, 4}, {{1, 1}, {2, 1}});
    decay(1, 1, 30, 10, 10, 400);
    // Picket 2: windows that grow late, no slow decay.
    tData1 &growing = add(2, 1, 100, 1, 2, 30);
    for (long i = 1; i <= Vari.nIPtimes; ++i)
        growing.IPtime[i] = static_cast<float>(30 * std::exp(-IPtimes[i] / 15) + 0.05 * IPtimes[i]);
    decay(3, 1, 30, 10, 10, 300);
    decay(5, 1, 30, 10, 10, 200); // picket 4 unmeasured
    for (long p : {1, 3, 5})
        decay(p, 2, 30, 10, 10, 400);
    commit();
    const std::vector<tDerivedSection> s = ExpSections(-1, -1, 5);
    ASSERT_EQ(s.size(), 5u);
    const tProf &t2 = *s[4].Prof, &amp2 = *s[2].Prof;
    EXPECT_TRUE(isEmptyCell((*s[4].Raw)(2, 1)));
    EXPECT_TRUE(isEmptyCell(t2(2, 1))) << t2(2, 1);
    EXPECT_EQ(amp2(2, 1), 0.0f);
    EXPECT_NEAR(t2(1, 1), 400, 20);
    EXPECT_NEAR(t2(3, 1), 300, 15);
    // The unmeasured cells between measured ones are filled.
    EXPECT_NEAR(t2(4, 1), (t2(3, 1) + t2(5, 1)) / 2, 1);
    EXPECT_NEAR(t2(2, 2), (t2(1, 2) + t2(3, 2)) / 2, 1);
}

TEST_F(IPSectionsTest, ExpSectionsNeedIPWindows)
{
    windows(0);
    tables({0, 1}, {{1, 1}});
    add(1, 1, 100, 1, 2, 5);
    commit();
    EXPECT_TRUE(ExpSections(-1, -1, 3).empty());
}

} // namespace
