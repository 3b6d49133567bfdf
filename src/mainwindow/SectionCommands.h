#pragma once
// The main window's section commands: "Section" (the small sections window
// beside the array view, the large window with and without topography),
// "Map On/Off", "Filtering" and the array animation; the main window's
// ShowSections follows the sections windows' requests to be filled.

#include <functional>
#include <string>

#include "datamodel/DerivedSections.h"
#include "table/medianlaunch.h"

class TMain;

void connectSectionCommands(TMain &m);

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
// returns when the window closes). Until one is installed "Filtering"
// stays disabled; an empty launcher removes it.
using tMedianLauncher = std::function<void(tMedianRequest &)>;
void setMedianFilterLauncher(tMedianLauncher launcher);
