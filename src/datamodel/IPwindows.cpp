/*
 * Holds the IP window presets and the operations on the data set's IP state. The global names
 * IPwindow, IPtimes, AllWindow and IPOptions are references into Vari.IP, so every function here
 * reads and writes that one state. Selecting a preset copies it into IPwindow and derives IPtimes.
 * MakeUserTime needs a reader to have filled IPwindow and nIPtimes first, then matches them to a
 * preset. ReadOption also copies the result into Vari.IPStart, which every later open begins from.
 */
#include "datamodel/IPwindows.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "datamodel/NumberFormat.h"
#include "platform/IniFile.h"

// Display names indexed by TimeIndex and TypeIndex.
const char *const IPTimeItems[NtimesSyscal + 1] = {"0.5", "1", "2", "4", "8", "User"};
const char *const IPTypeItems[NtypesSyscal + 1] = {"Arithmetic", "Semi-logarithmic", "Logarithmic", "Cole-cole"};

namespace {

// One preset: the delay and runs of (count, width).
tIPwindowSyscal preset(float delay, std::initializer_list<std::pair<int, float>> runs)
{
    // Builds entry 0 as the delay, then writes each run's width count times. Example: preset(60,
    // {{3, 40}}) gives 60, 40, 40, 40.
    tIPwindowSyscal w;
    w[0] = delay;
    long i = 1;
    for (const auto &[count, width] : runs)
        for (int k = 0; k < count; ++k)
            w[i++] = width; // checked: a run past TM 20 throws
    return w;
}

} // namespace

tAllWindow DefaultAllWindow()
{
    tAllWindow a;
    // 0.5 s
    a[0][0] = preset(60, {{3, 40}});
    a[0][1] = preset(40, {{1, 40}, {1, 80}, {1, 160}});
    a[0][2] = preset(160, {{1, 80}, {1, 180}});
    a[0][3] = preset(160, {{1, 80}, {1, 180}});
    // 1 s
    a[1][0] = preset(120, {{20, 40}});
    a[1][1] = preset(40, {{8, 20}, {6, 40}, {6, 80}});
    a[1][2] = preset(160, {{1, 120}, {1, 220}, {1, 420}});
    a[1][3] = preset(20, {{1, 10}, {5, 20}, {3, 30}, {3, 40}, {3, 50}, {2, 60}, {1, 70}, {1, 80}, {1, 90}});
    // 2 s
    a[2][0] = preset(240, {{20, 80}});
    a[2][1] = preset(40, {{6, 40}, {7, 80}, {7, 160}});
    a[2][2] = preset(160, {{1, 120}, {1, 220}, {1, 420}, {1, 820}});
    a[2][3] = preset(20, {{1, 20},  {3, 30},  {2, 40},  {1, 50},  {1, 60},  {1, 70},  {1, 80},
                          {1, 90},  {1, 100}, {1, 110}, {1, 120}, {1, 130}, {1, 140}, {1, 150},
                          {1, 160}, {1, 180}, {1, 200}});
    // 4 s
    a[3][0] = preset(480, {{20, 160}});
    a[3][1] = preset(160, {{8, 80}, {6, 160}, {6, 320}});
    a[3][2] = preset(160, {{1, 120}, {1, 220}, {1, 420}, {1, 820}, {1, 1620}});
    a[3][3] = preset(20, {{1, 40},  {1, 50},  {1, 60},  {1, 70},  {1, 80},  {1, 90},  {1, 100},
                          {1, 110}, {1, 120}, {1, 140}, {1, 160}, {1, 180}, {1, 200}, {1, 220},
                          {1, 250}, {1, 280}, {1, 320}, {1, 380}, {1, 450}, {1, 530}});
    // 8 s
    a[4][0] = preset(960, {{20, 320}});
    a[4][1] = preset(320, {{8, 160}, {6, 320}, {6, 640}});
    a[4][2] = preset(160, {{1, 120}, {1, 220}, {1, 420}, {1, 820}, {1, 1620}, {1, 3220}});
    a[4][3] = preset(20, {{1, 40},  {1, 60},  {1, 80},  {1, 100}, {1, 120}, {1, 150}, {1, 180},
                          {1, 220}, {1, 250}, {1, 280}, {1, 320}, {1, 360}, {1, 400}, {1, 450},
                          {1, 500}, {1, 580}, {1, 700}, {1, 850}, {1, 1010}, {1, 1180}});
    // User presets stay zero.
    return a;
}

