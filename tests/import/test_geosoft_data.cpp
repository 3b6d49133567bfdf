// Geosoft IPDATA reader: blocks and column names, bad readings, IP
// windows, the refusals with their texts and row numbers, a refused append.

#include <cmath>

#include "datamodel/ArrayType.h"
#include "import/geosoft_data.h"
#include "import/sens_geosoft_fixture.h"
#include "support/synthetic.h"

namespace {

// Refusal texts put CR LF between their lines, so the expected messages below are built with it.
const std::string CrLf = "\r\n";
const std::string PLDP = "LINE:L0N ARRAY:PLDP DIPOLE:5 UNITS:M T2X:-99999 T2Y:-99999";
// The row values follow these six columns in order: transmitter positions, receiver positions,
// voltage, then current.
const std::string Columns = "T1X T2X R1X R2X Vp I";

class GeosoftReaderTest : public SensGeosoftFiles
{
protected:
    // Writes the lines as g.dat and reads it through the Geosoft entry. The result is the reader's
    // success flag, and any message it showed stays in sp.
    bool readLines(const std::vector<std::string> &lines) { return read(iDataGeosoft, file("g.dat", lines)); }
};

} // namespace

// Commas separate the values as blanks do. The "*" under T2X leaves B out, which gives a
// 3-electrode reading with code 4.
TEST_F(GeosoftReaderTest, PoleDipoleRow)
{
    ASSERT_TRUE(readLines({"Survey 12", PLDP, Columns, "10, *, 20, 25, 12.5, 0.5"})) << sp.last();
    EXPECT_TRUE(sp.shown.empty());
    ASSERT_EQ(Vari.Ndata, 1);
    const tData1 &d = Vari.Data[1];
    EXPECT_FLOAT_EQ(d.xA, 10);
    EXPECT_FLOAT_EQ(d.xM, 20);
    EXPECT_FLOAT_EQ(d.xN, 25);
    EXPECT_EQ(d.nElectrodes, 3);
    EXPECT_EQ(d.KeyArr1, 4);
    EXPECT_FLOAT_EQ(d.Vdata, 12.5f);
    // A current of 0.5 A is held as 500 mA.
    EXPECT_FLOAT_EQ(d.Idata, 500);
    // Worked: V/I = 12.5 / 500 = 0.025, AM = 20 - 10 = 10 and AN = 25 - 10 = 15, so Rho_A = 0.025
    // · 2π / (1/10 - 1/15) ≈ 0.025 · 6.283 / 0.0333 ≈ 4.71.
    EXPECT_NEAR(d.Rho_A, 0.025 * 6.283185307179586 / (1.0 / 10 - 1.0 / 15), 1e-4);
    EXPECT_EQ(Vari.Status, 3.5f);
    EXPECT_TRUE(Vari.ReadOnly);
    EXPECT_EQ(Vari.KeyIP, 0);
    EXPECT_FALSE(Vari.KeySP);
    // The first line of the file is taken whole as the comment.
    EXPECT_EQ(Vari.Sign.Comment.str(), "Survey 12");
    EXPECT_EQ(Vari.Sign.Author.str(), "GeoSoft");
}

TEST_F(GeosoftReaderTest, ColumnNamesInAnyCaseAndIPWindowsByTheirOwnNumber)
{
    // Windows 1..4 named "IP0", "[1]", "2" and "ip3", out of order; an
    // unknown column is skipped; SP turns its sign as M lies left of N.
    ASSERT_TRUE(readLines({"c", "LINE:L1 ARRAY:DPDP DIPOLE:10 UNITS:M T=20,10,10,10,10",
                           "t1x t2x r1x r2x ip3 vp [1] i 2 IP0 junk sp",
                           "0 30 10 20 4.4 10 2.2 0.1 3.3 1.1 77 -1.5"}))
        << sp.last();
    ASSERT_EQ(Vari.Ndata, 1);
    const tData1 &d = Vari.Data[1];
    // Four windows in the list and four IP columns give nIPtimes 4 and turn IP on.
    EXPECT_EQ(Vari.nIPtimes, 4);
    EXPECT_EQ(Vari.KeyIP, 1);
    // The values were chosen so that window w holds 1.1·w whatever the order of the columns in the
    // row: IP0 1.1, [1] 2.2, 2 3.3, ip3 4.4.
    for (long w = 1; w <= 4; ++w)
        EXPECT_FLOAT_EQ(d.IPtime[w], 1.1f * static_cast<float>(w)) << w;
    EXPECT_FLOAT_EQ(d.Vdata, 10);
    EXPECT_FLOAT_EQ(d.Idata, 100);
    EXPECT_FLOAT_EQ(d.SPdata, 1.5f);
    EXPECT_TRUE(Vari.KeySP);
    // From T=20,10,10,10,10: entry 0 holds the 20 and entries 1 to 4 hold the widths.
    EXPECT_FLOAT_EQ(IPwindow[0], 20);
    EXPECT_FLOAT_EQ(IPwindow[4], 10);
    // The chargeability is recomputed on a copy from windows 1 to 4. The reader's Eta_A must equal
    // that result, and it must be above the first window's 1.1.
    tData1 e = d;
    CalcIPtime(e, 1, 4);
    EXPECT_FLOAT_EQ(d.Eta_A, e.Eta_A);
    EXPECT_GT(d.Eta_A, 1.1f);
}

