// Prosys text exports, alone and matched to their Electre II sequence
// (Syscal-Pro mode), with every fixture written by the test.

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "datamodel/Derive.h"
#include "datamodel/IPwindows.h"
#include "datamodel/Merge.h"
#include "datamodel/Vari.h"
#include "import/prosys_text.h"
#include "export/res2dinv.h"
#include "import/text_fixture.h"
#include "support/loads.h"
#include "support/synthetic.h"
#include "table/ipchart.h"

namespace {

// Kept as a float so that the expected resistivities are built in the same precision as the values
// they are compared with.
constexpr float TwoPi = 6.283185307179586f;
// The texts of the reader's messages join their lines with CR LF.
const std::string nl = "\r\n";

// The readings of the export: the values of its columns, as texts.
struct Row
{
    // The array's name as written in the El-array column. Some names hold blanks, such as "Pole
    // Dipole" and "Mixed / non conventional".
    const char *array; // El-array
    // The remaining column texts, in the order of kNames after El-array: four positions, Rho,
    // Dev., M, Sp, Vp, In and the three windows M1 to M3.
    const char *a, *b, *m, *n, *rho, *dev, *eta, *sp, *vp, *in, *m1, *m2, *m3;
};

// A remote electrode is written here as 99999 or as 9999999, and kExpect's notes show both read as
// remote.
const std::vector<Row> kRows = {
    {"Wenner", "0", "15", "5", "10", "101.5", "0.4", "12.5", "-3.2", "323.1", "100", "20", "15", "10"},
    {"Dipole-Dipole", "0", "5", "10", "15", "98.25", "1.6", "8", "2.5", "52.1", "50", "14", "9", "6"},
    {"Pole Dipole", "10", "99999", "15", "20", "120", "150", "5", "1.5", "40", "20", "7", "5", "3"},
    {"Pole Dipole", "9999999", "20", "5", "0", "80", "0.2", "4", "1", "33", "25", "6", "4", "2"},
    {"Pole Pole", "30", "99999", "35", "99999", "77", "0.3", "3", "2", "12", "30", "5", "3", "1"},
    {"Mixed / non conventional", "0", "30", "10", "15", "64.5", "-2.6", "2", "4", "10", "40", "4", "3", "2"},
    {"Mixed / non conventional", "0", "10", "20", "99999", "55", "0.9", "1", "-6", "11", "12", "3", "2", "1"},
    {"Pole Pole", "0", "99999", "99999", "10", "44", "0.1", "0.5", "7", "9", "10", "2", "1", "0.5"},
};

// What each row gives after the read.
struct Expect
{
    float xA, xB, xM, xN; // after classification (a pole's B and N repeat A and M)
    // The array code in KeyArr1. Going by these rows, Wenner is 3, dipole-dipole 7, pole-dipole 4
    // or 5, pole-pole 1 and mixed 8.
    int nEl, code;
    float rho, vp, sp;
    // er is |Dev.| rounded: 0.4 gives 0, 0.9 gives 1, 1.6 gives 2 and -2.6 gives 3. The 150 of row
    // 3 is above 100 and gives 100.
    int er;
};

// Sp is reversed on some rows. For Wenner, -3.2 becomes 3.2, and for dipole-dipole, 2.5 becomes
// -2.5.
const std::vector<Expect> kExpect = {
    {0, 15, 5, 10, 4, 3, 101.5f, 323.1f, 3.2f, 0},
    {0, 5, 10, 15, 4, 7, 98.25f, 52.1f, -2.5f, 2},
    {10, 10, 15, 20, 3, 4, 120, 40, -1.5f, 100},   // B remote; Dev. above 100
    {20, 20, 5, 0, 3, 5, 80, -33, 1, 0},           // A remote: B is the pole, V reversed
    {30, 30, 35, 35, 2, 1, 77, 12, 2, 0},          // B and N remote
    {0, 30, 10, 15, 4, 8, 64.5f, 10, -4, 3},       // negative Dev.
    {20, 20, 0, 10, 3, 5, 55, 11, -6, 1},          // A B M: reciprocal geometry
    {0, 0, 10, 10, 2, 1, 44, 9, -7, 0},            // M remote: N is the potential electrode, SP reversed
};

// The column names in the order of Row's fields. Each variant changes them to test the header
// parser.
const char *const kNames[] = {"El-array", "Spa.1", "Spa.2", "Spa.3", "Spa.4", "Rho", "Dev.", "M",
                              "Sp",       "Vp",    "In",    "M1",    "M2",    "M3"};

std::vector<std::string> values(const Row &r)
{
    // Returns the texts in kNames order, so a header built from kNames lines up with each row.
    return {r.array, r.a, r.b, r.m, r.n, r.rho, r.dev, r.eta, r.sp, r.vp, r.in, r.m1, r.m2, r.m3};
}

std::string join(const std::vector<std::string> &w, const std::string &sep)
{
    std::string s;
    for (std::size_t i = 0; i < w.size(); ++i)
        s += (i ? sep : "") + w[i];
    return s;
}

// Turns every '.' of a joined data line into ','. Only data lines pass through it, so the headers
// keep "Spa.1".
std::string decimalCommas(std::string s)
{
    for (char &c : s)
        if (c == '.')
            c = ',';
    return s;
}

struct Variant
{
    const char *name;
    std::string text;
};

// Returns seven texts of the one export, with different separators, line ends, column orders and
// extra columns. Every one must read to kRows as kExpect describes them.
std::vector<Variant> variants()
{
    std::vector<Variant> out;
    const std::vector<std::string> names(std::begin(kNames), std::end(kNames));
    {
        // Tabs, names with blanks around them, CR LF.
        std::vector<std::string> h = names;
        // The blanks around "Rho" and "M" must be trimmed for the names to match.
        h[5] = "Rho ";
        h[7] = " M  ";
        std::string t = join(h, "\t") + "\r\n";
        for (const Row &r : kRows)
            t += join(values(r), "\t") + "\r\n";
        out.push_back({"tabs", t});
    }
    {
        // Runs of blanks, array names with blanks, LF.
        std::string t = "  " + join(names, "   ") + "\n";
        for (const Row &r : kRows)
            t += "  " + join(values(r), "    ") + "\n";
        out.push_back({"blanks", t});
        // The CR-only form is a copy of the LF form with every LF turned into CR.
        std::string cr = t;
        for (char &ch : cr)
            if (ch == '\n')
                ch = '\r';
        out.push_back({"blanks, CR only", cr});
    }
    {
        // Commas with a leading separator, text columns after the known
        // ones, blank lines among the data and two empty lines at the end.
        std::vector<std::string> h = names;
        h.push_back("Name");
        h.push_back("Date");
        // The leading comma gives every line an empty first field before El-array.
        std::string t = "," + join(h, ",") + "\r\n";
        int i = 0;
        for (const Row &r : kRows) {
            std::vector<std::string> v = values(r);
            v.push_back("PDF10_63_1");
            v.push_back("16.08.2011");
            t += "," + join(v, ",") + "\r\n";
            // After the third row come an empty line and a line holding only a blank and a tab.
            if (++i == 3)
                t += "\r\n \t\r\n";
        }
        t += "\r\n\r\n";
        out.push_back({"commas", t});
    }
    {
        // "Spa. 1" headers, decimal commas, a "#" first column, tabs.
        std::vector<std::string> h = names;
        // "#" takes the place of El-array, so the rows carry no array name and the codes must come
        // from the positions alone.
        h[0] = "#";
        // "Spa. 1" with a blank must be read as "Spa.1", as HeaderPreparation checks.
        for (int k = 1; k <= 4; ++k)
            h[static_cast<std::size_t>(k)] = "Spa. " + std::to_string(k);
        std::string t = join(h, "\t") + "\n";
        int i = 0;
        for (const Row &r : kRows) {
            std::vector<std::string> v = values(r);
            // The first column holds the row number instead of the array name.
            v[0] = std::to_string(++i);
            t += decimalCommas(join(v, "\t")) + "\n";
        }
        out.push_back({"decimal commas", t});
    }
    {
        // Blanks, a "#" column, the columns in another order with unknown
        // numeric and text columns among them.
        const std::vector<std::string> h = {"#",  "Stack", "Spa.4", "Spa.3", "Spa.2", "Spa.1", "Vab", "In", "Vp",
                                            "Rab", "Sp",   "M3",    "M2",    "M1",    "M",     "Dev.", "Rho",
                                            "Tx-Bat", "Name", "Date"};
        // There is no El-array here. Stack, Vab, Rab and Tx-Bat are numeric columns the reader
        // does not use, and Name and Date are text. The known columns stand in another order.
        std::string t = join(h, " ") + "\r\n";
        int i = 0;
        for (const Row &r : kRows) {
            // Each value is placed under its own name in h, so a reader that went by position
            // would mix up the columns.
            const std::vector<std::string> v = {std::to_string(++i), "4", r.n, r.m, r.b, r.a, "12.5", r.in, r.vp,
                                                "3.3", r.sp, r.m3, r.m2, r.m1, r.eta, r.dev, r.rho, "12.1",
                                                "PDF10_63_1", "16.08.2011"};
            t += join(v, " ") + "\r\n";
        }
        out.push_back({"other order", t});
    }
    {
        // Blanks, a "#" column, then "El-array" with array names of
        // several words.
        std::vector<std::string> h = names;
        // "#" goes first and El-array second. The array names keep their blanks while blanks also
        // separate the columns.
        h.insert(h.begin(), "#");
        std::string t = join(h, " ") + "\r\n";
        int i = 0;
        for (const Row &r : kRows) {
            std::vector<std::string> v = values(r);
            v.insert(v.begin(), std::to_string(++i));
            t += join(v, " ") + "\r\n";
        }
        out.push_back({"blanks, numbered", t});
    }
    return out;
}

class ProsysTextTest : public TextReaderTest
{
protected:
    // The reading of data line w.
    const tData1 *line(long w)
    {
        // Looks the reading up by its data-line number in nDataPro, not by its index in Data.
        // Returns null when no reading has that number.
        for (long i = 1; i <= Vari.Ndata; ++i)
            if (Vari.Data[i].nDataPro == w)
                return &Vari.Data[i];
        return nullptr;
    }

