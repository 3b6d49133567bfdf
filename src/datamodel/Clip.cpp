/*
 * Splits text into words and lines for the readers, and builds the clipboard text in pText, which
 * AddStrClp and AddLineClp only append to; the _ variants wrap GetFirstWord and work on a copy
 * when st is const.
 */
#include "datamodel/Clip.h"

std::string pText;

void GetFirstWord(std::string &st, std::string &Res)
{
    std::size_t i = 0, n = st.size();
    // Leading separators are skipped on each call, so "a,,b" yields "a" then "b", never an empty
    // word.
    while (i < n && isWordSeparator(st[i]))
        ++i;
    std::size_t j = i;
    while (j < n && !isWordSeparator(st[j]))
        ++j;
    Res = st.substr(i, j - i);
    if (j < n)
        ++j; // the one separator after the word
    st.erase(0, j);
}

std::string _GetFirstWord(std::string &st)
{
    std::string r;
    GetFirstWord(st, r);
    return r;
}

std::string _GetFirstWord2(const std::string &st)
{
    std::string copy = st, r;
    GetFirstWord(copy, r);
    return r;
}

std::string _DelFirstWordLong(const std::string &st, std::string &Res)
{
    std::string copy = st;
    GetFirstWord(copy, Res);
    return copy;
}

bool GetFirstLine(const std::string &buf, std::size_t &pos, std::string &st)
{
    if (pos > buf.size())
        pos = buf.size();
    std::size_t e = buf.find_first_of("\r\n", pos);
    if (e == std::string::npos) {
        st = buf.substr(pos);
        pos = buf.size();
        return true;
    }
    st = buf.substr(pos, e - pos);
    pos = e + 1;
    // CR LF is one line end, and a lone CR or LF each ends a line, so "x\n\ny" gives an empty
    // second line.
    if (buf[e] == '\r' && pos < buf.size() && buf[pos] == '\n')
        ++pos;
    return false;
}

void AddStrClp(const std::string &st) { pText += st; }

void AddLineClp(const std::string &st)
{
    pText += st;
    pText += Eol;
}
