#pragma once
// The command families that live outside the main window's files: each
// <area>/ui/<Family>Commands.cpp has one connect...Commands(MainLink &) that
// connects the family's actions and marks them available. A new family is
// one line in CommandList.cpp.

class TMain;

void connectCommandFamilies(TMain &m);
