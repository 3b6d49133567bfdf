#pragma once
// The table window's logic without widgets: the data-grid columns by data
// state and their cell texts, the checked cell edits, the quality limit with
// its steps and the six value limits, the points of the soundings and
// profiling charts, the soundings-chart scaling, the red-cross and arrow
// picks with the removal set, the spacing list with its line delete and the
// altitude texts of the electrode grid.
//
// Every change of a quality mark, a value or a limit made here recounts the
// bad readings (CalcBadPoints), which also tells the views.

#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "datamodel/Edits.h"

inline constexpr int R_RedCross = 15;       // pixel radius of the red-cross removal
inline constexpr long nDeletedMax = 200;    // size of the removal set

// ------------------------------------------------------------- data grid

enum class tTableCol : std::uint8_t { N, PsZ, X, MN, Karr, AppRes, Q, V, I, IP, Ndata, SP };

// Columns of the data grid for the data state (Status, KeyIP, KeySP).
struct tTableColumns
{
    std::vector<tTableCol> Kind;
    std::vector<std::string> Header;
    // Column numbers of "IP", "Ndata" and "SP" (255, 255 and 1 when absent,
    // the values the table keeps before its first fill).
    int IPcol = 255, ProNcol = 255, SpNcol = 1;

    int count() const { return static_cast<int>(Kind.size()); }
    // Column of a kind, -1 when the grid has none.
    int indexOf(tTableCol k) const;
};
tTableColumns TableColumns();

// The readings shown: SubsetRange of the chosen list item (datamodel/Subsets.h).

// Text of column col for reading i (row i - n1 + 1). Numbers by RealToStr
// with one extra figure (RealToStrFig; Add_figure is not touched). "App.Res."
// shows "-" outside 1e-7 < Rho_A < 1e8; "q" is the mark as an integer, or
// the real error with Status 3.5. Empty for a reading outside 1..Ndata.
std::string CellText(const tTableColumns &c, long n1, long i, int col);
// The texts each column can hold for readings n1..n2, in DigitShape form,
// found from the column's value range and number format without formatting
// every cell (one pass over the readings): each cell's text (CellText,
// digits as "0") is one of its column's or one of them with characters left
// out, so the widest of them is at least as wide as every cell (and as wide
// as the widest cell where the values reach the last figure of each rank
// between their ends).
std::vector<std::vector<std::string>> ColumnShapes(const tTableColumns &c, long n1, long n2);
// The column headings and the cells of reading i's row (the copies of a row).
void RowTexts(const tTableColumns &c, long n1, long i, std::vector<std::string> &headings,
              std::vector<std::string> &cells);

// Columns the user may edit: "App.Res." (not "K arr."), "q" and "IP".
bool CellEditable(const tTableColumns &c, int col);

enum class tEditResult { Changed, Refused, NotEditable };
struct tCellEdit
{
    tEditResult Result = tEditResult::NotEditable;
    std::string Message;   // why a text was refused (empty otherwise)
};
// Takes the typed text of column col for reading i:
//  "App.Res.": a number above 0 becomes Rho_A;
//  "q": a whole number 0..255 becomes the quality mark er (with Status 3.5,
//   where the column shows the real error, er_real takes it too);
//  "IP": a number becomes Eta_A.
// A change recounts the bad readings. A refused text changes nothing and
// names what is wrong.
tCellEdit EditCell(const tTableColumns &c, long i, int col, const std::string &text);

inline const char *const MsgBadMark = "The quality mark must be a whole number from 0 to 255.";
inline const char *const MsgBadRho = "The apparent resistivity must be a number above 0.";
inline const char *const MsgBadEta = "The chargeability must be a number.";
inline const char *const MsgBadAltitude = "The altitude must be a number (or empty).";

// ---------------------------------------------------------------- limits

// Arrow step of the quality limit at value v: 1, 2 above 5, 5 above 9,
// 10 from 20 (0..5 by 1, 6..9 by 2, 10..19 by 5, from 20 by 10).
int ErrEStep(int v);
// Quality limit := v (0..99), then the recount.
void SetQualityLimit(int v);

enum class tLimit : std::uint8_t { MinDu, Min_I, Min_Ro, Max_Ro, Min_IP, Max_IP };
float &LimitValue(tLimit l);
// Text of the limit for its edit.
std::string LimitText(tLimit l);
// The edit's text as a number becomes the limit and the bad readings are
// recounted; nothing when it is not a number or equals the limit already.
// True when the limit changed.
bool SetValueLimit(tLimit l, const std::string &text);

// A limit that would mark every reading bad, or a negative limit of a
// quantity that is never negative (voltage, current, resistivity), is
// taken only after the user is told how many readings it marks. The
// question's text, or "" when the limit can be taken without one: the
// readings it marks are counted with the limit in place (the limit itself
// is left as it was).
std::string QualityLimitQuestion(int v);
std::string ValueLimitQuestion(tLimit l, float v);

// ------------------------------------------------------------ charts

