// The Res2dInv data reader: each form of the file, the variants of real
// files, the refusals with their texts, and files written by the Res2dInv
// writers read back.

#include <gtest/gtest.h>

#include <bitset>
#include <cmath>
#include <string>
#include <vector>

#include "datamodel/ArrayType.h"
#include "datamodel/Derive.h"
#include "datamodel/IPwindows.h"
#include "datamodel/Vari.h"
#include "export/res2dinv.h"
#include "import/Readers.h"
#include "import/res2dinv_data.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "support/res2dinv_files.h"
#include "support/synthetic.h"

namespace {

using Lines = std::vector<std::string>;

Lines cat(Lines a, const Lines &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Lines Trailer = {"0", "0", "0", "0", "0", "0"};

class Res2dInvDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        clearDataSet();
    }
    void TearDown() override { Vari.reset(); }

    bool open(const Lines &lines, const std::string &name = "f.dat", bool append = false)
    {
        return r2d::load(dir.write(name, lines), append);
    }
    // The one error message of a refused open.
    std::string refusal(const Lines &lines)
    {
        sp.clear();
        EXPECT_FALSE(open(lines));
        EXPECT_EQ(Vari.Ndata, 0);
        EXPECT_EQ(Vari.Status, 0);
        return sp.last();
    }

    ScriptedPrompter sp;
    PrompterScope scope{&sp};
    r2d::ScratchDir dir;
};

struct Pos { float a, b, m, n; };
void expectPos(long i, Pos p, const std::string &what)
{
    EXPECT_FLOAT_EQ(Vari.Data[i].xA, p.a) << what;
    EXPECT_FLOAT_EQ(Vari.Data[i].xB, p.b) << what;
    EXPECT_FLOAT_EQ(Vari.Data[i].xM, p.m) << what;
    EXPECT_FLOAT_EQ(Vari.Data[i].xN, p.n) << what;
}

} // namespace

// ------------------------------------------------------------ standard types

TEST_F(Res2dInvDataTest, WennerFirstElectrodeXGivesCentreAndPositions)
{
    ASSERT_TRUE(open(cat({"Wenner line title that is longer than forty-seven characters", "2", "1", "2", "0", "0",
                          "0 2 100", "2 2 120"},
                         Trailer)));
    EXPECT_EQ(Vari.Ndata, 2);
    EXPECT_FLOAT_EQ(Vari.Data[1].xi, 3);
    expectPos(1, {0, 6, 2, 4}, "Wenner");
    EXPECT_FLOAT_EQ(Vari.Data[1].ri, 2);
    EXPECT_FLOAT_EQ(Vari.Data[2].Rho_A, 120);
    EXPECT_EQ(Vari.Data[1].nElectrodes, 4);
    EXPECT_EQ(Vari.Data[1].KeyArr1, 3);
    EXPECT_EQ(Vari.Data[2].nDatai, 2);
    EXPECT_EQ(Vari.Status, 5);
    EXPECT_TRUE(Vari.ReadOnly);
    EXPECT_EQ(Vari.KeyArray, 3);
    EXPECT_EQ(Vari.Sign.Author.str(), "Res2Dinv");
    EXPECT_EQ(Vari.Sign.Comment.str(), std::string("Wenner line title that is longer than forty-seven characters").substr(0, 47));
    EXPECT_EQ(Vari.CommentText, "Wenner line title that is longer than forty-seven characters");
    EXPECT_EQ(Vari.Sign.Etat, 256);
    EXPECT_EQ(Vari.Config.titre.str(), "WennerA");
    EXPECT_FLOAT_EQ(Vari.Electrode[1].x, 2);
    ASSERT_EQ(Vari.nFiles, 1);
    EXPECT_EQ(Vari.DataList[1], (tDataList{1, 2, 3}));
    // The one subset has its own header.
    EXPECT_EQ(Vari.SignList[1].Author.str(), "Res2Dinv");
    EXPECT_EQ(Vari.ConfigList[1].titre.str(), "WennerA");
    EXPECT_EQ(Vari.nTopo, 0);
    EXPECT_EQ(Vari.KeyIP, 0);
}

TEST_F(Res2dInvDataTest, StandardTypesGeometry)
{
    struct Case
    {
        const char *what;
        Lines head;  // array type, then x-location type
        std::string line;
        float xi, ri;
        Pos p;
        int code, nEl;
    };
    const Case cases[] = {
        {"Schlumberger centre x", {"7", "1"}, "10 1 2 100", 10, 2.5f, {7.5f, 12.5f, 9.5f, 10.5f}, 2, 4},
        {"Schlumberger first x", {"7", "0"}, "10 1 2 100", 12.5f, 2.5f, {10, 15, 12, 13}, 2, 4},
        {"pole-pole", {"2", "0"}, "4 2 100", 5, 2, {4, 4, 6, 6}, 1, 2},
        {"dipole-dipole n 2", {"3", "0"}, "0 1 2 100", 2, 1.5f, {1, 0, 3, 4}, 6, 4},
        {"Wenner-beta", {"4", "0"}, "0 2 100", 3, 2, {2, 0, 4, 6}, 7, 4},
    };
    for (const Case &c : cases) {
        Vari.reset();
        ASSERT_TRUE(open(cat(cat({"t", "1", c.head[0], "1", c.head[1], "0"}, {c.line}), Trailer))) << c.what;
        EXPECT_FLOAT_EQ(Vari.Data[1].xi, c.xi) << c.what;
        EXPECT_FLOAT_EQ(Vari.Data[1].ri, c.ri) << c.what;
        expectPos(1, c.p, c.what);
        EXPECT_EQ(Vari.Data[1].KeyArr1, c.code) << c.what;
        EXPECT_EQ(Vari.KeyArray, c.code) << c.what;
        EXPECT_EQ(Vari.Data[1].nElectrodes, c.nEl) << c.what;
    }
}

// A file of more readings than a 16-bit count holds: the header's quadripole
// count is the file's.
TEST_F(Res2dInvDataTest, QuadripoleCountBeyondSixteenBits)
{
    Lines body;
    // Even spacings keep the datum points on whole metres (at most 1000 of them).
    for (int a = 2; a <= 90; a += 2)
        for (int x = 0; x <= 800; ++x)
            body.push_back(std::to_string(x) + " " + std::to_string(a) + " 100");
    const long n = static_cast<long>(body.size());
    ASSERT_GT(n, 32767);
    ASSERT_TRUE(open(cat(cat({"t", "1", "1", std::to_string(n), "0", "0"}, body), Trailer))) << sp.last();
    EXPECT_EQ(Vari.Ndata, n);
    EXPECT_EQ(Vari.Config.nQuadripole, n);
    ASSERT_GE(Vari.nFiles, 1);
    EXPECT_EQ(Vari.ConfigList[1].nQuadripole, n);
}

