#pragma once
// Corrections of the apparent resistivities from electrode geometry, and the
// pure parts of the remote-electrode dialog.
//
// The remote-electrode correction: pole-dipole readings were measured with
// the "infinite" current electrode at a finite place (Xremote, Yremote, in
// profile coordinates: x along the profile including the display shift
// ShiftX, y across it). Applying the correction takes the pole-dipole
// factor to the three-electrode factor with that electrode; cancelling it
// takes it back. Vari.KeyForCorrection records that it is applied.
//
// The borehole corrections: "Borehole" takes every x as a depth in one
// borehole; "Borehole-minus" / "Borehole-plus" put the electrodes on one side
// of x = 0 into a borehole at x = 0 (depth |x|) and leave the others on the
// surface, then the readings can be written as a table
// (export/borehole_table.h) or in Res2dInv form.
//
// None of these calls a window; the caller redraws (views() signals).
//
// KeyForCorrection and KeyBoreHoleData are part of what a load replaces and
// are cleared by every open and append (tLoadMerge::begin); X_borehole, the
// borehole dialog's x, is an option of the data set, passed to the Res2dInv
// writer's borehole form. "Insert in data" puts the remote electrode's x into
// El_All in order with its parallel tables and altitude text (or reuses an
// equal position) and makes the pole-dipole subsets code 8; a factor 0 or not
// finite keeps Rho_A and is counted. Tests:
// tests/datamodel/test_corrections.cpp.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// ------------------------------------------------ remote-electrode correction

// What a run of the correction did.
struct tCorrectionResult
{
    long nCorrected = 0;  // readings whose Rho_A changed
    long nSkipped = 0;    // readings kept because their factor was 0 or not finite
    bool Inserted = false; // "Insert in data": the readings became four-electrode readings
    bool NoRoom = false;   // "Insert in data" refused: El_All already holds nElMax positions
};

// The command after the dialog's OK (steps 3 to 6 without the redraw). When
// Vari.KeyForCorrection is true the correction is applied (Rho_A x G3 / G4),
// otherwise an earlier one is cancelled (Rho_A x G4 / G3); G3 is the
// pole-dipole term 1/|xA-xM| - 1/|xA-xN|, G4 = G3 - 1/dM + 1/dN with dM, dN
// the distances of M and N from the remote electrode (Xremote - ShiftX,
// Yremote). Only readings of subsets with array code 4 or 5 change; a
// reading whose factor is 0 or not finite keeps Rho_A and is counted in
// nSkipped. insertInData: the remote electrode goes into El_All in
// ascending order (an equal position within 0.001 is reused; altitude 0) and
// each corrected reading becomes code 8 with nElectrodes 4, xB = the remote
// x and yb = 0; KeyNW is set with the "Gradient" choice (the caller
// checks its menu item and refreshes the electrode grid). Xremote is left as
// it was. Marks the data modified when a value changed.
tCorrectionResult RemoteElectrodeCorrection(bool insertInData);

// What a command tells after it kept readings (nSkipped > 0), and when the
// remote electrode found no room among the electrode positions.
std::string CorrectionSkippedText(long nSkipped);
std::string RemoteNoRoomText();

// ------------------------------------------------ the dialog's pure parts

// A number typed or pasted into the dialog: "." as the decimal point
// whatever the locale, blanks at both ends ignored, finite. nullopt
// otherwise.
std::optional<double> DialogNumber(const std::string &text);

// What OK does (OKBtnClick), given the texts of the "X:" and "Y:" edits.
enum class tInfinityOk
{
    Close,      // the dialog closes with OK
    AskX,       // ask "Wrong X coordinate. Try to edit?" (Yes: keep editing, No: Cancel)
    AskY,       // ask "Wrong Y coordinate. Try to edit?"
};
// When Vari.KeyForCorrection is true it becomes false (the command then
// cancels the correction) and the result is Close. Otherwise the numbers go
// into Vari.Xremote / Vari.Yremote (a text that is no number leaves its
// value) and KeyForCorrection := both are numbers.
tInfinityOk InfinityOk(const std::string &xText, const std::string &yText);
// The question of an AskX / AskY result.
std::string InfinityQuestion(tInfinityOk which);

// The three points of the map-to-profile calculation: 1 and 2 on the
// profile (X, Y, profile distance), 3 the remote electrode (X, Y).
struct tInfinityPoints
{
    std::array<bool, 4> KeysXY{};                  // [1..3]: the point's values are valid
    std::array<std::array<double, 4>, 4> XYcoords{}; // [point][1..3]
    // "Calcutate relative coordinates" is enabled.
    bool CanCalculate() const { return KeysXY[1] && KeysXY[2] && KeysXY[3]; }
};
// Leaving editor `point` (1..3) with its value texts (three for the two
// profile points, two for the remote electrode): all numbers set KeysXY and
// store the values; the result is the status label's text, "OK " or
// "FALSE " followed by the point's number.
std::string ReadInfinityPoint(tInfinityPoints &p, int point, const std::vector<std::string> &values);

// The "XY" paste: the first two words (separators tab, blank, comma,
// semicolon) of the clipboard text's first line. An empty word is nullopt
// (its row is left as it is).
std::pair<std::optional<std::string>, std::optional<std::string>> ClipboardXY(const std::string &clip);

// CalculateBtClick: the remote electrode in profile coordinates.
struct tMapToProfile
{
    bool Ok = false;
    std::string Error;   // "The distance between point is less the 10 cm" when not Ok
    double Xremote = 0;  // along the profile (the first point's profile distance added)
    double Yremote = 0;  // across it
    long Degrees = 0;    // the profile's direction, whole degrees
    std::string Status;  // the status label: the direction in whole degrees
};
tMapToProfile CalculateRelative(const tInfinityPoints &p);

// ShowBtClick: for every electrode position e of El_All, the effect of the
// remote electrode at (Xr, Yr) in percent at the largest spacing AB[nAB]:
// (e, |Kb x AB[nAB]^2 x 100|) with Kb = (e - Xr) / d^3, d = Dist(e, 0, Xr, Yr).
// Positions where d is 0 are left out.
std::vector<std::pair<double, double>> RemoteEffectCurve(double Xr, double Yr);
// "Show for AO=" followed by the largest spacing.
std::string ShowButtonCaption();

// ------------------------------------------------ borehole corrections

// "Borehole": every x is a depth in one borehole. Codes 4 and 5 take the
// pole-dipole half-space factor with images, codes 2, 3 and 6 to 10 the
// four-electrode one; code 1 keeps its values. A reading whose factor is 0
// or not finite keeps Rho_A; the result counts them.
long BoreholeCorrection();

// "Borehole-minus" (minus true: negative x go into the borehole) and
// "Borehole-plus" (positive x): the electrodes on that side move to x = 0 at
// the depth |x| (y = depth), the others stay on the surface (y = 0);
// absent electrodes stay absent. Rho_A x K_new / K_old, KarrayBorehole :=
// K_new (K_old when K_new cannot be used); two-electrode readings take the
// pole-pole factors. Sets KeyBoreHoleData. Returns the readings skipped
// (factor 0 or not finite: Rho_A kept).
long BoreholeSideCorrection(bool minus);


// The borehole dialog's edit: a number ("." as the decimal point) becomes
// Vari.X_borehole (true); any other text leaves it (false).
bool BoreholeXEdited(const std::string &text);
