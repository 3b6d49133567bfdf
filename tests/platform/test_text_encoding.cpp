// File names put into Latin-1 texts.

#include <gtest/gtest.h>

#include <string>

#include "platform/TextEncoding.h"

TEST(FileNameText, UtfEightNamesBecomeLatinOneText)
{
    struct Case { const char *what; std::string name, text; };
    const Case cases[] = {
        {"plain", "/data/line 7.dat", "/data/line 7.dat"},
        {"umlaut", "/data/M\xC3\xA4rz/a.org", "/data/M\xE4rz/a.org"},
        {"last Latin-1 letter", "\xC3\xBF", "\xFF"},
        {"outside Latin-1", "/d/\xE6\x97\xA5\xE6\x9C\xAC/\xE2\x82\xAC.dat", "/d/" "??" "/?.dat"},
        {"four bytes", "\xF0\x9F\x98\x80x", "?x"},
        // Bytes that are no UTF-8 sequence: a Latin-1 name stays as it is.
        {"Latin-1 already", "M\xE4rz", "M\xE4rz"},
        {"cut sequence", "a\xC3", "a\xC3"},
        {"overlong", "\xC0\xAF\xE0\x80\xAF", "\xC0\xAF\xE0\x80\xAF"},
        {"surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fileNameText(c.name), c.text) << c.what;
}
