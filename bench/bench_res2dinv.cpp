// Reading Res2dInv data files of 100,000 readings, derivation included:
// the usual form (pole-dipole, forward and reverse readings mixed, so the
// reader splits them into two subsets) and the general-array form
// (four-electrode readings of several arrays, classified one by one).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "datamodel/Derive.h"
#include "datamodel/Merge.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"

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

// One open of the file as the dispatcher does it, derivation included.
void openFile(benchmark::State &state, const std::string &file)
{
    ScriptedPrompter sp;
    PrompterScope scope(&sp);
    for (auto _ : state) {
        tLoadMerge merge(Vari.FileList);
        merge.begin(false);
        tReadRequest req;
        req.fileName = Vari.FileName = file;
        req.files = {file};
        merge.beforeFile();
        runReader(openEntry(iRes2dInv), req);
        merge.takeReaderFile(file);
        merge.endReader();
        if (Vari.Ndata != nReadings || !MakeAll()) {
            state.SkipWithError(("the file was not read: " + sp.last()).c_str());
            break;
        }
        benchmark::DoNotOptimize(Vari.nVES);
    }
    state.counters["readings"] = static_cast<double>(Vari.Ndata);
    state.counters["subsets"] = static_cast<double>(Vari.nFiles);
}

void BM_Res2dInvUsualForm(benchmark::State &state) { openFile(state, usualFile()); }
void BM_Res2dInvGeneralForm(benchmark::State &state) { openFile(state, generalFile()); }

} // namespace

BENCHMARK(BM_Res2dInvUsualForm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Res2dInvGeneralForm)->Unit(benchmark::kMillisecond);
