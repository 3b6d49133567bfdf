/*
 * Tests for the correction routines working on the global Vari data set loaded from synthetic
 * readings: the remote-electrode correction (applied, cancelled, skipped or inserted as a data
 * electrode), its effect curve, the dialog's pure helpers that read coordinates and turn map
 * points into profile coordinates, and the borehole corrections. InfinityOk stores the remote
 * coordinates and Vari.KeyForCorrection, which RemoteElectrodeCorrection then uses, so the dialog
 * step must come first. Expected resistivities are derived from the 100 that the synthetic
 * readings carry before any correction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "datamodel/Corrections.h"
#include "datamodel/Derive.h"
#include "datamodel/Notify.h"
#include "support/synthetic.h"

using synth::pd;
using synth::pp;
using synth::q4;

namespace {

class CorrectionsTest : public ::testing::Test
{
protected:
    // Starts each test with an empty data set and the modified flag off, so Modified() reflects
    // only what the test did.
    void SetUp() override
    {
        Vari.reset();
        clearDataSet();
        views().setModified(false);
    }
    // Vari is global; resetting here keeps state from leaking into later tests.
    void TearDown() override
    {
        Vari.reset();
        views().setModified(false);
    }
    // Forward pole-dipole readings on electrodes 0..100, 10 apart.
    static void loadPoleDipole()
    {
        // An ASSERT in a helper returns only from the helper, so a failed load makes the test fail
        // without stopping it.
        ASSERT_TRUE(synth::loadMeasured(synth::poleDipole(11, 10, 4, false, 100)));
        ASSERT_GT(Vari.Ndata, 10);
    }
    static std::vector<float> rho()
    {
        std::vector<float> r;
        // Data is 1-based with Ndata readings.
        for (long n = 1; n <= Vari.Ndata; ++n)
            r.push_back(Vari.Data[n].Rho_A);
        return r;
    }
    // The reading with A, M and N at these places (0 when none).
    static long reading(float a, float m, float n)
    {
        // Exact float comparison works because the synthetic positions are whole numbers.
        for (long i = 1; i <= Vari.Ndata; ++i)
            if (Vari.Data[i].xA == a && Vari.Data[i].xM == m && Vari.Data[i].xN == n)
                return i;
        return 0;
    }
};

// ------------------------------------------------ remote-electrode correction

TEST_F(CorrectionsTest, RemoteCorrectionAppliedAndCancelledGivesTheValuesBack)
{
    loadPoleDipole();
    // The window shows x with a shift of 100; the remote electrode is typed
    // in those coordinates.
    Vari.ShiftX = 100;
    const std::vector<float> before = rho();
    const long r = reading(0, 10, 20);
    ASSERT_NE(r, 0);

    // OK with both coordinates: the correction is applied.
    EXPECT_EQ(InfinityOk("100", "10"), tInfinityOk::Close);
    EXPECT_TRUE(Vari.KeyForCorrection);
    // false corrects the values in place; true, used further on, inserts the remote electrode into
    // the data.
    const tCorrectionResult applied = RemoteElectrodeCorrection(false);
    EXPECT_EQ(applied.nCorrected, Vari.Ndata);
    EXPECT_EQ(applied.nSkipped, 0);
    EXPECT_TRUE(views().Modified());
    // A 0, M 10, N 20, the remote electrode at x 0 (100 - 100), 10 across:
    // G3 = 1/10 - 1/20, G4 = G3 - 1/sqrt(200) + 1/sqrt(500).
    EXPECT_NEAR(Vari.Data[r].Rho_A, 208.2404f, 0.001f);
    EXPECT_EQ(Vari.Xremote, 100.0f); // the dialog keeps showing it as typed

    // The dialog again, in its "Cancel correction" mode: OK cancels.
    EXPECT_EQ(InfinityOk("ignored", "ignored"), tInfinityOk::Close);
    EXPECT_FALSE(Vari.KeyForCorrection);
    RemoteElectrodeCorrection(false);
    const std::vector<float> after = rho();
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(after[i], before[i], before[i] * 4e-7f) << "reading " << i + 1;
}

TEST_F(CorrectionsTest, FarRemoteElectrodeHardlyChangesTheValues)
{
    loadPoleDipole();
    // At 100000 across, the remote electrode's 1/distance terms become negligible, so every
    // reading stays within 0.01 of 100.
    ASSERT_EQ(InfinityOk("50", "100000"), tInfinityOk::Close);
    RemoteElectrodeCorrection(false);
    for (long n = 1; n <= Vari.Ndata; ++n)
        EXPECT_NEAR(Vari.Data[n].Rho_A, 100.0f, 0.01f) << "reading " << n;
}

TEST_F(CorrectionsTest, RemoteElectrodeOnAPotentialElectrodeKeepsThatReading)
{
    loadPoleDipole();
    const long r = reading(0, 10, 20);
    // With no shift, the remote electrode at x 10, y 0 falls on M of reading (0, 10, 20). A
    // distance of zero makes the factor non-finite, so that reading is skipped and keeps 100.
    ASSERT_EQ(InfinityOk("10", "0"), tInfinityOk::Close);
    const tCorrectionResult res = RemoteElectrodeCorrection(false);
    EXPECT_GE(res.nSkipped, 1);
    EXPECT_EQ(res.nSkipped + res.nCorrected, Vari.Ndata);
    EXPECT_EQ(Vari.Data[r].Rho_A, 100.0f);
    for (long n = 1; n <= Vari.Ndata; ++n)
        EXPECT_TRUE(std::isfinite(Vari.Data[n].Rho_A)) << "reading " << n;
    // The text switches between singular and plural with the count.
    EXPECT_EQ(CorrectionSkippedText(1), "1 reading keeps its value: the geometric factor is 0 or not finite");
    EXPECT_EQ(CorrectionSkippedText(3), "3 readings keep their values: the geometric factor is 0 or not finite");
}

TEST_F(CorrectionsTest, InsertInDataWithoutRoomChangesNothing)
{
    loadPoleDipole();
    const std::vector<float> before = rho();
    // Filling every one of the nElMax positions leaves no room for another. FillAltiText keeps
    // AltiText in step with the position list.
    for (long i = 1; i <= nElMax; ++i)
        Vari.El_All[i] = static_cast<float>(i);
    Vari.nEl_all = nElMax;
    FillAltiText();
    ASSERT_EQ(InfinityOk("5000.5", "300"), tInfinityOk::Close);
    const tCorrectionResult res = RemoteElectrodeCorrection(true);
    EXPECT_TRUE(res.NoRoom);
    EXPECT_EQ(rho(), before);
    // KeyArr1 stays 4; a successful insertion sets 8.
    EXPECT_EQ(Vari.Data[1].KeyArr1, 4);
    EXPECT_EQ(RemoteNoRoomText(), "The remote electrode cannot be inserted: the data have 2000 electrode positions");
}

TEST_F(CorrectionsTest, InsertInDataMakesFourElectrodeReadingsAndKeepsThePositionsInOrder)
{
    // With ShiftX 5, 40 becomes 35, which falls between 30 and 40 and adds one position. 35
    // becomes 30, an existing position, so nothing is added. 505 becomes 500, beyond 100, and -95
    // becomes -100, before 0.
    struct C
    {
        const char *name;
        float xRemote;       // as typed (ShiftX 5 is taken off)
        long positionsAfter; // electrode positions 0..100 are 11
    } cases[] = {
        {"between two positions", 40, 12},
        {"on a position", 35, 11},
        {"beyond the last", 505, 12},
        {"before the first", -95, 12},
    };
    for (const C &c : cases) {
        // Called by hand so each case starts from a fresh data set.
        SetUp();
        loadPoleDipole();
        Vari.ShiftX = 5;
        // Cleared so the later check shows that insertion sets it.
        Vari.KeyNW = false;
        ASSERT_EQ(InfinityOk(std::to_string(c.xRemote), "300"), tInfinityOk::Close) << c.name;
        const tCorrectionResult res = RemoteElectrodeCorrection(true);
        const float x = c.xRemote - 5;
        EXPECT_TRUE(res.Inserted) << c.name;
        EXPECT_EQ(Vari.nEl_all, c.positionsAfter) << c.name;
        long found = 0;
        for (long i = 1; i <= Vari.nEl_all; ++i) {
            if (i > 1) {
                EXPECT_LT(Vari.El_All[i - 1], Vari.El_All[i]) << c.name;
            }
            // Exactly one match shows that the position is neither missing nor duplicated.
            found += Vari.El_All[i] == x;
        }
        EXPECT_EQ(found, 1) << c.name;
        // AltiText must hold one more entry than there are positions.
        ASSERT_EQ(Vari.AltiText.size(), static_cast<std::size_t>(Vari.nEl_all + 1)) << c.name;
        for (long n = 1; n <= Vari.Ndata; ++n) {
            // Every reading becomes a four-electrode reading with B at the remote x. Its yb is 0
            // although 300 was typed.
            EXPECT_EQ(Vari.Data[n].KeyArr1, 8) << c.name;
            EXPECT_EQ(Vari.Data[n].nElectrodes, 4) << c.name;
            EXPECT_EQ(Vari.Data[n].xB, x) << c.name;
            EXPECT_EQ(Vari.Data[n].yb, 0.0f) << c.name;
        }
        EXPECT_EQ(Vari.DataList[1].KeyArray1, 8) << c.name;
        EXPECT_TRUE(Vari.KeyNW) << c.name;
    }
}

TEST_F(CorrectionsTest, TheEffectCurveGivesThePercentAtTheLargestSpacing)
{
    loadPoleDipole();
    Vari.nAB = 1;
    Vari.AB[1] = 50;
    // The caption uses the last AB value, here AB[1] = 50.
    EXPECT_EQ(ShowButtonCaption(), "Show for AO=50");
    // One point per electrode position. The first, at distance 0, has effect 0.
    const auto pts = RemoteEffectCurve(0, 100);
    ASSERT_EQ(pts.size(), static_cast<std::size_t>(Vari.nEl_all));
    EXPECT_DOUBLE_EQ(pts[0].first, 0);
    EXPECT_DOUBLE_EQ(pts[0].second, 0);
    // e = 10: 10 / (10^2 + 100^2)^1.5 x 50^2 x 100.
    EXPECT_DOUBLE_EQ(pts[1].first, 10);
    EXPECT_NEAR(pts[1].second, 2.46296, 1e-5);
}

// ------------------------------------------------ the dialog's pure parts

TEST_F(CorrectionsTest, OkReadsTheCoordinatesOrAsksAboutTheWrongOne)
{
    // X and Y are read separately. A good value is stored even when the other is refused: 12.5 is
    // kept beside a bad Y, and 300 is kept beside "12,5". X is checked first. Comma decimals,
    // empty text, nan, inf and values outside float range such as 1e300 are refused.
    struct C
    {
        const char *x, *y;
        tInfinityOk result;
        bool applied;
        float xAfter, yAfter; // the earlier values are 1 and 2
    } cases[] = {
        {"12.5", "300", tInfinityOk::Close, true, 12.5f, 300},
        {" -7 ", "1e3", tInfinityOk::Close, true, -7, 1000},
        {"12.5", "abc", tInfinityOk::AskY, false, 12.5f, 2},
        {"12,5", "300", tInfinityOk::AskX, false, 1, 300},
        {"", "", tInfinityOk::AskX, false, 1, 2},
        {"nan", "inf", tInfinityOk::AskX, false, 1, 2},
        {"1e300", "3", tInfinityOk::AskX, false, 1, 3},
    };
    for (const C &c : cases) {
        Vari.KeyForCorrection = false;
        Vari.Xremote = 1;
        Vari.Yremote = 2;
        EXPECT_EQ(InfinityOk(c.x, c.y), c.result) << c.x << " / " << c.y;
        EXPECT_EQ(Vari.KeyForCorrection, c.applied) << c.x << " / " << c.y;
        EXPECT_EQ(Vari.Xremote, c.xAfter) << c.x << " / " << c.y;
        EXPECT_EQ(Vari.Yremote, c.yAfter) << c.x << " / " << c.y;
    }
    EXPECT_EQ(InfinityQuestion(tInfinityOk::AskY), "Wrong Y coordinate. Try to edit?");
    EXPECT_EQ(InfinityQuestion(tInfinityOk::AskX), "Wrong X coordinate. Try to edit?");
}

TEST_F(CorrectionsTest, LeavingAnEditorMarksItsPoint)
{
    // One tInfinityPoints is shared by all cases, so later cases see the points stored by earlier
    // ones.
    tInfinityPoints p;
    struct C
    {
        int point;
        std::vector<std::string> values;
        // "OK n" or "FALSE n". Points 1 and 2 take X, Y and profile distance. Point 3 takes X and
        // Y, so a single value is refused.
        const char *status;
    } cases[] = {
        {1, {"6543210.25", "512345.5", "0"}, "OK 1"},
        {2, {"6543240.25", "x", "50"}, "FALSE 2"},
        {2, {"6543240.25", "512385.5", "50"}, "OK 2"},
        {3, {"6543210.25", "1,5"}, "FALSE 3"},
        {3, {"6543210.25"}, "FALSE 3"},
        {3, {"6543000", "512000"}, "OK 3"},
    };
    for (const C &c : cases)
        EXPECT_EQ(ReadInfinityPoint(p, c.point, c.values), c.status) << c.point;
    // True only once all three points have been read as OK.
    EXPECT_TRUE(p.CanCalculate());
    EXPECT_DOUBLE_EQ(p.XYcoords[1][1], 6543210.25);
    EXPECT_DOUBLE_EQ(p.XYcoords[2][3], 50);
    EXPECT_DOUBLE_EQ(p.XYcoords[3][2], 512000);
    // A refused point makes CanCalculate false but leaves its stored values as they were.
    EXPECT_EQ(ReadInfinityPoint(p, 1, {"a", "2", "3"}), "FALSE 1");
    EXPECT_FALSE(p.CanCalculate());
    EXPECT_DOUBLE_EQ(p.XYcoords[1][1], 6543210.25); // a false point keeps its values
}

TEST_F(CorrectionsTest, XYPasteTakesTheFirstTwoWordsOfTheFirstLine)
{
    struct C
    {
        const char *clip;
        std::optional<std::string> x, y;
    } cases[] = {
        {"6543210.25;512345.5\r\n1;2", "6543210.25", "512345.5"},
        {"\t 6543210.25\t512345.5\t12\n", "6543210.25", "512345.5"},
        {"1,5 7", "1", "5"},
        {";;12;", "12", std::nullopt},
        {"7", "7", std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"\r\n3 4", std::nullopt, std::nullopt},
    };
    for (const C &c : cases) {
        // Only the first line is used. Leading separators are skipped, a comma splits "1,5" into 1
        // and 5, and a missing word gives nullopt. A clip starting with "\r\n" has an empty first
        // line and gives neither value.
        const auto [x, y] = ClipboardXY(c.clip);
        EXPECT_EQ(x, c.x) << c.clip;
        EXPECT_EQ(y, c.y) << c.clip;
    }
}

TEST_F(CorrectionsTest, MapCoordinatesBecomeProfileCoordinates)
{
    // The profile runs from the first point along (3, 4) / 5 in map
    // coordinates; the remote electrode is 100 m further on, or 300 m to the
    // left of the first point.
    const double X1 = 6543210.25, Y1 = 512345.5;
    struct C
    {
        const char *name;
        // The second point lies 50 m from the first in map coordinates. With d2 70, profile
        // distance grows along (3, 4). With d2 -30, the profile runs the other way.
        double d2;             // the second point's profile distance (first: 20)
        double X3, Y3;         // the remote electrode
        double x, y;           // expected in profile coordinates
        long degrees;
    } cases[] = {
        {"along the profile", 70, X1 + 60, Y1 + 80, 120, 0, 53},
        {"across the profile", 70, X1 - 240, Y1 + 180, 20, 300, 53},
        {"second point before the first", -30, X1 + 60, Y1 + 80, -80, 0, -127},
        {"second point before, across", -30, X1 - 240, Y1 + 180, 20, -300, -127},
    };
    for (const C &c : cases) {
        tInfinityPoints p;
        EXPECT_EQ(ReadInfinityPoint(p, 1, {std::to_string(X1), std::to_string(Y1), "20"}), "OK 1");
        EXPECT_EQ(ReadInfinityPoint(p, 2, {std::to_string(X1 + 30), std::to_string(Y1 + 40), std::to_string(c.d2)}),
                  "OK 2");
        EXPECT_EQ(ReadInfinityPoint(p, 3, {std::to_string(c.X3), std::to_string(c.Y3)}), "OK 3");
        const tMapToProfile r = CalculateRelative(p);
        ASSERT_TRUE(r.Ok) << c.name;
        EXPECT_NEAR(r.Xremote, c.x, 1e-6) << c.name;
        EXPECT_NEAR(r.Yremote, c.y, 1e-6) << c.name;
        EXPECT_EQ(r.Degrees, c.degrees) << c.name;
        EXPECT_EQ(r.Status, std::to_string(c.degrees)) << c.name;
    }
}

TEST_F(CorrectionsTest, PointsCloserThanTenCentimetresAreRefused)
{
    struct C
    {
        double dx, dy;
        bool ok;
    } cases[] = {{0.05, 0.05, false}, {0, 0, false}, {0.07, 0.08, true}, {0.0599, 0.08, false}};
    for (const C &c : cases) {
        tInfinityPoints p;
        p.XYcoords[1] = {0, 100, 200, 0};
        p.XYcoords[2] = {0, 100 + c.dx, 200 + c.dy, 10};
        p.XYcoords[3] = {0, 500, 500, 0};
        const tMapToProfile r = CalculateRelative(p);
        EXPECT_EQ(r.Ok, c.ok) << c.dx << " " << c.dy;
        EXPECT_EQ(r.Error, c.ok ? "" : "The distance between point is less the 10 cm") << c.dx << " " << c.dy;
    }
}

// ------------------------------------------------ borehole corrections

TEST_F(CorrectionsTest, BoreholeTakesXAsDepth)
{
    // Depths 1, 2, 3 and 4 in one borehole.
    ASSERT_TRUE(synth::loadMeasured({pd(1, 2, 3), q4(1, 4, 2, 3), pp(1, 2)}));
    struct C
    {
        const char *name;
        long reading;
        float rho;
    } cases[] = {
        // 4 pi / (1/1 - 1/2 + 1/3 - 1/4) over 2 pi / (1/1 - 1/2).
        {"pole-dipole", reading(1, 2, 3), 100 * 12.0f / 7},
        // 4 pi / (1 - 1/2 + 1/3 - 1/4 - 1/2 + 1 - 1/6 + 1/7) over 2 pi / (1 - 1/2 - 1/2 + 1).
        {"four electrodes", 0, 100 * 2 / (1 - 0.5f + 1 / 3.0f - 0.25f - 0.5f + 1 - 1 / 6.0f + 1 / 7.0f)},
        {"pole-pole", 0, 100},
    };
    // Only the pole-dipole reading can be found by position, so the other two are found by their
    // electrode count.
    for (long n = 1; n <= Vari.Ndata; ++n) {
        if (Vari.Data[n].nElectrodes == 4)
            cases[1].reading = n;
        if (Vari.Data[n].nElectrodes == 2)
            cases[2].reading = n;
    }
    // The return value counts readings left unchanged, here none.
    EXPECT_EQ(BoreholeCorrection(), 0);
    for (const C &c : cases) {
        ASSERT_NE(c.reading, 0) << c.name;
        EXPECT_NEAR(Vari.Data[c.reading].Rho_A, c.rho, 0.001f) << c.name;
    }
    // This correction leaves KeyBoreHoleData off; the side correction turns it on.
    EXPECT_FALSE(Vari.KeyBoreHoleData);
}

TEST_F(CorrectionsTest, BoreholeKeepsAReadingWithoutAFactor)
{
    // A at -5 and M at 5: 1/|xA + xM| is infinite.
    ASSERT_TRUE(synth::loadMeasured({pd(-5, 5, 10), pd(2, 4, 6)}));
    // Only pd(-5, 5, 10) lacks a finite factor, so exactly one reading is kept.
    EXPECT_EQ(BoreholeCorrection(), 1);
    EXPECT_EQ(Vari.Data[reading(-5, 5, 10)].Rho_A, 100.0f);
    EXPECT_NE(Vari.Data[reading(2, 4, 6)].Rho_A, 100.0f);
}

TEST_F(CorrectionsTest, BoreholeSidesMoveTheElectrodesOfOneSideIntoTheBorehole)
{
    ASSERT_TRUE(synth::loadMeasured({pd(-20, -15, -10), pd(-5, 0, 5), pd(10, 15, 20), pp(-10, 10)}));
    struct C
    {
        bool minus;
        float a[2], m[2], n[2]; // of pd(-20, -15, -10): x, y
        float rho;              // its Rho_A afterwards
    } cases[] = {
        // In the borehole at depths 20, 15, 10: 4 pi / (1/5 - 1/10 + 1/35 - 1/30)
        // over 2 pi / (1/5 - 1/10) = 2.1.
        {true, {0, 20}, {0, 15}, {0, 10}, 210},
        {false, {-20, 0}, {-15, 0}, {-10, 0}, 100},
    };
    for (const C &c : cases) {
        SetUp();
        ASSERT_TRUE(synth::loadMeasured({pd(-20, -15, -10), pd(-5, 0, 5), pd(10, 15, 20), pp(-10, 10)}));
        const long r = reading(-20, -15, -10);
        long pole = 0;
        for (long n = 1; n <= Vari.Ndata; ++n)
            if (Vari.Data[n].nElectrodes == 2)
                pole = n;
        ASSERT_NE(r, 0);
        ASSERT_NE(pole, 0);
        // minus true moves electrodes with negative x into the borehole at x 0, with depth |x| as
        // y. minus false moves the positive side, which leaves this all-negative reading at 100.
        EXPECT_EQ(BoreholeSideCorrection(c.minus), 0) << c.minus;
        const tData1 &d = Vari.Data[r];
        EXPECT_EQ(d.xA, c.a[0]);
        EXPECT_EQ(d.ya, c.a[1]);
        EXPECT_EQ(d.xM, c.m[0]);
        EXPECT_EQ(d.ym, c.m[1]);
        EXPECT_EQ(d.xN, c.n[0]);
        EXPECT_EQ(d.yn, c.n[1]);
        EXPECT_NEAR(d.Rho_A, c.rho, 0.001f) << c.minus;
        // KarrayBorehole holds the new factor. Surface: 2 pi / (1/5 - 1/10) = 20 pi. Borehole: 4
        // pi / (1/10 - 1/210) = 42 pi. Rho_A is scaled by new over old: 100 x 42 / 20 = 210.
        EXPECT_NEAR(d.KarrayBorehole, c.minus ? 42 * 3.14159265f : 20 * 3.14159265f, 0.001f) << c.minus;
        // The pole-pole reading: A or M in the borehole, the other on the
        // surface; 2 pi AM before, 4 pi / (1/AM + 1/A'M) after, both sides
        // alike: AM = A'M = sqrt(200).
        const tData1 &p = Vari.Data[pole];
        EXPECT_NEAR(p.KarrayBorehole, 2 * 3.14159265f * std::sqrt(200.0f), 0.001f) << c.minus;
        EXPECT_NEAR(p.Rho_A, 100 * std::sqrt(200.0f) / 20, 0.001f) << c.minus;
        EXPECT_TRUE(Vari.KeyBoreHoleData);
        for (long n = 1; n <= Vari.Ndata; ++n)
            EXPECT_TRUE(std::isfinite(Vari.Data[n].Rho_A)) << n;
    }
}

TEST_F(CorrectionsTest, BoreholePlusLeavesSurfaceReadingsUnchanged)
{
    // Every electrode has negative x, so the plus side has nothing to move.
    ASSERT_TRUE(synth::loadMeasured({pd(-20, -15, -10), pd(-10, -5, 0), q4(-20, -5, -15, -10), pp(-20, -5)}));
    std::vector<tData1> before;
    for (long n = 1; n <= Vari.Ndata; ++n)
        before.push_back(Vari.Data[n]);
    EXPECT_EQ(BoreholeSideCorrection(false), 0);
    for (long n = 1; n <= Vari.Ndata; ++n) {
        const tData1 &d = Vari.Data[n];
        const tData1 &b = before[static_cast<std::size_t>(n - 1)];
        // The factor is recomputed, so only rounding separates the values.
        EXPECT_NEAR(d.Rho_A, b.Rho_A, b.Rho_A * 1e-6f) << n;
        EXPECT_EQ(d.xA, b.xA) << n;
        EXPECT_EQ(d.xM, b.xM) << n;
        EXPECT_EQ(d.xN, b.xN) << n;
        EXPECT_EQ(d.ya, 0.0f) << n;
        EXPECT_EQ(d.ym, 0.0f) << n;
    }
}

TEST_F(CorrectionsTest, TheBoreholeXFollowsItsEditWhileItIsANumber)
{
    struct C
    {
        const char *text;
        float x; // before: 0
    } cases[] = {{"12.5", 12.5f}, {"12,5", 12.5f}, {"", 12.5f}, {"-3", -3}, {"-", -3}, {"1e40", -3}, {" 0 ", 0}};
    EXPECT_EQ(Vari.X_borehole, 0.0f);
    for (const C &c : cases) {
        BoreholeXEdited(c.text);
        EXPECT_EQ(Vari.X_borehole, c.x) << c.text;
    }
}

TEST_F(CorrectionsTest, AbsentElectrodesStayAbsent)
{
    ASSERT_TRUE(synth::loadMeasured({pd(-20, -15, -10)}));
    Vari.Data[1].xB = AbsentCoord; // as a reader that does not fill B leaves it
    Vari.Data[1].nElectrodes = 3;
    // Only the three present electrodes move; B is skipped, and the result matches the 210 of the
    // minus case above.
    BoreholeSideCorrection(true);
    EXPECT_EQ(Vari.Data[1].xB, AbsentCoord);
    EXPECT_NEAR(Vari.Data[1].Rho_A, 210, 0.001f);
}

} // namespace
