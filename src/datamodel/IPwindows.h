#pragma once
// Time windows of induced-polarisation readings: the window geometry of the
// loaded data (delay and window widths), the centre times derived from it,
// the window presets by pulse length and window type with the selection the
// IP parameters dialog shows, its settings section, and the global
// chargeability of a reading over a range of windows. Times in milliseconds.

#include "datamodel/IPwindowSet.h"
#include "datamodel/Vari.h"

// The IP window state of the loaded data (Vari.IP) under the names the
// rest of the program uses; a load replaces them with the rest of the data
// set (tLoadedSet).
extern tIPwindow &IPwindow;
extern tIPwindow &IPtimes;
extern tAllWindow &AllWindow;
extern tIPOptions &IPOptions;

// Item texts of the pulse-time and window-type choices.
extern const char *const IPTimeItems[NtimesSyscal + 1];  // "0.5", "1", "2", "4", "8", "User"
extern const char *const IPTypeItems[NtypesSyscal + 1];  // "Arithmetic", ...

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

inline constexpr const char *IPOptionsSection = "IPProOptions";

// Presets, selection, IPwindow and IPtimes back to the program start, for
// the loaded data and for every later open.
void resetIPwindows();

// The IP window state of the loaded data becomes the one every later open
// starts from (the user chose it: the IP parameters dialog, the settings).
void keepIPWindowsForOpen();
