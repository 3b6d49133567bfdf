#pragma once
// Multinode cables: electrode n belongs to cable (n - 1) div SegmLength + 1.
// Finding the cables a single-load sequence uses along the line, the texts
// of the "Multinodes" page, and renumbering the sequence's electrodes when
// the cables are laid in another order or reversed. SegmLength 0 ("Off")
// means no multinodes anywhere (KeyMultinodes stays cleared).
//
// Vari.SegmLength is the cable length, set from the settings section
// "MultiNode" and by the table's choice; MakeMultinodes (datamodel/Derive.h)
// leaves KeyMultinodes cleared when it is 0 or the line uses more than 20
// cables. Label4_Click renumbers numbEl_All and Quadro and rebuilds
// Electrode; the window then refills the electrode grid and marks the data
// modified.

#include <string>
#include <vector>

#include "datamodel/Derive.h"
#include "platform/FixedArr.h"

inline constexpr int nMultiMax = static_cast<int>(MultinodeCablesMax);
inline constexpr int Segm3 = 13;
using Tvect20 = FArr<int, 1, nMultiMax>;
using Tvect20b = FArr<bool, 1, nMultiMax>;

// The segment-length choice's items and their lengths (0 for "Off").
inline constexpr const char *SegmItems[5] = {"16", "24", "13", "18", "Off"};
int SegmLengthOfItem(int item);
// SegmLength := the item's length; "Off" clears KeyMultinodes.
void SetSegmLengthItem(int item);

struct tMultinodes
{
    int nMulti = 0;
    Tvect20 Multi, new_Multi;
    Tvect20b KeyR, new_KeyR;
};

// Finds the cables along the line (nothing unless KeyMultinodes). A line
// of more than nMultiMax cables is not multinode: KeyMultinodes is cleared
// and false returned.
bool MakeMultiNodes(tMultinodes &m);

// "1-2R-3": the numbers in order, "R" after a reversed one.
std::string MakeMultiNodesString(const Tvect20 &Multi, const Tvect20b &Key, int nMulti);

// The page can be used: KeyMultinodes, Status <= 3, one load.
bool MultinodePageShown();
// The renumbering can run: KeyMultinodes, Status 2, one load.
bool MultinodeRenumberable();

// What the page shows after filling.
struct tMultiPage
{
    bool Visible = false;
    std::string Label1, Label2, Label3;   // electrodes, multinodes, used multinodes
    std::vector<std::string> Items;       // " New multinode number " items
    std::vector<std::string> Tabs;        // tab captions
    bool Label4Enabled = false;
};
// Fills the page for the segment-length item (TabSheet3Show without
// widgets): sets SegmLength, finds the multinodes, resets the choice.
tMultiPage TabSheet3Show(tMultinodes &m, int segmItem);
// Tab captions for the multinodes found.
std::vector<std::string> MakeTabs(const tMultinodes &m);
// "Make SEQ for \"...\"" for the pending choice.
std::string Label4Caption(const tMultinodes &m);

// Renumbers the electrodes and quadripoles for the pending choice; false
// (nothing changed) when not possible, two new numbers are equal or nothing
// changes.
bool Label4_Click(tMultinodes &m);
