/*
 * Tests the IP time-window presets and the global window state they feed. AllWindow holds, for
 * each pulse time and type, a delay in element 0 and up to 20 widths. IPOptions.select copies a
 * preset into IPwindow and recomputes the centre times in IPtimes. MakeUserTime matches windows
 * read from a file against the presets, CalcIPtime averages a reading's window chargeabilities
 * into Eta_A, and SaveOption and ReadOption carry the choice through an IniFile. IPwindow,
 * IPtimes, IPOptions, AllWindow and Vari.nIPtimes are shared globals, so loops over cases call
 * resetIPwindows between cases.
 */
#include <gtest/gtest.h>

#include "datamodel/IPwindows.h"
#include "platform/IniFile.h"

namespace {

class IPWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // After the reset every test starts from the two-second arithmetic preset that the first
        // test checks.
        Vari.reset();
    }
    void TearDown() override
    {
        // Resetting here as well stops a test's selected preset or User windows from reaching
        // tests in other files.
        Vari.reset();
    }

    // IPwindow := delay and widths, nIPtimes := their count.
    static void fileWindows(float delay, std::vector<float> widths)
    {
        // Clearing first leaves every width after the given ones at 0, so no stale widths from an
        // earlier preset remain.
        IPwindow.fill(0);
        IPwindow[0] = delay;
        for (std::size_t i = 0; i < widths.size(); ++i)
            IPwindow[static_cast<long>(i) + 1] = widths[i];
        Vari.nIPtimes = static_cast<long>(widths.size());
    }
};

// Returns the index of the last non-zero width, not a count of non-zero entries, so a zero inside
// the run would still be counted.
int usedWindows(const tIPwindowSyscal &w)
{
    int n = 0;
    for (long i = 1; i <= nWindowsSyscal; ++i)
        if (w[i] != 0)
            n = static_cast<int>(i);
    return n;
}

} // namespace

// The centre of window i is the delay plus the widths before it plus half its own width: 240 +
// 80(i - 1) + 40 = 200 + 80i.
TEST_F(IPWindows, StartsWithTwoSecondsArithmetic)
{
    EXPECT_EQ(IPOptions.TimeIndex, 2);
    EXPECT_EQ(IPOptions.TypeIndex, 0);
    EXPECT_FLOAT_EQ(IPwindow[0], 240);
    EXPECT_FLOAT_EQ(IPtimes[0], 240);
    for (long i = 1; i <= 20; ++i) {
        EXPECT_FLOAT_EQ(IPwindow[i], 80) << i;
        EXPECT_FLOAT_EQ(IPtimes[i], 200 + 80 * i) << i; // 280, 360, 440, ...
    }
}

// The rows are indexed by pulse time and the columns by type. The width sums catch a wrong entry
// that the delay and window count alone would miss.
TEST_F(IPWindows, PresetTable)
{
    // delay and number of windows in use, [pulse time][type]
    const float delay[5][4] = {{60, 40, 160, 160}, {120, 40, 160, 20}, {240, 40, 160, 20},
                               {480, 160, 160, 20}, {960, 320, 160, 20}};
    const int count[5][4] = {{3, 3, 2, 2}, {20, 20, 3, 20}, {20, 20, 4, 20}, {20, 20, 5, 20}, {20, 20, 6, 20}};
    // sum of the widths: a typo in any run shows here
    const float sum[5][4] = {{120, 280, 260, 260},
                             {800, 880, 760, 830},
                             {1600, 1920, 1580, 1830},
                             {3200, 3520, 3200, 3830},
                             {6400, 7040, 6420, 7830}};
    for (int t = 0; t < 5; ++t)
        for (int k = 0; k < 4; ++k) {
            const tIPwindowSyscal &p = AllWindow[t][k];
            float s = 0;
            for (long i = 1; i <= 20; ++i)
                s += p[i];
            EXPECT_FLOAT_EQ(p[0], delay[t][k]) << IPTimeItems[t] << " " << IPTypeItems[k];
            EXPECT_EQ(usedWindows(p), count[t][k]) << IPTimeItems[t] << " " << IPTypeItems[k];
            EXPECT_FLOAT_EQ(s, sum[t][k]) << IPTimeItems[t] << " " << IPTypeItems[k];
        }
    // The User row stays all zeros until MakeUserTime or ReadOption fills it.
    for (int k = 0; k < 4; ++k)
        for (long i = 0; i <= 20; ++i)
            EXPECT_EQ(AllWindow[IPTimeUser][k][i], 0.0f);
    EXPECT_FLOAT_EQ(AllWindow[1][3][1], 10);
    EXPECT_FLOAT_EQ(AllWindow[4][3][20], 1180);
    EXPECT_FLOAT_EQ(AllWindow[2][1][7], 80);
}

