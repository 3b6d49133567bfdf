// The 1D-sounding export for Orvitrak: files compared with texts checked
// by hand and read back by a small parser of the layout (title lines,
// header, spacings, then per picket its position, count, values and with
// IP the chargeabilities; the error file's weights per picket).
//
// Gap fills worked by hand: a neighbour fill is the geometric mean of the
// pickets beside (sqrt(200 x 50) = 100); an interpolation between 100 at
// AB 2 and 400 at AB 8 gives 200 at AB 4 (halfway in log spacing), the
// chargeability halfway too (5 and 9 give 7). Weights are (100 - q) / 100
// for a mark q within the quality limit, 0 for a filled cell.

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/Derive.h"
#include "export/orvitrak.h"
#include "platform/Prompter.h"
#include "platform/RangeError.h"
#include "platform/TextFile.h"
#include "support/crlf.h"
#include "support/grid_readings.h"
#include "support/temp_dir.h"

namespace {

using Lines = std::vector<std::string>;

// --------------------------------------------------------------- parser
struct Sounding
{
    float x = 0;
    long count = 0;
    std::vector<float> values, etas;
};

struct SoundingFile
{
    std::string title1, title2;
    long nVES = 0, ip = 0, nR = 0, nGate = 0;
    std::string kind;          // the letter, "_" in front with single overlaps
    std::vector<long> gates;   // the gate line
    std::vector<float> mn;     // the MN line
    std::vector<float> spacings;
    std::string label;
    std::vector<Sounding> soundings;
};

std::vector<std::string> words(const std::string &line)
{
    std::vector<std::string> w;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ')
            ++j;
        if (j > i)
            w.push_back(line.substr(i, j - i));
        i = j;
    }
    return w;
}

float num(const std::string &w)
{
    float v = 0;
    EXPECT_TRUE(StrToReal(w, v)) << w;
    return v;
}

// The numbers of a line up to the first word that is not one.
std::vector<float> numbers(const std::string &line, std::string *rest = nullptr)
{
    std::vector<float> out;
    const auto w = words(line);
    std::size_t i = 0;
    for (float v = 0; i < w.size() && StrToReal(w[i], v); ++i)
        out.push_back(v);
    if (rest)
        for (; i < w.size(); ++i)
            *rest += (rest->empty() ? "" : " ") + w[i];
    return out;
}

SoundingFile parseSoundings(const std::string &file)
{
    SoundingFile f;
    const Lines l = textfile::readLines(file);
    std::size_t i = 0;
    auto next = [&]() -> std::string {
        EXPECT_LT(i, l.size()) << file;
        return i < l.size() ? l[i++] : std::string();
    };
    f.title1 = next();
    f.title2 = next();
    const std::string head = next();
    const auto h = words(head);
    if (head.find(" nVES, KeyIP, nR") != std::string::npos) {
        f.nVES = static_cast<long>(num(h.at(0)));
        f.ip = static_cast<long>(num(h.at(1)));
        f.nR = static_cast<long>(num(h.at(2)));
        f.kind = h.at(3);
    } else {
        EXPECT_NE(head.find(" nVES, KeyIP, nOverlab, Key_dU, KeyArray"), std::string::npos) << head;
        f.nVES = static_cast<long>(num(h.at(0)));
        f.nR = static_cast<long>(num(h.at(2)));
        f.nGate = static_cast<long>(num(h.at(3)));
        f.kind = h.at(5);
        std::string rest;
        for (float g : numbers(next(), &rest))
            f.gates.push_back(static_cast<long>(g));
        EXPECT_EQ(rest, "nR with overlap");
        rest.clear();
        f.mn = numbers(next(), &rest);
        EXPECT_EQ(rest, "MN");
    }
    f.spacings = numbers(next(), &f.label);
    for (long p = 1; p <= f.nVES; ++p) {
        Sounding s;
        s.x = num(next());
        std::string label;
        const std::vector<float> counts = numbers(next(), &label);
        EXPECT_EQ(label, "n" + f.label);
        s.count = counts.empty() ? -1 : static_cast<long>(counts[0]);
        EXPECT_EQ(counts.size(), f.ip ? 2u : 1u);
        std::string end;
        s.values = numbers(next(), &end);
        EXPECT_EQ(end, "{app. resistivity}");
        if (f.ip) {
            end.clear();
            s.etas = numbers(next(), &end);
            EXPECT_EQ(end, "{app. chargeabilty}");
        }
        f.soundings.push_back(s);
    }
    EXPECT_EQ(i, l.size()) << file;
    return f;
}

