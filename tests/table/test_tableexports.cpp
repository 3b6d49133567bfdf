/*
 * Checks the table exports against hand-worked numbers. It covers the array view's VES curve,
 * model and depth copies as text and as sheets, spacing lists, the mean curve, cell names, results
 * workbooks and plans for the 3D presentation. Each test fills the global Vari through the
 * fixture's helpers, VESGrid or synth::loadMeasured, then calls one export and compares its CRLF
 * text, sheet cells or written file. Prompts go to a scripted prompter that the tests read back.
 * The temporary folder is made only when a test first asks for it.
 */
#include <gtest/gtest.h>

#include <clocale>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "datamodel/Derive.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "support/crlf.h"
#include "support/synthetic.h"
#include "support/temp_dir.h"
#include "table/tableexports.h"

using synth::pp;
using synth::q4;

namespace {

// Vari is global, so it is reset on both sides of every test; otherwise a model or time sets left
// by one test would change the next one's copies.
class TableExportsTest : public ::testing::Test
{
protected:
    void SetUp() override { Vari.reset(); }
    void TearDown() override { Vari.reset(); }

    // A model of layers with tops H[0..nL-1] at the positions pk; ro(p, j).
    template <class F>
    static void setModel(const std::vector<float> &h, const std::vector<float> &pk, F ro, bool ip = false)
    {
        // H takes the tops from index 0, while Pk, Ro and Eta below are filled from index 1 up to
        // nVES and nL.
        Vari.nL = static_cast<long>(h.size());
        for (std::size_t j = 0; j < h.size(); ++j)
            Vari.H[static_cast<long>(j)] = h[j];
        Vari.nVES = static_cast<long>(pk.size());
        Vari.Ro.resize(1000, 52, 0.0f);
        Vari.Eta.resize(1000, 52, 0.0f);
        for (long p = 1; p <= Vari.nVES; ++p) {
            Vari.Pk[p] = pk[static_cast<std::size_t>(p - 1)];
            for (long j = 1; j <= Vari.nL; ++j) {
                Vari.Ro(p, j) = ro(p, j);
                // Chargeability p + j gives known IP values: picket 1 reads 2 and 3 in layers 1
                // and 2, and picket 2 reads 3 and 4.
                Vari.Eta(p, j) = static_cast<float>(p + j);
            }
        }
        Vari.KeyIP = ip ? 1 : 0;
        Vari.KeyRo = true;
    }
    // Time sets at the times given; set t's resistivity is t times the model's.
    static void setTimes(const std::vector<float> &times)
    {
        Vari.nTimeFiles = static_cast<long>(times.size());
        Vari.Ro_Time.resize(Vari.nTimeFiles);
        // Set t scales the model by its index t, not by its time. With times {1.5, 3}, picket 1,
        // layer 1 (Ro 11) reads 11 in set 1 and 22 in set 2.
        for (long t = 1; t <= Vari.nTimeFiles; ++t) {
            Vari.Times[t] = times[static_cast<std::size_t>(t - 1)];
            Vari.Ro_Time[t].resize(1000, 52, 0.0f);
            for (long p = 1; p <= Vari.nVES; ++p)
                for (long j = 1; j <= Vari.nL; ++j)
                    Vari.Ro_Time[t](p, j) = Vari.Ro(p, j) * static_cast<float>(t);
        }
    }
    std::string dir()
    {
        // The folder is made on the first call and reused afterwards, so every path a test builds
        // points into one folder, and tests that write no file make none.
        if (dir_.path().empty())
            dir_ = TempFolder("tableexports");
        return dir_.string();
    }

