#pragma once
// A hook that sees every input a reader is about to read. Nothing happens
// without one installed; the test suite installs one in its seed-export mode
// to write the files its fixtures build out as seeds for the fuzz harnesses.

#include <string>
#include <vector>

// kind: which reader ("open9" for the open dialog's entry 9, "syscal",
// "inv", "settings", "level" for level files, "plan" for plan files, "clr1".."clr3" for the
// colour files by the open dialog's entry); files: the files it was given; text: an input given as
// text rather than as a file (the settings parser).
using tInputTap = void (*)(const std::string &kind, const std::vector<std::string> &files, const std::string *text);

// Installs the tap (nullptr removes it).
void setInputTap(tInputTap tap);
void tapInputFiles(const std::string &kind, const std::vector<std::string> &files);
void tapInputText(const std::string &kind, const std::string &text);
