#pragma once
// Opens the median filter window that the main window's "Filtering" asks
// for: the resistivity filter with the subset's section and its "1D-part"
// section, prepared and shown, or in the IP view the IP filter with the
// subset's chargeability section.

#include "mainwindow/SectionCommands.h"

// The grids, lists and reading-number map are in Vari as the request says.
// Modal: returns when the window closes.
void LaunchMedianFilter(tMedianRequest &req, bool modal = true);

class TmedianXform;
// The resistivity part: the request's data section (from Vari) and its
// "1D-part" section into w, which is then prepared and shown.
void LaunchResistivityFilter(TmedianXform &w, tMedianRequest &req, bool modal = true);
