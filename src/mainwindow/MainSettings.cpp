// The settings file tolvane.ini beside the executable: read once at
// start-up after every window exists, written when the main window closes.
// The main window owns the sections "Version", "OpenDialog", "IP", "Ro",
// "Options", "Geosoft", "HistoryList", "Res2dInv" and "MultiNode"; the
// other windows' sections follow in the file's order (the list of
// datamodel/SettingsSections.h). The file is read once, and written once,
// whole, through the safe write: a close that cannot write it leaves every
// byte of the old file and says so.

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
#include "datamodel/StartSettings.h"
#include "datamodel/Vari.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainInternal.h"
#include "platform/IniFile.h"
#include "platform/Prompter.h"
#include "platform/RangeError.h"
#include "platform/SafeWrite.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"
#include "table/multinodes.h"
#include "ui/GuiCommon.h"

using gui::ls;
using gui::pathBytes;
using gui::pathText;
using gui::qs;

namespace {

constexpr long kVersion = 5;

const char *const kMainSections[] = {"Version", "OpenDialog", "IP", "Ro", "Options",
                                     "HistoryList", "Geosoft", "Res2dInv", "MultiNode"};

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
    const tMainSettings s =
        readMainSettings(ini, Vari.PathToExe, Vari.Res2dInvExt, DatapointsOnOff1->isChecked(), Vari.GSline);

    OpenInitialDir = pathText(s.initialDir);
    OpenFilterIndex = s.filterIndex;
    if (s.res2dInvExt)
        ChangeFilter(*s.res2dInvExt);

    opt.Min_IP = s.Min_IP;
    opt.Max_IP = s.Max_IP;
    opt.Min_Ro = s.Min_Ro;
    opt.Max_Ro = s.Max_Ro;
    emit views().optionsChanged();   // the table window's Min_IPEdit, Max_IPEdit, Min_RoEdit, Max_RoEdit

    Modelrefinement1->setChecked(s.modelRefinement);
    RemoveIPdecay1->setChecked(s.removeIPdecay);
    DatapointsOnOff1->setChecked(s.dataPointsOn);

    if (s.poleDipole) {
        switch (*s.poleDipole) {
        case 0: PD_MN->setChecked(true); opt.PoleDipoleRef = tPoleDipoleRef::MN; break;
        case 1: PD_Center->setChecked(true); opt.PoleDipoleRef = tPoleDipoleRef::Center; break;
        default: PD_A->setChecked(true); opt.PoleDipoleRef = tPoleDipoleRef::A; break;
        }
    }
    if (s.asymmetric) {
        switch (*s.asymmetric) {
        case 0: Poledipolefromassym1->setChecked(true); opt.Asymmetrical = tAsymmetric::Gradient; break;
        case 1: Gradientarray1->setChecked(true); opt.Asymmetrical = tAsymmetric::Gradient2; break;
        case 2: ForceDipoledipole1->setChecked(true); opt.Asymmetrical = tAsymmetric::ForceDipoleDipole; break;
        default: ForcePD1->setChecked(true); opt.Asymmetrical = tAsymmetric::ForcePD; break;
        }
    }
    Poledipolefromassym1Click();
    Vari.KeyNW = Poledipolefromassym1->isChecked() || ForcePD1->isChecked();
    Vari.KeyGradient = Gradientarray1->isChecked();

    const long ksp = s.ksp ? *s.ksp : opt.Ksp;
    for (QAction *a : {aKsp1, aKsp2, aKsp3, aKsp100})
        if (tagOf(a) == ksp) {
            opt.Ksp = static_cast<std::uint8_t>(ksp);
            a->setChecked(true);
        }

    Vari.GSline = s.gsLine;

    HistoryList.clear();
    for (const std::string &h : s.history) {
        const QString f = pathText(h);
        if (!HistoryList.contains(f))
            HistoryList.append(f);
    }
    // An empty head entry lets the menus offer every stored folder (an
    // entry that is no folder is dropped there).
    MakeReopenMenu(QString());
    if (!HistoryList.isEmpty() && HistoryList.first().isEmpty())
        HistoryList.removeFirst();

    Vari.KeyTopo = s.keyTopo;
    SetKeyTopo();
    const QString cap = qs(s.ipCaption);
    if (cap == QLatin1String("msec")) {
        msec1->setChecked(true);
    } else if (cap == QLatin1String("%")) {
        Percent1->setChecked(true);
    } else {
        // A unit of the user's own lives in the "mV/V" item.
        mVV1->setText(cap.isEmpty() ? QStringLiteral("mV/V") : cap);
        mVV1->setChecked(true);
    }

    SegmLengthIndex = s.segmLengthIndex;
    SetSegmLengthItem(SegmLengthIndex);   // "Off": multinodes off (0)

    // The other windows' sections, in the file's order.
    readSettingsSections(ini);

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
        saveSettingsSections(ini);
        ini.save(p);
    } catch (const safewrite::WriteError &e) {
        // Said once; the close goes on all the same.
        prompter().message("The settings could not be saved: the file " + fileNameText(p) + " cannot be written (" +
                               e.reason + ")." + safewrite::keptText(e.existed),
                           Prompter::Warning);
    } catch (const IoError &) {
        prompter().message("The settings could not be saved: the file " + fileNameText(p) + " cannot be written",
                           Prompter::Warning);
    }
}
