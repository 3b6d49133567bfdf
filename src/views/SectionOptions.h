#pragma once
// Display choices of the pseudo-section views ("Section options").
//
// Two parts: the controls of the dialog as they stand (tSectionControls;
// other windows read them directly, so what the user did stays in effect
// after Cancel too, and the settings section "SectionOptions" stores them),
// and the values the dialog commits on OK (tSectionGlobals; also set by the
// settings reading). The dialog (views/ui/SectionOptionDlg.h) shows and
// edits both; the options the data side reads ("United sections",
// "M-factor", the scale choice) are Vari.Options fields
// (UnitedSection, MFbox, ScaleIndex) that the dialog shows and edits.
//
// ReadSectionOptions / SaveSectionOptions are the settings section
// "SectionOptions" (every key in order; "ScaleIndex" is
// Vari.Options.ScaleIndex, "FontHeight" the font's pixel size written
// negative). Slots 8 ("Difference (+/-)") and 9 ("IP maximum") of the range
// edits are checked when automatic. The level and colour files are parsed by
// datamodel/SectionFiles.h.

#include <QFont>

#include <cstdint>
#include <string>

class IniFile;

inline constexpr const char *SectionOptionsSection = "SectionOptions";
inline constexpr int DefaultSectionFontHeight = 11; // pixels of the section texts' font at start
inline constexpr int MaxSectionFontHeight = 200;    // a larger height from the settings is not taken

// The font of the section texts at start: the default family, 11 pixels.
QFont defaultSectionFont();

// The values committed on OK (and by ReadOption).
struct tSectionGlobals
{
    bool LeftAxis = true;       // depth-axis labels on the left
    bool RightAxis = false;     // labels on the right
    bool Pickets = true;        // picket axis below the plot
    bool Legend = true;         // colour legend ("Show &Color Scale")
    bool KeyTitle = false;      // titles
    bool KeyFileNames = true;   // the file name added to a section title
    bool KeyReverse = false;    // "Turn profile round"
    bool KeyCommonX = true;     // sections share one x range
    bool VesNames = false;
    bool KeyInit = true;
    int LastEditing = 0;        // scale slot edited last
    int DPI = 96;
    float Min = 1;              // the user's colour range of resistivity sections
    float max = 1000;
    float maxIP = 20;           // the user's maximum of chargeability sections
};

// The controls whose state the views and the settings read.
struct tSectionControls
{
    // check boxes committed into tSectionGlobals on OK
    bool LeftAxisB = true, RightAxisB = false, BottomAxis = true, ColorScale = true;
    bool TitleBox = false, FileNamesB = true, ReverseB = false;
    // read directly
    int ConturGroup = 0;        // "Standard" 0, "Min-max" 1: logarithmic colour-level picker
    bool ShowContours = false;  // "Sho&w Contours"
    bool FileBox = false;       // "Levels from file": Min/max instead of the automatic range
    std::string FileBoxCaption = "Levels from file"; // "Range defined by user" after an edit
    bool IPplus = true;         // "positive IP"
    std::string AB_2 = "R, m";                       // depth-axis caption
    std::string RokStr = "Rho_a, [OHm m]";           // legend caption, resistivity
    std::string IPname = "mV/V";                     // legend caption, chargeability
    std::string Pseudo = "Pseudo cross-section";     // title, resistivity
    std::string PseudoIP = "IP pseudo cross-section";// title, chargeability
    std::string LevelFileName = "No file";           // caption of lbFile
    std::string EditMin1, EditMax1;                  // texts of the range edits
    // scale slots 8 ("Difference (+/-)") and 9 ("IP maximum"): checked means automatic
    bool DifBox = true;
    float DifRange = 50;        // half-width of difference sections when DifBox is unchecked
    bool IPbox = true;
    QFont Font = defaultSectionFont(); // FontBtn's font: the font of all section texts
};

extern tSectionGlobals SectGlobals;
extern tSectionControls SectControls;

// Back to the start state of the program (tests).
void resetSectionOptions();

// Settings section "SectionOptions": every key in the file's order with its
// default on reading; ReadOption then commits the check boxes into the
// globals and takes Ro_Min/Ro_Max into Min/max when they are numbers > 0.
void ReadSectionOptions(const IniFile &ini);
void SaveSectionOptions(IniFile &ini);
// The check boxes RightAxisB, BottomAxis, ColorScale, LeftAxisB, TitleBox
// and FileNamesB into RightAxis, Pickets, Legend, LeftAxis, KeyTitle and
// KeyFileNames (the settings reading and OK).
void CommitSectionBoxes();

// "FontHeight": the font's pixel size as a negative (character) height; a
// font given in points counts at 96 dots per inch.
int sectionFontHeight(const QFont &f);
// A height from the settings: its magnitude becomes the pixel size; 0 or
// above MaxSectionFontHeight leaves the font as it is.
void setSectionFontHeight(QFont &f, long height);