TEST_F(Res2dInvDataTest, DipoleDipoleWennerBetaTest)
{
    // All n = 1: the test passes, the file is Wenner-beta.
    ASSERT_TRUE(open(cat({"dd", "1", "3", "2", "0", "0", "0 1 1 100", "1 1 1 110"}, Trailer)));
    EXPECT_EQ(Vari.KeyArray, 7);
    EXPECT_EQ(Vari.Data[2].KeyArr1, 7);
    EXPECT_EQ(Vari.Config.titre.str(), "WennerB");
    // One reading with n = 2 fails it: dipole-dipole.
    Vari.reset();
    ASSERT_TRUE(open(cat({"dd", "1", "3", "2", "0", "0", "0 1 1 100", "1 1 2 110"}, Trailer)));
    EXPECT_EQ(Vari.KeyArray, 6);
    EXPECT_EQ(Vari.Data[1].KeyArr1, 6);
    EXPECT_EQ(Vari.Config.titre.str(), "ABMN");
}

TEST_F(Res2dInvDataTest, PoleDipoleForwardReverseMixedAndReferences)
{
    // Forward: x is the first electrode A; reverse: x is the first potential electrode.
    const Lines forward = cat({"pd", "1", "6", "2", "0", "0", "0 1 1 100", "0 1 2 110"}, Trailer);
    ASSERT_TRUE(open(forward));
    EXPECT_EQ(Vari.nFiles, 1);
    EXPECT_EQ(Vari.KeyArray, 4);
    expectPos(1, {0, 0, 1, 2}, "forward n 1");
    EXPECT_FLOAT_EQ(Vari.Data[1].xi, 1.5f);
    EXPECT_FLOAT_EQ(Vari.Data[1].ri, 1.5f);
    expectPos(2, {0, 0, 2, 3}, "forward n 2");
    EXPECT_EQ(Vari.Data[1].nElectrodes, 3);

    Vari.reset();
    ASSERT_TRUE(open(cat({"pd", "1", "6", "1", "0", "0", "0 1 -1 100"}, Trailer)));
    EXPECT_EQ(Vari.KeyArray, 5);
    EXPECT_EQ(Vari.Config.titre.str(), "MNB");
    expectPos(1, {2, 2, 1, 0}, "reverse");
    EXPECT_FLOAT_EQ(Vari.Data[1].ri, 1.5f);   // positive after the read
    EXPECT_FLOAT_EQ(Vari.Data[1].xi, 0.5f);

    // Mixed: forward readings first, in file order; two subsets, each with its header.
    Vari.reset();
    ASSERT_TRUE(open(cat({"pd", "1", "6", "4", "0", "0", "0 1 -1 100", "5 1 1 101", "1 1 -2 102", "6 1 2 103"},
                         Trailer)));
    ASSERT_EQ(Vari.nFiles, 2);
    EXPECT_EQ(Vari.DataList[1], (tDataList{1, 2, 4}));
    EXPECT_EQ(Vari.DataList[2], (tDataList{3, 4, 5}));
    EXPECT_FLOAT_EQ(Vari.Data[1].Rho_A, 101);
    EXPECT_FLOAT_EQ(Vari.Data[2].Rho_A, 103);
    EXPECT_FLOAT_EQ(Vari.Data[3].Rho_A, 100);
    EXPECT_FLOAT_EQ(Vari.Data[4].Rho_A, 102);
    EXPECT_EQ(Vari.Data[3].nDatai, 1);
    for (long i = 1; i <= 4; ++i)
        EXPECT_GT(Vari.Data[i].ri, 0) << i;
    EXPECT_EQ(Vari.ConfigList[1].titre.str(), "AMN");
    EXPECT_EQ(Vari.ConfigList[2].titre.str(), "MNB");
    EXPECT_EQ(Vari.ConfigList[1].nQuadripole, 2);
    EXPECT_EQ(Vari.SignList[2].Author.str(), "Res2Dinv");
    EXPECT_EQ(Vari.KeyArray, 5);

    // The datum reference of the options menu.
    struct Ref { tPoleDipoleRef ref; float xi; };
    for (Ref r : {Ref{tPoleDipoleRef::MN, 1.5f}, Ref{tPoleDipoleRef::Center, 1.0f}, Ref{tPoleDipoleRef::A, 0.0f}}) {
        Vari.reset();
        Vari.Options.PoleDipoleRef = r.ref;
        ASSERT_TRUE(open(forward));
        EXPECT_FLOAT_EQ(Vari.Data[1].xi, r.xi) << static_cast<int>(r.ref);
    }
}

TEST_F(Res2dInvDataTest, PoleDipolePositionsKeepMillimetres)
{
    // a = 0.25 m: rounding positions to 0.1 m would make MN 0.3 m.
    ASSERT_TRUE(open(cat({"pd", "0.25", "6", "1", "0", "0", "0 0.25 1 100"}, Trailer)));
    expectPos(1, {0, 0, 0.25f, 0.5f}, "a 0.25");
    EXPECT_FLOAT_EQ(Vari.Data[1].xN - Vari.Data[1].xM, 0.25f);
}

TEST_F(Res2dInvDataTest, TypeSixWithNZeroIsRefusedNamingItsLine)
{
    EXPECT_EQ(refusal(cat({"pd", "1", "6", "2", "0", "0", "0 1 1 100", "0 1 0 110"}, Trailer)),
              "Error by reading spacing. Line 8");
}

