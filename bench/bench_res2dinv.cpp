// Reading Res2dInv data files of 100,000 readings, derivation included:
// the usual form (pole-dipole, forward and reverse readings mixed, so the
// reader splits them into two subsets) and the general-array form
// (four-electrode readings of several arrays, classified one by one), the
// latter also with a chargeability and the electrodes' heights on every
// line, as field programs write it. Each open is the read, the derived
// tables and the grid of all readings; MB/s is of the file's bytes.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <cmath>
#include <cstdio>

#include "datamodel/Derive.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "load_measure.h"

namespace {

constexpr long nReadings = 100000;
constexpr int nEl = 96;

std::string tempFile(const char *name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

// Usual form, type 6: x (first electrode), a, n (negative: reverse), rho.
const std::string &usualFile()
{
    static const std::string path = [] {
        const std::string p = tempFile("tolvane_bench_usual.dat");
        TextWriter w;
        w.line("bench usual");
        w.line("1.000");
        w.line("6");
        w.line(std::to_string(nReadings));
        w.line("0");
        w.line("0");
        long k = 0;
        while (k < nReadings)
            for (int n = 1; n <= 20 && k < nReadings; ++n)
                for (int i = 0; i + n + 1 < nEl && k < nReadings; ++i, ++k) {
                    const bool reverse = (k % 2) == 1;
                    w.line(std::to_string(i) + " 1 " + (reverse ? "-" : "") + std::to_string(n) + " " +
                           std::to_string(100 + k % 37));
                }
        for (int z = 0; z < 6; ++z)
            w.line("0");
        w.save(p);
        return p;
    }();
    return path;
}

// General form: Wenner, Schlumberger and dipole-dipole quadripoles.
const std::string &generalFile()
{
    static const std::string path = [] {
        const std::string p = tempFile("tolvane_bench_general.dat");
        TextWriter w;
        w.line("bench general");
        w.line("1.000");
        w.line("11");
        w.line("0");
        w.line("Type of measurement (0=app.resistivity,1=resistance)");
        w.line("0");
        w.line(std::to_string(nReadings));
        w.line("1");
        w.line("0");
        auto q = [&](int a, int b, int m, int n, long k) {
            w.line("4 " + std::to_string(a) + " 0 " + std::to_string(b) + " 0 " + std::to_string(m) + " 0 " +
                   std::to_string(n) + " 0 " + std::to_string(100 + k % 41));
        };
        long k = 0;
        while (k < nReadings) {
            for (int a = 1; a <= 15 && k < nReadings; ++a)
                for (int i = 0; i + 3 * a < nEl && k < nReadings; ++i, ++k)
                    q(i, i + 3 * a, i + a, i + 2 * a, k);
            for (int s = 1; s <= 20 && k < nReadings; ++s)
                for (int i = 0; i + 2 * s + 1 < nEl && k < nReadings; ++i, ++k)
                    q(i, i + 2 * s + 1, i + s, i + s + 1, k);
            for (int n = 1; n <= 8 && k < nReadings; ++n)
                for (int i = 0; i + n + 2 < nEl && k < nReadings; ++i, ++k)
                    q(i, i + 1, i + n + 1, i + n + 2, k);
        }
        for (int z = 0; z < 6; ++z)
            w.line("0");
        w.save(p);
        return p;
    }();
    return path;
}

// General form with topography and IP: positions with centimetres, the
// heights of a slope on every electrode, resistivity and chargeability.
const std::string &generalIpTopoFile()
{
    static const std::string path = [] {
        const std::string p = tempFile("tolvane_bench_general_ip_topo.dat");
        TextWriter w;
        w.line("bench general with IP and topography");
        w.line("2.50");
        w.line("11");
        w.line("0");
        w.line("Type of measurement (0=app.resistivity,1=resistance)");
        w.line("0");
        w.line(std::to_string(nReadings));
        w.line("2");
        w.line("1");
        w.line("Chargeability");
        w.line("mV/V");
        w.line("0.12,1.0");
        char buf[256];
        const double dx = 2.5;
        auto z = [](int e) { return 100.0 + 0.35 * e + 1.5 * std::sin(0.1 * e); };
        auto q = [&](int a, int b, int m, int n, long k) {
            const int len = std::snprintf(buf, sizeof buf, "4 %.2f %.3f %.2f %.3f %.2f %.3f %.2f %.3f %.3f %.3f", a * dx,
                                          z(a), b * dx, z(b), m * dx, z(m), n * dx, z(n), 80 + 0.731 * (k % 97),
                                          5 + 0.013 * (k % 211));
            w.line(std::string(buf, static_cast<std::size_t>(len)));
        };
        long k = 0;
        while (k < nReadings) {
            for (int a = 1; a <= 15 && k < nReadings; ++a)
                for (int i = 0; i + 3 * a < nEl && k < nReadings; ++i, ++k)
                    q(i, i + 3 * a, i + a, i + 2 * a, k);
            for (int s = 1; s <= 20 && k < nReadings; ++s)
                for (int i = 0; i + 2 * s + 1 < nEl && k < nReadings; ++i, ++k)
                    q(i, i + 2 * s + 1, i + s, i + s + 1, k);
            for (int n = 1; n <= 8 && k < nReadings; ++n)
                for (int i = 0; i + n + 2 < nEl && k < nReadings; ++i, ++k)
                    q(i, i + 1, i + n + 1, i + n + 2, k);
        }
        for (int z0 = 0; z0 < 4; ++z0)
            w.line("0");
        w.save(p);
        return p;
    }();
    return path;
}

// One open of the file by the program's load, derivation and grid included.
// readOnly: the read alone.
void openFile(benchmark::State &state, const std::string &file, bool readOnly = false)
{
    ScriptedPrompter sp;
    PrompterScope scope(&sp);
    const benchload::LoadMemory memory;
    tReadRequest req;
    req.fileName = file;
    req.files = {file};
    for (auto _ : state) {
        const bool read = readOnly ? runReader(openEntry(iRes2dInv), req) : benchload::openAndGrid(iRes2dInv, file);
        if (!read || Vari.Ndata != nReadings) {
            state.SkipWithError(("the file was not read: " + sp.last()).c_str());
            break;
        }
        benchmark::DoNotOptimize(Vari.nVES);
    }
    memory.report(state, static_cast<std::size_t>(std::filesystem::file_size(file)));
    state.counters["subsets"] = static_cast<double>(Vari.nFiles);
}

void BM_Res2dInvUsualForm(benchmark::State &state) { openFile(state, usualFile()); }
void BM_Res2dInvGeneralForm(benchmark::State &state) { openFile(state, generalFile()); }
void BM_Res2dInvGeneralIpTopography(benchmark::State &state) { openFile(state, generalIpTopoFile()); }
void BM_Res2dInvGeneralIpTopographyReadOnly(benchmark::State &state) { openFile(state, generalIpTopoFile(), true); }

} // namespace

BENCHMARK(BM_Res2dInvUsualForm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Res2dInvGeneralForm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Res2dInvGeneralIpTopography)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Res2dInvGeneralIpTopographyReadOnly)->Unit(benchmark::kMillisecond);