    ScriptedPrompter prompts;
    PrompterScope scope{&prompts};
    TempFolder dir_;
};

// ----------------------------------------------------------- VES curve

// The array view's grid: pickets 10, 20, 30, 30.02; two levels.
struct VESGrid
{
    // Every cell starts at -1e15, the value the cases below write as E for an empty cell.
    tProf prof{1000, 500, -1e15f};
    VESGrid(std::vector<std::vector<float>> cells)
    {
        // 30.02 sits just past 30, so a range ending at 30 shows whether its end is kept exactly.
        const float pk[] = {10, 20, 30, 30.02f};
        Vari.nVESsec = 4;
        for (long s = 1; s <= 4; ++s)
            Vari.PkSec[s] = pk[s - 1];
        Vari.nABsec = 2;
        Vari.ABsec[1] = 1.5f;
        Vari.MNsec[1] = 1;
        Vari.ABsec[2] = 3;
        Vari.MNsec[2] = 1;
        for (long s = 1; s <= 4; ++s)
            for (long i = 1; i <= 2; ++i)
                prof(s, i) = cells[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(i - 1)];
    }
};

TEST_F(TableExportsTest, VESCopiesOneLocationOrTheMeanOverARange)
{
    const float E = -1e15f;
    struct C
    {
        const char *name;
        int array;
        std::uint8_t mode;
        bool ip;
        std::vector<std::vector<float>> cells;
        float x1, x2;
        bool one;
        std::vector<std::string> lines;
    };
    // At 15, pickets 10 and 20 are equally far and 20 is taken, with its empty level dropped. Over
    // 10..30, resistivity takes the geometric mean of pickets 10, 20 and 30 and skips empties:
    // (100·1000·10)^(1/3) = 100, while level 2 keeps only the 4. IP and misfits average
    // arithmetically: (1+2+6)/3 = 3 and (−5+5+3)/3 = 1. In the geometric mean, values of 0 and
    // below drop out, so 10 and 1000 give 100.
    const std::vector<C> cases = {
        {"equally far: the right-hand picket", 6, smResist, false, {{1, 2}, {3, E}, {5, 6}, {7, 8}}, 15, 15, true,
         {"\"20\"", "1.5\t3"}},
        {"Schlumberger: AB, MN and value", 2, smResist, false, {{1, 2}, {3, 4}, {5, 6}, {7, 8}}, 29, 31, true,
         {"\"30\"", "1.5\t1\t5", "3\t1\t6"}},
        {"range 10..30 takes 10 and 30, not 30.02", 6, smResist, false,
         {{100, E}, {1000, 4}, {10, E}, {99999, 99999}}, 10, 30, false, {"\"10..30\"", "1.5\t100", "3\t4"}},
        {"range in IP mode: arithmetic", 2, smIP, true, {{1, E}, {2, E}, {6, E}, {100, E}}, 10, 30, false,
         {"\"10..30\"", "1.5\t1\t3"}},
        {"misfits are averaged as they are", 6, smMisfitRo, false, {{-5, 0}, {5, 0}, {3, E}, {9, 9}}, 10, 30, false,
         {"\"10..30\"", "1.5\t1", "3\t0"}},
        {"a geometric mean leaves 0 and below out", 6, smResist, false, {{0, -3}, {10, -1}, {1000, E}, {1, 1}}, 10,
         30, false, {"\"10..30\"", "1.5\t100"}},
    };
    // VESGrid writes Vari's picket and level tables, so it is rebuilt for each case after the
    // array, mode and IP flag are set.
    for (const C &c : cases) {
        Vari.KeyArray = static_cast<std::uint8_t>(c.array);
        Vari.smMode = c.mode;
        Vari.IPMode = c.ip;
        VESGrid g(c.cells);
        EXPECT_EQ(CopyVESExecute(g.prof, c.x1, c.x2, c.one), crlf(c.lines)) << c.name;
    }
}

// ------------------------------------------------------------ the model

TEST_F(TableExportsTest, ModelCopiesGiveMidDepthsWithTheExtrapolatedBottom)
{
    // Mid depths are (0+2)/2 = 1 and (2+5)/2 = 3.5. The last bottom is extrapolated as 5 + (5−2) =
    // 8, giving 6.5, and the call leaves 8 in H[3]. Picket 20 (p = 2) gives 21, 22 and 23.
    setModel({0, 2, 5}, {10, 20}, [](long p, long j) { return static_cast<float>(10 * p + j); });
    EXPECT_EQ(bTimeCopyClick(16, 20), crlf({"\"20\"", "H\tRo", "1\t21", "3.5\t22", "6.5\t23"}));
    EXPECT_EQ(Vari.H[3], 8.0f);
    setTimes({1.5f, 3});
    EXPECT_EQ(bTimeCopyClick(10, 12),
              crlf({"\"10\"", "H\tRo_1.5\tRo_3", "1\t11\t22", "3.5\t12\t24", "6.5\t13\t26"}));

    // One layer: twice its top for the bottom.
    Vari.reset();
    // The bottom is 2·4 = 8, so the single layer's mid depth is (4+8)/2 = 6.
    setModel({4}, {10}, [](long, long) { return 50.0f; });
    EXPECT_EQ(bTimeCopyClick(10, 10), crlf({"\"10\"", "H\tRo", "6\t50"}));

    Vari.reset();
    EXPECT_EQ(bTimeCopyClick(10, 10), std::nullopt);   // no model
}

TEST_F(TableExportsTest, MeanModelGivesTheSpreadOfEachLayer)
{
    // Ro_mean is geometric and Disp is max minus mean. For layer 1, √(10·1000) = 100 and 1000−100
    // = 900; for layer 2, √(10·2000) ≈ 141 and 2000−141 = 1859. IP means are arithmetic: 2 and 3
    // give 2.5 with Disp 0.5.
    setModel({0, 2, 5}, {10, 20}, [](long p, long j) { return p == 1 ? 10.0f : 1000.0f * static_cast<float>(j); });
    EXPECT_EQ(CopyMeanModelClick("line1.dat"),
              crlf({"line1.dat", "H\tRo_mean\tRo_Min\tRo_max\tDisp", "1\t100\t10\t1000\t900",
                    "3.5\t141\t10\t2000\t1859", "6.5\t173\t10\t3000\t2827"}));
    Vari.KeyIP = 1;   // chargeability p + j: 2 and 3 at layer 1
    const std::string ip = *CopyMeanModelClick("m");
    EXPECT_NE(ip.find("H\tRo_mean\tRo_Min\tRo_max\tDisp\tIP_mean\tIP_Min\tIP_max\tDisp\r\n"), std::string::npos);
    EXPECT_NE(ip.find("\r\n1\t100\t10\t1000\t900\t2.5\t2\t3\t0.5\r\n"), std::string::npos);
    setTimes({1, 2});
    EXPECT_EQ(CopyMeanModelClick("m"), std::nullopt);   // not with time sets
}

TEST_F(TableExportsTest, DepthResultsForTheClipboard)
{
    setModel({0, 2, 5}, {10, 20}, [](long p, long j) { return static_cast<float>(10 * p + j); });
    EXPECT_EQ(DepthRangeText(1), "0-2");
    EXPECT_EQ(DepthRangeText(3), "5-inf");
    EXPECT_EQ(CopyRes2Click(2), crlf({"2-5", "X\tRo", "10\t12", "20\t22"}));
    Vari.KeyIP = 1;
    EXPECT_EQ(CopyRes2Click(2), crlf({"2-5", "X\tRo\tIP", "10\t12\t3", "20\t22\t4"}));
    setTimes({1, 2.5f, 4});
    // Dif is the change from the first set in percent: (22−11)/11 = 100 and (33−11)/11 = 200. The
    // headers carry the set times, not their indices.
    EXPECT_EQ(CopyRes2Click(1), crlf({"0-2", "X\tRo_1\tRo_2.5\tRo_4", "10\t11\t22\t33", "20\t21\t42\t63"}));
    EXPECT_EQ(CopyDiffClick(1), crlf({"0-2", "X\tDif_2.5\tDif_4", "10\t100\t200", "20\t100\t200"}));
    EXPECT_EQ(CopyRes2Click(0), std::nullopt);   // no depth chosen
    EXPECT_EQ(CopyDiffClick(0), std::nullopt);
}

TEST_F(TableExportsTest, DepthResultsForASheet)
{
    // Picket 1 holds 100 and picket 2 holds 0.1 in every layer, so Log10(Ro) reads 2 and −1; the
    // fourth column is Eta = p + j, which is 3 for picket 2 in layer 1.
    setModel({0, 2}, {10, 20}, [](long p, long) { return p == 1 ? 100.0f : 0.1f; }, true);
    tSheetTable t;
    ASSERT_TRUE(CopyRes2Click(1, t));
    ASSERT_EQ(t.rows(), 3);
    ASSERT_EQ(t.cols(), 4);
    EXPECT_EQ(t(1, 3), tSheetCell(std::string("Log10(Ro)")));
    EXPECT_EQ(t(1, 4), tSheetCell(std::string("IP")));
    EXPECT_EQ(t(2, 1), tSheetCell(10.0));
    EXPECT_EQ(t(2, 3), tSheetCell(2.0));
    EXPECT_EQ(t(3, 2), tSheetCell(0.1));
    EXPECT_EQ(t(3, 3), tSheetCell(-1.0));
    EXPECT_EQ(t(3, 4), tSheetCell(3.0));

    setTimes({1, 2, 3});
    // The difference sheet puts a title row with the depth range and an empty cell above the
    // header row, so the two pickets land on rows 3 and 4.
    ASSERT_TRUE(CopyDiffClick(1, t));
    ASSERT_EQ(t.rows(), 4);
    ASSERT_EQ(t.cols(), 3);
    EXPECT_EQ(t(1, 1), tSheetCell(std::string("0-2")));
    EXPECT_EQ(t(1, 2), tSheetCell(std::string()));
    EXPECT_EQ(t(2, 2), tSheetCell(std::string("Dif_2")));
    EXPECT_EQ(t(2, 3), tSheetCell(std::string("Dif_3")));
    EXPECT_EQ(t(4, 1), tSheetCell(20.0));
    EXPECT_EQ(t(4, 3), tSheetCell(200.0));
}

// ------------------------------------------------- spacing and mean curve

TEST_F(TableExportsTest, SpacingTableAndMeanCurve)
{
    // The first two readings share spacing 10/10 and the third has 20/20. The mean curve takes the
    // geometric mean per spacing: √(100·400) = 200.
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 10, 20, 100), q4(10, 40, 20, 30, 400), q4(0, 60, 20, 40, 50)}));
    EXPECT_EQ(CopySpacingClick(-1, ""), crlf({"AB\tMN", "10\t10", "20\t20"}));
    EXPECT_EQ(CopySpacingClick(0, "10-10"),
              crlf({std::string("10-10\t") + Arrays[Vari.KeyArray], "X\tRo_app", "15.00\t100", "25.00\t400"}));
    EXPECT_EQ(ToolButton12Click(), crlf({"R\tMN\tRo_app", "10\t10\t200", "20\t20\t50"}));
    // Once CalcBadPoints marks reading 2, spacing 10 keeps only its 100.
    Vari.Data[2].er = 100;   // a bad reading counts nowhere
    CalcBadPoints();
    EXPECT_EQ(ToolButton12Click(), crlf({"R\tMN\tRo_app", "10\t10\t100", "20\t20\t50"}));
}

