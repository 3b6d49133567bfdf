#pragma once
// The main window's own sections of the settings file ("Version",
// "OpenDialog", "IP", "Ro", "Options", "Geosoft", "HistoryList",
// "Res2dInv", "MultiNode") read into plain values; the main window puts
// them into its widgets and the options. Every value the file cannot give
// (missing, malformed, out of range) is the start value, or "unchanged";
// so are both limits of a pair that contradicts itself (Min_IP above
// Max_IP, Min_Ro above Max_Ro, Max_Ro 0 or below).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class IniFile;

struct tMainSettings
{
    std::string initialDir;              // the open dialog's folder (default: the program's folder)
    int filterIndex = 0;                 // the open dialog's entry, 0..15
    std::optional<std::string> res2dInvExt;   // a usable extension other than the current one
    float Min_IP = -100, Max_IP = 100, Min_Ro = 0, Max_Ro = 1e6f;
    bool modelRefinement = true;         // "Model refinement"
    bool removeIPdecay = false;          // "Remove IP decay" (key Save_decay)
    bool dataPointsOn = true;            // "Data points On/Off"
    std::optional<int> poleDipole;       // 0 MN, 1 Center, 2 A
    std::optional<int> asymmetric;       // 0 pole-dipole, 1 gradient, 2 dipole-dipole, 3 force pole-dipole
    std::optional<std::uint8_t> ksp;     // an interpolation width the menu offers: 1, 2, 3 or 100
    std::string gsLine;                  // Geosoft line name, at most 60 characters
    std::vector<std::string> history;    // recent folders: at most 8, none empty, none twice
    long keyTopo = 2;                    // 1 or 2
    std::string ipCaption = "msec";      // the IP caption, "&" taken out
    int segmLengthIndex = 0;             // 0..4 of the multinode segment lengths
};

inline constexpr int SettingsHistoryMax = 8;

// An extension that the open dialog's filters can carry: a dot, then up to
// seven characters that are no pattern or separator characters.
bool usableExtension(const std::string &ext);

// Reads the main window's sections. pathToExe: the default folder;
// res2dInvExt: the current extension of Res2dInv data files;
// dataPointsOn, gsLine: the values the file may leave as they are.
tMainSettings readMainSettings(const IniFile &ini, const std::string &pathToExe, const std::string &res2dInvExt,
                               bool dataPointsOn, const std::string &gsLine);
