#pragma once
// The IP window state of a data set as one value: the window presets, the
// preset selection, the windows of the loaded data (delay and widths) and
// their centre times. The data set holds one as part of what a load
// replaces and one as the state every open starts from (IPwindows.h has
// the operations and the global names).

#include "platform/FixedArr.h"

class IniFile;

inline constexpr int NtimesSyscal = 5;    // highest pulse-time index (5 = "User")
inline constexpr int NtypesSyscal = 3;    // highest window-type index
inline constexpr int nWindowsSyscal = 20; // windows of a preset
inline constexpr int IPTimeUser = 5;      // pulse-time index of the User presets

using tIPwindow = FArr<float, 0, 100>;
using tIPwindowSyscal = FArr<float, 0, 20>;
using tAllWindow = FArr<FArr<tIPwindowSyscal, 0, NtypesSyscal>, 0, NtimesSyscal>;

// The presets as they are at program start (User presets all zero).
tAllWindow DefaultAllWindow();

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
    // Section "IPProOptions" of the settings file. Reading it also makes
    // the preset read the one every later open starts from.
    void ReadOption(const IniFile &ini);
    void SaveOption(IniFile &ini) const;

    bool operator==(const tIPOptions &) const = default;
};

struct tIPWindows
{
    // The program's start: every preset as designed, 2 s Arithmetic
    // selected, the windows and centre times of that preset.
    tIPWindows();

    // Presets [pulse time 0..5][window type 0..3]: delay, then TM 1..TM 20 (0 = not used).
    tAllWindow AllWindow;
    tIPOptions IPOptions;
    // [0] delay after the current pulse; [i] width TM i of window i (1..nIPtimes).
    tIPwindow IPwindow;
    // [0] delay; [i] centre time of window i.
    tIPwindow IPtimes;

    bool operator==(const tIPWindows &) const = default;
};
