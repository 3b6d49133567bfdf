#include "datamodel/SettingsSections.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>

#include "datamodel/IPwindows.h"
#include "platform/IniFile.h"

namespace {

// A key of a section kept until its window exists: an integer (Booleans as
// 1 and 0) or a text, with its start value.
struct tKeptKey
{
    // Chooses readInteger over readString and decides which of the two defaults is used.
    const char *key;
    bool integer;
    long intDefault;
    const char *textDefault;
};

// A section whose window is not built yet: its keys as read, written back.
tSettingsSection keptSection(const char *name, int order, std::vector<tKeptKey> keys)
{
    // Shared pointers let every copy of the section, including the copies settingsSections hands
    // out, see the same map, so a save writes what an earlier read stored.
    auto values = std::make_shared<std::map<std::string, std::string>>();
    auto list = std::make_shared<std::vector<tKeptKey>>(std::move(keys));
    auto startValues = [values, list] {
        values->clear();
        for (const tKeptKey &k : *list)
            (*values)[k.key] = k.integer ? std::to_string(k.intDefault) : std::string(k.textDefault);
    };
    // Filled before any read, so a save without a read writes the start values.
    startValues();
    tSettingsSection s;
    s.name = name;
    s.order = order;
    s.read = [values, list, name = std::string(name)](const IniFile &ini) {
        for (const tKeptKey &k : *list)
            (*values)[k.key] = k.integer ? std::to_string(ini.readInteger(name, k.key, k.intDefault))
                                         : ini.readString(name, k.key, k.textDefault);
    };
    s.save = [values, list, name = std::string(name)](IniFile &ini) {
        // Every listed key is written, so a key missing from the file appears with its start
        // value.
        for (const tKeptKey &k : *list)
            ini.writeString(name, k.key, (*values)[k.key]);
    };
    return s;
}

std::vector<tSettingsSection> defaults()
{
    std::vector<tSettingsSection> out;
    // The orders 10, 20, 30 and 40 give the sections their place in the file.
    out.push_back(keptSection("Median", 10,
                              {{"TypeWindow1d", true, 0, ""},
                               {"Window1d", true, 15, ""},
                               {"TypeWindowC", true, 0, ""},
                               {"WindowC", true, 7, ""},
                               {"TypeWindowP", true, 0, ""},
                               {"WindowP", true, 5, ""},
                               {"TypeWindowR", true, 0, ""},
                               {"TypeAreaR", true, 0, ""},
                               {"WindowX", true, 5, ""},
                               {"WindowY", true, 1, ""}}));
    out.push_back(keptSection("MedianIP", 20,
                              {{"TypeWindowR", true, 0, ""},
                               {"TypeAreaR", true, 0, ""},
                               {"WindowX", true, 5, ""},
                               {"WindowY", true, 3, ""}}));
    out.push_back(keptSection("SectionOptions", 30,
                              {{"LeftAxis", true, 1, ""},
                               {"RightAxis", true, 0, ""},
                               {"BottomAxis", true, 1, ""},
                               {"TitleBox", true, 0, ""},
                               {"FileNamesB", true, 0, ""},
                               {"AB_2", false, 0, "R, m"},
                               {"Pseudo", false, 0, "Pseudo cross-section"},
                               {"PseudoIP", false, 0, "IP pseudo cross-section"},
                               {"RokStr", false, 0, "Rho_a, [OHm m]"},
                               {"IPname", false, 0, "Etta_a, [mV/V]"},
                               {"Level file name", false, 0, "No file"},
                               {"LevelsInFileB", true, 0, ""},
                               {"Ro_Min", false, 0, ""},
                               {"Ro_Max", false, 0, ""},
                               {"ScaleIndex", true, 0, ""},
                               {"FontHeight", true, -11, ""},
                               {"PositiveIP", true, 1, ""}}));
    tSettingsSection ip;
    ip.name = IPOptionsSection;
    ip.order = 40;
    ip.read = [](const IniFile &ini) {
        // Errors are handled here, not in readSettingsSections: IPOptions is reset, its times are
        // recalculated, and only then are the windows kept for opening.
        try {
            IPOptions.ReadOption(ini);
        } catch (const std::exception &) {
            // A section that cannot be taken leaves the start values.
            IPOptions = tIPOptions();
            IPOptions.CalculateIPtimes();
            keepIPWindowsForOpen();
        }
    };
    ip.save = [](IniFile &ini) { IPOptions.SaveOption(ini); };
    out.push_back(ip);
    return out;
}

std::vector<tSettingsSection> &registry()
{
    // Built from defaults() on the first call only.
    static std::vector<tSettingsSection> list = defaults();
    return list;
}

} // namespace

void registerSettingsSection(tSettingsSection s)
{
    auto &list = registry();
    // A replacement takes the old entry's slot before the re-sort.
    auto it = std::find_if(list.begin(), list.end(), [&](const tSettingsSection &e) { return e.name == s.name; });
    if (it != list.end())
        *it = std::move(s);
    else
        list.push_back(std::move(s));
    // A stable sort keeps entries of equal order in the order they were registered.
    std::stable_sort(list.begin(), list.end(),
                     [](const tSettingsSection &a, const tSettingsSection &b) { return a.order < b.order; });
}

void restoreDefaultSettingsSection(const std::string &name)
{
    auto &list = registry();
    // Every entry of the name is dropped. The re-registered default has fresh maps holding start
    // values, so whatever the window had stored is not kept, and a name without a default stays
    // dropped.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const tSettingsSection &e) { return e.name == name; }),
               list.end());
    for (tSettingsSection &d : defaults())
        if (d.name == name)
            registerSettingsSection(std::move(d));
}

// Returns a copy, so a callback that registers or restores sections does not disturb a loop
// walking this list.
std::vector<tSettingsSection> settingsSections() { return registry(); }

void readSettingsSections(const IniFile &ini)
{
    for (const tSettingsSection &s : settingsSections()) {
        if (!s.read)
            continue;
        try {
            // An exception stops only this section; the sections after it are still read.
            s.read(ini);
        } catch (const std::exception &) {
            // A section the window cannot take leaves its start values.
        }
    }
}

void readSettingsSections(const std::string &path) { readSettingsSections(IniFile(path)); }

void saveSettingsSections(IniFile &ini)
{
    for (const tSettingsSection &s : settingsSections())
        if (s.save)
            s.save(ini);
}

void saveSettingsSections(const std::string &path)
{
    // Loads the existing file first, so the keys of the main window's sections and any other
    // sections survive the single save.
    IniFile ini(path);
    saveSettingsSections(ini);
    ini.save(path);
}