    // Status 3.5 follows from the Vp and In columns, KeyIP from the M column, nIPtimes 3 from M1
    // to M3, and KeySP from the Sp column.
    void expectRows(const std::string &what)
    {
        SCOPED_TRACE(what);
        ASSERT_EQ(Vari.Ndata, static_cast<long>(kRows.size()));
        EXPECT_EQ(Vari.Status, 3.5f);
        EXPECT_TRUE(Vari.ReadOnly);
        EXPECT_EQ(Vari.Sign.Author.str(), "Prosys");
        EXPECT_EQ(Vari.Sign.Comment.str(), "");
        EXPECT_EQ(Vari.KeyIP, 1);
        EXPECT_EQ(Vari.nIPtimes, 3);
        EXPECT_TRUE(Vari.KeySP);
        for (std::size_t k = 0; k < kRows.size(); ++k) {
            const long w = static_cast<long>(k) + 1;
            const tData1 *r = line(w);
            ASSERT_NE(r, nullptr) << "line " << w;
            const Expect &e = kExpect[k];
            SCOPED_TRACE("line " + std::to_string(w));
            // nDatai also holds the data-line number here, without a sequence.
            EXPECT_EQ(r->nDatai, w);
            EXPECT_FLOAT_EQ(r->xA, e.xA);
            EXPECT_FLOAT_EQ(r->xB, e.xB);
            EXPECT_FLOAT_EQ(r->xM, e.xM);
            EXPECT_FLOAT_EQ(r->xN, e.xN);
            EXPECT_EQ(r->nElectrodes, e.nEl);
            EXPECT_EQ(r->KeyArr1, e.code);
            EXPECT_FLOAT_EQ(r->Rho_A, e.rho);
            EXPECT_FLOAT_EQ(r->Vdata, e.vp);
            EXPECT_FLOAT_EQ(r->SPdata, e.sp);
            EXPECT_EQ(r->er, e.er);
            // er_real keeps Dev. as written, sign and all, while er holds the rounded and capped
            // value.
            EXPECT_FLOAT_EQ(r->er_real, std::stof(kRows[k].dev));
            EXPECT_FLOAT_EQ(r->Idata, std::stof(kRows[k].in));
            EXPECT_FLOAT_EQ(r->Eta_A, std::stof(kRows[k].eta));
            EXPECT_FLOAT_EQ(r->IPtime[1], std::stof(kRows[k].m1));
            EXPECT_FLOAT_EQ(r->IPtime[2], std::stof(kRows[k].m2));
            EXPECT_FLOAT_EQ(r->IPtime[3], std::stof(kRows[k].m3));
            // No M4 column, so window 4 stays 0.
            EXPECT_EQ(r->IPtime[4], 0.0f);
        }
    }

