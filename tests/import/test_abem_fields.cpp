// The readers' line splitter and the field readers of the ABEM data readers:
// they must split and read exactly as a plain byte loop and StrToReal do.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "import/ReadHelpers.h"
#include "import/abem_common.h"

namespace {

// Lines ended by LF, CR LF or CR, found one byte at a time.
std::vector<std::string_view> plainLines(const std::string &text)
{
    // Each view points into text itself, not a copy, and one view is pushed per line start; a
    // break at the very end makes no empty last line, because the loop stops once pos reaches n.
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    const std::size_t n = text.size();
    while (pos < n) {
        // Scan to the first LF or CR; a line with no break runs to the end of text.
        std::size_t e = pos;
        while (e < n && text[e] != '\n' && text[e] != '\r')
            ++e;
        out.emplace_back(text.data() + pos, e - pos);
        // A CR directly followed by LF is one break, so "a\r\nb" gives "a", "b"; LF then CR is two
        // breaks, so "\n\r" gives two empty lines, and "a\r\r\nb" gives "a", "", "b".
        if (e < n && text[e] == '\r' && e + 1 < n && text[e + 1] == '\n')
            ++e;
        pos = e + 1;
    }
    return out;
}

// Hand-picked forms (signs, points, exponents, overflow, words, separators, blanks, backspaces)
// are followed by 20000 generated decimal strings.
std::vector<std::string> numberForms()
{
    std::vector<std::string> t = {
        "0", "-0", "+0", "+5", "-5", "5.", "-5.", ".5", "-.5", "+.5", "0.1", "007", "99999", "9999999", "16777217",
        "123456789012345", "1234567890123456", "123456789012345678", "12345678901234.5", "1234567890123.45",
        "0.30000000000000004", "0.000000000000001", "0.0000000000000001", "3.4028235e38", "3.5e38", "1e39",
        "1e3", "1E-3", "-2.5e+2", "1e", "1e+", "e5", "-", "+", ".", "", " ", "  12.5  ", " 1", "1 ", "1..2",
        "1.2.3", "--1", "+-1", "-+1", "inf", "-inf", "INF", "Infinity", "nan", "NaN", "0x10", "1,5", "-1,25",
        "1;5", "\b2.5\b", "2\b.5", "1.5x", "x1.5", "12:00:01", "1/2", "1_000", "٣",
    };
    // A fixed seed makes every run test the same strings, so a failing one can be found again.
    std::mt19937 rng(11);
    // sign takes 0 to 3, but only 0 gives "-" and 1 gives "+", so about half the strings have no
    // sign.
    std::uniform_int_distribution<int> digits(1, 18), pointAt(0, 18), d10(0, 9), sign(0, 3);
    for (int i = 0; i < 20000; ++i) {
        const int sg = sign(rng);
        std::string s = sg == 0 ? "-" : sg == 1 ? "+" : "";
        const int n = digits(rng), p = pointAt(rng);
        for (int k = 0; k < n; ++k) {
            // The point goes before digit p; with p at or past n there is no point, and p == 0
            // gives a leading point. Example: n = 3, p = 1 gives "d.dd".
            if (k == p)
                s += '.';
            s += static_cast<char>('0' + d10(rng));
        }
        // Every seventh string gets an exponent from -4 to 5.
        if (i % 7 == 0)
            s += "e" + std::to_string(static_cast<int>(d10(rng)) - 4);
        t.push_back(s);
    }
    return t;
}

// The reading as StrToReal gives it, and the one of a field reader: the
// same answer, the same bits, and the value left alone when it says no.
void expectSame(const std::string &field, bool okField, float xField, const std::string &where)
{
    // ref starts at the same -7 the callers put in their value, so a refusal by either reader can
    // be told from a reading.
    float ref = -7.0f;
    const bool okRef = StrToReal(field, ref);
    ASSERT_EQ(okField, okRef) << where << " \"" << field << "\"";
    // Comparing bits rather than floats also tells -0 from 0 and checks that both readers round to
    // the same float.
    if (okRef)
        ASSERT_EQ(std::bit_cast<std::uint32_t>(xField), std::bit_cast<std::uint32_t>(ref)) << where << " \"" << field
                                                                                            << "\"";
    else
        ASSERT_EQ(xField, -7.0f) << where << " \"" << field << "\"";
}

TEST(AbemFields, TabFieldsReadAsStrToRealReadsThem)
{
    for (const std::string &t : numberForms())
        for (const char *after : {"", "\t", "\t9", "\tabc", "\t12345678901234567890", "\t.5\t7\t-8\t9.25\tx"}) {
            const std::string line = t + after;
            const char *p = line.data(), *e = line.data() + line.size();
            std::string_view field;
            float x = -7.0f;
            const bool ok = abemfield::tabField(p, e, field, x);
            // The field ends at the first tab; a tab is no blank to StrToReal.
            const std::string expected = line.substr(0, line.find('\t'));
            ASSERT_EQ(std::string(field), expected) << "\"" << line << "\"";
            // p must stop on the tab itself, not after it.
            ASSERT_EQ(p, line.data() + expected.size()) << "\"" << line << "\"";
            expectSame(expected, ok, x, "tab field");
        }
}

TEST(AbemFields, BlankFieldsReadAsStrToRealReadsThem)
{
    for (const std::string &t : numberForms()) {
        // Empty forms and forms holding a blank or tab would be split by the blank reader, so they
        // cannot be compared whole.
        if (t.empty() || t.find_first_of(" \t") != std::string::npos)
            continue; // not one blank-separated field
        // Leading blanks and tabs are passed over before the field; what follows the field may
        // start with a blank or a tab.
        for (const char *before : {"", " ", "\t \t"})
            for (const char *after : {"", " ", "\t", " 9", "\tabc", " 12345678901234567890", "  0.5 7 -8 9.25 x"}) {
                const std::string line = before + t + after;
                const char *p = line.data(), *e = line.data() + line.size();
                float x = -7.0f;
                const bool ok = abemfield::blankField(p, e, x);
                const std::size_t start = std::string(before).size();
                // p ends right after the field, on the first separator or at the line end.
                ASSERT_EQ(p, line.data() + start + t.size()) << "\"" << line << "\"";
                expectSame(t, ok, x, "blank field");
                // Passing over the field ends at the same place.
                const char *q = line.data();
                abemfield::skipBlankField(q, e);
                ASSERT_EQ(q, p) << "\"" << line << "\"";
            }
    }
    // No field left: no number, at the end.
    for (const std::string line : {"", " ", " \t "}) {
        const char *p = line.data(), *e = line.data() + line.size();
        float x = -7.0f;
        EXPECT_FALSE(abemfield::blankField(p, e, x)) << "\"" << line << "\"";
        EXPECT_EQ(p, e);
        EXPECT_EQ(x, -7.0f);
    }
}

TEST(AbemFields, LineViewsSplitAsAPlainByteLoopDoes)
{
    // 40 bytes make lines longer than the short cases; the 15-, 16- and 17-byte pieces vary where
    // breaks fall.
    const std::string longText(40, 'x');
    const std::vector<std::string> texts = {
        "", "a", "\n", "\r", "\r\n", "\n\r", "a\nb", "a\r\nb\r\n", "a\rb\r", "a\n\nb", "a\r\n\r\nb\r\n\r\n",
        "a\r\r\nb", "\r\n\r\n", longText + "\r\n" + longText + "\n" + longText,
        longText.substr(0, 15) + "\r" + longText.substr(0, 16) + "\r\n" + longText.substr(0, 17) + "\n\r",
        longText + longText + "\r", "tab\tand blank \t\r\nnext",
    };
    for (const std::string &t : texts) {
        // Views are compared by pointer and size, so lineViews must point into t itself, like
        // plainLines.
        const std::vector<std::string_view> want = plainLines(t), got = lineViews(t);
        ASSERT_EQ(got.size(), want.size()) << "\"" << t << "\"";
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].data(), want[i].data()) << "\"" << t << "\" line " << i;
            EXPECT_EQ(got[i].size(), want[i].size()) << "\"" << t << "\" line " << i;
        }
    }
}

} // namespace
