#pragma once
// The fixed texts that several readers (and the gathering of their files)
// show, built in one place so that every reader words them alike. The texts
// of the data set's limits and of a missing file are datamodel/Messages.h.

#include <string>

// "No quadripoles in the protocol file".
std::string noQuadripolesText();
// name " is read-only file!" CR LF "Clear this attribute for work with this file!"
std::string readOnlyFileText(const std::string &name);
// what " is out of range in line " line: a position, spacing or factor
// computed from the file's numbers that is not a finite number.
std::string outOfRangeText(const std::string &what, long line);
// what " is out of range in " where: the same for a place that is not a
// line ("quadripole record 3" of a binary file).
std::string outOfRangeInText(const std::string &what, const std::string &where);