    std::vector<std::string> header = {"Spa.1", "Spa.2", "Spa.3", "Spa.4", "Rho", "Dev.", "Vp", "In"};
};

TEST_F(ProsysTextTest, EveryVariantOfTheExportGivesTheSameReadings)
{
    for (const Variant &v : variants()) {
        Vari.reset();
        sp.clear();
        // Each variant is read into an emptied data set and must show no message.
        ASSERT_TRUE(read(iDataProsys, writeText("export.txt", v.text))) << v.name << ": " << sp.last();
        EXPECT_TRUE(sp.shown.empty()) << v.name;
        expectRows(v.name);
        // MN of the pole-dipole with the remote written as 99999: a
        // 3-electrode reading, B dropped.
        const tData1 *pd = line(3);
        ASSERT_NE(pd, nullptr);
        EXPECT_FLOAT_EQ(pd->MN_i, 5);
        EXPECT_FLOAT_EQ(pd->ri, 7.5f);
        // The reciprocal pole-dipole: the dipole is the current pair.
        const tData1 *rpd = line(7);
        ASSERT_NE(rpd, nullptr);
        EXPECT_FLOAT_EQ(rpd->MN_i, 10);
        EXPECT_FLOAT_EQ(rpd->ri, 15);
    }
}

TEST_F(ProsysTextTest, StatusFollowsTheVoltageAndCurrentColumns)
{
    // Vp and In together give Status 3.5. Vp alone, or neither, gives 5. None of these headers has
    // M or Sp, so IP and SP stay off.
    struct Case { std::vector<std::string> header; std::string line; float status; };
    const std::vector<Case> cases = {
        {{"Spa.1", "Spa.2", "Spa.3", "Spa.4", "Rho", "Vp", "In"}, "0 15 5 10 100 10 20", 3.5f},
        {{"Spa.1", "Spa.2", "Spa.3", "Spa.4", "Rho", "Vp"}, "0 15 5 10 100 10", 5},
        {{"Spa.1", "Spa.2", "Spa.3", "Spa.4", "Rho"}, "0 15 5 10 100", 5},
    };
    for (const Case &c : cases) {
        Vari.reset();
        ASSERT_TRUE(read(iDataProsys, write("s.txt", {join(c.header, " "), c.line}))) << sp.last();
        EXPECT_EQ(Vari.Status, c.status) << join(c.header, " ");
        EXPECT_EQ(Vari.KeyIP, 0);
        EXPECT_FALSE(Vari.KeySP);
        EXPECT_EQ(Vari.nIPtimes, 0);
    }
}

TEST_F(ProsysTextTest, IpWindowsTakeTheNumberOfTheirNameAndStopAtAGap)
{
    // "M2" stands before "M1"; "M3" is missing, so "M4" is not a window.
    ASSERT_TRUE(read(iDataProsys, write("ip.txt", {"Spa.1 Spa.2 Spa.3 Spa.4 Rho M M2 M1 M4 Sp",
                                                    "0 15 5 10 100 7 22 33 44 0",
                                                    "0 15 5 10 100 0 0 0 0 0"})))
        << sp.last();
    EXPECT_EQ(Vari.KeyIP, 1);
    // M1 and M2 are present and M3 is missing, so the windows stop at 2.
    EXPECT_EQ(Vari.nIPtimes, 2);
    EXPECT_FALSE(Vari.KeySP); // an "Sp" column of zeros only
    const tData1 *r = line(1);
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->Eta_A, 7);
    EXPECT_FLOAT_EQ(r->IPtime[1], 33);
    EXPECT_FLOAT_EQ(r->IPtime[2], 22);
    // M4's value is still stored at index 4, even though it is not counted among the windows.
    EXPECT_FLOAT_EQ(r->IPtime[4], 44);

    // An "M" column of zeros only: no IP.
    Vari.reset();
    ASSERT_TRUE(read(iDataProsys, write("ip0.txt", {"Spa.1 Spa.2 Spa.3 Spa.4 Rho M M1", "0 15 5 10 100 0 0"})));
    EXPECT_EQ(Vari.KeyIP, 0);
}

TEST_F(ProsysTextTest, ExportWithWindowColumnsBringsItsOwnWindows)
{
    // Delay 20 ms, windows of 40, 80 and 160 ms, written as the readings
    // carry them; the 2 s preset has other times.
    const std::string head = "El-array\tSpa.1\tSpa.2\tSpa.3\tSpa.4\tRho\tM\tMdly\tTM1\tTM2\tTM3\tM1\tM2\tM3";
    // The row's fields: Wenner, the four positions, Rho 100, M 9, then Mdly and TM1 to TM3 from
    // win, then M1 12, M2 8 and M3 5.
    auto reading = [](const std::string &a, const std::string &win) {
        return "Wenner\t" + a + "\t100\t9\t" + win + "\t12\t8\t5";
    };
    const std::vector<std::string> lines = {head, reading("0\t15\t5\t10", "20\t40\t80\t160"),
                                            reading("5\t20\t10\t15", "20.0\t40\t80\t160"),
                                            reading("10\t25\t15\t20", "20\t40\t80\t160")};
    // Delay 20 and widths 40, 80 and 160 give the windows 20–60, 60–140 and 140–300.
    const std::vector<std::string> from = {"M1, 20", "M2, 60", "M3, 140"}, to = {"M1, 60", "M2, 140", "M3, 300"};
    auto expectFileWindows = [&](const std::string &what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(Vari.nIPtimes, 3);
        // The decay chart's window lists and the centre times.
        EXPECT_EQ(IPfromItems(Vari.nIPtimes), from);
        EXPECT_EQ(IPtoItems(Vari.nIPtimes), to);
        // Entry 0 is the delay. The others are the centres of the windows: (20+60)/2 = 40,
        // (60+140)/2 = 100 and (140+300)/2 = 220.
        EXPECT_FLOAT_EQ(IPtimes[0], 20);
        EXPECT_FLOAT_EQ(IPtimes[1], 40);
        EXPECT_FLOAT_EQ(IPtimes[2], 100);
        EXPECT_FLOAT_EQ(IPtimes[3], 220);
        // The window line of a Res2dInv file: count, first start, widths (s), Ton, Toff.
        const std::string out = (dir_ / "ip.dat").string();
        ASSERT_TRUE(Res2d_Converter(out, tRes2dMode::Usual, tRes2dInput{}).Written) << sp.last();
        // The milliseconds of the export become seconds in the written file: 20 gives 0.02 and 160
        // gives 0.16.
        EXPECT_NE(textfile::readAll(out).find("\r\n3 0.02 0.04 0.08 0.16 1 1\r\n"), std::string::npos);
    };

    ASSERT_TRUE(read(iDataProsys, write("win.txt", lines))) << sp.last();
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    expectFileWindows("readings that agree");

    // A reading that disagrees (line 4), and one without windows (line 2,
    // widths 0): the first reading with windows gives them, said once.
    Vari.reset();
    sp.clear();
    std::vector<std::string> mixed = lines;
    mixed.insert(mixed.begin() + 1, reading("0\t30\t10\t20", "0\t0\t0\t0"));
    mixed[3] = reading("5\t20\t10\t15", "20\t40\t90\t160");
    mixed.push_back(reading("15\t30\t20\t25", "10\t40\t80\t160"));
    ASSERT_TRUE(read(iDataProsys, write("mixed.txt", mixed))) << sp.last();
    ASSERT_EQ(sp.shown.size(), 1u);
    EXPECT_EQ(sp.shown[0].kind, Prompter::Warning);
    EXPECT_EQ(sp.shown[0].text, "The IP windows (Mdly, TM) of line 4 differ from those of line 3." + nl +
                                    "The windows of line 3 are used.");
    expectFileWindows("readings that disagree");

    // Without "Mdly", or without the width of a window read, the windows
    // stay as they were (the preset).
    for (const char *h : {"El-array\tSpa.1\tSpa.2\tSpa.3\tSpa.4\tRho\tM\tDly\tTM1\tTM2\tTM3\tM1\tM2\tM3",
                                  "El-array\tSpa.1\tSpa.2\tSpa.3\tSpa.4\tRho\tM\tMdly\tTM1\tTM2\tTM4\tM1\tM2\tM3"}) {
        Vari.reset();
        sp.clear();
        const tIPwindow window = IPwindow, times = IPtimes;
        const tIPOptions options = IPOptions;
        std::vector<std::string> other = lines;
        other[0] = h;
        ASSERT_TRUE(read(iDataProsys, write("other.txt", other))) << sp.last();
        EXPECT_TRUE(sp.shown.empty()) << sp.last();
        EXPECT_EQ(Vari.nIPtimes, 3);
        // All 21 entries, delay and windows 0 to 20, must keep their preset values.
        for (long i = 0; i <= 20; ++i) {
            EXPECT_EQ(IPwindow[i], window[i]) << h << ", window " << i;
            EXPECT_EQ(IPtimes[i], times[i]) << h << ", window " << i;
        }
        EXPECT_EQ(IPOptions.TimeIndex, options.TimeIndex);
        EXPECT_EQ(IPOptions.TypeIndex, options.TypeIndex);
    }
}