// Per picket of the error file: its position and the weights.
std::vector<std::pair<float, std::vector<float>>> parseErrors(const std::string &file, bool ip)
{
    std::vector<std::pair<float, std::vector<float>>> out;
    const Lines l = textfile::readLines(file);
    EXPECT_GE(l.size(), 2u);
    EXPECT_EQ(l.at(0).rfind(" Errors ", 0), 0u);
    for (std::size_t i = 2; i < l.size(); i += ip ? 2 : 1) {
        std::string end;
        std::vector<float> w = numbers(l[i], &end);
        EXPECT_EQ(end, "{1-epsion,%}");
        const float x = w.empty() ? 0 : w.front();
        w.erase(w.begin());
        out.emplace_back(x, w);
    }
    return out;
}

// ------------------------------------------------------------- fixture
struct Cell
{
    long p, s;
    float rho;
    float eta = 0;
    std::uint8_t er = 0;
};

struct Subset
{
    std::uint8_t code;
    std::string title;
    std::vector<Cell> cells;
};

class OrvitrakTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tGridReadings::start();
        dir = TempFolder("tolvane_orvi_");
    }
    void TearDown() override
    {
        Vari.reset();
    }

    // Pickets, levels (spacing, MN), subsets and the altitude texts of the
    // pickets (electrodes at the pickets).
    void load(const std::vector<float> &pk, const std::vector<std::pair<float, float>> &ab,
              const std::vector<Subset> &subsets, const Lines &alti = {})
    {
        tGridReadings::tables(pk, ab);
        tGridReadings g;
        for (std::size_t k = 0; k < subsets.size(); ++k)
            for (const Cell &c : subsets[k].cells)
                g.place(c.p, c.s, c.rho, c.eta, static_cast<int>(k), subsets[k].code).er = c.er;
        g.commit();
        for (std::size_t k = 0; k < subsets.size(); ++k)
            Vari.ConfigList[static_cast<long>(k) + 1].titre.set(subsets[k].title);
        Vari.Config = Vari.ConfigList[Vari.nFiles];
        Vari.KeyArray = Vari.DataList[Vari.nFiles].KeyArray1;
        Vari.nOverlap = 0;
        for (long i = 1; i < Vari.nAB; ++i)
            if (Equal(Vari.AB[i], Vari.AB[i + 1]))
                ++Vari.nOverlap;
        Vari.nEl_all = static_cast<long>(pk.size());
        Vari.AltiText.assign(1, " Alt");
        for (std::size_t i = 0; i < pk.size(); ++i) {
            Vari.El_All[static_cast<long>(i) + 1] = pk[i];
            Vari.AltiText.push_back(i < alti.size() ? alti[i] : "0");
        }
    }
    // One Schlumberger line on pickets 10, 20, 30 with AB/2 2, 4, 8, 16.
    // Pickets 10 and 20 lack AB 4: 10 is interpolated (200), then 20 takes
    // the mean of 10 (now 200) and 30 (50): 100. Picket 30 ends at level 2,
    // picket 10 at level 3. Marks 5 and 3 at two cells, 0 elsewhere.
    void loadSchlumberger()
    {
        load({10, 20, 30}, {{2, 1}, {4, 1}, {8, 1}, {16, 1}},
             {{2, "LINE7",
               {{1, 1, 100}, {1, 3, 400, 0, 5}, {2, 1, 100}, {2, 3, 200, 0, 3}, {2, 4, 300}, {3, 1, 80}, {3, 2, 50}}}},
             {"100.5", "101", "99.25"});
    }
    std::string path(const std::string &name) const { return (dir / name).string(); }
    std::string read(const std::string &name) const { return textfile::readAll(path(name)); }
    bool exists(const std::string &name) const { return std::filesystem::exists(path(name)); }
    void answer(const std::string &name) { prompts.files.push_back(path(name)); }

    tOrviInput in{"Line 7 Schlumberger", "12 Dec 2026"};
    ScriptedPrompter prompts;
    PrompterScope scope{&prompts};
    TempFolder dir;
};

