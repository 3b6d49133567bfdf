/*
 * Scans the global data set in a fixed order and reports the first value that is not finite. The
 * order is each reading's fields and IP windows, then the electrode coordinates, the quadripole
 * factors, the derived and IP window tables, and last four scalar settings. Each helper returns an
 * empty string for "nothing found", so the caller stops at the first non-empty text. Every count
 * used as a loop bound is first limited to a range its table can index.
 */
#include "datamodel/FiniteCheck.h"

#include <cmath>

#include "datamodel/IPwindows.h"
#include "datamodel/Vari.h"

namespace {

// Only called with values already found not finite: NaN gives "nan", and any other value gives the
// sign of its infinity.
std::string valueText(float x) { return std::isnan(x) ? "nan" : (x > 0 ? "inf" : "-inf"); }

// The first of a table's entries lo..hi that is not finite, as name[i].
template <class Table>
std::string firstInTable(const char *name, const Table &t, long lo, long hi)
{
    // The range is inclusive, so hi below lo checks nothing; a table started at 0, such as H,
    // always has its entry 0 checked.
    for (long i = lo; i <= hi; ++i)
        if (!std::isfinite(t[i]))
            return std::string(name) + "[" + std::to_string(i) + "]: " + valueText(t[i]);
    return {};
}

std::string inReading(long n, const tData1 &r)
{
    // Field names paired with their values, so one loop checks them all and the first bad one in
    // this order is the one reported.
    const struct
    {
        const char *name;
        float value;
    } fields[] = {{"Rho_A", r.Rho_A},
                  {"xi", r.xi},
                  {"ri", r.ri},
                  {"MN_i", r.MN_i},
                  {"er_real", r.er_real},
                  {"xA", r.xA},
                  {"xB", r.xB},
                  {"xM", r.xM},
                  {"xN", r.xN},
                  {"ya", r.ya},
                  {"yb", r.yb},
                  {"ym", r.ym},
                  {"yn", r.yn},
                  {"Idata", r.Idata},
                  {"Vdata", r.Vdata},
                  {"Eta_A", r.Eta_A},
                  {"SPdata", r.SPdata},
                  {"KarrayBorehole", r.KarrayBorehole},
                  {"Rho_A_Synth", r.Rho_A_Synth},
                  {"Eta_A_Synth", r.Eta_A_Synth}};
    // Prefix shared by every report for this reading, e.g. "reading 3, ".
    const std::string at = "reading " + std::to_string(n) + ", ";
    for (const auto &f : fields)
        if (!std::isfinite(f.value))
            return at + f.name + ": " + valueText(f.value);
    // IP windows are looked at only when the reading holds them, and then across the whole time
    // array rather than just the first nIPtimes entries.
    if (r.IPtime.held())
        for (long i = tTimeArray::low(); i <= tTimeArray::high(); ++i)
            if (!std::isfinite(r.IPtime[i]))
                return at + "IPtime[" + std::to_string(i) + "]: " + valueText(r.IPtime[i]);
    return {};
}

} // namespace

std::string firstNotFinite()
{
    const tVariState &v = Vari;
    // The loop is bounded by both the recorded count and the container's size, whichever is
    // smaller.
    const long nData = std::min<long>(v.Ndata, static_cast<long>(v.Data.size()));
    for (long n = 1; n <= nData; ++n)
        if (std::string s = inReading(n, v.Data[n]); !s.empty())
            return s;
    // A negative electrode count checks nothing, and a count above the table's upper index stops
    // at that index.
    const long nEl = std::clamp<long>(v.Config.nElectrod, 0, v.Electrode.high());
    for (long i = 1; i <= nEl; ++i) {
        const tElectrode &e = v.Electrode[i];
        for (const auto &[name, x] : {std::pair{"x", e.x}, std::pair{"y", e.y}, std::pair{"z", e.z}})
            if (!std::isfinite(x))
                return "electrode " + std::to_string(i) + ", " + name + ": " + valueText(x);
    }
    for (long i = 1; i <= static_cast<long>(v.Quadro.size()); ++i)
        if (!std::isfinite(v.Quadro[i].K))
            return "quadripole " + std::to_string(i) + ", K: " + valueText(v.Quadro[i].K);
    // Each count is clamped to 0..its maximum constant, so a negative count leaves its table
    // unchecked and a too large one cannot run the index past that constant.
    const long nAll = std::clamp<long>(v.nEl_all, 0, nElMax);
    const long nVES = std::clamp<long>(v.nVES, 0, nVesMax);
    const long nAB = std::clamp<long>(v.nAB, 0, nABmax);
    const long nTopo = std::clamp<long>(v.nTopo, 0, nElMax);
    const long nL = std::clamp<long>(v.nL, 0, nLmax);
    const long nIP = std::clamp<long>(v.nIPtimes, 0, nTimeMax);
    // The whole list is built before the loop starts, so every table is scanned; the loop then
    // returns the first non-empty report in list order.
    for (std::string s : {firstInTable("El_All", v.El_All, 1, nAll), firstInTable("Alti_all", v.Alti_all, 1, nAll),
                          firstInTable("Pk", v.Pk, 1, nVES), firstInTable("AB", v.AB, 1, nAB),
                          firstInTable("MN", v.MN, 1, nAB), firstInTable("xTopo", v.xTopo, 1, nTopo),
                          firstInTable("AltiTopo", v.AltiTopo, 1, nTopo), firstInTable("H", v.H, 0, nL),
                          firstInTable("IPwindow", IPwindow, 0, nIP), firstInTable("IPtimes", IPtimes, 0, nIP)})
        if (!s.empty())
            return s;
    for (const auto &[name, x] :
         {std::pair{"MinSpacing", v.MinSpacing}, std::pair{"ShiftX", v.ShiftX}, std::pair{"Ton", v.Ton},
          std::pair{"Toff", v.Toff}})
        if (!std::isfinite(x))
            return std::string(name) + ": " + valueText(x);
    return {};
}
