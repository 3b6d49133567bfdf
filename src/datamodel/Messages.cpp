/*
 * Builds the fixed message texts for the data set's limits and a missing file; the limit messages
 * take their numbers from nMax and nElMax, and their two lines are joined by CR LF.
 */
#include "datamodel/Messages.h"

#include "datamodel/Vari.h"

namespace {
// Line break inside the two-line limit messages, written out so the texts are the same on every
// platform.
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

std::string fileNotFoundText(const std::string &name) { return "File \"" + name + "\" not found"; }
