#pragma once
// The drawing of the array-configuration view, without widgets: value
// range, plot area, scales and levels; the colour map of the active subset
// and its legend; frame, axes, electrodes, datum points and the marks of the
// active subset; the pixel <-> profile conversions and the nearest-reading
// search used by the picks. The window (views/ui/SectForm.h) holds one of
// these and adds the status panels, the marks and the commands.

#include <QFont>
#include <QImage>
#include <QString>

#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "views/Levels.h"
#include "views/Map2.h"
#include "views/myGraph.h"

// Rectangle in paint-box pixels (right and bottom as the platform keeps them).
struct tArea
{
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// What the view reads from the other windows when it paints.
struct tArrayViewEnv
{
    int ListIndex = -1;          // the main window's selected subset (-1: none)
    bool DataPointsOn = true;    // "Data points On/Off"
    int DeleteLastLines = 0;     // the main window's "Delete ... last lines" counter
    QString ModeCaption;         // caption of the section-mode item (legend title)
    long IPWindow = 0;           // IP window chosen in the table window
    bool ShowNames = true;       // "Show names": room for the electrode letters
};

// Axis and legend labels of the section views: the number text without
// extra figures.
QString AxisLabelText(float v);
// The label of tick v on an axis or legend whose ticks are `step` apart: a
// value within a thousandth of the step from zero reads 0, and the text has
// as many figures as the step needs for each tick to read as its own value
// (112.5 with a step of 12.5, not 113). A step of 0 or one that is no
// number gives AxisLabelText.
QString TickLabelText(float v, double step);
// The step of the levels first..last of a list: the least gap between
// neighbours (0 when fewer than two).
double LevelStep(const tLevels &Lev, int first, int last);
// Which boundaries of a legend of nl levels (level k on the boundary below
// bar nl - k + 1, dy pixels apart) get a label of thf pixels: every one when
// there is room, else every s-th, s the least that leaves room, counted from
// the level at zero when a linear legend has one (so that zero is labelled),
// in pairs -v and v from the outermost ones when its levels are symmetric
// about zero without one there, else from the top. labelled[k] for
// k = 1..nl (index 0 unused).
std::vector<bool> LegendLabelled(const tLevels &Lev, int first, int nl, double dy, int thf, bool linear);
// The values a legend of bars too thin for a label each is labelled with,
// between its first and last level, into T[1..nt]: at most m (the labels
// that fit), nice logarithmic levels or multiples of a rounded linear step.
// Where the step of at most m values is longer than the range, so that none
// lies within it (0.5 .. 14 with room for two), the values of a denser pick
// are taken, so that a legend with room for two labels is never without one.
void LegendTicks(float first, float last, int m, bool logarithmic, int &nt, tLevels &T);

inline constexpr const char *CaptionArray = "Configuration of array";
inline constexpr const char *CaptionData = "Data and quadripoles configuration";

class tArrayView
{
public:
    tArrayView();
    virtual ~tArrayView() = default;

    // ------------------------------------------------- state of the design
    float Min = 0, Max = 0;          // spacing range of the vertical axis (Max = 0 on top)
    float MinR = 1, MaxR = 2;        // value range of the colour map
    float Last_N = 0, First_N = 0;   // x of the last and first electrode
    float ScaleY = -1, ScaleX = 1;   // pixels per metre
    tArea Area;
    tGraphImulation Graph, GraphColor, GraphBk;
    QImage BackGround, BackGroundColor; // colour map of the plot area, legend picture
    FArr<int, 1, 1000> x_ab{};
    bool keyInit = true;             // the next paint rebuilds grid, scales, map and legend
    bool KeyIso = true;              // colour map on
    long nD = 0;                     // selected reading (1-based), 0 none
    tLevels Lev_X{}, Lev_Y{}, LevRo{};
    int nl_X = 0, nl_Y = 0, nl_rok = 0;
    float Kmin = 1, Kmax = 1;        // widening factors of the colour range
    pProf ProfSec;                   // the view's own pseudo-section grid
    tVectorCoords points_Coord{};
    tVectorZ2 z1{}, z2{};
    std::string Caption = CaptionArray;  // the window's caption: CaptionData while a map is drawn
    bool RNan = false;               // the last range computation met a value that is no number
    QFont Font;                      // the plot's font ("MS Sans Serif", 15 pixels)

    // ------------------------------------------------------ conversions
    int GetXcoord(float x) const;    // pixel column of profile position x
    int Getycoord(float x) const;    // pixel row of spacing x
    float XtoPK(int x) const;        // profile position of a column, within the electrodes
    float YtoR(int y) const;         // spacing of a row, within 0..largest spacing

    // Colour map in linear values (chargeability, accuracy, misfits,
    // synthetic chargeability), else logarithmic.
    static bool LinearMode();
    // Natural logarithm of a grid value; -1e10 for values at or below 1e-6.
    static float LnValue(float r);

    // Value range of the grid (MinR, MaxR) from its mean and spread; from
    // fewer than six cells their least and largest value; 1 .. 2 from none.
    void MinMax();
    // Plot area, scales and tick and colour levels for a paint box of w x h.
    void SelectScale(int w, int h, bool showNames);
    // Paints the whole view into picture (the paint box's size); the legend
    // picture BackGroundColor gets legendWidth x picture height. Rebuilds
    // grid, scales, map and legend when keyInit is set.
    void Paint(QImage &picture, int legendWidth, const tArrayViewEnv &env);

    // The readings a pick searches: SubsetRange (datamodel/Subsets.h).
    // The reading of first..last nearest in pixels to (x, r); ties go to
    // the earliest. 0 when there is none.
    long FindClosest(float x, float r, long first, long last) const;
    // Legend with bars too thin for a label each: the pixel row of tick
    // value t, so that a level's label sits on the boundary between its two
    // colours (bars of dy pixels from top). Not a number when t has no
    // place (outside the levels, or not positive on a logarithmic legend).
    static double LegendTickY(float t, int nl, const tLevels &Lev, int top, double dy, bool linear);
    // The same for a legend whose levels run from first to last (the
    // pseudo-sections leave unused colours below their first level).
    static double LegendTickY(float t, float first, float last, int nl, int top, double dy, bool linear);

protected:
    // Colour map of the grid into BackGround, then onto the plot (Graph).
    void Out_Map_X();
    // The legend: bars, labels (linear ones, signed ones too, at rounded
    // multiples, zero among them) and its title.
    void OutColors(int nl, const tLevels &Lev, tGraphImulation &G, const QString &title, bool linear);
    void Frame(tGraphImulation &G, int width);
    void DrawMarks(tGraphImulation &G, const tArrayViewEnv &env, int k);
};
