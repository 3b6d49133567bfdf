/*
 * Classifies each reading's electrode positions into an array code (KeyArr1) with a datum position
 * xi, a spacing ri and an MN length, and computes geometric factors and apparent resistivities.
 * FindTypeofArray and FindTypeofArrayNW record every code they give in a bit set, ArraysSet by
 * default. ClassifyQuadripole first takes the positions from electrode numbers. TakeArraySetRules
 * folds codes met together in a set, and ApplyArraySetRules rewrites one reading by the rules it
 * returned. Readings whose electrodes give no geometric factor collect in a shared list that
 * flushBadGeometry reports once and empties.
 */
#include "datamodel/ArrayType.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "datamodel/BadReadings.h"
#include "platform/Prompter.h"

// ArraysSet holds one bit per KeyArr1 code given by classification; finishClassification sets the
// bits.
tTmpQuadro TmpQuadro(nData_max);
std::bitset<256> ArraysSet;

namespace {

constexpr double TwoPi = 6.283185307179586;

// Round to the nearest integer, halves away from zero.
double roundAway(double x) { return std::round(x); }

std::vector<long> badGeometry; // readings without a geometric factor, in order

// Datum at the MN centre, spacing from A; A to the left of MN gives the
// forward code, to the right the reverse one.
void poleDipoleSide(tData1Head &r, std::uint8_t forward, std::uint8_t reverse)
{
    // Example: xA 0, xM 10, xN 12 gives MN_i 2, xi 11, ri 11 and the forward code. xA 20 gives ri
    // -9, taken as 9 with the reverse code.
    r.MN_i = std::fabs(r.xM - r.xN);
    r.xi = (r.xM + r.xN) / 2;
    r.ri = r.xi - r.xA;
    if (r.ri <= 0) {
        r.ri = -r.ri;
        r.KeyArr1 = reverse;
    } else {
        r.KeyArr1 = forward;
    }
}

void applyReference(tData1Head &r)
{
    // Center moves the datum midway between N and A, A moves it onto A, and MN keeps the MN
    // centre.
    switch (Vari.Options.PoleDipoleRef) {
    case tPoleDipoleRef::Center: r.xi = (r.xN + r.xA) / 2; break;
    case tPoleDipoleRef::A: r.xi = r.xA; break;
    case tPoleDipoleRef::MN: break;
    }
}

void finishClassification(tData1Head &r, std::bitset<256> &codes)
{
    r.xi = RoundOff(r.xi);
    r.ri = RoundOff(r.ri);
    r.MN_i = RoundOffLength(r.MN_i);
    codes.set(r.KeyArr1);
}

} // namespace

// Example: 1.3 gives 1.5 by HalfMeter (round(2.6) = 3, halved) and by PlusHalfMeter (round(1.8) -
// 0.5). Halves round away from zero.
float roundOffBy(tRounding rounding, float x)
{
    const double v = x;
    switch (rounding) {
    case tRounding::None: return x;
    case tRounding::Meter: return static_cast<float>(roundAway(v));
    case tRounding::HalfMeter: return static_cast<float>(roundAway(2 * v) / 2);
    case tRounding::PlusHalfMeter: return static_cast<float>(roundAway(v + 0.5) - 0.5);
    case tRounding::Decemeter: return static_cast<float>(roundAway(10 * v) / 10);
    case tRounding::Centimeter: return static_cast<float>(roundAway(100 * v) / 100);
    }
    return x;
}

float roundLengthBy(tRounding rounding, float x)
{
    if (rounding == tRounding::PlusHalfMeter)
        return static_cast<float>(roundAway(x));
    return roundOffBy(rounding, x);
}

bool GeometricFactor(float xa, float xb, float xm, float xn, std::uint8_t nEl, float &K)
{
    // A coincident pair clears ok and adds 0, so the sum stays finite and the factor is refused.
    auto inv = [](float p, float q, bool &ok) {
        double d = std::fabs(static_cast<double>(p) - static_cast<double>(q));
        if (d == 0)
            ok = false;
        return d == 0 ? 0.0 : 1.0 / d;
    };
    bool ok = true;
    double g = 0;
    switch (nEl) {
    case 2: {
        double d = std::fabs(static_cast<double>(xa) - static_cast<double>(xm));
        if (d == 0)
            return false;
        K = static_cast<float>(TwoPi * d);
        return std::isfinite(K);
    }
    case 3: g = inv(xa, xm, ok) - inv(xa, xn, ok); break;
    // Example: A 0, M 10, N 20, B 30 gives g = 0.1 - 0.05 + 0.1 - 0.05 = 0.1, so K is about 62.83.
    case 4: g = inv(xa, xm, ok) - inv(xa, xn, ok) + inv(xb, xn, ok) - inv(xb, xm, ok); break;
    default: return false;
    }
    // On this path K is written only when a factor is found.
    if (!ok || g == 0 || !std::isfinite(g))
        return false;
    double k = TwoPi / g;
    if (!std::isfinite(static_cast<float>(k)))
        return false;
    K = static_cast<float>(k);
    return true;
}