// AllWindow is filled by the initializer and IPOptions by its defaults before the body runs, so
// the body can index the preset.
tIPWindows::tIPWindows() : AllWindow(DefaultAllWindow())
{
    // The dialog is created at start and selects its design choice (2 s,
    // Arithmetic), so the windows start as that preset.
    CopyToIPwindow(IPwindow, AllWindow[IPOptions.TimeIndex][IPOptions.TypeIndex]);
    CalcCentreTimes(IPwindow, IPtimes, nWindowsSyscal);
}

// These references bind to members of Vari.IP, so assigning a whole new value to Vari.IP, as
// resetIPwindows does, is seen through them.
tIPwindow &IPwindow = Vari.IP.IPwindow;
tIPwindow &IPtimes = Vari.IP.IPtimes;
tAllWindow &AllWindow = Vari.IP.AllWindow;
tIPOptions &IPOptions = Vari.IP.IPOptions;

void resetIPwindows()
{
    Vari.IP = tIPWindows();
    // The start state is reset along with the current one, so a later open also begins from the
    // program defaults.
    Vari.IPStart = Vari.IP;
}

void keepIPWindowsForOpen() { Vari.IPStart = Vari.IP; }

void CopyToIPwindow(tIPwindow &A, const tIPwindowSyscal &B)
{
    // Only entries 0..20 are copied; IPwindow entries above 20 keep their previous values.
    for (long i = 0; i <= nWindowsSyscal; ++i)
        A[i] = B[i];
}

void CopyToIPwindowSyscal(tIPwindowSyscal &A, const tIPwindow &B)
{
    for (long i = 0; i <= nWindowsSyscal; ++i)
        A[i] = B[i];
}

// Centre time of window i is the previous centre plus the two half-widths. Example: delay 240 and
// widths 80, 80 give 280 and 360. n is capped to the array's upper index.
void CalcCentreTimes(const tIPwindow &window, tIPwindow &times, int n)
{
    if (n > tIPwindow::high())
        n = static_cast<int>(tIPwindow::high());
    times[0] = window[0];
    if (n >= 1)
        times[1] = window[0] + window[1] / 2;
    for (long i = 2; i <= n; ++i)
        times[i] = times[i - 1] + window[i - 1] / 2 + window[i] / 2;
}

void CalcIPtime(tData1 &data, long nT1, long nT2)
{
    // An empty or out-of-range window span gives a chargeability of 0.
    if (nT1 < 1 || nT2 > nWindowsSyscal || nT1 > nT2) {
        data.Eta_A = 0;
        return;
    }
    const tTimeArray &windows = data.IPtime; // read only: nothing made for a reading without windows
    float sum = 0;
    // Weights each partial chargeability by its window width from the global IPwindow, so that
    // must describe this reading's windows.
    for (long i = nT1; i <= nT2; ++i)
        sum += windows[i] * IPwindow[i];
    // Span from the start of window nT1 to the end of window nT2. Example: centres 280 and 360
    // with widths 80 give 160, so values 10 and 6 give (800 + 480) / 160 = 8.
    const float span = IPtimes[nT2] + IPwindow[nT2] / 2 - IPtimes[nT1] + IPwindow[nT1] / 2;
    const float eta = span != 0 ? sum / span : 0.0f;
    data.Eta_A = std::isfinite(eta) ? eta : 0.0f;
}

// ------------------------------------------------------------ selection

namespace {
// Settings key of element i of a User preset: "T0".."T20".
std::string windowKey(long i)
{
    std::string k(1, 'T');
    k += std::to_string(i);
    return k;
}
} // namespace

