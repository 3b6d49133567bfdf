#pragma once
// Pseudo-section grid builder: cell [picket p][level s] holds the value of
// the good reading with nPKi = p and nABi = s; empty cells hold EmptyCell
// (-2e14) and are recognised with isEmptyCell (Vari.h) everywhere. Rows are
// the entries of Pk, columns the (spacing, MN) pairs of AB/MN; no
// regridding. Short gaps are filled logarithmically (resistivity-like
// values) or linearly (signed values); the first and last picket and level
// are never filled.
//
// Settings read: Vari.MinSpacing, Vari.Options.Ksp, Vari.Options.MFbox.

#include <cstdint>

#include "datamodel/Vari.h"

// Builds, trims and fills a grid.
//  Subsets: ItemIndex >= 0 the subset of list item ItemIndex; ItemIndex < 0
//  every subset of array code KeyArray; KeyArray = -1 with ItemIndex = -1
//  every subset.
//  KeyIPdata: chargeability, IP window nIPwindow (1-based; 0 or above
//  nIPtimes: Eta_A, or the metal factor with Options.MFbox). Otherwise
//  KeyVoltage (section mode 0..8, the sm* constants) chooses the value.
//  Repeated readings in one cell: the mean of all of them at once,
//  geometric for modes 0 and 6 (arithmetic when one of them is 0 or
//  below), arithmetic otherwise (IP too). The fill follows the value: linear
//  for chargeability and modes 4, 5, 7, 8, logarithmic otherwise.
//  KeyMakeNumb: also fill the reading-number map (*DataNumb, or the scratch
//  map Vari.DataNumb when DataNumb is null); the map is cleared first.
//  Prof_Raw receives the grid before gap filling.
void CreateOrvi_prof(tProf &Prof, tProf &Prof_Raw, int KeyArray, int ItemIndex, tABf &ABsec, tABf &MNsec,
                     tPK &PKsec, long &nABsec, long &nVESsec, bool KeyMakeNumb, bool KeyIPdata, long nIPwindow,
                     std::uint8_t KeyVoltage, tDataNumb *DataNumb = nullptr);

// Deletes the levels and pickets without any value (not when nFiles = 1),
// shifting the lists, the grid and (KeyChangeNumb, DataNumb not null) the
// map; vacated cells become EmptyCell (map 0).
void CheckProf(tProf &Prof, tABf &ABsec, tABf &MNsec, tPK &PKsec, long &nABsec, long &nVESsec, bool KeyChangeNumb,
               tDataNumb *DataNumb);
// CheckProf's deletion whatever the number of subsets (map may be null);
// the derived sections use it, whose empty levels come from the pairing.
void TrimProf(tProf &Prof, tABf &ABsec, tABf &MNsec, tPK &PKsec, long &nABsec, long &nVESsec, tDataNumb *map);

// Copy Prof into Prof_Raw, then fill gaps: logarithmic (values below 1e-8
// count as missing) or linear.
void Fillprof(tProf &Prof, tProf &Prof_Raw, const tABf &ABsec, const tABf &MNsec, const tPK &PKsec, long nABsec,
              long nVESsec);
void Fillprof_lin(tProf &Prof, tProf &Prof_Raw, const tABf &ABsec, const tABf &MNsec, const tPK &PKsec,
                  long nABsec, long nVESsec);