float CalcAppResistivity(float Resis, float xa, float xb, float xm, float xn, std::uint8_t nEl, long ni)
{
    // An electrode count outside 2..4 sets Status to 0 and is not listed as bad geometry.
    if (nEl < 2 || nEl > 4) {
        prompter().message("Error in number of electrodes by calculation of apparent resistivity", Prompter::Error);
        Vari.Status = 0;
        return 0;
    }
    float K = 0;
    if (!GeometricFactor(xa, xb, xm, xn, nEl, K)) {
        if (ni > 0)
            noteBadGeometry(ni);
        return 0;
    }
    float rho = static_cast<float>(std::fabs(static_cast<double>(Resis) * K));
    if (!std::isfinite(rho)) {
        if (ni > 0)
            noteBadGeometry(ni);
        return 0;
    }
    return rho;
}

void noteBadGeometry(long ni)
{
    if (Vari.Data.inRange(ni))
        Vari.Data[ni].er = erBad;
    badGeometry.push_back(ni);
}

void forgetBadGeometry() { badGeometry.clear(); }

void flushBadGeometry()
{
    if (badGeometry.empty())
        return;
    std::string st = badGeometry.size() == 1 ? "Reading " : "Readings ";
    const std::size_t shown = std::min<std::size_t>(badGeometry.size(), 5);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0)
            st += ", ";
        st += std::to_string(badGeometry[i]);
    }
    if (badGeometry.size() > shown)
        st += " and " + std::to_string(badGeometry.size() - shown) + " more";
    st += badGeometry.size() == 1 ? ": coincident electrodes, no geometric factor. The reading is marked bad."
                                  : ": coincident electrodes, no geometric factor. The readings are marked bad.";
    badGeometry.clear();
    prompter().message(st, Prompter::Warning);
}

void CalcRok()
{
    for (long k = 1; k <= Vari.Ndata; ++k) {
        tData1 &r = Vari.Data[k];
        const tViePP &v = Vari.viePP[k];
        const float K = Vari.Quadro[k].K;
        // A deleted reading stays deleted when its value is bad.
        const std::uint8_t bad = isDeleteMark(v.err) ? toggleDelete(erBad) : erBad;
        // A current of at most 1e-7 in size gives no value: the reading is marked bad, with
        // current, voltage and resistivity set to -1.
        if (std::fabs(v.i) <= 1e-7f) {
            r.er = bad;
            r.Idata = -1;
            r.Vdata = -1;
            r.Rho_A = -1;
        } else if (v.err >= 0 && v.err <= 255) {
            r.er = static_cast<std::uint8_t>(v.err);
            r.Rho_A = v.V / v.i * K;
            r.Idata = v.i;
            r.Vdata = v.V;
            if (Vari.Sign.Flag != 0)
                r.Rho_A = std::fabs(r.Rho_A);
            // The negated test also catches NaN. Without the Sign flag, a negative value fails it.
            if (!(r.Rho_A >= 0.001f) || !std::isfinite(r.Rho_A))
                r.er = bad;
        } else {
            // A raw quality above 255 or negative does not fit the mark.
            r.er = erBad;
        }
    }
    CalcBadPoints();
}

bool FindTypeofArray(long ni) { return FindTypeofArray(Vari.Data[ni]); }

bool FindTypeofArray(tData1Head &r) { return FindTypeofArray(r, ArraysSet); }

