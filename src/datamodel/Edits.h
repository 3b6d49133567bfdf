#pragma once
// The edit commands of the main window's "&Exchange" menu, the header's
// line-deletion counters, "Remove doubled points", "Extract duplication"
// and the narrowing of the data set for "Extract array", without widgets.
//
// They work on the data set `Vari`. The main window's handlers read their
// menus and counters, call these, then the writers and the open
// dispatcher, and show the messages returned here.
//
// The removals by electrode parity need QuadrosCoverReadings():
// ReadingQuadripoles() maps each reading to its own quadripole by its nDatai
// (one load, every reading naming a different quadripole of Quadro; a load
// groups its readings by array type, so reading i need not carry quadripole
// i). "Amn2mnB" and "AMN->MNB" follow PoleDipoleQuadripoles() (one subset of
// such readings, of a sequence or of measured data below Status 5).
// DeleteLine records the readings it marks in tData1Head::KeyLineDel, so
// restoring a line gives back only those (the table's spacing list uses the
// same function). tExtractScope(k) narrows the data set to subset k for the
// "Extract array" writer after applying a pending x shift to every subset,
// and puts everything back at its end (also on an exception). Tests:
// tests/datamodel/test_edits.cpp.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datamodel/Vari.h"

// ------------------------------------------------------------ the menu

// Enabled states of the "&Exchange" menu's items when it opens.
struct tExchangeMenu
{
    bool AandB = false;        // "A and B"
    bool MandN = false;        // "M and N"
    bool Amn2mnB = false;      // "Amn2mnB"
    bool AMN2MNB = false;      // "AMN->MNB"
    bool Removals = false;     // "Remove odd A", "Remove even A", "Remove odd MN", "Remove even MN"
    bool Mirror = false;       // the table window's mirror action
    bool FoldedCables = false; // "Folded cables"
    std::string FoldedCaption; // "Folded cables 2(" + nElectrod div 2 + ")" when enabled
};

// The quadripole of each reading: entry i - 1 is the number in Quadro of
// reading i's quadripole (its nDatai). Empty when the readings are not
// those of one load (nFiles = nLastFiles) or some reading names no
// quadripole or one that another reading names too. The readings of a
// load are grouped by array type, so reading i need not carry quadripole i.
std::vector<long> ReadingQuadripoles();

// Every reading has its own quadripole (ReadingQuadripoles is not empty).
bool QuadrosCoverReadings();

// One subset whose readings each carry their quadripole, of a sequence or
// of measured data (Status 2 up to, not including, 5): what "Amn2mnB" and
// "AMN->MNB" convert by electrode numbers.
bool PoleDipoleQuadripoles();

// The menu's states for the data set. listSelected: an item of the main
// window's file list is selected. "Amn2mnB" (array codes 4 and 5) and
// "AMN->MNB" (code 4) are enabled when PoleDipoleQuadripoles(); "Amn2mnB"
// also for a program's file (Status 5) with one subset of code 4; the
// removals only when QuadrosCoverReadings().
tExchangeMenu ExchangeMenuState(bool listSelected);

// ------------------------------------------------------------ exchanges

// "A and B": exchanges eA and eB of every quadripole; a quadripole that
// uses both current electrodes has its K negated (the factor of the
// exchanged pair).
void ExchangeAB();

// "M and N": exchanges eM and eN of every quadripole and negates its K.
void ExchangeMN();

// ------------------------------------------------------------ removals

// "Remove odd A" / "Remove even A" (potential false) and "Remove odd MN" /
// "Remove even MN" (potential true), odd: the "odd" item. Each reading is
// judged by its own quadripole (ReadingQuadripoles): the electrode number
// tested is, for A, eA (eB when eA is 0); for MN, the lower middle
// electrode of M and N, or the one in use when the other is 0. The delete mark of each reading whose
// number has the parity toggles. Nothing unless QuadrosCoverReadings().
// Returns the readings toggled.
std::vector<long> RemoveByParity(bool potential, bool odd);

// ------------------------------------------------------------ folded cables

// Position of cable electrode k for n electrodes: 0 for 0, 2k - 1 for
// k <= n div 2, n - 2(k - n div 2 - 1) otherwise.
long NewNumb1(long k, long n);
// Cable electrode at position p (the inverse for an even n): 0 for 0,
// (p + 1) div 2 for odd p, (n - p) div 2 + n div 2 + 1 for even p.
long GetNewNumb1(long p, long n);

// Why "Folded cables" cannot run on the data set (a message), or nothing
// when it can: Status 2 with one subset and an even number of electrodes,
// each with its position in El_All. Asked before the distances are halved,
// so a refused command changes nothing.
std::optional<std::string> FoldedCablesRefusal();

// "Folded cables" after the distances were halved: electrode k takes the
// position El_All[NewNumb1(k)], every quadripole's electrodes become
// cable numbers (GetNewNumb1). False (nothing changed) when refused.
bool FoldedCablesRenumber();

// ------------------------------------------------------------ undo

