// The settings file tolvane.ini beside the executable: read once at
// start-up after every window exists, written when the main window closes.
// The main window owns the sections "Version", "OpenDialog", "IP", "Ro",
// "Options", "Geosoft", "HistoryList", "Res2dInv" and "MultiNode"; the
// other windows' sections follow in the file's order (the list of
// datamodel/SettingsSections.h), each opening the file by itself.

#include <QAction>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>

#include "datamodel/IPwindows.h"
#include "datamodel/Notify.h"
#include "datamodel/SettingsSections.h"
#include "datamodel/Vari.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainInternal.h"
#include "platform/IniFile.h"
#include "platform/Prompter.h"
#include "platform/RangeError.h"
#include "platform/TextFile.h"

using mainwindow::ls;
using mainwindow::qs;

namespace {

// File names as the core opens them (the file system's bytes) and back.
std::string pathBytes(const QString &s) { return QFile::encodeName(s).toStdString(); }
QString pathText(const std::string &s) { return QFile::decodeName(QByteArray::fromStdString(s)); }

constexpr long kVersion = 5;
constexpr int kHistoryMax = 8;

const char *const kMainSections[] = {"Version", "OpenDialog", "IP", "Ro", "Options",
                                     "HistoryList", "Geosoft", "Res2dInv", "MultiNode"};

// Segment-length items of the table window's choice, in order.
const char *const kSegmItems[5] = {"16", "24", "13", "18", "Off"};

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

// Nearest integer, halves to the even neighbour, kept in the 32-bit range.
long roundLimit(double v)
{
    if (std::isnan(v))
        return 0;
    double r = std::nearbyint(v);
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (r < lo)
        r = lo;
    if (r > hi)
        r = hi;
    return static_cast<long>(r);
}

// An extension that the filters can carry: a dot, then up to seven
// characters that are no pattern or separator characters.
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

// The read-only attribute of a file: no write permission for its owner.
bool isReadOnlyFile(const QString &path)
{
    QFileInfo fi(path);
    return fi.exists() && !(fi.permissions() & QFileDevice::WriteOwner);
}

bool isMainSection(const std::string &name)
{
    for (const char *s : kMainSections)
        if (QString::fromLatin1(s).compare(qs(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The sections of the other windows in the file as it is, put after the
// main window's own (the main window's sections are always written anew,
// in their order, first).
void keepOtherSections(const std::string &path, IniFile &ini)
{
    std::string text;
    try {
        text = textfile::readAll(path);
    } catch (const IoError &) {
        return;   // no file yet
    }
    IniFile old;
    old.parse(text);
    for (const std::string &raw : textfile::splitLines(text)) {
        QString line = qs(raw).trimmed();
        if (!line.startsWith(QLatin1Char('[')) || !line.endsWith(QLatin1Char(']')))
            continue;
        const std::string name = ls(line.mid(1, line.size() - 2).trimmed());
        if (isMainSection(name) || ini.hasSection(name))
            continue;
        for (const std::string &key : old.keys(name))
            ini.writeString(name, key, old.readString(name, key, ""));
    }
}

} // namespace

QString TMain::IniFileName() { return pathText(Vari.PathToExe) + QStringLiteral("/tolvane.ini"); }

// ------------------------------------------------------------------- read

void TMain::ReadIniFile()
{
    const QString path = IniFileName();
    IniFile ini(pathBytes(path));   // a missing file reads as all defaults
    tOptions &opt = Vari.Options;

    (void)ini.readInteger("Version", "nVersion", 0); // read and not used

    OpenInitialDir = pathText(ini.readString("OpenDialog", "InitialDir", Vari.PathToExe));
    long fi = ini.readInteger("OpenDialog", "FilterIdex", 0);
    OpenFilterIndex = (fi >= 0 && fi <= 15) ? static_cast<int>(fi) : 0;
    std::string ext = ini.readString("OpenDialog", "Res2dInvExt", Vari.Res2dInvExt);
    if (ext != Vari.Res2dInvExt && usableExtension(ext))
        ChangeFilter(ext);

    opt.Min_IP = static_cast<float>(readInt32(ini, "IP", "Min_IP", -100));
    opt.Max_IP = static_cast<float>(readInt32(ini, "IP", "Max_IP", 100));
    opt.Min_Ro = static_cast<float>(static_cast<double>(readInt32(ini, "Ro", "Min_Ro", 0)) / 1000.0);
    opt.Max_Ro = static_cast<float>(readInt32(ini, "Ro", "Max_Ro", 1000000));
    emit views().optionsChanged();   // the table window's Min_IPEdit, Max_IPEdit, Min_RoEdit, Max_RoEdit

    // Restored from the keys they are written under.
    Modelrefinement1->setChecked(readFlag(ini, "Options", "Model_refinement", true));
    RemoveIPdecay1->setChecked(readFlag(ini, "Options", "Save_decay", false));
    DatapointsOnOff1->setChecked(readFlag(ini, "Options", "Datapoints_On_Off", DatapointsOnOff1->isChecked()));

    switch (readUnsigned(ini, "Options", "PoleDipole", 0, 0xFFFF)) {
    case 0: PD_MN->setChecked(true); opt.PoleDipoleRef = tPoleDipoleRef::MN; break;
    case 1: PD_Center->setChecked(true); opt.PoleDipoleRef = tPoleDipoleRef::Center; break;
    case 2: PD_A->setChecked(true); opt.PoleDipoleRef = tPoleDipoleRef::A; break;
    default: break;   // any other value changes nothing
    }
    switch (readUnsigned(ini, "Options", "Assym", 0, 0xFFFF)) {
    case 0: Poledipolefromassym1->setChecked(true); opt.Asymmetrical = tAsymmetric::Gradient; break;
    case 1: Gradientarray1->setChecked(true); opt.Asymmetrical = tAsymmetric::Gradient2; break;
    case 2: ForceDipoledipole1->setChecked(true); opt.Asymmetrical = tAsymmetric::ForceDipoleDipole; break;
    case 3: ForcePD1->setChecked(true); opt.Asymmetrical = tAsymmetric::ForcePD; break;
    default: break;
    }
    Poledipolefromassym1Click();
    Vari.KeyNW = Poledipolefromassym1->isChecked() || ForcePD1->isChecked();
    Vari.KeyGradient = Gradientarray1->isChecked();

    // Only the widths the "Interpolation" submenu offers are taken.
    long ksp = readUnsigned(ini, "Options", "Interpolation", opt.Ksp, 0xFF);
    for (QAction *a : {aKsp1, aKsp2, aKsp3, aKsp100})
        if (tagOf(a) == ksp) {
            opt.Ksp = static_cast<std::uint8_t>(ksp);
            a->setChecked(true);
        }

    Vari.GSline = ini.readString("Geosoft", "Line", Vari.GSline).substr(0, 60);

    // Recent folders: at most the list's length, no empty or repeated entry.
    long count = readUnsigned(ini, "HistoryList", "HistoryCount", 0, 0xFFFF);
    HistoryList.clear();
    for (long i = 0; i < count && HistoryList.size() < kHistoryMax; ++i) {
        QString h = pathText(ini.readString("HistoryList", "H" + std::to_string(i), ""));
        if (!h.isEmpty() && !HistoryList.contains(h))
            HistoryList.append(h);
    }
    // An empty head entry lets the menus offer every stored folder.
    MakeReopenMenu(QString());
    if (!HistoryList.isEmpty() && HistoryList.first().isEmpty())
        HistoryList.removeFirst();

    Vari.KeyTopo = readInt32(ini, "Res2dInv", "KeyTopo", 2) == 1 ? 1 : 2;
    SetKeyTopo();
    QString cap = qs(ini.readString("Res2dInv", "IPcaption", "msec"));
    int amp = cap.indexOf(QLatin1Char('&'));
    if (amp >= 0)
        cap.remove(amp, 1);
    if (cap == QLatin1String("msec")) {
        msec1->setChecked(true);
    } else if (cap == QLatin1String("%")) {
        Percent1->setChecked(true);
    } else {
        // A unit of the user's own lives in the "mV/V" item.
        mVV1->setText(cap.isEmpty() ? QStringLiteral("mV/V") : cap);
        mVV1->setChecked(true);
    }

    long segm = readUnsigned(ini, "MultiNode", "Index", 0, 0xFFFF);
    SegmLengthIndex = (segm >= 0 && segm <= 4) ? static_cast<int>(segm) : 0;
    SegmLength = std::atoi(kSegmItems[SegmLengthIndex]);   // "Off" holds no number: multinodes off (0)

    // The other windows' sections, in the file's order.
    readSettingsSections(pathBytes(path));

    // Start-up clears a read-only attribute, so this run can write the file.
    QFileInfo info(path);
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        QFile::setPermissions(path, info.permissions() | QFileDevice::WriteOwner);
}

// ------------------------------------------------------------------ write

void TMain::SaveIniFile()
{
    const QString path = IniFileName();
    if (isReadOnlyFile(path)) {
        prompter().message(pathBytes(path) + " is Read-Only file", Prompter::Information);
        return;
    }
    const std::string p = pathBytes(path);
    IniFile ini;
    const tOptions &opt = Vari.Options;

    ini.writeInteger("Version", "nVersion", kVersion);
    ini.writeString("OpenDialog", "InitialDir", pathBytes(OpenInitialDir));
    ini.writeInteger("OpenDialog", "FilterIdex", OpenFilterIndex);
    ini.writeString("OpenDialog", "Res2dInvExt", Vari.Res2dInvExt);
    ini.writeInteger("IP", "Min_IP", roundLimit(opt.Min_IP));
    ini.writeInteger("IP", "Max_IP", roundLimit(opt.Max_IP));
    ini.writeInteger("Ro", "Min_Ro", roundLimit(static_cast<double>(opt.Min_Ro) * 1000.0));
    ini.writeInteger("Ro", "Max_Ro", roundLimit(opt.Max_Ro));
    ini.writeBool("Options", "Model_refinement", Modelrefinement1->isChecked());
    ini.writeBool("Options", "Save_decay", RemoveIPdecay1->isChecked());
    ini.writeBool("Options", "Datapoints_On_Off", DatapointsOnOff1->isChecked());
    ini.writeInteger("Options", "PoleDipole", PD_MN->isChecked() ? 0 : PD_Center->isChecked() ? 1 : 2);
    long assym = Poledipolefromassym1->isChecked() ? 0
                 : Gradientarray1->isChecked()     ? 1
                 : ForcePD1->isChecked()           ? 3
                 : ForceDipoledipole1->isChecked() ? 2
                                                   : 10;
    ini.writeInteger("Options", "Assym", assym);
    ini.writeInteger("Options", "Interpolation", opt.Ksp);
    ini.writeInteger("HistoryList", "HistoryCount", HistoryList.size());
    ini.writeString("Geosoft", "Line", Vari.GSline);
    for (int i = 0; i < HistoryList.size(); ++i)
        ini.writeString("HistoryList", "H" + std::to_string(i), pathBytes(HistoryList[i]));
    ini.writeInteger("Res2dInv", "KeyTopo", Vari.KeyTopo);
    QString cap = mVV1->isChecked() ? mVV1->text() : Percent1->isChecked() ? Percent1->text() : msec1->text();
    ini.writeString("Res2dInv", "IPcaption", ls(cap));
    ini.writeInteger("MultiNode", "Index", SegmLengthIndex);
    keepOtherSections(p, ini);
    try {
        ini.save(p);
        saveSettingsSections(p);
    } catch (const IoError &) {
        // Said once; the close goes on all the same.
        prompter().message("The settings could not be saved: the file " + p + " cannot be written",
                           Prompter::Warning);
    }
}
