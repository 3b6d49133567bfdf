/*
 * Computes window frames on the screen's available area: the main window at the top left, the
 * table window to its right, the array view below it, and the decay chart and section windows
 * beside or over these. Each placement builds a frame from the rectangles given and the least
 * sizes, then passes it through `within`, which cuts it to the area's size and moves it onto the
 * area. MainAndTable narrows the main frame before calling TableFrame, so the table is placed from
 * the narrowed edge.
 */
#include "views/Placement.h"

#include <algorithm>

namespace placement {

namespace {

// r moved and cut so that it lies within area.
QRect within(QRect r, const QRect &area)
{
    // Cutting the size first keeps each clamp's upper bound at or above its lower bound, which
    // `std::clamp` requires.
    r.setWidth(std::min(r.width(), area.width()));
    r.setHeight(std::min(r.height(), area.height()));
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() + 1 - r.height()));
    return r;
}

} // namespace

QRect clientOf(const QRect &frame, const QMargins &m)
{
    QRect c = frame.marginsRemoved(m);
    // Margins wider than the frame still give a 1 x 1 client, never an empty or negative one.
    if (c.width() < 1)
        c.setWidth(1);
    if (c.height() < 1)
        c.setHeight(1);
    return c;
}

QRect MainFrame(const QRect &area, const QSize &client, const QMargins &m, const QSize &minFrame)
{
    int w = client.width() + m.left() + m.right();
    int h = client.height() + m.top() + m.bottom();
    // At 1366 wide the cap is max(1046, 683) = 1046; at 500 wide it is max(180, 250) = 250, so the
    // main window keeps at least half the area.
    w = std::min(w, std::max(area.width() - MinTableWidth, area.width() / 2));
    h = std::min(h, std::max(area.height() - MinViewHeight, area.height() / 2));
    // The least frame size outranks the cap; `within` then cuts it to the area.
    w = std::max({w, minFrame.width(), 1});
    h = std::max({h, minFrame.height(), 1});
    return within(QRect(area.topLeft(), QSize(w, h)), area);
}

QRect TableFrame(const QRect &area, const QRect &mainFrame, const QSize &minFrame)
{
    const int least = std::max(1, minFrame.width());
    int left = mainFrame.right() + 1;
    int w = area.right() + 1 - left;
    // The fallback is at least `least` and at most MinTableWidth or the area's width,
    // right-aligned over the main window.
    if (w < least || w < 1) {   // no room at the right of the main window: over it, at the area's right
        w = std::max(least, std::min(MinTableWidth, area.width()));
        left = area.right() + 1 - w;
    }
    const int h = std::max({mainFrame.height(), minFrame.height(), 1});
    return within(QRect(left, mainFrame.top(), w, h), area);
}

tSideBySide MainAndTable(const QRect &area, const QRect &mainFrame, const QSize &mainLeast, const QSize &tableLeast)
{
    tSideBySide r;
    r.Main = mainFrame;
    const int need = std::max(tableLeast.width(), std::min(MinTableWidth, area.width()));
    const int room = area.right() + 1 - (mainFrame.right() + 1);
    if (room < need) {
        const int w = std::max({area.right() + 1 - need - mainFrame.left(), mainLeast.width(), 1});
        r.Main.setWidth(std::min(w, mainFrame.width()));
    }
    r.Table = TableFrame(area, r.Main, tableLeast);
    return r;
}

QRect ArrayViewFrame(const QRect &area, const QRect &mainFrame, const QSize &minFrame)
{
    const int least = std::max(1, minFrame.height());
    int top = mainFrame.bottom() + 1;
    int h = area.bottom() + 1 - top;
    if (h < least) {   // no room below the main window: over it, at the area's bottom
        h = std::max(least, std::min(MinViewHeight, area.height()));
        top = area.bottom() + 1 - h;
    }
    return within(QRect(area.left(), top, std::max(area.width(), minFrame.width()), h), area);
}

tBeside DecayChartBesideView(const QRect &area, const QRect &viewFrame, const QSize &chartLeast)
{
    tBeside b;
    const QRect v = within(viewFrame, area);
    // At 1366 wide the chart takes 455 pixels, unless chartLeast asks for more.
    const int w = std::min(area.width(), std::max({1, area.width() / 3, chartLeast.width()}));
    // The view keeps at least 100 pixels; a chart pushed past the area's right is moved back left
    // by `within`.
    const int viewWidth = std::max(100, area.right() + 1 - v.left() - w);
    b.View = QRect(v.left(), v.top(), viewWidth, v.height());
    // Taller than the view at its least: raised to stay on the screen.
    b.Chart = within(QRect(v.left() + viewWidth, v.top(), w, std::max(v.height(), chartLeast.height())), area);
    return b;
}

QRect DecayChartOver(const QRect &area, const QRect &sectionsFrame, int d, const QSize &chartLeast)
{
    const QRect g = sectionsFrame;
    return KeptWithin(QRect(g.left() + d, g.top() + d, std::max(200, g.width() - d), std::max(150, g.height() - d)),
                      area, chartLeast);
}

QRect KeptWithin(const QRect &frame, const QRect &area, const QSize &least)
{
    return within(QRect(frame.topLeft(), frame.size().expandedTo(least)), area);
}

QRect SectionWindowFrame(const QRect &area, const QRect &free, const QSize &wanted, const QSize &minFrame)
{
    // When free is invalid or misses the area entirely, the whole area is the room.
    const QRect f = free.isValid() ? free.intersected(area) : area;
    const QRect room = f.isValid() ? f : area;
    const int w = std::max({std::min(wanted.width(), room.width()), minFrame.width(), 1});
    const int h = std::max({std::min(wanted.height(), room.height()), minFrame.height(), 1});
    return within(QRect(room.right() + 1 - w, room.top(), w, h), area);
}

} // namespace placement
