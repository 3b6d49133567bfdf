#include "import/ReadMessages.h"

#include "datamodel/Vari.h"

namespace {
const char *const CrLf = "\r\n";
}

std::string tooManyDataText()
{
    return std::string("Too many data points") + CrLf + "Maximal data point number is " + std::to_string(nMax);
}

std::string tooManyElectrodesText(long n)
{
    return "Too many electrodes " + std::to_string(n) + CrLf + "Maximal number is " + std::to_string(nElMax);
}

std::string tooManyElectrodesInDataText(long maxNumber)
{
    return std::string("Too many electrodes in data.") + CrLf + "Maximal number - " + std::to_string(maxNumber);
}

std::string noQuadripolesText() { return "No quadripoles in the protocol file"; }

std::string fileNotFoundText(const std::string &name) { return "File \"" + name + "\" not found"; }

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