// A pole-dipole file holds its forward readings first: of several faulty
// lines the first forward one is named, else the first reverse one, and a
// file that ends early is told before either.
TEST_F(Res2dInvDataTest, PoleDipoleRefusalsNameTheFirstForwardFaultThenTheFirstReverse)
{
    const Lines head = {"pd", "1", "6", "4", "0", "0"};
    struct Case { const char *what; Lines data; std::string text; };
    const Case cases[] = {
        {"reverse fault before a forward one", {"0 1 1 100", "0 1 -1 x", "2 1 1 y", "3 1 -1 z"},
         "Error by reading app. resistivity. Line 9"},
        {"reverse faults only", {"0 1 1 100", "0 1 -1 x", "2 1 1 120", "3 1 -1 z"},
         "Error by reading app. resistivity. Line 8"},
        {"no n: a reverse line", {"0 1 1 100", "0 1", "2 1 1 120", "3 1 -1 z"}, "Error by reading spacing. Line 8"},
        {"a bad x in a forward line", {"0 1 -1 100", "x 1 1 110", "2 1 -1 120", "3 1 -1 z"},
         "Error by reading X location. Line 8"},
        {"the file ends early", {"0 1 1 100", "1 1 1 x", "2 1 1 120"},
         "The file ends before data point 4 of 4 (line 10)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(refusal(cat(head, c.data)), c.text) << c.what;
}

// ----------------------------------------------------------------- IP

TEST_F(Res2dInvDataTest, IPFlags)
{
    ASSERT_TRUE(open(cat({"w", "1", "1", "1", "0", "1", "Chargeability", "mV/V", "0.12,1.0", "0 1 100 7.5"}, Trailer)));
    EXPECT_EQ(Vari.KeyIP, 1);
    EXPECT_FALSE(Vari.KeyMultiIp);
    EXPECT_EQ(Vari.nIPtimes, 0);
    EXPECT_FLOAT_EQ(Vari.Data[1].Eta_A, 7.5f);

    // Any flag but 0 and 11 is single-value IP.
    Vari.reset();
    ASSERT_TRUE(open(cat({"w", "1", "1", "1", "0", "3", "a", "b", "c", "0 1 100 6"}, Trailer)));
    EXPECT_EQ(Vari.KeyIP, 1);
    EXPECT_FLOAT_EQ(Vari.Data[1].Eta_A, 6);

    Vari.reset();
    ASSERT_TRUE(open(cat({"w", "1", "1", "1", "0", "11", "Chargeability", "mV/V", "3 0.02 0.04 0.08 0.16 2 2",
                          "0 1 100 4 2 1"},
                         Trailer)));
    EXPECT_EQ(Vari.KeyIP, 1);
    EXPECT_TRUE(Vari.KeyMultiIp);
    EXPECT_EQ(Vari.nIPtimes, 3);
    // 0.02 s is exactly 20 ms.
    EXPECT_EQ(IPwindow[0], 20.0f);
    EXPECT_EQ(IPwindow[1], 40.0f);
    EXPECT_EQ(IPwindow[2], 80.0f);
    EXPECT_EQ(IPwindow[3], 160.0f);
    EXPECT_FLOAT_EQ(Vari.Ton, 2);
    EXPECT_FLOAT_EQ(Vari.Toff, 2);
    EXPECT_FLOAT_EQ(Vari.Data[1].IPtime[1], 4);
    EXPECT_FLOAT_EQ(Vari.Data[1].IPtime[3], 1);
    tData1 expect = Vari.Data[1];
    CalcIPtime(expect, 1, 3);
    EXPECT_FLOAT_EQ(Vari.Data[1].Eta_A, expect.Eta_A);
    EXPECT_GT(Vari.Data[1].Eta_A, 1);
    EXPECT_LT(Vari.Data[1].Eta_A, 4);
    // The windows are the user preset now.
    EXPECT_EQ(AllWindow[IPTimeUser][0][0], 20.0f);
    EXPECT_EQ(AllWindow[IPTimeUser][0][3], 160.0f);
}

// ---------------------------------------------------------------- time sets

TEST_F(Res2dInvDataTest, ThreeTimeSetsBecomeSubsets)
{
    ASSERT_TRUE(open(cat({"tl", "1", "1", "3", "0", "0", "Time sequence data", "Number of time sections", "3",
                          "Time unit", "Hours", "Second time section interval", "1.5",
                          "Second time section interval", "4", "0 1 100 110 120", "1 1 101 0 121",
                          "2 1 102 112 122"},
                         Trailer)));
    EXPECT_EQ(Vari.nTimeFiles, 3);
    EXPECT_EQ(Vari.nTime, 1);
    EXPECT_FLOAT_EQ(Vari.Times[1], 0);
    EXPECT_FLOAT_EQ(Vari.Times[2], 1.5f);
    EXPECT_FLOAT_EQ(Vari.Times[3], 4);
    ASSERT_EQ(Vari.Ndata, 9);
    ASSERT_EQ(Vari.nFiles, 3);
    EXPECT_FLOAT_EQ(Vari.Data[1].Rho_A, 100);
    EXPECT_FLOAT_EQ(Vari.Data[4].Rho_A, 110);
    EXPECT_FLOAT_EQ(Vari.Data[9].Rho_A, 122);
    EXPECT_EQ(Vari.DataList[3], (tDataList{7, 9, 3}));
    EXPECT_EQ(Vari.FileList[1], "Wenner (AMNB) Time set 2");
    EXPECT_EQ(Vari.FileList[2], "Wenner (AMNB) Time set 3");
    EXPECT_EQ(Vari.SignList[3].Author.str(), "Res2Dinv");
    // A zero resistivity in a later set marks the reading bad in every copy.
    for (long k : {2L, 5L, 8L})
        EXPECT_EQ(Vari.Data[k].er, erBad) << k;
    EXPECT_EQ(Vari.Data[1].er, 0);
}

TEST_F(Res2dInvDataTest, TimeSetsWithIPWindowsKeepBoth)
{
    ASSERT_TRUE(open(cat({"tl", "1", "1", "1", "0", "11", "Chargeability", "mV/V", "2 0.02 0.04 0.08 1 1",
                          "Time sequence data", "Number of time sections", "2", "Time unit", "Hours",
                          "Second time section interval", "1.0", "0 1 100 5 3 140"},
                         Trailer)));
    ASSERT_EQ(Vari.Ndata, 2);
    EXPECT_FLOAT_EQ(Vari.Data[1].IPtime[1], 5);
    EXPECT_FLOAT_EQ(Vari.Data[1].IPtime[2], 3);
    EXPECT_FLOAT_EQ(Vari.Data[2].IPtime[1], 5);
    EXPECT_FLOAT_EQ(Vari.Data[2].IPtime[2], 3);
    EXPECT_FLOAT_EQ(Vari.Data[2].Rho_A, 140);
}

// ---------------------------------------------------------------- topography

TEST_F(Res2dInvDataTest, TopographyBlockAndMarker)
{
    const Lines data = {"w", "1", "1", "2", "0", "0", "0 1 100", "1 1 100"};
    ASSERT_TRUE(open(cat(cat(data, {"1", "3", "0 10", "2 10.5", "4, 11"}), Trailer)));
    EXPECT_EQ(Vari.KeyTopo, 1);
    ASSERT_EQ(Vari.nTopo, 3);
    EXPECT_FLOAT_EQ(Vari.xTopo[3], 4);
    EXPECT_FLOAT_EQ(Vari.AltiTopo[2], 10.5f);

    // Behind its marker.
    Vari.reset();
    ASSERT_TRUE(open(cat(data, {"Topography in separate list", "TOPOGRAPHICAL DATA follows", "2", "2", "0 5",
                                "4 6", "1"})));
    EXPECT_EQ(Vari.KeyTopo, 2);
    ASSERT_EQ(Vari.nTopo, 2);
    EXPECT_FLOAT_EQ(Vari.AltiTopo[2], 6);

    // Text without the marker: none.
    Vari.reset();
    ASSERT_TRUE(open(cat(data, {"Some remark", "2", "2", "0 5", "4 6"})));
    EXPECT_EQ(Vari.nTopo, 0);

    // Fewer points than announced.
    EXPECT_EQ(refusal(cat(data, {"2", "3", "0 5", "4 6"})),
              "Error by reading X coord. topography. N 3\r\nThe file ends before it");
    EXPECT_EQ(refusal(cat(data, {"2", "2", "0 5", "4 x"})), "Error by reading Z coord. topography. N 2");
}

// ----------------------------------------------------------------- general array

// Files cut right after their last reading, with no line end: the last
// number is read whole, as with the line end there.
TEST_F(Res2dInvDataTest, LastReadingWithoutALineEndIsReadWhole)
{
    struct Case { const char *what; std::string text; long n; float rho; };
    const Case cases[] = {
        {"usual form", "pd\r\n1\r\n6\r\n2\r\n0\r\n0\r\n0 1 1 100\r\n1 1 2 123.45", 2, 123.45f},
        {"general form", "g\n1\n11\n0\nType of measurement (0=app.resistivity,1=resistance)\n0\n2\n1\n0\n"
                         "4 0 0 3 0 1 0 2 0 100\n4 1 0 4 0 2 0 3.25 0 87.5",
         2, 87.5f},
        {"general form, last number an exponent", "g\n1\n11\n0\nType\n0\n1\n1\n0\n4 0 0 3 0 1 0 2 0 1.5e2", 1, 150},
    };
    for (const Case &c : cases) {
        Vari.reset();
        const std::string file = dir.path("cut.dat");
        textfile::writeAll(file, c.text);
        ASSERT_TRUE(r2d::load(file)) << c.what << ": " << sp.last();
        ASSERT_EQ(Vari.Ndata, c.n) << c.what;
        float rho = 0;
        for (long k = 1; k <= Vari.Ndata; ++k)
            if (Vari.Data[k].nDatai == c.n)
                rho = Vari.Data[k].Rho_A;
        EXPECT_EQ(rho, c.rho) << c.what;
    }
}

TEST_F(Res2dInvDataTest, GeneralArrayResistancesAndForcePD)
{
    // A pole-dipole reading A 0, M 1, N 2 with 1 ohm: K = 2 pi / (1 - 1/2) = 4 pi.
    const Lines file = cat({"g", "1", "11", "0", "Type of measurement (0=app.resistivity,1=resistance)", "1", "3",
                            "2", "0", "3 0 0 1 0 2 0 1", "2 0 0 3 0 0.5",
                            "4 0 0 10 0 4 0 5 0 0.25"},
                           Trailer);
    ASSERT_TRUE(open(file));
    EXPECT_TRUE(Vari.KeyResistance);
    EXPECT_EQ(Vari.KeyTopo, 2);
    EXPECT_NEAR(Vari.Data[1].Rho_A, 4 * M_PI, 1e-4);
    EXPECT_NEAR(Vari.Data[2].Rho_A, 0.5 * 2 * M_PI * 3, 1e-4);
    EXPECT_EQ(Vari.Data[1].nElectrodes, 3);
    EXPECT_EQ(Vari.Data[3].nElectrodes, 4);
    EXPECT_EQ(Vari.Status, 5);
    EXPECT_GE(Vari.nFiles, 2);
    for (long k = 1; k <= Vari.nFiles; ++k)
        EXPECT_EQ(Vari.SignList[k].Author.str(), "Res2Dinv") << k;
    const int plain = Vari.Data[3].KeyArr1;
    EXPECT_NE(plain, 9);
    EXPECT_NE(plain, 10);

    // "Force PD": the four-electrode reading is an asymmetric pole-dipole.
    Vari.reset();
    Vari.Options.Asymmetrical = tAsymmetric::ForcePD;
    ASSERT_TRUE(open(file));
    const int forced = Vari.Data[3].KeyArr1;
    EXPECT_TRUE(forced == 9 || forced == 10) << forced;
}

TEST_F(Res2dInvDataTest, GeneralArrayTimeSetsBecomeSubsetsToo)
{
    // Resistances: the later set is turned into apparent resistivity as well.
    ASSERT_TRUE(open(cat({"g", "1", "11", "0", "Type of measurement (0=app.resistivity,1=resistance)", "1", "2", "1",
                          "0", "Time sequence data", "N", "2", "u", "h", "S", "1", "3 0 0 1 0 2 0 1 2",
                          "2 0 0 3 0 0.5 1"},
                         Trailer)));
    EXPECT_EQ(Vari.nTimeFiles, 2);
    ASSERT_EQ(Vari.Ndata, 4);
    const long half = Vari.Ndata / 2;
    for (long i = 1; i <= half; ++i) {
        const tData1 &a = Vari.Data[i], &b = Vari.Data[i + half];
        EXPECT_EQ(a.nDatai, b.nDatai);
        // The later set is twice the first in both lines.
        EXPECT_NEAR(b.Rho_A / a.Rho_A, 2.0f, 1e-5) << i;
    }
    EXPECT_NEAR(Vari.Data[1].nDatai == 1 ? Vari.Data[1].Rho_A : Vari.Data[2].Rho_A, 4 * M_PI, 1e-4);
    EXPECT_EQ(Vari.nFiles, 2 * Vari.nTime);
    EXPECT_EQ(Vari.FileList.back().substr(Vari.FileList.back().size() - 11), " Time set 2");
}

TEST_F(Res2dInvDataTest, TopographyCutAtTheElectrodeMaximum)
{
    Lines f = {"w", "1", "1", "1", "0", "0", "0 1 100", "2", std::to_string(nElMax + 1)};
    for (long i = 0; i <= nElMax; ++i)
        f.push_back(std::to_string(i) + " 1");
    ASSERT_TRUE(open(cat(f, Trailer)));
    EXPECT_EQ(sp.texts().front(), "Too many topo data.\r\nMaximal number - " + std::to_string(nElMax));
    EXPECT_EQ(Vari.nTopo, nElMax);
}

// ------------------------------------------------------------ real files

TEST_F(Res2dInvDataTest, RealWorldVariantsGiveThePlainDataSet)
{
    const Lines plain = cat({"pd", "1", "6", "3", "0", "1", "Chargeability", "mV/V", "0.12,1.0", "0 1 1 100 2",
                             "1 1 -2 110 3", "2 1 1 120 4", "2", "2", "0 5", "4 6"},
                            Trailer);
    ASSERT_TRUE(open(plain));
    tLoadedSet expect = Vari.loaded();
    struct Variant { const char *what; Lines lines; std::string eol; };
    const Variant variants[] = {
        {"tabs and commas", cat({"pd", "1", "6", "3", "0", "1", "Chargeability", "mV/V", "0.12,1.0", "0\t1\t1\t100\t2",
                                 "1,1,-2,110,3", "2;1;1;120;4", "2", "2", "0,5", "4\t6"}, Trailer), "\r\n"},
        {"padding and blank lines", cat({"pd", "1,,", " 6 ", "\t3", "  0", "1,", "Chargeability", "mV/V", "0.12,1.0",
                                         "", " 0 1 1 100 2 ,", "1  1  -2  110  3", "", "2 1 1 120 4\t", "2", "2",
                                         "0 5", "4 6"}, Trailer), "\n"},
        {"array type with letters", cat({"pd", "1", "6 pole-dipole", "3", "0", "1", "Chargeability", "mV/V",
                                         "0.12,1.0", "0 1 1 100 2", "1 1 -2 110 3", "2 1 1 120 4", "2", "2", "0 5",
                                         "4 6"}, Trailer), "\r"},
        {"error estimates announced", cat({"pd", "1", "6", "3", "0", "1", "Chargeability", "mV/V", "0.12,1.0",
                                           "Error estimate for data present", "Type of error estimate (0=same unit as data)",
                                           "0", "0 1 1 100 5 2 0.1", "1 1 -2 110 5.5 3 0.1", "2 1 1 120 6 4 0.2", "2",
                                           "2", "0 5", "4 6"}, Trailer), "\r\n"},
        {"remote electrode lines", cat({"pd", "1", "6", "3", "0", "1", "Chargeability", "mV/V", "0.12,1.0",
                                        "Remote electrode", "-500 0", "0 1 1 100 2", "1 1 -2 110 3", "2 1 1 120 4",
                                        "2", "2", "0 5", "4 6"}, Trailer), "\r\n"},
    };
    for (const Variant &v : variants) {
        Vari.reset();
        ASSERT_TRUE(r2d::load(dir.write("v.dat", v.lines, v.eol))) << v.what << ": " << sp.last();
        tLoadedSet got = Vari.loaded();
        got.FileName = expect.FileName;
        got.FileList = expect.FileList;
        EXPECT_TRUE(got == expect) << v.what;
        EXPECT_EQ(Vari.Ndata, expect.Ndata) << v.what;
        EXPECT_EQ(Vari.nTopo, 2) << v.what;
    }
}

TEST_F(Res2dInvDataTest, ErrorEstimatesArePassedOverAndIPTakenFromItsColumn)
{
    // A gradient line in the general-array form with resistances, IP and
    // an error after each value: R, its error, IP, its error.
    const Lines head = {"Gradient", "1.000", "11", "15", "Type of measurement (0=app.resistivity,1=resistance)", "1",
                        "3", "1", "1", "Chargeability", "mV/V", "0.01,0.4", "Error estimate for data present",
                        "Type of error estimate (0=same unit as data)", "0"};
    const Lines data = {"4 0 0 30 0 10 0 11 0 2.185 0.011 6.440221 0.12",
                        "4 0 0 30 0 14 0 15 0 1.5 0.02 7.25 0.3", "4 0 0 30 0 20 0 21 0 1.25 0.01 5.5 0.25"};
    ASSERT_TRUE(open(cat(cat(head, data), Trailer))) << sp.last();
    ASSERT_EQ(Vari.Ndata, 3);
    const float ip[3] = {6.440221f, 7.25f, 5.5f};
    const float r[3] = {2.185f, 1.5f, 1.25f};
    const float m[3] = {10, 14, 20};
    for (long i = 1; i <= 3; ++i) {
        const tData1 &d = Vari.Data[i];
        const long k = d.nDatai - 1;
        // K of A 0, B 30, M m, N m + 1.
        const double a = m[k], K = 2 * M_PI / (1 / a - 1 / (a + 1) - 1 / (30 - a) + 1 / (29 - a));
        EXPECT_FLOAT_EQ(d.Eta_A, ip[k]) << i;
        EXPECT_NEAR(d.Rho_A, r[k] * K, 1e-4 * r[k] * K) << i;
        EXPECT_FLOAT_EQ(d.xM, m[k]) << i;
    }
    EXPECT_EQ(Vari.KeyIP, 1);

    // The same file with apparent resistivities and the standard Wenner form.
    const Lines wenner = {"w", "1", "1", "2", "0", "1", "Chargeability", "mV/V", "0.12,1.0",
                          "Error estimate for data present", "Type of error estimate (0=same unit as data)", "1",
                          "0 1 100 3 2.5 0.1", "1 1 110 4 3.5 0.1"};
    Vari.reset();
    ASSERT_TRUE(open(cat(wenner, Trailer))) << sp.last();
    EXPECT_FLOAT_EQ(Vari.Data[1].Rho_A, 100);
    EXPECT_FLOAT_EQ(Vari.Data[1].Eta_A, 2.5f);
    EXPECT_FLOAT_EQ(Vari.Data[2].Eta_A, 3.5f);

    // Without IP: only the resistivity's error.
    Vari.reset();
    ASSERT_TRUE(open(cat({"w", "1", "1", "2", "0", "0", "Error estimate for data present",
                          "Type of error estimate (0=same unit as data)", "0", "0 1 100 3", "1 1 110 4"},
                         Trailer)))
        << sp.last();
    EXPECT_FLOAT_EQ(Vari.Data[2].Rho_A, 110);
    EXPECT_EQ(Vari.KeyIP, 0);
}

TEST_F(Res2dInvDataTest, ErrorEstimatesTheReaderCannotFollowAreRefusedNamingTheLine)
{
    const Lines ip = {"w", "1", "1", "1", "0", "1", "Chargeability", "mV/V", "0.12,1.0"};
    const Lines block = {"Error estimate for data present", "Type of error estimate (0=same unit as data)", "0"};
    struct Case { const char *what; Lines lines; std::string text; };
    const Case cases[] = {
        {"no type line", cat(ip, {"Error estimate for data present", "0", "0 1 100 1 2 0.1"}),
         "Error by reading the type of error estimate. Line 11"},
        {"type not a number", cat(ip, {"Error estimate for data present", "Type of error estimate", "none",
                                       "0 1 100 1 2 0.1"}),
         "Error by reading the type of error estimate. Line 12"},
        {"unknown type", cat(ip, {"Error estimate for data present", "Type of error estimate", "2", "0 1 100 1 2 0.1"}),
         "Error by reading the type of error estimate. Line 12"},
        {"error of the resistivity missing", cat(cat({"w", "1", "1", "1", "0", "0"}, block), {"0 1 100"}),
         "Error by reading the error estimate of app. resistivity. Line 10"},
        {"IP error missing", cat(cat(ip, block), {"0 1 100 1 2"}),
         "Error by reading the error estimate of app. chargeability. Line 13"},
        {"IP windows", cat(cat({"w", "1", "1", "1", "0", "11", "Chargeability", "mV/V", "2 0.02 0.04 0.08 1 1"}, block),
                           {"0 1 100 1 2 3 0.1"}),
         "Error estimates cannot be read with several IP windows. Line 10"},
        {"time-lapse", cat(cat({"w", "1", "1", "1", "0", "0"}, block),
                           {"Time sequence data", "N", "2", "u", "h", "S", "1", "0 1 100 1 110 1"}),
         "Error estimates cannot be read with time-lapse data. Line 7"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(refusal(c.lines), c.text) << c.what;
}

TEST_F(Res2dInvDataTest, ComputedPositionsThatOverflowAreRefusedNamingTheLine)
{
    struct Case { const char *what; Lines lines; std::string text; };
    const Case cases[] = {
        {"Wenner spacing 2e38", {"t", "1", "1", "2", "0", "0", "0 1 100", "0 2e38 100"},
         "Electrode position is out of range in line 8"},
        {"dipole-dipole", {"t", "1", "3", "1", "0", "0", "0 1e38 5 100"}, "Electrode position is out of range in line 7"},
        {"pole-dipole n 100", {"t", "1", "6", "1", "0", "0", "0 1e37 100 100"},
         "Electrode position is out of range in line 7"},
        {"general array", {"t", "1", "11", "0", "T", "0", "1", "1", "0", "4 3e38 0 3.1e38 0 3.2e38 0 3.3e38 0 100"},
         "Datum point or spacing is out of range in line 10"},
        // A line that cannot be read is told before a geometry that overflows.
        {"general array, then a bad line",
         {"t", "1", "11", "0", "T", "0", "2", "1", "0", "4 3e38 0 3.1e38 0 3.2e38 0 3.3e38 0 100", "4 1 0 2 0 x 0 4 0 100"},
         "Error by reading X location for M electrode. Data N 2"},
        // The first of several readings that overflow is named, when
        // the resistances are read too.
        {"general array, the second and third overflow",
         {"t", "1", "11", "0", "T", "0", "3", "1", "0", "4 0 0 3 0 1 0 2 0 100", "4 3e38 0 3.1e38 0 3.2e38 0 3.3e38 0 100",
          "4 -3e38 0 -3.1e38 0 -3.2e38 0 -3.3e38 0 100"},
         "Datum point or spacing is out of range in line 11"},
        {"general array of resistances, the second and third overflow",
         {"t", "1", "11", "0", "T", "1", "3", "1", "0", "4 0 0 3 0 1 0 2 0 100", "4 3e38 0 3.1e38 0 3.2e38 0 3.3e38 0 100",
          "4 -3e38 0 -3.1e38 0 -3.2e38 0 -3.3e38 0 100"},
         "Datum point or spacing is out of range in line 11"},
        {"IP time in ms", {"t", "1", "1", "1", "0", "11", "C", "mV/V", "2 1e36 0.04 0.08 1 1", "0 1 100 1 2"},
         "IP time is out of range in line 9"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(refusal(cat(c.lines, Trailer)), c.text) << c.what;
}

TEST_F(Res2dInvDataTest, PoleDipoleOfLargeSpacingsKeepsFinitePositions)
{
    // The rounding to millimetres must not overflow for large spacings.
    for (float a : {4e35f, 1e37f}) {
        Vari.reset();
        const std::string sa = std::to_string(a);
        ASSERT_TRUE(open(cat({"pd", "1", "6", "1", "0", "0", "0 " + sa + " 1 100"}, Trailer))) << sa << sp.last();
        const tData1 &d = Vari.Data[1];
        EXPECT_NEAR(d.xA, 0, 1e-6 * a) << sa;
        EXPECT_NEAR(d.xM, a, 1e-6 * a) << sa;
        EXPECT_NEAR(d.xN, 2 * a, 1e-6 * a) << sa;
        EXPECT_NEAR(d.MN_i, a, 1e-6 * a) << sa;
        EXPECT_NEAR(d.ri, 1.5 * a, 1e-6 * a) << sa;
    }
}

TEST_F(Res2dInvDataTest, RefusalsNameTheWrongLine)
{
    struct Case { const char *what; Lines lines; std::string text; };
    const Lines ipw = {"w", "1", "1", "1", "0", "11", "Chargeability", "mV/V"};
    const Case cases[] = {
        {"spacing", {"t", "x", "1"}, "Bad file format. 2-nd line."},
        {"type 5", {"t", "1", "5", "1", "0", "0", "0 1 100"}, "Unknown array type N 5"},
        {"type 12", {"t", "1", "12"}, "Unknown array type N 12"},
        {"type missing", {"t", "1", "Wenner"}, "Error by reading the array type. Line 3"},
        {"x-location", {"t", "1", "1", "1", "3", "0", "0 1 100"}, "Unknown type of x-location 3"},
        {"x-location of type 11", {"t", "1", "11", "0", "Type", "0", "1", "0", "0"}, "Unknown type of x-location 0"},
        {"count", {"t", "1", "1", "many", "0", "0"}, "Error by reading the number of data points. Line 4"},
        {"ends in header", {"t", "1", "1", "2"}, "The file ends before the type of x-location (line 5)"},
        {"IP flag", {"t", "1", "1", "1", "0", "yes"}, "Error by reading the IP flag. Line 6"},
        {"IP times", cat(ipw, {"2 0.02 x 0.04 1 1", "0 1 100 1 2"}), "Error by reading IP times. Line 9"},
        {"IP times short", cat(ipw, {"2 0.02 0.04 0.08", "0 1 100 1 2"}), "Error by reading IP times. Line 9"},
        {"x", {"t", "1", "1", "1", "0", "0", "1.2.3 1 100"}, "Error by reading X location. Line 7"},
        {"a", {"t", "1", "1", "2", "0", "0", "0 1 100", "1, x, 100"}, "Error by reading MN length. Line 8"},
        {"n", {"t", "1", "7", "1", "0", "0", "0 1 n 100"}, "Error by reading spacing. Line 7"},
        {"rho", {"t", "1", "1", "1", "0", "0", "0 1"}, "Error by reading app. resistivity. Line 7"},
        {"ip", {"t", "1", "1", "1", "0", "1", "C", "u", "0.1,1", "0 1 100"},
         "Error by reading app. chargeabilty. Line 10"},
        {"time set", {"t", "1", "1", "1", "0", "0", "Time sequence data", "N", "2", "u", "h", "S", "1", "0 1 100"},
         "Error by reading app. resistivity for time-lapse data.\r\nData number - 1  Time set - 2. Line 14"},
        {"time header", {"t", "1", "1", "1", "0", "0", "Time sequence data", "N", "two", "u", "h", "0 1 100"},
         "Error by reading Time-lapse parameters.1"},
        {"too many time sets", {"t", "1", "1", "1", "0", "0", "Time sequence data", "N", "101", "u", "h"},
         "Too many time sets: 101\r\nMaximal number is 100. Line 9"},
        {"ends early", {"t", "1", "1", "3", "0", "0", "0 1 100", "1 1 100"},
         "The file ends before data point 3 of 3 (line 9)"},
        {"electrodes", {"t", "1", "11", "0", "T", "0", "1", "1", "0", "5 0 0 1 0 2 0 3 0 4 0 1"},
         "Error by reading a number of electrodes for Data N 1. Line 10"},
        {"electrode B", {"t", "1", "11", "0", "T", "0", "1", "1", "0", "4 0 0 b 0 2 0 3 0 1"},
         "Error by reading X location for B electrode. Data N 1"},
        {"electrode N y", {"t", "1", "11", "0", "T", "0", "1", "1", "0", "3 0 0 2 0 3 y 1"},
         "Error by reading Y location for N electrode. Data N 1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(refusal(c.lines), c.text) << c.what;
}

TEST_F(Res2dInvDataTest, RefusedAppendLeavesTheLoadedDataAsTheyWere)
{
    ASSERT_TRUE(open(cat({"w", "1", "1", "1", "0", "11", "C", "mV/V", "2 0.02 0.04 0.08 1 1", "0 1 100 5 3",
                          "2", "2", "0 5", "4 6"},
                         Trailer)));
    const tLoadedSet before = Vari.loaded();
    const auto windowBefore = IPwindow;
    const long topoKey = Vari.KeyTopo;
    // A file with other IP windows, topography key 1 and a time set, refused at its last line.
    sp.clear();
    open(cat({"w", "1", "1", "2", "0", "11", "C", "mV/V", "2 0.5 1 2 1 1", "Time sequence data", "N", "2", "u", "h",
              "S", "1", "0 1 100 5 3 100", "0 1 100 5 3 x"},
             Trailer),
         "g.dat", true);
    EXPECT_EQ(sp.last(), "Error by reading app. resistivity for time-lapse data.\r\nData number - 2  Time set - 2. Line 18");
    EXPECT_TRUE(Vari.loaded() == before);
    EXPECT_EQ(IPwindow, windowBefore);
    EXPECT_EQ(Vari.KeyTopo, topoKey);

    // A general-array file refused after its first readings were classified:
    // the arrays marked in the data set (here the one a correction inserts) stay.
    ArraysSet.reset();
    ArraysSet.set(8);
    sp.clear();
    open({"g", "1", "11", "0", "T", "0", "3", "1", "0", "4 0 0 3 0 1 0 2 0 100", "4 0 0 1 0 2 0 3 0 100", "4 0 0 x"},
         "h.dat", true);
    EXPECT_EQ(sp.last(), "Error by reading X location for B electrode. Data N 3");
    EXPECT_TRUE(Vari.loaded() == before);
    EXPECT_EQ(ArraysSet.to_string(), std::bitset<256>().set(8).to_string());
}

TEST_F(Res2dInvDataTest, CutAtMaximumLeavesTheRestOutOfTheTopography)
{
    Lines f = {"w", "1", "2", std::to_string(nMax + 2), "0", "0"};
    for (long i = 0; i < nMax + 2; ++i)
        f.push_back(std::to_string(i % 100) + " 1 100");
    f = cat(cat(f, {"2", "2", "0 5", "4 6"}), Trailer);
    ASSERT_TRUE(open(f));
    EXPECT_EQ(Vari.Ndata, nMax);
    EXPECT_EQ(sp.texts().front(), "Too many data points\r\nMaximal data point number is " + std::to_string(nMax));
    EXPECT_EQ(Vari.nTopo, 2);
    EXPECT_FLOAT_EQ(Vari.AltiTopo[2], 6);
}

TEST_F(Res2dInvDataTest, TimeSetsBeyondTheMaximumAreDropped)
{
    const long n = nMax / 2 + 1;
    Lines f = {"tl", "1", "2", std::to_string(n), "0", "0", "Time sequence data", "N", "2", "u", "h", "S", "1"};
    for (long i = 0; i < n; ++i)
        f.push_back(std::to_string(i % 100) + " 1 100 0");
    ASSERT_TRUE(open(cat(f, Trailer)));
    ASSERT_FALSE(sp.shown.empty());
    EXPECT_EQ(sp.shown.back().text, "Too many data points\r\nMaximal data point number is " + std::to_string(nMax));
    EXPECT_EQ(sp.shown.back().kind, Prompter::Warning);
    EXPECT_EQ(Vari.nTimeFiles, 0);
    EXPECT_EQ(Vari.Ndata, n);
    EXPECT_EQ(Vari.nFiles, 1);
}

// ------------------------------------------------------------ round trips

namespace {

struct Saved { float xA, xB, xM, xN, rho, eta; };
std::vector<Saved> readings()
{
    std::vector<Saved> v;
    for (long i = 1; i <= Vari.Ndata; ++i) {
        const tData1 &r = Vari.Data[i];
        v.push_back({r.xA, r.xB, r.xM, r.xN, r.Rho_A, r.Eta_A});
    }
    return v;
}

void expectSame(const std::vector<Saved> &a, const std::vector<Saved> &b, const std::string &what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The current electrodes as a pair (the usual form names the
        // dipole-dipole's left one B).
        EXPECT_NEAR(std::min(a[i].xA, a[i].xB), std::min(b[i].xA, b[i].xB), 1e-3) << what << " " << i;
        EXPECT_NEAR(std::max(a[i].xA, a[i].xB), std::max(b[i].xA, b[i].xB), 1e-3) << what << " " << i;
        EXPECT_NEAR(a[i].xM, b[i].xM, 1e-3) << what << " " << i;
        EXPECT_NEAR(a[i].xN, b[i].xN, 1e-3) << what << " " << i;
        EXPECT_NEAR(a[i].rho, b[i].rho, 1e-4 * std::fabs(b[i].rho)) << what << " " << i;
        EXPECT_NEAR(a[i].eta, b[i].eta, 1e-3) << what << " " << i;
    }
}

} // namespace

TEST_F(Res2dInvDataTest, RoundTripsThroughTheWriters)
{
    struct Case { const char *what; std::vector<synth::Reading> r; tRes2dMode mode; };
    const Case cases[] = {
        {"Wenner usual", synth::wenner(12, 2, 3, 123.456f), tRes2dMode::Usual},
        {"Schlumberger usual", synth::schlumberger(12, 1, 1, 4, 87.6543f), tRes2dMode::Usual},
        {"dipole-dipole usual", synth::dipoleDipole(12, 2, 2, 4, 55.5f), tRes2dMode::Usual},
        {"forward pole-dipole usual", synth::poleDipole(12, 0.25f, 4, false, 42), tRes2dMode::Usual},
        {"dipole-dipole general", synth::dipoleDipole(12, 2, 2, 4, 55.5f), tRes2dMode::General},
    };
    for (const Case &c : cases) {
        Vari.reset();
        ASSERT_TRUE(synth::loadMeasured(c.r, 5)) << c.what;
        const auto before = readings();
        const long nEl = Vari.nEl_all;
        const tRes2dResult w = Res2d_Converter(dir.path("rt.dat"), c.mode, tRes2dInput{"rt", "", 0, 0, 0});
        ASSERT_TRUE(w.Written) << c.what;
        Vari.reset();
        ASSERT_TRUE(r2d::load(dir.path("rt.dat"))) << c.what << ": " << sp.last();
        expectSame(readings(), before, c.what);
        EXPECT_EQ(Vari.nEl_all, nEl) << c.what;
    }
}

TEST_F(Res2dInvDataTest, RoundTripWithTopographyAndIPWindows)
{
    ASSERT_TRUE(synth::loadMeasured({synth::q4(0, 15, 5, 10, 100), synth::q4(5, 20, 10, 15, 110)}, 5));
    Vari.AltiText = {" Alt", "0", "1.5", "2", "2.5", "3"};
    Vari.KeyIP = 1;
    Vari.nIPtimes = 3;
    Vari.Ton = Vari.Toff = 2;
    IPwindow[0] = 20;
    IPwindow[1] = 40;
    IPwindow[2] = 80;
    IPwindow[3] = 160;
    CalcCentreTimes(IPwindow, IPtimes, 3);
    for (long n = 1; n <= 2; ++n)
        for (long j = 1; j <= 3; ++j)
            Vari.Data[n].IPtime[j] = 10.0f * static_cast<float>(n) + static_cast<float>(j);
    for (tRes2dMode mode : {tRes2dMode::Usual, tRes2dMode::General}) {
        ASSERT_TRUE(Res2d_Converter(dir.path("ip.dat"), mode, tRes2dInput{"ip", "", 0, 0, 0}).Written);
        tLoadedSet keep = Vari.loaded();
        const auto altiText = Vari.AltiText;
        Vari.reset();
        ASSERT_TRUE(r2d::load(dir.path("ip.dat"))) << sp.last();
        EXPECT_EQ(Vari.nIPtimes, 3);
        EXPECT_EQ(IPwindow[0], 20.0f);
        EXPECT_EQ(IPwindow[3], 160.0f);
        EXPECT_FLOAT_EQ(Vari.Data[2].IPtime[3], 23);
        if (mode == tRes2dMode::Usual) {
            ASSERT_EQ(Vari.nTopo, 5);
            EXPECT_FLOAT_EQ(Vari.xTopo[2], 5);
            EXPECT_FLOAT_EQ(Vari.AltiTopo[2], 1.5f);
        } else {
            EXPECT_FLOAT_EQ(Vari.Data[1].ym, 1.5f);   // M at x 5
            EXPECT_FLOAT_EQ(Vari.Data[1].yb, 2.5f);   // B at x 15
        }
        // Put the written data set back for the next form.
        static_cast<tLoadedSet &>(Vari) = keep;
        Vari.AltiText = altiText;
        IPwindow[0] = 20; IPwindow[1] = 40; IPwindow[2] = 80; IPwindow[3] = 160;
        CalcCentreTimes(IPwindow, IPtimes, 3);
    }
}

TEST_F(Res2dInvDataTest, RoundTripOfATimeLapseSeries)
{
    auto set = [](float rho) {
        return std::vector<synth::Reading>{synth::q4(0, 15, 5, 10, rho), synth::q4(5, 20, 10, 15, rho + 1),
                                           synth::q4(10, 25, 15, 20, rho + 2)};
    };
    ASSERT_TRUE(synth::loadMeasured(set(100), 5));
    ASSERT_TRUE(synth::appendMeasured(set(200)));
    ASSERT_TRUE(synth::appendMeasured(set(300)));
    Vari.FileList = {"a", "b", "c"};
    ASSERT_TRUE(aTimeLapseExecute(dir.path("tl.dat"), tRes2dInput{"tl", "", 0, 0, 0}).Written);
    const auto before = readings();
    Vari.reset();
    ASSERT_TRUE(r2d::load(dir.path("tl.dat"))) << sp.last();
    EXPECT_EQ(Vari.nTimeFiles, 3);
    EXPECT_EQ(Vari.nFiles, 3);
    expectSame(readings(), before, "time-lapse");
}
