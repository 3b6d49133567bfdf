#pragma once
// The main window's section commands: "Section" (the small sections window
// beside the array view, the large window with and without topography),
// "Map On/Off", "Filtering" and the array animation; the main window's
// ShowSections follows the sections windows' requests to be filled.
// "Filtering" opens the filter window through the launcher that the filter
// windows install (table/ui/MedianFilterLaunch.h).
//
// The TMain members (declared in Main.h): ShowSections follows
// views().sectionsFillRequested (modal: the window shown application-modal,
// not a blocking loop); ManySectClick empties and fills the large window;
// aManySmallExecute shows the small window beside the view by the window's
// own placement, or hides it and widens the view; RefillSmallSections runs
// after a redraw; SectionsAfterLoad runs at the end of every load; IsoBtClick
// is "Map On/Off" (views().MapOn, view reset); MedianAExecute builds the
// subset's grid with its reading-number map into Vari.ProfTMP / ProfTmp_2 and
// the scratch lists and calls the installed launcher with a tMedianRequest,
// then resets the view and refills a visible small window (until a launcher
// is installed aMedian stays not available); Arrayanimation1Click with
// KeyPressed: an application event filter during the run takes every key and
// mouse input and a press stops it; pauses of 30 ms, none with "Save
// animation", whose frames are the view's plot with its marks as 8-bit BMPs
// in a folder chosen through prompter().chooseFolder (frames already there
// replaced only after a Yes to AnimationReplaceText). The order and frame
// names are datamodel/Animation.h, the sections datamodel/SectionFill.h,
// their ranges views/SectionRanges.h. bench/gui/bench_sections_open.cpp times
// an open of the 100,000-reading Prosys exports through "Section" to the
// first picture. GUI tests: tests/gui/test_section_commands.cpp.

class TMain;

void connectSectionCommands(TMain &m);