bool FindTypeofArray(tData1Head &r, std::bitset<256> &codes)
{
    // Two electrodes give code 1, with ri equal to AM, the datum midway, and B and N laid onto A
    // and M.
    switch (r.nElectrodes) {
    case 2:
        r.KeyArr1 = 1;
        r.MN_i = std::fabs(r.xA - r.xM);
        r.ri = r.MN_i;
        r.xi = (r.xA + r.xM) / 2;
        r.xB = r.xA;
        r.xN = r.xM;
        break;
    case 3:
        // Three electrodes: B is laid onto A, then the pole-dipole codes 4 (forward) and 5
        // (reverse) are chosen.
        r.xB = r.xA;
        poleDipoleSide(r, 4, 5);
        applyReference(r);
        break;
    case 4: {
        // Classify on copies; a reciprocal array (current electrodes inside)
        // is taken with A<->M and B<->N exchanged.
        float a = r.xA, b = r.xB, m = r.xM, n = r.xN;
        // Example: A 10, B 12, M 0, N 30 gives 4 < 30, so the copies change roles; r keeps its own
        // positions.
        if (2 * std::fabs(a - b) < std::fabs(m - n)) {
            std::swap(a, m);
            std::swap(b, n);
        }
        const float ab = std::fabs(a - b);
        const bool forceDD = Vari.Options.Asymmetrical == tAsymmetric::ForceDipoleDipole;
        std::uint8_t code;
        // Example: A 0, B 30, M 10, N 20. Both gaps are within 30 and equal at 10, and the Wenner
        // test passes, so code 3 with ri 10 and xi 15.
        if (std::fabs(a - m) <= ab && std::fabs(b - m) <= ab) {
            if (Equal(std::fabs(a - m), std::fabs(b - n)))
                code = Check_Wenner(a, b, m, n) ? 3 : 2;
            else
                code = 8;
        } else if (Equal(std::fabs(m - n), ab) && !forceDD) {
            // Example: A 0, B 10, M 20, N 30. MN equals AB and N-A = 3·(M-B), so code 7 with ri 10
            // and xi 15.
            code = Check_Wenner(a, b, m, n) ? 7 : 6;
        } else {
            code = 8;
        }
        r.KeyArr1 = code;
        r.MN_i = std::fabs(m - n);
        switch (code) {
        case 2: r.ri = ab / 2; r.xi = (m + n) / 2; break;
        case 3: r.ri = ab / 3; r.xi = (m + n) / 2; break;
        case 6:
        case 7:
            r.ri = std::fabs((a + b) - (m + n)) / 4;
            r.xi = (a + b + m + n) / 4;
            break;
        default: // 8
            r.xi = (m + n) / 2;
            // Code 8 takes the distance from the MN centre to the nearer current electrode.
            // Gradient2 uses half of AB. The forced dipole-dipole uses half the distance between
            // the dipole centres, with the datum at the mean of all four.
            r.ri = std::min(std::fabs(a - r.xi), std::fabs(r.xi - b));
            if (Vari.Options.Asymmetrical == tAsymmetric::Gradient2)
                r.ri = ab / 2;
            else if (forceDD) {
                r.ri = std::fabs((a + b) / 2 - r.xi) / 2;
                r.xi = (a + b + m + n) / 4;
            }
            break;
        }
        break;
    }
    default:
        prompter().message("No nElectrodes in data!", Prompter::Error);
        return false;
    }
    finishClassification(r, codes);
    return true;
}

bool FindTypeofArrayNW(long ni)
{
    tData1 &r = Vari.Data[ni];
    if (r.nElectrodes != 4)
        return FindTypeofArray(ni);
    auto swapAB = [&r] {
        std::swap(r.xA, r.xB);
        std::swap(r.ya, r.yb);
    };
    auto swapMN = [&r] {
        std::swap(r.xM, r.xN);
        std::swap(r.ym, r.yn);
    };
    // The positions of r themselves are reordered, y included, so that A and M form the nearest
    // current-potential pair.
    const float dAM = std::fabs(r.xA - r.xM), dAN = std::fabs(r.xA - r.xN);
    const float dBM = std::fabs(r.xB - r.xM), dBN = std::fabs(r.xB - r.xN);
    const float dA = std::min(dAM, dAN);
    if (dBM < std::min(dA, dBN)) {
        swapAB();
    } else if (dBN >= dA) {
        if (dAN < dAM)
            swapMN();
    } else {
        swapAB();
        swapMN();
    }
    poleDipoleSide(r, 9, 10);
    // When the AB centre lies within 0.01 of the MN centre, the SymmetricAsPD option picks the
    // code instead of A's side.
    if (std::fabs((r.xA + r.xB) / 2 - r.xi) < 0.01f)
        r.KeyArr1 = Vari.Options.SymmetricAsPD == tSymmetricPD::Schl_A_MNB ? 10 : 9;
    applyReference(r);
    finishClassification(r, ArraysSet);
    return true;
}

bool Check_Wenner(float xA, float xB, float xM, float xN)
{
    // True when N-A equals 3·(M-B) with signs, or |N-A| equals 2·|N-M|.
    return Equal(xN - xA, 3 * (xM - xB)) || Equal(std::fabs(xN - xA), 2 * std::fabs(xN - xM));
}

bool Check_Wenner(long ni)
{
    const tData1 &r = Vari.Data[ni];
    return Check_Wenner(r.xA, r.xB, r.xM, r.xN);
}

bool Check_Wenner_Beta()
{
    // True when each of the first nQuadripole readings has |AB| of at least the centre distance
    // over 2.1. NaN fails, and no readings gives true.
    for (long i = 1; i <= Vari.Config.nQuadripole; ++i) {
        const tData1 &r = Vari.Data[i];
        if (!(std::fabs(r.xB - r.xA) >= std::fabs(((r.xA + r.xB) / 2 - (r.xM + r.xN) / 2) / 2.1f)))
            return false;
    }
    return true;
}

