// SensInv2D set and Res2dMod template: files compared with texts checked
// by hand (electrode numbers from the sorted positions, resistances
// Rho_A / K with K = 2 pi / (1/AM - 1/AN - 1/BM + 1/BN) for the order
// written).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/crlf.h"
#include "support/temp_dir.h"
#include "datamodel/Derive.h"
#include "export/sensinv2d.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "support/synthetic.h"

namespace {

using synth::pd;
using synth::pp;
using synth::q4;

class SensInv2DTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        clearDataSet();
        dir = TempFolder("tolvane_sens_");
    }
    void TearDown() override
    {
        Vari.reset();
    }
    std::string path(const std::string &name) const { return (dir / name).string(); }
    static std::string read(const std::string &f) { return textfile::readAll(f); }

    ScriptedPrompter prompts;
    PrompterScope scope{&prompts};
    TempFolder dir;
};

} // namespace

// Electrodes 0, 5, ... 25 m (numbers 1..6). Wenner a = 5: K = 10 pi =
// 31.4159, so 100 ohm.m is 3.1831 ohm, 200 is 6.3662, 50 is 1.5915. The
// last reading has B (x 0) left of A (x 15): B is written first and K
// keeps the sign of that order, so the resistance stays positive.
TEST_F(SensInv2DTest, WennerWithAndWithoutTheAsymmetricOption)
{
    ASSERT_TRUE(synth::loadMeasured(
        {q4(0, 15, 5, 10, 100), q4(5, 20, 10, 15, 200), q4(10, 25, 15, 20, 50), q4(15, 0, 5, 10, 100)}, 3.5f));
    Vari.AltiText[2] = "";       // empty altitude cell
    Vari.AltiText[3] = "abc";    // not a number
    Vari.AltiText[4] = " 12.5 "; // a number with blanks
    const std::string gem = crlf({"1 0 0", "2 5 0", "3 10 0", "4 15 12.5", "5 20 0", "6 25 0"});
    const std::string sen = crlf({"4 1 -4 2 3", "4 2 -5 3 4", "4 3 -6 4 5", "4 1 -4 2 3"});
    const std::string imp = crlf({"3.1831", "6.3662", "1.5915", "3.1831"});
    for (bool nw : {false, true}) {
        Vari.KeyNW = nw;
        const tSensResult r = sbSensClick(path("w.gem"));
        ASSERT_TRUE(r.Written);
        EXPECT_EQ(r.nLines, 4);
        EXPECT_EQ(read(path("w.gem")), gem) << nw;
        EXPECT_EQ(read(path("w.sen")), sen) << nw;
        EXPECT_EQ(read(path("w.imp")), imp) << nw;
    }
    EXPECT_TRUE(prompts.shown.empty());
}

