#pragma once
// The 1D-sounding export for the interpretation program Orvitrak: the
// profile data as one vertical sounding per datum position (picket), for
// each array type of the data set (or, with time sets, for each subset of
// each time set). Per array four text files of one base name:
//   - the sounding file, ".dtg" when the soundings carry overlapping
//     segments (repeated spacings), ".dat" otherwise;
//   - the error file, ".bag" or ".bar" (weights from the quality marks);
//   - the profile file ".dpr" (pickets and their altitudes);
//   - the model file ".res", only while an inversion model is loaded.
//
// The soundings grid (values, quality marks and, with IP, chargeabilities)
// is the export's own, made for each array and released after it. Good
// readings only; CR LF line ends, "." as the decimal point whatever the
// locale. The names are asked for through prompter().chooseFile, one
// dialog per array; Cancel skips that array only.
//
// Orviconverter(in) runs Save1array for each array code met (with time sets,
// for each subset of each time set, Ro taken from that set's Ro_Time). Each
// array's soundings have their gaps filled from the top of the sounding down
// (neighbouring pickets, then log-log interpolation between the filled level
// below and the level above, then the level above; the chargeability cell for
// cell with arithmetic means), then the overlap structure (OrviOverlap,
// RminusGate); more than nine overlapping spacings are refused with a message
// naming the array and the way out (delete spacing lines with the header's
// counters, save through Res2dInv, open the saved file). The name is
// suggested by OrviSuggestedName (the title up to its first zero, characters
// file names may not hold left out, the default extension added); the error,
// profile and model files take the chosen name with its extension replaced
// (OrviCompanionName); numbers by RealToFileStr(x, 1). Vari.Add_figure is 0
// when the export ends, also after an IoError. Every load clears the
// inversion model (clearInversionModel, datamodel/Merge.h), so a model read
// for earlier data is never written as ".res" for new ones. Tests:
// tests/export/test_orvitrak.cpp (golden files read back by a small parser of
// the layout), tests/export/ui/test_orvi_commands.cpp.

#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "platform/FixedArr.h"

// What the export takes from the windows.
struct tOrviInput
{
    std::string Comment1, Comment2; // first and second line of the comment box
};

// The overlap structure of the spacing levels AB[1..nAB]: step 0 (no
// overlap), 1 or 2 (repeated spacings come singly or in pairs) and the
// gates, the levels where a repeated spacing starts.
struct tOrviOverlap
{
    int Step = 0;
    long nGate = 0;
    FArr<long, 1, 9> Gate;
};

// The overlap structure of the data set (Vari.AB, nAB, nOverlap). False when
// it needs more than nine gates (nothing can be written then).
bool OrviOverlap(tOrviOverlap &o);

// n less the overlap step for each gate at or below n: the number of
// distinct spacings among the first n levels.
long RminusGate(long n, const tOrviOverlap &o);

// The name the save dialog suggests: "Orvi_" + the configuration title (up
// to its first zero byte, without characters that file names may not hold)
// + the time text, with the default extension ext (without the point).
std::string OrviSuggestedName(const tTitre &titre, const std::string &timeText, const std::string &ext);

// name with its extension replaced by ext (with the point), or ext added
// when it has none: the error, profile and model files.
std::string OrviCompanionName(const std::string &name, const std::string &ext);

// The time text of time set t: "_time_" and the set's time (at most 40
// characters).
std::string OrviTimeText(long t);

struct tOrviResult
{
    long nArrays = 0;                // arrays whose files were written
    std::vector<std::string> Files;  // every file written, in order
};

// Writes the files of one array: index -1 takes every subset whose array
// code is Vari.KeyArray, a positive index that one subset. nVES and PK are
// the pickets (the data set's). timeText goes into the suggested name. Sets
// Vari.nABp. False when nothing was written (Cancel, or refused with a
// message).
bool Save1array(long index, long nVES, const tPK &PK, const tOrviInput &in, const std::string &timeText,
                tOrviResult &res);

// The whole export: for each array code met (each subset of each time set
// with time sets) Config and KeyArray become its own and Save1array runs.
// Vari.Add_figure is 0 afterwards, also when a write fails (the IoError
// goes on to the caller).
tOrviResult Orviconverter(const tOrviInput &in);
