#pragma once
// Opens the median filter window that the main window's "Filtering" asks
// for: the resistivity filter with the subset's section and its "1D-part"
// section, prepared and shown, or in the IP view the IP filter with the
// subset's chargeability section.

#include <functional>
#include <string>

#include "datamodel/DerivedSections.h"
#include "table/medianlaunch.h"

// What "Filtering" hands to a median filter window. The section's grids
// are in Vari.ProfTMP / Vari.ProfTmp_2 with the lists Vari.ABtmp,
// Vari.MNtmp, Vari.PkTMP and counts Vari.nABTMP, Vari.nVESTMP (spacings
// already scaled for a Schlumberger subset filtered as Wenner), and its
// reading-number map in Vari.DataNumb.
struct tMedianRequest
{
    bool IP = false;            // the chargeability filter (IP view), else the resistivity filter
    long k = 0;                 // list item of the subset (0-based)
    std::string Title;          // the section's title (the subset's short name)
    tMedianLaunch Choices;      // resistivity: filter mode and MN lengths
    tDerivedSection OneD;       // resistivity: the "1D-part" section
};

// The filter windows install the launcher that opens them (modally; it
// returns when the window closes). Until one is installed the main
// window's "Filtering" stays disabled; an empty launcher removes it.
using tMedianLauncher = std::function<void(tMedianRequest &)>;
void setMedianFilterLauncher(tMedianLauncher launcher);
// The launcher installed (empty when none is).
const tMedianLauncher &medianFilterLauncher();

// The grids, lists and reading-number map are in Vari as the request says.
// Modal: returns when the window closes.
void LaunchMedianFilter(tMedianRequest &req, bool modal = true);

class TmedianXform;
// The resistivity part: the request's data section (from Vari) and its
// "1D-part" section into w, which is then prepared and shown.
void LaunchResistivityFilter(TmedianXform &w, tMedianRequest &req, bool modal = true);