TEST_F(ProsysTextTest, ResistivityWithoutRhoColumnUsesThePresentTermsOnly)
{
    struct Case { const char *name; std::string line; bool abs; float rho; int er; };
    // For the Wenner line: V/I = 100 / 50 = 2, and G = 0.2, so ρ = 2 · 2π / 0.2 ≈ 62.83.
    const float wenner = 2 * TwoPi / 0.2f; // V / I = 2, G = 1/5 - 1/10 - 1/10 + 1/5
    // Dev. 0.7 gives er 1. Pole-pole: only AM = 10 is present, so ρ = 2 · 2π · 10. Pole-dipole:
    // 1/AM - 1/AN = 1/10 - 1/20 = 0.05. A zero current, A and M at one place, or M = N with B
    // remote (a factor of 0) give ρ 0 and er 100. A negative ratio gives er 100 unless absolute
    // values are asked for.
    const std::vector<Case> cases = {
        {"Wenner", "0 15 5 10 100 50 0.7", false, wenner, 1},
        {"negative, abs. values", "0 15 5 10 -100 50 0.7", true, wenner, 1},
        {"negative, as read", "0 15 5 10 -100 50 0.7", false, -wenner, 100},
        {"pole-pole", "0 99999 10 99999 100 50 0.7", false, 2 * TwoPi * 10, 1},
        {"pole-dipole", "0 9999999 10 20 100 50 0.7", false, 2 * TwoPi / (0.1f - 0.05f), 1},
        {"zero current", "0 15 5 10 100 0 0.7", false, 0, 100},
        {"A and M at one place", "5 15 5 10 100 50 0.7", false, 0, 100},
        {"no factor", "0 99999 10 10 100 50 0.7", false, 0, 100},
    };
    for (const Case &c : cases) {
        Vari.reset();
        sp.clear();
        ASSERT_TRUE(read(iDataProsys, write("v.txt", {"Spa.1 Spa.2 Spa.3 Spa.4 Vp In Dev.", c.line}), c.abs))
            << c.name << ": " << sp.last();
        EXPECT_TRUE(sp.shown.empty()) << c.name;
        const tData1 *r = line(1);
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->Rho_A, c.rho, 1e-4f * std::fabs(c.rho)) << c.name;
        // A zero divisor must leave neither an infinity nor NaN in Rho_A.
        EXPECT_TRUE(std::isfinite(r->Rho_A)) << c.name;
        EXPECT_EQ(r->er, c.er) << c.name;
    }
}

TEST_F(ProsysTextTest, RhoOfOppositeSignIsTakenAbsoluteWhenAsked)
{
    const std::vector<std::string> f = {"Spa.1 Spa.2 Spa.3 Spa.4 Rho Dev.", "0 99999 10 20 -50 2.2"};
    // The third argument asks for absolute values: -50 becomes 50, and Dev. 2.2 gives er 2. Read
    // as it is, the negative Rho keeps its sign and gets er 100.
    ASSERT_TRUE(read(iDataProsys, write("neg.txt", f), true));
    EXPECT_FLOAT_EQ(line(1)->Rho_A, 50);
    EXPECT_EQ(line(1)->er, 2);
    Vari.reset();
    ASSERT_TRUE(read(iDataProsys, write("neg.txt", f), false));
    EXPECT_FLOAT_EQ(line(1)->Rho_A, -50);
    EXPECT_EQ(line(1)->er, 100);
}

TEST_F(ProsysTextTest, LineNumbersCountDataLinesOnly)
{
    ASSERT_TRUE(read(iDataProsys, write("n.txt", {"", "Spa.1 Spa.2 Spa.3 Spa.4 Rho", "0 15 5 10 100", "", "",
                                                  "0 5 10 15 90", " ", "5 20 10 15 80", "", ""})))
        << sp.last();
    // The empty and blank lines are skipped, so three data lines give three readings.
    ASSERT_EQ(Vari.Ndata, 3);
    EXPECT_FLOAT_EQ(line(2)->Rho_A, 90);
    EXPECT_FLOAT_EQ(line(3)->Rho_A, 80);
    EXPECT_EQ(line(3)->nDatai, 3);
}

