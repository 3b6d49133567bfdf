#pragma once
// The main window's section commands: "Section" (the small sections window
// beside the array view, the large window with and without topography),
// "Map On/Off", "Filtering" and the array animation; the main window's
// ShowSections follows the sections windows' requests to be filled.
// "Filtering" opens the filter window through the launcher that the filter
// windows install (table/ui/MedianFilterLaunch.h).

class TMain;

void connectSectionCommands(TMain &m);
