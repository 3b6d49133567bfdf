// Geosoft IPDATA writer: files compared with texts checked by hand.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/crlf.h"
#include "support/temp_dir.h"
#include "datamodel/Derive.h"
#include "datamodel/IPwindows.h"
#include "export/geosoft.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "support/synthetic.h"

namespace {

using synth::pd;
using synth::pp;
using synth::q4;

class GeosoftWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        clearDataSet();
        resetIPwindows();
        dir = TempFolder("tolvane_gsw_");
    }
    void TearDown() override
    {
        Vari.reset();
        resetIPwindows();
    }
    std::string path(const std::string &name) const { return (dir / name).string(); }
    // Reads the whole written file, so each test compares the exact text, line endings included,
    // against the expected lines passed through crlf.
    static std::string read(const std::string &f) { return textfile::readAll(f); }
    // Voltage (mV) and current (mA) of reading n.
    static void vi(long n, float v, float i)
    {
        Vari.Data[n].Vdata = v;
        Vari.Data[n].Idata = i;
    }
    // Every export takes "/field/line.amp" as the open file name; PendingShiftAndEmptyComment
    // shows that this name becomes the first line when the comment is empty.
    tGeosoftResult write(const std::string &name, const std::string &comment = "Site A")
    {
        tGeosoftInput in;
        in.Comment1 = comment;
        in.OpenName = "/field/line.amp";
        return aGeoSoftExecute(path(name), in);
    }

    // The prompts member is declared before scope so it exists when scope takes its address;
    // members are destroyed in reverse order, so scope goes first.
    ScriptedPrompter prompts;
    PrompterScope scope{&prompts};
    TempFolder dir;
};

} // namespace

TEST_F(GeosoftWriterTest, OnePoleDipoleBlockWithoutIP)
{
    ASSERT_TRUE(synth::loadMeasured({pd(0, 5, 10), pd(5, 10, 15)}, 3.5f));
    // The current is given in mA and written in A: 500 becomes "0.5" in the file and 250 becomes
    // "0.25".
    vi(1, 12.5f, 500);
    vi(2, 20, 250);
    const tGeosoftResult r = write("a.dat");
    ASSERT_TRUE(r.Written);
    EXPECT_EQ(r.nBlocks, 1);
    // In pole-dipole there is no second current electrode, so its column holds "*" and the header
    // gives T2X and T2Y as -99999.
    EXPECT_EQ(read(path("a.dat")), crlf({"Site A", "LINE:L0N ARRAY:PLDP DIPOLE:5 UNITS:M T2X:-99999 T2Y:-99999",
                                         "T1X T2X R1X R2X Vp I", "0 * 5 10 12.5 0.5", "5 * 10 15 20 0.25"}));
    // No message may appear on a normal export.
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(GeosoftWriterTest, WennerAndPolePoleMakeTwoBlocks)
{
    // DIPOLE: the smallest MN length of all readings (the pole-pole's 5).
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 10, 20), q4(10, 40, 20, 30), pp(0, 5)}, 3));
    // The two Wenner readings form one subset and the pole-pole reading another, yet the file
    // holds two blocks because their Geosoft array names differ (DPDP and PLPL).
    ASSERT_EQ(Vari.nFiles, 2);
    vi(1, 10, 100);
    vi(2, 8.25f, 100);
    vi(3, 3, 100);
    Vari.GSline = "L100N";
    const tGeosoftResult r = write("b.dat");
    EXPECT_EQ(r.nBlocks, 2);
    EXPECT_EQ(read(path("b.dat")),
              crlf({"Site A", "LINE:L100N ARRAY:DPDP DIPOLE:5 UNITS:M", "T1X T2X R1X R2X Vp I", "0 30 10 20 10 0.1",
                    "10 40 20 30 8.25 0.1",
                    "LINE:1 ARRAY:PLPL DIPOLE:5 UNITS:M T2X:-99999 T2Y:-99999 R1Y:* R2Y:*", "T1X T2X R1X R2X Vp I",
                    "0 * 5 * 3 0.1"}));
}

TEST_F(GeosoftWriterTest, TenIPWindowsFromTheChosenPreset)
{
    ASSERT_TRUE(synth::loadMeasured({pd(0, 5, 10)}, 3.5f));
    vi(1, 12.5f, 500);
    Vari.KeyIP = 1;
    Vari.nIPtimes = 10;
    // The header then lists eleven times for the ten windows.
    IPOptions.select(1, 3); // 1 s, Cole-cole: 20 ms, then 10, 5 x 20, 3 x 30, 40, ...
    for (long j = 1; j <= 10; ++j)
        Vari.Data[1].IPtime[j] = 1.5f * static_cast<float>(j);
    write("c.dat");
    EXPECT_EQ(read(path("c.dat")),
              crlf({"Site A",
                    "LINE:L0N ARRAY:PLDP DIPOLE:5 UNITS:M T2X:-99999 T2Y:-99999 T=20,10,20,20,20,20,20,30,30,30,40",
                    "T1X T2X R1X R2X Vp I IP0 IP1 IP2 IP3 IP4 IP5 IP6 IP7 IP8 IP9",
                    "0 * 5 10 12.5 0.5 1.5 3 4.5 6 7.5 9 10.5 12 13.5 15"}));
}