// The windows take the user's locale (Qt sets it from the environment):
// under a German one the copies still write "." and the sheets still hold
// the values (a locale-bound reading had made 0.1 a 0).
TEST_F(TableExportsTest, CopiesAndSheetsDoNotFollowTheLocalesDecimalComma)
{
    struct NumericLocale
    {
        // setlocale returns null when the system lacks the locale, and the test is then skipped.
        // The destructor restores LC_NUMERIC to "C" on every exit, including failed assertions.
        bool set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
        ~NumericLocale() { std::setlocale(LC_NUMERIC, "C"); }
    } german;
    if (!german.set)
        GTEST_SKIP() << "no German locale on this system";
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 10, 20, 100), q4(10, 40, 20, 30, 400)}));
    EXPECT_EQ(CopySpacingClick(0, "10-10"),
              crlf({std::string("10-10\t") + Arrays[Vari.KeyArray], "X\tRo_app", "15.00\t100", "25.00\t400"}));
    setModel({0, 2}, {10, 20}, [](long p, long) { return p == 1 ? 100.0f : 0.1f; }, true);
    tSheetTable t;
    ASSERT_TRUE(CopyRes2Click(1, t));
    EXPECT_EQ(t(3, 2), tSheetCell(0.1));
}

TEST_F(TableExportsTest, CellNamesUpToTheSheetBounds)
{
    struct C
    {
        int col, row;
        const char *name;
    };
    // Columns are letters in base 26 without a zero digit: 26 is Z, 27 is AA, 52 is AZ and 53 is
    // BA. Any column outside 1..256 or row outside 1..65536 gives "DEPASSEMENT".
    for (const C &c : std::vector<C>{{1, 1, "A1"},
                                     {26, 1, "Z1"},
                                     {27, 3, "AA3"},
                                     {52, 7, "AZ7"},
                                     {53, 7, "BA7"},
                                     {256, 10, "IV10"},
                                     {256, 65536, "IV65536"},
                                     {257, 1, "DEPASSEMENT"},
                                     {0, 1, "DEPASSEMENT"},
                                     {1, 65537, "DEPASSEMENT"},
                                     {1, 0, "DEPASSEMENT"}})
        EXPECT_EQ(CellTostr(c.col, c.row), c.name) << c.col << "," << c.row;
}

