#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/SectionFiles.h"

namespace {

// Every colour the parser returns has this bit set. rgb packs red into the low byte, green into
// the next and blue into the third, so rgb(255, 0, 0) is 0x020000FF.
constexpr std::int32_t flag = 0x02000000;
std::int32_t rgb(int r, int g, int b) { return flag | r | g << 8 | b << 16; }

} // namespace

TEST(LevelFile, NumbersInTheTwentyThreeCharacterForm)
{
    struct Case
    {
        float v;
        const char *text;
    };
    // The 23 characters are a sign or blank, one digit, a point, fourteen decimals, E, the
    // exponent sign and four exponent digits. 1e30f and 0.1f show the decimals of the single value
    // itself, which is not exactly 1e30 or 0.1.
    const Case cases[] = {
        {10, " 1.00000000000000E+0001"},  {12.5f, " 1.25000000000000E+0001"},
        {1, " 1.00000000000000E+0000"},   {0.25f, " 2.50000000000000E-0001"},
        {-3, "-3.00000000000000E+0000"},  {1e30f, " 1.00000001504747E+0030"},
        {0.1f, " 1.00000001490116E-0001"}, {6150, " 6.15000000000000E+0003"},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(LevelFileReal(k.v), k.text);
        EXPECT_EQ(LevelFileReal(k.v).size(), 23u);
    }
}

TEST(LevelFile, RoundTripWhateverTheLocale)
{
    // The locale name is copied before it is changed, and put back right after the write so a
    // failing check cannot leave later tests under this locale. If that locale is missing,
    // setlocale changes nothing and the test still runs.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // a decimal comma, when the locale exists
    const std::string text = LevelFileText(1.5f, 2500);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(text, "\r\n 1.50000000000000E+0000\r\n 2.50000000000000E+0003\r\n");
    const auto r = ParseLevelFile(text);
    ASSERT_TRUE(r);
    EXPECT_FLOAT_EQ(r->Min, 1.5f);
    EXPECT_FLOAT_EQ(r->max, 2500);
    // These comparisons are exact: fourteen decimals of a single value must read back as the same
    // single.
    const auto odd = ParseLevelFile(LevelFileText(0.1f, 1e30f));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->Min, 0.1f);
    EXPECT_EQ(odd->max, 1e30f);
}

TEST(LevelFile, ReadingAndRefusals)
{
    struct Case
    {
        const char *text;
        bool read;
        float Min, max;
    };
    const Case cases[] = {
        {"whatever\n5\n50\n", true, 5, 50},          // line 1 is skipped
        {"\r\n  5   50 junk\r\n", true, 5, 50},      // blanks between, the rest ignored
        {"\n5\n\n\n\t50", true, 5, 50},              // empty lines between
        {"\r7 8", true, 7, 8},                       // a CR alone ends line 1
        {"\n100\n10\n", true, 100, 10},              // a reversed range is the user's
        {"5\n50\n", false, 0, 0},                    // the minimum is on line 1: only one number
        {"\n5\n", false, 0, 0},                      // no maximum
        {"", false, 0, 0},                           // empty
        {"\n 5", false, 0, 0},
        {"no line end", false, 0, 0},
        {"\n0\n50\n", false, 0, 0},                  // 0 has no logarithm
        {"\n-1\n50\n", false, 0, 0},
        {"\n5\n-50\n", false, 0, 0},
        {"\n5\n0.0\n", false, 0, 0},
        {"\nnan\n50\n", false, 0, 0},                // not finite
        {"\n5\ninf\n", false, 0, 0},
        {"\n5\n1e39\n", false, 0, 0},                // beyond the single range
        {"\n5,5\n50\n", false, 0, 0},                // a decimal comma is no number
        {"\nabc\n50\n", false, 0, 0},
    };
    // ASSERT stops at the first case whose acceptance is wrong, so the value checks never touch an
    // empty result.
    for (const Case &k : cases) {
        const auto r = ParseLevelFile(k.text);
        ASSERT_EQ(r.has_value(), k.read) << k.text;
        if (r) {
            EXPECT_FLOAT_EQ(r->Min, k.Min) << k.text;
            EXPECT_FLOAT_EQ(r->max, k.max) << k.text;
        }
    }
}

