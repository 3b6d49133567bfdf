/*
 * Tests for the clip-text helpers: cutting words off a string at tab, blank, comma or semicolon;
 * cutting a buffer into lines at CR LF, LF or CR; and growing the global pText buffer with
 * AddStrClp and AddLineClp. The last test writes 20000 lines and reads them back with GetFirstLine
 * and _GetFirstWord, so the writer's "\r\n" and the reader's line split must agree.
 */
#include <gtest/gtest.h>

#include <string>

#include "datamodel/Clip.h"

TEST(Clip, GetFirstWordSplitsAtTabBlankCommaSemicolon)
{
    // Leading separators are skipped: ";;12,5 7" gives "12", and the comma after it is consumed,
    // leaving "5 7".
    struct Case { const char *st, *word, *rest; } cases[] = {
        {";;12,5 7", "12", "5 7"},
        {"abc", "abc", ""},
        {"", "", ""},
        {" ;\t, ", "", ""},
        {"a  b", "a", " b"},      // one separator after the word goes with it
        {"\tx\ty", "x", "y"},
        {"1.5;", "1.5", ""},
    };
    for (const auto &c : cases) {
        // res starts as "old", so each case also shows that GetFirstWord replaces the result
        // rather than appending to it.
        std::string st = c.st, res = "old";
        GetFirstWord(st, res);
        EXPECT_EQ(res, c.word) << "st: \"" << c.st << "\"";
        EXPECT_EQ(st, c.rest) << "st: \"" << c.st << "\"";
    }
}

TEST(Clip, WordsHaveNoLengthLimit)
{
    const std::string longWord(70000, 'x');
    std::string st = longWord + " next";
    EXPECT_EQ(_GetFirstWord(st), longWord);
    EXPECT_EQ(st, "next");

    std::string res;
    const std::string src = "  first second";
    // _DelFirstWordLong returns the rest and puts the word in res.
    EXPECT_EQ(_DelFirstWordLong(src, res), "second");
    EXPECT_EQ(res, "first");
    EXPECT_EQ(_GetFirstWord2(src), "first");
    EXPECT_EQ(src, "  first second");
}

TEST(Clip, GetFirstLineAcceptsCrLfLfAndCr)
{
    struct Step { const char *line; bool last; };
    // Each Step is one call. last is true only on the call that reaches the end, so a buffer
    // ending in "\r\n" yields one more, empty, last line.
    struct Case { std::string buf; std::vector<Step> steps; } cases[] = {
        {"a\r\nb", {{"a", false}, {"b", true}}},
        {"a\nb\rc\r\n", {{"a", false}, {"b", false}, {"c", false}, {"", true}}},
        {"", {{"", true}}},
        {"\r\n\r\nx", {{"", false}, {"", false}, {"x", true}}},
        {"1\t2\r\n3\t4", {{"1\t2", false}, {"3\t4", true}}},
    };
    for (const auto &c : cases) {
        // pos carries from call to call and must end exactly at the buffer size.
        std::size_t pos = 0;
        for (const auto &s : c.steps) {
            std::string st = "old";
            EXPECT_EQ(GetFirstLine(c.buf, pos, st), s.last) << "buf: " << c.buf;
            EXPECT_EQ(st, s.line) << "buf: " << c.buf;
        }
        EXPECT_EQ(pos, c.buf.size());
    }
    // Past the end stays at the end and gives an empty last line.
    std::size_t pos = 99;
    std::string st;
    EXPECT_TRUE(GetFirstLine("ab", pos, st));
    EXPECT_EQ(st, "");
}

TEST(Clip, BufferGrowsWithoutCap)
{
    // pText is global, so it is cleared here and at the end to keep other tests independent.
    pText.clear();
    AddStrClp("1");
    AddStrClp(std::string(1, Tab));
    AddLineClp("2");
    EXPECT_EQ(pText, "1\t2\r\n");

    pText.clear();
    for (int i = 0; i < 20000; ++i)
        AddLineClp("12345");
    // Each line is "12345" plus "\r\n", which is 7 bytes, times 20000.
    EXPECT_EQ(pText.size(), 20000u * 7);

    // Taken apart again line by line and word by word.
    std::size_t pos = 0, lines = 0;
    std::string line;
    bool last = false;
    while (!last) {
        last = GetFirstLine(pText, pos, line);
        // The final call returns the empty line after the last "\r\n", so only non-empty lines are
        // counted.
        if (!line.empty()) {
            ++lines;
            EXPECT_EQ(_GetFirstWord(line), "12345");
        }
    }
    EXPECT_EQ(lines, 20000u);
    pText.clear();
}
