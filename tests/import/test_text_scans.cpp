// The wide scans the text readers share: plain decimals read eight bytes at
// a time, the words of a line read as numbers in one pass, the separators
// of a line found 64 bytes at a time. Each must give what the plain field
// readers give (StrToReal, wordToFloat, the Prosys number reader, a byte
// loop) on every form of a number and on random texts, bit for bit; and
// the Res2dInv and ABEM TXT readers, which read through them, must hold
// the values the plain readers make of the file's texts.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "import/ReadHelpers.h"
#include "import/Readers.h"
#include "import/prosys_text.h"
#include "platform/Prompter.h"
#include "support/abem_fixture.h"
#include "support/res2dinv_files.h"

namespace {

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// Number texts: the forms that are plain decimals and those near them that
// are not, then random digit strings with a sign, a point and an exponent.
std::vector<std::string> numberTexts()
{
    std::vector<std::string> t = {
        "0", "-0", "+0", "+5", "-5", "5.", "-5.", ".5", "-.5", "+.5", "0.1", "007", "99999", "9999999", "16777217",
        "12345678", "123456789", "1.2345678", "12345678.12345678", "123456789.1234567", "1234567.123456789",
        "123456789012345", "1234567890123456", "12345678901234.5", "1234567890123.45", "0.000000000000001",
        "0.30000000000000004", "3.4028235e38", "1e39", "1e3", "1E-3", "-2.5e+2", "1e", "e5", "-", "+", ".", "",
        " 1", "1 ", "1..2", "1.2.3", "--1", "+-1", "-+1", "inf", "-inf", "nan", "0x10", "1,5", "-1,25", "1,2,3",
        ",5", "5,", "1;5", "\b2.5", "1.5x", "x1.5", "12:00:01", "1_000", "٣", "0.1234567\t", "123.4\r",
    };
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> digits(1, 19), pointAt(0, 19), d10(0, 9), sign(0, 3), odd(0, 15);
    for (int i = 0; i < 30000; ++i) {
        const int sg = sign(rng);
        std::string s = sg == 0 ? "-" : sg == 1 ? "+" : "";
        const int n = digits(rng), p = pointAt(rng);
        for (int k = 0; k < n; ++k) {
            if (k == p)
                s += odd(rng) == 0 ? ',' : '.';
            s += static_cast<char>('0' + d10(rng));
        }
        if (odd(rng) == 1)
            s += "e" + std::to_string(d10(rng) - 4);
        if (odd(rng) == 2)
            s[static_cast<std::size_t>(d10(rng)) % s.size()] = "x.-+ "[d10(rng) % 5];
        t.push_back(s);
    }
    return t;
}

// The text in a block of its own with other bytes after it, as a field
// stands in a file: the wide reads see them but must not take them.
struct InBlock
{
    std::vector<char> bytes;
    const char *b, *e, *limit;
    InBlock(const std::string &text, const std::string &after)
    {
        bytes.assign(text.begin(), text.end());
        bytes.insert(bytes.end(), after.begin(), after.end());
        b = bytes.data();
        e = b + text.size();
        limit = b + bytes.size();
    }
};

TEST(TextScans, PlainDecimalsReadAsThePlainReadersReadThem)
{
    for (const std::string &t : numberTexts())
        for (const char *after : {"", "7", "\t9.25\t1234567890123456789", "0123456789012345678901234", ".5,5.5"}) {
            const InBlock in(t, after);
            for (const bool comma : {false, true}) {
                float fast = -7.0f;
                const bool ok = textscan::plainDecimal(in.b, in.e, comma, fast);
                if (!ok) {
                    ASSERT_EQ(fast, -7.0f) << "\"" << t << "\"";
                    continue;
                }
                // What it reads, the plain readers read alike.
                float prosys = 0;
                ASSERT_TRUE(prosysNumber(t, comma, prosys)) << "\"" << t << "\"";
                ASSERT_EQ(bits(prosys), bits(fast)) << "\"" << t << "\"";
                if (t.find(',') != std::string::npos)
                    continue; // the other readers take no decimal comma
                float word = 0, str = 0;
                ASSERT_TRUE(wordToFloat(t, word)) << "\"" << t << "\"";
                ASSERT_TRUE(StrToReal(t, str)) << "\"" << t << "\"";
                ASSERT_EQ(bits(word), bits(fast)) << "\"" << t << "\"";
                ASSERT_EQ(bits(str), bits(fast)) << "\"" << t << "\"";
            }
        }
}

// The decimal m / 10^f as single, the way the general conversion gives it
// (rounded to double, then to single), against the shared conversion: for
// every f up to 8 with m below 2^24 (the multiplication) and beyond it.
TEST(TextScans, DecimalValuesAreThoseOfTheGeneralConversion)
{
    std::mt19937_64 rng(3);
    std::uniform_int_distribution<std::uint64_t> small(0, (1u << 24) - 1), large(1u << 24, 999999999999999ull);
    for (long f = 0; f <= 15; ++f) {
        std::vector<std::uint64_t> ms = {0, 1, 5, 9, 10, (1u << 24) - 1, 1u << 24, 9999999, 16777215, 390625,
                                         1953125, 9765625, 48828125 % (1u << 24)};
        for (int i = 0; i < (f <= 8 ? 60000 : 5000); ++i)
            ms.push_back(i % 4 == 3 ? large(rng) : small(rng));
        for (const std::uint64_t m : ms) {
            std::string t = std::to_string(m);
            if (f > 0) {
                if (static_cast<long>(t.size()) <= f)
                    t.insert(0, static_cast<std::size_t>(f + 1) - t.size(), '0');
                t.insert(t.size() - static_cast<std::size_t>(f), ".");
            }
            double d = 0;
            ASSERT_EQ(std::from_chars(t.data(), t.data() + t.size(), d).ec, std::errc()) << t;
            ASSERT_EQ(bits(decimalValue(m, f, false)), bits(static_cast<float>(d))) << t;
            ASSERT_EQ(bits(decimalValue(m, f, true)), bits(static_cast<float>(-d))) << "-" << t;
        }
    }
}

// Rounding as std::round rounds, bit for bit: halves away from zero, the
// sign of a zero kept, whole numbers beyond 2^23 and infinities as they are.
TEST(TextScans, RoundingIsThatOfTheLibrary)
{
    std::vector<float> ys = {0.0f, -0.0f, 0.5f, -0.5f, 0.49999997f, -0.49999997f, 1.5f, -2.5f, 0.50000006f,
                             8388607.5f, -8388607.5f, 8388608.0f, 16777216.0f, 16777218.0f, 1e10f, -4.6e18f,
                             1e-30f, -1e-45f, 16777215.0f, -16777215.0f, 4503599627370496.0f,
                             std::numeric_limits<float>::max(), -std::numeric_limits<float>::infinity()};
    std::mt19937 rng(9);
    std::uniform_int_distribution<std::uint32_t> any;
    for (int i = 0; i < 200000; ++i) {
        const float y = std::bit_cast<float>(any(rng));
        if (std::isfinite(y))
            ys.push_back(y);
        ys.push_back(static_cast<float>(static_cast<int>(any(rng) % 4000000) - 2000000) / 2.0f); // halves
        ys.push_back(static_cast<float>(any(rng) % 100000000) / 1000.0f * 1000.0f);             // as readers make them
    }
    for (const float y : ys)
        ASSERT_EQ(bits(roundHalfAway(y)), bits(std::round(y))) << y;
}

// Lines of random words with runs of every separator between them.
std::vector<std::string> randomLines()
{
    const std::vector<std::string> texts = numberTexts();
    std::mt19937 rng(5);
    std::uniform_int_distribution<std::size_t> pick(0, texts.size() - 1);
    std::uniform_int_distribution<int> count(0, 40), gap(0, 5);
    const char *gaps[] = {" ", "\t", ",", ";", "  \t", " , ;"};
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i) {
        std::string l = gap(rng) == 0 ? " " : "";
        for (int n = count(rng); n > 0; --n) {
            l += texts[pick(rng)];
            l += gaps[gap(rng)];
        }
        lines.push_back(l);
    }
    return lines;
}

