#pragma once
// The resistivity median filter's decomposition without its window, and the
// work of the IP filters on the data set.
//
// Resistivity: a section is taken apart into its 1D part (median.h), the
// anomaly 100 ln(data / 1D part) and the P&C effects: for every channel (a
// potential dipole of one MN length, or one electrode A, B, M or N of the
// array) a value per electrode position along the profile, shared by all
// cells whose dipole or electrode stands there. tEffectChannels finds them
// by repeated medians, smooths them and rebuilds a smoothed section:
// smoothed = 1D part x exp((smoothed residual + sum of the smoothed effects
// at the cell) / 100).
//
// The filter window owns the sections' grids and calls these with them; all
// grids are [picket 1..nVES][level 1..nAB] as the grid builder makes them,
// a resistivity cell is valid when it is above 0, an anomaly cell is empty
// at EmptyAnomaly (-1e15).
//
// tEffectChannels::AddForm lays out the mode's channels and maps every cell
// to its position in each channel; GetXloc keeps positions sorted by x, so a
// lookup is a short search near the last answer; a channel's positions beyond
// 1000 are not applicable. The readings: ReplaceResistivity and
// ReplaceChargeability (the metal factor taken back to the chargeability)
// through a reading-number map, then CalcBadPoints; MultiTimeReplace writes
// every IP window (gradient data by current-pair group, refused with a
// message before any change beyond 1000 groups or 1000 readings in a group).
// Tests: tests/table/test_medianfilter.cpp; bench/bench_median.cpp measures
// the preparation and one smoothing on a full grid.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/Vari.h"
#include "platform/FixedArr.h"
#include "table/median.h"

// The filter mode (how the channels are laid out), set by the launch from
// the subset's array code.
enum tArrayType {
    pole_pole = 0, wennerA = 1, wennerB = 2, dipole_dipole = 3, schlumb = 4, pole_dipole = 5, dipole_pole = 6
};

inline constexpr int nLineMax = 50;     // channels
inline constexpr int nEffectMax = 1000; // positions per channel

// One position of a channel.
struct tEffect
{
    float Xlocation = 0;      // position along the profile (unit of the picket positions)
    float NewValue = 0;       // effect found in the current pass, later the smoothed effect
    float OldValue = 0;       // effect accumulated over the passes
    std::uint16_t CountI = 0; // grid cells of the channel at this position
};
using tVectEffect = FArr<tEffect, 1, nEffectMax>;

// A point of an effect curve: (Xlocation, value).
using tEffectPoints = std::vector<std::pair<float, float>>;

class tEffectChannels
{
public:
    tEffectChannels();
    ~tEffectChannels();
    tEffectChannels(const tEffectChannels &) = delete;
    tEffectChannels &operator=(const tEffectChannels &) = delete;

    // ------------------------------------------- set by the launch
    tArrayType Array_Type = schlumb;
    int nSegments = 0;                  // dipole channels 1..nSegments
    FArr<float, 1, nLineMax> MNlength{}; // MN length of each dipole channel

    // ------------------------------------------------ set by AddForm
    int nLines = 0;                              // channels; nSegments+1..nLines are electrodes
    FArr<float, 1, nLineMax> Kab{};              // position factor: x = Pk[p] + Kab[k] * AB[s]
    FArr<std::uint16_t, 1, nLineMax> EffectCount{}; // positions of each channel
    // The positions of each channel, sorted by Xlocation after AddForm.
    FArr<tVectEffect, 1, nLineMax> &VectEffect() { return *vect_; }
    const FArr<tVectEffect, 1, nLineMax> &VectEffect() const { return *vect_; }
    // The electrode channels are taken in reverse order in the current pass.
    bool keyInvOder = true;

    bool IsDipole(int k) const { return k >= 1 && k <= nSegments; }
    // The series title of channel k: "dipole " + RealToStr(MNlength[k]) for
    // a dipole, the electrode's letter ("A", "B", "M", "N") otherwise.
    std::string Title(int k) const;
    // Index (1..EffectCount[k]) of cell [p][s]'s position in channel k, 0
    // when the channel does not apply to the cell.
    std::uint16_t ProfEffect(long p, long s, int k) const;

    // The channels of the mode and the positions of every cell of the data
    // section's grid (dipole channels apply to valid cells whose MN[s] is
    // exactly MNlength[k], electrode channels to every valid cell): two
    // sweeps, the positions sorted by Xlocation after the first, CountI
    // counting the cells of each position (it stops at 65535; the passes
    // count the cells themselves). The modes pole_pole, wennerA and wennerB
    // have no dipole channels (nSegments := 0). The cell-to-position map
    // (1000 x 500 x 50 words, channel by channel) is allocated at the first
    // call and kept.
    void AddForm(const tProf &data, const tABf &AB, const tABf &MN, const tPK &Pk, long nVES, long nAB);
    // Index of position x in channel n: the first position within 0.001
    // (Equal) gets CountI + 1, otherwise one is appended (CountI 1, values
    // 0). 0 when the channel already holds nEffectMax positions (the cell is
    // then not applicable to it), and 0 for a position that is not a
    // number. Lookups keep the positions sorted by x and start near the
    // last answer instead of searching the positions from the start.
    int GetXloc(float x, int n);

