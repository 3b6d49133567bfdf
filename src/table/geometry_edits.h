#pragma once
// The table window's geometry commands without widgets: scaling of every
// distance, mirroring of the profile, deletion and restore of electrodes,
// removal of a broken electrode, the altitude and topography pastes with
// the relief chart's points, and the correction of electrode positions
// from a pasted table of old and new X.
//
// They work on the data set `Vari`; the window reads its widgets, calls
// these and refreshes (the dispatcher, MakeCells, FillRow, the views).
// Clipboard texts are taken as the clipboard buffer holds them (LF, CR LF
// or CR line ends, words by GetFirstWord).
//
// MirrorProfile: a one-load sequence is mirrored within its range and rebuilt
// by Analyze, other data with KeyEl_All and the altitude texts reversed along
// El_All. DeleteElectrodes toggles back only readings that carry the delete
// mark, then counts the bad readings; RemoveBrokenElectrode asks through the
// prompter. PasteTopography fills a temporary list and replaces the
// topography only with two points or more (at most nElMax). CorrectX sets
// factors by nElectrodes; a 0 or non-finite factor keeps Rho_A. Tests:
// tests/table/test_geometry_edits.cpp.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "platform/FixedArr.h"

// ------------------------------------------------------------ scaling

// The multiplier list's text as a multiplier: a finite number above 0.
// No value for any other text (0 would collapse the geometry, a negative
// number would turn every factor and apparent resistivity negative).
std::optional<float> Multiplier(const std::string &text);

// The scaling button is enabled: the text is a multiplier other than 1.
bool MultiplierUsable(const std::string &text);

// Caption of the scaling button for a multiplier text: "X x " + the number
// (RealToStr with no extra figures) while the text is usable, "X x 1"
// otherwise.
std::string MultiplierCaption(const std::string &text);

// Multiplies every distance of the data set by the multiplier of text:
// electrode x, y and z; the K of every quadripole of a sequence (Status 2);
// every reading's Rho_A, MN_i, xi, ri and its electrode positions (an
// absent electrode stays absent); the topography's x. Runs only with a
// usable multiplier, Status 2, 3, 3.5 or 5 and when every product stays a
// finite number; true when it ran (the caller
// shows "Modified", disables its button and runs the dispatcher in its
// refresh-only mode).
bool ScaleDistances(const std::string &text);

// ------------------------------------------------------------ mirroring

enum class tMirrorResult : std::uint8_t {
    None,      // nothing done (no data, or a sequence from several loads)
    Sequence,  // a sequence: electrodes mirrored within their range, readings rebuilt
    Readings   // readings, pickets, electrode positions and topography mirrored
};

// Mirrors the profile. shift: the "Mirror and shift" item (x := m - x with
// m = El_All[nEl_all] - El_All[1]); otherwise m = 0 (x := -x).
// A sequence from one load (Status 2) is mirrored within its own range
// whatever shift says, then its readings are rebuilt from the quadripoles
// (the caller runs the dispatcher with tag 102). Other data: every subset
// and reading swaps forward and reverse pole-dipole, its positions and
// datum position are mirrored, its picket index reversed; Pk, El_All with
// Alti_all, KeyEl_All and the altitude texts, and xTopo with AltiTopo are
// reversed and mirrored; KeyArray is taken again from the active subset. The caller
// shows "Modified" and refreshes (MakeCells, FillRow, the small sections
// window, the array view).
tMirrorResult MirrorProfile(bool shift);

// ------------------------------------------------------------ electrode deletion

// Toggles the deleted mark of electrode rows t..b (1-based, clipped to
// 1..nEl_all) and marks every reading that uses one of them (its M or N,
// and unless potentialOnly its A or B, at El_All within 0.001) bad while it
// uses a deleted electrode; a reading returns only when no deleted
// electrode is left and only when the deletion had marked it (a reading
// bad for another reason keeps its mark). Then the bad readings are
// recounted. Returns the readings whose mark changed, for their rows.
// Nothing (empty) when t < 1 or t > b.
std::vector<long> DeleteElectrodes(long t, long b, bool potentialOnly);

// The broken-electrode variant: every reading that uses the last electrode
// position El_All[nEl_all] (any of its four electrodes) is marked: in a
// sequence with the mark 1 (a deleted entry), measured readings that are
// good with the delete mark. No recount.
void MarkLastElectrodeBroken();

// The question of the broken-electrode removal for row n:
// "Remove electrode n " + numbEl_All[n] + " and shift all next electrodes ?".
std::string BrokenElectrodeQuestion(long n);

