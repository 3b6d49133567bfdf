#pragma once
// The fixed texts that several readers (and the gathering of their files)
// show, built in one place so that every reader words them alike.

#include <string>

// "Too many data points" CR LF "Maximal data point number is " nMax.
std::string tooManyDataText();
// "Too many electrodes " n CR LF "Maximal number is " nElMax.
std::string tooManyElectrodesText(long n);
// "File \"name\" not found".
std::string fileNotFoundText(const std::string &name);
// name " is read-only file!" CR LF "Clear this attribute for work with this file!"
std::string readOnlyFileText(const std::string &name);