const Lines SchlumbergerDat = {
    "Line 7 Schlumberger", "12 Dec 2026", "3 0 4 S nVES, KeyIP, nR", " 2 4 8 16 AB/2",
    "10", "3  nAB/2", " 100 200 400 {app. resistivity}",
    "20", "4  nAB/2", " 100 100 200 300 {app. resistivity}",
    "30", "2  nAB/2", " 80 50 {app. resistivity}",
};
const Lines SchlumbergerBar = {
    " Errors Line 7 Schlumberger", "12 Dec 2026",
    "10 1 0 0.95 {1-epsion,%}",
    "20 1 0 0.97 1 {1-epsion,%}",
    "30 1 1 {1-epsion,%}",
};
const Lines SchlumbergerDpr = {"-1 1", "10", "20", "30", "+", "1 1", "100.500", "101.000", "99.250", "+"};

} // namespace

TEST_F(OrvitrakTest, SchlumbergerWithoutOverlapGivesSoundingErrorAndProfileFiles)
{
    loadSchlumberger();
    answer("line7"); // no extension: ".dat" is added
    const tOrviResult r = Orviconverter(in);
    ASSERT_EQ(prompts.choosers.size(), 1u);
    EXPECT_EQ(prompts.choosers[0].filter, "Orvi \"dat\" format|*.dat");
    EXPECT_EQ(prompts.choosers[0].initial, "Orvi_LINE7.dat");
    EXPECT_TRUE(prompts.choosers[0].save);
    EXPECT_EQ(r.nArrays, 1);
    EXPECT_EQ(read("line7.dat"), crlf(SchlumbergerDat));
    EXPECT_EQ(read("line7.bar"), crlf(SchlumbergerBar));
    EXPECT_EQ(read("line7.dpr"), crlf(SchlumbergerDpr));
    EXPECT_FALSE(exists("line7.res")); // no model loaded
    EXPECT_TRUE(prompts.shown.empty());

    const SoundingFile f = parseSoundings(path("line7.dat"));
    EXPECT_EQ(f.nVES, 3);
    EXPECT_EQ(f.ip, 0);
    EXPECT_EQ(f.nR, 4);
    EXPECT_EQ(f.kind, "S");
    EXPECT_EQ(f.spacings, (std::vector<float>{2, 4, 8, 16}));
    ASSERT_EQ(f.soundings.size(), 3u);
    EXPECT_EQ(f.soundings[0].values, (std::vector<float>{100, 200, 400})); // interpolated
    EXPECT_EQ(f.soundings[1].values, (std::vector<float>{100, 100, 200, 300})); // from the neighbours
    EXPECT_EQ(f.soundings[2].count, 2);
    const auto e = parseErrors(path("line7.bar"), false);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[1].second, (std::vector<float>{1, 0, 0.97f, 1}));
    // The sounding lengths stay; Add_figure is 0.
    EXPECT_EQ(Vari.nABp[1], 3);
    EXPECT_EQ(Vari.nABp[2], 4);
    EXPECT_EQ(Vari.nABp[3], 2);
    EXPECT_EQ(Vari.Add_figure, 0);
}

TEST_F(OrvitrakTest, WithAModelLoadedTheModelFileFollows)
{
    loadSchlumberger();
    Vari.KeyRo = true;
    Vari.nL = 3;
    Vari.H[0] = 1; // set to 0 by the export before the thicknesses
    Vari.H[1] = 2;
    Vari.H[2] = 5;
    Vari.Ro.resize(3, 52, 0);
    for (long p = 1; p <= 3; ++p)
        for (long j = 1; j <= 3; ++j)
            Vari.Ro(p, j) = static_cast<float>((40 + 10 * p) << (j - 1));
    answer("m.dat");
    Orviconverter(in);
    EXPECT_EQ(read("m.dat"), crlf(SchlumbergerDat));
    EXPECT_EQ(read("m.res"), crlf({"Line 7 Schlumberger", "12 Dec 2026", "3",
                                   "10", "3 0 0", "50 100 200 Ro", "2 3  h",
                                   "20", "3 0 0", "60 120 240 Ro", "2 3  h",
                                   "30", "3 0 0", "70 140 280 Ro", "2 3  h"}));
    EXPECT_EQ(Vari.H[0], 0.0f);
}

