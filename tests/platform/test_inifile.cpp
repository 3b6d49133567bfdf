/*
 * Tests for IniFile, a settings store that is read from and written to INI text. Sections and keys
 * match without regard to case, keys keep the order of their first write, and save() writes CRLF
 * lines with a blank line after each section. Reads fall back to the caller's default for a
 * missing file, section or key, and for a value that does not parse as the requested type; a
 * failed save throws IoError.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/IniFile.h"
#include "platform/RangeError.h"
#include "platform/TextFile.h"

TEST(IniFile, RoundTripKeepsOrderAndWritesCrLf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("t.ini").toStdString();

    IniFile ini;
    ini.writeString("Main", "Zeta", "z");
    ini.writeInteger("Main", "Alpha", -12);
    ini.writeBool("Other", "Flag", true);
    ini.writeString("Main", "Mid", "a=b; c");
    ini.writeString("main", "ZETA", "z2"); // same key: value replaced in place
    ini.save(path);

    // Names keep the case of their first write, the replaced Zeta value stays in its first
    // position, and true is stored as 1.
    EXPECT_EQ(textfile::readAll(path), "[Main]\r\nZeta=z2\r\nAlpha=-12\r\nMid=a=b; c\r\n\r\n[Other]\r\nFlag=1\r\n\r\n");

    IniFile back(path);
    EXPECT_EQ(back.keys("Main"), (std::vector<std::string>{"Zeta", "Alpha", "Mid"}));
    EXPECT_EQ(back.readString("MAIN", "mid", ""), "a=b; c");
    EXPECT_EQ(back.readInteger("main", "alpha", 0), -12);
    EXPECT_TRUE(back.readBool("other", "FLAG", false));
    // Text rebuilt from the loaded file equals the writer's text, so parsing and text() give the
    // same content back here.
    EXPECT_EQ(back.text(), ini.text());
}

TEST(IniFile, MissingFileSectionOrKeyGivesTheDefault)
{
    IniFile ini;
    // load() reports a missing file by returning false rather than by throwing.
    EXPECT_FALSE(ini.load("/nonexistent/folder/tolvane.ini"));
    EXPECT_EQ(ini.readInteger("Main", "Left", 42), 42);
    EXPECT_EQ(ini.readString("Main", "Name", "def"), "def");

    ini.parse("[Main]\nLeft=7\n");
    EXPECT_EQ(ini.readInteger("Main", "Top", 3), 3);
    EXPECT_EQ(ini.readInteger("Other", "Left", 3), 3);
    EXPECT_FALSE(ini.hasSection("Other"));
    EXPECT_TRUE(ini.hasKey("main", "LEFT"));
}

TEST(IniFile, ValuesThatAreNoNumbersGiveTheDefault)
{
    IniFile ini;
    // Lines before the first section header are not stored, and spaces around a value are trimmed.
    // A later duplicate key does not replace the first, so Good stays 12. Integers accept a $ or
    // 0x hex prefix and a leading plus sign.
    ini.parse("; comment\r\nIgnored=1\r\n[S]\r\n"
              "Good = 12 \r\nHex=$1F\r\nHex2=0x10\r\nPlus=+5\r\n"
              "Letters=12abc\r\nEmpty=\r\nReal=2.5\r\nSign=-\r\nBig=99999999999999999999999\r\n"
              "F1=0.25\r\nF2=1,5\r\nF3=nan\r\nB1=true\r\nB2=yes\r\nGood=99\r\n");
    struct Case { const char *key; long expected; } cases[] = {
        {"Good", 12}, {"Hex", 31}, {"Hex2", 16}, {"Plus", 5},
        {"Letters", -1}, {"Empty", -1}, {"Real", -1}, {"Sign", -1}, {"Big", -1}, {"Missing", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ini.readInteger("S", c.key, -1), c.expected) << c.key;
    EXPECT_FALSE(ini.hasKey("", "Ignored"));

    EXPECT_DOUBLE_EQ(ini.readFloat("S", "F1", -1), 0.25);
    // A float needs a dot: a comma or nan gives the default.
    EXPECT_DOUBLE_EQ(ini.readFloat("S", "F2", -1), -1);
    EXPECT_DOUBLE_EQ(ini.readFloat("S", "F3", -1), -1);
    EXPECT_TRUE(ini.readBool("S", "B1", false));
    // yes is not read as a boolean, so B2 yields whichever default is passed.
    EXPECT_TRUE(ini.readBool("S", "B2", true));
    EXPECT_FALSE(ini.readBool("S", "B2", false));
}

TEST(IniFile, LineEndInAValueCannotAddKeys)
{
    IniFile ini;
    ini.writeString("S", "Name", "a\r\nInjected=1");
    IniFile back;
    back.parse(ini.text());
    EXPECT_FALSE(back.hasKey("S", "Injected"));
    // CR and LF each become a space when written, which keeps the value on one line.
    EXPECT_EQ(back.readString("S", "Name", ""), "a  Injected=1");
}

TEST(IniFile, UnwritableFileThrowsIoError)
{
    IniFile ini;
    ini.writeInteger("S", "K", 1);
    EXPECT_THROW(ini.save("/nonexistent/folder/tolvane.ini"), IoError);
}
