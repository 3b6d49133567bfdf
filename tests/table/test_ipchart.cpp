/*
 * Tests the IP chart helpers against shared global state. The fixture fills `Vari` with two
 * identical readings (decays 10, 8 and 6, `Eta_A` 99) and three equal 20 ms windows, then checks
 * several behaviours: chargeability averages and their write-back, the window labels, the
 * nearest-window lookup and axis range, the copy text, and a `tIPdecay` load, edit, write-back and
 * undo cycle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "datamodel/Clip.h"
#include "datamodel/IPwindows.h"
#include "table/ipchart.h"

namespace {

class IPchartCore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The globals are reset on both sides of each test, so no test sees readings or counts
        // left by another.
        Vari.reset();
        // Three windows of 20 ms after a delay of 20 ms: centres 30, 50, 70.
        IPwindow.fill(0);
        IPwindow[0] = 20;
        for (long i = 1; i <= 3; ++i)
            IPwindow[i] = 20;
        // With a delay of 20 and widths of 20, the windows span 20–40, 40–60 and 60–80, which is
        // why the from-labels read 20, 40, 60 and the to-labels 40, 60, 80.
        CalcCentreTimes(IPwindow, IPtimes, 3);
        Vari.nIPtimes = 3;
        Vari.Ndata = 2;
        Vari.Data.resize(2);
        for (long k = 1; k <= 2; ++k) {
            Vari.Data[k].IPtime[1] = 10;
            Vari.Data[k].IPtime[2] = 8;
            Vari.Data[k].IPtime[3] = 6;
            Vari.Data[k].Eta_A = 99;
        }
    }
    void TearDown() override
    {
        Vari.reset();
    }
};

} // namespace

TEST_F(IPchartCore, GlobalChargeabilityOverAWindowRange)
{
    const tTimeArray &m = Vari.Data[1].IPtime;
    EXPECT_FLOAT_EQ(IPtimes[3], 70);
    // With equal widths the charge is a plain mean: windows 1..3 give (10+8+6)/3 = 8, and windows
    // 2..3 give (8+6)/2 = 7.
    EXPECT_FLOAT_EQ(ChartGlobalChargeability(m, 1, 3), 8);
    EXPECT_FLOAT_EQ(ChartGlobalChargeability(m, 2, 2), 8);
    EXPECT_FLOAT_EQ(ChartGlobalChargeability(m, 2, 3), 7);

    // "Recalculate" for all readings; a reversed range is taken in order,
    // never as an empty sum.
    RecalculateGlobalChargeability(3, 1);
    EXPECT_FLOAT_EQ(Vari.Data[1].Eta_A, 8);
    EXPECT_FLOAT_EQ(Vari.Data[2].Eta_A, 8);
    RecalculateGlobalChargeability(1, 1);
    EXPECT_FLOAT_EQ(Vari.Data[2].Eta_A, 10);
}

TEST_F(IPchartCore, ListsNearestWindowAndAxis)
{
    EXPECT_EQ(IPfromItems(3), (std::vector<std::string>{"M1, 20", "M2, 40", "M3, 60"}));
    EXPECT_EQ(IPtoItems(3), (std::vector<std::string>{"M1, 40", "M2, 60", "M3, 80"}));
    EXPECT_TRUE(IPfromItems(0).empty());

    EXPECT_EQ(NearestWindow(0, 3), 1);
    // Centres are 30 and 50, so 40 is 10 ms from each; 41 is 9 ms from 50.
    EXPECT_EQ(NearestWindow(40, 3), 1); // equally near 1 and 2: the first
    EXPECT_EQ(NearestWindow(41, 3), 2);
    EXPECT_EQ(NearestWindow(500, 3), 3);
    EXPECT_EQ(NearestWindow(50, 0), 0);

    double lo, hi;
    // The low end stays at 0 for all-positive decays, and the high end is set a little above the
    // largest value (10 gives 10.4; 4 with a low of -2 gives 4.6).
    DecayAxisRange(Vari.Data[1].IPtime, 3, lo, hi);
    EXPECT_DOUBLE_EQ(lo, 0);
    EXPECT_NEAR(hi, 10.4, 1e-6);
    tTimeArray v{};
    v[1] = -2; v[2] = 4;
    DecayAxisRange(v, 2, lo, hi);
    EXPECT_DOUBLE_EQ(lo, -2);
    EXPECT_NEAR(hi, 4.6, 1e-6);
}

TEST_F(IPchartCore, CopyTextAndFitLabel)
{
    Vari.Add_figure = 0;
    pText = "kept";
    // With zero windows only the two header rows are written, each field preceded by a tab and
    // each row ended by CR LF.
    const std::string t = IPchartCopyText({"N", "X"}, {"1", "2.5"}, Vari.Data[2].IPtime, Vari.Data[1].IPtime, 0);
    EXPECT_EQ(t, "\tN\tX\r\n\t1\t2.5\r\n");
    tTimeArray times{};
    for (long i = 1; i <= 3; ++i)
        times[i] = IPtimes[i];
    Vari.Data[1].IPtime[2] = 8.12345f;
    // Each window adds a time–value row, with values cut to three decimals (8.12345 becomes
    // 8.123).
    EXPECT_EQ(IPchartCopyText({"N"}, {"7"}, times, Vari.Data[1].IPtime, 3),
              "\tN\r\n\t7\r\n30\t10\r\n50\t8.123\r\n70\t6\r\n");
    EXPECT_EQ(pText, "kept");          // the clipboard buffer is left as it was
    EXPECT_EQ(Vari.Add_figure, 0);     // one extra figure only while copying
    EXPECT_EQ(ExpFitLabel(12.5, 150, 30, 500), "A1=12.5; T1=150; A2=30; T2=500");
}

TEST_F(IPchartCore, DragWritesBackAndUndoRestoresTheReading)
{
    tIPdecay s;
    // Only readings 1..`Ndata` (here 2) can be loaded.
    EXPECT_THROW(s.Load(3), RangeError);
    s.Load(2);
    EXPECT_FALSE(s.fModified);
    EXPECT_FALSE(s.WriteBack(1, 3)); // nothing changed, nothing written
    EXPECT_FLOAT_EQ(Vari.Data[2].Eta_A, 99);

    s.SetValue(3, 12); // (10*20 + 8*20 + 12*20) / 60 = 10
    EXPECT_TRUE(s.fModified);
    EXPECT_TRUE(s.WriteBack(1, 3));
    EXPECT_FLOAT_EQ(Vari.Data[2].IPtime[3], 12);
    EXPECT_FLOAT_EQ(Vari.Data[2].Eta_A, 10);
    EXPECT_FLOAT_EQ(Vari.Data[1].IPtime[3], 6); // other readings untouched

    // Undo restores both the decay value and the reading's `Eta_A`, and it clears the modified
    // flag.
    EXPECT_TRUE(s.Undo());
    EXPECT_FALSE(s.fModified);
    EXPECT_FLOAT_EQ(s.IPdata[3], 6);
    EXPECT_FLOAT_EQ(Vari.Data[2].IPtime[3], 6);
    EXPECT_FLOAT_EQ(Vari.Data[2].Eta_A, 99);
    EXPECT_FALSE(s.Undo()); // nothing left to undo

    // After a new data set the chart forgets its reading and writes nothing.
    s.SetValue(1, 1);
    s.Clear();
    EXPECT_FALSE(s.WriteBack(1, 3));
    EXPECT_FLOAT_EQ(Vari.Data[2].IPtime[1], 10);
}
