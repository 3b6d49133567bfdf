// Electre II text sequences: electrode table, quadripoles, the readings
// without values built from them, and the refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "import/electre_text.h"
#include "import/text_fixture.h"

namespace {

// Reads Electre II text sequences, which hold an electrode table under "# X Y Z" and then
// quadripoles under "# A B M N". It checks the electrode positions, the quadripoles with their
// geometric factors, the value-less readings built from them, and the refusals with their
// messages. expectSequence runs every check on an accepted sequence from a Case, and the refusal
// test resets and reads each bad file in turn. The last test calls ReadFile_TXTSEQ directly in its
// Syscal Pro mode.
constexpr float TwoPi = 6.283185307179586f;

// An expected quadripole: the electrode numbers (0 where one is unused), the factor K and the
// array code its reading gets.
struct Q { int a, b, m, n; float K; int code; };

struct Case
{
    const char *name;
    std::vector<std::string> lines;
    std::vector<float> x;   // electrode positions 1..n
    std::vector<Q> q;       // quadripoles in file order
    // The expected Vari.nFiles after the read.
    int subsets;
};

class ElectreTextTest : public TextReaderTest
{
protected:
    // Checks one accepted sequence: its source and status, each electrode position and number, and
    // each quadripole against c.q. It also checks that every quadripole gives exactly one reading,
    // with its K as Rho_A, its array code and erNoValue. seen counts readings per quadripole
    // number, so a duplicate or a missing reading fails.
    void expectSequence(const Case &c)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(sp.shown.empty()) << (sp.shown.empty() ? "" : sp.shown[0].text);
        EXPECT_EQ(Vari.Status, 2.0f);
        EXPECT_FALSE(Vari.ReadOnly);
        EXPECT_EQ(Vari.Sign.Author.str(), "ElecreII");
        EXPECT_EQ(Vari.Sign.Comment.str(), "");
        ASSERT_EQ(Vari.Config.nElectrod, static_cast<int>(c.x.size()));
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            const tElectrode &e = Vari.Electrode[static_cast<long>(i) + 1];
            EXPECT_FLOAT_EQ(e.x, c.x[i]) << "electrode " << i + 1;
            EXPECT_EQ(e.numb, static_cast<int>(i) + 1);
        }
        ASSERT_EQ(Vari.Ndata, static_cast<long>(c.q.size()));
        ASSERT_EQ(Vari.Quadro.size(), c.q.size());
        EXPECT_EQ(Vari.Config.nQuadripole, static_cast<int>(c.q.size()));
        for (std::size_t i = 0; i < c.q.size(); ++i) {
            const tDispositif &d = Vari.Quadro[static_cast<long>(i) + 1];
            EXPECT_EQ((std::vector<int>{d.eA, d.eB, d.eM, d.eN}), (std::vector<int>{c.q[i].a, c.q[i].b, c.q[i].m, c.q[i].n}))
                << "quadripole " << i + 1;
            EXPECT_NEAR(d.K, c.q[i].K, 1e-3f * std::fabs(c.q[i].K)) << "quadripole " << i + 1;
            EXPECT_EQ(d.KeyK, 1);
        }
        // Every reading carries its quadripole's number, K and array code.
        std::vector<int> seen(c.q.size() + 1, 0);
        for (long i = 1; i <= Vari.Ndata; ++i) {
            const tData1 &r = Vari.Data[i];
            ASSERT_GE(r.nDatai, 1);
            ASSERT_LE(r.nDatai, static_cast<int>(c.q.size()));
            const Q &q = c.q[static_cast<std::size_t>(r.nDatai - 1)];
            ++seen[static_cast<std::size_t>(r.nDatai)];
            EXPECT_EQ(r.KeyArr1, q.code) << "quadripole " << r.nDatai;
            EXPECT_FLOAT_EQ(r.Rho_A, Vari.Quadro[r.nDatai].K);
            EXPECT_EQ(r.er, erNoValue);
        }
        for (std::size_t i = 1; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], 1) << "quadripole " << i;
        EXPECT_EQ(Vari.nFiles, c.subsets);
        EXPECT_EQ(Vari.nLastFiles, Vari.nFiles);
    }
};