TEST_F(IPWindows, SelectingAPresetSetsWindowsAndCentreTimes)
{
    // Worked centre times: window 1 is 40 + 10 = 50, and window 8 is 40 + 7 × 20 + 10 = 190.
    // Window 9 is the first 40-wide window, so its centre is 40 + 160 + 20 = 220.
    IPOptions.select(1, 1); // 1 s semi-logarithmic: 40; 8 x 20, 6 x 40, 6 x 80
    EXPECT_FLOAT_EQ(IPtimes[1], 50);
    EXPECT_FLOAT_EQ(IPtimes[8], 190);
    EXPECT_FLOAT_EQ(IPtimes[9], 200 + 20);
    EXPECT_FLOAT_EQ(IPtimes[15], 200 + 240 + 40);
    // An out-of-range index throws RangeError and leaves the earlier selection (TimeIndex 1) in
    // place.
    EXPECT_THROW(IPOptions.select(6, 0), RangeError);
    EXPECT_THROW(IPOptions.select(0, 4), RangeError);
    EXPECT_EQ(IPOptions.TimeIndex, 1);

    // Both copy functions move elements 0..20 only, so element 21 of the longer tIPwindow keeps
    // its 5.
    tIPwindowSyscal s;
    CopyToIPwindowSyscal(s, IPwindow);
    tIPwindow w;
    w[21] = 5;
    CopyToIPwindow(w, s);
    EXPECT_FLOAT_EQ(w[20], 80);
    EXPECT_FLOAT_EQ(w[21], 5); // only elements 0..20 copied
}

TEST_F(IPWindows, MakeUserTimeSelectsTheMatchingPreset)
{
    // These widths equal the 2 s semi-logarithmic preset, so that preset is selected. The file's
    // windows are also stored as User type 0, and IPtimes[1] comes out as 40 + 40 / 2 = 60.
    fileWindows(40, {40, 40, 40, 40, 40, 40, 80, 80, 80, 80, 80, 80, 80, 160, 160, 160, 160, 160, 160, 160});
    IPOptions.MakeUserTime();
    EXPECT_EQ(IPOptions.TimeIndex, 2);
    EXPECT_EQ(IPOptions.TypeIndex, 1);
    EXPECT_FLOAT_EQ(AllWindow[IPTimeUser][0][14], 160); // the file's windows kept as User preset
    EXPECT_FLOAT_EQ(IPtimes[1], 60);
}

TEST_F(IPWindows, MakeUserTimeMatchesTheFirstWindowsOnly)
{
    // 4 s semi-logarithmic begins 160; 80, 80, 80 and goes on with more windows
    fileWindows(160, {80, 80, 80});
    // Only the first nIPtimes widths are compared, so the 999 neither blocks the match nor reaches
    // the User copy. After the match, IPwindow takes the preset's own widths, including 80 in slot
    // 4.
    IPwindow[4] = 999; // beyond nIPtimes: cleared, not compared
    IPOptions.MakeUserTime();
    EXPECT_EQ(IPOptions.TimeIndex, 3);
    EXPECT_EQ(IPOptions.TypeIndex, 1);
    EXPECT_EQ(AllWindow[IPTimeUser][0][4], 0.0f);
    EXPECT_FLOAT_EQ(IPwindow[4], 80); // the windows follow the selected preset
}