TEST_F(ProsysTextTest, RefusalsNameWhatIsWrongAndLeaveNothing)
{
    struct Bad { const char *name; std::vector<std::string> lines; std::string text; };
    // The message names, after this prefix, each of Spa.1 to Spa.4 that the header lacks. In the
    // "units" cases only the bare "Spa.4" is recognised.
    const std::string cols = "Bad ProSys TXT format. Electrode columns not found:" + nl;
    const std::vector<Bad> cases = {
        {"empty", {"", ""}, "Bad ProSys TXT format. No data found."},
        {"two columns", {"Spa.1 Spa.2", "0 5"}, cols + "\"Spa.3\", \"Spa.4\""},
        {"header only", {"Spa.1 Spa.2 Spa.3 Spa.4 Rho", ""}, "Bad ProSys TXT format. No data found."},
        // Names with units (a later export form) are not the columns'
        // names: the electrode columns are named as missing, whatever the
        // separator.
        {"names with units, tabs",
         {"xA (m)\txB (m)\txM (m)\txN (m)\tRho (Ohm.m)\tDev. Rho (%)", "0\t15\t5\t10\t100\t0.1"},
         cols + "\"Spa.1\", \"Spa.2\", \"Spa.3\", \"Spa.4\""},
        {"names with units, commas",
         {"#,El-array,xA (m),xB (m),xM (m),xN (m),Rho (Ohm.m),Dev. Rho (%)", "1,Wenner Alpha,0,15,5,10,100,0.1"},
         cols + "\"Spa.1\", \"Spa.2\", \"Spa.3\", \"Spa.4\""},
        {"names with units, blanks",
         {"xA (m) xB (m) xM (m) xN (m) Rho (Ohm.m) Dev. Rho (%) M (mV/V)", "0 15 5 10 100 0.1 3"},
         cols + "\"Spa.1\", \"Spa.2\", \"Spa.3\", \"Spa.4\""},
        {"units with the electrode names", {"Spa.1 (m)\tSpa.2 (m)\tSpa.3 (m)\tSpa.4\tRho", "0\t15\t5\t10\t100"},
         cols + "\"Spa.1\", \"Spa.2\", \"Spa.3\""},
        {"no Spa.4", {"Spa.1 Spa.2 Spa.3 Rho", "0 15 5 100"}, cols + "\"Spa.4\""},
        {"word in a known column", {"Spa.1 Spa.2 Spa.3 Spa.4 Rho Name", "0 15 5 10 100 a", "0 15 5 10 1OO b"},
         "Error by reading data." + nl + "Line 3, Rho" + nl + "1OO"},
        {"short line", {"Spa.1\tSpa.2\tSpa.3\tSpa.4\tRho\tVp", "0\t15\t5\t10\t100"},
         "Error by reading data." + nl + "Line 2, Vp" + nl},
        {"short line after unknown columns", {"Spa.1 Spa.2 Spa.3 Stack Spa.4", "0 15 5"},
         "Error by reading data." + nl + "Line 2, Spa.4" + nl},
        {"not a number", {"Spa.1,Spa.2,Spa.3,Spa.4,Rho", "0,15,5,10,nan"}, "Error by reading data." + nl + "Line 2, Rho" + nl + "nan"},
        {"beyond the single range", {"Spa.1 Spa.2 Spa.3 Spa.4 Rho", "0 15 5 10 1e39"},
         "Error by reading data." + nl + "Line 2, Rho" + nl + "1e39"},
        {"window width not a number", {"Spa.1 Spa.2 Spa.3 Spa.4 Rho M Mdly TM1 M1", "0 15 5 10 100 5 20 x 3"},
         "Error by reading data." + nl + "Line 2, TM1" + nl + "x"},
    };
    // Each case must return false, show one message with exactly this text, leave the data set
    // empty and leave IP off.
    for (const Bad &c : cases) {
        Vari.reset();
        sp.clear();
        EXPECT_FALSE(read(iDataProsys, write("bad.txt", c.lines))) << c.name;
        ASSERT_EQ(sp.shown.size(), 1u) << c.name;
        EXPECT_EQ(sp.shown[0].text, c.text) << c.name;
        expectEmpty(c.name);
        EXPECT_EQ(Vari.KeyIP, 0) << c.name;
    }
}

TEST_F(ProsysTextTest, NumbersReadAsStrToRealReadsThem)
{
    // Covers signs, dots, exponents, long mantissas, values beyond float, words, separators and
    // stray high bytes. The two parsers are compared on every one.
    std::vector<std::string> texts = {"0", "-0", "+5", "5.", ".5", "-.5", "0.1", "99999", "9999999", "1e3", "1E-3",
                                      "123456789012345678", "0.30000000000000004", "3.4028235e38", "-", "+", ".",
                                      "", " 12.5 ", "1..2", "1.2.3", "--1", "+-1", "inf", "nan", "0x10", "1,5",
                                      "12345678901234.5", "0.000000000000000000000001", "1e39", "12:5", "1/2",
                                      "9.9:", "5.0e", "1 2", "-+5", "7.-5", "+.5", "00000000.00000001", "12345678",
                                      "123456789", "1234567.8", "12345678.9", ".12345678", ".123456789",
                                      "1.123456789", "99999999.9999999", "-0.00", "1.2\x80", "\xb9.5", "4.5/"};
    for (const std::string &t : texts) {
        // Both start at -7. Values are compared only when both parsers accept the text, and then
        // -0 must keep its sign.
        float a = -7, b = -7;
        const bool okA = prosysNumber(t, false, a);
        const bool okB = StrToReal(t, b);
        ASSERT_EQ(okA, okB) << "\"" << t << "\"";
        if (okA) {
            ASSERT_EQ(std::signbit(a), std::signbit(b)) << t;
            ASSERT_EQ(a, b) << "\"" << t << "\"";
        }
    }
    // With the decimal comma, "," reads as "." does.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string t = texts[i];
        // Texts that already hold a comma are skipped, because after the swap the comma could no
        // longer be told from the original dot.
        if (t.find(',') != std::string::npos)
            continue;
        // The text with commas goes to prosysNumber with the comma flag set. The original text
        // goes to StrToReal.
        std::replace(t.begin(), t.end(), '.', ',');
        float a = -7, b = -7;
        const bool okA = prosysNumber(t, true, a);
        const bool okB = StrToReal(texts[i], b);
        ASSERT_EQ(okA, okB) << "\"" << t << "\"";
        if (okA) {
            ASSERT_EQ(a, b) << "\"" << t << "\"";
        }
    }
    float v = 0;
    EXPECT_TRUE(prosysNumber("-1,25", true, v));
    EXPECT_FLOAT_EQ(v, -1.25f);
    // Without the flag, "-1,25" is refused. Blanks, tabs and CR around a number are accepted.
    EXPECT_FALSE(prosysNumber("-1,25", false, v));
    EXPECT_TRUE(prosysNumber("\t2.5\r", false, v));
    EXPECT_FLOAT_EQ(v, 2.5f);
}

TEST_F(ProsysTextTest, HeaderPreparation)
{
    // Only the blanks between "Spa." and its digit are dropped. The tab and the blanks that
    // separate the columns stay.
    EXPECT_EQ(prepare_Sp_Point("Spa. 1\tSpa. 2 Spa.3  Spa.  4"), "Spa.1\tSpa.2 Spa.3  Spa.4");
    tDispositif d{1, 2, 3, 4, 1, 5.f};
    Reciprocity(d);
    // Reciprocity swaps the current pair and the potential pair: 1 2 3 4 becomes 3 4 1 2.
    EXPECT_EQ((std::vector<int>{d.eA, d.eB, d.eM, d.eN}), (std::vector<int>{3, 4, 1, 2}));
    // The table of known column names has 30 entries, with Sp at 9 and M20 last at 29.
    EXPECT_EQ(nParameters, 30);
    EXPECT_STREQ(ParameterStr0[0], "Spa.1");
    EXPECT_STREQ(ParameterStr0[9], "Sp");
    EXPECT_STREQ(ParameterStr0[29], "M20");
}

TEST_F(ProsysTextTest, ComputedPositionOrSpacingBeyondTheSingleRangeIsRefusedNamingTheLine)
{
    // The electrodes kept of remote pairs stand where the file says, so
    // two of them can be too far apart for the single range.
    struct Bad { const char *name; std::vector<std::string> lines; std::string text; };
    const std::vector<Bad> cases = {
        {"pole-pole spacing", {"", "Spa.1 Spa.2 Spa.3 Spa.4 Rho", "0 15 5 10 100", "1e6 -3e38 1e6 3e38 100"},
         "Electrode spacing is out of range in line 4"},
        {"pole-pole position", {"Spa.1 Spa.2 Spa.3 Spa.4 Rho", "1e6 3e38 1e6 3e38 100"},
         "Electrode position is out of range in line 2"},
    };
    for (const Bad &c : cases) {
        Vari.reset();
        sp.clear();
        EXPECT_FALSE(read(iDataProsys, write("far.txt", c.lines))) << c.name;
        EXPECT_EQ(sp.texts(), std::vector<std::string>{c.text}) << c.name;
        expectEmpty(c.name);
    }
}

