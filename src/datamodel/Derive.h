#pragma once
// Data-set derivation: the subsets of a load, the sorted tables of datum
// positions, spacing pairs and electrode positions with each reading's
// indexes, the topography list; the bad-reading predicate and count; the
// handling of repeated readings; the active subset; altitude look-ups; the
// release of the data set.
//
// Failure contract: a function returning bool answers false when the load
// failed; the message has been shown through prompter() and the data set is
// already empty (clearDataSet: Ndata 0, Status 0, nFiles 0).
//
// MakeAll is two passes over the readings: the first builds the tables and
// gives each reading the number of its distinct datum position and spacing
// pair (exact bits, looked up in an open-addressing map; a run that repeats
// the previous reading's value skips the look-up, and electrode positions,
// here and in the topography list of MakeGeneralArrays, first meet a small
// cache of recent keys); the second finds the first Equal table entry once
// per distinct value and writes the indexes. The test
// EveryReadingPointsAtTheFirstEqualTableEntry holds it to a search of the
// whole table on random data. Every load runs it through import/Load; the
// edit commands that change geometry run it again.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datamodel/BadReadings.h"
#include "datamodel/Vari.h"

// 1-based index of the first of the n ascending values sorted[0..n-1] that
// is Equal to x, 0 when none (binary search, then the Equal test).
long FirstEqual(const float *sorted, long n, float x);

// 1-based index of the first El_All entry Equal to r; 0 when none or when
// r is an absent coordinate.
long GetNel(float r);

// Empties the data set after a failed load: Ndata, Status, nFiles,
// nLastFiles, nVES, nAB, nEl_all, nTopo, NBadData, nDouble 0; Data,
// Quadro, viePP freed; DataList, ConfigList, SignList cleared; FileList
// cleared, IndexList -1; ArraysSet and pending bad-geometry notes emptied.
void clearDataSet();

// Derives Pk/nVES, AB/MN/nAB, nOverlap, El_All/nEl_all and every reading's
// nPKi and nABi (datum and spacing rounded by RoundOff, dipole lengths by
// RoundOffLength); then MakeMultinodes and FillAltiText. False on an overflow
// of datum positions (1000), spacing pairs (500) or electrode positions
// (nElMax): message shown, data set empty.
bool MakeAll();

// After a reader: topography list, array-set rules (Wenner with
// Schlumberger -> Schlumberger, Wenner-beta with dipole-dipole ->
// dipole-dipole, "Gradient2": Schlumberger with asymmetric -> asymmetric),
// grouping of the readings into runs of one code, subset tables from entry
// nFilesOld + 1 on, one FileList item per subset. False (message, data set
// empty) when the subsets would exceed 64. A reading that would take the
// topography list beyond nElMax ends the readings taken: a message says how
// many are, and Ndata keeps the readings before it.
bool MakeGeneralArrays(std::uint8_t nFilesOld);

// Sequences (Status 2) from several loads: later entries repeating a
// quadripole of an earlier subset of the same code (same spacing pair and
// datum; for asymmetric arrays, code 8, also the same four electrodes, a
// pair in either order) get er 254; nDouble counts them. Deleted entries
// (er 2 or 3) stay deleted and make no later entry a repeat.
void MarkEquailPoints();

// Repeated readings of two subsets of one array code, merged for writing.
// The loaded data are NOT changed: the result is a copy of Data (same
// length and order, so DataList indexes hold) in which each repeated
// reading k of an earlier subset is marked bad (er 100) and its partner l
// of the later subset carries sqrt(Rho_A(k) x Rho_A(l)) and, with IP, the
// mean chargeability. Only for Status >= 3 (otherwise an unchanged copy).
// Writers test the copy's readings with IsBadValue(const tData1 &).
struct MergedData
{
    tData Data;          // 1..Ndata
    long Ndata = 0;
    long nMerged = 0;    // readings folded into a later one
    long NBadData = 0;   // bad readings of the copy
};
MergedData removeEqailPoints();

