// Plan files (.pln) for the 3D points: a plan is either refused with a
// message or gives 2..1000 rows of finite numbers, no two neighbours at one
// distance, ends apart; the points placed on it are finite numbers.
#include <cmath>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "datamodel/Vari.h"
#include "table/tableexports.h"

namespace {

// Readings of one subset at datum points -50..160, spacings 1..3 (set on
// every input, cheaply: the rest of the data set is left as it is).
void fillReadings()
{
    const long n = 22;
    if (Vari.Data.size() != static_cast<std::size_t>(n))
        Vari.Data.resize(n);
    Vari.Ndata = n;
    Vari.Status = 3;
    Vari.KeyArray = 1;
    Vari.KeyIP = 0;
    Vari.nFiles = 1;
    Vari.DataList[1] = tDataList{1, static_cast<std::int32_t>(n), 1};
    Vari.nAB = 3;
    for (long i = 1; i <= 3; ++i) {
        Vari.AB[i] = static_cast<float>(5 * i);
        Vari.MN[i] = 1;
    }
    for (long i = 1; i <= n; ++i) {
        tData1 &d = Vari.Data[i];
        d.xi = -60.0f + 10.0f * static_cast<float>(i);
        d.Rho_A = 10.0f * static_cast<float>(i);
        d.nABi = static_cast<std::int32_t>(i % 3 + 1);
        d.KeyArr1 = 1;
        d.er = 0;
    }
}

bool finiteNumbers(const std::string &text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find_first_of(" \r\n", at);
        const std::string w = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!w.empty()) {
            char *stop = nullptr;
            const double v = std::strtod(w.c_str(), &stop);
            if (*stop != '\0' || !std::isfinite(v))
                return false;
        }
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return true;
}

}   // namespace

TOLVANE_FUZZ_HARNESS(plan_file)
{
    fillReadings();
    const std::string text(reinterpret_cast<const char *>(data), size);
    const tPlanRead r = ReadPlanText(text);
    const tPlan &p = r.Plan;
    fuzz::expect(p.nPK >= 0 && p.nPK <= nPlanMax, "a plan row count outside 0..1000");
    if (!r.Usable) {
        fuzz::expect(!r.Message.empty(), "a plan refused without a message");
        return 0;
    }
    fuzz::expect(p.nPK >= 2, "a usable plan of fewer than two rows");
    for (int i = 1; i <= p.nPK; ++i) {
        fuzz::expect(std::isfinite(p._PK[i]) && std::isfinite(p._X[i]) && std::isfinite(p._Y[i]),
                     "a plan number that is not finite");
        if (i > 1)
            fuzz::expect(p._PK[i] != p._PK[i - 1], "a plan segment of length 0");
    }
    fuzz::expect(p._PK[p.nPK] >= p._PK[1], "a plan left running backwards");
    fuzz::expect(p._X[1] != p._X[p.nPK] || p._Y[1] != p._Y[p.nPK], "a plan whose ends coincide");
    for (int N : {0, 2}) {
        const std::string points = PlanPointsText(p, N);
        fuzz::expect(finiteNumbers(points), "a 3D point that is not a finite number");
    }
    return 0;
}