void tIPOptions::select(int time, int type)
{
    // Rejects any index outside 0..5 or 0..3 before changing anything.
    if (time < 0 || time > NtimesSyscal || type < 0 || type > NtypesSyscal)
        throw RangeError("Range check error (IP preset " + std::to_string(time) + "," + std::to_string(type) + ")");
    TimeIndex = time;
    TypeIndex = type;
    CalculateIPtimes();
}

void tIPOptions::CalculateIPtimes() const
{
    CopyToIPwindow(IPwindow, AllWindow[TimeIndex][TypeIndex]);
    CalcCentreTimes(IPwindow, IPtimes, nWindowsSyscal);
}

void tIPOptions::MakeUserTime()
{
    // The file's window count is clamped to 0..20, the slots a preset has.
    long n = Vari.nIPtimes;
    if (n < 0)
        n = 0;
    if (n > nWindowsSyscal)
        n = nWindowsSyscal;
    // Widths past the file's count are zeroed, so the stored User preset holds only the file's
    // windows.
    for (long i = n + 1; i <= nWindowsSyscal; ++i)
        IPwindow[i] = 0;
    CopyToIPwindowSyscal(AllWindow[IPTimeUser][0], IPwindow);

    int time = IPTimeUser, type = 0;
    if (n >= 2) {
        bool found = false;
        // Search order is pulse time 0..4, then type 0..3; the first exact match of the delay and
        // widths 1..n wins, and User presets are never matched. Example: delay 240 with widths 80,
        // 80 (n = 2) matches 2 s Arithmetic.
        for (int t = 0; t < IPTimeUser && !found; ++t)
            for (int k = 0; k <= NtypesSyscal && !found; ++k) {
                const tIPwindowSyscal &p = AllWindow[t][k];
                bool same = true;
                for (long i = 0; i <= n && same; ++i)
                    same = p[i] == IPwindow[i];
                if (same) {
                    time = t;
                    type = k;
                    found = true;
                }
            }
    }
    TimeIndex = time;
    TypeIndex = type;
    // With a match, IPwindow becomes the full preset, so widths past n take the preset's values.
    CalculateIPtimes();
}

void tIPOptions::ReadOption(const IniFile &ini)
{
    // Missing keys give 2 s Arithmetic, and out-of-range values fall back to the same.
    long time = ini.readInteger(IPOptionsSection, "TimeIndex", 2);
    long type = ini.readInteger(IPOptionsSection, "TypeIndex", 0);
    if (time < 0 || time > NtimesSyscal)
        time = 2;
    if (type < 0 || type > NtypesSyscal)
        type = 0;
    TimeIndex = static_cast<int>(time);
    TypeIndex = static_cast<int>(type);
    if (TimeIndex == IPTimeUser) {
        // Only the selected type's User preset is read, from keys T0..T20.
        tIPwindowSyscal &user = AllWindow[IPTimeUser][TypeIndex];
        for (long i = 0; i <= nWindowsSyscal; ++i) {
            float v = 0;
            if (!StrToReal(ini.readString(IPOptionsSection, windowKey(i), "0"), v))
                v = 0; // not a number: no window
            user[i] = v;
        }
    }
    CalculateIPtimes();
    // The read selection becomes the state every later open starts from.
    keepIPWindowsForOpen();
}

void tIPOptions::SaveOption(IniFile &ini) const
{
    ini.writeInteger(IPOptionsSection, "TimeIndex", TimeIndex);
    ini.writeInteger(IPOptionsSection, "TypeIndex", TypeIndex);
    // Window values are written only for a User selection, since the other presets are fixed in
    // code.
    if (TimeIndex == IPTimeUser) {
        // The most digits the display text has, so the windows read back as written.
        const tIPwindowSyscal &user = AllWindow[IPTimeUser][TypeIndex];
        for (long i = 0; i <= nWindowsSyscal; ++i)
            ini.writeString(IPOptionsSection, windowKey(i), RealToStrFig(user[i], 3));
    }
}