// Levels 1..12 with spacings 1..10, 5 and 8 measured with two MN lengths
// (levels 5, 6 and 9, 10): step 1, gates 5 and 9, 10 distinct spacings.
// Picket 20 ends at level 7: 6 distinct spacings, and gate 9 above it is
// written as one 10000.
TEST_F(OrvitrakTest, OverlapWithRepeatedSingleSpacings)
{
    std::vector<Cell> cells;
    for (long s = 1; s <= 12; ++s)
        cells.push_back({1, s, 10.0f * static_cast<float>(s), 3});
    for (long s = 1; s <= 7; ++s)
        cells.push_back({2, s, 10.0f * static_cast<float>(s), 3});
    load({10, 20},
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {8, 4}, {9, 4}, {10, 4}},
         {{2, "OVL", cells}});
    Vari.KeyIP = 1; // the file carries no chargeability with overlap
    ASSERT_EQ(Vari.nOverlap, 2);
    textfile::writeAll(path("ov.dtn"), "old");
    answer("ov");
    Orviconverter(in);
    ASSERT_EQ(prompts.choosers.size(), 1u);
    EXPECT_EQ(prompts.choosers[0].filter, "Orvi \"dtg\" format|*.dtg");
    EXPECT_EQ(prompts.choosers[0].initial, "Orvi_OVL.dtg");
    EXPECT_EQ(read("ov.dtg"), crlf({"Line 7 Schlumberger", "12 Dec 2026",
                                    "2 0 10 2 0 _S nVES, KeyIP, nOverlab, Key_dU, KeyArray",
                                    " 5 8  nR with overlap", "1 2 4  MN", " 1 2 3 4 5 6 7 8 9 10 AB/2",
                                    "10", "10  nAB/2", " 10 20 30 40 50 60 70 80 90 100 110 120 {app. resistivity}",
                                    "20", "6  nAB/2", " 10 20 30 40 50 60 70 10000 {app. resistivity}"}));
    EXPECT_EQ(read("ov.bag"), crlf({" Errors Line 7 Schlumberger", "12 Dec 2026",
                                    "10 1 1 1 1 1 1 1 1 1 1 1 1 {1-epsion,%}",
                                    "20 1 1 1 1 1 1 1 {1-epsion,%}"}));
    EXPECT_TRUE(exists("ov.dpr"));
    EXPECT_FALSE(exists("ov.dtn"));
    EXPECT_FALSE(exists("ov.bar"));

    const SoundingFile f = parseSoundings(path("ov.dtg"));
    EXPECT_EQ(f.nR, 10);
    EXPECT_EQ(f.nGate, 2);
    EXPECT_EQ(f.kind, "_S");
    EXPECT_EQ(f.gates, (std::vector<long>{5, 8}));
    EXPECT_EQ(f.mn, (std::vector<float>{1, 2, 4}));
    ASSERT_EQ(f.soundings.size(), 2u);
    EXPECT_EQ(f.soundings[1].count, 6);
    EXPECT_EQ(f.soundings[1].values.size(), 8u);
}

