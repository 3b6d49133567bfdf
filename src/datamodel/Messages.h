#pragma once
// The fixed texts of the data set's limits and of its template header, shown
// alike by the data set's own code, the readers and the sequence designer.

#include <string>

// "Too many data points" CR LF "Maximal data point number is " nMax.
std::string tooManyDataText();
// "Too many electrodes " n CR LF "Maximal number is " nElMax.
std::string tooManyElectrodesText(long n);
// "Too many electrodes in data." CR LF "Maximal number - " maxNumber.
std::string tooManyElectrodesInDataText(long maxNumber);
// "File \"name\" not found".
std::string fileNotFoundText(const std::string &name);
