#pragma once
// One pseudo-section as a window shows it, without widgets: the two grids it
// owns (filled and measured cells), its lists, its kind and ranges, the plot
// area, scales and level lists, and its drawing: the colour map as bands
// (or, under topography, by OpenGL) with contours into an off-screen
// picture of the plot area, and on the window's picture the frame, depth
// axis, titles, colour legend and picket axis, or the posted values.
// The window (views/ui/PseudoForm.h) holds one of these; a sections window
// hands it its grids through InitProf.
//
// InitProf takes both grids (moved out of the caller's pointers, which get
// fresh blocks; copied with KeyCopyData) and uses topography only when every
// picket has an altitude (GetAlti); a received section starts empty. MinMax
// gives the automatic ranges (vertical: the spacings, or from the highest
// surface down to the deepest valued level; colour: two standard deviations
// around the mean of the logarithms, of the chargeabilities or of the
// absolute differences; fewer than four values leave KeyEmpty; a resistivity
// section set to linear gets a linear range, never below 0), every result
// finite. SelectScale lays out the plot area with the metrics of Font, the
// scales (reversed: X0 = MaxX, ScaleX negated), the tick lists and the colour
// levels (at most nFillMax_ - 1; signed levels centred by nLevelsShift). The
// depth caption (DepthCaption: the options' "R, m", ElevationCaption under
// topography) is placed by DepthCaptionAt over the depth labels or else
// beside the top one, clear of the title, of depth labels reaching into the
// title line and of the legend's caption, shortened to its part before the
// comma or left out; under titles the plot's top leaves the title line's
// whole ink (TitleRows). SaveDataText is the Golden Software data (CR LF,
// RealToStrFig(x, 2), an empty "Log(P)" field for values of 0 or below);
// ApplyLevels ("Edit levels") is refused unless minimum < maximum. The
// drawing is PseudoSectionDraw.cpp. Tests:
// tests/views/test_pseudosection_draw.cpp,
// tests/views/gl/test_pseudosection_gl.cpp.

#include <QFont>
#include <QRect>
#include <QImage>
#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/Vari.h"
#include "views/ArrayView.h"   // tArea
#include "views/Levels.h"
#include "views/Map2.h"
#include "views/myGraph.h"

enum class tPost { Map = 0, Post = 1, MapPost = 2 };   // "Map", "Post", "Map && Post"
enum class tValue { Auto = 0, t2 = 1, t1 = 2, No = 3 }; // "Values ...": "Auto", "2 ", "1", "No"

inline constexpr int MinHeight = 25;       // smallest height and width that is painted
inline constexpr int NoSubset = -1000;     // numbFile of a section without a subset of its own
inline constexpr const char *ElevationCaption = "Alt, m"; // the vertical axis under topography (altitude)

class QFontMetrics;
// Rows from the top of a line of text in the font down to its deepest ink
// (at least the font's height): the room a title needs above the frame.
int TitleRows(const QFontMetrics &fm);

class tPseudoSection
{
public:
    tPseudoSection();
    virtual ~tPseudoSection() = default;

    // ---------------------------------------------------------- the grid
    pProf ProfSect, ProfS_Raw;          // filled grid, measured cells only
    int nVESsect = 0, nABsect = 0;      // pickets, spacing levels
    tPK Pksect{};                       // picket positions (m)
    tABf ABsect{}, MNsect{};            // spacing and MN length of each level
    tPK AltiSect{};                     // surface altitude at each picket

    // ---------------------------------------------------------- its kind
    tSectType fSecType = Rok;
    bool KeyLogR = true;                // colour scale logarithmic
    bool KeyIP = false;                 // chargeability
    bool KeyLog = false;                // pseudo-depth axis logarithmic (set by the host)
    bool KeyUseTopo = false;            // drawn under topography
    int KeyArraySect = 0;               // array code of the depth coefficient
    QString QuantityCaption;            // legend caption in place of the kind's (empty: by the kind)
    float DepthCoeff = 2.5f;            // spacing / DepthCoeff = pseudo-depth