TEST(OrvitrakOverlap, StepGatesAndDistinctSpacings)
{
    struct Case
    {
        const char *what;
        std::vector<float> ab;
        bool ok;
        int step;
        std::vector<long> gates;
        std::vector<std::pair<long, long>> distinct; // RminusGate(n) for n
    };
    std::vector<float> tenRepeats;
    for (int k = 1; k <= 10; ++k)
        tenRepeats.insert(tenRepeats.end(), {2.0f * k - 1, 2.0f * k - 1, 2.0f * k});
    const Case cases[] = {
        {"none", {1, 2, 3, 4}, true, 0, {}, {{4, 4}, {0, 0}}},
        {"one", {1, 2, 2, 3}, true, 1, {2}, {{1, 1}, {2, 1}, {4, 3}}},
        {"single at 5 and 9", {1, 2, 3, 4, 5, 5, 6, 7, 8, 8, 9, 10}, true, 1, {5, 9},
         {{4, 4}, {5, 4}, {7, 6}, {9, 7}, {12, 10}}},
        {"pairs at 3 and 8", {1, 2, 3, 3, 4, 4, 5, 6, 6, 7, 7}, true, 2, {3, 8}, {{2, 2}, {3, 1}, {11, 7}}},
        {"ten gates", tenRepeats, false, 0, {}, {}},
    };
    for (const Case &c : cases) {
        Vari.reset();
        Vari.nAB = static_cast<long>(c.ab.size());
        Vari.nOverlap = 0;
        for (long i = 1; i <= Vari.nAB; ++i) {
            Vari.AB[i] = c.ab[static_cast<std::size_t>(i - 1)];
            if (i > 1 && Equal(Vari.AB[i - 1], Vari.AB[i]))
                ++Vari.nOverlap;
        }
        tOrviOverlap o;
        ASSERT_EQ(OrviOverlap(o), c.ok) << c.what;
        if (!c.ok)
            continue;
        EXPECT_EQ(o.Step, c.step) << c.what;
        std::vector<long> gates;
        for (long k = 1; k <= o.nGate; ++k)
            gates.push_back(o.Gate[k]);
        EXPECT_EQ(gates, c.gates) << c.what;
        for (const auto &[n, d] : c.distinct)
            EXPECT_EQ(RminusGate(n, o), d) << c.what << " n " << n;
    }
    Vari.reset();
}

TEST_F(OrvitrakTest, MoreThanNineGatesAreRefusedNamingTheArrayAndWhatToDo)
{
    std::vector<std::pair<float, float>> ab;
    for (int k = 1; k <= 10; ++k)
        ab.insert(ab.end(), {{2.0f * k - 1, 1}, {2.0f * k - 1, 2}, {2.0f * k, 2}});
    load({10}, ab, {{2, "MANY", {{1, 1, 100}, {1, 2, 110}}}});
    answer("many");
    const tOrviResult r = Orviconverter(in);
    EXPECT_EQ(r.nArrays, 0);
    EXPECT_TRUE(prompts.choosers.empty());
    EXPECT_EQ(prompts.texts(),
              (std::vector<std::string>{"The array Schlumberger (AMNB) has more than 9 overlapping spacings: its "
                                        "soundings cannot be written for Orvitrak. Delete the spacing lines you can "
                                        "spare with the \"last lines\" and \"first lines\" counters of the header, "
                                        "save the data (Save, DATA, Res2dInv), open the saved file and write the "
                                        "soundings again."}));
    EXPECT_FALSE(exists("many.dtg"));
    EXPECT_EQ(Vari.Add_figure, 0);
}

// Picket 5: AB 4 interpolated between 100 (eta 5) and 400 (eta 9). Picket
// 10: two readings at AB 2 (120 and 480, eta 6 and 10: 240 and 8, the
// mark of the later one), AB 4 from picket 5 alone (the only neighbour).
TEST_F(OrvitrakTest, ChargeabilityGapsAreFilledCellForCell)
{
    load({5, 10}, {{2, 1}, {4, 1}, {8, 1}},
         {{2, "IP",
           {{1, 1, 100, 5}, {1, 3, 400, 9, 2}, {2, 1, 120, 6}, {2, 1, 480, 10, 1}, {2, 3, 300, 8}}}});
    Vari.KeyIP = 1;
    in = {"IP line", ""};
    answer("ip.dat");
    Orviconverter(in);
    EXPECT_EQ(read("ip.dat"), crlf({"IP line", "", "2 1 3 S nVES, KeyIP, nR", " 2 4 8 AB/2",
                                    "5", "3 3  nAB/2", " 100 200 400 {app. resistivity}", " 5 7 9 {app. chargeabilty}",
                                    "10", "3 3  nAB/2", " 240 200 300 {app. resistivity}", " 8 7 8 {app. chargeabilty}"}));
    EXPECT_EQ(read("ip.bar"), crlf({" Errors IP line", "",
                                    "5 1 0 0.98 {1-epsion,%}", " 1  0 1  {1-epsion,%}",
                                    "10 0.99 0 1 {1-epsion,%}", " 1  0 1  {1-epsion,%}"}));
    const SoundingFile f = parseSoundings(path("ip.dat"));
    ASSERT_EQ(f.soundings.size(), 2u);
    EXPECT_EQ(f.soundings[0].etas, (std::vector<float>{5, 7, 9}));
    EXPECT_EQ(f.soundings[1].etas, (std::vector<float>{8, 7, 8}));
    const auto e = parseErrors(path("ip.bar"), true);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].second, (std::vector<float>{1, 0, 0.98f}));
}