struct tChartPoint
{
    float x = 0, y = 0;
    long n = 0;            // reading number
    bool Selected = false; // soundings marker: the reading itself (red), else its sounding (blue)
};

// Ranges of the soundings chart's points.
struct tVESRange
{
    float MinX = 1e20f, MaxX = -1e20f, MinY = 1e20f, MaxY = -1e20f;
};

// Points of the soundings chart: each good reading of n1..n2 at (ri,
// Eta_A in IP mode else Rho_A); readings that a logarithmic axis cannot
// show (ri <= 0; Rho_A <= 0 outside IP mode) are left off. The ranges
// take in every point.
std::vector<tChartPoint> VESPoints(long n1, long n2, bool ipMode, tVESRange &range);

// The sounding of reading nD: nD itself (Selected) and the good readings of
// n1..n2 at the same picket, as VESPoints places them.
std::vector<tChartPoint> VESSounding(long nD, long n1, long n2, bool ipMode);

struct tAxisRange
{
    double Min = 0, Max = 0;
};
// Manual scaling of the soundings chart (resistivity mode) for a plot of
// w x h pixels: one decade gets the same length on both axes, the tighter
// one with a 5 % margin, both centred on the geometric middle of their
// points. A range of one value is first widened (Max x 1.5, kept in r).
// False (nothing set) when the plot is 200 pixels wide or less, or a range
// is empty or not positive.
bool VESScale(tVESRange &r, double w, double h, tAxisRange &bottom, tAxisRange &left);

// A point of a chart at its pixel position.
struct tPixelPoint
{
    double px = 0, py = 0;
    long n = 0;
};
// Red-cross removal set: the readings of the points within R_RedCross
// pixels (rounded distance) of (X, Y), in series order, at most
// nDeletedMax.
std::vector<long> RedCrossSelect(const std::vector<tPixelPoint> &pts, double X, double Y);

// Toggles the delete mark of every reading of the set, last to first, then
// recounts (also for an empty set).
void DeleteSet(const std::vector<long> &Deleted);

// Arrow pick on the soundings chart at xr (natural log of the spacing under
// the mouse) and yr (the value under it): the spacing index k nearest in
// log spacing, with its neighbours of exactly the same AB; among the good
// readings of n1..n2 on those spacings the one nearest in value. 0 when
// there is none.
long ArrowPick(double xr, double yr, long n1, long n2, bool ipMode);

// Points of the profiling chart per spacing index: result[k] (k = 1..nAB)
// holds the good readings of n1..n2 with nABi = k at (xi, Eta_A in IP mode
// else Rho_A) in x order (readings at one x in reading order); outside IP
// mode a reading with Rho_A <= 0 is left off.
std::vector<std::vector<tChartPoint>> ProfPoints(long n1, long n2, bool ipMode);

// Title of spacing k: RealToStr(AB[k]) + "-" + RealToStr(MN[k]) with the
// given extra figures (Add_figure restored).
std::string SpacingTitle(long k, std::uint8_t addFigure);

// Left-axis title of the profiling chart in IP mode: "Apparent
// chargeabilty, " and the IP unit caption without its first "&".
std::string IPAxisTitle(const std::string &unitCaption);

// ------------------------------------------------------------ spacing list

// Items of the spacing list, k = 1..nAB, with three extra figures.
std::vector<std::string> SpacingItems();

// A reading carries the delete mark: a sequence entry below 253 (2 or 3),
// a measured reading whose mark toggles back to a quality of 100 or less
// (every mark 0..100 toggles to 153 or more).
bool HasDeleteMark(std::uint8_t er);

// Switching spacing line nLine off and on again: DeleteLine of
// datamodel/Edits.h, shared with the main window's line counters.

// ------------------------------------------------------------ altitudes

// Altitude text of electrode row r (1..nEl_all): trimmed, and either empty
// or a number with "." (what the writers copy into their files). False
// with the message, and the old text kept, otherwise: MsgBadAltitude with
// a second line naming the row and the text, or, for a number beyond
// what an altitude can hold (1e39), AltitudeRangeText.
// An altitude that leaves a value between row r and its neighbours
// (GetAlti, as the sections and writers take it) that is not finite is
// refused too, naming the row.
bool SetAltitudeText(long r, const std::string &text, std::string &message);
// The refusal of row r's altitude text when an altitude interpolated from
// it (at the electrodes next to it and half-way to them) is not finite:
// the message naming the row, or "" when every one is.
std::string AltitudeRowRefusal(long r);
// The text is a number in form (digits, point, exponent) whose value lies
// beyond the range of an altitude (single precision, +-3.4E38): StrToReal
// takes it for no number.
bool NumberBeyondRange(const std::string &text);
// "Row r: the altitude "text" is beyond the number range (-3.4E38 to
// 3.4E38)"; the callers end the sentence with what became of it.
std::string AltitudeRangeText(long r, const std::string &text);
// Altitude text of row r ("" when the store has no such row).
std::string AltitudeText(long r);