TEST_F(ProsysTextTest, RefusedFileAppendedLeavesTheDataSetAsItWas)
{
    ASSERT_TRUE(synth::loadMeasured(synth::wenner(12, 5, 3)));
    Vari.FileList = {"a.001 - /d/"};
    const tLoadedSet before = Vari.loaded();
    const std::string bad = write("bad.txt", {"Spa.1 Spa.2 Spa.3 Spa.4 Rho", "0 15 5 10 100", "0 15 5 x 100"});
    // Appends the bad file through the program's load while the set is loaded. The load must
    // restore the set and list the file as refused.
    const tLoadResult r = testload::files(iDataProsys, {bad}, true, &sp);
    EXPECT_TRUE(r.restored);
    EXPECT_EQ(r.refused(), std::vector<std::string>{bad});
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Error by reading data." + nl + "Line 3, Spa.4" + nl + "x"});
    EXPECT_TRUE(Vari.loaded() == before);
}

// ------------------------------------------------------------ large exports

// An export of some MB, which the reader reads in parts side by side:
// 40,000 Wenner readings along the line with IP windows, blank lines strewn
// among them. Reading w has a resistivity of its own, so that each reading
// can be told by its values.
class LargeProsysTest : public ProsysTextTest
{
protected:
    // 40,000 readings of this form make an export of more than 3 MB.
    static constexpr long nReadings = 40000;

    static std::string fmt(const char *f, double v)
    {
        char b[32];
        // snprintf bounds the text to the 32 bytes of b, which is ample for these numbers.
        std::snprintf(b, sizeof b, f, v);
        return b;
    }
    // Each reading gets its own value, 10 + 0.001·w to three decimals: w = 1 gives "10.001" and w
    // = 40000 gives "50.000".
    static std::string rho(long w) { return fmt("%.3f", 10 + 0.001 * static_cast<double>(w)); }
    // Repeats every 977 readings, from 1.00 to 10.76.
    static std::string m1(long w) { return fmt("%.2f", 1 + 0.01 * static_cast<double>(w % 977)); }
    static std::string positions(long w)
    {
        // i steps through 0 to 79, and a steps through 1 to 5 once every 80 readings. A, B, M and
        // N are then i, i+3a, i+a and i+2a, a Wenner of spacing a. For w = 81: i 1, a 2, giving 1
        // 7 3 5.
        const long i = w % 80, a = 1 + w / 80 % 5;
        return std::to_string(i) + "\t" + std::to_string(i + 3 * a) + "\t" + std::to_string(i + a) + "\t" +
               std::to_string(i + 2 * a);
    }
    static std::string reading(long w, const std::string &windows = "20\t40\t80\t160")
    {
        // The fixed columns: Dev. 0.3, M 5.5, Sp -1.5, Vp 12.5, In 100, M2 4 and M3 3, then the
        // windows and a text Name.
        return "Wenner Alpha\t" + positions(w) + "\t" + rho(w) + "\t0.3\t5.5\t-1.5\t12.5\t100\t" + m1(w) +
               "\t4\t3\t" + windows + "\tPDF10_63_1";
    }

    // The export with reading w's line given by line(w); lineOf[w] is its
    // line in the file.
    std::vector<long> lineOf;
    std::string exportText(const std::function<std::string(long)> &line)
    {
        // The fixed seed puts the blank lines at the same places in every call. That lets lineOf
        // of one call name the lines of the next export.
        std::mt19937 rng(7);
        std::string t = "El-array\tSpa.1\tSpa.2\tSpa.3\tSpa.4\tRho\tDev.\tM\tSp\tVp\tIn\tM1\tM2\tM3\tMdly\tTM1\tTM2"
                        "\tTM3\tName\r\n";
        long n = 1;
        lineOf.assign(nReadings + 1, 0);
        for (long w = 1; w <= nReadings; ++w) {
            // About one reading in 40 is preceded by an empty line or by a blank and a tab. That
            // line counts in n, so file lines and reading numbers drift apart.
            if (rng() % 40 == 0) {
                t += rng() % 2 ? "\r\n" : " \t\r\n";
                ++n;
            }
            t += line(w) + "\r\n";
            // n starts at 1 for the header, and each reading's file line is stored before the next
            // line is counted.
            lineOf[static_cast<std::size_t>(w)] = ++n;
        }
        return t;
    }
    std::string lineText(long w) const { return std::to_string(lineOf[static_cast<std::size_t>(w)]); }
};

TEST_F(LargeProsysTest, EveryReadingLandsAtItsPlaceWithItsValues)
{
    const std::string text = exportText([](long w) { return reading(w); });
    // 3 << 20 bytes is 3 MiB.
    ASSERT_GT(text.size(), std::size_t(3) << 20);
    ASSERT_TRUE(read(iDataProsys, writeText("large.txt", text))) << sp.last();
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    ASSERT_EQ(Vari.Ndata, nReadings);
    EXPECT_EQ(Vari.KeyIP, 1);
    EXPECT_EQ(Vari.nIPtimes, 3);
    EXPECT_TRUE(Vari.KeySP);
    EXPECT_FLOAT_EQ(IPwindow[0], 20);
    EXPECT_FLOAT_EQ(IPwindow[3], 160);
    std::vector<long> at(nReadings + 1, 0);
    for (long i = 1; i <= Vari.Ndata; ++i) {
        const long w = Vari.Data[i].nDataPro;
        // Each nDataPro must lie in 1..40000 and occur once, so no reading is lost or doubled.
        ASSERT_TRUE(w >= 1 && w <= nReadings && at[static_cast<std::size_t>(w)] == 0) << "reading " << i;
        at[static_cast<std::size_t>(w)] = i;
    }
    for (long w = 1; w <= nReadings; ++w) {
        const tData1 &r = Vari.Data[at[static_cast<std::size_t>(w)]];
        const long i = w % 80, a = 1 + w / 80 % 5;
        ASSERT_EQ(r.nDatai, w);
        ASSERT_EQ(r.xA, static_cast<float>(i)) << "reading " << w;
        ASSERT_EQ(r.xN, static_cast<float>(i + 2 * a)) << "reading " << w;
        // Code 3 is the Wenner code seen in kExpect.
        ASSERT_EQ(r.KeyArr1, 3) << "reading " << w;
        ASSERT_EQ(r.Rho_A, std::strtof(rho(w).c_str(), nullptr)) << "reading " << w;
        ASSERT_EQ(r.IPtime[1], std::strtof(m1(w).c_str(), nullptr)) << "reading " << w;
        ASSERT_EQ(r.IPtime[3], 3.0f) << "reading " << w;
        ASSERT_EQ(r.SPdata, 1.5f) << "reading " << w; // M inside the current pair: reversed
    }
}