// Empty cells as the soundings file gives them. Levels count upward from
// the shortest spacing; a level "below" has the lower number. A cell takes
// the mean of the neighbouring pickets, else the log-log interpolation
// between the filled level below it and the level above it when their
// spacings differ, else the level above it; cells are filled from the top
// of the sounding down.
TEST_F(OrvitrakTest, GapsTakeTheLevelAboveUnlessInterpolatedOrFromNeighbours)
{
    using Levels = std::vector<std::pair<float, float>>;
    using Values = std::vector<std::vector<float>>;
    const struct
    {
        const char *what;
        std::vector<float> pk;
        Levels ab;
        std::vector<Cell> cells;
        Values soundings;
    } cases[] = {
        {"between two equal spacings", {10}, {{2, 1}, {4, 1}, {4, 2}, {4, 3}},
         {{1, 1, 100}, {1, 2, 200}, {1, 4, 400}}, {{100, 200, 400, 400}}},
        {"two cells between equal spacings", {10}, {{2, 1}, {4, 1}, {4, 2}, {4, 3}, {4, 4}},
         {{1, 1, 100}, {1, 2, 200}, {1, 5, 500}}, {{100, 200, 500, 500, 500}}},
        {"level 1, nothing below it", {10}, {{2, 1}, {4, 1}, {8, 1}}, {{1, 2, 200}, {1, 3, 400}},
         {{200, 200, 400}}},
        {"levels 1 and 2, nothing below them", {10}, {{2, 1}, {4, 1}, {8, 1}, {16, 1}},
         {{1, 3, 300}, {1, 4, 600}}, {{300, 300, 300, 600}}},
        {"between different spacings: halfway in log spacing", {10}, {{1, 1}, {2, 1}, {4, 1}},
         {{1, 1, 100}, {1, 3, 400}}, {{100, 200, 400}}},
        {"the spacing of the level below: its value", {10}, {{4, 1}, {4, 2}, {4, 3}, {8, 1}},
         {{1, 1, 100}, {1, 4, 800}}, {{100, 100, 100, 800}}},
        {"level 1 between filled neighbours", {10, 20, 30}, {{2, 1}, {4, 1}},
         {{1, 1, 100}, {1, 2, 300}, {2, 2, 300}, {3, 1, 400}, {3, 2, 300}},
         {{100, 300}, {200, 300}, {400, 300}}},
        // Picket 10 takes level 4 from picket 20, and level 3, which
        // picket 20 lacks too, from its own level 4 just filled; picket 20
        // then takes level 3 from picket 10.
        {"from the top down", {10, 20}, {{2, 1}, {4, 1}, {4, 2}, {4, 3}, {4, 4}},
         {{1, 1, 100}, {1, 2, 200}, {1, 5, 500}, {2, 1, 100}, {2, 2, 200}, {2, 4, 300}, {2, 5, 500}},
         {{100, 200, 300, 300, 500}, {100, 200, 300, 300, 500}}},
    };
    int n = 0;
    for (const auto &c : cases) {
        tGridReadings::start();
        load(c.pk, c.ab, {{2, "GAP", c.cells}});
        const std::string name = "gap" + std::to_string(++n);
        answer(name);
        ASSERT_EQ(Orviconverter(in).nArrays, 1) << c.what;
        const std::string file = path(name + (Vari.nOverlap > 0 ? ".dtg" : ".dat"));
        const SoundingFile f = parseSoundings(file);
        Values got;
        for (const Sounding &s : f.soundings)
            got.push_back(s.values);
        EXPECT_EQ(got, c.soundings) << c.what;
    }
    // The values line of the first case as it stands in the file.
    EXPECT_EQ(textfile::readLines(path("gap1.dtg")).at(8), " 100 200 400 400 {app. resistivity}");
}