void ClassifyQuadripole(const tDispositif &q, tData1 &r)
{
    // An electrode number of 0 is absent: a missing A or B takes the other's position, and
    // likewise for M and N. Each dipole counts 2 electrodes and each pole 1.
    auto x = [](int e) { return Vari.Electrode[e].x; };
    const bool ab = q.eA != 0 && q.eB != 0, mn = q.eM != 0 && q.eN != 0;
    r.xA = q.eA != 0 ? x(q.eA) : x(q.eB);
    r.xB = q.eB != 0 ? x(q.eB) : r.xA;
    r.xM = q.eM != 0 ? x(q.eM) : x(q.eN);
    r.xN = q.eN != 0 ? x(q.eN) : r.xM;
    r.nElectrodes = static_cast<std::uint8_t>((ab ? 2 : 1) + (mn ? 2 : 1));
    // Example: A 0, B 5, M 20 becomes A = B = 20 with M 0 and N 5, then code 5 since 20 > 0.
    if (ab && !mn) {
        // Current dipole and one potential electrode: the pole-dipole form.
        const float pole = r.xM;
        r.xM = r.xA;
        r.xN = r.xB;
        r.xA = r.xB = pole;
    }

    float a = r.xA, b = r.xB, m = r.xM, n = r.xN;
    std::uint8_t code = 1;
    if (ab && mn) {
        if (2 * std::fabs(a - b) < std::fabs(m - n)) { // reciprocal
            std::swap(a, m);
            std::swap(b, n);
        }
        // The Wenner test sees the positions before the reciprocal swap. Outside the current pair
        // it gives 7 first; otherwise MN within 0.01 of AB gives 6.
        const bool wenner = Check_Wenner(r.xA, r.xB, r.xM, r.xN);
        const float dab = std::fabs(a - b);
        // M between the current electrodes: unequal outer gaps make it
        // asymmetric whatever the Wenner test says (as FindTypeofArray
        // classifies the same positions).
        if (std::fabs(a - m) <= dab && std::fabs(b - m) <= dab)
            code = !Equal(std::fabs(a - m), std::fabs(n - b)) ? 8 : wenner ? 3 : 2;
        else
            code = wenner ? 7 : std::fabs(dab - std::fabs(m - n)) < 0.01f ? 6 : 8;
    } else if (ab || mn) {
        code = a > m ? 5 : 4; // the pole beyond the dipole's first electrode: reverse
    }
    switch (code) {
    case 1: r.ri = std::fabs(a - m); r.xi = (a + m) / 2; break;
    case 2: r.ri = std::fabs(a - b) / 2; r.xi = (m + n) / 2; break;
    case 3: r.ri = std::fabs(a - b) / 3; r.xi = (m + n) / 2; break;
    case 4:
    case 5: r.xi = (m + n) / 2; r.ri = std::fabs(a - r.xi); break;
    case 6: r.ri = std::fabs(a + b - (m + n)) / 4; r.xi = (a + b + m + n) / 4; break;
    case 7: r.ri = std::fabs(b - a); r.xi = (a + b + m + n) / 4; break;
    default: r.xi = (m + n) / 2; r.ri = std::min(std::fabs(b - r.xi), std::fabs(a - r.xi)); break;
    }
    r.MN_i = code == 1 ? 0.0f : std::fabs(m - n);
    r.KeyArr1 = code;
}

// The rules fold 3 into 2 and 7 into 6 when both codes are met, and with Gradient2 fold 2 into 8.
// Because 2 stays set after the first rule, the set 2, 3, 8 ends as 8 alone.
tArraySetRules TakeArraySetRules(std::bitset<256> &set)
{
    tArraySetRules rules;
    rules.wennerToSchl = set.test(2) && set.test(3);
    if (rules.wennerToSchl)
        set.reset(3);
    rules.betaToDD = set.test(6) && set.test(7);
    if (rules.betaToDD)
        set.reset(7);
    rules.schlToAsym = Vari.Options.Asymmetrical == tAsymmetric::Gradient2 && set.test(2) && set.test(8);
    if (rules.schlToAsym)
        set.reset(2);
    return rules;
}

void ApplyArraySetRules(const tArraySetRules &rules, tData1Head &r)
{
    if (rules.wennerToSchl && r.KeyArr1 == 3) {
        r.KeyArr1 = 2;
        // Code 3 has ri = AB/3 and code 2 has ri = AB/2, so AB 30 turns 10 into 15.
        r.ri = r.ri * 3 / 2;
    }
    if (rules.betaToDD && r.KeyArr1 == 7)
        r.KeyArr1 = 6;
    // This comes after the first rule, so a code 3 reading folded to 2 also ends as 8.
    if (rules.schlToAsym && r.KeyArr1 == 2)
        r.KeyArr1 = 8;
}
