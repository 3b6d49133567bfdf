#pragma once
// The sections of the settings file that belong to windows other than the
// main window, in the file's order. Start-up reads them after the main
// window's own sections and the close writes them after those, walking this
// list. The file is read once and written once: every section reads from
// and writes into the same IniFile, so that the close replaces the file in
// one safe write (all of it new or, when that fails, all of it as it was).
//
// A window registers its read and save functions under its section's name
// when it is created (replacing the default entry of that name) and puts
// the default back when it goes. The default entries keep a section's keys
// as the file has them and give the missing ones their start values, so the
// file always carries every section, also of windows that are not built.
//
// The orders: the resistivity filter's "Median" 10, "MedianIP" 20,
// "SectionOptions" 30, the IP parameters' "IPProOptions" 40.

#include <functional>
#include <string>
#include <vector>

class IniFile;

struct tSettingsSection
{
    std::string name;                           // the section's name in the file
    int order = 0;                              // its place in the file's order
    std::function<void(const IniFile &)> read;
    std::function<void(IniFile &)> save;
};

// Adds the section, or replaces the one of the same name.
void registerSettingsSection(tSettingsSection s);
// Puts the default entry of that name back (or drops a section without one).
void restoreDefaultSettingsSection(const std::string &name);
// The sections, in the file's order.
std::vector<tSettingsSection> settingsSections();

// Each section reads from the settings (a missing file gives defaults); a
// section that fails keeps its start values.
void readSettingsSections(const IniFile &ini);
void readSettingsSections(const std::string &path);
// Each section in turn writes itself into the settings.
void saveSettingsSections(IniFile &ini);
// The file at path read, every section written into it, and saved once.
// Throws IoError (safewrite::WriteError) when the file cannot be written.
void saveSettingsSections(const std::string &path);
