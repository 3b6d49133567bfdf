/*
 * Tests the shared number and text helpers, most of which read the global Vari state. RealToStr
 * and RealStr5 format a float, and Vari.Add_figure raises how many digits they keep. The other
 * tests cover the Equal tolerance, StrToReal parsing, blank trimming, the delete-mark toggle,
 * FSplit path splitting and the array-code tables. Each test starts from Vari.reset() and ends
 * with Add_figure back at zero, because formatting reads that global and a leftover value would
 * change the text other tests expect.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <string>

#include "datamodel/Vari.h"

namespace {

class Helpers : public ::testing::Test
{
protected:
    void SetUp() override { Vari.reset(); }
    // Clamp and formatting tests set Add_figure, so it is zeroed here to keep it from reaching the
    // next test.
    void TearDown() override { Vari.Add_figure = 0; }
};

std::string fmt(float x, int addFigure)
{
    Vari.Add_figure = static_cast<std::uint8_t>(addFigure);
    return RealToStr(x);
}

} // namespace

TEST_F(Helpers, RealStr5WithoutExtraFigures)
{
    // With no extra figures the text keeps about three significant figures, so 12.345 becomes
    // "12.3". Magnitudes from 0.001 down and from 123456 up take exponent form, with a four-digit
    // exponent for the largest ones. 1e-8 prints as "0", yet 2.5e-8 still takes exponent form.
    struct Case { float x; const char *text; } cases[] = {
        {0, "0"},          {1, "1"},          {10, "10"},          {12.345f, "12.3"},
        {0.5f, "0.5"},     {-0.5f, "-0.5"},   {0.1f, "0.1"},       {0.002f, "0.002"},
        {0.001f, "1.0E-3"}, {0.00012f, "1.2E-4"}, {1234.6f, "1235"}, {99999.5f, "100000"},
        {100000, "100000"}, {123456, "1.2E+5"}, {-1e16f, "-1.0E+0016"}, {-1e-9f, "-0"},
        {1e-8f, "0"},      {3e20f, "3.0E+0020"}, {2.5e-8f, "2.5E-8"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fmt(c.x, 0), c.text) << "x = " << c.x;
}

// Each extra figure adds one decimal until the value's own digits run out, so 3.14159 reaches
// "3.14159" at 3 while 12345.6 never gains a decimal. Exponent form gains one mantissa digit at
// Add_figure 1 and no more after that.
TEST_F(Helpers, RealStr5ExtraFiguresByRank)
{
    // x, then the text for Add_figure 0, 1, 2, 3
    struct Case { float x; const char *t[4]; } cases[] = {
        {0.0012346f, {"0.0012", "0.00123", "0.001235", "0.0012346"}},   // rank -3
        {0.5f, {"0.5", "0.5", "0.5", "0.5"}},                           // rank -1
        {3.14159f, {"3.14", "3.142", "3.1416", "3.14159"}},             // rank 0
        {12.345f, {"12.3", "12.35", "12.345", "12.345"}},               // rank 1
        {123.456f, {"123", "123.5", "123.46", "123.456"}},              // rank 2
        {1234.56f, {"1235", "1235", "1234.6", "1234.56"}},              // rank 3
        {12345.6f, {"12346", "12346", "12346", "12346"}},               // rank 4
        {123456, {"1.2E+5", "1.23E+5", "1.23E+5", "1.23E+5"}},          // exponent form
        {0.00012f, {"1.2E-4", "1.20E-4", "1.20E-4", "1.20E-4"}},
        {-1e16f, {"-1.0E+0016", "-1.00E+0016", "-1.00E+0016", "-1.00E+0016"}},
    };
    for (const auto &c : cases)
        for (int a = 0; a <= 3; ++a)
            EXPECT_EQ(fmt(c.x, a), c.t[a]) << "x = " << c.x << ", Add_figure " << a;
}

// RealStr5 writes the clamped value back into Vari.Add_figure, so the 5 set here reads back as 3
// and six figures are printed.
TEST_F(Helpers, RealStr5ClampsAddFigureToThree)
{
    Vari.Add_figure = 5;
    std::string st;
    RealStr5(3.14159f, st);
    EXPECT_EQ(st, "3.14159");
    EXPECT_EQ(Vari.Add_figure, 3);
}

// The tolerance sits at 0.001 and is checked on the stored single values. 1.0009 lies inside it,
// 1.001f lies just outside, and 0.0005 against -0.0004 differ by 0.0009, which counts as equal.
TEST_F(Helpers, EqualUsesTheExactSingleValues)
{
    EXPECT_FALSE(Equal(1.0f, 1.001f)); // 1.001 is 1.0010000467 in single
    EXPECT_TRUE(Equal(1.0f, 1.0009f));
    EXPECT_FALSE(Equal(1.0f, 1.0011f));
    EXPECT_TRUE(Equal(-5.0f, -5.0f));
    EXPECT_TRUE(Equal(0.0005f, -0.0004f));
    EXPECT_TRUE(Equal(AbsentCoord, AbsentCoord));
}

TEST_F(Helpers, NumberFunctions)
{
    EXPECT_FLOAT_EQ(Dist(0, 0, 3, 4), 5);
    EXPECT_FLOAT_EQ(Log10(1000), 3);
    EXPECT_FLOAT_EQ(Power(2, 10), 1024);
    EXPECT_FLOAT_EQ(Power(100, 0.5f), 10);
}

// A text passes only if, once edge blanks and backspaces are trimmed, it is one finite float. A
// decimal comma, trailing junk, a doubled sign, nan, inf, hex and 1e50 (beyond float range) all
// fail.
TEST_F(Helpers, StrToRealAcceptsOnlyWholeNumbers)
{
    struct Case { const char *text; bool ok; float value; } cases[] = {
        {" 2.5 ", true, 2.5f},   {"\b-3e2\b", true, -300},  {"+4", true, 4},   {".5", true, 0.5f},
        {"7.", true, 7},         {"1E-3", true, 0.001f},    {"2,5", false, 0},  {"", false, 0},
        {"   ", false, 0},       {"abc", false, 0},         {"1.5x", false, 0}, {"1 2", false, 0},
        {"--1", false, 0},       {"+-1", false, 0},         {"-", false, 0},    {"nan", false, 0},
        {"inf", false, 0},       {"1e50", false, 0},        {"0x10", false, 0},
    };
    for (const auto &c : cases) {
        // The sentinel 123 shows that a failed parse leaves the output untouched.
        float r = 123.0f;
        EXPECT_EQ(StrToReal(c.text, r), c.ok) << "text: \"" << c.text << "\"";
        EXPECT_FLOAT_EQ(r, c.ok ? c.value : 123.0f) << "text: \"" << c.text << "\"";
    }
}

namespace {
// A facet that makes the C++ global locale use a decimal comma.
struct CommaPunct : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
};
} // namespace

TEST_F(Helpers, NumbersIgnoreADecimalCommaLocale)
{
    // std::locale::global returns the locale it replaces, and that value is kept for the restore
    // below.
    const std::locale oldCpp = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    // The name is copied into a string because the pointer setlocale returns can be overwritten by
    // the next setlocale call.
    const std::string oldC = std::setlocale(LC_ALL, nullptr);
    bool commaC = false;
    // The first installed locale whose localeconv reports a comma is kept. If none is found, the C
    // locale stays as it was and the check at the end reports it.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
            commaC = true;
            break;
        }

    float r = 0;
    const bool ok = StrToReal(" 2.5 ", r);
    const bool comma = StrToReal("2,5", r);
    const std::string text = RealToStr(2.5f);

    // Both locales are restored before any expectation runs, so later tests parse and format in
    // the original locales whatever the outcome here.
    std::setlocale(LC_ALL, oldC.c_str());
    std::locale::global(oldCpp);

    EXPECT_TRUE(ok);
    EXPECT_FALSE(comma);
    EXPECT_FLOAT_EQ(r, 2.5f);
    EXPECT_EQ(text, "2.5");
    // The set-up script generates de_DE.UTF-8; without a comma locale the
    // C library's number functions were never put to the test.
    EXPECT_TRUE(commaC) << "no C locale with a decimal comma (run scripts/setup-deps.sh)";
}

// Only spaces and backspaces are trimmed, and only at the ends, so the inner blank stays. Tabs
// count as neither, so "\t1\t" comes back unchanged.
TEST_F(Helpers, StrRealTrimsBlanksAndBackspaces)
{
    std::string s = " \b a b \b ";
    Str_Real(s);
    EXPECT_EQ(s, "a b");
    s = "\t1\t";
    Str_Real(s);
    EXPECT_EQ(s, "\t1\t");
}

TEST_F(Helpers, DeleteMarkToggles)
{
    // Every pair in this table is the code XOR 253 (for example 100 becomes 153). Applying the
    // toggle twice must give back the original code.
    struct Case { std::uint8_t er, deleted; } cases[] = {{5, 248}, {0, 253}, {100, 153}, {255, 2}, {254, 3}};
    for (const auto &c : cases) {
        EXPECT_EQ(toggleDelete(c.er), c.deleted) << int(c.er);
        EXPECT_EQ(toggleDelete(toggleDelete(c.er)), c.er) << int(c.er);
    }
}

// The folder runs up to the last slash or backslash, and the extension starts at the last dot
// after that point. A dot inside a folder name is therefore no extension, and a bare file name
// gets an empty folder.
TEST_F(Helpers, FSplitGivesFolderNameAndExtension)
{
    struct Case { const char *path, *dir, *name, *ext; } cases[] = {
        {"C:\\data\\line1.bin", "C:\\data\\", "line1", ".bin"},
        {"/home/u/a.b/line", "/home/u/a.b/", "line", ""},
        {"/home/u/x.tar.dat", "/home/u/", "x.tar", ".dat"},
        {"plain.seq", "", "plain", ".seq"},
    };
    for (const auto &c : cases) {
        std::string d, n, e;
        FSplit(c.path, d, n, e);
        EXPECT_EQ(d, c.dir) << c.path;
        EXPECT_EQ(n, c.name) << c.path;
        EXPECT_EQ(e, c.ext) << c.path;
    }
}

// The tables are indexed by array code from 1, so entry i of Key2Key is compared with k2k[i - 1].
TEST_F(Helpers, ArrayCodeTables)
{
    EXPECT_STREQ(Arrays[1], "pole-pole (AM)");
    EXPECT_STREQ(Arrays[10], "Asymmetrical (MNB)");
    EXPECT_STREQ(Titres[9], "AMN__B");
    EXPECT_EQ(Kust[7], 'N');
    EXPECT_FLOAT_EQ(ArraysDepthCoeff[7], 2.404f);
    const std::uint8_t k2k[] = {3, 1, 6, 7, 0, 4, 2, 0, 0, 0};
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(Key2Key[i], k2k[i - 1]) << i;
}
