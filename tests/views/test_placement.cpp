// Window placement by frames: the main window, the table window, the array
// view and the decay chart on screens of several sizes, with and without
// window frames.

#include <gtest/gtest.h>

#include "views/Placement.h"

using namespace placement;

namespace {

struct Screen
{
    QRect area;      // available area
    QMargins frame;  // the window system's frame margins
};

const Screen screens[] = {
    {QRect(0, 0, 1920, 1080), QMargins(0, 0, 0, 0)},
    {QRect(0, 27, 1920, 1053), QMargins(1, 29, 1, 1)},    // a top panel, a title bar
    {QRect(0, 0, 1280, 984), QMargins(4, 24, 4, 4)},      // a task bar below
    {QRect(64, 0, 1216, 800), QMargins(2, 30, 2, 2)},     // a dock at the left
    {QRect(0, 0, 1024, 768), QMargins(3, 26, 3, 3)},
    {QRect(0, 0, 800, 600), QMargins(0, 0, 0, 0)},        // the size of a virtual screen
};

bool overlap(const QRect &a, const QRect &b) { return a.intersects(b); }

} // namespace

TEST(Placement, StartWindowsLieWithinTheAreaAndBesideEachOther)
{
    for (const Screen &s : screens) {
        const QRect mainF = MainFrame(s.area, QSize(1000, 560), s.frame);
        const QRect tableF = TableFrame(s.area, mainF);
        const QRect viewF = ArrayViewFrame(s.area, mainF);
        SCOPED_TRACE(testing::Message() << s.area.width() << "x" << s.area.height());
        for (const QRect &r : {mainF, tableF, viewF}) {
            EXPECT_TRUE(s.area.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            EXPECT_GT(r.width(), 0);
            EXPECT_GT(r.height(), 0);
        }
        // No window over another: title bars counted.
        EXPECT_FALSE(overlap(mainF, tableF));
        EXPECT_FALSE(overlap(mainF, viewF));
        EXPECT_FALSE(overlap(tableF, viewF));
        // The main window at the top left; the table to the right end with
        // the main window's top and height; the view below both, across the
        // area, to its bottom.
        EXPECT_EQ(mainF.topLeft(), s.area.topLeft());
        EXPECT_EQ(tableF.left(), mainF.right() + 1);
        EXPECT_EQ(tableF.right(), s.area.right());
        EXPECT_EQ(tableF.top(), mainF.top());
        EXPECT_EQ(tableF.height(), mainF.height());
        EXPECT_EQ(viewF.top(), mainF.bottom() + 1);
        EXPECT_EQ(viewF.left(), s.area.left());
        EXPECT_EQ(viewF.width(), s.area.width());
        EXPECT_EQ(viewF.bottom(), s.area.bottom());
        EXPECT_GE(tableF.width(), MinTableWidth);
        EXPECT_GE(viewF.height(), MinViewHeight);
        // Where there is room, the main window keeps its designed client size.
        const QRect client = clientOf(mainF, s.frame);
        if (s.area.width() >= 1000 + MinTableWidth + 8 && s.area.height() >= 560 + MinViewHeight + 34) {
            EXPECT_EQ(client.size(), QSize(1000, 560));
        }
        EXPECT_EQ(client, mainF.marginsRemoved(s.frame));
    }
}

TEST(Placement, DecayChartStandsBesideTheNarrowedView)
{
    for (const Screen &s : screens) {
        const QRect mainF = MainFrame(s.area, QSize(1000, 560), s.frame);
        const QRect viewF = ArrayViewFrame(s.area, mainF);
        const tBeside b = DecayChartBesideView(s.area, viewF);
        SCOPED_TRACE(testing::Message() << s.area.width() << "x" << s.area.height());
        EXPECT_TRUE(s.area.contains(b.View));
        EXPECT_TRUE(s.area.contains(b.Chart));
        EXPECT_FALSE(overlap(b.View, b.Chart));
        EXPECT_FALSE(overlap(b.Chart, mainF));
        EXPECT_EQ(b.Chart.left(), b.View.right() + 1);
        EXPECT_EQ(b.Chart.right(), s.area.right());
        EXPECT_EQ(b.Chart.width(), s.area.width() / 3);
        EXPECT_EQ(b.Chart.top(), viewF.top());
        EXPECT_EQ(b.Chart.height(), viewF.height());
        EXPECT_EQ(b.View.topLeft(), viewF.topLeft());
        EXPECT_EQ(b.View.height(), viewF.height());

        // Over the small sections window, moved in by d; on the screen.
        const QRect sections(b.Chart);
        const QRect over = DecayChartOver(s.area, sections, s.frame.top() + s.frame.bottom() + 25);
        EXPECT_TRUE(s.area.contains(over));
    }
}

TEST(Placement, WindowsTooLargeForTheAreaOverlapRatherThanLeaveIt)
{
    // A main window as large as the area: the others keep their least room
    // on the screen, over it, as there is no other place.
    const QRect area(0, 0, 1280, 1024);
    EXPECT_TRUE(area.contains(TableFrame(area, area)));
    EXPECT_EQ(TableFrame(area, area).width(), MinTableWidth);
    EXPECT_EQ(TableFrame(area, area).right(), area.right());
    EXPECT_TRUE(area.contains(ArrayViewFrame(area, area)));
    EXPECT_EQ(ArrayViewFrame(area, area).height(), MinViewHeight);
    EXPECT_EQ(clientOf(QRect(0, 0, 10, 10), QMargins(8, 30, 8, 8)).size(), QSize(1, 1));

    // Least sizes of the windows are kept: on an 800 x 600 area a main
    // window of at least 484 pixels and a table of at least 502 cannot stand
    // side by side; the table keeps its size at the area's right.
    const QRect small(0, 0, 800, 600);
    const QRect mainF = MainFrame(small, QSize(1000, 560), QMargins(), QSize(484, 300));
    EXPECT_EQ(mainF.width(), 484);
    EXPECT_TRUE(small.contains(mainF));
    const QRect tableF = TableFrame(small, mainF, QSize(502, 564));
    EXPECT_EQ(tableF.size(), QSize(502, 564));
    EXPECT_EQ(tableF.right(), small.right());
    EXPECT_TRUE(small.contains(tableF));
    // A view wider than the area is cut to it (the window system keeps it
    // at its least width); below the main window when there is room.
    const QRect viewF = ArrayViewFrame(small, mainF, QSize(804, 100));
    EXPECT_TRUE(small.contains(viewF));
    EXPECT_EQ(viewF.top(), mainF.bottom() + 1);
    // A main window with room keeps its designed size whatever its least size.
    EXPECT_EQ(MainFrame(QRect(0, 0, 1920, 1080), QSize(1000, 560), QMargins(), QSize(484, 300)).size(),
              QSize(1000, 560));
}

TEST(Placement, TheMainWindowMakesRoomForTheTablesLeastWidth)
{
    // 1366 wide: the designed main window would leave the table 366 pixels
    // where it needs 502; the main window gives way down to its own least.
    const QRect area(0, 0, 1366, 768);
    const QRect mainF = MainFrame(area, QSize(1000, 560), QMargins(), QSize(834, 347));
    ASSERT_EQ(mainF.width(), 1000);
    const tSideBySide r = MainAndTable(area, mainF, QSize(834, 347), QSize(502, 188));
    EXPECT_EQ(r.Main.width(), 1366 - 502);
    EXPECT_EQ(r.Main.topLeft(), mainF.topLeft());
    EXPECT_EQ(r.Main.height(), mainF.height());
    EXPECT_EQ(r.Table.left(), r.Main.right() + 1);
    EXPECT_EQ(r.Table.right(), area.right());
    EXPECT_FALSE(r.Main.intersects(r.Table));
    // With room, nothing changes.
    const tSideBySide wide = MainAndTable(QRect(0, 0, 1920, 1080), mainF, QSize(834, 347), QSize(502, 188));
    EXPECT_EQ(wide.Main, mainF);
    EXPECT_EQ(wide.Table, TableFrame(QRect(0, 0, 1920, 1080), mainF));
    // Not below the main window's least: the table then overlaps, on the screen.
    const tSideBySide narrow = MainAndTable(QRect(0, 0, 1280, 1024), mainF, QSize(834, 347), QSize(502, 188));
    EXPECT_EQ(narrow.Main.width(), 834);
    EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(narrow.Table));
    EXPECT_EQ(narrow.Table.width(), 502);
}

