// ZZ resistivity-imaging input files, written line by line here.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "import/zz_inp.h"
#include "scala_zz_support.h"

namespace {

// Tests the ZZ input reader by writing files described by ZZFile, loading them through the reader
// fixture and checking the data set, the electrode tables ElZZ and keyElZZ, and the prompter's
// messages. ZZFile holds editable electrode and reading lines, plus optional count lines and a raw
// tail; lines() wraps them in a fixed eight-line header and text() joins them with CRLF. Expected
// apparent resistivities are rebuilt with factor4. Each refusal case expects exactly one message,
// of a given text and kind, and then runs expectEmpty.
constexpr double TwoPi = 6.283185307179586;

// The lines of a ZZ file: six header lines, the electrode block from line
// 8, the count block and the readings. Line numbers of the file:
// 8 "electrode coordinates:", 9 the count, 10.. the electrodes, then
// "Ntotal data pts", the count, a heading and the readings.
struct ZZFile
{
    // Six electrodes 5 m apart, x from 0 to 25, in the header's order N X Y Z flag; a flag of 0
    // leaves an electrode usable, while 1 marks it bad, as FlaggedElectrodeMarksItsReadingsBad
    // shows.
    std::vector<std::string> electrodes = {"1 0.0 0 100 0", "2 5.0 0 100 0", "3 10.0 0 100 0",
                                           "4 15.0 0 100 0", "5 20.0 0 100 0", "6 25.0 0 100 0"};
    // Fields are A B M N R. The first reading is Wenner with a = 5 (x 0, 15, 5, 10), and the third
    // has B = -1, which the reader takes as pole-dipole.
    std::vector<std::string> readings = {"1 4 2 3 12.5", "2 5 3 4 10", "1 -1 2 3 4.0"};
    std::string count;    // electrode count line (default: the number of electrode lines)
    std::string nData;    // reading count line (default: the number of reading lines)
    std::string tail;     // appended after the readings