TEST_F(ElectreTextTest, SequencesGiveElectrodesFactorsCodesAndSubsets)
{
    // K is 2 pi over 1/AM - 1/AN - 1/BM + 1/BN; Wenner with a = 5 gives 1/5 - 1/10 - 1/10 + 1/5 =
    // 0.2.
    const float K_w5 = TwoPi / 0.2f;                 // Wenner a = 5
    // A, B, M and N at 0, 5, 10 and 15 give 1/10 - 1/15 - 1/5 + 1/10.
    const float K_dd5 = TwoPi / (0.1f - 1 / 15.f - 0.2f + 0.1f);
    // Rem and 0 both mark an unused electrode, and fields may be split by blanks, commas or
    // semicolons. No quadripole is read after "Level 1 finished". Electrode numbers index the
    // table: with lines numbered 1, 2 and 5, electrodes 3 and 4 stay at 0. In the last case the
    // line without a number becomes electrode 4.
    const std::vector<Case> cases = {
        {"as the writer writes it",
         {"# X Y Z", "1\t0.00 0 0", "2\t5.00 0 0", "3\t10.00 0 0", "4\t15.00 0 0", "5\t20.00 0 0", "6\t25.00 0 0",
          "# A B M N", "1\t1\t4\t2\t3", "2\t2\t5\t3\t4", "3\t1\t2\t3\t4"},
         {0, 5, 10, 15, 20, 25},
         {{1, 4, 2, 3, K_w5, 3}, {2, 5, 3, 4, K_w5, 3}, {1, 2, 3, 4, K_dd5, 7}},
         2},
        {"blanks, commas, semicolons and Rem",
         {"some title", "# X Y Z", "1 0 0 0", "2,2.5,0,0", "3;5;0;0", "4  7.5  0  0", "# A B M N", "1 1 Rem 2 3",
          "2 4 0 3 2", "3 1 Rem 4 Rem"},
         {0, 2.5f, 5, 7.5f},
         {{1, 0, 2, 3, TwoPi / 0.2f, 4}, {4, 0, 3, 2, TwoPi / 0.2f, 5}, {1, 0, 4, 0, TwoPi * 7.5f, 1}},
         3},
        {"blank lines, a trailing empty line and a Level tail",
         {"# X Y Z", "1 0 0 0", "", "2 1 0 0", "3 2 0 0", "4 3 0 0", "# A B M N", "1 1 4 2 3", "", "2 2 4 3 1",
          "Level 1 finished", "3 9 9 9 9", ""},
         {0, 1, 2, 3},
         {{1, 4, 2, 3, TwoPi / (1 - 0.5f - 0.5f + 1), 3}, {2, 4, 3, 1, TwoPi / (-2 / 3.f), 8}},
         2},
        {"electrode lines numbered 1, 2, 5",
         {"# X Y Z", "1 0 0 0", "2 10 0 0", "5 40 0 0", "# A B M N", "1 2 0 5 3"},
         {0, 10, 0, 0, 40},
         {{2, 0, 5, 3, TwoPi / (1 / 30.f - 1 / 10.f), 4}},
         1},
        {"electrode lines out of order, one without a number",
         {"# X Y Z", "2 10 0 0", "1 0 0 0", "3 20 0 0", "x 30 0 0", "# A B M N", "1 1 0 2 3", "2 1 0 3 4"},
         {0, 10, 20, 30},
         {{1, 0, 2, 3, TwoPi / (0.1f - 0.05f), 4}, {1, 0, 3, 4, TwoPi / (0.05f - 1 / 30.f), 4}},
         1},
    };
    for (const Case &c : cases) {
        // Reset for each case, so electrodes and readings from the previous case cannot satisfy
        // this one.
        Vari.reset();
        sp.clear();
        ASSERT_TRUE(read(iSeqElectreII, write("seq.txt", c.lines))) << c.name << ": " << sp.last();
        expectSequence(c);
    }
}