// ------------------------------------------------------------ workbooks

TEST_F(TableExportsTest, ResultsWorkbookHoldsTheDepthsFromTheLeftThenEmpty)
{
    setModel({0, 2, 5}, {10, 20}, [](long p, long j) { return static_cast<float>(10 * p + j); });
    Spreadsheet book;
    std::vector<long> steps;
    // The progress callback runs from the deepest layer up (3, 2, 1), yet the sheets come out
    // shallowest first, followed by one named Empty. Sheet 1, row 3, column 2 holds picket 20's
    // layer-2 Ro, 22.
    ASSERT_TRUE(MakeResultsWorkbook(book, tWorkbookKind::Results, [&](long j) { steps.push_back(j); }));
    EXPECT_EQ(steps, (std::vector<long>{3, 2, 1}));
    std::vector<std::string> names;
    for (const tSheet &s : book.sheets())
        names.push_back(s.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"0-2", "2-5", "5-inf", "Empty"}));
    EXPECT_EQ(book.sheets()[1].Cells(3, 2), tSheetCell(22.0));
    // Only the last extension is replaced, so "line.one" is kept; a name without an extension
    // simply gets the suffix appended.
    EXPECT_EQ(WorkbookFileName("/d/line.one.dat", tWorkbookKind::Results), "/d/line.one_inv.xlsx");
    EXPECT_EQ(WorkbookFileName("/d/line", tWorkbookKind::Differences), "/d/line_dif2.xlsx");

    Spreadsheet none;
    // Differences need time sets, so the call fails and the book keeps a single sheet.
    EXPECT_FALSE(MakeResultsWorkbook(none, tWorkbookKind::Differences));   // no time sets
    EXPECT_EQ(none.sheets().size(), 1u);
}