    // ---------------------------------------------------------- ranges
    float MinX = 0, MaxX = 1, MinY = 0, MaxY = 1, MinR = 1, MaxR = 1000;       // in use
    float MinXD = 0, MaxXD = 1, MinYD = 0, MaxYD = 1, MinRD = 1, MaxRD = 1000; // automatic

    // ---------------------------------------------------------- scales
    tArea Area;                         // plot rectangle in window pixels
    float ScaleX = 1, ScaleY = -1;      // pixels per unit
    float X0 = 0;                       // profile position at the plot's left edge
    tLevels Lev_X{}, Lev_Y{}, LevRo{};
    int nl_X = 0, nl_Y = 0, nl_rok = 0;
    int nLevelsShift = 0;               // unused colours below the first band (signed sections)
    // Layout of this section (kept per window): half the text height, the
    // width of "000000", the legend's offset from the plot's right edge,
    // whether the legend and the right axis fit.
    int th = 0, tw = 0, dLastx = 0;
    bool KeyShowLegend = false, KeyShowRight = false;

    // ---------------------------------------------------------- display
    tPost KeyPost = tPost::Map;
    tValue KeyValue = tValue::No;
    bool KeyInit = true;                // rebuild the picture at the next paint
    bool KeyEmpty = true;               // nothing drawable yet
    int numbFile = NoSubset;            // subset shown by a click
    QFont Font;                         // the window's font
    std::int32_t WindowColor = clWhite; // background of the window, the map and the legend labels
    QImage BackGround;                  // the colour map of the plot area

    // ------------------------------------------------ receiving a section
    // Takes both grids (moved out of ProfP / ProfP_raw) unless KeyCopyData,
    // which copies their cells into the section's own grids; copies the
    // lists and counts; kind, topography (altitudes by GetAlti; fewer than
    // two altitudes: no topography) and the automatic ranges.
    void InitProf(pProf &ProfP, pProf &ProfP_raw, int nVES, int nAB, const tABf &AB, const tABf &MN,
                  const tPK &PK, tSectType SectType, int nfile, bool boKeyUseTopo, int KeyArray,
                  bool KeyCopyData);
    // The filter variant's section (the median filters): no topography, no
    // subset; logarithmic values when KeyRok, else chargeability in the
    // main window's chargeability mode (Vari.IPMode) and signed values
    // otherwise (the filter's difference section).
    void InitProf(pProf &ProfP, pProf &ProfP_raw, int nVES, int nAB, const tABf &AB, const tABf &MN,
                  const tPK &PK, bool KeyRok);
    // Automatic ranges (vertical, colour, profile) from the grid.
    void MinMax();
    // Plot area, scales and level lists for a client area of w x h pixels
    // in Font.
    void SelectScale(int w, int h);
    int GetXcoord(float x) const;
    int Getycoord(float y) const;
    // Profile position of a pixel column (the inverse of GetXcoord).
    float XtoPK(int X) const;
    // The filter variant's pick: the picket c >= 2 whose interval from
    // Pksect[c-1] (included) to Pksect[c] (excluded) holds the column X;
    // 0 when none.
    int PicketAt(int X) const;

    // "Edit levels": the colour range entered, logarithmic when asked and
    // the minimum is above 0 (a resistivity section with linear levels
    // stays a resistivity section). False, and nothing changed, when the
    // minimum is not below the maximum.
    bool ApplyLevels(double Minimum, double Maximum, bool Logarithm);

    // The title the layout made room for (set by Paint; a new one lays the
    // section out again).
    QString LayoutTitle;
    // The top of the plot that gives LayoutTitle a line of its own above
    // the depth labels (and the legend's caption) in a picture w wide, when
    // the title is too wide for its line beside them even set smaller
    // (down to TitleSmallestPixels); 0 when it fits there.
    int OwnTitleLineTop(int w) const;