TEST(ColourFile, HexAndDecLists)
{
    struct Case
    {
        const char *text;
        tClrKind kind;
        const char *message;
        std::vector<std::int32_t> colors;
    };
    // The parsed number goes into the low three bytes as it stands, so hex 0000FF and decimal 255
    // both give 0x020000FF, the same as rgb(255, 0, 0).
    const std::vector<std::int32_t> four = {0x020000FF, 0x0200FF00, 0x02FF0000, 0x02123456};
    const Case cases[] = {
        {"4\n#0000FF\n00FF00\n$FF0000\n123456\n", tClrKind::Hex, "", four},  // "#" read as "$", "$" put in front
        {"4\r\n255\r\n65280\r\n#FF0000\r\n$123456\r\n", tClrKind::Dec, "", four}, // decimal unless "$" or "#"
        {" 4 \n 0000ff\t\nff00\n0xff\n0\n", tClrKind::Hex, BadColorInClr, {}},   // "0xff" is no hex number
        {" 4 \n 0000ff\t\nff00\nff0000\n0\n", tClrKind::Hex, "",
         {0x020000FF, 0x0200FF00, 0x02FF0000, 0x02000000}},                   // blanks around ignored
        {"4\n1\n2\n3\n4\nextra\n", tClrKind::Dec, "", {flag | 1, flag | 2, flag | 3, flag | 4}},
        {"3\n1\n2\n3\n", tClrKind::Dec, BadClrFile, {}},                      // fewer than 4
        {"101\n1\n", tClrKind::Hex, BadClrFile, {}},                          // more than 100
        {"-4\n1\n2\n3\n4\n", tClrKind::Dec, BadClrFile, {}},
        {"four\n1\n2\n3\n4\n", tClrKind::Dec, BadClrFile, {}},                // first line no integer
        {"", tClrKind::Hex, BadClrFile, {}},
        {"99999999999999999999\n", tClrKind::Dec, BadClrFile, {}},
        {"4\n1\n2\n3\n", tClrKind::Dec, BadColorInClr, {}},                   // a line short
        {"4\n1\n\n3\n4\n", tClrKind::Dec, BadColorInClr, {}},                 // an empty line
        {"4\n1\n2\n3\nFF\n", tClrKind::Dec, BadColorInClr, {}},               // hex without its prefix
        {"4\n1\n2\n3\n-1\n", tClrKind::Dec, BadColorInClr, {}},               // negative: into the flag
        {"4\n1\n2\n3\n16777216\n", tClrKind::Dec, BadColorInClr, {}},         // above 0xFFFFFF
        {"4\n1\n2\n3\n16777215\n", tClrKind::Dec, "", {flag | 1, flag | 2, flag | 3, 0x02FFFFFF}},
        {"4\n1\n2\n3\n#1000000\n", tClrKind::Hex, BadColorInClr, {}},
        {"4\n1\n2\n3\n$-1\n", tClrKind::Hex, BadColorInClr, {}},
        {"4\n1\n2\n3\n12$4\n", tClrKind::Hex, BadColorInClr, {}},
        {"4\n1\n2\n3\n1.5\n", tClrKind::Dec, BadColorInClr, {}},
    };
    for (const Case &k : cases) {
        // For these list kinds the count comes from the file's first line. n is passed as 11, yet
        // the 100-colour list below still gives 100.
        const tClrResult r = ParseClrFile(k.text, k.kind, 11);
        EXPECT_EQ(r.Message, k.message) << k.text;
        EXPECT_EQ(r.Colors, k.colors) << k.text;
    }
    // The largest list.
    std::string hundred = "100\n";
    for (int i = 0; i < 100; ++i)
        hundred += std::to_string(i) + "\n";
    const tClrResult r = ParseClrFile(hundred, tClrKind::Dec, 11);
    EXPECT_EQ(r.Message, "");
    ASSERT_EQ(r.Colors.size(), 100u);
    EXPECT_EQ(r.Colors[99], flag | 99);
}