TEST(Placement, ADecayChartOfLargeLeastSizeStaysOnTheScreen)
{
    const QRect area(0, 0, 1366, 768);
    const QRect viewF(0, 564, 1366, 204);
    const tBeside b = DecayChartBesideView(area, viewF, QSize(595, 468));
    EXPECT_EQ(b.Chart.size(), QSize(595, 468));
    EXPECT_TRUE(area.contains(b.Chart));
    EXPECT_EQ(b.Chart.bottom(), area.bottom());
    EXPECT_EQ(b.Chart.right(), area.right());
    EXPECT_FALSE(b.Chart.intersects(b.View));
    EXPECT_EQ(b.View.width(), 1366 - 595);

    // Over the small sections window at the screen's bottom right: moved
    // back left and up by what its least size needs, never off the screen.
    const QRect sections(911, 588, 455, 180);
    struct Case
    {
        QSize least;
        QRect expected;
    };
    const Case cases[] = {
        {QSize(), QRect(961, 618, 405, 150)},              // moved in by d, kept 150 high
        {QSize(451, 150), QRect(915, 618, 451, 150)},      // wider: back left
        {QSize(451, 175), QRect(915, 593, 451, 175)},      // and higher: up
        {QSize(595, 468), QRect(771, 300, 595, 468)},      // larger than the sections window
    };
    for (const Case &c : cases) {
        const QRect r = DecayChartOver(area, sections, 50, c.least);
        EXPECT_EQ(r, c.expected) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_TRUE(area.contains(r));
    }
}

// A floating pseudo-section window within the free part it is given, at
// its top right, cut to it; when the free part is smaller than its least
// size it grows out of it but stays on the screen.
TEST(Placement, AFloatingSectionWindowKeepsToTheFreePart)
{
    const QRect area(0, 0, 1366, 738);
    const QRect free(0, 470, 1366, 268);
    struct Case
    {
        QSize wanted, least;
        QRect expected;
    };
    const Case cases[] = {
        {QSize(646, 330), QSize(0, 0), QRect(720, 470, 646, 268)},        // lowered to the free part
        {QSize(2000, 200), QSize(0, 0), QRect(0, 470, 1366, 200)},        // narrowed
        {QSize(400, 200), QSize(500, 300), QRect(866, 438, 500, 300)},    // its least size: raised
        {QSize(400, 200), QSize(1500, 900), QRect(0, 0, 1366, 738)},      // larger than the screen
    };
    for (const Case &c : cases) {
        const QRect r = SectionWindowFrame(area, free, c.wanted, c.least);
        EXPECT_EQ(r, c.expected) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_TRUE(area.contains(r));
    }
    // No free part: anywhere on the screen, at its top right.
    EXPECT_EQ(SectionWindowFrame(area, QRect(), QSize(600, 300)), QRect(766, 0, 600, 300));
}
