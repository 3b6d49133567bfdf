/*
 * Builds the two benchmark exports as in-memory text. cycle() lays out the electrode positions of
 * one cycle, readings() repeats it up to the requested count, and each export writes a header row
 * and then one CR LF line per position. Values come from an mt19937 with a fixed seed, so each
 * call returns the same text.
 */
#pragma once
// The Prosys text exports of 100,000 readings that the benchmarks read: 96
// electrodes, Wenner, Schlumberger, dipole-dipole and forward and reverse
// pole-dipole readings interleaved; one without IP, comma-separated, one
// with twenty IP windows, their delay and widths, tab-separated.

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace benchprosys {

constexpr int nEl = 96;
constexpr long nReadings = 100000;

struct Geo { float a, b, m, n; };

// One measuring cycle over the line (99999: electrode not used).
inline std::vector<Geo> cycle()
{
    std::vector<Geo> out;
    const float R = 99999;
    // A at i, B at i+3a, M and N at the thirds; for a = 1, i runs 0..92 (93 rows), and for a = 15
    // it runs 0..50.
    for (int a = 1; a <= 15; ++a)
        for (int i = 0; i + 3 * a < nEl; ++i)
            out.push_back({1.f * i, i + 3.f * a, i + 1.f * a, i + 2.f * a});
    // M and N sit one apart at the centre, with A and B at i and i+2k+1; for k = 1, i runs 0..92.
    for (int k = 1; k <= 20; ++k)
        for (int i = 0; i + 2 * k + 1 < nEl; ++i)
            out.push_back({1.f * i, i + 2.f * k + 1, i + 1.f * k, i + 1.f * k + 1});
    // Current pair a apart, then the potential pair (n+1)a beyond A.
    for (int a = 1; a <= 4; ++a)
        for (int n = 1; n <= 8; ++n)
            for (int i = 0; i + (n + 2) * a < nEl; ++i)
                out.push_back({1.f * i, i + 1.f * a, i + (n + 1.f) * a, i + (n + 2.f) * a});
    // Each position gives a forward row (A below M, N) and a reverse row (A at i+n+1, M and N
    // below it).
    for (int n = 1; n <= 20; ++n)
        for (int i = 0; i + n + 1 < nEl; ++i) {
            out.push_back({1.f * i, R, i + 1.f * n, i + n + 1.f});
            out.push_back({i + n + 1.f, R, i + 1.f, 1.f * i});
        }
    return out;
}

inline std::vector<Geo> readings(long n)
{
    const std::vector<Geo> c = cycle();
    std::vector<Geo> all;
    // Whole cycles are appended until there are at least n rows; resize then cuts the last cycle
    // short, and n = 0 gives no rows.
    while (static_cast<long>(all.size()) < n)
        all.insert(all.end(), c.begin(), c.end());
    all.resize(static_cast<std::size_t>(n));
    return all;
}

inline const char *arrayName(const Geo &g)
{
    // Only the rows with B at the unused value are labelled pole-dipole.
    if (g.b >= 99999)
        return "Pole-Dipole";
    return "Mixed / non conventional";
}

inline std::string fmt(const char *f, double v)
{
    // A 32-byte buffer holds the magnitudes used here, up to about 1000.
    char b[32];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

// The export without IP, comma-separated.
inline std::string plainExportText()
{
    // Every u(rng) call advances the stream, so adding or moving a draw changes every later value.
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> u(0, 1);
    std::string t = "El-array,Spa.1,Spa.2,Spa.3,Spa.4,Rho,Dev.,Sp,Vp,In,Stack,Name\r\n";
    for (const Geo &g : readings(nReadings)) {
        // Vp is rho·In/100, so rho = 100 and In = 200 give 200.
        const double rho = 50 + 150 * u(rng), in = 20 + 480 * u(rng);
        t += std::string(arrayName(g)) + "," + fmt("%.2f", g.a) + "," + fmt("%.2f", g.b) + "," +
             fmt("%.2f", g.m) + "," + fmt("%.2f", g.n) + "," + fmt("%.4f", rho) + "," +
             fmt("%.2f", 5 * u(rng)) + "," + fmt("%.2f", 40 * u(rng) - 20) + "," +
             fmt("%.4f", rho * in / 100) + "," + fmt("%.3f", in) + ",4,PDF10_63_1\r\n";
    }
    return t;
}

// The export with IP: "M", twenty windows and their widths, tab-separated.
inline std::string ipExportText()
{
    std::mt19937 rng(2);
    std::uniform_real_distribution<double> u(0, 1);
    std::string t = "El-array\tSpa.1\tSpa.2\tSpa.3\tSpa.4\tRho\tDev.\tM\tSp\tVp\tIn";
    for (int k = 1; k <= 20; ++k)
        t += "\tM" + std::to_string(k);
    t += "\tMdly";
    for (int k = 1; k <= 20; ++k)
        t += "\tTM" + std::to_string(k);
    t += "\tVab\tRab\tStack\tTx-Bat\tName\tDate\r\n";
    for (const Geo &g : readings(nReadings)) {
        const double rho = 50 + 150 * u(rng), in = 20 + 480 * u(rng), m = 5 + 20 * u(rng);
        std::string l = std::string(arrayName(g)) + "\t" + fmt("%.2f", g.a) + "\t" + fmt("%.2f", g.b) + "\t" +
                        fmt("%.2f", g.m) + "\t" + fmt("%.2f", g.n) + "\t" + fmt("%.4f", rho) + "\t" +
                        fmt("%.3f", 5 * u(rng)) + "\t" + fmt("%.3f", m) + "\t" + fmt("%.3f", 40 * u(rng) - 20) +
                        "\t" + fmt("%.4f", rho * in / 100) + "\t" + fmt("%.3f", in);
        for (int k = 1; k <= 20; ++k)
            l += "\t" + fmt("%.4f", m * 2 * std::exp(-0.1 * k) * (0.95 + 0.1 * u(rng)));
        l += "\t20";
        for (int k = 1; k <= 20; ++k)
            l += "\t" + fmt("%.2f", 20.0 * k);
        l += "\t" + fmt("%.3f", 50 + 400 * u(rng)) + "\t" + fmt("%.3f", 100 + 900 * u(rng));
        t += l + "\t4\t12.1\tPDF10_63_1\t16.08.2011\r\n";
    }
    return t;
}

} // namespace benchprosys
