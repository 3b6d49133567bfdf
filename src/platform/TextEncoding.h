#pragma once
// File names in texts. The core holds a file name as the file system's
// bytes (UTF-8 here) and its texts as Latin-1 bytes: a name put into a text
// (a comment, a title line) is converted first.
//
// Core text is std::string of Latin-1 bytes (one byte, one character), so
// files in any 8-bit code page round-trip; lines end in LF, CR LF or CR on
// input and CR LF on output; numbers are read and written with "." whatever
// the locale (datamodel/NumberFormat.h).

#include <string>
#include <string_view>

// The name as Latin-1 text: UTF-8 sequences become their character, "?"
// for one outside Latin-1; bytes that are no UTF-8 sequence are kept as
// they are (a name that is Latin-1 already).
std::string fileNameText(std::string_view name);
