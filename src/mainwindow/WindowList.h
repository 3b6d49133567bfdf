#pragma once
// The windows that start-up creates, each once, in a fixed order (the
// main window first). A new window is one entry in WindowList.cpp; it
// connects itself to the data set's notifier and registers its settings
// section in its own constructor.

// Creates every window of the list (the main window must exist).
void createWindows();
// Shows the main window, the array-configuration view and the table window,
// and gives the keyboard to the main window (also when the window system
// hands it to the window it maps last).
void showStartWindows();