TEST_F(ElectreTextTest, BothCurrentElectrodesWithOnePotentialElectrodeReadReciprocally)
{
    // A reciprocal pole-dipole sequence: A B M with N not used. The
    // reading takes M as the pole and A B as the dipole; Quadro keeps the
    // file's order.
    ASSERT_TRUE(read(iSeqElectreII, write("rpd.txt", {"# X Y Z", "1 0 0 0", "2 10 0 0", "3 20 0 0", "4 30 0 0",
                                                      "# A B M N", "1 1 2 4 0", "2 3 4 1 Rem"})))
        << sp.last();
    ASSERT_EQ(Vari.Ndata, 2);
    const tDispositif &d = Vari.Quadro[1];
    EXPECT_EQ((std::vector<int>{d.eA, d.eB, d.eM, d.eN}), (std::vector<int>{1, 2, 4, 0}));
    EXPECT_NEAR(d.K, TwoPi / (1 / 30.f - 1 / 20.f), 0.01f);
    for (long i = 1; i <= 2; ++i) {
        const tData1 &r = Vari.Data[i];
        SCOPED_TRACE(r.nDatai);
        EXPECT_EQ(r.nElectrodes, 3);
        EXPECT_FLOAT_EQ(r.MN_i, 10);
        // Quadripole 1 has A at 0, B at 10 and M at 30: the pole goes to 30, the dipole to 0 and
        // 10, and ri is 25, the distance from the pole to the dipole's middle at 5. Quadripole 2
        // mirrors it with the pole at 0 and the dipole at 20 and 30, and it gets code 4 instead of
        // 5.
        if (r.nDatai == 1) {
            EXPECT_FLOAT_EQ(r.xA, 30);
            EXPECT_FLOAT_EQ(r.xM, 0);
            EXPECT_FLOAT_EQ(r.xN, 10);
            EXPECT_EQ(r.KeyArr1, 5);
            EXPECT_FLOAT_EQ(r.ri, 25);
        } else {
            EXPECT_FLOAT_EQ(r.xA, 0);
            EXPECT_FLOAT_EQ(r.xM, 20);
            EXPECT_FLOAT_EQ(r.xN, 30);
            EXPECT_EQ(r.KeyArr1, 4);
            EXPECT_FLOAT_EQ(r.ri, 25);
        }
    }
}