    std::vector<std::string> lines() const
    {
        std::vector<std::string> l = {"UNIV-ZZ 2D imaging input", "line 7", "date 2026-05-04", "", "x y z",
                                      "remark", "\t", "  electrode coordinates:  N X Y Z flag"};
        l.push_back(count.empty() ? std::to_string(electrodes.size()) : count);
        l.insert(l.end(), electrodes.begin(), electrodes.end());
        l.push_back("Ntotal data pts");
        l.push_back(nData.empty() ? std::to_string(readings.size()) + " 0" : nData);
        l.push_back("A B M N R");
        l.insert(l.end(), readings.begin(), readings.end());
        return l;
    }
    // The tail is appended after the last CRLF exactly as given, so it supplies its own line ends.
    std::string text() const
    {
        std::string t;
        for (const std::string &s : lines())
            t += s + "\r\n";
        return t + tail;
    }
    // File line number of reading r (1-based) and of electrode line k.
    long readingLine(long r) const { return 8 + 1 + static_cast<long>(electrodes.size()) + 3 + r; }
    // With the default six electrodes, readingLine(2) = 8+1+6+3+2 = 20 and electrodeLine(4) = 13.
    // Both follow the layout lines() builds, so changing the header length shifts every expected
    // line number.
    long electrodeLine(long k) const { return 9 + k; }
};

class ZZTest : public readtest::ReaderFixture
{
protected:
    std::string write(const ZZFile &f, const std::string &name = "line.inp") { return textFile(name, f.text()); }
};

// Geometric factor 2π / (1/AM − 1/BM − 1/AN + 1/BN), with distances taken as absolute x
// differences. For A=0, B=15, M=5, N=10 the sum is 0.2−0.0667−0.0667+0.2... more precisely
// 1/5−1/10−1/10+1/5 = 0.2, giving 10π, which equals Wenner's 2π·5.
double factor4(double a, double b, double m, double n)
{
    return TwoPi / (1 / std::fabs(a - m) - 1 / std::fabs(b - m) - 1 / std::fabs(a - n) + 1 / std::fabs(b - n));
}

// Readings are matched by nDataPro rather than by index, because the order in Vari.Data may differ
// from the file. The file's R lands in Vdata while Idata is 1.
TEST_F(ZZTest, ReadingsTakeTheElectrodePositionsAndTheResistance)
{
    ZZFile f;
    ASSERT_TRUE(load(iZZres, {write(f)}));
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    ASSERT_EQ(Vari.Ndata, 3);
    EXPECT_EQ(Vari.Status, 3.5f);
    EXPECT_TRUE(Vari.ReadOnly);
    EXPECT_EQ(Vari.KeyIP, 0);
    EXPECT_FALSE(Vari.KeySP);
    EXPECT_FLOAT_EQ(ElZZ[4], 15.0f);
    EXPECT_TRUE(keyElZZ[4]);

    // Readings in file order (nDataPro), whatever the grouping.
    for (long i = 1; i <= 3; ++i) {
        const tData1 &d = Vari.Data[i];
        SCOPED_TRACE(d.nDataPro);
        EXPECT_EQ(d.Idata, 1.0f);
        EXPECT_EQ(d.er, 0);
        switch (d.nDataPro) {
        case 1:   // Wenner a = 5 m: 2 pi a R
            EXPECT_EQ(d.nElectrodes, 4);
            EXPECT_FLOAT_EQ(d.Vdata, 12.5f);
            EXPECT_NEAR(d.Rho_A, TwoPi * 5 * 12.5, 1e-3);
            EXPECT_NEAR(d.Rho_A, 12.5 * factor4(0, 15, 5, 10), 1e-3);
            EXPECT_EQ(d.KeyArr1, 3);
            break;
        case 2:
            EXPECT_FLOAT_EQ(d.Vdata, 10.0f);
            EXPECT_NEAR(d.Rho_A, 10 * factor4(5, 20, 10, 15), 1e-3);
            break;
        case 3:   // B = -1: pole-dipole A = 0, M = 5, N = 10
            EXPECT_EQ(d.nElectrodes, 3);
            EXPECT_FLOAT_EQ(d.Vdata, 4.0f);
            // The pole-dipole factor is 2π / (1/AM − 1/AN) = 2π / (0.2 − 0.1) = 20π, so Rho_A ≈ 4
            // · 62.83 ≈ 251.3.
            EXPECT_NEAR(d.Rho_A, 4.0 * TwoPi / (1.0 / 5 - 1.0 / 10), 1e-3);
            EXPECT_TRUE(d.KeyArr1 == 4 || d.KeyArr1 == 5) << int(d.KeyArr1);
            break;
        default: ADD_FAILURE() << "reading number " << d.nDataPro;
        }
    }
}

TEST_F(ZZTest, FlaggedElectrodeMarksItsReadingsBad)
{
    ZZFile f;
    f.electrodes[2] = "3 10.0 0 100 1";   // electrode 3 flagged
    // Readings 1 and 3 use the flagged electrode 3. Reading 2 repeats electrode 6 instead. Only
    // reading 4 (x 15, 0, 20, 25) stays good.
    f.readings = {"1 4 2 3 12.5", "4 6 5 6 3", "3 -1 4 5 2", "4 1 5 6 -7"};
    // (4 6 5 6 uses electrode 6 twice: no geometric factor.)
    ASSERT_TRUE(load(iZZres, {write(f)}));
    EXPECT_FALSE(keyElZZ[3]);
    ASSERT_EQ(Vari.Ndata, 4);
    for (long i = 1; i <= 4; ++i) {
        const tData1 &d = Vari.Data[i];
        SCOPED_TRACE(d.nDataPro);
        if (d.nDataPro == 4) {
            // A good reading keeps the sign of its resistance.
            EXPECT_EQ(d.er, 0);
            EXPECT_NEAR(d.Rho_A, -7 * factor4(15, 0, 20, 25), 1e-3);
            EXPECT_LT(d.Rho_A, 0);
        } else {
            EXPECT_EQ(d.er, 100);
            EXPECT_EQ(d.Rho_A, 0.0f);
        }
    }
}

// The two loads are compared with FileName and FileList copied over first, since the file names
// differ on purpose.
TEST_F(ZZTest, EmptyAndTabLedLinesAtTheEndAreIgnored)
{
    ZZFile f;
    ASSERT_TRUE(load(iZZres, {write(f)}));
    const tLoadedSet plain = Vari.loaded();
    Vari.reset();
    f.tail = "\r\n\tcomment after the data\r\n\r\n\t\r\n";
    ASSERT_TRUE(load(iZZres, {write(f, "tail.inp")}));
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    tLoadedSet withTail = Vari.loaded();
    withTail.FileName = plain.FileName;
    withTail.FileList = plain.FileList;
    EXPECT_TRUE(withTail == plain);
}

TEST_F(ZZTest, RefusalsNameWhatIsWrongAndTheLine)
{
    // The message kind defaults to Error. Only the data-point limit case expects Information.
    struct Case { const char *name; ZZFile f; std::string text; Prompter::Kind kind = Prompter::Error; };
    std::vector<Case> cases;
    auto add = [&cases](const char *name, ZZFile f, std::string text, Prompter::Kind kind = Prompter::Error) {
        cases.push_back({name, std::move(f), std::move(text), kind});
    };
    ZZFile base;
    const long r2 = base.readingLine(2);
    {
        ZZFile f;
        // ZZFile cannot change its header, so the loop replaces this case's first line with "UNIV
        // ZZ" (when i == 0).
        add("no UNIV", f, "Text \"UNIV\" is not found");   // its line 1 is changed below
    }
    {
        ZZFile f;
        f.count = "65";
        for (int k = 7; k <= 65; ++k)
            f.electrodes.push_back(std::to_string(k) + " 1 0 0 0");
        add("65 electrodes", f, "Too many electrodes in data.\r\nMaximal number - 64");
    }
    {
        ZZFile f;
        f.electrodes[3] = "4 15.0x 0 100 0";
        add("x not a number", f, "Error in X coordinate. Line: " + std::to_string(base.electrodeLine(4)));
    }
    {
        ZZFile f;
        f.count = "six";
        add("electrode count", f, "Error in number of electrodes. Line: 9");
    }
    {
        ZZFile f;
        f.electrodes[1] = "2.5 5.0 0 100 0";
        add("electrode number not an integer", f, "Error in electrode number. Line: 11");
    }
    {
        ZZFile f;
        f.electrodes[1] = "65 5.0 0 100 0";
        add("electrode number beyond 64", f, "Error in electrode number. Line: 11");
    }
    {
        ZZFile f;
        f.count = "7";
        // The "Ntotal data pts" line is taken as electrode 7.
        add("fewer electrode lines", f, "Error in electrode number. Line: 16");
    }
    {
        ZZFile f;
        f.electrodes.push_back("7 30 0 100 0");
        add("no Ntotal line", f, "Text \"Ntotal data pts\" is not found");
        cases.back().f.count = "6";
    }
    {
        ZZFile f;
        f.nData = "3.5";
        add("data count", f, "Error in number of data points. Line: 17");
    }
    {
        ZZFile f;
        f.nData = "4";
        // Three readings against a count of 4 leave reading 4 missing on readingLine(4) = 21.
        add("fewer data lines", f, "Data point 4 of 4 is missing. Line: " + std::to_string(base.readingLine(4)));
    }
    {
        ZZFile f;
        f.nData = "200001";
        add("beyond nMax", f, "Too many data points\r\nMaximal data point number is 200000", Prompter::Information);
    }
    {
        ZZFile f;
        f.nData = "0";
        add("no data", f, "No valid data.");
    }
    {
        ZZFile f;
        f.readings[1] = "2 9 3 4 10";
        add("unlisted electrode", f, "Electrode 9 is not in the electrode list. Line: " + std::to_string(r2));
    }
    {
        ZZFile f;
        f.readings[1] = "2 5 3 65 10";
        add("electrode 65 in a reading", f, "Error in electrode number. Line: " + std::to_string(r2));
    }
    {
        ZZFile f;
        f.readings[1] = "-1 5 3 4 10";
        add("A = -1", f, "Error in electrode number. Line: " + std::to_string(r2));
    }
    {
        ZZFile f;
        f.readings[1] = "2 5 3.0 4 10";
        add("electrode number 3.0", f, "Error in electrode number. Line: " + std::to_string(r2));
    }
    {
        ZZFile f;
        f.readings[1] = "2 5 3 4 ten";
        add("resistance", f, "Error in resistance. Line: " + std::to_string(r2));
    }
    // Each number is in range, what is computed from them is not.
    {
        ZZFile f;
        // Reading 2's factor is 10π ≈ 31.4, and 1e38 × 31.4 ≈ 3.1e39, which is above the
        // single-precision maximum of about 3.4e38.
        f.readings[1] = "2 5 3 4 1e38";
        add("resistance times factor", f, "Apparent resistivity is out of range in line " + std::to_string(r2));
    }
    {
        ZZFile f;
        // Each coordinate fits in a float, but their difference of 6e38 does not.
        f.electrodes[4] = "5 -3e38 0 100 0";
        f.electrodes[5] = "6 3e38 0 100 0";
        f.readings[1] = "5 6 2 3 10";
        add("spacing", f, "Electrode spacing is out of range in line " + std::to_string(r2));
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        sp.clear();
        Vari.Status = 1;
        std::string text = c.f.text();
        if (i == 0)
            text = "UNIV ZZ" + text.substr(text.find("\r\n"));
        EXPECT_FALSE(readOne(iZZres, textFile("bad.inp", text))) << c.name;
        ASSERT_EQ(sp.shown.size(), 1u) << c.name << ": " << sp.last();
        EXPECT_EQ(sp.shown[0].text, c.text) << c.name;
        EXPECT_EQ(sp.shown[0].kind, c.kind) << c.name;
        expectEmpty(c.name);
    }
}

TEST_F(ZZTest, CoordinatesMarkerIsSoughtFromLineSeven)
{
    // The marker on line 5 only: not found.
    std::vector<std::string> l = ZZFile().lines();
    std::swap(l[4], l[7]);
    std::string text;
    for (const std::string &s : l)
        text += s + "\r\n";
    EXPECT_FALSE(readOne(iZZres, textFile("early.inp", text)));
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Text \"electrode coordinates:\" is not found"});
}