TEST_F(OrvitrakTest, TwoSubsetsOfOneArrayCodeGiveOneSetOfFiles)
{
    load({10, 20}, {{2, 1}, {4, 1}},
         {{2, "S1", {{1, 1, 100}, {1, 2, 200}, {2, 1, 100}}}, {2, "S2", {{1, 1, 400}, {2, 2, 300}}}});
    answer("one.dat");
    const tOrviResult r = Orviconverter(in);
    ASSERT_EQ(prompts.choosers.size(), 1u);
    EXPECT_EQ(prompts.choosers[0].initial, "Orvi_S1.dat");
    EXPECT_EQ(r.Files, (std::vector<std::string>{path("one.dat"), path("one.bar"), path("one.dpr")}));
    const SoundingFile f = parseSoundings(path("one.dat"));
    ASSERT_EQ(f.soundings.size(), 2u);
    EXPECT_EQ(f.soundings[0].values, (std::vector<float>{200, 200})); // sqrt(100 x 400)
    EXPECT_EQ(f.soundings[1].values, (std::vector<float>{100, 300}));
    EXPECT_EQ(Vari.Config.titre.str(), "S1");
}

TEST_F(OrvitrakTest, EveryArrayHasItsOwnDialogAndCancelSkipsOnlyThatOne)
{
    load({10, 20}, {{2, 1}, {4, 1}},
         {{3, "WEN", {{1, 1, 100}, {2, 1, 110}}}, {2, "SCH", {{1, 2, 200}, {2, 2, 210}}}});
    prompts.files.push_back(std::nullopt); // Cancel on the Wenner array
    answer("two.dat");
    const tLoadedSet before = Vari.loaded();
    const tOrviResult r = Orviconverter(in);
    ASSERT_EQ(prompts.choosers.size(), 2u);
    EXPECT_EQ(prompts.choosers[0].initial, "Orvi_WEN.dat");
    EXPECT_EQ(prompts.choosers[1].initial, "Orvi_SCH.dat");
    EXPECT_EQ(r.nArrays, 1);
    const SoundingFile f = parseSoundings(path("two.dat"));
    EXPECT_EQ(f.kind, "S");
    EXPECT_EQ(f.label, "AB/2");
    // Level 1 holds no Schlumberger reading: picket 10 takes the level
    // above, picket 20 then its neighbour.
    EXPECT_EQ(f.soundings[0].values, (std::vector<float>{200, 200}));
    EXPECT_EQ(f.soundings[1].values, (std::vector<float>{200, 210}));
    // The last array handled stays the active configuration.
    EXPECT_EQ(Vari.KeyArray, 2);
    EXPECT_EQ(Vari.Config.titre.str(), "SCH");
    // Besides them and the sounding lengths nothing of the data set changed.
    tLoadedSet after = Vari.loaded();
    after.Config = before.Config;
    after.KeyArray = before.KeyArray;
    after.nABp = before.nABp;
    EXPECT_TRUE(after == before);
}

// Two time sets of one subset each, times 0.5 and 12 h, each with its own
// files and its own model.
TEST_F(OrvitrakTest, TimeSetsGetTheirOwnFilesAndModels)
{
    load({10, 20}, {{2, 1}, {4, 1}},
         {{2, "T", {{1, 1, 100}, {1, 2, 200}, {2, 1, 100}, {2, 2, 200}}},
          {2, "T", {{1, 1, 200}, {1, 2, 400}, {2, 1, 200}, {2, 2, 400}}}});
    Vari.nTimeFiles = 2;
    Vari.nTime = 1;
    Vari.Times[1] = 0.5f;
    Vari.Times[2] = 12;
    Vari.KeyRo = true;
    Vari.nL = 2;
    Vari.H[1] = 3;
    Vari.Ro.resize(2, 52, 1);
    Vari.Ro_Time.resize(2);
    for (long t = 1; t <= 2; ++t) {
        Vari.Ro_Time[t].resize(2, 52, 0);
        for (long p = 1; p <= 2; ++p)
            for (long j = 1; j <= 2; ++j)
                Vari.Ro_Time[t](p, j) = static_cast<float>(20 * t + 10 * j - 20);
    }
    answer("t1");
    answer("t2");
    Orviconverter(in);
    ASSERT_EQ(prompts.choosers.size(), 2u);
    EXPECT_EQ(prompts.choosers[0].initial, "Orvi_T_time_0.5.dat");
    EXPECT_EQ(prompts.choosers[1].initial, "Orvi_T_time_12.dat");
    EXPECT_EQ(parseSoundings(path("t1.dat")).soundings[1].values, (std::vector<float>{100, 200}));
    EXPECT_EQ(parseSoundings(path("t2.dat")).soundings[1].values, (std::vector<float>{200, 400}));
    const Lines m1 = textfile::readLines(path("t1.res")), m2 = textfile::readLines(path("t2.res"));
    ASSERT_EQ(m1.size(), 11u);
    ASSERT_EQ(m2.size(), 11u);
    EXPECT_EQ(m1[5], "10 20 Ro");
    EXPECT_EQ(m2[5], "30 40 Ro");
    EXPECT_EQ(m2[6], "3  h");
    EXPECT_EQ(Vari.Ro(1, 1), 30.0f); // the last time set's model stays
}