TEST(TextScans, WordsOfALineReadAsSplitWordsAndWordToFloatReadThem)
{
    std::vector<std::string_view> words;
    for (const std::string &line : randomLines()) {
        splitWords(line, words);
        // As words.
        textscan::Words asWords(line);
        std::string_view w;
        for (std::string_view want : words) {
            ASSERT_TRUE(asWords.next(w)) << "\"" << line << "\"";
            ASSERT_EQ(w, want) << "\"" << line << "\"";
        }
        ASSERT_FALSE(asWords.next(w)) << "\"" << line << "\"";
        // As numbers, each word in turn.
        textscan::Words asNumbers(line);
        for (std::string_view want : words) {
            float ref = -7.0f, got = -7.0f;
            const bool okRef = wordToFloat(want, ref);
            ASSERT_EQ(asNumbers.number(got), okRef) << "\"" << want << "\" in \"" << line << "\"";
            ASSERT_EQ(bits(got), bits(ref)) << "\"" << want << "\" in \"" << line << "\"";
        }
        float none = -7.0f;
        ASSERT_FALSE(asNumbers.number(none));
        ASSERT_EQ(none, -7.0f);
    }
}

TEST(TextScans, SeparatorsFoundAsMemchrFindsThem)
{
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> len(0, 300), byte(0, 5);
    const char alphabet[] = {'\t', ',', 'a', '1', ' ', '.'};
    for (int i = 0; i < 2000; ++i) {
        std::string line;
        for (int n = len(rng); n > 0; --n)
            line += alphabet[byte(rng)];
        for (const char sep : {'\t', ','})
            for (const std::size_t room : {std::size_t{0}, std::size_t{70}}) {
                const InBlock in(line, std::string(room, sep));
                textscan::SeparatorScan scan(in.b, in.e, in.limit, sep);
                std::size_t from = 0;
                for (;;) {
                    const void *hit = std::memchr(line.data() + from, sep, line.size() - from);
                    const std::size_t want = hit ? static_cast<std::size_t>(static_cast<const char *>(hit) - line.data())
                                                 : line.size();
                    ASSERT_EQ(scan.next(), want) << "\"" << line << "\"";
                    if (!hit)
                        break;
                    from = want + 1;
                }
            }
    }
}