// ------------------------------------------------------ 3D presentation

std::string planText(const std::vector<std::string> &rows) { return crlf(rows); }

TEST_F(TableExportsTest, PlanFilesAreReadOrRefused)
{
    struct C
    {
        const char *name;
        std::vector<std::string> lines;
        bool usable;
        int nPK;
        std::string message;
    };
    std::vector<std::string> many{"PK A B X Y"};
    // One row more than nPlanMax, so the read keeps nPlanMax points and reports the cut.
    for (int i = 0; i <= nPlanMax; ++i)
        many.push_back(std::to_string(i) + " 0 0 " + std::to_string(i) + " 5");
    // Rows are read until an empty or non-numeric line, and spaces, commas and tabs all separate
    // fields. A row repeating an earlier distance is dropped. A plan with fewer than two
    // distances, or whose first and last points coincide, is unusable, though its rows are still
    // counted.
    const std::vector<C> cases = {
        {"rows up to an empty line", {"h", "0 0 0 1 2", "10 0 0 11 2", "", "20 0 0 21 2"}, true, 2, ""},
        {"rows up to a line of words", {"h", "0 0 0 1 2", "10 0 0 11 2", "end of plan", "20 0 0 21 2"}, true, 2, ""},
        {"a repeated distance is skipped", {"h", "0,0,0,1,2", "0,0,0,5,5", "10\t0\t0\t11\t2"}, true, 2, ""},
        {"one row", {"h", "0 0 0 1 2"}, false, 1, "The plan needs at least two points at different distances"},
        {"ends coincide", {"h", "0 0 0 1 2", "10 0 0 5 5", "20 0 0 1 2"}, false, 3,
         "The first and the last point of the plan coincide: the line has no direction"},
        {"more rows than the plan holds", many, true, nPlanMax,
         "The plan holds more than 1000 points: only the first 1000 are used"},
    };
    for (const C &c : cases) {
        const tPlanRead r = ReadPlanText(planText(c.lines));
        EXPECT_EQ(r.Usable, c.usable) << c.name;
        EXPECT_EQ(r.Plan.nPK, c.nPK) << c.name;
        EXPECT_EQ(r.Message, c.message) << c.name;
    }
    // Rows given with falling distances are stored rising, so distance 0, read last, becomes point
    // 1 with X 11.
    const tPlanRead back = ReadPlanText(planText({"h", "100 0 0 1 2", "50 0 0 6 2", "0 0 0 11 2"}));
    EXPECT_EQ(back.Plan._PK[1], 0.0f);
    EXPECT_EQ(back.Plan._X[1], 11.0f);
    EXPECT_EQ(back.Plan._PK[3], 100.0f);
}