TEST_F(ElectreTextTest, RefusalsNameWhatIsWrongAndLeaveNothing)
{
    const std::string nl = "\r\n";
    const std::string noData = "Bad ElectreII TXT format. Data are not found.";
    const std::string noTable = "Bad ElectreII TXT format. The electrode table is missing." + nl +
                                "The quadripoles need the heading \"# X Y Z\" and one line per electrode "
                                "(number, x, y, z) before them.";
    // Three hundred quadripole lines with no electrode table still give the missing-table message
    // rather than any other refusal.
    std::vector<std::string> quadsOnly = {"# A B M N"};
    for (int i = 1; i <= 300; ++i)
        quadsOnly.push_back(std::to_string(i) + "\t" + std::to_string(i) + "\t" + std::to_string(i + 3) + "\t" +
                            std::to_string(i + 1) + "\t" + std::to_string(i + 2));
    const std::vector<std::string> el = {"# X Y Z", "1 0 0 0", "2 5 0 0", "3 10 0 0", "4 15 0 0"};
    // Puts the four electrodes at 0, 5, 10 and 15 and the quadripole heading in front of the given
    // lines.
    auto with = [&](std::vector<std::string> quads) {
        std::vector<std::string> l = el;
        l.push_back("# A B M N");
        l.insert(l.end(), quads.begin(), quads.end());
        return l;
    };
    struct Bad { const char *name; std::vector<std::string> lines; std::string text; };
    // Electrode numbers from 1 to 2000 are allowed. In "two electrodes at one place", electrodes 3
    // and 4 have no line, so electrode 3 sits at 0 together with A. In "zero factor", M and N are
    // both electrode 2.
    const std::vector<Bad> cases = {
        {"no heading", {"1 0 0 0", "2 5 0 0"}, noData},
        {"empty file", {}, noData},
        {"heading with Sp", {"# Spa.1 X", "1 0 0 0", "# A B M N", "1 1 2 3 4"}, noData},
        {"heading without X", {"# A B M N", "1 1 2 3 4"}, noTable},
        {"hundreds of quadripoles without electrodes", quadsOnly, noTable},
        {"no quadripole heading", el, noData},
        {"no quadripoles", with({"", ""}), noData},
        {"no electrode lines", {"# X Y Z", "# A B M N", "1 1 2 3 4"}, noTable},
        {"x not a number", {"# X Y Z", "1 0 0 0", "2 five 0 0", "# A B M N", "1 1 2 0 0"},
         "Error by reading X coordinate" + nl + "Electrode number - 2"},
        {"y missing", {"# X Y Z", "1 0 0 0", "2 5", "# A B M N"}, "Error by reading Y coordinate" + nl + "Electrode number - 2"},
        {"z not a number", {"# X Y Z", "1 0 0 z", "# A B M N"}, "Error by reading Z coordinate" + nl + "Electrode number - 1"},
        {"electrode 0", {"# X Y Z", "1 0 0 0", "0 5 0 0", "# A B M N", "1 1 0 2 0"},
         "Bad electrode number 0 (1..2000 allowed)" + nl + "Electrode number - 2"},
        {"negative electrode", {"# X Y Z", "-3 0 0 0", "# A B M N", "1 1 0 2 0"},
         "Bad electrode number -3 (1..2000 allowed)" + nl + "Electrode number - 1"},
        {"electrode beyond the table", {"# X Y Z", "1 0 0 0", "2001 5 0 0", "# A B M N", "1 1 0 2 0"},
         "Too many electrodes in data." + nl + "Maximal number - 2000"},
        {"A not an integer", with({"1 1 2 3 4", "2 x 2 3 4"}),
         "Error by reading coordinate of A elecrode" + nl + "Quadripole number - 2"},
        {"B not an integer", with({"1 1 2.5 3 4"}), "Error by reading coordinate of B elecrode" + nl + "Quadripole number - 1"},
        {"M missing", with({"1 1 2"}), "Error by reading coordinate of M elecrode" + nl + "Quadripole number - 1"},
        {"N not an integer", with({"1 1 2 3 4", "", "2 1 2 3 four"}),
         "Error by reading coordinate of N elecrode" + nl + "Quadripole number - 2"},
        {"electrode above the table", with({"1 1 2 3 5"}),
         "Electrode N = 5 is not in the electrode table (1..4)" + nl + "Quadripole number - 1"},
        {"negative electrode number", with({"1 1 -2 3 4"}),
         "Electrode B = -2 is not in the electrode table (1..4)" + nl + "Quadripole number - 1"},
        {"no current electrode", with({"1 0 Rem 3 4"}), "Bad electrodes configuration." + nl + "Quadripole number - 1"},
        {"no potential electrode", with({"1 1 2 3 4", "2 1 2 0 0"}),
         "Bad electrodes configuration." + nl + "Quadripole number - 2"},
        {"two electrodes at one place", {"# X Y Z", "1 0 0 0", "2 10 0 0", "5 40 0 0", "# A B M N", "1 1 2 3 5"},
         "Bad K array." + nl + "Quadripole number - 1"},
        {"zero factor", with({"1 1 0 2 2"}), "Bad K array." + nl + "Quadripole number - 1"},
        // Each number is in range, what is computed from them is not; the
        // line is the file's.
        {"factor overflows", {"# X Y Z", "1 -3e38 0 0", "2 3e38 0 0", "# A B M N", "", "1 1 0 2 0"},
         "Geometric factor is out of range in line 6"},
        {"datum overflows", {"# X Y Z", "1 3e38 0 0", "2 3.1e38 0 0", "3 3.2e38 0 0", "4 3.3e38 0 0", "# A B M N",
                             "1 1 4 2 3"},
         "Electrode position is out of range in line 7"},
    };
    // Each refusal must show exactly one Error message and leave nothing loaded.
    for (const Bad &c : cases) {
        Vari.reset();
        sp.clear();
        EXPECT_FALSE(read(iSeqElectreII, write("bad.txt", c.lines))) << c.name;
        ASSERT_EQ(sp.shown.size(), 1u) << c.name;
        EXPECT_EQ(sp.shown[0].text, c.text) << c.name;
        EXPECT_EQ(sp.shown[0].kind, Prompter::Error) << c.name;
        expectEmpty(c.name);
    }
    // A file that is not there.
    sp.clear();
    // A path inside the test directory that is never written.
    const std::string missing = (dir_ / "none.txt").string();
    EXPECT_FALSE(read(iSeqElectreII, missing));
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"File \"" + missing + "\" not found"});
}

TEST_F(ElectreTextTest, SyscalProModeStopsAfterTheQuadripoles)
{
    const std::string path = write("s.txt", {"# X Y Z", "1 0 0 0", "2 5 0 0", "3 10 0 0", "# A B M N", "1 1 0 2 3"});
    long n = 0;
    // With true as its second argument the reader returns the quadripole count. It fills the
    // electrode table and Quadro but builds no readings and leaves Status at 0.
    ASSERT_TRUE(guardedRead([&] { n = ReadFile_TXTSEQ(0, true, path); }));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(Vari.Ndata, 0);
    EXPECT_TRUE(Vari.Data.empty());
    ASSERT_EQ(Vari.Quadro.size(), 1u);
    EXPECT_EQ(Vari.Quadro[1].eM, 2);
    EXPECT_EQ(Vari.Config.nElectrod, 3);
    EXPECT_FLOAT_EQ(Vari.Electrode[3].x, 10);
    EXPECT_EQ(Vari.Status, 0.0f);
}

} // namespace