TEST_F(IPWindows, MakeUserTimeWithoutMatchSelectsUserAndKeepsTheWindows)
{
    // Without a match the file's windows are kept as User type 0, with zero after the last width.
    // The centre time of window 1 is then the delay plus half the first width.
    struct Case { float delay; std::vector<float> widths; } cases[] = {
        {30, {20, 20, 20}},      // no preset
        {60, {40}},              // one window: no search, although 0.5 s Arithmetic begins so
        {240, {80, 81}},         // second width differs
    };
    for (const auto &c : cases) {
        resetIPwindows();
        fileWindows(c.delay, c.widths);
        IPOptions.MakeUserTime();
        EXPECT_EQ(IPOptions.TimeIndex, IPTimeUser) << c.delay;
        EXPECT_EQ(IPOptions.TypeIndex, 0) << c.delay;
        EXPECT_FLOAT_EQ(IPwindow[0], c.delay);
        for (std::size_t i = 0; i < c.widths.size(); ++i)
            EXPECT_FLOAT_EQ(IPwindow[static_cast<long>(i) + 1], c.widths[i]);
        EXPECT_EQ(IPwindow[static_cast<long>(c.widths.size()) + 1], 0.0f);
        EXPECT_FLOAT_EQ(IPtimes[1], c.delay + c.widths[0] / 2);
    }
}

TEST_F(IPWindows, CalcIPtimeIsTheTimeWeightedMean)
{
    // With three 20-wide windows the centres are 30, 50 and 70. Equal widths make the mean plain:
    // 10, 8 and 6 give 8, and 8 and 6 give 7. A single window gives its own value.
    fileWindows(20, {20, 20, 20});
    CalcCentreTimes(IPwindow, IPtimes);
    ASSERT_FLOAT_EQ(IPtimes[1], 30);
    ASSERT_FLOAT_EQ(IPtimes[3], 70);
    tData1 d;
    d.IPtime[1] = 10;
    d.IPtime[2] = 8;
    d.IPtime[3] = 6;
    CalcIPtime(d, 1, 3);
    EXPECT_FLOAT_EQ(d.Eta_A, 8);
    for (long k = 1; k <= 3; ++k) {
        CalcIPtime(d, k, k);
        EXPECT_FLOAT_EQ(d.Eta_A, d.IPtime[k]) << k;
    }
    CalcIPtime(d, 2, 3);
    EXPECT_FLOAT_EQ(d.Eta_A, 7);
}

TEST_F(IPWindows, CalcIPtimeOfNoRangeGivesZero)
{
    tData1 d;
    d.IPtime[1] = 10;
    d.IPtime[2] = 8;
    // A reversed range, a start below 1, an end above 20 or a range beyond the windows each set
    // Eta_A to 0 and drop the 55 left in it beforehand.
    struct Case { long from, to; } bad[] = {{3, 2}, {0, 2}, {1, 21}, {-5, 1}, {30, 40}};
    for (const auto &c : bad) {
        d.Eta_A = 55;
        CalcIPtime(d, c.from, c.to);
        EXPECT_EQ(d.Eta_A, 0.0f) << c.from << ".." << c.to;
    }
    // Windows of no length (the User preset before anything fills it).
    IPOptions.select(IPTimeUser, 2);
    d.Eta_A = 55;
    CalcIPtime(d, 1, 2);
    EXPECT_EQ(d.Eta_A, 0.0f);
}

