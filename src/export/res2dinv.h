#pragma once
// Res2dInv writers: the data file in its usual form (one standard array
// type, positions as datum, spacing and n factor) and in its general-array
// form (every reading by the coordinates of its electrodes), with
// chargeability in one or several IP windows, as a time-lapse file and for
// borehole arrays; the old grid form of one pseudo-section; the control
// readings file of repeated readings; and the three ie2dp exports.
//
// Every writer takes the file name and what the windows hold (comment box
// lines, chosen IP window range, borehole x) as parameters, reads the
// options of Vari.Options, writes good readings only, with CR LF line ends
// and "." as the decimal point, and reports through prompter(). The loaded
// data set is left as it was, except for the pending x shift, which is
// applied to the whole data set for good (Res2dApplyShift).
//
// Their commands are export/ui/Res2dInvCommands.h; the save dialog there is
// asked through an asker that tests replace (setRes2dInvSaveAsker). Tests:
// tests/export/test_res2dinv.cpp.

#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/Vari.h"

// Who asks for the file; it decides the form.
enum class tRes2dMode
{
    Usual,     // "Res2dInv"; also the main window's own calls (Amn2mnB)
    General,   // "Res2dInv (general)", "Save with new X", the ie2dp commands
    TimeLapse, // "Time-Lapse" (through aTimeLapseExecute)
    Extract,   // "Extract array": one subset; general when its code is 8 or more
    Borehole,  // "Borehole" > "Save": general, resistances, borehole x
};

// What the writers take from the windows.
struct tRes2dInput
{
    std::string Comment1, Comment2; // first and second line of the comment box
    long IPFrom = 0, IPTo = 0;      // chosen IP windows (1-based); 0: all windows
    float X_borehole = 0;           // x of the borehole (borehole mode; the commands take Vari.X_borehole)
};

struct tRes2dResult
{
    bool Written = false;
    long nData = 0;        // data lines written (= the declared number of data)
    std::string Comment1;  // the comment box's first line afterwards (a writer fills an empty one)
};

// Time sets of a time-lapse series (aTimeLapseCheck).
struct tTimeLapse
{
    long nTime = 1;        // subsets per time set
    long TimeLength = 0;   // readings per time set
    long nTimeFiles = 0;   // time sets
    // The readings of the later time sets paired with the readings of the
    // first one by their quadripole (the positions of A, B, M and N):
    // Partners[t - 1][n - 1] is the reading of time set t + 1 (t = 1 ..
    // nTimeFiles - 1) that pairs with reading n of the first set, 0 for none.
    // A reading of the first set without a partner in every set is not
    // written. Empty: reading n + t x TimeLength is the partner.
    std::vector<std::vector<long>> Partners;
};

// Res2dInv array type of each array code (index 1..11; others 0).
int Res2dKeys(long code);

// Number forms of the files.
// R and N keep the display form of two and three extra figures
// (RealToStrFig), but never fewer than five significant figures, in plain
// decimals (RealToFileStr): 110327.5 is "110328", -0.00072847 "-0.00072847".
std::string Res2dR(float x);            // R: two extra figures
std::string Res2dN(float x);            // N: the n factor, three extra figures
std::string Res2dF(float x, int decimals); // fixed decimals, no leading blanks
std::string Res2dPad5(const std::string &s); // right-aligned in 5 characters

// Altitude text of the electrode at x (the electrode grid's altitude cell of
// the position Equal to x), trimmed; "0" when the cell is empty, is not a
// number, or no position equals x.
std::string GetAlt(float Xel);
// The altitude text of electrode row i, cleaned the same way.
std::string Res2dAltiRow(long i);

// The form the writer will use for the loaded data in this mode.
bool Res2dGeneralForm(tRes2dMode mode, long extractSubset = 0);
// Title of the save dialog.
std::string Res2dDialogTitle(tRes2dMode mode, long extractSubset = 0);
// The open dialog's file name with its extension replaced by Res2dInvExt.
std::string Res2dSuggestedName(const std::string &openName, const std::string &newExt);
// False (with the message "Unknow array type") when the usual form would be
// written for an array code it does not know; nothing is to be written then.
bool Res2dCheckArray(tRes2dMode mode, long extractSubset = 0);

// The main writer. extractSubset: the subset (1-based) of the Extract mode.
// Time-lapse mode: tl as found by aTimeLapseCheck.
tRes2dResult Res2d_Converter(const std::string &fileName, tRes2dMode mode, const tRes2dInput &in,
                             long extractSubset = 0, const tTimeLapse *tl = nullptr);

// Checks that the loaded subsets form a time-lapse series and pairs the
// readings of the time sets by quadripole (messages on failure; false:
// nothing is to be written). A time set that shares no quadripole with the
// first is refused. Only for Status >= 3 and more than one subset
// (otherwise false without a message).
bool aTimeLapseCheck(tTimeLapse &tl);
// aTimeLapseCheck, then the main writer in time-lapse mode.
tRes2dResult aTimeLapseExecute(const std::string &fileName, const tRes2dInput &in);

// The ie2dp commands (general form; nothing when Status < 2):
// Plain: values as absolute values; IP: chargeability forced on (Eta_A 1
// when the data carry none) with one value per reading; NoIP: without
// chargeability. The loaded data keep their values and IP state.
enum class tIe2dp { Plain, IP, NoIP };
tRes2dResult ie2dpExecute(const std::string &fileName, tIe2dp kind, const tRes2dInput &in);

// Old grid form of one pseudo-section grid Prof[picket][level] (cells above
// 0 are written). False with "Error 2." for an array code outside 1..7
// (no file).
bool SaveRes2d(const tProf &Prof, const tABf &ABsec, const tABf &MNsec, const tPK &PKsec, long nABsec,
               long nVESsec, std::uint8_t KeyArray, const std::string &fileName, const std::string &Comment1,
               const std::string &Comment2);
// Folder of openName + baseName + ".dat".
std::string SaveRes2dSuggestedName(const std::string &openName, const std::string &baseName);

// Control readings file: the repeated readings of every two subsets of one
// array code, side by side. Only for Status >= 3; returns the lines written
// (-1 when nothing was written).
long SaveDoubledClick(const std::string &fileName, const tRes2dInput &in);
