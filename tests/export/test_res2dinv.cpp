// Res2dInv writers: every file is compared with a hand-checked expected
// text and read back by a small parser of the format, so that the declared
// number of data, the blocks and the values agree.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/crlf.h"
#include "support/temp_dir.h"
#include "datamodel/Derive.h"
#include "datamodel/IPwindows.h"
#include "export/res2dinv.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "support/synthetic.h"

namespace {

using synth::q4;
using synth::Reading;

// Tests the Res2dInv writers: usual, general, borehole, IP, time-lapse, extract, ie2dp, old grid
// and control-reading exports. Each test loads synthetic readings into the global Vari data set,
// runs a writer into a temporary folder and compares the file with a CR LF joined list of expected
// lines. parse() then reads the same text back, checking that the declared data count matches the
// rows and that the file ends with the six "0" lines held in SixZeros. The fixture resets Vari,
// the data set and the IP windows before each test and routes prompts to a ScriptedPrompter, so
// refusals are checked through prompts.texts() or prompts.last(). Tests that need several clean
// starts call SetUp() again mid-test.
const std::vector<std::string> SixZeros = {"0", "0", "0", "0", "0", "0"};

// Takes a by value so it can append b and return the result without touching the caller's list;
// used to put SixZeros after the expected lines.
std::vector<std::string> cat(std::vector<std::string> a, const std::vector<std::string> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Splits on whitespace and converts each word with StrToReal; a word that does not convert records
// a non-fatal failure but is still pushed, so the row keeps one entry per word.
std::vector<float> numbers(const std::string &line)
{
    std::istringstream in(line);
    std::vector<float> v;
    std::string w;
    while (in >> w) {
        float f = 0;
        EXPECT_TRUE(StrToReal(w, f)) << "not a number: " << w << " in \"" << line << "\"";
        v.push_back(f);
    }
    return v;
}

// A Res2dInv data file read back: header fields, blocks and data rows.
struct Parsed
{
    std::string title;
    float spacing = 0;
    // These three stay -1 unless a general form (type 11) header is read, so a test can tell a
    // usual file from one that wrote 0.
    int type = 0, subType = -1, resistance = -1, topoKey = -1;
    long nData = 0;
    // 0 means no chargeability block; 1 and 11 both have one, and only 11 has its window line kept
    // in windowLine.
    int ipFlag = 0;
    std::string ipUnit;
    std::vector<float> windowLine;
    // Stays 0 when the file has no "Time sequence data" section.
    long timeSets = 0;
    // One vector per data line, in file order; column positions differ by form, e.g. the value is
    // index 9 on a four-electrode general line.
    std::vector<std::vector<float>> rows;
    std::vector<std::vector<float>> topo; // topography block points (usual form)
};

// Walks the lines in the fixed order of the format: title, spacing, array type, then either the
// general header or the count and a "0" line, the IP flag and block, the optional time section,
// nData rows, an optional topography block and the trailer. All checks are non-fatal EXPECTs, so
// one malformed file reports every mismatch.
Parsed parse(const std::string &text)
{
    Parsed p;
    // Every line ends with CR LF; no lone LF or CR.
    EXPECT_EQ(text.size() >= 2 ? text.substr(text.size() - 2) : "", "\r\n");
    std::vector<std::string> L;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t e = text.find("\r\n", pos);
        // Text after the last CR LF has no terminator and is dropped; the end check above has
        // already failed for it.
        if (e == std::string::npos)
            break;
        std::string line = text.substr(pos, e - pos);
        // A lone CR or LF inside a line would mean mixed line endings.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
        L.push_back(line);
        pos = e + 2;
    }
    std::size_t i = 0;
    // Past the end, next() reports once and returns "0", so parsing goes on with harmless values
    // instead of indexing out of range.
    auto next = [&]() -> std::string {
        if (i >= L.size()) {
            ADD_FAILURE() << "file ends early";
            return "0";
        }
        return L[i++];
    };
    auto num = [&](const std::string &s) {
        float f = 0;
        EXPECT_TRUE(StrToReal(s, f)) << s;
        return f;
    };
    p.title = next();
    p.spacing = num(next());
    p.type = static_cast<int>(num(next()));
    // General form: sub type, a fixed caption line, the resistance flag, the data count and the
    // topography key all come before the IP flag; e.g. "11","0",caption,"0","2","2" reads as sub
    // type 0, resistivity, 2 data, key 2.
    if (p.type == 11) {
        p.subType = static_cast<int>(num(next()));
        EXPECT_EQ(next(), "Type of measurement (0=app.resistivity,1=resistance)");
        p.resistance = static_cast<int>(num(next()));
        p.nData = static_cast<long>(num(next()));
        p.topoKey = static_cast<int>(num(next()));
    } else {
        // Usual form: the count, then a line that must be "0".
        p.nData = static_cast<long>(num(next()));
        EXPECT_EQ(next(), "0");
    }
    p.ipFlag = static_cast<int>(num(next()));
    // With flag 1 the window line is the fixed text "0.20000,1.000000"; with 11 it is parsed, e.g.
    // "5 0.05 0.03 0.04 0.05 0.06 0.07 2 2" gives 9 numbers.
    if (p.ipFlag == 1 || p.ipFlag == 11) {
        EXPECT_EQ(next(), "Chargeability");
        p.ipUnit = next();
        std::string w = next();
        if (p.ipFlag == 1)
            EXPECT_EQ(w, "0.20000,1.000000");
        else
            p.windowLine = numbers(w);
    }
    // The time section is optional and is recognised only by its first line.
    if (i < L.size() && L[i] == "Time sequence data") {
        ++i;
        EXPECT_EQ(next(), "Number of time sections");
        p.timeSets = static_cast<long>(num(next()));
        EXPECT_EQ(next(), "Time unit");
        EXPECT_EQ(next(), "Hours");
        // N time sets give N-1 interval lines, the t-th holding "t.0", so 3 sets expect "1.0" then
        // "2.0".
        for (long t = 1; t < p.timeSets; ++t) {
            EXPECT_EQ(next(), "Second time section interval");
            EXPECT_EQ(next(), std::to_string(t) + ".0");
        }
    }
    for (long n = 0; n < p.nData; ++n)
        p.rows.push_back(numbers(next()));
    // What follows the data: six "0", after a topography block in the usual form.
    if (p.type != 11 && L.size() - i > 6) {
        next(); // topography key
        long nEl = static_cast<long>(num(next()));
        for (long k = 0; k < nEl; ++k)
            p.topo.push_back(numbers(next()));
        EXPECT_EQ(next(), "1");
    }
    // A wrong declared count leaves rows missing or extra lines here, so the trailer check catches
    // it.
    EXPECT_EQ(L.size() - i, 6u) << "declared number of data and data lines differ";
    while (i < L.size())
        EXPECT_EQ(next(), "0");
    return p;
}

// Fixture shared by every test below; prompts is declared before scope, so it is built first and
// outlives the PrompterScope that holds its address.
class Res2dInvTest : public ::testing::Test
{
protected:
    // Clears the global state that writers read and change; calling it again mid-test also assigns
    // a new temporary folder.
    void SetUp() override
    {
        Vari.reset();
        clearDataSet();
        resetIPwindows();
        dir = TempFolder("tolvane_res2d_");
    }
    void TearDown() override
    {
        // IP tests write the global IPwindow array, so it is reset on the way out as well.
        resetIPwindows();
    }
    // Full path of a file in the test's temporary folder.
    std::string path(const std::string &name) const { return (dir / name).string(); }
    static std::string read(const std::string &f) { return textfile::readAll(f); }

