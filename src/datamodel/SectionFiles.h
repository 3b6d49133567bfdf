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
// One number in that form: a blank or "-", one digit, ".", 14 decimals, "E",
// the exponent's sign and four digits.
std::string LevelFileReal(float v);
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
// Says what the file must hold: the count of colours on the first line.
inline constexpr const char *BadClrFile =
    "Bad CLR file\nA HEX or DEC colour file gives the number of its colours, 4 to 100, on its first line and "
    "one colour on each line after it.";
inline constexpr const char *BadColorInClr = "Bad color in CLR file";
inline constexpr const char *BadSurferFirstLine = "Bad first line in Surfer CLR file";
inline constexpr const char *BadSurferColors = "Bad colors line in Surfer CLR file";

inline constexpr int ClrListMin = 4;     // colours of a HEX or DEC file
inline constexpr int ClrListMax = 100;
inline constexpr int ClrColorsMax = 101; // colours of the scale
inline constexpr int SurferLinesMax = 101; // lines of stops read from a Surfer map

struct tClrResult
{
    std::vector<std::int32_t> Colors; // colours 1..n, 0x02BBGGRR (palette flag set)
    std::string Message;              // empty when read; else the message to show
};
// n: the current number of colours (the Surfer map is resampled to it; 3..101).
// A Surfer map needs two stops, and a line that does not read is refused
// while fewer than three stops are held (later it is dropped); positions
// outside the stops take the end colours, channels are clamped to 0..255. A HEX or DEC file holds 4..100
// colours of 0..0xFFFFFF; a first line that is no integer is "Bad CLR file".
tClrResult ParseClrFile(const std::string &text, tClrKind kind, int n);
