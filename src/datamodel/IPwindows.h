#pragma once
// Time windows of induced-polarisation readings: the window geometry of the
// loaded data (delay and window widths), the centre times derived from it,
// the window presets by pulse length and window type with the selection the
// IP parameters dialog shows, its settings section, and the global
// chargeability of a reading over a range of windows. Times in milliseconds.

#include "datamodel/Vari.h"
#include "platform/FixedArr.h"

class IniFile;

inline constexpr int NtimesSyscal = 5;    // highest pulse-time index (5 = "User")
inline constexpr int NtypesSyscal = 3;    // highest window-type index
inline constexpr int nWindowsSyscal = 20; // windows of a preset
inline constexpr int IPTimeUser = 5;      // pulse-time index of the User presets

using tIPwindow = FArr<float, 0, 100>;
using tIPwindowSyscal = FArr<float, 0, 20>;
using tAllWindow = FArr<FArr<tIPwindowSyscal, 0, NtypesSyscal>, 0, NtimesSyscal>;

// [0] delay after the current pulse; [i] width TM i of window i (1..nIPtimes).
extern tIPwindow IPwindow;
// [0] delay; [i] centre time of window i.
extern tIPwindow IPtimes;
// Presets [pulse time 0..5][window type 0..3]: delay, then TM 1..TM 20 (0 = not used).
extern tAllWindow AllWindow;

// Item texts of the pulse-time and window-type choices.
extern const char *const IPTimeItems[NtimesSyscal + 1];  // "0.5", "1", "2", "4", "8", "User"
extern const char *const IPTypeItems[NtypesSyscal + 1];  // "Arithmetic", ...

// The presets as they are at program start (User presets all zero).
tAllWindow DefaultAllWindow();

// Copy elements 0..20.
void CopyToIPwindow(tIPwindow &A, const tIPwindowSyscal &B);
void CopyToIPwindowSyscal(tIPwindowSyscal &A, const tIPwindow &B);

// Centre times of windows 1..n: times[0] = delay, times[1] = delay + TM 1 / 2,
// times[i] = times[i-1] + TM (i-1) / 2 + TM i / 2.
void CalcCentreTimes(const tIPwindow &window, tIPwindow &times, int n = nWindowsSyscal);

// data.Eta_A := time-weighted mean of the partial chargeabilities of windows
// nT1..nT2 over the span from the start of window nT1 to the end of window
// nT2 (IPwindow, IPtimes). A range outside 1..20, an empty or reversed range
// or a span of zero length gives 0.
void CalcIPtime(tData1 &data, long nT1, long nT2);

// The preset selection of the IP parameters dialog and what follows from it.
struct tIPOptions
{
    int TimeIndex = 2; // 0 "0.5" .. 4 "8" seconds, 5 "User"
    int TypeIndex = 0; // 0 "Arithmetic", 1 "Semi-logarithmic", 2 "Logarithmic", 3 "Cole-cole"

    // Selects a preset (RangeError for an index outside its choices) and
    // makes IPwindow and IPtimes follow it.
    void select(int time, int type);
    // IPwindow[0..20] := the selected preset; IPtimes from it.
    void CalculateIPtimes() const;
    // After a reader has filled IPwindow and nIPtimes: the file's windows
    // become the User "Arithmetic" preset and the first preset whose delay
    // and first nIPtimes widths equal them is selected (User / Arithmetic
    // when none does or nIPtimes < 2); then IPwindow and IPtimes follow.
    void MakeUserTime();
    // Section "IPProOptions" of the settings file.
    void ReadOption(const IniFile &ini);
    void SaveOption(IniFile &ini) const;
};

extern tIPOptions IPOptions;

inline constexpr const char *IPOptionsSection = "IPProOptions";

// Presets, selection, IPwindow and IPtimes back to the program start.
void resetIPwindows();
