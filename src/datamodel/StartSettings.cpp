#include "datamodel/StartSettings.h"

#include <cstdint>
#include <limits>

#include "platform/IniFile.h"

namespace {

// A 32-bit integer key; anything outside that range gives def.
long readInt32(const IniFile &ini, const char *section, const char *key, long def)
{
    long v = ini.readInteger(section, key, def);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return def;
    return v;
}

// An unsigned key of the given width; anything outside gives def.
long readUnsigned(const IniFile &ini, const char *section, const char *key, long def, long max)
{
    long v = ini.readInteger(section, key, def);
    return (v < 0 || v > max) ? def : v;
}

// Booleans: any non-zero integer is true; a text that is no number gives def.
bool readFlag(const IniFile &ini, const char *section, const char *key, bool def)
{
    return ini.readInteger(section, key, def ? 1 : 0) != 0;
}

} // namespace

bool usableExtension(const std::string &ext)
{
    if (ext.size() < 2 || ext.size() > 8 || ext[0] != '.')
        return false;
    for (char c : ext.substr(1))
        if (c == '*' || c == '?' || c == ';' || c == '|' || c == '(' || c == ')' || c == ' ' || c == '.' ||
            c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32)
            return false;
    return true;
}

tMainSettings readMainSettings(const IniFile &ini, const std::string &pathToExe, const std::string &res2dInvExt,
                               bool dataPointsOn, const std::string &gsLine)
{
    tMainSettings s;
    (void)ini.readInteger("Version", "nVersion", 0); // read and not used

    s.initialDir = ini.readString("OpenDialog", "InitialDir", pathToExe);
    const long fi = ini.readInteger("OpenDialog", "FilterIdex", 0);
    s.filterIndex = (fi >= 0 && fi <= 15) ? static_cast<int>(fi) : 0;
    const std::string ext = ini.readString("OpenDialog", "Res2dInvExt", res2dInvExt);
    if (ext != res2dInvExt && usableExtension(ext))
        s.res2dInvExt = ext;

    s.Min_IP = static_cast<float>(readInt32(ini, "IP", "Min_IP", -100));
    s.Max_IP = static_cast<float>(readInt32(ini, "IP", "Max_IP", 100));
    s.Min_Ro = static_cast<float>(static_cast<double>(readInt32(ini, "Ro", "Min_Ro", 0)) / 1000.0);
    s.Max_Ro = static_cast<float>(readInt32(ini, "Ro", "Max_Ro", 1000000));
    // A pair that contradicts itself (a lower limit above the upper one, an
    // upper resistivity limit that takes no resistivity) falls back to the
    // pair's defaults, like a value out of range.
    if (s.Min_IP > s.Max_IP) {
        s.Min_IP = -100;
        s.Max_IP = 100;
    }
    if (!(s.Max_Ro > 0) || s.Min_Ro > s.Max_Ro) {
        s.Min_Ro = 0;
        s.Max_Ro = 1e6f;
    }

    // Restored from the keys they are written under.
    s.modelRefinement = readFlag(ini, "Options", "Model_refinement", true);
    s.removeIPdecay = readFlag(ini, "Options", "Save_decay", false);
    s.dataPointsOn = readFlag(ini, "Options", "Datapoints_On_Off", dataPointsOn);

    // Any other value changes nothing.
    const long pd = readUnsigned(ini, "Options", "PoleDipole", 0, 0xFFFF);
    if (pd >= 0 && pd <= 2)
        s.poleDipole = static_cast<int>(pd);
    const long as = readUnsigned(ini, "Options", "Assym", 0, 0xFFFF);
    if (as >= 0 && as <= 3)
        s.asymmetric = static_cast<int>(as);

    // Only the widths the "Interpolation" submenu offers are taken.
    const long ksp = readUnsigned(ini, "Options", "Interpolation", -1, 0xFF);
    if (ksp == 1 || ksp == 2 || ksp == 3 || ksp == 100)
        s.ksp = static_cast<std::uint8_t>(ksp);

    s.gsLine = ini.readString("Geosoft", "Line", gsLine).substr(0, 60);

    // Recent folders: at most the list's length, no empty or repeated entry.
    const long count = readUnsigned(ini, "HistoryList", "HistoryCount", 0, 0xFFFF);
    for (long i = 0; i < count && static_cast<int>(s.history.size()) < SettingsHistoryMax; ++i) {
        const std::string h = ini.readString("HistoryList", "H" + std::to_string(i), "");
        bool known = false;
        for (const std::string &k : s.history)
            known = known || k == h;
        if (!h.empty() && !known)
            s.history.push_back(h);
    }

    s.keyTopo = readInt32(ini, "Res2dInv", "KeyTopo", 2) == 1 ? 1 : 2;
    std::string cap = ini.readString("Res2dInv", "IPcaption", "msec");
    const std::size_t amp = cap.find('&');
    if (amp != std::string::npos)
        cap.erase(amp, 1);
    s.ipCaption = cap;

    const long segm = readUnsigned(ini, "MultiNode", "Index", 0, 0xFFFF);
    s.segmLengthIndex = (segm >= 0 && segm <= 4) ? static_cast<int>(segm) : 0;
    return s;
}
