#pragma once
// The main window's "sp" tool button: the SP chart, modal, when the data
// carry self-potential values.

class MainLink;

void connectSPCommands(MainLink &m);