// Removal of a broken electrode at row n (1..nEl_all, else nothing): asks
// BrokenElectrodeQuestion through the prompter (Yes, No) and on Yes marks
// the readings of the last position (MarkLastElectrodeBroken), moves each
// electrode record from row n on to the next electrode number, parks
// electrode numbEl_All[n] at x 0, y -5, renumbers the quadripoles,
// shifts numbEl_All, Alti_all and the altitude texts up by one row,
// shortens the electrode list by one and recounts the bad readings. An
// electrode record keeps its own number. True when it ran (the caller
// refills the electrode grid, rebuilds the multinode tabs, invalidates the
// array view, refreshes the header and shows "Modified").
bool RemoveBrokenElectrode(long n);

// ------------------------------------------------------------ altitude pastes

// Pastes altitudes from text: line i (until an empty line or the end) gives
// row i = 1..nEl_all its altitude text, the line's second word exactly as
// written when it is a number; lines whose second word is not a number are
// skipped (the row keeps its text), surplus lines ignored. Returns the rows
// changed. A pasted altitude that AltitudeRowRefusal refuses takes back the
// whole paste: every row keeps its text, `message` tells the row, and 0 is
// returned. A second word that is a number beyond what an altitude holds
// (1e39) is skipped like a word that is no number, but `message` names
// each such row (one line each); it is "" when nothing was skipped so.
long PasteAltitudes(const std::string &text, std::string *message = nullptr);

struct tPastePoint
{
    float x = 0, z = 0;
};

struct tTopoPaste
{
    bool Applied = false;          // the topography was replaced (2 points or more)
    std::vector<tPastePoint> Points; // the points as pasted (shown coordinates), for the chart
    std::string Message;           // set when the paste was cut at nElMax points or at a number too large
};

// The interpolating paste: line by line until an empty line, the end or a
// word that is not a number, x and z from the first two words (a number
// beyond what an altitude holds, 1e39, stops it too, and Message names its
// line); a point whose x is not above that of the point kept before is
// dropped; at most nElMax points (then the paste stops with a message). With two or more
// points they replace the topography (stored in internal coordinates, the
// pasted x minus ShiftX) and every altitude text becomes the altitude at
// El_All[i] + ShiftX, linear (GetAltiTopo) or, for square with more than
// two points, GetAltiTopo2, written with three decimals and trailing
// zeros and point removed. A row whose altitude would not be finite (the
// points extended beyond the number range) refuses the paste: the old
// topography and every altitude stay, Message names the row. With fewer
// than two points the old topography stays.
tTopoPaste PasteTopography(const std::string &text, bool square);

// The parabola through (x1, y1), (x2, y2), (x3, y3) at x, computed in
// double (infinite when it leaves the single range).
float Lagrange(float x1, float y1, float x2, float y2, float x3, float y3, float x);

// Square interpolation of the topography xTopo/AltiTopo (nTopo >= 3) at x:
// the parabola through the points around x, between the second and the
// last but one point the mean of the two parabolas that contain the
// interval. Fewer points: GetAltiTopo's linear value (0 without one).
float GetAltiTopo2(float x);

// Points of the relief chart's altitude line: (El_All[i] + ShiftX, the
// altitude text of row i) for every row whose text is a number.
std::vector<tPastePoint> AltiGraphPoints();

// ------------------------------------------------------------ X correction

inline constexpr long nMAXXY = 500;

struct tXYpair
{
    float Xold = 0, Xnew = 0;
};
// The X-correction table and its count.
extern FArr<tXYpair, 1, nMAXXY> XY;
extern long Nxy;

struct tXPaste
{
    long Rows = 0;            // rows read (= Nxy)
    bool CorrectEnabled = false; // "Correct X" is enabled: Nxy = nEl_all
    std::string Message;         // set when the paste stopped at a line that is not two numbers
};

// "Paste new X": row i = 1..nEl_all (at most nMAXXY) from line i until an
// empty line or the end, X old and X new from its first two words; the
// first line with a word that is not a number ends the paste (the rows
// read before stay). Nxy := the rows read. The line that stopped it is
// named in the message: a line with a single word, that two columns are
// needed; any other line that is not two numbers (a header such as
// "X old X new" among them), its text, with what the user can do.
tXPaste PasteNewX(const std::string &text);

// X new of the first row of XY[1..Nxy] whose X old lies less than 0.1
// from x; x itself when there is none.
float ChangeCoordinate(float x);

// "Electrode N " + row + " has wrong X old".
std::string WrongXoldMessage(long row);

struct tXCorrect
{
    bool Done = false;
    std::string Message;  // the wrong-X-old message when refused
};

// "Correct X": refused with the message (nothing changed) when an
// electrode row's X old differs from El_All by more than 0.05 or the table
// does not cover every electrode. Otherwise El_All takes X new, every
// reading's electrode positions go through ChangeCoordinate and Rho_A is
// multiplied by K_new / K_old, the factors of the electrodes the reading
// has (a reading whose old or new factor is 0 or not finite keeps its
// Rho_A). xi, ri and Pk stay.
tXCorrect CorrectX();