// Pole-pole on 0, 5, 10 and pole-dipole forward (A 0, M 5, N 10) and
// reverse (A 15, M 10, N 5): K = 2 pi x 5 = 31.4159 (3.1831 for 100),
// 2 pi x 10 (1.5915), pole-dipole 2 pi / (1/5 - 1/10) = 62.832 (1.5915).
TEST_F(SensInv2DTest, PolePoleAndPoleDipoleWithAndWithoutTheAsymmetricOption)
{
    ASSERT_TRUE(synth::loadMeasured({pp(0, 5, 100), pp(0, 10, 100), pd(0, 5, 10, 100), pd(15, 10, 5, 100)}, 3.5f));
    ASSERT_EQ(Vari.nFiles, 3); // pole-pole, forward and reverse pole-dipole
    const std::string imp = crlf({"3.1831", "1.5915", "1.5915", "1.5915"});

    // Default options: every subset in the four-electrode form, absent
    // electrodes 0, the factor from the electrodes present.
    ASSERT_TRUE(Vari.KeyNW);
    sbSensClick(path("d.gem"));
    EXPECT_EQ(read(path("d.sen")), crlf({"4 1 0 2 0", "4 1 0 3 0", "4 1 0 2 3", "4 4 0 3 2"}));
    EXPECT_EQ(read(path("d.imp")), imp);

    Vari.KeyNW = false;
    sbSensClick(path("o.gem"));
    EXPECT_EQ(read(path("o.sen")), crlf({"4 1 0 2 0", "4 1 0 3 0", "3 1 2 3", "3 4 3 2"}));
    EXPECT_EQ(read(path("o.imp")), imp);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(SensInv2DTest, SubsetOfUnknownCodeIsLeftOutWithOneMessage)
{
    ASSERT_TRUE(synth::loadMeasured({q4(0, 15, 5, 10, 100), q4(5, 20, 10, 15, 200), pp(0, 5, 100)}, 3.5f));
    ASSERT_EQ(Vari.nFiles, 2);
    Vari.KeyNW = false;
    for (std::uint8_t code : {8, 0}) {
        prompts.clear();
        Vari.DataList[1].KeyArray1 = code;
        const tSensResult r = sbSensClick(path("e.gem"));
        EXPECT_EQ(r.nSkipped, 1);
        EXPECT_EQ(prompts.texts(), std::vector<std::string>{"Error 1."});
        EXPECT_EQ(prompts.shown[0].kind, Prompter::Error);
        EXPECT_EQ(read(path("e.sen")), crlf({"4 1 0 2 0"}));
        EXPECT_EQ(read(path("e.imp")), crlf({"3.1831"}));
    }
}

TEST_F(SensInv2DTest, BadAndRepeatedReadingsAreNotWrittenTwice)
{
    // A bad reading is left out; the same Wenner quadripole in two
    // subsets is written once, with the geometric mean of both values.
    ASSERT_TRUE(synth::loadMeasured({q4(0, 15, 5, 10, 100), q4(5, 20, 10, 15, 200)}, 3.5f));
    ASSERT_TRUE(synth::appendMeasured({q4(0, 15, 5, 10, 400)}));
    Vari.Data[2].er = 100;
    const tData before = Vari.Data;
    sbSensClick(path("m.gem"));
    EXPECT_EQ(read(path("m.sen")), crlf({"4 1 -4 2 3"}));
    EXPECT_EQ(read(path("m.imp")), crlf({"6.3662"})); // sqrt(100 x 400) = 200
    EXPECT_TRUE(Vari.Data == before);                 // the loaded readings stay
}

TEST(SensInv2DNames, SuggestedFromTheConfigurationTitle)
{
    const struct { const char *titre, *name; } cases[] = {
        {"abc", "_abc"}, {"ABCDEFG", "_ABCDEFG"}, {"ABCDEFGH", "_BCDEFGH"}, {"ABCDEFGHI", "_BCDEFGHI"}, {"", "_"}};
    for (const auto &c : cases)
        EXPECT_EQ(SensSuggestedName(c.titre), c.name) << c.titre;
    EXPECT_EQ(SensFileName("/d/set.gem", ".sen"), "/d/set.sen");
    EXPECT_EQ(SensFileName("/d/set", ".imp"), "/d/set.imp");
}

TEST_F(SensInv2DTest, Res2dModTemplateLineForLine)
{
    Vari.Status = 3.5f;
    Res2dModTXTExecute(path("t.txt"), "Line 7", "north");
    const std::vector<std::string> L = textfile::readLines(path("t.txt"));
    ASSERT_EQ(L.size(), 1u + 5u + 72u * 5u + 4u + 6u);
    EXPECT_EQ(L[0], "Res2Dmod (txt). Line 7 north");
    EXPECT_EQ(std::vector<std::string>(L.begin() + 1, L.begin() + 6),
              (std::vector<std::string>{"Number of arrays", "72", "Unit electrode spacing", "25",
                                        "Coordinates of electrodes (xc1,zc1,xc2,zc2,xp1,zp1,xp2,zp2)"}));
    auto array = [&](int n) { return std::vector<std::string>(L.begin() + 6 + 5 * (n - 1), L.begin() + 6 + 5 * n); };
    EXPECT_EQ(array(1), (std::vector<std::string>{"array 1", "250 0", "250 700", "750 500", "750 550"}));
    EXPECT_EQ(array(12), (std::vector<std::string>{"array 12", "250 0", "250 700", "750 775", "750 825"}));
    EXPECT_EQ(array(13), (std::vector<std::string>{"array 13", "250 0", "250 775", "750 500", "750 550"}));
    EXPECT_EQ(array(36), (std::vector<std::string>{"array 36", "250 0", "250 825", "750 775", "750 825"}));
    EXPECT_EQ(array(37), (std::vector<std::string>{"array 37", "750 0", "750 700", "250 500", "250 550"}));
    EXPECT_EQ(array(50), (std::vector<std::string>{"array 50", "750 0", "750 775", "250 525", "250 575"}));
    EXPECT_EQ(array(72), (std::vector<std::string>{"array 72", "750 0", "750 825", "250 775", "250 825"}));
    EXPECT_EQ(std::vector<std::string>(L.end() - 10, L.end()),
              (std::vector<std::string>{
                  "Starting and ending x-location to calculate sensitivity values, spacing", "0 1000 6.25",
                  "Starting and ending z-location to calculate sensitivity values, spacing", "200 900 5",
                  "Material resistivity (ohm.m)", "1", "Maximum current (Amp)", "1", "Minimum potential (mV)",
                  "0.1"}));
    EXPECT_EQ(read(path("t.txt")).substr(0, 30), "Res2Dmod (txt). Line 7 north\r\n");
}

TEST_F(SensInv2DTest, Res2dModTitleOfAResultIsTheFirstSubsetsArray)
{
    ASSERT_TRUE(synth::loadMeasured({q4(0, 15, 5, 10, 100), q4(5, 20, 10, 15, 200)}, 5));
    ASSERT_EQ(Vari.DataList[1].KeyArray1, 3);
    Res2dModTXTExecute(path("t.txt"), "not", "used");
    EXPECT_EQ(textfile::readLines(path("t.txt"))[0], "WennerA");
}