    ScriptedPrompter prompts;
    PrompterScope scope{&prompts};
    TempFolder dir;
};

// Four Wenner readings on electrodes 0..30 m, one bad (mark above the limit).
std::vector<Reading> wennerSet()
{
    // q4 takes A, B, M, N and the value, as the dipole-dipole comments below show for q4(0, 5, 15,
    // 20, 80).
    Reading bad = q4(5, 35, 15, 25, 99);
    // er = 50 is the mark above the limit; the expected files list only the first four readings
    // and declare 4 data.
    bad.er = 50;
    return {q4(0, 15, 5, 10, 100), q4(5, 20, 10, 15, 123.4567f), q4(10, 25, 15, 20, 87.5f), q4(0, 30, 10, 20, 150),
            bad};
}

} // namespace

// ---------------------------------------------------------------- usual form

TEST_F(Res2dInvTest, WennerProfileUsualForm)
{
    // The second argument is the status; Comment2 below notes what status 5 does with it.
    ASSERT_TRUE(synth::loadMeasured(wennerSet(), 5));
    tRes2dInput in;
    in.Comment1 = "Wenner line 1";
    in.Comment2 = "not used at status 5 with one subset";
    // Each row is x, spacing a and value; q4(0, 30, 10, 20) has a = 10, giving "0 10 150", and
    // 123.4567 is written with five figures as "123.46".
    const tRes2dResult r = Res2d_Converter(path("w.dat"), tRes2dMode::Usual, in);
    ASSERT_TRUE(r.Written);
    EXPECT_EQ(r.nData, 4);
    const std::string text = read(path("w.dat"));
    EXPECT_EQ(text, crlf(cat({"Wenner line 1", "2.500", "1", "4", "0", "0", "0 5 100", "5 5 123.46", "10 5 87.5",
                              "0 10 150"},
                             SixZeros)));
    const Parsed p = parse(text);
    ASSERT_EQ(p.rows.size(), 4u);
    // The rounded text reads back as 123.46, not the loaded 123.4567.
    EXPECT_FLOAT_EQ(p.rows[1][2], 123.46f);
    EXPECT_EQ(p.ipFlag, 0);
    // A clean export shows no prompt at all.
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(Res2dInvTest, TitleFromFileNameAndPendingShiftAppliedToWholeDataSet)
{
    ASSERT_TRUE(synth::loadMeasured(wennerSet(), 3.5f));
    Vari.FileName = "/data/line.dat";
    // With model refinement off, the same 5 m electrodes give spacing "5.000"; tests that leave it
    // on get "2.500".
    Vari.Options.ModelRefinement = false;
    // A pending shift of 10 m: the writer moves every x by it, so "0 5 100" becomes "10 5 100".
    Vari.ShiftX = 10;
    // Kept to check below that the shift also moves Pk.
    const float pk1 = Vari.Pk[1];
    tRes2dInput in;
    // With an empty Comment1 at status 3.5, the title is the file name, a space and Comment2.
    in.Comment2 = "north";
    const tRes2dResult r = Res2d_Converter(path("s.dat"), tRes2dMode::Usual, in);
    EXPECT_EQ(r.Comment1, "/data/line.dat"); // the empty first line gets the file's name
    EXPECT_EQ(read(path("s.dat")),
              crlf(cat({"/data/line.dat north", "5.000", "1", "4", "0", "0", "10 5 100", "15 5 123.46", "20 5 87.5",
                        "10 10 150"},
                       SixZeros)));
    // The shift is now part of every x, and the pending shift is 0.
    EXPECT_EQ(Vari.ShiftX, 0.0f);
    // Electrode 1 was at 0 and now stands at 10.
    EXPECT_FLOAT_EQ(Vari.El_All[1], 10);
    EXPECT_FLOAT_EQ(Vari.Pk[1], pk1 + 10);
    // Data is indexed from 1 to Ndata.
    for (long n = 1; n <= Vari.Ndata; ++n)
        EXPECT_GE(Vari.Data[n].xA, 10) << n; // every reading, bad ones too
    // A second export adds nothing more.
    Res2d_Converter(path("s2.dat"), tRes2dMode::Usual, in);
    EXPECT_EQ(read(path("s2.dat")), read(path("s.dat")));
}

TEST_F(Res2dInvTest, TitleFromANonAsciiFileNameIsLatinOne)
{
    ASSERT_TRUE(synth::loadMeasured(wennerSet(), 3.5f));
    Vari.FileName = "/data/M\xC3\xA4rz/line.bin"; // the file system's UTF-8
    const tRes2dResult r = Res2d_Converter(path("m.dat"), tRes2dMode::Usual, tRes2dInput());
    // The two-byte UTF-8 sequence of the name becomes one Latin-1 byte in both the result and the
    // file.
    EXPECT_EQ(r.Comment1, "/data/M\xE4rz/line.bin");
    const std::string text = read(path("m.dat"));
    // The title is everything before the first CR.
    EXPECT_EQ(text.substr(0, text.find('\r')), "/data/M\xE4rz/line.bin");
}

TEST_F(Res2dInvTest, ForwardPlusReversePoleDipoleIsType6WithReverseSign)
{
    ASSERT_TRUE(synth::loadMeasured(synth::poleDipole(6, 5, 2, false, 100), 5));
    // The appended set is the reverse pole-dipole with value 90; the two sets make two subsets.
    ASSERT_TRUE(synth::appendMeasured(synth::poleDipole(6, 5, 2, true, 90)));
    ASSERT_EQ(Vari.nFiles, 2);
    Vari.Options.ModelRefinement = false;
    // Forward plus reverse pole-dipole stays in the usual form, as type 6.
    EXPECT_FALSE(Res2dGeneralForm(tRes2dMode::Usual));
    EXPECT_EQ(Res2dDialogTitle(tRes2dMode::Usual), "Usual Res2dInv format");
    const tRes2dResult r = Res2d_Converter(path("pd.dat"), tRes2dMode::Usual, tRes2dInput());
    // With no comment given, the title joins the subset names with " + ".
    EXPECT_EQ(r.Comment1, "AMN + MNB");
    const std::string text = read(path("pd.dat"));
    // 14 rows: four with n = 1 and three with n = 2 for each direction; positions are padded to
    // width five.
    EXPECT_EQ(text, crlf(cat({"AMN + MNB", "5.000", "6", "14", "0", "0",
                              // forward: x of A, a = MN, n = AM / MN
                              "    0     5 1 100", "    5     5 1 100", "   10     5 1 100", "   15     5 1 100",
                              "    0     5 2 100", "    5     5 2 100", "   10     5 2 100",
                              // reverse: x of N, "-" before n = MB / MN
                              "    0     5 -1 90", "    5     5 -1 90", "   10     5 -1 90", "   15     5 -1 90",
                              "    0     5 -2 90", "    5     5 -2 90", "   10     5 -2 90"},
                             SixZeros)));
    EXPECT_EQ(parse(text).rows.size(), 14u);
}

// -------------------------------------------------------------- general form

TEST_F(Res2dInvTest, WennerPlusDipoleDipoleBecomesGeneralWithSubType0)
{
    // A Wenner and a dipole-dipole reading fall into two subsets, the second with key 6, which
    // forces the general form.
    ASSERT_TRUE(synth::loadMeasured({q4(0, 15, 5, 10, 100), q4(0, 5, 15, 20, 80)}, 5));
    ASSERT_EQ(Vari.nFiles, 2);
    ASSERT_EQ(Vari.DataList[2].KeyArray1, 6);
    EXPECT_TRUE(Res2dGeneralForm(tRes2dMode::Usual));
    EXPECT_EQ(Res2dDialogTitle(tRes2dMode::Usual), "General Res2dInv format");
    Res2d_Converter(path("g.dat"), tRes2dMode::Usual, tRes2dInput());
    const std::string text = read(path("g.dat"));
    // Each general line is the electrode count, then x and altitude per electrode (A, B, M, N
    // order), then the value.
    EXPECT_EQ(text, crlf(cat({"WennerA + ABMN", "2.500", "11", "0",
                              "Type of measurement (0=app.resistivity,1=resistance)", "0", "2", "2", "0",
                              "4 0.00 0 15.00 0 5.00 0 10.00 0 100", "4 0.00 0 5.00 0 15.00 0 20.00 0 80"},
                             SixZeros)));
    const Parsed p = parse(text);
    EXPECT_EQ(p.subType, 0);
    EXPECT_EQ(p.topoKey, 2);

    // "Save resistance": the header says so and the Wenner value is Rho_A / K
    // with K = 2 pi a = 31.4159.
    Vari.Options.SaveResistance = true;
    // KeyTopo 1 is written as the topography key instead of 2.
    Vari.KeyTopo = 1;
    Res2d_Converter(path("gr.dat"), tRes2dMode::General, tRes2dInput());
    const Parsed q = parse(read(path("gr.dat")));
    EXPECT_EQ(q.resistance, 1);
    EXPECT_EQ(q.topoKey, 1);
    ASSERT_EQ(q.rows.size(), 2u);
    // Index 9 is the value on a four-electrode line: 100 / 31.4159 = 3.1831.
    EXPECT_NEAR(q.rows[0][9], 100 / 31.4159265f, 1e-4);
}

TEST_F(Res2dInvTest, GeneralFormOfOneArrayNamesItsTypeAndMakesPoleDipole)
{
    ASSERT_TRUE(synth::loadMeasured({q4(0, 15, 5, 10, 100), q4(5, 20, 10, 15, 110)}, 5));
    Vari.Options.MakePoleDipole = true;
    // The fifth input field is 0 here; the borehole test uses it for the borehole x.
    Res2d_Converter(path("g1.dat"), tRes2dMode::General, tRes2dInput{"Wenner", "", 0, 0, 0});
    // Current electrode nearer the MN midpoint: A (7.5 - 0 = 7.5 = 15 - 7.5, the tie goes to A).
    EXPECT_EQ(read(path("g1.dat")),
              crlf(cat({"Wenner", "2.500", "11", "1", "Type of measurement (0=app.resistivity,1=resistance)", "0",
                        "2", "2", "0", "3 0.00 0 5.00 0 10.00 0 100", "3 5.00 0 10.00 0 15.00 0 110"},
                       SixZeros)));
}

TEST_F(Res2dInvTest, MakePoleDipoleWritesTheMeasuredResistance)
{
    // Dipole-dipole A 0, B 5, M 15, N 20: B is written as the current
    // electrode; the resistance is Rho_A / K of the four electrodes,
    // K = 2 pi / (1/15 - 1/20 - 1/10 + 1/15) = -376.99.
    ASSERT_TRUE(synth::loadMeasured({q4(0, 5, 15, 20, 80)}, 5));
    Vari.Options.MakePoleDipole = true;
    Vari.Options.SaveResistance = true;
    Res2d_Converter(path("pdr.dat"), tRes2dMode::General, tRes2dInput{"pd", "", 0, 0, 0});
    // Header: sub type 3, resistance 1, 1 datum, key 2; the value is 80 / -376.99 = -0.21221.
    EXPECT_EQ(read(path("pdr.dat")),
              crlf(cat({"pd", "2.500", "11", "3", "Type of measurement (0=app.resistivity,1=resistance)", "1", "1",
                        "2", "0", "3 5.00 0 15.00 0 20.00 0 -0.21221"},
                       SixZeros)));
}

TEST_F(Res2dInvTest, LargeAndSmallValuesKeepFiveFiguresInPlainDecimals)
{
    // A resistivity above 100,000 and, on a long dipole-dipole, a resistance
    // below 0.001 (K = -125349.5).
    ASSERT_TRUE(synth::loadMeasured({q4(0, 15, 5, 10, 110327.5f), q4(5, 20, 10, 15, 123.4567f)}, 5));
    Res2d_Converter(path("big.dat"), tRes2dMode::Usual, tRes2dInput{"big", "", 0, 0, 0});
    const std::string text = read(path("big.dat"));
    // 110327.5 is rounded to a whole number rather than written in exponent form.
    EXPECT_EQ(text, crlf(cat({"big", "2.500", "1", "2", "0", "0", "0 5 110328", "5 5 123.46"}, SixZeros)));
    EXPECT_FLOAT_EQ(parse(text).rows[0][2], 110328);

    // Starts again from an empty data set for the second case.
    SetUp();
    ASSERT_TRUE(synth::loadMeasured({q4(0, 5, 100, 105, 91.3122f)}, 5));
    Vari.Options.SaveResistance = true;
    Res2d_Converter(path("small.dat"), tRes2dMode::General, tRes2dInput{"small", "", 0, 0, 0});
    const std::string small = read(path("small.dat"));
    // -0.00072846 is 91.3122 / -125349.5 in plain decimals with five significant figures.
    EXPECT_NE(small.find("\r\n4 0.00 0 5.00 0 100.00 0 105.00 0 -0.00072846\r\n"), std::string::npos) << small;
    const Parsed p = parse(small);
    ASSERT_EQ(p.rows.size(), 1u);
    // The tolerance is half a unit in the fifth figure of the expected value.
    EXPECT_NEAR(p.rows[0][9], 91.3122 / -125349.5469, 5e-5 * 0.00072847);
}

// ----------------------------------------------------------------- topography

TEST_F(Res2dInvTest, TopographyBlockFromAltitudeTexts)
{
    ASSERT_TRUE(synth::loadMeasured({q4(0, 15, 5, 10, 100), q4(5, 20, 10, 15, 110)}, 5));
    // Five electrodes at 0, 5, 10, 15 and 20 m; AltiText[0] is a caption, then one text per
    // electrode.
    ASSERT_EQ(Vari.nEl_all, 5);
    // An altitude that is empty or no number is written as 0.
    Vari.AltiText = {" Alt", "0", "1.5", " 2 ", "abc", ""};
    tRes2dInput in{"topo", "", 0, 0, 0};
    Res2d_Converter(path("t.dat"), tRes2dMode::Usual, in);
    const std::string text = read(path("t.dat"));
    // After the rows: key "2", five electrodes, "x alt" per electrode, then "1" before the
    // trailer.
    EXPECT_EQ(text, crlf(cat({"topo", "2.500", "1", "2", "0", "0", "0 5 100", "5 5 110", "2", "5", "0 0",
                              "5 1.5", "10 2", "15 0", "20 0", "1"},
                             SixZeros)));
    const Parsed p = parse(text);
    ASSERT_EQ(p.topo.size(), 5u);
    EXPECT_FLOAT_EQ(p.topo[1][1], 1.5f);

    // The general form carries the altitudes in its lines.
    Res2d_Converter(path("tg.dat"), tRes2dMode::General, in);
    const Parsed g = parse(read(path("tg.dat")));
    ASSERT_EQ(g.rows.size(), 2u);
    // A at 0 and B at 15 have altitude 0, M at 5 has 1.5 and N at 10 has 2; no separate block
    // follows.
    EXPECT_EQ(g.rows[0], (std::vector<float>{4, 0, 0, 15, 0, 5, 1.5f, 10, 2, 100}));
    EXPECT_TRUE(g.topo.empty());

    // Altitude columns: the block only when two texts differ.
    struct Case { std::vector<std::string> alt; bool block; };
    // The third case shows that texts are compared, not values: "0" and "0.0" are equal numbers
    // but still give a block.
    const Case cases[] = {
        {{" Alt", "0", "0", "0", "0", "0"}, false},
        {{" Alt", "", "", "", "", ""}, false},
        {{" Alt", "0", "0.0", "0", "0", "0"}, true},
        {{" Alt", "3", "3", "3", "3", "3.5"}, true},
    };
    for (const Case &c : cases) {
        Vari.AltiText = c.alt;
        Res2d_Converter(path("tc.dat"), tRes2dMode::Usual, in);
        // c.alt[2] names the failing case in the message.
        EXPECT_EQ(!parse(read(path("tc.dat"))).topo.empty(), c.block) << c.alt[2];
    }
}

TEST_F(Res2dInvTest, BoreholeElectrodesStandAtTheBoreholeX)
{
    ASSERT_TRUE(synth::loadMeasured({q4(0, 15, 5, 10, 100)}, 5));
    // Altitudes of electrodes 0, 5, 10 and 15: 0, -5, -10 and 0.
    Vari.AltiText = {" Alt", "0", "-5", "-10", "0"};
    // The fifth field, 3, is the borehole x.
    tRes2dInput in{"bh", "", 0, 0, 3};
    // The borehole mode always writes the general form.
    EXPECT_TRUE(Res2dGeneralForm(tRes2dMode::Borehole));
    Res2d_Converter(path("b.dat"), tRes2dMode::Borehole, in);
    const Parsed p = parse(read(path("b.dat")));
    EXPECT_EQ(p.resistance, 1); // the borehole form writes resistances
    ASSERT_EQ(p.rows.size(), 1u);
    // A (alt 0) and B (alt 0) keep their x; M and N stand at x 3 with their depths.
    const std::vector<float> &r = p.rows[0];
    EXPECT_EQ(std::vector<float>(r.begin(), r.begin() + 9), (std::vector<float>{4, 0, 0, 15, 0, 3, -5, 3, -10}));
    // A resistance, not the loaded 100: 100 / (2 pi 5) = 3.1831.
    EXPECT_NEAR(r[9], 100 / 31.4159265f, 1e-4);
    EXPECT_FALSE(Vari.Options.SaveResistance); // the option is not left set
}

// ------------------------------------------------------------------------ IP

class Res2dInvIPTest : public Res2dInvTest
{
protected:
    void SetUp() override
    {
        Res2dInvTest::SetUp();
        // Two Wenner readings, each with chargeability 7.
        std::vector<Reading> rs = {q4(0, 15, 5, 10, 100), q4(5, 20, 10, 15, 110)};
        for (Reading &r : rs)
            r.eta = 7;
        ASSERT_TRUE(synth::loadMeasured(rs, 5));
        // Ten windows of 10, 20 … 100 ms after a 20 ms delay, with on and off times of 2.
        Vari.KeyIP = 1;
        Vari.nIPtimes = 10;
        Vari.Ton = 2;
        Vari.Toff = 2;
        IPwindow[0] = 20;
        for (long j = 1; j <= 10; ++j) {
            IPwindow[j] = 10.0f * j;
            for (long n = 1; n <= Vari.Ndata; ++n)
                Vari.Data[n].IPtime[j] = 1.5f * j + (n - 1);
        }
        // Fills IPtimes from the windows just set, before any export reads them.
        CalcCentreTimes(IPwindow, IPtimes, 10);
        in = {"ip", "", 3, 7, 0};
    }
    // Comment1 "ip" and window range 3 to 7, set in SetUp.
    tRes2dInput in;
};

TEST_F(Res2dInvIPTest, TenWindowsWithChosenRange3To7)
{
    // Windows 3 to 7 give five values per row: reading 1 has 4.5, 6, 7.5, 9 and 10.5.
    Res2d_Converter(path("ip.dat"), tRes2dMode::Usual, in);
    const std::string text = read(path("ip.dat"));
    // t0 = delay 20 + windows 1 and 2 (10 + 20) = 50 ms.
    EXPECT_EQ(text, crlf(cat({"ip", "2.500", "1", "2", "0", "11", "Chargeability", "mV/V",
                              "5 0.05 0.03 0.04 0.05 0.06 0.07 2 2", "0 5 100 4.5 6 7.5 9 10.5",
                              "5 5 110 5.5 7 8.5 10 11.5"},
                             SixZeros)));
    const Parsed p = parse(text);
    // 9 = count + t0 + five widths + on and off times.
    EXPECT_EQ(p.windowLine.size(), 9u);
    // x, a and value, then the five window values.
    EXPECT_EQ(p.rows[0].size(), 3u + 5u);
}

TEST_F(Res2dInvIPTest, IPOptionsAndCaption)
{
    // Each case sets the decay and removal options, the caption and the range, and gives the
    // expected header lines after the IP flag plus the first data line.
    struct Case { bool removeDecay, removeIP; std::string caption; long from, to; std::vector<std::string> block; std::string line1; };
    const Case cases[] = {
        {true, false, "mV/V", 3, 7, {"1", "Chargeability", "mV/V", "0.20000,1.000000"}, "0 5 100 7"},
        {false, true, "mV/V", 3, 7, {"0"}, "0 5 100"},
        {true, false, "&%", 3, 7, {"1", "Chargeability", "%", "0.20000,1.000000"}, "0 5 100 7"},
        // A reversed range means every window.
        {false, false, "msec", 8, 3,
         {"11", "Chargeability", "msec", "10 0.02 0.01 0.02 0.03 0.04 0.05 0.06 0.07 0.08 0.09 0.1 2 2"},
         "0 5 100 1.5 3 4.5 6 7.5 9 10.5 12 13.5 15"},
    };
    for (const Case &c : cases) {
        Vari.Options.RemoveIPdecay = c.removeDecay;
        Vari.Options.RemoveIPdata = c.removeIP;
        Vari.Options.IPcaption = c.caption;
        in.IPFrom = c.from;
        in.IPTo = c.to;
        Res2d_Converter(path("o.dat"), tRes2dMode::Usual, in);
        const std::string text = read(path("o.dat"));
        std::vector<std::string> head = {"ip", "2.500", "1", "2", "0"};
        // Only the header up to the IP block is compared; later lines are checked for the first
        // row alone.
        EXPECT_EQ(text.substr(0, crlf(cat(head, c.block)).size()), crlf(cat(head, c.block))) << c.caption;
        EXPECT_NE(text.find("\r\n" + c.line1 + "\r\n"), std::string::npos) << text;
        // Called for its own checks of count, blocks and trailer.
        parse(text);
    }
}

// ----------------------------------------------------------------- time-lapse

class Res2dInvTimeLapseTest : public Res2dInvTest
{
protected:
    // Three files of one Wenner array (four readings each), values by time.
    void load(const std::vector<int> &counts)
    {
        // The first n of four Wenner readings, with values rho to rho + 3.
        auto set = [](int n, float rho) {
            std::vector<Reading> all = {q4(0, 15, 5, 10, rho), q4(5, 20, 10, 15, rho + 1),
                                        q4(10, 25, 15, 20, rho + 2), q4(0, 30, 10, 20, rho + 3)};
            // Shortens the list when n is below 4, making files of unequal length.
            all.resize(static_cast<std::size_t>(n));
            return all;
        };
        ASSERT_TRUE(synth::loadMeasured(set(counts[0], 100), 5));
        for (std::size_t t = 1; t < counts.size(); ++t)
            ASSERT_TRUE(synth::appendMeasured(set(counts[t], 100 + 10.0f * static_cast<float>(t))));
        nameFiles(counts.size());
    }
    // One file per time set, readings as given.
    void loadSets(const std::vector<std::vector<Reading>> &sets)
    {
        ASSERT_TRUE(synth::loadMeasured(sets[0], 5));
        for (std::size_t t = 1; t < sets.size(); ++t)
            ASSERT_TRUE(synth::appendMeasured(sets[t]));
        nameFiles(sets.size());
    }
    // Replaces FileList with one name per file, "t1.dat - /d/" and so on.
    static void nameFiles(std::size_t n)
    {
        Vari.FileList.clear();
        for (std::size_t t = 0; t < n; ++t)
            Vari.FileList.push_back("t" + std::to_string(t + 1) + ".dat - /d/");
    }
};

TEST_F(Res2dInvTimeLapseTest, ThreeTimes)
{
    load({4, 4, 4});
    ASSERT_EQ(Vari.nFiles, 3);
    EXPECT_EQ(Res2dDialogTitle(tRes2dMode::TimeLapse), "Usual Res2dInv format (time-lapse data)");
    const tRes2dResult r = aTimeLapseExecute(path("tl.dat"), tRes2dInput{"tl", "", 0, 0, 0});
    ASSERT_TRUE(r.Written);
    const std::string text = read(path("tl.dat"));
    // Three sections give two interval lines, "1.0" and "2.0" hours; each row holds x, a and one
    // value per time.
    EXPECT_EQ(text, crlf(cat({"tl", "2.500", "1", "4", "0", "0", "Time sequence data",
                              "Number of time sections", "3", "Time unit", "Hours", "Second time section interval",
                              "1.0", "Second time section interval", "2.0", "0 5 100 110 120", "5 5 101 111 121",
                              "10 5 102 112 122", "0 10 103 113 123"},
                             SixZeros)));
    EXPECT_EQ(parse(text).timeSets, 3);
    // The time-set counts were set for the export only.
    EXPECT_EQ(Vari.nTime, 0);
    EXPECT_EQ(Vari.nTimeFiles, 0);
    EXPECT_EQ(Vari.TimeLength, 0);
}

TEST_F(Res2dInvTimeLapseTest, TwoArraysPerTimeSetInGeneralForm)
{
    // Each file holds a Wenner and a dipole-dipole subset.
    auto file = [](float rho) { return std::vector<Reading>{q4(0, 15, 5, 10, rho), q4(5, 20, 10, 15, rho + 1),
                                                            q4(0, 5, 15, 20, rho + 2)}; };
    ASSERT_TRUE(synth::loadMeasured(file(100), 5));
    ASSERT_TRUE(synth::appendMeasured(file(200)));
    ASSERT_TRUE(synth::appendMeasured(file(300)));
    ASSERT_EQ(Vari.nFiles, 6);
    // Only the first entry carries the " - /d/" part.
    Vari.FileList = {"t1.dat - /d/", "t2.dat", "t3.dat", "t4.dat", "t5.dat", "t6.dat"};
    EXPECT_EQ(Res2dDialogTitle(tRes2dMode::TimeLapse), "General Res2dInv format (time-lapse data)");
    aTimeLapseExecute(path("tl2.dat"), tRes2dInput());
    const Parsed p = parse(read(path("tl2.dat")));
    // At status 5 the title names the time sets: subsets 1, 2 x 2 and 3 x 2.
    EXPECT_EQ(p.title, "t1 + t4 + t6");
    EXPECT_EQ(p.type, 11);
    EXPECT_EQ(p.subType, 0);
    EXPECT_EQ(p.timeSets, 3);
    ASSERT_EQ(p.rows.size(), 3u);
    // The dipole-dipole reading with its value from each time set: 102, 202 and 302.
    EXPECT_EQ(p.rows[2], (std::vector<float>{4, 0, 0, 5, 0, 15, 0, 20, 0, 102, 202, 302}));
}

TEST_F(Res2dInvTimeLapseTest, ReadingsArePairedByQuadripole)
{
    // The second set was measured in the reverse order; the third has one
    // quadripole that no other set has, so its partner in the first set is
    // left out of every set.
    loadSets({{q4(0, 15, 5, 10, 100), q4(5, 20, 10, 15, 101), q4(10, 25, 15, 20, 102), q4(0, 30, 10, 20, 103)},
              {q4(0, 30, 10, 20, 113), q4(10, 25, 15, 20, 112), q4(5, 20, 10, 15, 111), q4(0, 15, 5, 10, 110)},
              {q4(0, 15, 5, 10, 120), q4(5, 20, 10, 15, 121), q4(5, 35, 15, 25, 122), q4(0, 30, 10, 20, 123)}});
    ASSERT_EQ(Vari.nFiles, 3);
    const tRes2dResult r = aTimeLapseExecute(path("tlq.dat"), tRes2dInput{"tl", "", 0, 0, 0});
    ASSERT_TRUE(r.Written);
    // The quadripole at 10, 25, 15, 20 is missing from the third set, so 3 of 4 rows remain, in
    // the order of the first set.
    EXPECT_EQ(r.nData, 3);
    const std::string text = read(path("tlq.dat"));
    EXPECT_EQ(text, crlf(cat({"tl", "2.500", "1", "3", "0", "0", "Time sequence data", "Number of time sections",
                              "3", "Time unit", "Hours", "Second time section interval", "1.0",
                              "Second time section interval", "2.0", "0 5 100 110 120", "5 5 101 111 121",
                              "0 10 103 113 123"},
                             SixZeros)));
    EXPECT_EQ(parse(text).rows.size(), 3u);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(Res2dInvTimeLapseTest, SetsWithoutCommonQuadripolesAreRefused)
{
    const std::vector<Reading> first = {q4(0, 15, 5, 10, 100), q4(5, 20, 10, 15, 101)};
    struct Case { std::vector<std::vector<Reading>> later; std::string message; };
    // The first case names set 2 and its file t2; in the second, set 2 shares only 0, 15, 5, 10
    // and set 3 shares only 5, 20, 10, 15.
    const Case cases[] = {
        {{{q4(10, 25, 15, 20, 110), q4(0, 30, 10, 20, 111)}},
         "Time set 2 (t2) has no quadripoles in common with the first time set"},
        // Each later set shares one quadripole with the first, but not the same one.
        {{{q4(0, 15, 5, 10, 110), q4(0, 30, 10, 20, 111)}, {q4(5, 20, 10, 15, 120), q4(0, 30, 10, 20, 121)}},
         "No quadripole is measured in every time set"},
    };
    for (const Case &c : cases) {
        // Each case needs a fresh data set before loading.
        SetUp();
        std::vector<std::vector<Reading>> sets = {first};
        sets.insert(sets.end(), c.later.begin(), c.later.end());
        loadSets(sets);
        // Drops any prompt from loading, so only the export's message is checked.
        prompts.clear();
        const tRes2dResult r = aTimeLapseExecute(path("nc.dat"), tRes2dInput());
        EXPECT_FALSE(r.Written);
        // Exactly one prompt, with the expected text.
        EXPECT_EQ(prompts.texts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(textfile::fileExists(path("nc.dat")));
    }
}

TEST_F(Res2dInvTimeLapseTest, RefusedSeriesWriteNoFile)
{
    struct Case { std::vector<int> counts; int badReading; std::string message; };
    // With counts 4, 4, 4, reading 6 is the second reading of the second file; then unequal
    // counts, then counts that also differ in pattern.
    const Case cases[] = {
        {{4, 4, 4}, 6, "The data have to be without BAD point"},
        {{4, 4, 3}, 0, "The data for different files have to be the same length"},
        {{2, 4, 2, 4}, 0, "The data for different files have to be the same length and type"},
    };
    for (const Case &c : cases) {
        SetUp();
        load(c.counts);
        if (c.badReading)
            Vari.Data[c.badReading].er = 60;
        // Marks the raised error as a bad point before the export checks the sets.
        CalcBadPoints();
        prompts.clear();
        const tRes2dResult r = aTimeLapseExecute(path("bad.dat"), tRes2dInput());
        EXPECT_FALSE(r.Written);
        EXPECT_EQ(prompts.last(), c.message);
        EXPECT_FALSE(textfile::fileExists(path("bad.dat")));
        // A refused series leaves the time-file count at 0.
        EXPECT_EQ(Vari.nTimeFiles, 0);
    }
}

// ------------------------------------------------------- refusals and mends

TEST_F(Res2dInvTest, UnknownArrayTypeWritesNoFile)
{
    ASSERT_TRUE(synth::loadMeasured({q4(0, 15, 5, 10, 100)}, 5));
    // Key 9 is not a known array, for the subset and for the data set.
    Vari.DataList[1].KeyArray1 = 9;
    Vari.KeyArray = 9;
    // A pending shift, to check that the refusal comes before the shift is applied.
    Vari.ShiftX = 4;
    const tRes2dResult r = Res2d_Converter(path("u.dat"), tRes2dMode::Usual, tRes2dInput());
    EXPECT_FALSE(r.Written);
    // The prompt text is checked exactly as written.
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Unknow array type"});
    EXPECT_FALSE(textfile::fileExists(path("u.dat")));
    EXPECT_EQ(Vari.ShiftX, 4.0f); // nothing was changed
}

TEST_F(Res2dInvTest, SkippedSubsetIsNotCounted)
{
    ASSERT_TRUE(synth::loadMeasured({q4(0, 15, 5, 10, 100), q4(0, 5, 15, 20, 80)}, 5));
    // The subset with key 0 is skipped with the "Error 1." prompt, but the file is still written
    // with the other subset's datum.
    Vari.DataList[2].KeyArray1 = 0; // a subset of no known array
    const tRes2dResult r = Res2d_Converter(path("e.dat"), tRes2dMode::General, tRes2dInput{"e", "", 0, 0, 0});
    EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Error 1."});
    EXPECT_EQ(r.nData, 1);
    const Parsed p = parse(read(path("e.dat")));
    EXPECT_EQ(p.nData, 1);
}

TEST_F(Res2dInvTest, RepeatedReadingsMergedForWritingOnly)
{
    // Two files with the same two quadripoles: 100 and 400, then 50 and 200.
    ASSERT_TRUE(synth::loadMeasured({q4(0, 15, 5, 10, 100), q4(5, 20, 10, 15, 50)}, 3.5f));
    ASSERT_TRUE(synth::appendMeasured({q4(0, 15, 5, 10, 400), q4(5, 20, 10, 15, 200)}));
    ASSERT_EQ(Vari.nFiles, 2);
    const tRes2dResult r = Res2d_Converter(path("m.dat"), tRes2dMode::Usual, tRes2dInput{"m", "", 0, 0, 0});
    EXPECT_EQ(r.nData, 2);
    // The written values equal the geometric mean of each pair: sqrt(100 × 400) = 200 and sqrt(50
    // × 200) = 100; the rows come in that order.
    EXPECT_EQ(read(path("m.dat")), crlf(cat({"m", "2.500", "1", "2", "0", "0", "0 5 200", "5 5 100"}, SixZeros)));
    // The loaded readings are unchanged.
    EXPECT_FLOAT_EQ(Vari.Data[1].Rho_A, 100);
    // Data[3] is the first reading of the second file.
    EXPECT_FLOAT_EQ(Vari.Data[3].Rho_A, 400);
    EXPECT_EQ(Vari.Data[1].er, 0);
    EXPECT_FALSE(IsBadValue(1));
}

TEST_F(Res2dInvTest, ExtractWritesOneSubsetAndLeavesTheDataSet)
{
    ASSERT_TRUE(synth::loadMeasured({q4(0, 15, 5, 10, 100), q4(0, 5, 15, 20, 80)}, 5));
    ASSERT_EQ(Vari.nFiles, 2);
    const long ndata = Vari.Ndata;
    // One subset fits the usual form.
    EXPECT_FALSE(Res2dGeneralForm(tRes2dMode::Extract, 2));
    Res2d_Converter(path("x.dat"), tRes2dMode::Extract, tRes2dInput(), 2);
    // The dipole-dipole subset alone: title ".", type 3, x 0, a 5, n 2.
    EXPECT_EQ(read(path("x.dat")), crlf(cat({".", "2.500", "3", "1", "0", "0", "0     5 2 80"}, SixZeros)));
    EXPECT_EQ(Vari.nFiles, 2);
    EXPECT_EQ(Vari.Ndata, ndata);
    // The subset list and the loaded data keep their counts and keys.
    EXPECT_EQ(Vari.DataList[1].KeyArray1, 3);
}

// ---------------------------------------------------------------------- ie2dp

TEST_F(Res2dInvTest, Ie2dpCommandsLeaveTheDataSetAsItWas)
{
    ASSERT_TRUE(synth::loadMeasured({q4(0, 15, 5, 10, -100), q4(5, 20, 10, 15, 110)}, 5));
    // A negative resistivity counts as a bad value.
    EXPECT_TRUE(IsBadValue(1));
    // "ie2dp": absolute values, so the negative reading is written.
    ie2dpExecute(path("p.dat"), tIe2dp::Plain, tRes2dInput{"q", "", 0, 0, 0});
    Parsed p = parse(read(path("p.dat")));
    ASSERT_EQ(p.rows.size(), 2u);
    // The Plain form writes the absolute value, 100, while the loaded reading stays -100.
    EXPECT_FLOAT_EQ(p.rows[0][9], 100);
    EXPECT_FLOAT_EQ(Vari.Data[1].Rho_A, -100);

    // "ie2dp-IP" on data without chargeability: one value, 1.
    Vari.Data[1].Rho_A = 100;
    Vari.Data[2].Eta_A = 3;
    Vari.nIPtimes = 4;
    // KeyIP is 0 here, so the IP form has no chargeability data to read.
    ie2dpExecute(path("i.dat"), tIe2dp::IP, tRes2dInput{"q", "", 0, 0, 0});
    p = parse(read(path("i.dat")));
    EXPECT_EQ(p.ipFlag, 1);
    // Index 10 follows the value on a four-electrode line; with no chargeability loaded it is 1.
    EXPECT_FLOAT_EQ(p.rows[1][10], 1);
    EXPECT_EQ(Vari.KeyIP, 0);
    EXPECT_EQ(Vari.nIPtimes, 4);
    // KeyIP, nIPtimes and Eta_A are back as they were before the export.
    EXPECT_FLOAT_EQ(Vari.Data[2].Eta_A, 3);

    // "ie2dp-NoIP" on IP data: no chargeability block.
    Vari.KeyIP = 1;
    Vari.nIPtimes = 0;
    ie2dpExecute(path("n.dat"), tIe2dp::NoIP, tRes2dInput{"q", "", 0, 0, 0});
    // The NoIP form writes no chargeability block even though KeyIP is 1.
    EXPECT_EQ(parse(read(path("n.dat"))).ipFlag, 0);
    EXPECT_EQ(Vari.KeyIP, 1);
}

// ----------------------------------------------------------- old grid form

TEST_F(Res2dInvTest, OldGridForm)
{
    ASSERT_TRUE(synth::loadMeasured({q4(0, 15, 5, 10, 100), q4(5, 20, 10, 15, 110)}, 5));
    // prof(i, j) holds the value at station pk[i] for AB index j; ab, mn and pk are indexed from
    // 1.
    tProf prof(nVesMax, nABmax, EmptyCell);
    tABf ab{}, mn{};
    tPK pk{};
    pk[1] = 7.5f;
    pk[2] = 12.5f;
    ab[1] = 10;
    mn[1] = 4;
    ab[2] = 20;
    mn[2] = 4;
    prof(1, 1) = 100;
    prof(1, 2) = 120;
    // The empty cell (2, 2) is skipped, so the file declares 3 data.
    prof(2, 1) = 110; // (2, 2) stays empty
    // With the seventh argument 2, the header is title "Line A", 5, type 7, 3 data, 1 and 0; rows
    // are pk, mn, then 2 for AB 10 and 4.5 for AB 20, then the value.
    ASSERT_TRUE(SaveRes2d(prof, ab, mn, pk, 2, 2, 2, path("old.dat"), "Line", "A"));
    EXPECT_EQ(read(path("old.dat")), crlf(cat({"Line A", "5", "7", "3", "1", "0", "7.5 4 2 100", "7.5 4 4.5 120",
                                               "12.5 4 2 110"},
                                              SixZeros)));
    // With 6 the row is padded instead: "  7.5     4  4 100".
    ASSERT_TRUE(SaveRes2d(prof, ab, mn, pk, 2, 2, 6, path("old6.dat"), "Line", "A"));
    EXPECT_NE(read(path("old6.dat")).find("\r\n  7.5     4  4 100\r\n"), std::string::npos);

    // 9 is refused with "Error 2." and no file is written.
    EXPECT_FALSE(SaveRes2d(prof, ab, mn, pk, 2, 2, 9, path("old9.dat"), "Line", "A"));
    EXPECT_EQ(prompts.last(), "Error 2.");
    EXPECT_FALSE(textfile::fileExists(path("old9.dat")));
    // Keeps the folder and replaces the file name with the section name plus ".dat".
    EXPECT_EQ(SaveRes2dSuggestedName("/d/f.bin", "Sect1"), "/d/Sect1.dat");
}

// ----------------------------------------------------------- control readings

TEST_F(Res2dInvTest, ControlReadingsOfRepeatedSchlumbergerQuadripoles)
{
    ASSERT_TRUE(synth::loadMeasured({q4(0, 20, 8, 12, 100), q4(5, 25, 13, 17, 110)}, 3.5f));
    // The second file repeats both Schlumberger quadripoles; its third one, with value 9, has no
    // partner and is not written.
    ASSERT_TRUE(synth::appendMeasured({q4(0, 20, 8, 12, 105), q4(5, 25, 13, 17, 115), q4(0, 40, 18, 22, 9)}));
    ASSERT_EQ(Vari.nFiles, 2);
    ASSERT_EQ(Vari.DataList[1].KeyArray1, 2);
    // Returns the number of pairs; each line is a general four-electrode line with both values,
    // and no header or trailer.
    EXPECT_EQ(SaveDoubledClick(path("c.dat"), tRes2dInput()), 2);
    EXPECT_EQ(read(path("c.dat")),
              crlf({"4 0 0 20 0 8 0 12 0 100  105", "4 5 0 25 0 13 0 17 0 110  115"}));
    // Replaces the extension with the given suffix.
    EXPECT_EQ(Res2dSuggestedName("/d/f.amp", "_control.dat"), "/d/f_control.dat");
}

// ------------------------------------------------------------- number forms

TEST(Res2dInvNumbers, Forms)
{
    Vari.reset();
    // Res2dR keeps five significant figures; 12.3456 becomes "12.346".
    EXPECT_EQ(Res2dR(12.3456f), "12.346");
    // Res2dN keeps one figure more: 2.123456 becomes "2.12346".
    EXPECT_EQ(Res2dN(2.123456f), "2.12346");
    EXPECT_EQ(Res2dR(110327.5f), "110328");
    // Small values stay in plain decimals with five figures, never in exponent form.
    EXPECT_EQ(Res2dR(-0.00072847f), "-0.00072847");
    EXPECT_EQ(Vari.Add_figure, 0); // put back after each
    EXPECT_EQ(Res2dF(12.5f, 2), "12.50");
    EXPECT_EQ(Res2dF(-3, 2), "-3.00");
    // -0.001 rounds to zero and is written without a minus sign.
    EXPECT_EQ(Res2dF(-0.001f, 2), "0.00");
    EXPECT_EQ(Res2dF(2.5f, 3), "2.500");
    // Right-aligned to five characters; a longer text is kept whole.
    EXPECT_EQ(Res2dPad5("7.5"), "  7.5");
    EXPECT_EQ(Res2dPad5("123456"), "123456");
    // Converts the keys 3 and 5 to 1 and 6; 8 and 255 both give 0.
    EXPECT_EQ(Res2dKeys(3), 1);
    EXPECT_EQ(Res2dKeys(5), 6);
    EXPECT_EQ(Res2dKeys(8), 0);
    EXPECT_EQ(Res2dKeys(255), 0);
}