TEST_F(TableExportsTest, PointsInsideAtTheEndsAndBeyondThePlan)
{
    // Pole-pole readings with datum points -10, 0, 5, 15, 20, 30.
    ASSERT_TRUE(synth::loadMeasured({pp(-15, -5, 100), pp(-5, 5, 100), pp(0, 10, 1000), pp(10, 20, 100),
                                     pp(15, 25, 100), pp(25, 35, 10)}));
    const std::string fwd = dir() + "/line1.pln", bwd = dir() + "/line2.pln";
    textfile::writeAll(fwd, planText({"PK - - X Y", "0 0 0 1000 2000", "10 0 0 1010 2000", "20 0 0 1010 2010"}));
    textfile::writeAll(bwd, planText({"PK - - X Y", "20 0 0 1010 2010", "10 0 0 1010 2000", "0 0 0 1000 2000"}));
    const tExport3D a = ToolButton8Click(fwd, -1), b = ToolButton8Click(bwd, -1);
    ASSERT_TRUE(a.Written);
    ASSERT_TRUE(b.Written);
    EXPECT_EQ(a.OutputFile, dir() + "/line1" + Titres[Vari.KeyArray] + "0.dat");
    const std::string text = textfile::readAll(a.OutputFile);
    EXPECT_EQ(text, textfile::readAll(b.OutputFile));
    EXPECT_EQ(text, crlf({"992.93 1992.93 -1.000 2.0000", "1000.00 2000.00 -1.000 2.0000",
                          "1005.00 2000.00 -1.000 3.0000", "1010.00 2005.00 -1.000 2.0000",
                          "1010.00 2010.00 -1.000 2.0000", "1017.07 2017.07 -1.000 1.0000"}));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(TableExportsTest, PlansThatCannotBeUsedWriteNothing)
{
    ASSERT_TRUE(synth::loadMeasured({pp(0, 10, 100)}));
    struct C
    {
        const char *name;
        std::vector<std::string> lines;
        const char *message;
    };
    for (const C &c : std::vector<C>{
             {"one row", {"h", "0 0 0 1 2"}, "The plan needs at least two points at different distances"},
             {"ends coincide", {"h", "0 0 0 1 2", "10 0 0 5 5", "20 0 0 1 2"},
              "The first and the last point of the plan coincide: the line has no direction"}}) {
        // Cleared per case, so last() holds only this case's message, which is prefixed with the
        // plan's path.
        prompts.clear();
        const std::string plan = dir() + "/p.pln";
        textfile::writeAll(plan, planText(c.lines));
        const tExport3D e = ToolButton8Click(plan, 0);
        EXPECT_FALSE(e.Written) << c.name;
        EXPECT_FALSE(std::filesystem::exists(PlanOutputName(plan, 1))) << c.name;
        EXPECT_EQ(prompts.last(), plan + ": " + c.message) << c.name;
    }
}

}   // namespace
