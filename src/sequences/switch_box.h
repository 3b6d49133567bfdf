#pragma once
// Switch-box files and the removal of unused electrodes.
//
// A switch box carries three sets of n electrodes, numbered 1..3n along the
// line: the middle set (n + 1 .. 2n) is the measuring line and starts at
// X = 0, the first and third sets carry far current electrodes. Its two
// files hold the sorted sequence with electrode numbers counted from the
// electrode at X = 0 (that electrode is 1, those before it 0 or negative):
//  - "<name>.swi": the middle set's electrodes and the quadripoles, in the
//    Electre II layout;
//  - "<name>_sw.dat": a tab-separated table with the electrodes' positions,
//    the datum point, the distance AO and the geometric factor.

#include <string>
#include <vector>

#include "datamodel/Vari.h"

// The refusal shown when no electrode stands at X = 0 (in words: for the
// switch box the X of the first electrode must be zero). UTF-8.
extern const char *const SwitcherNoZeroText;

// The reference electrode: the first of the electrodes 1 .. count - 1
// whose |x| <= 0.001 (x[e - 1] is electrode e's); 0 when there is none.
long SwitchReference(const std::vector<float> &x);

// Why these electrodes do not make a switch-box line, "" when they do: no
// electrode at X = 0 (SwitcherNoZeroText alone), or that electrode is not
// n + 1, the first of the middle set (n = count div 3), so that the
// middle set's list and the quadripoles' numbers would not agree
// (SwitcherNoZeroText and a line naming both electrodes). UTF-8.
std::string SwitchBoxRefusal(const std::vector<float> &x);

// An electrode number as the switch box counts it from the reference
// electrode (o = reference - 1): "0" for an absent electrode, else e - o.
std::string CorrectedNumber(long e, long o);

struct tSwitchBoxTexts
{
    std::string Swi; // the ".swi" file
    std::string Dat; // the "_sw.dat" table
};

// The text of both files (CR LF) for electrodes x (x[e - 1] electrode e's)
// and the quadripoles in the order written, numbered 1, 2, ...; reference
// is the electrode at X = 0 (see SwitchReference). The table's positions
// have one decimal and the datum point two; the electrode x of ".swi", AO
// and K are in the display form (RealToStrFig(v, 0): K 942.48 is 942); an
// absent electrode's position is "99999.99"; AO is measured from B when B
// is present, else from A. An electrode number outside 1..count throws
// RangeError.
tSwitchBoxTexts SwitchBoxTexts(const std::vector<float> &x, const std::vector<tDispositif> &quads,
                               long reference);

// The two file names beside the Electre II file name: its extension
// changed to ".swi", and "_sw.dat" in place of its extension.
std::string SwiFileName(const std::string &name);
std::string SwDatFileName(const std::string &name);

// The x of the data set's electrodes 1..Config.nElectrod.
std::vector<float> electrodeXs();

// The x the switch-box files will be written with, known before anything
// is written: the data set's x with the pending shift, or, when the saved
// Electre II file is re-opened first (reopened), the positions that file
// holds (two decimals; a line along y written with x and y exchanged).
std::vector<float> switcherXs(bool reopened);

// The quadripoles of the last load whose reading is good (a deleted
// sequence entry is bad), in Quadro order; a quadripole that no reading
// carries is left out.
std::vector<tDispositif> goodQuadripoles();

// Writes both files beside the Electre II file electreName from the data
// set (its electrodes and goodQuadripoles()), replacing older ones. When
// the electrodes do not make a switch-box line, the refusal is shown and
// nothing is written (false). I/O errors throw IoError.
bool writeSwitchBoxFiles(const std::string &electreName);

// "Clear electrodes" on a loaded sequence (Status 2): every electrode of
// the last load that no quadripole of the last load uses is removed, from
// the last one down; the later electrode records move one place forward,
// and every higher electrode number in the quadripoles and in numbEl_All
// is lowered by one. The electrode count of Config and of each subset of
// the last load (ConfigList) follows. Readings and positions are not
// touched. Returns the number of electrodes removed.
long ClearElectrodes();
