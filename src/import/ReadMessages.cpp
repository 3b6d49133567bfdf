#include "import/ReadMessages.h"

namespace {
const char *const CrLf = "\r\n";
}

std::string noQuadripolesText() { return "No quadripoles in the protocol file"; }

std::string readOnlyFileText(const std::string &name)
{
    return name + " is read-only file!" + CrLf + "Clear this attribute for work with this file!";
}

std::string outOfRangeText(const std::string &what, long line)
{
    return outOfRangeInText(what, "line " + std::to_string(line));
}

std::string outOfRangeInText(const std::string &what, const std::string &where)
{
    return what + " is out of range in " + where;
}
