#pragma once
// Clipboard text buffer and the word and line splitters used by every
// copy and paste command and by the text readers.
#include <string>

// The clipboard text being built or taken apart (Latin-1 bytes; no size cap).
extern std::string pText;
inline constexpr const char *Eol = "\r\n";
inline constexpr char Tab = '\t';
inline constexpr const char *FiguresChars = "0123456789";
inline bool isFigure(char c) { return c >= '0' && c <= '9'; }

constexpr bool isWordSeparator(char c) { return c == '\t' || c == ' ' || c == ',' || c == ';'; }

// Deletes leading separators (tab, blank, comma, semicolon) from st; Res gets
// the text up to the next separator; the word and one separator after it are
// deleted from st.
void GetFirstWord(std::string &st, std::string &Res);
inline void GetFirstWordLong(std::string &st, std::string &Res) { GetFirstWord(st, Res); }
std::string _GetFirstWord(std::string &st);
std::string _GetFirstWord2(const std::string &st);
// Res gets the first word of st; the result is the rest.
std::string _DelFirstWordLong(const std::string &st, std::string &Res);

// st gets the text of buf from pos up to the next line end (CR LF, LF or CR)
// and pos moves past it; false then. At the last line (no further line end)
// st gets the rest, pos moves to the end, and the result is true.
bool GetFirstLine(const std::string &buf, std::size_t &pos, std::string &st);

void AddStrClp(const std::string &st);
void AddLineClp(const std::string &st);
