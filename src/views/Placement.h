#pragma once
// Where the windows go at start and beside each other. Every rectangle here
// is a window's frame (title bar and borders included) in screen pixels,
// and every result lies within the screen's available area: the main window
// at its top left, the table window to the right of the main window with
// the main window's top and height, the array-configuration view below
// both across the whole width, the IP decay chart beside the view.
//
// The decay chart stands beside the view (a third of the width, the view's
// top and height) or over the small sections window; its least size is small
// enough for both places at 1366 x 768. Windows keep their least sizes and
// overlap only where the area cannot hold them side by side. ui/WindowPlace.h
// puts these frames on the windows.

#include <QMargins>
#include <QRect>
#include <QSize>

namespace placement {

inline constexpr int MinTableWidth = 320;   // what the table window keeps at least
inline constexpr int MinViewHeight = 150;   // what the array view keeps at least

// The client area of a window with this frame and these frame margins.
QRect clientOf(const QRect &frame, const QMargins &m);

// minFrame (here and below): the least frame size the window can take; a
// window is never made smaller, and where the area cannot hold two windows
// side by side at their least sizes the later one overlaps the earlier one
// rather than leave the area.

// The main window: its client size plus the frame at the area's top left,
// narrowed and lowered where needed so that the table window and the
// array view keep their least room beside and below it.
QRect MainFrame(const QRect &area, const QSize &client, const QMargins &m, const QSize &minFrame = {});

// The table window: from the main window's right edge to the area's right
// edge, the main window's top and height.
QRect TableFrame(const QRect &area, const QRect &mainFrame, const QSize &minFrame = {});

// The table window beside the main window as TableFrame places it, the main
// window first narrowed (not below mainLeast) where the table's least width
// would not fit at its right.
struct tSideBySide
{
    QRect Main, Table;
};
tSideBySide MainAndTable(const QRect &area, const QRect &mainFrame, const QSize &mainLeast, const QSize &tableLeast);

// The array view: right below the main window (and the table beside it),
// across the area, down to its bottom.
QRect ArrayViewFrame(const QRect &area, const QRect &mainFrame, const QSize &minFrame = {});

// The decay chart beside the array view: a third of the area's width at the
// right, the view's top and height; the view is narrowed to the rest.
struct tBeside
{
    QRect View, Chart;
};
tBeside DecayChartBesideView(const QRect &area, const QRect &viewFrame, const QSize &chartLeast = {});

// The decay chart over the small sections window, moved in by d (the
// view's title and frame height plus 25) at the top left; a chart larger
// than that at its least is moved back left and up to stay on the area.
QRect DecayChartOver(const QRect &area, const QRect &sectionsFrame, int d, const QSize &chartLeast = {});

// A frame of at least the least size, moved (and cut where it is larger
// than the area) so that it lies within the area.
QRect KeptWithin(const QRect &frame, const QRect &area, const QSize &least = {});

// A floating pseudo-section window: within free (the part of the screen
// that holds no other window's controls: the array view's plot, or what
// lies below the main and table windows), at its top right, at the wanted
// frame size narrowed and lowered to free but never below minFrame; where
// free cannot hold minFrame the frame grows leftwards and downwards over
// free's neighbours, and it always stays within the area.
QRect SectionWindowFrame(const QRect &area, const QRect &free, const QSize &wanted, const QSize &minFrame = {});

} // namespace placement
