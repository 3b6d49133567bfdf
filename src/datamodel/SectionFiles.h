#pragma once
// The files of the section options: level files (.lvl: the user's colour
// range) and colour files (.clr: Surfer colour maps, RGB lists in HEX or
// DEC). Both come from outside; the parsers refuse what they cannot use
// with the program's messages and never change anything themselves.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Level file: an empty line, then the minimum and the maximum, each in the
// 23-character real form (" 1.00000000000000E+0001"), "." whatever the locale.
std::string LevelFileText(float Min, float max);
struct tLevelFileRange
{
    float Min = 0, max = 0;
};
// Skips line 1 and reads two reals (blanks and line ends between them
// skipped). No value when they do not parse, are not finite or are 0 or below.
std::optional<tLevelFileRange> ParseLevelFile(const std::string &text);

// Colour files, by the open dialog's filter entry.
enum class tClrKind { Surfer = 1, Hex = 2, Dec = 3 };
inline constexpr const char *ClrFilter =
    "Colors file of Surfer|*.clr|Colors RGB file (HEX)|*.clr|Colors RGB file (DEC)|*.clr";
inline constexpr const char *BadClrFile = "Bad CLR file";
inline constexpr const char *BadColorInClr = "Bad color in CLR file";
inline constexpr const char *BadSurferFirstLine = "Bad first line in Surfer CLR file";
inline constexpr const char *BadSurferColors = "Bad colors line in Surfer CLR file";

struct tClrResult
{
    std::vector<std::int32_t> Colors; // colours 1..n, 0x02BBGGRR (palette flag set)
    std::string Message;              // empty when read; else the message to show
};
// n: the current number of colours (the Surfer map is resampled to it).
tClrResult ParseClrFile(const std::string &text, tClrKind kind, int n);
