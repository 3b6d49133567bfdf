#pragma once
// The station-layout export on the main window: "Kesmir" (Ctrl+D), an item
// that no menu shows; its shortcut runs it while the main window is active.
//
// The menu table makes "Kesmir" hidden in "SEQ"; this family takes it out of
// the menu, makes it visible and adds it to the main window (a hidden action
// does not answer its shortcut), with a window shortcut context so that the
// array view's own Ctrl+D is not ambiguous. GUI tests press it with
// QTest::keyClick.

class QObject;
class MainLink;

// The command: with a sender and more subsets than the last load made, the
// last subset becomes the active one; then the export (its refusals and
// file errors in a message box).
void Kesmir1Click(MainLink &m, QObject *Sender);

// Takes "Kesmir" out of the visible menu, keeps its action live on the main
// window (a hidden action does not answer its shortcut) and connects it.
void connectKesmirCommands(MainLink &m);
