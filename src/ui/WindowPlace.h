#pragma once
// Placing top-level windows by their frames (views/Placement.h computes the
// frames): the frame margins a window has or will have, and putting a
// window's frame on a rectangle.
//
// PlaceFrame grows a frame to the window's least size and keeps it wholly on
// the work area, so no window the program places leaves the screen. A window
// not yet framed by the window system takes the main window's margins or a
// usual title bar's, and is placed once more when its real frame is known,
// however late (unless it was moved since it was last placed). The windows
// placed against the main window (the table, the array view) register with
// FollowMainPlacement and are placed again after every re-placement of the
// main window; tests give windows frames of their own with
// SetFrameMarginsSource. DialogOverScope keeps a dialog over the window that
// opened it (a section's "Edit levels", "Save data", "&Options"), so the main
// window does not come over it.

#include <QMargins>
#include <QRect>

#include <QPointer>

#include <functional>

class QWidget;

// The screen's available area (without task bars and docks) of w's screen.
QRect AvailableArea(const QWidget *w);

// The frame margins of top-level window w: its own once the window system
// has framed it, else those of the framed window like, else a usual title
// bar and border (none on platforms without window frames).
QMargins FrameMargins(const QWidget *w, const QWidget *like = nullptr);

// w's frame: its client area grown by FrameMargins(w, like).
QRect FrameRect(const QWidget *w, const QWidget *like = nullptr);

// The least frame size of w: its least client size plus the margins m.
QSize MinFrameSize(const QWidget *w, const QMargins &m);

// Puts w's frame on frame, its client area inside by the margins m; a frame
// smaller than w's least size grows to it, and the frame is moved (or cut)
// to lie wholly within the work area of w's screen.
void PlaceFrame(QWidget *w, const QRect &frame, const QMargins &m);

// Runs place again once, when the window system has given w a frame other
// than the margins it was placed with, unless w was moved meanwhile.
void PlaceAgainWhenFramed(QWidget *w, const QMargins &used, std::function<void()> place);

// Runs place once more when w is first shown (its least size is final only
// then).
void PlaceWhenShown(QWidget *w, std::function<void()> place);

// The windows placed against the main window: place runs (for a visible w,
// lowest order first) whenever the main window is placed again, at its
// first show or when its frame arrives, however late.
void FollowMainPlacement(QWidget *w, int order, std::function<void()> place);
// Called by the main window after it has placed itself again.
void PlaceFollowers();

// Tests: the frame margins the window system has given each window (none:
// not framed yet), in place of the platform's; an empty function ends it.
void SetFrameMarginsSource(std::function<QMargins(const QWidget *)> source);

// While it lives, dialog (a window of the program, owned by the main window
// or another) belongs to the window that from is in: the window system keeps
// that window, not the dialog's owner, under it (a dialog opened from a
// modal sections window does not bring the main window over that window).
// At its end the dialog goes back to its owner.
class DialogOverScope
{
public:
    DialogOverScope(QWidget *dialog, QWidget *from);
    ~DialogOverScope();
    DialogOverScope(const DialogOverScope &) = delete;
    DialogOverScope &operator=(const DialogOverScope &) = delete;

private:
    QPointer<QWidget> dialog_, owner_;
    bool lent_ = false;
};