// Marks 0..5 at levels 1..6, a reading of mark 6 at level 7 (bad with the
// limit 5: its cell is filled) and mark 0 at level 8.
TEST_F(OrvitrakTest, QualityWeightsForALimitOfFive)
{
    std::vector<Cell> cells;
    for (long s = 1; s <= 8; ++s)
        cells.push_back({1, s, 100, 0, static_cast<std::uint8_t>(s <= 7 ? s - 1 : 0)});
    std::vector<std::pair<float, float>> ab;
    for (int s = 1; s <= 8; ++s)
        ab.emplace_back(static_cast<float>(s), 1.0f);
    load({10}, ab, {{2, "Q", cells}});
    Vari.Options.ErrE = 5;
    answer("q.dat");
    Orviconverter(in);
    EXPECT_EQ(textfile::readLines(path("q.bar")).at(2), "10 1 0.99 0.98 0.97 0.96 0.95 0 1 {1-epsion,%}");
    EXPECT_EQ(parseSoundings(path("q.dat")).soundings[0].values, std::vector<float>(8, 100));
}

TEST_F(OrvitrakTest, DecimalCommaLocaleWritesPoints)
{
    loadSchlumberger();
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // a decimal comma, when the locale exists
    answer("de.dat");
    Orviconverter(in);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(read("de.bar"), crlf(SchlumbergerBar));
    EXPECT_EQ(read("de.dpr"), crlf(SchlumbergerDpr));
}

TEST_F(OrvitrakTest, FiguresAreBackToZeroAlsoWhenAWriteFails)
{
    loadSchlumberger();
    Vari.Add_figure = 2;
    answer("no such folder/x.dat");
    EXPECT_THROW(Orviconverter(in), IoError);
    EXPECT_EQ(Vari.Add_figure, 0);
}

TEST(OrvitrakNames, SuggestedAndCompanionNames)
{
    struct Suggested { std::string titre, time, name; };
    const Suggested suggested[] = {
        {"LINE7", "", "Orvi_LINE7.dat"},
        {std::string("L1\0\0ZZZZZZ", 10), "", "Orvi_L1.dat"},  // cut at the first zero
        {"A/B:C*?<>|", "", "Orvi_ABC.dat"},                     // no characters file names may not hold
        {"Prof\xe9", "_time_2.5", "Orvi_Prof\xc3\xa9_time_2.5.dat"}, // Latin-1 into the file system's UTF-8
    };
    for (const auto &c : suggested) {
        tTitre t;
        for (std::size_t i = 0; i < c.titre.size() && i < t.size(); ++i)
            t.c[i] = c.titre[i];
        EXPECT_EQ(OrviSuggestedName(t, c.time, "dat"), c.name) << c.name;
    }
    struct Companion { const char *name, *ext, *result; };
    const Companion companions[] = {
        {"/d/line.dat", ".bar", "/d/line.bar"},
        {"/d/line.data", ".bar", "/d/line.bar"},     // the extension, whatever its length
        {"/d/x_time_1.5.dtg", ".bag", "/d/x_time_1.5.bag"},
        {"/d/line", ".dpr", "/d/line.dpr"},
    };
    for (const auto &c : companions)
        EXPECT_EQ(OrviCompanionName(c.name, c.ext), c.result) << c.name;
}
