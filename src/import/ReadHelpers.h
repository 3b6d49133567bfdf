#pragma once
// The first steps that several readers take alike: the template data set
// put in place, and the file read or the read refused with the message
// that names it.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "datamodel/Vari.h"

class BinaryReader;
struct tVariState;

// Loads the template data set (its signature and configuration) and empties
// the data set (Status 0, no readings). Refuses the read quietly when the
// template cannot be loaded: the user has been told why.
tVariState &beginRead();

// The file as bytes, its lines, or a reader on it; the read is refused with
// "File \"name\" not found" when it cannot be read.
std::string readBytesOrRefuse(const std::string &fileName);
std::vector<std::string> readLinesOrRefuse(const std::string &fileName);
BinaryReader openBinaryOrRefuse(const std::string &fileName);

// The lines of text (ended by LF, CR LF or CR) as views into it.
std::vector<std::string_view> lineViews(std::string_view text);

// The words of a line (tab, blank, comma and semicolon separate them;
// several in a row and separators at both ends count as one gap), as views
// into the line.
void splitWords(std::string_view line, std::vector<std::string_view> &out);

// The words of a line as GetFirstWord takes them off one after another.
std::vector<std::string> lineWords(std::string line);

// A whole number, all of s (a leading "+" allowed).
bool wholeNumber(const std::string &s, long &v);

// A number in the single range, written with "." as the decimal point
// (a leading "+" allowed; nothing before or after it, no nan or inf).
bool wordToFloat(std::string_view w, float &v);

// s with a..z made upper case.
std::string upperAscii(std::string s);

// Refuses the read with outOfRangeText(what, line) unless every value is a
// finite number: for what a reader computes from a file's numbers
// (positions, spacings, factors), which can overflow though each number
// read is in range.
void requireFinite(std::initializer_list<float> values, const std::string &what, long line);

// What of a reading, as a reader has filled and classified it, is not a
// finite number: "Electrode position" (xA, xB, xM, xN, the datum xi),
// "Electrode spacing" (ri, MN_i), "Apparent resistivity", "Voltage",
// "Current" or "Chargeability"; nullptr when everything is.
const char *notFiniteInReading(const tData1Head &r);

// The same test without naming: true when every one of those values is
// finite (x - x is 0 for a finite x and NaN otherwise). Inline: readers run
// it for every reading.
inline bool finiteReading(const tData1Head &r)
{
    const float a = (r.xA - r.xA) + (r.xB - r.xB) + (r.xM - r.xM) + (r.xN - r.xN);
    const float b = (r.xi - r.xi) + (r.ri - r.ri) + (r.MN_i - r.MN_i) + (r.Rho_A - r.Rho_A);
    const float c = (r.Vdata - r.Vdata) + (r.Idata - r.Idata) + (r.Eta_A - r.Eta_A);
    return a + b + c == 0;
}

// Refuses the read with outOfRangeText(what, line) for the first value of
// the reading that is not finite (notFiniteInReading).
[[noreturn]] void refuseReadingOutOfRange(const tData1Head &r, long line);
inline void requireFiniteReading(const tData1Head &r, long line)
{
    if (!finiteReading(r))
        refuseReadingOutOfRange(r, line);
}
