#pragma once
// File names in texts. The core holds a file name as the file system's
// bytes (UTF-8 here) and its texts as Latin-1 bytes: a name put into a text
// (a comment, a title line) is converted first.

#include <string>
#include <string_view>

// The name as Latin-1 text: UTF-8 sequences become their character, "?"
// for one outside Latin-1; bytes that are no UTF-8 sequence are kept as
// they are (a name that is Latin-1 already).
std::string fileNameText(std::string_view name);
