// The main window's settings read from the file: limits that contradict
// each other fall back to the pair's defaults; and the ini file's look-up
// of sections and keys through its index (case, first occurrence, erase).

#include <gtest/gtest.h>

#include <string>

#include "datamodel/StartSettings.h"
#include "platform/IniFile.h"

TEST(StartSettings, LimitPairsThatContradictThemselvesFallBackToTheirDefaults)
{
    struct Case
    {
        const char *text;
        float minIP, maxIP, minRo, maxRo;
    } cases[] = {
        {"[IP]\nMin_IP=-20\nMax_IP=80\n[Ro]\nMin_Ro=1500\nMax_Ro=5000\n", -20, 80, 1.5f, 5000},
        {"[IP]\nMin_IP=100\nMax_IP=-100\n[Ro]\nMin_Ro=1500\nMax_Ro=5000\n", -100, 100, 1.5f, 5000},
        {"[IP]\nMin_IP=30\nMax_IP=30\n", 30, 30, 0, 1e6f},
        {"[Ro]\nMax_Ro=-5\n", -100, 100, 0, 1e6f},
        {"[Ro]\nMin_Ro=-2000\nMax_Ro=0\n", -100, 100, 0, 1e6f},
        {"[Ro]\nMin_Ro=5000000\nMax_Ro=1000\n", -100, 100, 0, 1e6f},
        {"[IP]\nMin_IP=150\n", -100, 100, 0, 1e6f},   // above the default upper limit
    };
    for (const Case &c : cases) {
        IniFile ini;
        ini.parse(c.text);
        const tMainSettings s = readMainSettings(ini, "/p", ".dat", true, "L0N");
        EXPECT_EQ(s.Min_IP, c.minIP) << c.text;
        EXPECT_EQ(s.Max_IP, c.maxIP) << c.text;
        EXPECT_FLOAT_EQ(s.Min_Ro, c.minRo) << c.text;
        EXPECT_EQ(s.Max_Ro, c.maxRo) << c.text;
    }
}

TEST(IniFileIndex, SectionsAndKeysAreFoundWhateverTheirCaseAndOrder)
{
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "[S" + std::to_string(i) + "]\r\nKey=" + std::to_string(i) + "\r\nkey=repeated\r\n";
    text += "[s7]\r\nOther=x\r\n";   // a section met again goes on
    IniFile ini;
    ini.parse(text);
    EXPECT_EQ(ini.readString("S2999", "KEY", ""), "2999");
    EXPECT_EQ(ini.readString("s7", "key", ""), "7") << "the first occurrence wins";
    EXPECT_EQ(ini.readString("S7", "other", ""), "x");
    EXPECT_EQ(ini.keys("S7"), (std::vector<std::string>{"Key", "Other"}));

    // Erasing a section keeps every later one found.
    ini.eraseSection("s10");
    EXPECT_FALSE(ini.hasSection("S10"));
    EXPECT_EQ(ini.readString("S11", "Key", ""), "11");
    EXPECT_EQ(ini.readString("S2999", "Key", ""), "2999");
    ini.writeString("S10", "Key", "again");
    EXPECT_EQ(ini.readString("s10", "key", ""), "again");
    const std::string out = ini.text();
    EXPECT_LT(out.find("[S11]"), out.find("[S10]")) << "a section written anew goes at the end";
    ini.writeString("S11", "KEY", "changed");
    EXPECT_EQ(ini.keys("S11"), std::vector<std::string>{"Key"});
    EXPECT_EQ(ini.readString("S11", "Key", ""), "changed");
}
