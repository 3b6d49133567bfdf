/*
 * Tests the table core functions that work on the global Vari: column layout by Status and keys,
 * cell texts and edits, quality and value limits with their recount, chart scaling and picking,
 * spacing-line delete and restore, and altitude texts. handData loads hand-built readings and
 * spacings and runs CalcBadPoints, so NBadData is current before each check. CountingViews counts
 * the badCountChanged and arrayViewResize signals of views(), and the tests compare its count
 * before and after a call to prove that a recount was signalled. The fixture resets Vari and the
 * data set before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "datamodel/Derive.h"
#include "datamodel/Notify.h"
#include "platform/Prompter.h"
#include "support/synthetic.h"
#include "table/tablecore.h"

namespace {

struct CountingViews : QObject
{
    int bad = 0, array = 0;
    CountingViews()
    {
        // The connections are made in the constructor, so counting starts when the fixture is
        // built.
        connect(&views(), &DataSetViews::badCountChanged, this, [this] { ++bad; });
        connect(&views(), &DataSetViews::arrayViewResize, this, [this] { ++array; });
    }
};

// One reading for a data set built by hand.
tData1 rd(float ri, float rho, std::int32_t nab, std::int32_t npk = 1, std::uint8_t er = 0)
{
    tData1 d;
    d.ri = ri;
    // xi takes the picket number, and er_real copies the mark. Idata 100 and Vdata 10 give every
    // reading the same voltage for the MinDu check.
    d.xi = static_cast<float>(npk);
    d.MN_i = 1;
    d.Rho_A = rho;
    d.nABi = nab;
    d.nPKi = npk;
    d.er = er;
    d.er_real = er;
    d.Idata = 100;
    d.Vdata = 10;
    return d;
}

void handData(float status, const std::vector<tData1> &rows, const std::vector<float> &ab)
{
    Vari.Status = status;
    Vari.Ndata = static_cast<long>(rows.size());
    Vari.Data.resize(Vari.Ndata);
    // Readings go to indices 1..Ndata, and each spacing gets MN 1.
    for (long i = 1; i <= Vari.Ndata; ++i)
        Vari.Data[i] = rows[static_cast<std::size_t>(i - 1)];
    Vari.nAB = static_cast<long>(ab.size());
    for (long k = 1; k <= Vari.nAB; ++k) {
        Vari.AB[k] = ab[static_cast<std::size_t>(k - 1)];
        Vari.MN[k] = 1;
    }
    // The recount here makes NBadData match the loaded rows before any check.
    CalcBadPoints();
}

class TableCoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        clearDataSet();
    }
    void TearDown() override
    {
        Vari.reset();
    }
    CountingViews views_;
    ScriptedPrompter prompts;
    PrompterScope scope{&prompts};
};

// ------------------------------------------------------------- columns

TEST_F(TableCoreTest, ColumnsFollowTheDataState)
{
    struct C
    {
        float status;
        std::uint8_t ip;
        bool sp;
        std::vector<std::string> headers;
        int ipcol, procol, spcol;
    };
    // IPcol and ProNcol are 255 when that column is absent. Status 2 shows "K arr." in place of
    // the resistivity columns, and the "IP" column appears only with KeyIP 1.
    const std::vector<C> cases = {
        {2, 0, false, {"N", "Ps.Z", "X", "MN", "K arr."}, 255, 255, 1},
        {3, 0, false, {"N", "Ps.Z", "X", "MN", "App.Res.", "q", "V", "I"}, 255, 255, 1},
        {3.5f, 1, true, {"N", "Ps.Z", "X", "MN", "App.Res.", "q", "V", "I", "IP", "Ndata", "SP"}, 8, 9, 10},
        {5, 1, false, {"N", "Ps.Z", "X", "MN", "App.Res.", "q", "IP"}, 6, 255, 1},
    };
    for (const C &c : cases) {
        Vari.Status = c.status;
        Vari.KeyIP = c.ip;
        Vari.KeySP = c.sp;
        tTableColumns cols = TableColumns();
        EXPECT_EQ(cols.Header, c.headers) << c.status;
        EXPECT_EQ(cols.IPcol, c.ipcol) << c.status;
        EXPECT_EQ(cols.ProNcol, c.procol) << c.status;
        EXPECT_EQ(cols.SpNcol, c.spcol) << c.status;
    }
}

TEST_F(TableCoreTest, CellTextsShowDashOutsideTheRangeAndTheMarkOrTheRealError)
{
    // Readings 1, 2 and 4 carry resistivities 0, 1e8 and 1e-7, which are expected as "-", while
    // 99999 is still shown.
    handData(3, {rd(1, 0, 1), rd(1, 1e8f, 1), rd(1, 123.456f, 1, 1, 7), rd(1, 1e-7f, 1), rd(1, 99999, 1)}, {1});
    Vari.Data[3].er_real = 0.35f;
    Vari.Data[3].Vdata = 12.5f;
    Vari.Add_figure = 2;
    tTableColumns c = TableColumns();
    const int res = c.indexOf(tTableCol::AppRes), q = c.indexOf(tTableCol::Q), v = c.indexOf(tTableCol::V);
    EXPECT_EQ(CellText(c, 1, 1, res), "-");
    EXPECT_EQ(CellText(c, 1, 2, res), "-");
    EXPECT_EQ(CellText(c, 1, 4, res), "-");
    EXPECT_EQ(CellText(c, 1, 3, res), "123.5");     // RealToStr with one extra figure
    EXPECT_EQ(CellText(c, 1, 5, res), "99999");
    // At status 3 the q column shows the mark er, 7. After the switch to status 3.5 below, the
    // same column shows er_real.
    EXPECT_EQ(CellText(c, 1, 3, q), "7");
    EXPECT_EQ(CellText(c, 1, 3, v), "12.5");
    // N is the row minus the first shown row plus one: row 3 shows 3 when the range starts at 1,
    // and 1 when it starts at 3.
    EXPECT_EQ(CellText(c, 1, 3, 0), "3");
    EXPECT_EQ(CellText(c, 3, 3, 0), "1");            // N is the place in the shown range
    EXPECT_EQ(CellText(c, 1, 9, 0), "");              // no such reading
    EXPECT_EQ(Vari.Add_figure, 2);                    // the caller's figure setting is kept

    Vari.Status = 3.5f;
    c = TableColumns();
    EXPECT_EQ(CellText(c, 1, 3, c.indexOf(tTableCol::Q)), "0.35");
}

// ------------------------------------------------------------- edits

TEST_F(TableCoreTest, EditsTakeValidTextsRefuseOthersAndRecount)
{
    struct C
    {
        tTableCol col;
        const char *text;
        tEditResult result;
        const char *message;
    };
    // Q takes whole numbers 0..255, with surrounding spaces trimmed. AppRes must parse and be
    // positive, IP may be negative, and X and N are not editable.
    const std::vector<C> cases = {
        {tTableCol::Q, "44", tEditResult::Changed, ""},
        {tTableCol::Q, " 12 ", tEditResult::Changed, ""},
        {tTableCol::Q, "255", tEditResult::Changed, ""},
        {tTableCol::Q, "300", tEditResult::Refused, MsgBadMark},   // would wrap to 44
        {tTableCol::Q, "256", tEditResult::Refused, MsgBadMark},   // would wrap to a good 0
        {tTableCol::Q, "-1", tEditResult::Refused, MsgBadMark},
        {tTableCol::Q, "2.5", tEditResult::Refused, MsgBadMark},
        {tTableCol::Q, "abc", tEditResult::Refused, MsgBadMark},
        {tTableCol::AppRes, "250.5", tEditResult::Changed, ""},
        {tTableCol::AppRes, "0", tEditResult::Refused, MsgBadRho},
        {tTableCol::AppRes, "-3", tEditResult::Refused, MsgBadRho},
        {tTableCol::AppRes, "x1", tEditResult::Refused, MsgBadRho},
        {tTableCol::IP, "-2.5", tEditResult::Changed, ""},
        {tTableCol::IP, "ip", tEditResult::Refused, MsgBadEta},
        {tTableCol::X, "7", tEditResult::NotEditable, ""},
        {tTableCol::N, "7", tEditResult::NotEditable, ""},
    };
    for (const C &c : cases) {
        // Each case reloads the rows, so a change cannot leak into the next case; reading 1 starts
        // with mark 3 and Eta_A 4.
        handData(3, {rd(1, 100, 1, 1, 3), rd(2, 100, 1)}, {1});
        Vari.KeyIP = 1;
        Vari.Data[1].Eta_A = 4;
        tTableColumns cols = TableColumns();
        const tData1 before = Vari.Data[1];
        const int calls = views_.bad;
        tCellEdit e = EditCell(cols, 1, cols.indexOf(c.col), c.text);
        EXPECT_EQ(e.Result, c.result) << c.text;
        EXPECT_EQ(e.Message, c.message) << c.text;
        const tData1 &after = Vari.Data[1];
        // A changed cell signals exactly one recount. A refused or non-editable cell signals none
        // and leaves er, Rho_A and Eta_A as they were.
        if (c.result == tEditResult::Changed) {
            EXPECT_EQ(views_.bad, calls + 1) << "an edit recounts: " << c.text;
        } else {
            EXPECT_EQ(views_.bad, calls) << c.text;
            EXPECT_EQ(after.er, before.er) << c.text;
            EXPECT_EQ(after.Rho_A, before.Rho_A) << c.text;
            EXPECT_EQ(after.Eta_A, before.Eta_A) << c.text;
        }
    }
    // The values taken.
    handData(3, {rd(1, 100, 1)}, {1});
    tTableColumns cols = TableColumns();
    EditCell(cols, 1, cols.indexOf(tTableCol::Q), "44");
    EXPECT_EQ(Vari.Data[1].er, 44);
    EXPECT_EQ(Vari.NBadData, 1);   // above the limit 5
    EditCell(cols, 1, cols.indexOf(tTableCol::Q), "5");
    // A mark of 5 is not above the limit 5, so the bad count drops to 0.
    EXPECT_EQ(Vari.NBadData, 0);
    EditCell(cols, 1, cols.indexOf(tTableCol::AppRes), "250.5");
    EXPECT_FLOAT_EQ(Vari.Data[1].Rho_A, 250.5f);
}

TEST_F(TableCoreTest, SequenceFactorIsNotEditableAndRealErrorFollowsTheMark)
{
    // At status 2 the "K arr." column is not editable, and an attempt leaves Rho_A untouched.
    handData(2, {rd(1, 12.5f, 1, 1, 255)}, {1});
    tTableColumns cols = TableColumns();
    EXPECT_FALSE(CellEditable(cols, cols.indexOf(tTableCol::Karr)));
    EXPECT_EQ(EditCell(cols, 1, cols.indexOf(tTableCol::Karr), "3").Result, tEditResult::NotEditable);
    EXPECT_FLOAT_EQ(Vari.Data[1].Rho_A, 12.5f);

    // Status 3.5 shows the real error under "q": a typed mark shows there too.
    handData(3.5f, {rd(1, 100, 1)}, {1});
    Vari.Data[1].er_real = 0.35f;
    cols = TableColumns();
    const int q = cols.indexOf(tTableCol::Q);
    EXPECT_EQ(EditCell(cols, 1, q, "20").Result, tEditResult::Changed);
    EXPECT_EQ(Vari.Data[1].er, 20);
    EXPECT_EQ(CellText(cols, 1, 1, q), "20");
}

// ------------------------------------------------------------- limits

TEST_F(TableCoreTest, QualityLimitStepsAndEveryStepRecounts)
{
    // Marks 0..40: the bad count is the number of marks above the limit.
    std::vector<tData1> rows;
    // Marks 0..40 give 41 readings, and the starting limit 5 leaves 6..40, 35 of them, bad.
    for (int q = 0; q <= 40; ++q)
        rows.push_back(rd(1, 100, 1, 1, static_cast<std::uint8_t>(q)));
    handData(3, rows, {1});
    EXPECT_EQ(Vari.NBadData, 35);   // limit 5

    // The steps follow ErrEStep: 1 below 6, 2 from 6 to 9, 5 from 10 to 19, then 10, so 5, 6, 8,
    // 10, 15, 20, 30.
    const std::vector<int> expected = {5, 6, 8, 10, 15, 20, 30};
    int v = Vari.Options.ErrE;
    for (std::size_t s = 0; s < expected.size(); ++s) {
        ASSERT_EQ(v, expected[s]);
        const int calls = views_.bad;
        SetQualityLimit(v);
        EXPECT_EQ(views_.bad, calls + 1);
        // A limit v leaves marks v+1..40 bad, which is 40 - v readings.
        EXPECT_EQ(Vari.NBadData, 40 - v) << v;
        v += ErrEStep(v);
    }
    EXPECT_EQ(ErrEStep(0), 1);
    EXPECT_EQ(ErrEStep(9), 2);
    EXPECT_EQ(ErrEStep(19), 5);
    EXPECT_EQ(ErrEStep(99), 10);
    // A limit of 250 is clamped to 99.
    SetQualityLimit(250);
    EXPECT_EQ(Vari.Options.ErrE, 99);
}

TEST_F(TableCoreTest, ValueLimitsRecountOnlyWhenTheyChange)
{
    handData(3, {rd(1, 50, 1), rd(1, 500, 1), rd(1, 5000, 1)}, {1});
    EXPECT_EQ(Vari.NBadData, 0);
    int calls = views_.bad;
    // A Max_Ro of 1000 makes the 5000 reading bad. "1e3" parses to the current value, so it
    // returns false without a recount; trailing text and an empty text are refused.
    EXPECT_TRUE(SetValueLimit(tLimit::Max_Ro, "1000"));
    EXPECT_EQ(Vari.NBadData, 1);
    EXPECT_EQ(views_.bad, calls + 1);
    calls = views_.bad;
    EXPECT_FALSE(SetValueLimit(tLimit::Max_Ro, "1e3"));   // the value it has already
    EXPECT_FALSE(SetValueLimit(tLimit::Max_Ro, "1e3x"));
    EXPECT_FALSE(SetValueLimit(tLimit::Max_Ro, ""));
    EXPECT_EQ(views_.bad, calls);
    EXPECT_FLOAT_EQ(Vari.Options.Max_Ro, 1000);
    EXPECT_TRUE(SetValueLimit(tLimit::Min_Ro, "100"));
    // Min_Ro 100 adds the 50 reading to the 5000 one.
    EXPECT_EQ(Vari.NBadData, 2);
    EXPECT_TRUE(SetValueLimit(tLimit::MinDu, "20"));      // Vdata 10 is below
    EXPECT_EQ(Vari.NBadData, 3);
    // After the reset, the Min_IP limit reads -100.
    EXPECT_EQ(LimitText(tLimit::Min_IP), "-100");
}

// ------------------------------------------------------------- charts

TEST_F(TableCoreTest, SoundingScalingGivesOneDecadeTheSameLengthOnBothAxes)
{
    // Spacings 1..100 and values 10..1000 on a plot of 400 x 300 pixels: the
    // values are the tighter axis (two decades on 300 pixels).
    tVESRange r{1, 100, 10, 1000};
    tAxisRange b, l;
    ASSERT_TRUE(VESScale(r, 400, 300, b, l));
    // The values span ln 100 over 300 pixels, widened by 1.05. Both axes share this ln-per-pixel,
    // and each is centred on its geometric mean: sqrt(1*100) = 10 and sqrt(10*1000) = 100.
    const double s = 1.05 * std::log(100.0) / 300;   // ln span per pixel
    EXPECT_NEAR(std::log(b.Max / b.Min) / 400, s, 1e-6);
    EXPECT_NEAR(std::log(l.Max / l.Min) / 300, s, 1e-6);
    EXPECT_NEAR(std::sqrt(b.Min * b.Max), 10, 1e-3);
    EXPECT_NEAR(std::sqrt(l.Min * l.Max), 100, 1e-2);
    EXPECT_NEAR(l.Max, 100 * std::exp(300 * s / 2), 1e-2);

    // One spacing and one value: both ranges are widened by 1.5 first.
    tVESRange one{10, 10, 50, 50};
    ASSERT_TRUE(VESScale(one, 300, 300, b, l));
    // VESScale writes the widened maxima back into the range it is given.
    EXPECT_FLOAT_EQ(one.MaxX, 15);
    EXPECT_FLOAT_EQ(one.MaxY, 75);
    EXPECT_NEAR(std::log(b.Max / b.Min), 1.05 * std::log(1.5), 1e-5);

    // A plot 200 pixels wide or less, or a range that is not positive: nothing.
    tVESRange keep{1, 100, 10, 1000};
    EXPECT_FALSE(VESScale(keep, 200, 300, b, l));
    tVESRange empty;
    EXPECT_FALSE(VESScale(empty, 400, 300, b, l));
}

TEST_F(TableCoreTest, ChartPointsAreGoodReadingsAPositiveAxisCanShow)
{
    // Reading 2 has spacing 0, reading 3 has the bad mark 50, and reading 4 stands at picket 2.
    handData(3, {rd(1, 100, 1), rd(0, 100, 1), rd(2, 100, 1, 1, 50), rd(3, 200, 1, 2)}, {1});
    Vari.KeyIP = 1;
    Vari.Options.Min_IP = -100;
    Vari.Data[1].Eta_A = -3;
    Vari.Data[4].Eta_A = 8;
    CalcBadPoints();
    tVESRange r;
    std::vector<tChartPoint> p = VESPoints(1, 4, false, r);
    ASSERT_EQ(p.size(), 2u);   // spacing 0 and the bad reading are left off
    EXPECT_EQ(p[0].n, 1);
    EXPECT_EQ(p[1].n, 4);
    // r collects the extent of the plotted points: x from 1 and y up to 200.
    EXPECT_FLOAT_EQ(r.MinX, 1);
    EXPECT_FLOAT_EQ(r.MaxY, 200);
    p = VESPoints(1, 4, true, r);   // IP mode: a linear value axis takes -3
    ASSERT_EQ(p.size(), 2u);
    EXPECT_FLOAT_EQ(r.MinY, -3);

    std::vector<tChartPoint> s = VESSounding(1, 1, 4, false);
    ASSERT_EQ(s.size(), 1u);   // reading 4 stands at another picket
    EXPECT_TRUE(s[0].Selected);

    auto prof = ProfPoints(1, 4, false);
    ASSERT_EQ(prof.size(), 2u);
    EXPECT_EQ(prof[1].size(), 3u);   // the one with spacing 0 is on the profile
}

TEST_F(TableCoreTest, RedCrossTakesPointsWithinFifteenPixelsAtMostTwoHundred)
{
    std::vector<tPixelPoint> many;
    // There are 250 points within 4 pixels of (100, 100), and only the first 200 by number are
    // returned.
    for (long n = 1; n <= 250; ++n)
        many.push_back({100.0 + static_cast<double>(n % 5), 100.0, n});
    std::vector<long> set = RedCrossSelect(many, 100, 100);
    ASSERT_EQ(set.size(), 200u);
    EXPECT_EQ(set.front(), 1);
    EXPECT_EQ(set.back(), 200);

    const std::vector<tPixelPoint> ring = {{115.4, 100, 1}, {115.6, 100, 2}, {100, 85, 3}, {130, 130, 4}};
    // Distances 15.4 and 15 are taken; 15.6 and about 42.4 are not.
    EXPECT_EQ(RedCrossSelect(ring, 100, 100), (std::vector<long>{1, 3}));
    EXPECT_TRUE(RedCrossSelect(ring, 300, 300).empty());

    // The set toggles the delete mark; an empty set still recounts.
    handData(3, {rd(1, 100, 1), rd(1, 100, 1), rd(1, 100, 1)}, {1});
    int calls = views_.bad;
    DeleteSet({});
    EXPECT_EQ(views_.bad, calls + 1);
    // The order of the set does not matter: readings 1 and 3 get mark 253 and both count as bad.
    DeleteSet({3, 1});
    EXPECT_EQ(Vari.Data[1].er, 253);
    EXPECT_EQ(Vari.Data[2].er, 0);
    EXPECT_EQ(Vari.NBadData, 2);
}

TEST_F(TableCoreTest, ArrowPickConsidersBothEntriesOfAnEqualSpacing)
{
    // Spacings 1, 2, 2 (two MN lengths at AB 2): a pick near 2 looks at both.
    handData(3, {rd(1, 95, 1), rd(2, 10, 2), rd(2, 60, 3), rd(2, 300, 2, 2, 50)}, {1, 2, 2});
    // The pick looks for the nearest good reading in the shown range to (ln spacing, value). Both
    // entries with spacing 2 are searched, so 55 finds reading 3 (60) rather than reading 2 (10).
    EXPECT_EQ(ArrowPick(std::log(2.0), 55, 1, 4, false), 3);   // on the second entry
    EXPECT_EQ(ArrowPick(std::log(1.9), 12, 1, 4, false), 2);
    EXPECT_EQ(ArrowPick(std::log(2.0), 290, 1, 4, false), 3);  // the bad 300 is no candidate
    EXPECT_EQ(ArrowPick(std::log(1.1), 12, 1, 4, false), 1);   // spacing 1 only
    EXPECT_EQ(ArrowPick(std::log(2.0), 55, 1, 2, false), 2);   // shown range 1..2
    Vari.nAB = 0;
    // With no spacings the pick returns 0.
    EXPECT_EQ(ArrowPick(0, 0, 1, 4, false), 0);
}

// ------------------------------------------------------------- spacing list

TEST_F(TableCoreTest, SpacingLineBackOnRestoresOnlyReadingsItDeleted)
{
    // Line 1: a good reading, one bad by its quality, one bad by the
    // resistivity limit; line 2 a good reading.
    handData(3, {rd(1, 100, 1), rd(1, 100, 1, 1, 50), rd(1, 5000, 1), rd(2, 100, 2)}, {1, 2});
    Vari.Options.Max_Ro = 1000;
    CalcBadPoints();
    ASSERT_EQ(Vari.NBadData, 2);

    EXPECT_EQ(DeleteLine(1, true), (std::vector<long>{1}));
    CalcBadPoints();
    EXPECT_EQ(Vari.NBadData, 3);
    // Turning the line back on restores only reading 1. Reading 3 was bad by the limit alone, so
    // it carries no mark to undo.
    EXPECT_EQ(DeleteLine(1, false), (std::vector<long>{1}));
    CalcBadPoints();
    EXPECT_EQ(Vari.Data[1].er, 0);
    EXPECT_EQ(Vari.Data[2].er, 50);   // its own mark stays
    EXPECT_EQ(Vari.Data[3].er, 0);    // not marked deleted by the limit
    EXPECT_EQ(Vari.NBadData, 2);
    Vari.Options.Max_Ro = 1e6f;       // the limit lifted: reading 3 is good again
    CalcBadPoints();
    EXPECT_EQ(Vari.NBadData, 1);

    // A sequence: entries 255 <-> 2.
    handData(2, {rd(1, 1, 1, 1, 255), rd(1, 1, 1, 1, 3)}, {1});
    EXPECT_EQ(DeleteLine(1, true), (std::vector<long>{1}));
    EXPECT_EQ(Vari.Data[1].er, 2);
    EXPECT_EQ(DeleteLine(1, false), (std::vector<long>{1})); // the entry deleted before stays deleted
    EXPECT_EQ(Vari.Data[1].er, 255);
    EXPECT_EQ(Vari.Data[2].er, 3);

    Vari.Add_figure = 0;
    handData(3, {rd(1, 100, 1)}, {1.5f, 20});
    Vari.MN[2] = 2.25f;
    // Each item is AB-MN written with Add_figure 0, and the global setting is left as it was.
    EXPECT_EQ(SpacingItems(), (std::vector<std::string>{"1.5-1", "20-2.25"}));
    EXPECT_EQ(Vari.Add_figure, 0);
}

TEST_F(TableCoreTest, AltitudeTextsAreNumbersOrEmpty)
{
    Vari.nEl_all = 3;
    // Entry 0 is the header, and rows 1..nEl_all hold the texts.
    Vari.AltiText = {" Alt", "1", "2", "3"};
    std::string msg;
    // Spaces are trimmed and an empty text is accepted. A comma decimal is refused with a message
    // that names the row and the text, and the old text stays.
    EXPECT_TRUE(SetAltitudeText(2, " 12.5 ", msg));
    EXPECT_EQ(AltitudeText(2), "12.5");
    EXPECT_TRUE(SetAltitudeText(3, "", msg));
    EXPECT_EQ(AltitudeText(3), "");
    EXPECT_FALSE(SetAltitudeText(1, "12,5", msg));
    EXPECT_EQ(msg, std::string(MsgBadAltitude) + "\r\nRow 1: \"12,5\" is not taken.");
    EXPECT_EQ(AltitudeText(1), "1");
    EXPECT_FALSE(SetAltitudeText(4, "1", msg));   // no such row
    // The '&' is dropped from the unit text in the axis title.
    EXPECT_EQ(IPAxisTitle("m&V/V"), "Apparent chargeabilty, mV/V");
}

} // namespace