    // The three passes of "Find P&C": each flips keyInvOder, then per
    // channel (dipoles forwards, electrodes backwards while keyInvOder is
    // set) NewValue := the median of the residual's cells at each position,
    // OldValue += NewValue for positions of 3 or more cells (else 0), every
    // cell of the channel minus its position's NewValue, NewValue := 0.
    // Empty cells (EmptyAnomaly) neither enter the medians nor change.
    // residual is section 3's raw grid; nothing is allocated.
    void FindEffects(tProf &residual, long nVES, long nAB);
    // NewValue and OldValue of every position := 0 (positions and CountI
    // stay), keyInvOder := true.
    void ResetEffects();
    // The effect curve of channel k: (Xlocation, OldValue) of its positions
    // with CountI of 3 or more.
    tEffectPoints EffectPoints(int k) const;

    // Smoothing of the effect curves: for channels with more than 3
    // positions, NewValue[m] := the median (or mean) of the OldValues of the
    // positions m - W/2 .. m - W/2 + W - 1 within the channel that have
    // CountI > 0; electrode channels use (medianC, WC), dipoles (medianP,
    // WP). Other channels keep NewValue 0.
    void SmoothEffects(bool medianC, int WC, bool medianP, int WP);
    // The smoothed curve of channel k: (Xlocation, NewValue) of its
    // positions with CountI > 0 (empty for a channel that was not smoothed).
    tEffectPoints SmoothedPoints(int k) const;

    // Rebuilding: for every cell whose value in smoothed is above 0:
    // r := smoothedR + the sum of the NewValues of the cell's positions;
    // smoothed := oneD x exp(r / 100); removed := 100 ln(data / smoothed).
    // A cell whose rebuilt value would leave the single range takes the
    // data value instead (removed 0), so every value stays finite.
    void Rebuild(const tProf &data, const tProf &oneD, const tProf &smoothedR, long nVES, long nAB,
                 tProf &smoothed, tProf &removed) const;

private:
    struct tState;
    std::unique_ptr<FArr<tVectEffect, 1, nLineMax>> vect_;
    std::unique_ptr<tState> st_;
};

// Smoothing of the residual: every cell of target valid in data takes the
// median (or mean) of the residual's cells [p + u - WX/2][s + v - WY/2], u <
// WX, v < WY, that lie in the grid and are valid in data; with cross only
// those of the cell's level or picket.
void SmoothResidual(const tProf &data, const tProf &residual, long nVES, long nAB, int WX, int WY,
                    bool byMedian, bool cross, tProf &target);

// ---------------------------------------------------- the readings

// "Replace original data by smoothed ": each reading named by map for a
// cell of pickets 1..nVES, levels 1..nAB whose smoothed value is above 0
// takes it as its apparent resistivity; then the bad readings are
// recounted. Returns the number of readings changed.
long ReplaceResistivity(const tProf &smoothed, const tDataNumb &map, long nVES, long nAB);
// The IP filter's "Replace original data": the same for the global
// chargeability (cells above EmptyCellLimit), the section shown being that
// of the global chargeability; with the metal factor shown (Options.MFbox)
// the chargeability is taken back from it.
long ReplaceChargeability(const tProf &smoothed, const tDataNumb &map, long nVES, long nAB);

// The current-pair groups of gradient data of the last replacement: length
// |xB - xA| and centre (xA + xB) / 2 of each group, entries 1..nABSG; a
// reading's group number is its nABSG1.
inline constexpr long nABSGmax = 1000;
extern FArr<float, 0, nABSGmax> ABSG_L, ABSG_X;
extern long nABSG;

// Groups the readings of list item k (k < 0: the last item) by their
// current pair (exactly equal length and centre). Refuses with message,
// changing nothing, beyond nABSGmax groups or a group of more than nVesMax
// readings, or when there is no such item.
bool GroupGradient(long k, std::string &message);

// The multi-time filter's "Smooth&&replace for all times" for list item k:
// every IP window r = 1..nIPtimes of every reading is smoothed (X, Y,
// byMedian, cross as CalculateSmooth) and the readings take the smoothed
// values as IPtime[r]. Gradient mode: one one-level section per
// current-pair group, its pickets the group's readings in order (bad
// readings empty). Otherwise the grid of each window with its own
// reading-number map. Returns false with message, before any reading is
// changed, when gradient data cannot be grouped (or there is no item k;
// k < 0 is the last item). Bad readings and values that are not numbers
// take no part. The global chargeability is not recomputed here: the caller
// does it (RecalculateGlobalChargeability, ipchart.h) and redraws.
bool MultiTimeReplace(long k, bool gradient, long X, long Y, bool byMedian, bool cross, std::string &message);

// The name the data carries after the replacement: the file's folder, its
// base name with "_s" appended unless it ends in "_s" (any case), ".dat".
// "line.bin" -> "line_s.dat", "line_s.dat" stays.
std::string SmoothedFileName(const std::string &openName);