TEST_F(GeosoftWriterTest, SingleValueChargeability)
{
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 10, 20)}, 3.5f));
    vi(1, 10, 100);
    Vari.KeyIP = 1;
    // With IP on but no window count set, the single chargeability Eta_A gives one IP0 column and
    // the header "T=500,100".
    Vari.Data[1].Eta_A = 7.25f;
    write("e.dat");
    EXPECT_EQ(read(path("e.dat")), crlf({"Site A", "LINE:L0N ARRAY:DPDP DIPOLE:10 UNITS:M T=500,100",
                                         "T1X T2X R1X R2X Vp I IP0", "0 30 10 20 10 0.1 7.25"}));
}

TEST_F(GeosoftWriterTest, SelfPotentialAndSubsetsOfOneArrayNameInOneBlock)
{
    // Forward and reverse pole-dipole: two subsets, one Geosoft name. The
    // file's SP has the opposite sign when M lies left of N.
    ASSERT_TRUE(synth::loadMeasured({pd(0, 5, 10), pd(15, 10, 5)}, 3.5f));
    ASSERT_EQ(Vari.nFiles, 2);
    vi(1, 12.5f, 500);
    vi(2, 6, 500);
    Vari.KeySP = true;
    // Worked case: the forward reading has M at 5 and N at 10, so -4.5 is written as 4.5; the
    // reverse one has M at 10 and N at 5, so 2.25 keeps its sign.
    Vari.Data[1].SPdata = -4.5f;
    Vari.Data[2].SPdata = 2.25f;
    const tGeosoftResult r = write("s.dat");
    EXPECT_EQ(r.nBlocks, 1);
    EXPECT_EQ(read(path("s.dat")), crlf({"Site A", "LINE:L0N ARRAY:PLDP DIPOLE:5 UNITS:M T2X:-99999 T2Y:-99999",
                                         "T1X T2X R1X R2X Vp I SP", "0 * 5 10 12.5 0.5 4.5",
                                         "15 * 10 5 6 0.5 2.25"}));
}

TEST_F(GeosoftWriterTest, PendingShiftAndEmptyComment)
{
    ASSERT_TRUE(synth::loadMeasured({pd(0, 5, 10), pd(5, 10, 15)}, 3.5f));
    vi(1, 12.5f, 500);
    vi(2, 20, 250);
    Vari.Data[2].er = 100; // bad: not written
    // The pending shift moves every position by 100: electrodes 0, 5 and 10 are written as 100,
    // 105 and 110.
    Vari.ShiftX = 100;
    // An empty comment makes the writer use the open file name as the first line, and the result
    // reports that name.
    const tGeosoftResult r = write("p.dat", "");
    EXPECT_TRUE(r.Shifted);
    EXPECT_EQ(r.Comment1, "/field/line.amp");
    EXPECT_EQ(read(path("p.dat")), crlf({"/field/line.amp",
                                         "LINE:L0N ARRAY:PLDP DIPOLE:5 UNITS:M T2X:-99999 T2Y:-99999",
                                         "T1X T2X R1X R2X Vp I", "100 * 105 110 12.5 0.5"}));
    // The shift is now in the data set; a second file adds nothing more.
    EXPECT_EQ(Vari.ShiftX, 0.0f);
    EXPECT_FLOAT_EQ(Vari.El_All[1], 100);
    EXPECT_FLOAT_EQ(Vari.Data[2].xA, 105);
    // The open file name is passed as the comment so that this file can be compared line for line
    // with the first one.
    const tGeosoftResult r2 = write("p2.dat", "/field/line.amp");
    EXPECT_FALSE(r2.Shifted);
    EXPECT_EQ(read(path("p2.dat")), read(path("p.dat")));
}

TEST_F(GeosoftWriterTest, OnlyDataWithVoltageAndCurrent)
{
    // The statuses 5, 2 and 4 all refuse the export, and no file may be created for them.
    for (float status : {5.0f, 2.0f, 4.0f}) {
        ASSERT_TRUE(synth::loadMeasured({pd(0, 5, 10)}, status));
        EXPECT_FALSE(GeosoftPossible()) << status;
        EXPECT_FALSE(write("n.dat").Written);
        EXPECT_FALSE(textfile::fileExists(path("n.dat")));
    }
    ASSERT_TRUE(synth::loadMeasured({pd(0, 5, 10)}, 3));
    EXPECT_TRUE(GeosoftPossible()); // Syscal binary data
}

TEST(GeosoftNames, SuggestedAndArrayNames)
{
    // A "gs" prefix is added unless the name already starts with it in any case, and the extension
    // becomes ".dat"; "g.dat" is not such a prefix, so it becomes "gsg.dat".
    EXPECT_EQ(GeosoftSuggestedName("/field/line7.amp"), "/field/gsline7.dat");
    EXPECT_EQ(GeosoftSuggestedName("/field/GSline7.txt"), "/field/GSline7.dat");
    EXPECT_EQ(GeosoftSuggestedName("/field/gS.dat"), "/field/gS.dat");
    EXPECT_EQ(GeosoftSuggestedName("/field/g.dat"), "/field/gsg.dat");
    // The Geosoft array name for each array code from 0 to 10, indexed by that code.
    const char *names[] = {"DPDP", "PLPL", "DPDP", "DPDP", "PLDP", "PLDP", "DPDP", "DPDP", "DPDP", "DPDP", "DPDP"};
    for (long code = 0; code <= 10; ++code)
        EXPECT_EQ(GeosoftArrayName(code), names[code]) << code;
}