TEST(ColourFile, SurferMapsResampledToTheScale)
{
    struct Case
    {
        const char *name, *text;
        int n;
        const char *message;
        std::vector<std::int32_t> colors;
    };
    // Colours are sampled at i/(n-1) of the way. For example, with n = 5 at 25 %, 255 × 0.25 =
    // 63.75 rounds to 64, 100 × 0.25 gives 25, and 8 × 0.25 gives 2. Channels are clamped before
    // the blend, so the clamped case's middle colour is 127.5 rounded to 128 in each channel. Once
    // three stops are read, bad lines are skipped, and a later good stop (here the one at 100 %)
    // still counts. A bad line before the third stop refuses the file, and an empty line ends the
    // stops.
    const Case cases[] = {
        {"two stops: a linear gradient", "ColorMap 1 1\n0 0 0 0\n100 255 100 8\n", 5, "",
         {rgb(0, 0, 0), rgb(64, 25, 2), rgb(128, 50, 4), rgb(191, 75, 6), rgb(255, 100, 8)}},
        {"three stops", "ColorMap 2 1\r\n0 255 0 0\r\n50 0 255 0\r\n100 0 0 255\r\n", 5, "",
         {rgb(255, 0, 0), rgb(128, 128, 0), rgb(0, 255, 0), rgb(0, 128, 128), rgb(0, 0, 255)}},
        {"stops not reaching 100 %: the last colour beyond", "ColorMap\n0 0 0 0\n50 200 200 200\n", 5, "",
         {rgb(0, 0, 0), rgb(100, 100, 100), rgb(200, 200, 200), rgb(200, 200, 200), rgb(200, 200, 200)}},
        {"stops from 50 %: the first colour before", "ColorMap\n50 10 10 10\n100 210 210 210\n", 5, "",
         {rgb(10, 10, 10), rgb(10, 10, 10), rgb(10, 10, 10), rgb(110, 110, 110), rgb(210, 210, 210)}},
        {"equal positions: a step, no division", "ColorMap\n0 0 0 0\n50 0 0 0\n50 255 255 255\n100 255 255 255\n",
         5, "", {rgb(0, 0, 0), rgb(0, 0, 0), rgb(0, 0, 0), rgb(255, 255, 255), rgb(255, 255, 255)}},
        {"all at one position", "ColorMap\n30 1 2 3\n30 4 5 6\n", 4, "",
         {rgb(1, 2, 3), rgb(4, 5, 6), rgb(4, 5, 6), rgb(4, 5, 6)}},
        {"channels clamped", "ColorMap\n0 -20 300 1000\n100 256 -1 0\n", 3, "",
         {rgb(0, 255, 255), rgb(128, 128, 128), rgb(255, 0, 0)}},
        {"a bad line after three stops is dropped",
         "ColorMap\n0 0 0 0\n25 1 1 1\n50 2 2 2\nfifty 1 1 1\n75 3 2\n100 4 4 4\n", 3, "",
         {rgb(0, 0, 0), rgb(2, 2, 2), rgb(4, 4, 4)}},
        {"a bad line among the first stops", "ColorMap\n0 0 0 0\nxx\n100 255 255 255\n", 11, BadSurferColors, {}},
        {"a short line after two stops", "ColorMap\n0 0 0 0\n50 1 1 1\n50 1 2\n100 4 4 4\n", 11,
         BadSurferColors, {}},
        {"a bad line after two stops at the end", "ColorMap\n0 0 0 0\n100 4 4 4\nend\n", 11, BadSurferColors, {}},
        {"a bad first stop", "ColorMap\nfifty 1 1 1\n0 0 0 0\n50 1 1 1\n100 4 4 4\n", 11, BadSurferColors, {}},
        {"an empty line ends the stops", "ColorMap\n0 0 0 0\n100 8 8 8\n\n50 255 255 255\n", 3, "",
         {rgb(0, 0, 0), rgb(4, 4, 4), rgb(8, 8, 8)}},
        {"a single stop", "ColorMap\n0 0 0 0\n", 11, BadSurferColors, {}},
        {"a single stop and bad lines", "ColorMap\n0 0 0 0\n1 2 3\nx y z w\n", 11, BadSurferColors, {}},
        {"no stops", "ColorMap 1 1\n", 11, BadSurferColors, {}},
        {"a stop after an empty line", "ColorMap\n0 0 0 0\n\n100 1 1 1\n", 11, BadSurferColors, {}},
        {"not finite position", "ColorMap\nnan 0 0 0\ninf 1 1 1\n", 11, BadSurferColors, {}},
        {"first line", "Colormap 1 1\n0 0 0 0\n100 1 1 1\n", 11, BadSurferFirstLine, {}},
        {"empty", "", 11, BadSurferFirstLine, {}},
        {"leading blank", " ColorMap\n0 0 0 0\n100 1 1 1\n", 11, BadSurferFirstLine, {}},
    };
    for (const Case &k : cases) {
        const tClrResult r = ParseClrFile(k.text, tClrKind::Surfer, k.n);
        EXPECT_EQ(r.Message, k.message) << k.name;
        EXPECT_EQ(r.Colors, k.colors) << k.name;
    }
}

TEST(ColourFile, SurferReadsAtMost101LinesOfStops)
{
    // Stops 0..100 one per line, then a last line whose colour would show at 100 %.
    std::string text = "ColorMap 1 1\n";
    for (int p = 0; p <= 100; ++p)
        text += std::to_string(p) + " " + std::to_string(p) + " 0 0\n";
    text += "100 255 255 255\n";
    // The file has 102 stop lines. With n = 101 each colour sits on one percent, and the last
    // colour is rgb(100, 0, 0), so the white on the 102nd line is never read.
    const tClrResult r = ParseClrFile(text, tClrKind::Surfer, 101);
    EXPECT_EQ(r.Message, "");
    ASSERT_EQ(r.Colors.size(), 101u);
    for (int i = 1; i <= 101; ++i)
        EXPECT_EQ(r.Colors[static_cast<std::size_t>(i - 1)], rgb(i - 1, 0, 0)) << i;
}
