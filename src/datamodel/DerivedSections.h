#pragma once
// Sections derived from other sections or from the data set, built on grids
// and lists only (the sections windows show them): the difference of two
// sections, the combination of a forward and a reverse pole-dipole pass (or
// of two subsets of one array code), the section of one IP window and the
// four sections of the two-exponential decay fit. Every result owns its two
// grids, ready to be handed to a sections window's AddSection.
//
// A section is read as a tSectionData (pointers to its grids, copies of its
// lists). DifferenceSection pairs pickets and (spacing, MN) levels within
// 0.001 and removes empty levels and pickets (TrimProf, Grid.h), also with
// one subset; DifferencePair picks two sections that are present.
// CreateAMNB_prof builds from the data set: each pass's repeated readings
// first give their geometric mean, then the two passes combine; AmnBSaveName
// is "AMNB" (code 2) or Config.titre. ExpSections: the global chargeability
// and "Amp1", "Amp2", "T1", "T2" per measured cell, linearly filled; a decay
// time the fit does not find is an empty cell. Tests:
// tests/datamodel/test_derived_sections.cpp.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/Vari.h"

// One section as a sections window holds it (read only).
struct tSectionData
{
    const tProf *Prof = nullptr;   // display grid (after gap filling)
    const tProf *Raw = nullptr;    // raw grid (measured cells)
    tABf AB{}, MN{};
    tPK PK{};
    long nAB = 0, nVES = 0;
    tSectType Kind = Rok;
};

// A section built here: two owning grids, its lists, counts and kind.
struct tDerivedSection
{
    pProf Prof, Raw;
    tABf AB{}, MN{};
    tPK PK{};
    long nAB = 0, nVES = 0;
    tSectType Kind = Rok;
    // True when no cell of the display grid holds a value.
    bool Empty() const;
};

// ------------------------------------------------------------ difference
// A - B cell by cell on the two display grids: B's picket is the first within 0.001 of A's (Equal),
// B's level the first whose spacing and MN both are within 0.001 of A's.
// Both of kind Rok: 100 ln(a/b) where a > 1e-8 and b > 1e-8, kind Dif;
// otherwise a - b where a > -100 and b > -100, kind Dif_IP. Cells without a
// partner stay empty; empty levels and pickets are removed (also with one
// subset). The raw grid holds the same values (no gap filling).
tDerivedSection DifferenceSection(const tSectionData &A, const tSectionData &B);

// The two sections (1-based) a difference takes in a window of nWindows
// sections, from the remembered pair nA, nB: with two sections (or fewer)
// always 1 and 2; with more, a remembered number outside 1..nWindows gives
// way to 1 (first) or 2 (second).
std::pair<int, int> DifferencePair(long nWindows, int nA, int nB);

// ---------------------------------------------- pole-dipole combination
// Whether two subsets of these array codes combine: equal codes, or the
// forward and reverse pole-dipole pairs 4/5 and 9/10 (either order).
bool AmnBOffered(int code1, int code2);

struct tAmnBSection
{
    tDerivedSection Sect;       // kind Rok
    std::uint8_t nArrays = 0;   // array types met (1 + changes of code between subsets)
    int KeyArray = 0;           // code of the last pass
};

// The combined section of the loaded data set: with one array code the
// first two subsets are the two passes, otherwise the subsets of code 4 and
// of code 5 (9 and 10 when the first subset's code is 9 or 10). The good
// readings of one pass at a cell give their geometric mean; the two passes
// then give the arithmetic mean (pole-dipole pair) or the geometric mean
// (one code). KeyMean ("Mean only"): only cells of both passes; otherwise a
// cell of one pass keeps its value. Empty levels and pickets removed, then
// logarithmic gap filling (the raw grid is the grid before filling).
tAmnBSection CreateAMNB_prof(bool KeyMean);

// Name and array code the combined section is saved under (SaveRes2d):
// with two array types "AMNB" and code 2, else the configuration's title
// (Config.titre) and KeyArray.
struct tAmnBSave
{
    std::string Name;
    std::uint8_t KeyArray = 0;
};
tAmnBSave AmnBSaveName(std::uint8_t nArrays, int KeyArray);

// ------------------------------------------------------ IP time sections
// The chargeability section of IP window w (1-based) of the subsets chosen
// as CreateOrvi_prof chooses them (KeyArray, ItemIndex), kind IPtimeSect.
tDerivedSection IPWindowSection(long w, int KeyArray, int ItemIndex);

// How many sections "IP(t)" rebuilds in a window of nWindows sections: the
// ones present among the first five, and no more than there are IP windows.
long IPtimeRebuildCount(long nWindows);

// "Exp1+Exp2": [0] the global chargeability section (kind Ip, with the
// reading-number map into *DataNumb, or a map of its own when null), then
// "Amp1", "Amp2", "T1", "T2" (kind Ip): at every measured cell of [0] the
// two-exponential fit (analys_1) of that cell's reading over the windows
// 1..nIPtimes at the centre times IPtimes, late part from window n_st;
// then linear gap filling. A fit value that is not finite leaves its cell
// empty, and so does a decay time that is not above 0 or belongs to a
// component the fit does not find (amplitude 0); such a cell stays empty in
// the filled grid too, so the section shows where the fit found nothing.
// Nothing (an empty vector) when the data carry no IP windows.
std::vector<tDerivedSection> ExpSections(int KeyArray, int ItemIndex, int n_st, tDataNumb *DataNumb = nullptr);
