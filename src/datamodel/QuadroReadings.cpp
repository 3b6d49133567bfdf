#include "datamodel/QuadroReadings.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <string>

#include "datamodel/Derive.h"
#include "datamodel/Messages.h"
#include "platform/Prompter.h"

namespace {

constexpr double TwoPi = 6.283185307179586;

} // namespace

bool Analyze(bool KeyNoQuadro)
{
    const long nq = Vari.Config.nQuadripole;
    Vari.Data.resize(nq);
    if (!KeyNoQuadro)
        Vari.Ndata = nq;
    // Every quadripole by its own geometry, then the rules that unify the
    // codes of one load, as for measured data.
    std::bitset<256> codes;
    for (long i = 1; i <= nq; ++i) {
        const tDispositif &q = Vari.Quadro[i];
        tData1 &r = Vari.Data[i];
        ClassifyQuadripole(q, r);
        r.er = erNoValue;
        r.Rho_A = q.K;
        r.nDatai = static_cast<std::int32_t>(i);
        codes.set(r.KeyArr1);
    }
    const tArraySetRules rules = TakeArraySetRules(codes);
    for (long i = 1; i <= nq; ++i)
        ApplyArraySetRules(rules, Vari.Data[i]);
    Vari.KeyArray = nq >= 1 ? Vari.Data[1].KeyArr1 : 1;
    ArraysSet |= codes;
    if (nq < 1)
        ArraysSet.set(1);
    if (!MakeAll())
        return false;
    Vari.nLastFiles = 1;
    return true;
}

bool MakeElectrodeFromTMPQaadro(float step)
{
    const long nd = Vari.Ndata;
    if (nd < 0 || nd > nData_max) {
        prompter().message("Too many data points\r\nMaximal data point number is " + std::to_string(nData_max),
                           Prompter::Error);
        clearDataSet();
        return false;
    }
    long n = 0;
    for (long i = 1; i <= nd; ++i) {
        const tDispositif &q = TmpQuadro[i];
        n = std::max<long>({n, q.eA, q.eB, q.eM, q.eN});
        if (std::min({q.eA, q.eB, q.eM, q.eN}) < 0) {
            prompter().message("Wrong electrode number in quadripole " + std::to_string(i), Prompter::Error);
            clearDataSet();
            return false;
        }
    }
    if (n > nElMax) {
        prompter().message(tooManyElectrodesInDataText(nElMax), Prompter::Error);
        clearDataSet();
        return false;
    }
    for (long i = 1; i <= n; ++i) {
        tElectrode &e = Vari.Electrode[i];
        e.x = static_cast<float>(i - 1) * step;
        e.y = 0;
        e.z = 0;
        e.numb = static_cast<std::int16_t>(i);
    }
    Vari.Config.nElectrod = static_cast<std::int16_t>(n);
    Vari.Config.nQuadripole = static_cast<std::int32_t>(nd);
    Vari.Data.resize(nd);
    Vari.Quadro.resize(nd);
    auto x = [](int e) { return Vari.Electrode[e].x; };
    for (long i = 1; i <= nd; ++i) {
        tDispositif q = TmpQuadro[i];
        q.KeyK = 1;
        // 2 pi / (1/AM - 1/AN + 1/BN - 1/BM); a term is 0 when one of its
        // electrodes is absent. Coincident electrodes give no factor.
        bool ok = true;
        auto term = [&](int p, int r) {
            if (p == 0 || r == 0)
                return 0.0;
            double d = std::fabs(static_cast<double>(x(p)) - static_cast<double>(x(r)));
            if (d == 0) {
                ok = false;
                return 0.0;
            }
            return 1.0 / d;
        };
        double g = term(q.eA, q.eM) - term(q.eA, q.eN) + term(q.eB, q.eN) - term(q.eB, q.eM);
        bool good = ok && g != 0;
        q.K = good ? static_cast<float>(TwoPi / g) : 0.0f;
        Vari.Quadro[i] = q;

        tData1 &r = Vari.Data[i];
        r = tData1();
        r.nDatai = static_cast<std::int32_t>(i);
        const bool ab = q.eA != 0 && q.eB != 0, mn = q.eM != 0 && q.eN != 0;
        // A pair of electrodes: the first used one first, an unused one absent.
        auto place = [&x](int e1, int e2, float &x1, float &x2) {
            x1 = e1 != 0 ? x(e1) : e2 != 0 ? x(e2) : AbsentCoord;
            x2 = e1 != 0 && e2 != 0 ? x(e2) : AbsentCoord;
        };
        place(q.eA, q.eB, r.xA, r.xB);
        place(q.eM, q.eN, r.xM, r.xN);
        if (ab && !mn) {
            // Current dipole and one potential electrode: stored in the
            // three-electrode form A, M, N of a pole-dipole reading (by
            // reciprocity the same factor): the potential electrode as the
            // pole A, the current electrodes as M and N; N is at infinity.
            const float pole = r.xM;
            r.xM = r.xA;
            r.xN = r.xB;
            r.xA = pole;
            r.xB = AbsentCoord;
        }
        r.nElectrodes = static_cast<std::uint8_t>(1 + (ab ? 1 : 0) + 1 + (mn ? 1 : 0));
        r.er = erNoValue;
        r.Rho_A = q.K;
        FindTypeofArray(i);
        r.ya = r.yb = r.ym = r.yn = 0;
        if (!good)
            noteBadGeometry(i);
    }
    flushBadGeometry();
    return true;
}
