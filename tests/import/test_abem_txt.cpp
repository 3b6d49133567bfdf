// ABEM TXT exports of measured data. Every fixture is written here as
// tab-separated text with its header lines.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "datamodel/IPwindows.h"
#include "datamodel/Vari.h"
#include "export/res2dinv.h"
#include "import/Readers.h"
#include "import/abem_txt.h"
#include "platform/TextFile.h"
#include "support/abem_fixture.h"

namespace {

using synth::AbemReaderTest;
// Exercises the ABEM TXT reader on tab-separated exports built in place. It covers the IP window
// list parser, the field splitter, geometry with infinite electrodes and pole-dipole modes, the IP
// and SP columns, and refusals with their exact texts. It also checks which IP windows remain
// after a refused append or a later open. readTxt opens a file fresh, loadTxt can append, and
// res2dInvWindowLine exports the loaded data so that window state is checked as the writer sees
// it.
constexpr float TwoPi = 6.283185307179586f;

// Joins fields with tabs and puts no tab at either end, so {"0", "3"} gives "0\t3".
std::string row(const std::vector<std::string> &f)
{
    std::string s;
    for (std::size_t i = 0; i < f.size(); ++i)
        s += (i ? "\t" : "") + f[i];
    return s;
}

// Returns false when any of the thirteen listed fields is NaN or infinite; readings with infinite
// or coincident electrodes are checked with it.
bool allFinite(const tData1 &r)
{
    for (float x : {r.Rho_A, r.xi, r.ri, r.MN_i, r.er_real, r.xA, r.xB, r.xM, r.xN, r.Idata, r.Vdata, r.Eta_A,
                    r.SPdata})
        if (!std::isfinite(x))
            return false;
    return true;
}

class TxtReader : public AbemReaderTest
{
protected:
    // readTxt writes the lines with CRLF endings to data.txt and opens them; loadTxt takes its own
    // file name and can append to what is loaded.
    bool readTxt(const std::vector<std::string> &lines) { return read(iDataABEM, write("data.txt", crlf(lines))); }
    bool loadTxt(const std::string &name, const std::vector<std::string> &lines, bool append = false)
    {
        return load(iDataABEM, write(name, crlf(lines)), append);
    }
    // The IP window line of the Res2dInv file the loaded data give (the
    // line after "11", "Chargeability" and the unit), or why there is none.
    std::string res2dInvWindowLine()
    {
        const std::string file = (dir_ / "windows.dat").string();
        if (!Res2d_Converter(file, tRes2dMode::Usual, tRes2dInput()).Written)
            return "not written";
        const std::vector<std::string> lines = textfile::readLines(file);
        // The bound i + 3 < size keeps lines[i + 3] in range; the first "11" that is directly
        // followed by "Chargeability" decides the result.
        for (std::size_t i = 0; i + 3 < lines.size(); ++i)
            if (lines[i] == "11" && lines[i + 1] == "Chargeability")
                return lines[i + 3];
        return "no window block";
    }
};

const std::string IPColumns = "A(x)\tB(x)\tM(x)\tN(x)\tApp.R(Ohmm)\tIP#1(mV/V)\tIP#2(mV/V)\tIP#3(mV/V)";

// Two Wenner readings with three windows: delay 10 ms, widths 10, 20, 40 ms.
const std::vector<std::string> TenMsFile = {"IP_WindowSecList: 0.01 0.01 0.02 0.04", IPColumns,
                                            row({"0", "15", "5", "10", "100", "6", "3", "1"}),
                                            row({"5", "20", "10", "15", "120", "5", "2", "1"})};

// Values in the list are seconds: the first is the delay and each later one is a window width, all
// turned into milliseconds. A window's centre is the delay plus the widths before it plus half its
// own width. For 0.01 0.02 0.04 0.08 that gives 10 + 10 = 20, 10 + 20 + 20 = 50 and 10 + 20 + 40 +
// 40 = 110. Index 0 of IPwindow and IPtimes holds the delay.
TEST_F(TxtReader, WindowListInSecondsBecomesMilliseconds)
{
    struct Case { const char *line; long n; std::vector<float> window; std::vector<float> centre; };
    // The second case shows that tabs, semicolons and commas also separate values and that a word
    // such as x is passed over.
    const Case cases[] = {
        // 0 is not positive: the delay is 0.02 s, one window of 0.04 s.
        {"IP_WindowSecList: 0.0 0.02 0.04", 1, {20, 40}, {20, 40}},
        {"Info IP_WindowSecList:\t0.01;0.02, 0.04 x 0.08", 3, {10, 20, 40, 80}, {10, 20, 50, 110}},
        {"IP_WindowSecList: 0.5", 0, {}, {}},
        {"IP_WindowSecList: none", 0, {}, {}},
    };
    for (const Case &c : cases) {
        abemtxt::GetIPtimes(c.line);
        EXPECT_EQ(Vari.nIPtimes, c.n) << c.line;
        for (std::size_t i = 0; i < c.window.size(); ++i) {
            EXPECT_NEAR(IPwindow[static_cast<long>(i)], c.window[i], 1e-3) << c.line << " window " << i;
            EXPECT_NEAR(IPtimes[static_cast<long>(i)], c.centre[i], 1e-3) << c.line << " centre " << i;
        }
        // allIPtime is the sum of the widths without the delay, so the loop starts at 1; for the
        // second case that is 20 + 40 + 80 = 140 ms.
        float sum = 0;
        for (std::size_t i = 1; i < c.window.size(); ++i)
            sum += c.window[i];
        EXPECT_NEAR(abemtxt::allIPtime, sum, 1e-3) << c.line;
    }
    // At most 20 windows.
    std::string many = "IP_WindowSecList: 0.01";
    for (int i = 0; i < 25; ++i)
        many += " 0.02";
    abemtxt::GetIPtimes(many);
    EXPECT_EQ(Vari.nIPtimes, 20);
}

// Each call moves the text up to the next tab from st into w and trims blanks at its end only. So
// "A(x)  " gives "A(x)", two tabs in a row give an empty field, and " x " keeps its leading blank.
// After the last field st is empty; a field of three blanks comes back as one blank.
TEST_F(TxtReader, FieldSplitterTakesTabsAndTrimsTheEnd)
{
    std::string st = "A(x)  \tB(x)\t\t x ", w;
    abemtxt::GetFirstWordLong(st, w);
    EXPECT_EQ(w, "A(x)");
    abemtxt::GetFirstWordLong(st, w);
    EXPECT_EQ(w, "B(x)");
    abemtxt::GetFirstWordLong(st, w);
    EXPECT_EQ(w, "");
    abemtxt::GetFirstWordLong(st, w);
    EXPECT_EQ(w, " x");
    EXPECT_EQ(st, "");
    st = "   ";
    abemtxt::GetFirstWordLong(st, w);
    EXPECT_EQ(w, " ");
}

// The ID column before A(x) and the Note column are not read as numbers, so "x7" causes no error.
// Var(%) becomes er_real as a magnitude and er as a class: 0.4 gives class 0, -2.6 gives 2.6 and
// class 3, and 150 gives erBad. The empty line ends the data, so the trailer is not read.
TEST_F(TxtReader, FourElectrodeReadingsWithResistivityAndQuality)
{
    ASSERT_TRUE(readTxt({"Project\tline 4", "ID\tA(x)\tB(x)\tM(x)\tN(x)\tApp.R(Ohmm)\tVar(%)\tVoltage(V)\tI(mA)\tNote",
                         row({"1", "0", "3", "1", "2", "100.5", "0.4", "0.1", "50", "ok"}),
                         row({"x7", "1", "4", "2", "3", "120", "-2.6", "0.2", "50", ""}),
                         row({"3", "2", "5", "3", "4", "90", "150", "0.3", "50", "bad"}), "",
                         "trailer after an empty line"}))
        << sp.last();
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    ASSERT_EQ(Vari.Ndata, 3);
    const tData1 &a = Vari.Data[1];
    EXPECT_EQ(a.nElectrodes, 4);
    EXPECT_EQ(a.KeyArr1, 3);
    EXPECT_EQ(a.Rho_A, 100.5f);
    EXPECT_NEAR(a.er_real, 0.4, 1e-6);
    EXPECT_EQ(a.er, 0);
    EXPECT_NEAR(a.Vdata, 100, 1e-3); // millivolts
    EXPECT_EQ(a.Idata, 50.0f);
    EXPECT_EQ(a.nDataPro, 1);
    EXPECT_NEAR(Vari.Data[2].er_real, 2.6, 1e-6);
    EXPECT_EQ(Vari.Data[2].er, 3);
    EXPECT_EQ(Vari.Data[3].er, erBad);
    EXPECT_EQ(Vari.Status, 3.5f);
    EXPECT_TRUE(Vari.ReadOnly);
    EXPECT_EQ(Vari.Sign.Author.str(), "ABEM");
    EXPECT_EQ(Vari.Sign.Comment.str(), "");
    EXPECT_EQ(Vari.KeyIP, 0);
    EXPECT_FALSE(Vari.KeySP);
}

TEST_F(TxtReader, WithoutResistivityColumnTheFactorGivesIt)
{
    // Wenner a = 1 m: G = 1; 0.1 V / 50 mA = 2 ohm; rho = 2 x 2 pi.
    ASSERT_TRUE(readTxt({"A(x)\tB(x)\tM(x)\tN(x)\tU(V)\tI(mA)", row({"0", "3", "1", "2", "0.1", "50"}),
                         row({"0", "6", "2", "4", "0.1", "50"})}));
    EXPECT_NEAR(Vari.Data[1].Rho_A, 2 * TwoPi, 1e-3);
    // A spacing of 2 m doubles the factor to 4 pi while the resistance stays 2 ohm, so rho is 4 x
    // 2 pi.
    EXPECT_NEAR(Vari.Data[2].Rho_A, 4 * TwoPi, 1e-3);
    EXPECT_EQ(Vari.Status, 3.5f);
    // A resistivity column without voltage and current: Status 5.
    ASSERT_TRUE(readTxt({"A(x)\tB(x)\tM(x)\tN(x)\tApp.R(Ohmm)", row({"0", "3", "1", "2", "77"})}));
    EXPECT_EQ(Vari.Ndata, 1); // one data line is enough
    EXPECT_EQ(Vari.Data[1].Rho_A, 77.0f);
    EXPECT_EQ(Vari.Status, 5.0f);
}

// An inf position takes that electrode out, and each reading's electrode count and array code
// follow from what is left. The full four give 4 with code 3, B at inf gives 3 with code 4, and B
// and N at inf give 2 with code 1. The remaining reading, with three electrodes and code 5, is the
// one checked at 276.
TEST_F(TxtReader, InfinityTakesElectrodesAwayReadingByReading)
{
    ASSERT_TRUE(readTxt({"A(x)\tB(x)\tM(x)\tN(x)\tApp.R(Ohmm)",
                         row({"0", "3", "1", "2", "100"}),      // Wenner
                         row({"0", "inf", "2", "3", "110"}),    // pole-dipole
                         row({"0", "inf", "4", "inf", "120"}),  // pole-pole
                         row({"0", "2", "5", "inf", "130"})}))  // dipole with one potential electrode
        << sp.last();
    ASSERT_EQ(Vari.Ndata, 4);
    std::vector<std::pair<int, int>> got;
    for (long i = 1; i <= 4; ++i)
        got.emplace_back(Vari.Data[i].nElectrodes, Vari.Data[i].KeyArr1);
    // Sorted so that the check does not depend on the order in which readings are stored.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{2, 1}, {3, 4}, {3, 5}, {4, 3}}));
    for (long i = 1; i <= 4; ++i) {
        const tData1 &r = Vari.Data[i];
        EXPECT_TRUE(allFinite(r)) << i;
        // The 130 row has A at 0, B at 2 and only M at 5, so the reading moves that M to xA and A,
        // B to xM, xN.
        if (r.Rho_A == 130.0f) {
            // The reciprocal form: the potential electrode as the pole.
            EXPECT_EQ(r.xA, 5.0f);
            EXPECT_EQ(r.xM, 0.0f);
            EXPECT_EQ(r.xN, 2.0f);
        }
        // Pole-pole: ri is the 4 m from A at 0 to M at 4.
        if (r.Rho_A == 120.0f) {
            EXPECT_EQ(r.xA, 0.0f);
            EXPECT_EQ(r.xM, 4.0f);
            EXPECT_EQ(r.ri, 4.0f);
        }
    }
}

// KeyPoleDipole is 2 when B counts as infinite for every reading and 1 otherwise. In mode 2 each
// reading has three electrodes and xB is set to xA, whatever number the B column holds.
TEST_F(TxtReader, PoleDipoleModeByArrayCodeOrBySameAandB)
{
    // ArrayCode 6: B is at infinity in every reading.
    ASSERT_TRUE(readTxt({"ArrayCode: 6", "A(x)\tB(x)\tM(x)\tN(x)\tApp.R(Ohmm)", row({"0", "99", "1", "2", "50"}),
                         row({"0", "99", "2", "3", "60"})}));
    EXPECT_EQ(abemtxt::KeyPoleDipole, 2);
    for (long i = 1; i <= 2; ++i) {
        EXPECT_EQ(Vari.Data[i].nElectrodes, 3);
        EXPECT_EQ(Vari.Data[i].KeyArr1, 4);
        EXPECT_EQ(Vari.Data[i].xB, Vari.Data[i].xA);
    }
    // B written at A's place in the first reading decides pole-dipole,
    // also for readings read before... and after.
    ASSERT_TRUE(readTxt({"A(x)\tB(x)\tM(x)\tN(x)\tApp.R(Ohmm)", row({"5", "5", "1", "0", "50"}),
                         row({"0", "0", "2", "3", "60"})}));
    EXPECT_EQ(abemtxt::KeyPoleDipole, 2);
    EXPECT_EQ(Vari.Data[1].nElectrodes, 3);
    EXPECT_EQ(Vari.Data[2].nElectrodes, 3);
    // Otherwise four electrodes.
    ASSERT_TRUE(readTxt({"ArrayCode: 1", "A(x)\tB(x)\tM(x)\tN(x)\tApp.R(Ohmm)", row({"0", "0", "1", "2", "50"})}));
    EXPECT_EQ(abemtxt::KeyPoleDipole, 1);
    EXPECT_EQ(Vari.Data[1].nElectrodes, 4);
}

// The IP sum column value of 99 is not used: Eta_A is the mean of the window values weighted by
// their widths of 20, 40 and 60 ms. A reading whose windows are all 0 gets 0.
TEST_F(TxtReader, IPSumWithWindowListGivesTheWidthWeightedMean)
{
    ASSERT_TRUE(readTxt({"IP_WindowSecList: 0.01 0.02 0.04 0.06",
                         "A(x)\tB(x)\tM(x)\tN(x)\tApp.R(Ohmm)\tIP sum(mV/V)\tIP#1(mV/V)\tIP#2(mV/V)\tIP#3(mV/V)",
                         row({"0", "3", "1", "2", "100", "99", "6", "3", "1"}),
                         row({"1", "4", "2", "3", "100", "99", "0", "0", "0"})}));
    // (6 x 20 + 3 x 40 + 1 x 60) / 120
    EXPECT_NEAR(Vari.Data[1].Eta_A, 300.0 / 120.0, 1e-5);
    EXPECT_EQ(Vari.Data[1].IPtime[1], 6.0f);
    EXPECT_EQ(Vari.Data[1].IPtime[3], 1.0f);
    EXPECT_EQ(Vari.Data[2].Eta_A, 0.0f);
    EXPECT_EQ(Vari.KeyIP, 1);
    EXPECT_EQ(Vari.nIPtimes, 3);
    EXPECT_EQ(IPwindow[0], 10.0f);
    EXPECT_NEAR(IPtimes[3], 10 + 20 + 40 + 30, 1e-3);
}

TEST_F(TxtReader, RefusedAppendKeepsTheWindowsOfTheLoadedData)
{
    ASSERT_TRUE(loadTxt("a.txt", TenMsFile)) << sp.last();
    ASSERT_EQ(res2dInvWindowLine(), "3 0.01 0.01 0.02 0.04 1 1");
    const tLoadedSet before = Vari.loaded();
    // The window list is read before the second reading fails.
    sp.clear();
    EXPECT_FALSE(loadTxt("b.txt",
                         {"IP_WindowSecList: 0.5 0.25 0.25 0.25", IPColumns,
                          row({"0", "15", "5", "10", "100", "6", "3", "1"}),
                          row({"5", "20", "10", "15", "abc", "5", "2", "1"})},
                         true));
    ASSERT_EQ(sp.shown.size(), 1u);
    // rfind at position 0 tests only that the message starts with this text, so the line number
    // that follows is not pinned.
    EXPECT_EQ(sp.shown[0].text.rfind("Error by reading data.\r\nLine ", 0), 0u) << sp.shown[0].text;
    EXPECT_TRUE(sp.shown[0].text.ends_with(", App.R(Ohmm)\r\nabc")) << sp.shown[0].text;
    EXPECT_TRUE(Vari.loaded() == before);
    EXPECT_EQ(IPwindow[0], 10.0f);
    EXPECT_EQ(IPwindow[3], 40.0f);
    EXPECT_EQ(IPtimes[3], 60.0f); // centres 15, 30, 60 ms
    EXPECT_EQ(res2dInvWindowLine(), "3 0.01 0.01 0.02 0.04 1 1");
}

// A Prosys file has no window times of its own, so its exported window line shows which preset the
// open started from. Neither a loaded ABEM file with windows nor a refused one that had already
// parsed a window list may leave those windows behind. The later Prosys open must still give the 2
// s preset, TimeIndex 2, TypeIndex 0 and a User preset of zero.
TEST_F(TxtReader, EveryOpenStartsFromTheChosenPresetWhateverWasLoadedBefore)
{
    // A Prosys export with three windows and no window times of its own.
    const std::string prosys =
        write("prosys.txt", crlf({"Spa.1 Spa.2 Spa.3 Spa.4 Rho M M1 M2 M3", "0 15 5 10 100 5 4 3 2",
                                  "5 20 10 15 120 5 4 3 2"}));
    // Opened first it has the 2 s preset: delay 240 ms, windows of 80 ms.
    ASSERT_TRUE(load(iDataProsys, prosys)) << sp.last();
    const std::string preset2s = "3 0.24 0.08 0.08 0.08 1 1";
    ASSERT_EQ(res2dInvWindowLine(), preset2s);

    struct Case { const char *name; std::vector<std::string> before; bool taken; };
    const Case cases[] = {
        {"after an ABEM file with windows", TenMsFile, true},
        {"after a refused ABEM file whose window list was read",
         {"IP_WindowSecList: 0.5 0.25 0.25 0.25", IPColumns, row({"0", "15", "5", "10", "x", "6", "3", "1"})},
         false},
    };
    for (const Case &c : cases) {
        sp.clear();
        ASSERT_EQ(loadTxt("abem.txt", c.before), c.taken) << c.name << ": " << sp.last();
        // With nothing loaded before, a refused open must leave nothing loaded.
        if (!c.taken) {
            expectEmpty();
            EXPECT_TRUE(Vari.loaded() == tLoadedSet()) << c.name;
        }
        ASSERT_TRUE(load(iDataProsys, prosys)) << c.name << ": " << sp.last();
        EXPECT_EQ(IPOptions.TimeIndex, 2) << c.name;
        EXPECT_EQ(IPOptions.TypeIndex, 0) << c.name;
        EXPECT_EQ(AllWindow[IPTimeUser][0][0], 0.0f) << c.name; // no file's windows as User preset
        EXPECT_EQ(res2dInvWindowLine(), preset2s) << c.name;
    }

    // The preset chosen in the IP parameters dialog (1 s, Arithmetic: 120 ms,
    // windows of 40 ms) is the one an open starts from.
    IPOptions.select(1, 0);
    keepIPWindowsForOpen();
    ASSERT_TRUE(loadTxt("abem.txt", TenMsFile));
    ASSERT_TRUE(load(iDataProsys, prosys)) << sp.last();
    EXPECT_EQ(res2dInvWindowLine(), "3 0.12 0.04 0.04 0.04 1 1");
}

// Without an IP_WindowSecList line the IP columns are dropped with an Information message, and
// KeyIP stays 0. ParameterStr0 holds IP entries 1 to 20 at indices 11 to 30, and here they take
// the file's spelling with a blank. NumbOfParameter[12] is 7, which is the second IP column
// counted from A(x) as 1.
TEST_F(TxtReader, IPWindowsWithoutListAndColumnNamesInOtherCases)
{
    // Windows without their list: said, and read without IP.
    ASSERT_TRUE(readTxt({"A(x)\tB(x)\tM(x)\tN(x)\tApp.R(Ohmm)\tIP #1(mV/V)\tIP #2(mV/V)",
                         row({"0", "3", "1", "2", "100", "5", "4"})}));
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Save TXT file whith settings\r\nto read IP data from file"});
    EXPECT_EQ(sp.shown[0].kind, Prompter::Information);
    EXPECT_EQ(Vari.KeyIP, 0);
    EXPECT_EQ(abemtxt::ParameterStr0[11], "IP #1(mV/V)");
    EXPECT_EQ(abemtxt::ParameterStr0[30], "IP #20(mV/V)");
    EXPECT_EQ(abemtxt::NumbOfParameter[12], 7);

    // Names in other letter cases and with blanks: "SP(V)" is the SP column;
    // the SP changes sign when M lies left of N.
    sp.clear();
    // Column names match whatever their letter case and blanks are, and ParameterStr0[11] returns
    // to the reader's own spelling. The two readings differ only in the order of M and N, so their
    // SP values have opposite signs. The swap lines them up as M at 1, N at 2, whichever row the
    // reader stored first.
    ASSERT_TRUE(readTxt({"IP_WindowSecList: 0.01 0.02", "a (x)\tB(X)\tm(x)\tn(x)\tapp.r(ohmm)\tSP(V)\tip#1(mv/v)",
                         row({"0", "3", "1", "2", "100", "0.25", "7"}), row({"0", "3", "2", "1", "100", "0.25", "7"})}));
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    EXPECT_EQ(abemtxt::ParameterStr0[11], "IP#1(mV/V)");
    EXPECT_TRUE(Vari.KeySP);
    EXPECT_TRUE(Vari.KeyMultiIp);
    EXPECT_EQ(Vari.KeyIP, 1);
    float sp1 = Vari.Data[1].SPdata, sp2 = Vari.Data[2].SPdata;
    if (Vari.Data[1].xM > Vari.Data[1].xN)
        std::swap(sp1, sp2);
    EXPECT_EQ(sp1, -0.25f); // M at 1, N at 2
    EXPECT_EQ(sp2, 0.25f);
    EXPECT_EQ(Vari.Data[1].Eta_A, 7.0f);
}

// Row 1 has A and M both at 0, so it has no geometric factor, and row 2 has no current. Both
// become erBad readings with Rho_A 0 and every field finite, and the last message names reading 1.
TEST_F(TxtReader, CoincidentElectrodesOfA3DExportAreBadAndFinite)
{
    ASSERT_TRUE(readTxt({"A(x)\tB(x)\tM(x)\tN(x)\tVoltage(V)\tI(mA)", row({"0", "3", "0", "2", "0.1", "50"}),
                         row({"0", "3", "1", "2", "0.1", "0"}), row({"0", "3", "1", "2", "0.1", "50"})}));
    int bad = 0;
    for (long i = 1; i <= 3; ++i) {
        const tData1 &r = Vari.Data[i];
        EXPECT_TRUE(allFinite(r)) << i;
        if (r.er == erBad) {
            ++bad;
            EXPECT_EQ(r.Rho_A, 0.0f);
        }
    }
    EXPECT_EQ(bad, 2); // coincident A and M; no current
    ASSERT_FALSE(sp.shown.empty());
    EXPECT_EQ(sp.last(), "Reading 1: coincident electrodes, no geometric factor. The reading is marked bad.");
}

// Each case must fail with exactly one message of the given text and kind, and must leave nothing
// loaded. Line numbers count every line of the file from 1. A short line reports an empty value,
// and a column the reader does not know is named by an empty string.
TEST_F(TxtReader, RefusalsWithTheirTexts)
{
    const std::string names = "A(x)\tB(x)\tM(x)\tN(x)\tApp.R(Ohmm)\tI(mA)";
    struct Case { const char *name; std::vector<std::string> lines; const char *message; Prompter::Kind kind; };
    const Case cases[] = {
        {"no A(x)", {"B(x)\tM(x)", "1\t2", "3\t4"}, "Bad input file\r\n\"A(x)\" is not found", Prompter::Error},
        {"names only", {"x", names}, "Bad input file\r\n\"A(x)\" is not found", Prompter::Error},
        {"two known names", {"A(x)\tM(x)\tfoo", "1\t2\t3"}, "Bad ABEM TXT format. No data found.",
         Prompter::Information},
        {"no data line", {names, "", "0\t3\t1\t2\t5\t1"}, "Bad ABEM TXT format. No data found.",
         Prompter::Information},
        {"not a number", {names, row({"0", "3", "1", "2", "5", "1"}), row({"0", "3", "1", "2", "5", "abc"})},
         "Error by reading data.\r\nLine 3, I(mA)\r\nabc", Prompter::Error},
        {"unknown column", {"A(x)\tX\tB(x)\tM(x)\tN(x)", row({"0", "t", "3", "1", "2"})},
         "Error by reading data.\r\nLine 2, \r\nt", Prompter::Error},
        {"short line", {names, row({"0", "3", "1", "2"})}, "Error by reading data.\r\nLine 2, App.R(Ohmm)\r\n",
         Prompter::Error},
        {"no current electrode", {names, row({"inf", "inf", "1", "2", "5", "1"})},
         "Error by reading data.\r\nLine 2, B(x)\r\ninf", Prompter::Error},
        // With B at infinity, a reading without A has no current electrode; a
        // later line decides that mode for the readings before it, and a
        // number that cannot be read, in any line, is told first.
        {"no A in pole-dipole mode", {"ArrayCode: 6", names, row({"inf", "3", "1", "2", "5", "1"})},
         "Error by reading data.\r\nLine 3, A(x)\r\ninf", Prompter::Error},
        {"no A before the mode is decided",
         {names, row({"0", "-4", "1", "2", "5", "1"}), row({"inf", "3", "1", "2", "5", "1"}),
          row({"5", "5", "1", "0", "5", "1"})},
         "Error by reading data.\r\nLine 3, A(x)\r\ninf", Prompter::Error},
        {"no A and a later line not read",
         {"ArrayCode: 6", names, row({"inf", "3", "1", "2", "5", "1"}), row({"0", "3", "1", "2", "5", "1,5"})},
         "Error by reading data.\r\nLine 4, I(mA)\r\n1,5", Prompter::Error},
        // Line numbers are the file's: header lines and empty ones count.
        {"bad row after a header with an empty line",
         {"Project\tnorth", "", "ArrayCode: 1", names, row({"0", "3", "1", "2", "5", "1"}),
          row({"1", "4", "2", "3", "5", "abc"})},
         "Error by reading data.\r\nLine 6, I(mA)\r\nabc", Prompter::Error},
        // Each number is in range, what is computed from them is not.
        {"spacing overflows",
         {names, row({"0", "3", "1", "2", "5", "1"}), row({"-3e38", "3e38", "-1e38", "1e38", "5", "1"})},
         "Electrode spacing is out of range in line 3", Prompter::Error},
        {"datum overflows", {"Remark", names, row({"0", "3.3e38", "3e38", "3.2e38", "5", "1"})},
         "Electrode position is out of range in line 3", Prompter::Error},
        {"volts as millivolts overflow",
         {"A(x)\tB(x)\tM(x)\tN(x)\tU(V)\tI(mA)", row({"0", "3", "1", "2", "1e36", "50"})},
         "Voltage is out of range in line 2", Prompter::Error},
        {"IP window overflows",
         {"Remark", "IP_WindowSecList: 0.01 1e36", "A(x)\tB(x)\tM(x)\tN(x)\tApp.R(Ohmm)\tIP#1(mV/V)",
          row({"0", "3", "1", "2", "100", "5"})},
         "IP window is out of range in line 2", Prompter::Error},
        // A reading that overflows is told after the numbers of every line.
        {"overflow before a bad number",
         {names, row({"0", "3.3e38", "3e38", "3.2e38", "5", "1"}), row({"0", "3", "1", "2", "5", "x"})},
         "Error by reading data.\r\nLine 3, I(mA)\r\nx", Prompter::Error},
    };
    for (const Case &c : cases) {
        sp.clear();
        EXPECT_FALSE(readTxt(c.lines)) << c.name;
        ASSERT_EQ(sp.shown.size(), 1u) << c.name;
        EXPECT_EQ(sp.shown[0].text, c.message) << c.name;
        EXPECT_EQ(sp.shown[0].kind, c.kind) << c.name;
        expectEmpty();
    }
    // Text left of the A(x) column and in the Note column is passed over.
    sp.clear();
    EXPECT_TRUE(readTxt({"Time\tA(x)\tB(x)\tM(x)\tNote\tN(x)\tApp.R(Ohmm)",
                         row({"12:00:01", "0", "3", "1", "fine", "2", "100"})}))
        << sp.last();
}

} // namespace
