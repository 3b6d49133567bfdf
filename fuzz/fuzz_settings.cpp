// The settings file tolvane.ini: the file parsed (IniFile), the main
// window's sections read into their values and every registered section
// read into the model, as start-up does.
#include <filesystem>

#include "FuzzSupport.h"
#include "datamodel/IPwindows.h"
#include "datamodel/SettingsSections.h"
#include "datamodel/StartSettings.h"
#include "datamodel/Vari.h"
#include "platform/IniFile.h"

TOLVANE_FUZZ_HARNESS(settings)
{
    const std::string path =
        fuzz::writeFile("tolvane.ini", std::string(reinterpret_cast<const char *>(data), size));
    fuzz::BytePrompter p(data, size);
    try {
        IniFile ini(path);
        const tMainSettings s = readMainSettings(ini, Vari.PathToExe, Vari.Res2dInvExt, true, Vari.GSline);
        fuzz::expect(s.filterIndex >= 0 && s.filterIndex <= 15, "filter index outside 0..15");
        fuzz::expect(!s.res2dInvExt || usableExtension(*s.res2dInvExt), "an extension the filters cannot carry");
        fuzz::expect(static_cast<int>(s.history.size()) <= SettingsHistoryMax, "more recent folders than the list holds");
        for (const std::string &h : s.history)
            fuzz::expect(!h.empty(), "an empty recent folder");
        fuzz::expect(s.keyTopo == 1 || s.keyTopo == 2, "topography option outside 1, 2");
        fuzz::expect(s.segmLengthIndex >= 0 && s.segmLengthIndex <= 4, "segment length index outside 0..4");
        fuzz::expect(s.gsLine.size() <= 60, "Geosoft line longer than 60 characters");
        fuzz::expect(!s.ksp || *s.ksp == 1 || *s.ksp == 2 || *s.ksp == 3 || *s.ksp == 100, "interpolation width");
        readSettingsSections(path);
        fuzz::expect(IPOptions.TimeIndex >= 0 && IPOptions.TimeIndex <= 5 && IPOptions.TypeIndex >= 0 &&
                         IPOptions.TypeIndex <= 3,
                     "IP options outside their choices");
        // What the close writes reads back the same.
        IniFile back;
        back.parse(ini.text());
        fuzz::expect(back.text() == ini.text(), "the settings file does not read back as written");
    } catch (const std::exception &x) {
        fuzz::fail(std::string("an error escaped the settings: ") + x.what(), &p);
    }
    // The sections' kept values go back to their start values too.
    for (const tSettingsSection &sec : settingsSections())
        restoreDefaultSettingsSection(sec.name);
    fuzz::resetAll();
    return 0;
}
