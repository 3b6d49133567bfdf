#pragma once
// What "Filtering" prepares before a median filter window opens: the subset
// it filters, the filter mode and MN lengths of the resistivity filter from
// the subset's array code, and the "1D-part" section. No windows here.
//
// MedianSubset: no selection gives the last item, an item at or beyond nFiles
// nothing. MedianLaunchChoices: the MN lengths are the first and every longer
// one after it (at most 49, so the electrode keeps its channel); the mode
// follows the array code (Schlumberger of more than 4 lengths as wennerA with
// the spacings times 2/3, dipole-dipole of more than 4 as wennerB,
// dipole_dipole with its list doubled; no dipole channels for pole_pole,
// wennerA, wennerB). OneDPartSection: Avr_prof over all pickets into the
// measured cells. Tests: tests/table/test_median_launch.cpp.

#include "datamodel/DerivedSections.h"
#include "datamodel/Vari.h"
#include "platform/FixedArr.h"
#include "table/medianfilter.h"

// The list item (0-based) the filter takes: the chosen item, the last item
// when none is chosen (itemIndex -1); -1 when there is nothing to filter
// (an item at or beyond nFiles, or an empty list).
long MedianSubset(long itemIndex, long nFiles, long listCount);

// The resistivity filter's layout of channels.
struct tMedianLaunch
{
    tArrayType Mode = schlumb;
    int nSegments = 0;                   // dipole channels
    FArr<float, 1, nLineMax> MNlength{}; // MN length of each dipole channel
};

// The MN lengths kept from a section's levels: the first, then every level
// whose MN exceeds the last length kept, at most nLineMax - 1 of them (the
// filter also needs a channel for the electrode). Then the mode by array
// code (1 pole-pole, 2 Schlumberger, 3 Wenner, 4 and 5 pole-dipole, 6
// dipole-dipole, 7 Wenner-beta; any other code keeps current): Schlumberger
// with more than 4 lengths is filtered as wennerA with every spacing of AB
// (levels 1..nAB) times 2/3, dipole-dipole with more than 4 as wennerB. The
// modes pole_pole, wennerA and wennerB use no dipole channels (count 0);
// dipole_dipole gets its list twice over (count doubled).
tMedianLaunch MedianLaunchChoices(int arrayCode, const tABf &MN, long nAB, tABf &AB, tArrayType current = schlumb);

// The "1D-part" section of a resistivity section: its unfilled grid, every
// valid cell taking its level's 1D value over pickets 1..nVES (Avr_prof by
// geometric mean), gaps then filled (Fillprof). Lists and counts copied.
tDerivedSection OneDPartSection(const tProf &raw, const tABf &AB, const tABf &MN, const tPK &PK, long nAB,
                                long nVES);