TEST_F(LargeProsysTest, TheFirstRefusalInTheFileIsTheOneToldWhereverItStands)
{
    struct Bad { const char *name; std::map<long, std::string> lines; long at; std::string text; };
    const std::string far = "Wenner Alpha\t1e6\t-3e38\t1e6\t3e38\t10\t0.3\t5.5\t-1.5\t12.5\t100\t1\t1\t1\t20\t40\t80\t160\tx";
    // Each case swaps the readings in its map for bad lines. The refusal must name the earliest
    // bad line in the file, at the reading in "at".
    const std::vector<Bad> cases = {
        {"two words in known columns",
         {{31000, reading(31000).replace(reading(31000).find(rho(31000)), rho(31000).size(), "1OO")},
          {12000, reading(12000).replace(reading(12000).find("\t4\t3\t"), 7, "\tx\t3\t")}},
         12000, "Line @, M2" + nl + "x"},
        {"a spacing out of range before a word", {{5000, far}, {30000, "Wenner\t1\t2"}}, 5000,
         "Electrode spacing is out of range in line @"},
        {"a short last line", {{nReadings, "Wenner\t1\t2"}}, nReadings, "Line @, Spa.3" + nl},
    };
    for (const Bad &c : cases) {
        Vari.reset();
        sp.clear();
        const std::string text = exportText([&](long w) {
            const auto it = c.lines.find(w);
            return it != c.lines.end() ? it->second : reading(w);
        });
        EXPECT_FALSE(read(iDataProsys, writeText("bad.txt", text))) << c.name;
        std::string want = c.text;
        // The '@' becomes the bad reading's file line from lineOf.
        want.replace(want.find('@'), 1, lineText(c.at));
        // Read errors get the "Error by reading data." prefix. The range message has none.
        if (want.rfind("Line ", 0) == 0)
            want = "Error by reading data." + nl + want;
        EXPECT_EQ(sp.texts(), std::vector<std::string>{want}) << c.name;
        expectEmpty(c.name);
    }
}

TEST_F(LargeProsysTest, TheWindowsAreTheFirstReadingsWithWindowsAndTheFirstThatDiffersIsTold)
{
    // Windows (widths above 0) from reading 22,000 on, but none between it
    // and reading 35,000, which has other windows, as have those after it
    // and, others again, reading 36,500.
    const std::string text = exportText([](long w) {
        // A width of 0 counts as having no windows.
        if (w < 22000 || (w > 22000 && w < 35000))
            return reading(w, "20\t0\t0\t0");
        if (w == 36500)
            return reading(w, "10\t40\t80\t160");
        // "20.0" and "160.00" equal 20 and 160, so they do not count as a difference. From 35,000
        // on, the third width is 90.
        return reading(w, w >= 35000 ? "20\t40\t90\t160" : "20.0\t40\t80\t160.00");
    });
    ASSERT_TRUE(read(iDataProsys, writeText("windows.txt", text))) << sp.last();
    // Only the first difference, at 35,000, is told, not the one at 36,500.
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"The IP windows (Mdly, TM) of line " + lineText(35000) +
                                                   " differ from those of line " + lineText(22000) + "." + nl +
                                                   "The windows of line " + lineText(22000) + " are used."});
    ASSERT_EQ(Vari.nIPtimes, 3);
    EXPECT_FLOAT_EQ(IPwindow[0], 20);
    EXPECT_FLOAT_EQ(IPwindow[1], 40);
    EXPECT_FLOAT_EQ(IPwindow[2], 80);
    EXPECT_FLOAT_EQ(IPwindow[3], 160);
}

// ------------------------------------------------------------ Syscal-Pro

class SyscalProTest : public ProsysTextTest
{
protected:
    std::string sequence(const std::vector<std::string> &quads, int nEl = 8)
    {
        // Electrode i stands at 5·(i-1) m. The "# A B M N" line starts the quadripoles, each one
        // numbered.
        std::vector<std::string> l = {"# X Y Z"};
        for (int i = 1; i <= nEl; ++i)
            l.push_back(std::to_string(i) + "\t" + std::to_string(5 * (i - 1)) + ".00 0 0");
        l.push_back("# A B M N");
        for (std::size_t i = 0; i < quads.size(); ++i)
            l.push_back(std::to_string(i + 1) + "\t" + quads[i]);
        return write("seq.txt", l);
    }
    const tData1 *quad(long q)
    {
        for (long i = 1; i <= Vari.Ndata; ++i)
            if (Vari.Data[i].nDatai == q)
                return &Vari.Data[i];
        return nullptr;
    }
    // Quadripole 4 has B 0, a remote B, and quadripole 6 spans electrodes 1 to 8.
    const std::vector<std::string> quads = {"1\t4\t2\t3", "2\t5\t3\t4", "1\t2\t3\t4",
                                            "1\t0\t3\t4", "3\t6\t4\t5", "4\t5\t1\t8"};
    // Readings of quadripoles 6 (measured the other way round), 1, 4 and
    // 3, and one that belongs to no quadripole.
    const std::vector<std::string> exportLines = {
        "Spa.1\tSpa.2\tSpa.3\tSpa.4\tRho\tDev.\tVp\tIn",
        "0\t35\t15\t20\t66\t0.7\t6.6\t100",
        "0\t15\t5\t10\t11\t0.7\t1.1\t100",
        "0\t99999\t10\t15\t44\t0.7\t4.4\t100",
        "0\t5\t10\t15\t33\t0.7\t3.3\t100",
        "0\t5\t30\t35\t99\t0.7\t9.9\t100",
    };
};

TEST_F(SyscalProTest, ReadingsLandOnTheirQuadripolesAndGapsAreAskedForOnce)
{
    const std::string seq = sequence(quads);
    const std::string data = write("data.txt", exportLines);
    // The chooser is answered with the sequence file, and the question about gaps with Ignore.
    sp.files.push_back(seq);
    sp.answers.push_back(Prompter::Ignore);
    ASSERT_TRUE(read(iDataSyscalPro, data)) << sp.last();
    ASSERT_EQ(sp.choices.size(), 1u);
    EXPECT_EQ(sp.choices[0].title, "Read original sequence");
    EXPECT_EQ(sp.choices[0].filter, "Sequence  from Electre II|*.txt");
    // The dialog starts in the export's folder, not on the export.
    EXPECT_EQ(sp.choices[0].initial, dir_.string() + "/");
    EXPECT_FALSE(sp.choices[0].save);
    ASSERT_EQ(sp.shown.size(), 1u);
    EXPECT_TRUE(sp.shown[0].question);
    // Only the first gap, quadripole 2, is named, in one question.
    EXPECT_EQ(sp.shown[0].text, "Not all data found" + nl + "Quadro N 2");

    // One reading per quadripole of the sequence. The reading that matches none is dropped.
    ASSERT_EQ(Vari.Ndata, 6);
    EXPECT_EQ(Vari.Status, 3.5f);
    EXPECT_TRUE(Vari.Quadro.empty());
    // Quadripole, then the Rho_A and the data line of its reading. Dev. 0.7 gives er 1.
    const std::map<long, std::pair<float, long>> measured = {{1, {11, 2}}, {3, {33, 4}}, {4, {44, 3}}, {6, {66, 1}}};
    for (const auto &[q, v] : measured) {
        const tData1 *r = quad(q);
        ASSERT_NE(r, nullptr) << q;
        EXPECT_FLOAT_EQ(r->Rho_A, v.first) << q;
        EXPECT_EQ(r->nDataPro, v.second) << q;
        EXPECT_EQ(r->er, 1) << q;
    }
    // The gaps: readings without values at their quadripoles' positions.
    for (long q : {2L, 5L}) {
        const tData1 *r = quad(q);
        ASSERT_NE(r, nullptr) << q;
        EXPECT_EQ(r->er, 100);
        EXPECT_FLOAT_EQ(r->er_real, 100);
        EXPECT_FLOAT_EQ(r->Rho_A, 0);
        EXPECT_FLOAT_EQ(r->Vdata, 0);
        EXPECT_EQ(r->nElectrodes, 4);
        EXPECT_FLOAT_EQ(r->MN_i, 5);
    }
    // Quadripole 2 is electrodes 2 5 3 4, so A 5 and B 20. Quadripole 5 is electrodes 3 6 4 5, so
    // M 15 and N 20, and MN is 5.
    EXPECT_FLOAT_EQ(quad(2)->xA, 5);
    EXPECT_FLOAT_EQ(quad(2)->xB, 20);
    EXPECT_FLOAT_EQ(quad(5)->xM, 15);
    EXPECT_FLOAT_EQ(quad(5)->xN, 20);
}

