#pragma once
// The text of lines as the program writes them: each line ended by CR LF.

#include <string>
#include <vector>

inline std::string crlf(const std::vector<std::string> &lines)
{
    std::string s;
    for (const std::string &l : lines)
        s += l + "\r\n";
    return s;
}