// A "*" or "TN" under Vp, or a "*" under I, marks the reading as bad (er 100, Rho_A 1e-6) instead
// of refusing the file. The fourth row, with a different MN, stays good.
TEST_F(GeosoftReaderTest, StarAndTNMarkBadReadingsWithoutAMessage)
{
    ASSERT_TRUE(readLines({"c", PLDP, Columns, "10 * 20 25 * 0.5", "10 * 20 25 TN 0.5", "10 * 20 25 12.5 *",
                           "10 * 25 30 5 0.5"}))
        << sp.last();
    EXPECT_TRUE(sp.shown.empty());
    ASSERT_EQ(Vari.Ndata, 4);
    for (long n = 1; n <= 3; ++n) {
        EXPECT_EQ(Vari.Data[n].er, 100) << n;
        EXPECT_FLOAT_EQ(Vari.Data[n].Rho_A, 1e-6f) << n;
    }
    EXPECT_EQ(Vari.Data[4].er, 0);
    EXPECT_GT(Vari.Data[4].Rho_A, 1);
}

TEST_F(GeosoftReaderTest, SingleWindowIsTheChargeability)
{
    // T=500,100 gives a delay of 500 and one width of 100, and the one IP column's 7.25 becomes
    // Eta_A directly.
    ASSERT_TRUE(readLines({"c", PLDP + " T=500,100", Columns + " IP0", "10 * 20 25 12.5 0.5 7.25"})) << sp.last();
    EXPECT_EQ(Vari.nIPtimes, 1);
    EXPECT_FLOAT_EQ(IPwindow[0], 500);
    EXPECT_FLOAT_EQ(IPwindow[1], 100);
    EXPECT_FLOAT_EQ(Vari.Data[1].Eta_A, 7.25f);
}

TEST_F(GeosoftReaderTest, EveryRowAfterTheCommentIsCountedOnce)
{
    // "LINE:" in the comment row and twice in one header row, blank lines
    // between the rows: all three readings are read.
    ASSERT_TRUE(readLines({"Survey LINE: 7", "", PLDP + " LINE:again", " , ;", Columns, "10 * 20 25 12.5 0.5",
                           "\t", "15 * 25 30 12.5 0.5", "20 * 30 35 12.5 0.5", ""}))
        << sp.last();
    // The third reading's xA of 20 shows that the last row was not lost and no row was taken
    // twice.
    ASSERT_EQ(Vari.Ndata, 3);
    EXPECT_FLOAT_EQ(Vari.Data[3].xA, 20);
}