    // ------------------------------------------------------- painting
    // The whole paint sequence into picture (the paint box, already sized):
    // nothing when empty or too small; rebuilds scales, map and legend when
    // KeyInit is set, else redraws the frame and legend and copies the
    // stored map; then the posted values. title: the window caption, hint:
    // the window's hint (title of signed sections).
    void Paint(QImage &picture, const QString &caption, const QString &hint);
    // Title text as the options and the section's kind say.
    QString TitleText(const QString &caption, const QString &hint) const;
    // Colour map of pickets nn1..n into BackGround (Area's size); under
    // topography by OpenGL (Out_Map_XGL), without it when that fails.
    void Out_Map_X(int nn1, int n, int nAB, const tProf &Prof, const tLevels &Lev);
    bool Out_Map_XGL(int nn1, int n, int nAB, const tProf &Prof, const tLevels &Lev);
    // Frame, depth axis, titles, legend and picket axis on the window's layer.
    void Signat_Z(tGraphImulation &Graph, const QString &name, const QString &Zname);
    // The colour legend right of the plot with its labels, and under titles
    // its caption u over the bars, kept on the picture: moved left towards
    // the frame, else without its unit.
    void OutColors(int nl, const tLevels &Lev, const tArea &Rect, tGraphImulation &Graph, const QString &u,
                   bool KeyLin, std::int32_t Color);
    void OutPickets(int y, tGraphImulation &Graph, const tLevels &LevP, int nL);
    // Where OutColors puts the legend's caption u over the bars of the
    // legend right of Rect: its left column and the text shown (the whole
    // caption, or its part before the comma).
    std::pair<int, QString> LegendCaptionPlace(const tGraphImulation &Graph, const QString &u,
                                               const tArea &Rect) const;
    std::pair<int, QString> LegendCaptionPlace(const tGraphImulation &Graph, const QString &u) const
    {
        return LegendCaptionPlace(Graph, u, Area);
    }
    // The title on the top row, kept two columns clear of the marks (the
    // ink of the depth labels left and right of the plot, the legend's
    // caption) that reach up into its rows: centred over the plot where it
    // fits, else moved as little as the room between the marks asks; wider
    // than that room, drawn smaller (its rows then end higher, and labels
    // that reach less high leave it more room), down to
    // TitleSmallestPixels; wider even then, cut at the room's right end.
    // The columns it takes (first, one past the last); the plot's middle
    // twice when nothing is drawn.
    std::pair<int, int> TitleAt(tGraphImulation &Graph, const QString &name, const std::vector<QRect> &leftMarks,
                                const std::vector<QRect> &rightMarks);
    static constexpr int TitleSmallestPixels = 9;   // the posted values' 7 points at 96 dots per inch
    // The depth caption in the title row within the columns room.first ..
    // room.second - 1 (and the picture), centred on x where that room
    // allows, else at the start of the other room: the whole caption, else
    // its part before the comma, else nothing.
    void DepthCaptionAt(tGraphImulation &Graph, const QString &Zname, int x, std::pair<int, int> room,
                        std::pair<int, int> other);
    // Posted values: crosses and texts of the measured cells.
    void PostValues(tGraphImulation &Graph);
    // Natural logarithm of a value; -1e10 at or below 1e-6.
    static float Ln(float r);
    // Text of a posted value in the form k ("Auto", "2 ", "1").
    static std::string PostedValue(float v, tValue k);

    // ------------------------------------------------------- "Save data"
    // The Golden Software data file's text (tab-separated, CR LF).
    std::string SaveDataText() const;
    // Why the file cannot be written: a picket whose altitude (or a depth
    // below it) is not finite, named; "" when the text can be written.
    std::string SaveDataRefusal() const;
    // Legend caption by the section's kind.
    QString LegendCaption() const;
    // Caption of the vertical axis: the options' depth caption ("R, m"), or
    // ElevationCaption under topography.
    QString DepthCaption() const;

protected:
    // Strip arrays of one run of strip j.
    int GetPointCoords(int j, int p, int q, const tProf &Prof);
    int GetPointCoordsGL(int j, int p, int q, const tProf &Prof);
    // The strip arrays of pickets p..q from their pixel columns and the
    // values (as drawn) of the strip's upper and lower level, indexed by
    // picket; GetPointCoords and the map's own loop share it.
    int StripColumns(int p, int q, const int *cols, const float *upper, const float *lower);
    FArr<int, 1, 1000> x_ab{};
    tVectorCoords points_Coord{};
    tVectorZ2 points_CoordGL{}, AltiGL{}, z1{}, z2{};
};
