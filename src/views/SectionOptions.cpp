/*
 * Holds the section views' two option sets as globals and moves them to and from the settings.
 * Reading fills SectControls key by key with defaults, then copies the check boxes and any
 * positive user range into SectGlobals. Saving writes the same keys back from SectControls, plus
 * the scale choice from Vari.Options. The font height travels as a negative pixel count, converted
 * by sectionFontHeight and setSectionFontHeight.
 */
#include "views/SectionOptions.h"

#include <cmath>
#include <cstdlib>

#include "datamodel/Vari.h"
#include "platform/IniFile.h"

tSectionGlobals SectGlobals;
tSectionControls SectControls;

void resetSectionOptions()
{
    // Value-initialising both structs restores every member default, including the 11-pixel
    // default font.
    SectGlobals = tSectionGlobals{};
    SectControls = tSectionControls{};
}

QFont defaultSectionFont()
{
    QFont f;
    f.setPixelSize(DefaultSectionFontHeight);
    return f;
}

int sectionFontHeight(const QFont &f)
{
    int px = f.pixelSize();
    if (px <= 0) // a font given in points: its pixels at the screen's 96 dots per inch
        px = static_cast<int>(std::lround(f.pointSizeF() * 96.0 / 72.0));
    // The result is negative so the settings store a character height. A 12-point font gives
    // lround(12 * 96 / 72) = 16, stored as -16; a font with neither size set falls back to -11.
    return px > 0 ? -px : -DefaultSectionFontHeight;
}

void setSectionFontHeight(QFont &f, long height)
{
    // Negative heights are character heights, positive ones cell heights;
    // both become the pixel size. 0 or a size no font has keeps the font.
    const long px = std::labs(height);
    // For example, -16 and 16 both set 16 pixels, while 0 or 250 leave the font unchanged.
    if (px >= 1 && px <= MaxSectionFontHeight)
        f.setPixelSize(static_cast<int>(px));
}

void CommitSectionBoxes()
{
    // The names differ between the two sets: BottomAxis feeds Pickets, ColorScale feeds Legend and
    // TitleBox feeds KeyTitle.
    SectGlobals.RightAxis = SectControls.RightAxisB;
    SectGlobals.Pickets = SectControls.BottomAxis;
    SectGlobals.Legend = SectControls.ColorScale;
    SectGlobals.LeftAxis = SectControls.LeftAxisB;
    SectGlobals.KeyTitle = SectControls.TitleBox;
    SectGlobals.KeyFileNames = SectControls.FileNamesB;
}

void ReadSectionOptions(const IniFile &ini)
{
    const std::string s = SectionOptionsSection;
    tSectionControls &c = SectControls;
    c.LeftAxisB = ini.readBool(s, "LeftAxis", true);
    c.RightAxisB = ini.readBool(s, "RightAxis", false);
    c.BottomAxis = ini.readBool(s, "BottomAxis", true);
    c.TitleBox = ini.readBool(s, "TitleBox", false);
    c.FileNamesB = ini.readBool(s, "FileNamesB", false);
    c.AB_2 = ini.readString(s, "AB_2", "R, m");
    c.Pseudo = ini.readString(s, "Pseudo", "Pseudo cross-section");
    c.PseudoIP = ini.readString(s, "PseudoIP", "IP pseudo cross-section");
    c.RokStr = ini.readString(s, "RokStr", "Rho_a, [OHm m]");
    c.IPname = ini.readString(s, "IPname", "Etta_a, [mV/V]");
    c.LevelFileName = ini.readString(s, "Level file name", "No file");
    c.FileBox = ini.readBool(s, "LevelsInFileB", false);
    c.EditMin1 = ini.readString(s, "Ro_Min", "");
    c.EditMax1 = ini.readString(s, "Ro_Max", "");
    // Two choices only: anything else is the linear scale.
    const long scale = ini.readInteger(s, "ScaleIndex", 0);
    Vari.Options.ScaleIndex = scale == 1 ? 1 : 0;
    // The current font height is the default, so a missing key leaves the font as it is.
    setSectionFontHeight(c.Font, ini.readInteger(s, "FontHeight", sectionFontHeight(c.Font)));
    c.IPplus = ini.readBool(s, "PositiveIP", true);

    // The user's range only from positive numbers.
    float v = 0;
    // A text StrToReal rejects, or a value at or below zero, keeps the previous Min; the same
    // holds for max below.
    if (StrToReal(c.EditMin1, v) && v > 0)
        SectGlobals.Min = v;
    if (StrToReal(c.EditMax1, v) && v > 0)
        SectGlobals.max = v;
    // This runs last so the globals follow the check boxes just read.
    CommitSectionBoxes();
}

void SaveSectionOptions(IniFile &ini)
{
    const std::string s = SectionOptionsSection;
    const tSectionControls &c = SectControls;
    ini.writeBool(s, "LeftAxis", c.LeftAxisB);
    ini.writeBool(s, "RightAxis", c.RightAxisB);
    ini.writeBool(s, "BottomAxis", c.BottomAxis);
    ini.writeBool(s, "TitleBox", c.TitleBox);
    ini.writeBool(s, "FileNamesB", c.FileNamesB);
    ini.writeString(s, "AB_2", c.AB_2);
    ini.writeString(s, "Pseudo", c.Pseudo);
    ini.writeString(s, "PseudoIP", c.PseudoIP);
    ini.writeString(s, "RokStr", c.RokStr);
    ini.writeString(s, "IPname", c.IPname);
    ini.writeString(s, "Level file name", c.LevelFileName);
    ini.writeBool(s, "LevelsInFileB", c.FileBox);
    ini.writeString(s, "Ro_Min", c.EditMin1);
    ini.writeString(s, "Ro_Max", c.EditMax1);
    // The scale choice is stored in this section although it lives in Vari.Options rather than
    // SectControls.
    ini.writeInteger(s, "ScaleIndex", Vari.Options.ScaleIndex);
    ini.writeInteger(s, "FontHeight", sectionFontHeight(c.Font));
    ini.writeBool(s, "PositiveIP", c.IPplus);
}