// A second file that refers to electrode 9 without listing it is refused. After that refusal,
// ElZZ[9] is 0 and keyElZZ[9] is false, so the first file's entries are not kept.
TEST_F(ZZTest, AnElectrodeOfAnEarlierFileIsNotTakenOver)
{
    ZZFile first;
    first.electrodes.push_back("9 40.0 0 100 0");
    first.readings.push_back("1 9 2 3 1");
    ASSERT_TRUE(readOne(iZZres, write(first, "a.inp")));
    EXPECT_FLOAT_EQ(ElZZ[9], 40.0f);
    ZZFile second;
    second.readings[2] = "1 9 2 3 1";
    EXPECT_FALSE(readOne(iZZres, write(second, "b.inp")));
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Electrode 9 is not in the electrode list. Line: " +
                                                   std::to_string(second.readingLine(3))});
    EXPECT_EQ(ElZZ[9], 0.0f);
    EXPECT_FALSE(keyElZZ[9]);
}

TEST_F(ZZTest, CutOrGarbledFilesGiveOneMessage)
{
    const std::string whole = ZZFile().text();
    // Offsets inside the header, the electrode list, the count block and
    // the readings (before the last one).
    const std::size_t cuts[] = {0, 3, 40, whole.find("electrode coordinates:") + 5, whole.find("3 10.0"),
                                whole.find("Ntotal") + 3, whole.find("A B M N"), whole.find("2 5 3 4")};
    for (std::size_t at : cuts) {
        sp.clear();
        EXPECT_FALSE(readOne(iZZres, textFile("cut.inp", whole.substr(0, at)))) << at;
        EXPECT_EQ(sp.shown.size(), 1u) << at << ": " << sp.last();
        expectEmpty(std::to_string(at));
    }
    // Garbled: bytes of every value, no line ends.
    std::string junk;
    for (int k = 0; k < 2000; ++k)
        junk += static_cast<char>((k * 37 + 11) % 256);
    sp.clear();
    EXPECT_FALSE(readOne(iZZres, textFile("junk.inp", junk)));
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Text \"UNIV\" is not found"});
}

TEST_F(ZZTest, RefusedAppendLeavesTheLoadedDataAsTheyWere)
{
    ASSERT_TRUE(load(iZZres, {write(ZZFile(), "a.inp")}));
    const tLoadedSet before = Vari.loaded();
    ZZFile bad;
    // N is "x", so reading 3 is refused as an electrode number error on readingLine(3) = 21.
    // Passing true as the third argument to load makes this an append, and the test checks that
    // the loaded set stays equal to the earlier one.
    bad.readings[2] = "1 2 3 x 5";
    load(iZZres, {write(bad, "b.inp")}, true);
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Error in electrode number. Line: " +
                                                   std::to_string(bad.readingLine(3))});
    EXPECT_TRUE(Vari.loaded() == before);
}

} // namespace