// Scope form for writers that walk Vari.Data: swaps the merged copy into
// Vari.Data (and its NBadData) for the lifetime of the object and puts
// the loaded readings back exactly when it ends (also on an exception).
class MergedDataScope
{
public:
    MergedDataScope();
    ~MergedDataScope();
    MergedDataScope(const MergedDataScope &) = delete;
    MergedDataScope &operator=(const MergedDataScope &) = delete;
    long nMerged() const { return nMerged_; }

private:
    tData saved_;
    long savedBad_ = 0, savedDouble_ = 0, nMerged_ = 0;
};

// Whether the usual Res2dInv form can write the loaded data set (the
// command "Res2dInv", Ctrl+R, is enabled by it). True when the subsets hold
// different array codes that are not all pole-dipole (4, 5): the writer
// then takes the general form. Otherwise true only when every subset's code
// is one of the standard arrays 1..7 and every reading has its subset's
// code. False without readings, for asymmetric arrays (8, 9, 10), and for
// a subset whose readings are of several codes (a sequence file mixing
// array types).
bool usualRes2dInvFormPossible();

// Model part of the main window's list selection: makes list item k the
// active subset (Config, Sign, KeyArray from entry k + 1), IndexList := k,
// then refreshes the header, the array view and the table through views()
// (activeSubsetChanged: the windows reset their selected reading).
// Nothing when k < 0 or k == IndexList; k >= nFiles selects nFiles - 1.
// Returns the item made active (the GUI selects it), or -1 when nothing
// happened.
long ListBoxChange(long k);

// Altitude at Xel, linear between electrode positions (AltiText) or
// topography points (xTopo/AltiTopo), the end segments extended, computed
// in double (an extension beyond the single range gives an infinite
// value). No value when there are fewer than two positions or an altitude
// text needed is not a number.
std::optional<float> GetAlti(float Xel);
std::optional<float> GetAltiTopo(float Xel);

// An altitude as the electrode grid writes it: three decimals, then the
// trailing zeros and a trailing point removed ("12.5", "7").
std::string AltitudeFigures(float z);

// Fills Vari.AltiText for El_All: heading " Alt", then per position the
// topography altitude (GetAltiTopo, 3 decimals, trailing zeros and point
// removed) when nTopo > 0, else Alti_all by RealToStr.
void FillAltiText();

// Exchanges x and y of the electrodes of a line laid along y, for the
// sequence writers. All or none: only when every electrode
// 1..Config.nElectrod has the same x. The destructor puts x and y back
// exactly. enable: normally Vari.Key_XY_exch.
class XYExchangeScope
{
public:
    explicit XYExchangeScope(bool enable = true);
    ~XYExchangeScope();
    XYExchangeScope(const XYExchangeScope &) = delete;
    XYExchangeScope &operator=(const XYExchangeScope &) = delete;
    bool exchanged() const { return n_ > 0; }

private:
    long n_ = 0;
};
// Function form: exchanges all electrodes (true) or none (false); undo
// with XY_restore(n) where n is the electrode count it returned through nOut.
bool XY_exchg(long *nOut = nullptr);
void XY_restore(long n);

// Electrode number of every electrode position (numbEl_All) from Quadro,
// for one load of a sequence or Syscal data; sets KeyMultinodes.
// KeyMultinodes stays cleared with Vari.SegmLength 0 (multinodes off) and on
// a line of more than MultinodeCablesMax cables.
inline constexpr std::size_t MultinodeCablesMax = 20;
void MakeMultinodes();
extern bool KeyMultinodes;

// Number of quadripoles of the last sequence load.
long GetNumberQuadro();

// Releases the per-load arrays before a new load or at shutdown (nothing
// when Status <= 0): Config := ConfigList[nFiles]; Quadro freed when the
// last load had quadripoles; Data freed (and Ndata := 0, so no count points
// past the freed array) when Status > 1 unless KeyNoData (the readings in
// Data are the dispatcher's merged ones, kept); viePP freed for Syscal
// data; ConfigList[nFiles].nQuadripole := 0.
void ClearMemory(bool KeyNoData = false);

// First ten characters of st into Config.titre, the rest zero.
void setTitre(const std::string &st);

// Topography key radio item of the main window: true for "1"
// (KeyTopo = 1), false for "2". The window reads it.
bool SetKeyTopo();
