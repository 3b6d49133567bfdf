#pragma once
// Sorting the quadripoles of the loaded sequence so that those sharing a
// current dipole follow each other (multi-channel instruments) or the
// current electrodes change as little as possible (switch boxes). The sort
// permutes pointers to a copy of the quadripoles by an exchange sort with
// one of three comparison rules; then the sorted sequence is written as an
// Electre II text (and re-opened by the caller), or, for the switch-box
// export, put into the data set in memory.
//
// Sorting answers each rule through keys packed beside the pointer (for
// CompareCurrent one key per orientation of x's current dipole), so a pass
// runs over one contiguous array, with the rules' answers pair by pair. Where
// the rule is an order on the range (SortsAsOrder: the reverse and switch-box
// rules always, CompareCurrent when every current dipole faces one way, as in
// every pole-dipole sequence) a stable n log n sort of the keys gives exactly
// the exchange sort's list and is used; CompareCurrent over both orientations
// is no order and keeps the exchange sort. Tests compare both paths on random
// lists. Sort sorts only the subsets of the last load, each reading's
// quadripole found through Data[n].nDatai (with KeySwitcher the whole last
// load by the switch-box rule); unless KeySwitcher2 it writes the sorted
// quadripoles of the good readings through the Electre II writer called from
// code (Quadro and Config.nQuadripole hold that list only while the writer
// runs, tQuadroListScope) and leaves the data set as it was. With
// KeySwitcher2 the order goes into Quadro and the readings' numbers follow.
// Benchmark: bench/bench_quadro_sort.cpp.

#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "sequences/SeqCommon.h"

// A comparison rule: x stands before y in the list; true when they must
// change places (x belongs after y). keyABlengths: longer current dipoles
// first (read by the current-dipole rules only).
using tCompareRule = bool (*)(const tDispositif &x, const tDispositif &y, bool keyABlengths);

// Current dipoles ascending by the larger-numbered electrode of x's pair,
// then by the other; within one current dipole the potential dipoles from
// the highest (truncated integer) midpoint down.
bool CompareCurrent(const tDispositif &x, const tDispositif &y, bool keyABlengths);
// The mirror image: current dipoles descending by B, then A; midpoints
// ascending.
bool CompareCurrentRe(const tDispositif &x, const tDispositif &y, bool keyABlengths);
// The whole sequence for a switch box: A ascending, then B; within one
// current dipole the quadripoles whose B lies beyond their (real) midpoint
// first, then midpoints ascending; equal midpoints by MN length, ascending
// when B lies before the midpoint, else descending.
bool CompareForSwitcher(const tDispositif &x, const tDispositif &y, bool keyABlengths);

// Pointer list of the sort, 1-based (entry 0 unused).
using tDataPointer = std::vector<const tDispositif *>;

// Exchange sort of DataPointer[first..last] by the rule: passes over the
// range, each exchanging neighbours the rule separates, each pass one entry
// shorter; ends early after a pass without an exchange (same result). The
// order of entries the rule does not separate is kept. Where the rule is
// an order on the range (see SortsAsOrder) a stable n log n sort gives the
// same list and is used instead.
void Sorting(long first, long last, tCompareRule rule, bool keyABlengths, tDataPointer &DataPointer);

// Whether the rule is an order on DataPointer[first..last], so that Sorting
// sorts it stably in n log n: CompareCurrentRe and CompareForSwitcher
// always, CompareCurrent when every current dipole of the range faces one
// way (A < B for all, or for none, as in every pole-dipole sequence); any
// other rule never. RangeError for a range outside the list.
bool SortsAsOrder(long first, long last, tCompareRule rule, const tDataPointer &DataPointer);

// Quadro and Config.nQuadripole hold the given list while the scope lasts
// (for a writer called from code) and get their contents back on every
// path.
class tQuadroListScope
{
public:
    explicit tQuadroListScope(tQuadro &&list);
    ~tQuadroListScope();
    tQuadroListScope(const tQuadroListScope &) = delete;
    tQuadroListScope &operator=(const tQuadroListScope &) = delete;

private:
    tQuadro kept_;
    std::int32_t count_;
};

// What the sort hands back to its window.
struct tSortResult
{
    bool Sorted = false;      // a sequence was sorted
    tSeqWriteResult Write;    // the Electre II file, when one was written
};

// The sort's state, one per sort: the copy of the quadripoles of the last
// load, the pointers into it, the rule's switches.
class tQuadroSort
{
public:
    std::int32_t nDataIni = 0;          // quadripoles sorted (those of the last load)
    std::vector<tDispositif> QuadroIni; // copy of Quadro[1..nDataIni], index 0 unused
    tDataPointer DataPointer;           // DataPointer[k] -> QuadroIni[...], 1..nDataIni
    bool key_MNB = false;               // reverse pole-dipole subsets by the reverse rule
    bool key_ABlengths = false;         // longer current dipoles first
    tCompareRule fCompCurrent = CompareCurrent;

    // Takes the copy of the quadripoles (nDataIni of them) and points
    // DataPointer[k] at QuadroIni[k].
    void takeCopy();
    // Frees the copy.
    void freeCopy();

    // The sort and its writing. Only the subsets of the last load are
    // sorted, each within itself and in subset order (with KeySwitcher the
    // whole sequence by the switch-box rule); each reading's quadripole is
    // found through its number. Unless KeySwitcher2, the sorted quadripoles
    // of the good readings are written by the Electre II writer called from
    // code, and the data set is left as it was (the caller re-opens the file
    // when it was written); with KeySwitcher2 the sorted order is put into
    // Quadro and the readings follow their quadripoles.
    tSortResult Sort();

    // The quadripole number (1..nDataIni) DataPointer[k] points to.
    long numberAt(long k) const;
    // The quadripoles in the sorted order (after Sort, 1..nDataIni).
    std::vector<tDispositif> sortedQuadripoles() const;

private:
    void sortSubsets();
    void commitToDataSet();
    tSeqWriteResult writeSorted();
};
