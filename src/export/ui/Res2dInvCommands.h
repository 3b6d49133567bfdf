#pragma once
// The main window's Res2dInv commands: "Save" > "DATA" > "Res2dInv" and
// "Res2dInv (general)", the tool button "Time-Lapse", "Save" > "IE2DP" >
// "ie2dp", "ie2dp-IP", "ie2dp-NoIP", "Exchange" > "Save doubled", and the
// entry points that other windows use (extract one subset, borehole save,
// old grid form of a section). Each reads the comment box and the chosen IP
// window range, asks for the file in the Res2dInv save dialog and calls the
// writer of export/res2dinv.h; failures are shown in a message box.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "datamodel/Vari.h"
#include "export/res2dinv.h"

class MainLink;

// The inputs taken from the windows: the comment box's first two lines and
// the IP window range chosen in the IP decay chart (views().IPWindowRange).
tRes2dInput res2dinvInput(MainLink &m);
// Puts a first line filled by a writer back into the comment box.
void res2dinvSetComment1(MainLink &m, const std::string &line1);

// The save dialog. Tests replace it; answers the chosen file or nullopt.
using tRes2dSaveAsker = std::function<std::optional<std::string>(
    MainLink &m, const std::string &title, const std::string &filter, const std::string &defaultSuffix,
    const std::string &suggested)>;
void setRes2dInvSaveAsker(tRes2dSaveAsker asker); // empty: the file dialog again

// "Res2dInv" (Usual) and "Res2dInv (general)" (General); also the modes of
// other callers: Extract (the subset, 1-based) and Borehole (the borehole x
// from Vari.X_borehole). Returns the file written (empty when none was).
std::string res2dinvSaveAction(MainLink &m, tRes2dMode mode, long extractSubset = 0);
// "Time-Lapse".
void res2dinvTimeLapse(MainLink &m);
// "ie2dp", "ie2dp-IP", "ie2dp-NoIP".
void res2dinvIe2dp(MainLink &m, tIe2dp kind);
// "Save doubled".
void res2dinvSaveDoubled(MainLink &m);
// The sections window's old grid form of one unfilled section grid.
void res2dinvSaveOldGrid(MainLink &m, const tProf &Prof, const tABf &ABsec, const tABf &MNsec, const tPK &PKsec,
                         long nABsec, long nVESsec, std::uint8_t KeyArray, const std::string &baseName);

// Connects the actions aRes2dInv, aRes2dInv_new, aTimeLapse, ie2dp1,
// ie2dpIP1, ie2dpNoIP1 and Savedoubled1 of the main window to the commands
// above and marks them available. Call once after the window is created.
void connectRes2dInvCommands(MainLink &m);