TEST_F(GeosoftReaderTest, RefusalsNameTheRow)
{
    const std::string noLine = "Bad GEOSOFT IPDATA format." + CrLf + "\"LINE:\" is not found!";
    const std::string window = "Bad value for IP time window" + CrLf + "Row - 1;  Ntime - ";
    const std::string row3 = CrLf + "Row - 3";
    // " T=20" followed by twenty-one ",10" gives 21 widths, one more than the 20 allowed, so the
    // message names window 21.
    std::string many = " T=20";
    for (int i = 0; i < 21; ++i)
        many += ",10";
    // Each case pairs the lines of a file with the one text its refusal must show. Other window
    // cases: a width of 0 names window 1, and a negative or unreadable delay names window 0.
    const struct {
        std::vector<std::string> lines;
        std::string message;
    } cases[] = {
        {{"c", "no block", Columns, "10 * 20 25 12.5 0.5"}, noLine},
        {{"c", Columns, PLDP, "10 * 20 25 12.5 0.5"}, noLine},
        {{"c"}, noLine},
        {{"c", "LINE:L0N DIPOLE:5", Columns, "10 * 20 25 12.5 0.5"}, "\"ARRAY:\" is not found. Row - 2"},
        {{"c", "LINE:L0N ARRAY:GRAD", Columns, "10 * 20 25 12.5 0.5"}, "Unsupported type of array: GRAD"},
        {{"c", PLDP + " T=500,0", Columns + " IP0", "10 * 20 25 12.5 0.5 1"}, window + "1"},
        {{"c", PLDP + " T=-5,100", Columns + " IP0", "10 * 20 25 12.5 0.5 1"}, window + "0"},
        {{"c", PLDP + many, Columns, "10 * 20 25 12.5 0.5"}, window + "21"}, // more than 20 windows
        {{"c", PLDP + " T=x", Columns, "10 * 20 25 12.5 0.5"}, window + "0"},
        {{"c", PLDP, "T1X T2X R1X R2X I", "10 * 20 25 0.5"}, "Voltage column (Vp) is not found"},
        {{"c", PLDP, "T1X T2X R1X R2X Vp", "10 * 20 25 12.5"}, "Current column (I) is not found"},
        {{"c", PLDP, Columns, "10 * 20 25 abc 0.5"}, "Voltage reading error" + row3},
        {{"c", PLDP, Columns, "10 * 20 25 12.5 0"}, "Current reading error" + row3},
        {{"c", PLDP, Columns, "10 * 20 25 12.5 x"}, "Current reading error" + row3},
        {{"c", PLDP + " T=500,100", Columns + " IP0", "10 * 20 25 12.5 0.5 x"}, "IP reading error" + row3 + ", Nwindow - 1"},
        {{"c", PLDP, Columns, "10 15 20 25 12.5 0.5"}, "Coordinates reading error" + row3},
        {{"c", PLDP, Columns, "10 * 20"}, "Coordinates reading error" + row3},
        // A short row takes nothing from the row before.
        {{"c", PLDP, Columns, "10 * 20 25 12.5 0.5", "10 * 20 25 12.5"}, "Current reading error" + CrLf + "Row - 4"},
        {{"c", PLDP + " T=20,10,10", Columns + " IP0 IP1", "10 * 20 25 12.5 0.5 1 2", "10 * 20 25 12.5 0.5 1"},
         "IP reading error" + CrLf + "Row - 4, Nwindow - 2"},
        {{"c", PLDP, Columns + " SP", "10 * 20 25 12.5 0.5"}, "SP reading error" + row3},
        // A window of the list without its column.
        {{"c", PLDP + " T=20,10,10", Columns + " IP0 IP2", "10 * 20 25 12.5 0.5 1 2"},
         "IP reading error" + CrLf + "Row - 2, Nwindow - 2"},
    };
    // Every case must return false and show exactly one Information message with exactly this
    // text, and it must leave no readings and Status 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        Vari.reset();
        sp.clear();
        EXPECT_FALSE(readLines(c.lines));
        EXPECT_EQ(sp.texts(), std::vector<std::string>{c.message});
        ASSERT_FALSE(sp.shown.empty());
        EXPECT_EQ(sp.shown[0].kind, Prompter::Information);
        EXPECT_EQ(Vari.Ndata, 0);
        EXPECT_EQ(Vari.Status, 0.0f);
    }
}

TEST_F(GeosoftReaderTest, CurrentThatOverflowsIsRefusedNamingTheFileLine)
{
    // 1e36 A is beyond the single range in mA; the blank line counts.
    EXPECT_FALSE(readLines({"c", PLDP, Columns, "10 * 20 25 12.5 0.5", "", "10 * 20 25 12.5 1e36"}));
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Current is out of range in line 6"});
    EXPECT_EQ(Vari.Ndata, 0);
}

TEST_F(GeosoftReaderTest, RefusedAppendLeavesTheLoadedDataAndTheirWindows)
{
    // A measured set of two readings is loaded first, and it is given a file list and three IP
    // windows.
    ASSERT_TRUE(synth::loadMeasured({synth::pd(0, 5, 10), synth::pd(5, 10, 15)}, 3.5f));
    Vari.FileList = {"a.dat - /d/"};
    Vari.KeyIP = 1;
    Vari.nIPtimes = 3;
    IPOptions.select(2, 1);
    // The loaded set, the IP windows and the IP options are copied before the append. After the
    // refusal each must compare equal to its copy.
    const tLoadedSet before = Vari.loaded();
    const tIPwindow windows = IPwindow;
    const tIPOptions options = IPOptions;
    // The append fails on the "x" under IP1 of row 3, and then it must return Nothing.
    EXPECT_EQ(append(iDataGeosoft,
                     file("bad.dat", {"c", PLDP + " T=30,15,15", Columns + " IP0 IP1", "10 * 20 25 12.5 0.5 1 x"})),
              tLoadMerge::Nothing);
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"IP reading error\r\nRow - 3, Nwindow - 2"});
    EXPECT_TRUE(Vari.loaded() == before);
    EXPECT_TRUE(IPwindow == windows);
    EXPECT_EQ(IPOptions.TimeIndex, options.TimeIndex);
    EXPECT_EQ(IPOptions.TypeIndex, options.TypeIndex);
}