// Plain decimals of every length, other forms of a number among them.
std::string randomNumberText(std::mt19937 &rng)
{
    static const char *others[] = {"1e2", "2.5E-1", "+3", "7.", ".25", "-0", "0.30000000000000004",
                                   "1234567890123456", "16777217", " 4.5 "};
    std::uniform_int_distribution<int> kind(0, 12), digits(1, 9), d10(0, 9);
    const int k = kind(rng);
    if (k < 10 && kind(rng) == 0)
        return others[k];
    std::string s = k == 10 ? "-" : "";
    for (int n = digits(rng); n > 0; --n)
        s += static_cast<char>('1' + d10(rng) % 9);
    if (k != 11) {
        s += '.';
        for (int n = digits(rng); n > 0; --n)
            s += static_cast<char>('0' + d10(rng));
    }
    return s;
}

// Random number texts in the fields of real files: the readings hold what
// the plain readers make of each text.
class TextScanFiles : public ::testing::Test
{
protected:
    void SetUp() override { Vari.reset(); }
    void TearDown() override { Vari.reset(); }

    ScriptedPrompter sp;
    PrompterScope scope{&sp};
    r2d::ScratchDir dir;
};


TEST_F(TextScanFiles, GeneralArrayValuesAreThoseOfWordToFloat)
{
    std::mt19937 rng(21);
    const long n = 400;
    std::vector<std::string> lines = {"random values", "1.0", "11", "0", "Type of measurement", "0",
                                      std::to_string(n), "2", "1", "Chargeability", "mV/V", "0.12,1.0"};
    std::vector<std::vector<std::string>> texts;
    const char *gaps[] = {" ", "\t", ",", "  ", " ; "};
    for (long i = 0; i < n; ++i) {
        // x and z of A, B, M and N, resistivity, chargeability; x apart.
        std::vector<std::string> f;
        for (int e = 0; e < 4; ++e) {
            f.push_back(std::to_string(10 * i + 3 * e) + "." + std::to_string(rng() % 1000));
            f.push_back(randomNumberText(rng));
        }
        f.push_back(randomNumberText(rng));
        f.push_back(randomNumberText(rng));
        std::string l = "4";
        for (const std::string &t : f)
            l += gaps[rng() % 5] + t;
        lines.push_back(l);
        texts.push_back(f);
    }
    lines.insert(lines.end(), {"0", "0", "0", "0"});
    ASSERT_TRUE(r2d::load(dir.write("random.dat", lines), false)) << sp.last();
    ASSERT_EQ(Vari.Ndata, n);
    // The word of the text (blanks around it separate words).
    auto value = [](std::string t) {
        t.erase(0, t.find_first_not_of(' '));
        t.erase(t.find_last_not_of(' ') + 1);
        float v = 0;
        EXPECT_TRUE(wordToFloat(t, v)) << t;
        return v;
    };
    for (long k = 1; k <= n; ++k) {
        const tData1 &r = Vari.Data[k];
        const std::vector<std::string> &f = texts[static_cast<std::size_t>(r.nDatai - 1)];
        // The data set holds the positions as the classification turns
        // them (a reading may be reversed): compared as sets of places.
        const float xs[4] = {value(f[0]), value(f[2]), value(f[4]), value(f[6])};
        for (const float x : {r.xA, r.xB, r.xM, r.xN}) {
            if (isAbsent(x))
                continue;
            EXPECT_TRUE(bits(x) == bits(xs[0]) || bits(x) == bits(xs[1]) || bits(x) == bits(xs[2]) ||
                        bits(x) == bits(xs[3]))
                << "reading " << r.nDatai << ": " << x;
        }
        EXPECT_EQ(bits(r.Eta_A), bits(value(f[9]))) << "reading " << r.nDatai << ": " << f[9];
    }
}