// The User choice saves TimeIndex, TypeIndex and T0..T20, which is 23 keys. Widths are written in
// their shortest form ("12.345", "0"), and saving leaves Add_figure at 0.
TEST_F(IPWindows, SettingsRoundTrip)
{
    fileWindows(30, {12.345f, 20, 1620.5f});
    IPOptions.MakeUserTime();
    ASSERT_EQ(IPOptions.TimeIndex, IPTimeUser);
    IniFile ini;
    IPOptions.SaveOption(ini);
    EXPECT_EQ(ini.keys(IPOptionsSection).size(), 2u + 21u);
    EXPECT_EQ(ini.readString(IPOptionsSection, "T1", ""), "12.345");
    EXPECT_EQ(ini.readString(IPOptionsSection, "T3", ""), "1620.5");
    EXPECT_EQ(ini.readString(IPOptionsSection, "T20", ""), "0");
    EXPECT_EQ(Vari.Add_figure, 0);

    // Reading back restores the User choice and its widths, and recomputes the centre time of
    // window 1 as 30 + 12.345 / 2.
    resetIPwindows();
    IniFile back;
    back.parse(ini.text());
    IPOptions.ReadOption(back);
    EXPECT_EQ(IPOptions.TimeIndex, IPTimeUser);
    EXPECT_EQ(IPOptions.TypeIndex, 0);
    EXPECT_FLOAT_EQ(IPwindow[1], 12.345f);
    EXPECT_FLOAT_EQ(IPwindow[3], 1620.5f);
    EXPECT_FLOAT_EQ(IPtimes[1], 30 + 12.345f / 2);

    // A preset other than User writes only the two indexes.
    IPOptions.select(4, 3);
    IniFile preset;
    IPOptions.SaveOption(preset);
    EXPECT_EQ(preset.keys(IPOptionsSection), (std::vector<std::string>{"TimeIndex", "TypeIndex"}));
    resetIPwindows();
    IPOptions.ReadOption(preset);
    EXPECT_EQ(IPOptions.TimeIndex, 4);
    EXPECT_EQ(IPOptions.TypeIndex, 3);
    EXPECT_FLOAT_EQ(IPwindow[20], 1180);
}

TEST_F(IPWindows, BadSettingsGiveTheDefaults)
{
    // Each index is checked on its own. A TimeIndex out of range (7 or -1) falls back to 2, and a
    // TypeIndex out of range or not a number falls back to 0, while a valid value is kept. The
    // section and key names match in any letter case.
    struct Case { const char *text; int time, type; } cases[] = {
        {"", 2, 0},
        {"[IPProOptions]\r\nTimeIndex=7\r\nTypeIndex=3\r\n", 2, 3},
        {"[IPProOptions]\r\nTimeIndex=-1\r\nTypeIndex=4\r\n", 2, 0},
        {"[ipprooptions]\r\ntimeindex=0\r\ntypeindex=x\r\n", 0, 0},
    };
    for (const auto &c : cases) {
        resetIPwindows();
        IniFile ini;
        ini.parse(c.text);
        IPOptions.ReadOption(ini);
        EXPECT_EQ(IPOptions.TimeIndex, c.time) << c.text;
        EXPECT_EQ(IPOptions.TypeIndex, c.type) << c.text;
        EXPECT_EQ(IPwindow[0], AllWindow[c.time][c.type][0]) << c.text;
    }

    // User windows that are no numbers, or missing, are 0.
    resetIPwindows();
    IniFile ini;
    ini.parse("[IPProOptions]\r\nTimeIndex=5\r\nTypeIndex=2\r\nT0=20\r\nT1=abc\r\nT2=1,5\r\nT3=40\r\n");
    IPOptions.ReadOption(ini);
    EXPECT_EQ(IPOptions.TimeIndex, 5);
    EXPECT_EQ(IPOptions.TypeIndex, 2);
    EXPECT_FLOAT_EQ(IPwindow[0], 20);
    EXPECT_EQ(IPwindow[1], 0.0f);
    EXPECT_EQ(IPwindow[2], 0.0f);
    EXPECT_FLOAT_EQ(IPwindow[3], 40);
    EXPECT_EQ(IPwindow[4], 0.0f);
    EXPECT_FLOAT_EQ(AllWindow[IPTimeUser][2][3], 40);
    EXPECT_EQ(AllWindow[IPTimeUser][0][3], 0.0f); // other User presets untouched
}
