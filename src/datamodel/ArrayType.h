#pragma once
// Array recognition and geometric factors of ONE reading: the array code,
// datum position xi, spacing ri and dipole length MN_i of a reading from
// its electrode positions, or of a quadripole from its electrode numbers;
// geometric factors and apparent resistivities; the array-set rules that
// unify the codes of one load. The set-level steps built on these (a
// sequence's readings and a protocol's electrode line) are in
// QuadroReadings.h, the derived tables in Derive.h. This is the lower
// layer: it calls only the bad-reading count (BadReadings.h), nothing of
// Derive or QuadroReadings.
//
// Options read (Vari.Options): Rounding, PoleDipoleRef, Asymmetrical,
// SymmetricAsPD. They act on the next load.

#include <bitset>
#include <cstdint>

#include "datamodel/Vari.h"

// Quadripoles of a protocol file while it is read (independent of nMax).
inline constexpr long nData_max = 6000;
using tTmpQuadro = Arr1<tDispositif>;
extern tTmpQuadro TmpQuadro; // nData_max entries

// The array codes met while classifying (bit k set: code k met). Each
// classification adds its code; MakeGeneralArrays consumes it (and empties
// it). Readers empty it before they classify.
extern std::bitset<256> ArraysSet;

// x rounded by a rounding other than "None".
float roundOffBy(tRounding rounding, float x);
float roundLengthBy(tRounding rounding, float x);

// x rounded by the rounding option ("None", "Meter", "Half-meter",
// "+half-meter", "Decemeter", "Centimeter"); halves go away from zero.
inline float RoundOff(float x)
{
    const tRounding r = Vari.Options.Rounding;
    return r == tRounding::None ? x : roundOffBy(r, x);
}
// A dipole length rounded: as RoundOff, except that "+half-meter" (which
// puts positions on half metres) rounds lengths to whole metres.
inline float RoundOffLength(float x)
{
    const tRounding r = Vari.Options.Rounding;
    return r == tRounding::None ? x : roundLengthBy(r, x);
}

// Apparent resistivity (always >= 0) from resistance Resis (ohms) and the
// electrode positions with nEl electrodes (2, 3 or 4).
//  - nEl not 2..4: message "Error in number of electrodes by calculation of
//    apparent resistivity", Status := 0, result 0 (the load must fail).
//  - No geometric factor (coincident electrodes, zero denominator, a
//    non-finite result): result 0, no division by zero. When ni > 0, reading
//    ni of Data gets er := 100 and is named in one message for the whole
//    load (see noteBadGeometry / flushBadGeometry).
float CalcAppResistivity(float Resis, float xa, float xb, float xm, float xn, std::uint8_t nEl, long ni = 0);

// Geometric factor K = 2 pi / G of positions, nEl 2..4; false (K untouched)
// when there is none (coincident electrodes, G = 0, wrong nEl).
bool GeometricFactor(float xa, float xb, float xm, float xn, std::uint8_t nEl, float &K);

// Readings without a geometric factor: marks reading ni bad (er 100) and
// remembers it; flushBadGeometry() shows ONE message naming them (first
// few numbers and the count) and forgets them. MakeGeneralArrays, CalcRok,
// Analyze and MakeElectrodeFromTMPQaadro flush at their end; a reader that
// ends otherwise calls flushBadGeometry() itself. clearDataSet() forgets.
void noteBadGeometry(long ni);
void flushBadGeometry();
void forgetBadGeometry();

// Apparent resistivities and quality marks of all readings of a Syscal
// binary data file from viePP and Quadro (K); then CalcBadPoints. A
// negative or too large raw quality, a zero current or a non-finite result
// marks the reading bad (a deleted reading as deleted and bad).
void CalcRok();

// A quality mark as the delete toggle makes it from a mark 0..erBad: the
// mark of a reading deleted in the program (a Syscal file keeps it).
inline bool isDeleteMark(int er) { return er >= 0 && er <= 255 && (er ^ erDeleteMask) <= erBad; }

// Classifies reading ni of Data from its positions and nElectrodes (sets
// KeyArr1, xi, ri, MN_i; pole-pole and pole-dipole also fill xB/xN).
// False (message "No nElectrodes in data!", reading unchanged) for an
// electrode count other than 2, 3, 4: the caller fails its load.
bool FindTypeofArray(long ni);
// The same for a reading held outside Data.
bool FindTypeofArray(tData1Head &r);
// The same, the code going into codes instead of ArraysSet: for readers
// that classify parts of a file side by side, each part into its own set.
bool FindTypeofArray(tData1Head &r, std::bitset<256> &codes);
// Classifies a four-electrode reading as asymmetric pole-dipole (codes 9,
// 10), reordering A/B and M/N so A is the current electrode nearest the
// dipole; false for a reading without four electrodes.
bool FindTypeofArrayNW(long ni);

// Wenner test on positions, and on reading ni of Data.
bool Check_Wenner(float xA, float xB, float xM, float xN);
bool Check_Wenner(long ni);
// Wenner-beta test over readings 1..Config.nQuadripole.
bool Check_Wenner_Beta();

// Classifies the reading of quadripole q (electrode numbers into Electrode,
// 0 = not used) by its own geometry, without rounding: positions (an unused
// B or N takes the position of its partner), nElectrodes, KeyArr1, xi, ri
// and MN_i (0 for pole-pole). A quadripole with both current electrodes and
// one potential electrode is stored in the three-electrode form A, M, N of
// a pole-dipole reading (by reciprocity the same factor and value): the
// potential electrode as the pole xA (= xB), the current electrodes as M
// and N. Reciprocal four-electrode quadripoles (2 |AB| < |MN|) are
// classified with A<->M and B<->N exchanged; the stored positions keep the
// quadripole's order.
void ClassifyQuadripole(const tDispositif &q, tData1 &r);

// The rules that unify the array codes of one load: Wenner with
// Schlumberger -> Schlumberger (code 3 -> 2, ri x 3/2), Wenner-beta with
// dipole-dipole -> dipole-dipole (7 -> 6), and with "Gradient2"
// Schlumberger with asymmetric -> asymmetric (2 -> 8).
struct tArraySetRules
{
    bool wennerToSchl = false, betaToDD = false, schlToAsym = false;
};
// The rules that the codes in set call for; the codes they replace are
// taken out of set.
tArraySetRules TakeArraySetRules(std::bitset<256> &set);
// Applies them to one reading.
void ApplyArraySetRules(const tArraySetRules &rules, tData1Head &r);
