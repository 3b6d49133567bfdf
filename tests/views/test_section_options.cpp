/*
 * Tests how the section options are read from and written back to the "SectionOptions" section of
 * an ini file. ReadSectionOptions fills SectControls, Vari.Options.ScaleIndex and the SectGlobals
 * flags and range, and SaveSectionOptions writes them out again. The cases cover the defaults when
 * the section is missing, an exact round trip of changed values, and how bad range, scale and
 * font-height texts are replaced. The fixture resets the shared globals around each test, so a
 * value left by one case never becomes another case's starting state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "platform/IniFile.h"
#include "views/SectionOptions.h"

namespace {

class SectionOptionsSettings : public testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        resetSectionOptions();
    }
    void TearDown() override
    {
        Vari.reset();
        resetSectionOptions();
    }
};

// The header ends in "\r\n" and so must each body line, because the saved text is compared byte
// for byte with text built this way.
IniFile iniOf(const std::string &body)
{
    IniFile ini;
    ini.parse("[SectionOptions]\r\n" + body);
    return ini;
}

// The 17 keys in the order SaveSectionOptions writes them; "Level file name" keeps its spaces as a
// single key name.
const std::vector<std::string> kKeys = {"LeftAxis",  "RightAxis", "BottomAxis",      "TitleBox",
                                        "FileNamesB", "AB_2",     "Pseudo",          "PseudoIP",
                                        "RokStr",    "IPname",    "Level file name", "LevelsInFileB",
                                        "Ro_Min",    "Ro_Max",    "ScaleIndex",      "FontHeight",
                                        "PositiveIP"};

} // namespace

TEST_F(SectionOptionsSettings, AMissingSectionGivesTheDefaultsAndWritesEveryKeyInOrder)
{
    // A user range set before reading shows that a section without Ro_Min and Ro_Max leaves the
    // range untouched.
    SectGlobals.Min = 7;
    SectGlobals.max = 70;
    ReadSectionOptions(IniFile());
    const tSectionControls &c = SectControls;
    EXPECT_TRUE(c.LeftAxisB);
    EXPECT_FALSE(c.RightAxisB);
    EXPECT_TRUE(c.BottomAxis);
    EXPECT_FALSE(c.TitleBox);
    EXPECT_FALSE(c.FileNamesB); // the settings default, not the dialog's start state
    EXPECT_EQ(c.AB_2, "R, m");
    EXPECT_EQ(c.Pseudo, "Pseudo cross-section");
    EXPECT_EQ(c.PseudoIP, "IP pseudo cross-section");
    EXPECT_EQ(c.RokStr, "Rho_a, [OHm m]");
    EXPECT_EQ(c.IPname, "Etta_a, [mV/V]");
    EXPECT_EQ(c.LevelFileName, "No file");
    EXPECT_FALSE(c.FileBox);
    EXPECT_EQ(c.EditMin1, "");
    EXPECT_EQ(c.EditMax1, "");
    EXPECT_EQ(Vari.Options.ScaleIndex, 0); // linear, whatever the design state
    // The pixel size 11 is stored as FontHeight=-11, so the written text carries the negative
    // value.
    EXPECT_EQ(c.Font.pixelSize(), 11);
    EXPECT_TRUE(c.IPplus);
    // No range in the settings: the user's range stays.
    EXPECT_FLOAT_EQ(SectGlobals.Min, 7);
    EXPECT_FLOAT_EQ(SectGlobals.max, 70);
    // The check boxes are committed into the globals.
    EXPECT_FALSE(SectGlobals.KeyFileNames);
    EXPECT_TRUE(SectGlobals.LeftAxis && SectGlobals.Pickets && SectGlobals.Legend);

    IniFile out;
    SaveSectionOptions(out);
    EXPECT_EQ(out.keys("SectionOptions"), kKeys);
    EXPECT_EQ(out.text(), "[SectionOptions]\r\nLeftAxis=1\r\nRightAxis=0\r\nBottomAxis=1\r\nTitleBox=0\r\n"
                          "FileNamesB=0\r\nAB_2=R, m\r\nPseudo=Pseudo cross-section\r\n"
                          "PseudoIP=IP pseudo cross-section\r\nRokStr=Rho_a, [OHm m]\r\n"
                          "IPname=Etta_a, [mV/V]\r\nLevel file name=No file\r\nLevelsInFileB=0\r\n"
                          "Ro_Min=\r\nRo_Max=\r\nScaleIndex=0\r\nFontHeight=-11\r\nPositiveIP=1\r\n\r\n");
}

TEST_F(SectionOptionsSettings, RoundTripOfChangedControls)
{
    // Every key differs from its default and comes in the written order, so the saved text can
    // equal this input exactly.
    const IniFile in = iniOf("LeftAxis=0\r\nRightAxis=1\r\nBottomAxis=0\r\nTitleBox=1\r\nFileNamesB=1\r\n"
                             "AB_2=Depth, m\r\nPseudo=Section\r\nPseudoIP=IP section\r\nRokStr=Rho, Ohm\r\n"
                             "IPname=mV/V\r\nLevel file name=/data/a.lvl\r\nLevelsInFileB=1\r\n"
                             "Ro_Min=12.5\r\nRo_Max=3000\r\nScaleIndex=1\r\nFontHeight=-15\r\nPositiveIP=0\r\n");
    ReadSectionOptions(in);
    const tSectionControls &c = SectControls;
    EXPECT_FALSE(c.LeftAxisB);
    EXPECT_TRUE(c.RightAxisB);
    EXPECT_FALSE(c.BottomAxis);
    EXPECT_TRUE(c.TitleBox);
    EXPECT_TRUE(c.FileNamesB);
    EXPECT_EQ(c.AB_2, "Depth, m");
    EXPECT_EQ(c.LevelFileName, "/data/a.lvl");
    EXPECT_TRUE(c.FileBox);
    EXPECT_EQ(c.EditMin1, "12.5");
    EXPECT_EQ(Vari.Options.ScaleIndex, 1);
    // FontHeight=-15 becomes a pixel size of 15.
    EXPECT_EQ(c.Font.pixelSize(), 15);
    EXPECT_FALSE(c.IPplus);
    EXPECT_FLOAT_EQ(SectGlobals.Min, 12.5f);
    EXPECT_FLOAT_EQ(SectGlobals.max, 3000);
    EXPECT_FALSE(SectGlobals.LeftAxis);
    EXPECT_TRUE(SectGlobals.RightAxis);
    EXPECT_FALSE(SectGlobals.Pickets);
    EXPECT_TRUE(SectGlobals.KeyTitle);
    EXPECT_TRUE(SectGlobals.KeyFileNames);
    EXPECT_TRUE(SectGlobals.Legend); // no key of its own

    IniFile out;
    SaveSectionOptions(out);
    EXPECT_EQ(out.text(), in.text());
}

TEST_F(SectionOptionsSettings, TheUserRangeIsTakenOnlyFromPositiveNumbers)
{
    struct Case
    {
        const char *min, *max;
        float wantMin, wantMax;
    };
    // "0" and "-5" are not positive and "abc", "nan", "inf", "1,5", "1e40" and "" do not give a
    // usable number, so these fall back to 1 and 1000; "1e-3" is positive and gives 0.001.
    const Case cases[] = {
        {"5", "500", 5, 500},     {"0", "500", 1, 500},     {"-5", "abc", 1, 1000}, {"1e-3", "", 0.001f, 1000},
        {"nan", "inf", 1, 1000}, {"1e40", "1,5", 1, 1000}, {"", "0.0", 1, 1000},
    };
    for (const Case &k : cases) {
        resetSectionOptions();
        std::string body = std::string("Ro_Max=") + k.max + "\r\n";
        // An empty min drops the Ro_Min key entirely, while Ro_Max is written even when its text
        // is empty.
        if (*k.min)
            body = std::string("Ro_Min=") + k.min + "\r\n" + body;
        ReadSectionOptions(iniOf(body));
        EXPECT_FLOAT_EQ(SectGlobals.Min, k.wantMin) << k.min;
        EXPECT_FLOAT_EQ(SectGlobals.max, k.wantMax) << k.max;
        // The edits show the texts as they stand.
        EXPECT_EQ(SectControls.EditMin1, k.min);
        EXPECT_EQ(SectControls.EditMax1, k.max);
    }
}

TEST_F(SectionOptionsSettings, ScaleAndFontHeightFromOutsideStayUsable)
{
    struct Case
    {
        const char *scale, *height;
        int wantScale, wantPixels, wantWritten;
    };
    const Case cases[] = {
        {"1", "-11", 1, 11, -11}, {"0", "13", 0, 13, -13},   {"2", "0", 0, 11, -11},
        {"-1", "-999999", 0, 11, -11}, {"x", "abc", 0, 11, -11}, {"1", "200", 1, 200, -200},
    };
    for (const Case &k : cases) {
        resetSectionOptions();
        // ScaleIndex starts at 1 so that a rejected "2", "-1" or "x" shows up as a reset to 0 and
        // not as a value left in place.
        Vari.Options.ScaleIndex = 1;
        // A positive height such as 13 is taken as pixels and written back as -13; "0", "-999999"
        // and "abc" give the 11-pixel default, and 200 is kept.
        ReadSectionOptions(iniOf(std::string("ScaleIndex=") + k.scale + "\r\nFontHeight=" + k.height + "\r\n"));
        EXPECT_EQ(Vari.Options.ScaleIndex, k.wantScale) << k.scale;
        EXPECT_EQ(SectControls.Font.pixelSize(), k.wantPixels) << k.height;
        IniFile out;
        SaveSectionOptions(out);
        EXPECT_EQ(out.readInteger("SectionOptions", "FontHeight", 0), k.wantWritten) << k.height;
    }
    // A font given in points is written as its pixels at 96 dots per inch.
    QFont f;
    // Nine points at 96 dots per inch is 9 * 96 / 72 = 12 pixels, so the expected height is -12.
    f.setPointSize(9);
    EXPECT_EQ(sectionFontHeight(f), -12);
}