class TextScanAbem : public synth::AbemReaderTest
{
};

TEST_F(TextScanAbem, ExportValuesAreThoseOfStrToReal)
{
    std::mt19937 rng(8);
    const long n = 300;
    std::string text = "IP_WindowSecList: 0.01 0.02 0.04\r\n"
                       "ID\tTime\tA(x)\tB(x)\tM(x)\tN(x)\tU(V)\tI(mA)\tApp.R(Ohmm)\tVar(%)\tIP #1(mV/V)\tIP #2(mV/V)"
                       "\tIP #3(mV/V)\tNote\r\n";
    std::vector<std::vector<std::string>> texts;
    for (long i = 0; i < n; ++i) {
        // U, I, resistivity, the variation, three windows; dipole-dipole.
        std::vector<std::string> f;
        for (int k = 0; k < 7; ++k)
            f.push_back(randomNumberText(rng));
        f[3] = std::to_string(rng() % 100) + "." + std::to_string(rng() % 10);
        const long x = 4 * i;
        text += std::to_string(i + 1) + "\t10:00:" + std::to_string(i % 60) + "\t" + std::to_string(x) + "\t" +
                std::to_string(x + 1) + "\t" + std::to_string(x + 2) + "\t" + std::to_string(x + 3);
        for (const std::string &t : f)
            text += "\t" + t;
        text += "\tnote " + std::to_string(i) + "\r\n";
        texts.push_back(f);
    }
    ASSERT_TRUE(read(iDataABEM, write("random.txt", text))) << sp.last();
    ASSERT_EQ(Vari.Ndata, n);
    auto value = [](const std::string &t) {
        float v = 0;
        EXPECT_TRUE(StrToReal(t, v)) << t;
        return v;
    };
    for (long k = 1; k <= n; ++k) {
        const tData1 &r = Vari.Data[k];
        const std::vector<std::string> &f = texts[static_cast<std::size_t>(r.nDataPro - 1)];
        EXPECT_EQ(bits(r.Vdata), bits(value(f[0]) * 1000.0f)) << "reading " << r.nDataPro << ": " << f[0];
        EXPECT_EQ(bits(r.Idata), bits(value(f[1]))) << "reading " << r.nDataPro << ": " << f[1];
        EXPECT_EQ(bits(r.Rho_A), bits(value(f[2]))) << "reading " << r.nDataPro << ": " << f[2];
        EXPECT_EQ(bits(r.er_real), bits(std::fabs(value(f[3])))) << "reading " << r.nDataPro << ": " << f[3];
        for (int w = 0; w < 3; ++w)
            EXPECT_EQ(bits(r.IPtime[w + 1]), bits(value(f[static_cast<std::size_t>(4 + w)])))
                << "reading " << r.nDataPro << ": " << f[static_cast<std::size_t>(4 + w)];
    }
}

} // namespace