TEST_F(SyscalProTest, AbortLeavesNothingLoaded)
{
    sp.files.push_back(sequence(quads));
    // Abort on the gaps question must make the read fail and leave nothing loaded.
    sp.answers.push_back(Prompter::Abort);
    EXPECT_FALSE(read(iDataSyscalPro, write("data.txt", exportLines)));
    ASSERT_EQ(sp.shown.size(), 1u);
    EXPECT_TRUE(sp.shown[0].question);
    expectEmpty("abort");
}

TEST_F(SyscalProTest, CancelOrAnEmptySequenceReadsAPlainExport)
{
    const std::string data = write("data.txt", exportLines);
    ASSERT_TRUE(read(iDataSyscalPro, data)); // the chooser answers Cancel
    EXPECT_EQ(sp.choices.size(), 1u);
    EXPECT_TRUE(sp.shown.empty());
    // The plain read keeps all five readings, including the one that matches no quadripole.
    ASSERT_EQ(Vari.Ndata, 5);
    EXPECT_FLOAT_EQ(line(5)->Rho_A, 99);
    EXPECT_EQ(line(5)->nDatai, 5);

    // A sequence that is refused: its message naming it, then the plain
    // export.
    struct Refused { const char *name; std::vector<std::string> lines; std::string text; };
    const std::vector<Refused> refused = {
        {"empty.txt", {"# X Y Z", "1 0 0 0", "# A B M N"}, "Bad ElectreII TXT format. Data are not found."},
        {"badx.txt", {"# X Y Z", "1 0 0 0", "2 a 0 0", "# A B M N", "1 1 2 0 0"},
         "Error by reading X coordinate" + nl + "Electrode number - 2"},
    };
    for (const Refused &r : refused) {
        Vari.reset();
        sp.clear();
        const std::string seq = write(r.name, r.lines);
        sp.files.push_back(seq);
        ASSERT_TRUE(read(iDataSyscalPro, data)) << r.name;
        // The refused sequence's message is prefixed with its path. The export is still read, and
        // keeps its five readings.
        EXPECT_EQ(sp.texts(), std::vector<std::string>{"Sequence \"" + seq + "\":" + nl + r.text});
        EXPECT_EQ(Vari.Ndata, 5);
    }
    // A sequence that is not there.
    Vari.reset();
    sp.clear();
    const std::string gone = (dir_ / "gone.txt").string();
    sp.files.push_back(gone);
    ASSERT_TRUE(read(iDataSyscalPro, data));
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Sequence \"" + gone + "\":" + nl + "File \"" + gone +
                                                   "\" not found"});
}

TEST_F(SyscalProTest, QuadripoleWithoutAReadingFarApartIsRefusedNamingIt)
{
    // Electrodes 7 and 8 so far apart that quadripole 2's spacing is
    // beyond the single range; it has no reading.
    std::vector<std::string> l = {"# X Y Z"};
    for (int i = 1; i <= 6; ++i)
        l.push_back(std::to_string(i) + "\t" + std::to_string(5 * (i - 1)) + ".00 0 0");
    // Electrodes 7 and 8 stand 6e38 apart, above the float maximum of about 3.4e38.
    l.push_back("7\t-3e38 0 0");
    l.push_back("8\t3e38 0 0");
    l.push_back("# A B M N");
    l.push_back("1\t1\t4\t2\t3");
    l.push_back("2\t7\t1\t8\t2");
    const std::string seq = write("far.txt", l);
    sp.files.push_back(seq);
    sp.answers.push_back(Prompter::Ignore);
    // Only quadripole 1 is measured, so quadripole 2 is first asked about as a gap (shown[0]). Its
    // out-of-range spacing then refuses the whole read (shown[1]).
    EXPECT_FALSE(read(iDataSyscalPro, write("data.txt", {exportLines[0], exportLines[2]})));
    ASSERT_EQ(sp.shown.size(), 2u) << sp.last();
    EXPECT_EQ(sp.shown[1].text, "Sequence \"" + seq + "\":" + nl + "Electrode spacing is out of range" + nl +
                                    "Quadro N 2");
    expectEmpty("far apart");
}

TEST_F(SyscalProTest, PolePoleSequenceMatchesRemoteElectrodesOnly)
{
    // Four electrodes, at 0, 5, 10 and 15, and quadripoles with 0 as B and N, all pole-pole.
    sp.files.push_back(sequence({"1\t0\t2\t0", "1\t0\t3\t0", "2\t0\t3\t0"}, 4));
    const std::string data = write("pp.txt", {"Spa.1 Spa.2 Spa.3 Spa.4 Rho",
                                              "0 15 5 10 1",            // four electrodes: no quadripole
                                              "0 99999 10 99999 2",     // quadripole 2
                                              "5 9999999 10 9999999 3", // quadripole 3
                                              "0 99999 5 99999 4"});    // quadripole 1
    // 99999 and 9999999 both match a remote electrode. The four-electrode line matches no
    // quadripole and is dropped.
    ASSERT_TRUE(read(iDataSyscalPro, data)) << sp.last();
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    ASSERT_EQ(Vari.Ndata, 3);
    EXPECT_FLOAT_EQ(quad(1)->Rho_A, 4);
    EXPECT_FLOAT_EQ(quad(2)->Rho_A, 2);
    EXPECT_FLOAT_EQ(quad(3)->Rho_A, 3);
    // Code 1 is the pole-pole code seen in kExpect.
    for (long q = 1; q <= 3; ++q)
        EXPECT_EQ(quad(q)->KeyArr1, 1) << q;
}

} // namespace
