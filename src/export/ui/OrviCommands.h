#pragma once
// The main window's command "Save" > "DATA" > "Orvitrak" (the action aOrvi
// with its tool button): the 1D-sounding files for Orvitrak, one save
// dialog per array through the prompter, the comment box's first two lines
// as the files' title (export/orvitrak.h). Failures are shown in a message
// box.
//
// The main window enables it for measured data (SetOrviConverter).

class MainLink;

// "Orvitrak": the sounding, error, profile (and model) files of every array.
void orviSaveAction(MainLink &m);

// Connects aOrvi to the command above, gives it its hint and marks it
// available; the open dispatcher enables it for measured data
// (SetOrviConverter).
void connectOrviCommands(MainLink &m);