// The data set as it was before a conversion, to put back when the save
// that should follow it is cancelled (the quadripoles and the readings
// then agree again).
class tEditUndo
{
public:
    tEditUndo();
    ~tEditUndo();
    tEditUndo(const tEditUndo &) = delete;
    tEditUndo &operator=(const tEditUndo &) = delete;
    // Puts the saved data set back (once; later calls do nothing).
    void restore();

private:
    std::unique_ptr<tLoadedSet> saved_;
    bool multinodes_ = false;
};

// ------------------------------------------------------------ pole-dipole conversions

enum class tAmn2mnBStep : std::uint8_t {
    Sequence,   // quadripoles are mirrored; then the Syscal sequence writer
    Readings,   // measured data are mirrored; then the usual Res2dInv writer
    NotAmn      // the warning MsgOnlyAmn
};
inline constexpr const char *MsgOnlyAmn = "This function works only for AMN array.";
inline constexpr const char *TitleAmnOpen = "Open file with AMN sequence";

// Which step of "Amn2mnB" applies to the data set just opened.
tAmn2mnBStep Amn2mnBStepFor();

// Mirrors position x to El_All[nEl_all] - x + El_All[1].
float MirrorX(float x);

// "Amn2mnB" on quadripoles: a pole with eA 0 takes eB as A; then A, M and
// N each become the electrode closest to the mirror of the old one (the
// first of equally close ones; 0 without electrodes); then MakeAll.
// False when the derivation failed.
bool Amn2mnBSequence();

// "Amn2mnB" on measured data of code 4: every reading's xA, xB, xM, xN and
// xi are mirrored, the array code becomes 5 in every reading, KeyArray and
// the first DataList entry.
void Amn2mnBReadings();

// "AMN->MNB": with N = Config.nElectrod, a pole with eA 0 takes eB as A,
// then each used electrode e of A, M, N becomes N - e + 1; then MakeAll.
// False when the derivation failed.
bool AmnToMnb();

// ------------------------------------------------------------ repeated readings

// "Remove doubled points" (Status >= 3): for every pair of subsets i < j
// with the same array code, every good reading of subset i (not of code 8)
// that has a good reading of subset j with the same spacing pair and
// datum gets the quality mark 100; then the bad readings are recounted.
// Returns the readings marked.
long RemoveDoubledPoints();

inline constexpr const char *MsgSubsetsFull = "No more subsets can be added: 64 subsets are held.";

struct tExtractPass
{
    long Added = 0;       // subsets added
    std::string Message;  // MsgSubsetsFull when the limit stopped the pass
};

// One pass of "Extract duplication" (Status > 2): for each subset r from
// the last to the first, not of code 8, the later repeats (same spacing
// pair and datum) of its readings are moved into a new subset r + 1 with
// the list item "R-" + item r. The caller refreshes and runs passes until
// one adds none (or the message comes).
tExtractPass ExtractDuplicationPass();

// ------------------------------------------------------------ line deletion

// Deletes (KeyDelete) or restores spacing line nLine: deleting toggles the
// delete mark of each good reading of the line and records it; restoring
// toggles back only the readings the deletion recorded that are still bad.
// Returns the readings changed (for their rows); the caller recounts.
std::vector<long> DeleteLine(long nLine, bool KeyDelete);

struct tLineCounter
{
    bool Accepted = false;      // false: the new value is refused
    std::vector<long> Changed;  // readings whose mark changed
};

// The "last lines" counter goes from oldValue to newValue: lines from the
// last one back are deleted going up and restored going down, then the
// bad readings are recounted. Refused above nAB, and nothing without
// readings or without a change.
tLineCounter LastLinesChanging(long oldValue, long newValue);

// The "first lines" counter, likewise from the first line; refused above
// nAB minus the "last lines" value lastLines.
tLineCounter FirstLinesChanging(long oldValue, long newValue, long lastLines);

// ------------------------------------------------------------ x shift

// The pending x shift of the header's "Shift (m)" for good, as every export
// applies it first: adds ShiftX to every x of the whole data set (electrode
// table, pickets, electrode positions, topography, every reading) and sets
// ShiftX to 0. True when a shift was applied (the caller puts "0" into the
// shift edit).
bool Res2dApplyShift();

// ------------------------------------------------------------ extract array

// Narrows the data set to subset k for one export (the pending x shift is
// applied to the whole data set first): nFiles 1, the subset's readings
// alone from 1, Ndata, KeyArray and DataList[1] those of the subset. The
// end of the scope (also by an exception) puts nFiles, Ndata, KeyArray,
// the readings and DataList[1] back and recounts the bad readings. While
// it lasts the writer's extract form takes subset 1.
class tExtractScope
{
public:
    explicit tExtractScope(long k);
    ~tExtractScope();
    tExtractScope(const tExtractScope &) = delete;
    tExtractScope &operator=(const tExtractScope &) = delete;
    // A pending x shift was applied (the caller puts "0" into the edit).
    bool shifted() const { return shifted_; }
    // Subset k existed and the data set is narrowed.
    bool active() const { return active_; }

private:
    tData saved_;
    long ndata_ = 0;
    std::uint8_t nFiles_ = 0, keyArray_ = 0;
    tDataList first_;
    bool shifted_ = false, active_ = false;
};
