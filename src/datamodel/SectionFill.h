#pragma once
// The sections that fill a sections window from the loaded subsets: which
// sections, in which order, with which titles and grids. The sections
// windows and the main window's section commands hand the results to
// AddSection; tests call these without windows.
//
// Three cases, the first that applies:
// - IP time windows: one chargeability section per window From..To of the
//   chosen subset, titled by the window's centre time;
// - one section per subset (one array code only, time sets, or "United
//   sections" off), titled "name-title" or, for time sets, "name time";
// - united: one section per array code over all its subsets, titled by the
//   configuration title of its first subset.
// In the last two, data with chargeability get a "-IP" section after each
// resistivity section.

#include <string>
#include <vector>

#include "datamodel/DerivedSections.h"
#include "datamodel/Vari.h"

// What the window's caller chose.
struct tSectionFillInput
{
    bool KeyTopo = false;       // the resistivity sections drawn under topography
    bool KeyIptimes = false;    // one section per IP window
    long From = 1, To = 1;      // IP windows (1-based) of the IP time sections
    long ListItem = -1;         // the main window's chosen list item (0-based, -1 none)
    long IPWindow = 0;          // the table window's IP window (0: the global chargeability)
    bool United = true;         // "United sections"
};

// One section to build: how its grid is made and how it is handed over.
struct tSectionSpec
{
    std::string Title;
    tSectType Kind = Rok;
    int nfile = 0;              // subset (negative for a chargeability section)
    bool Topo = false;
    int KeyArray = 0;           // array code handed to the window (depth coefficient)
    // The grid builder's arguments.
    int GridArray = -1;         // array code, -1 every code
    int GridItem = -1;          // list item, -1 every subset of GridArray
    bool IPdata = false;
    long IPwindow = 0;
    bool operator==(const tSectionSpec &) const = default;
};

// The count of array types: 1, plus one for every subset whose array code
// differs from the one before it (every subset after the first when not
// united).
int CountArrays(bool united);

// The characters of a subset's configuration title from the first, at most
// 9, up to the first zero character.
std::string ConfigTitle(long subset);

// The sections in the order the window receives them; none below Status 3.
std::vector<tSectionSpec> SectionPlan(const tSectionFillInput &in);

// The grid of one planned section (the grid builder on the data set).
tDerivedSection BuildSection(const tSectionSpec &spec);
