// Reading Prosys text exports of 100,000 readings (96 electrodes, Wenner,
// Schlumberger, dipole-dipole and forward and reverse pole-dipole readings
// interleaved): one without IP, comma-separated (about 9.5 MB), one with
// twenty IP windows, their delay and widths, tab-separated (about 43 MB). Each is
// read alone, with the derivation after the read, and with the grid of all
// readings. Then a Syscal-Pro export of 20,000 readings matched to its
// Electre II sequence, and the match alone, indexed and as the in-order
// scan. Memory: dataMB is the readings held (with their IP windows), loadPeakMB the most a load
// took above what was resident before it (readings, the mapped text and the
// reader's scratch), maxRssMB the process's peak so far.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <bitset>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "datamodel/ArrayType.h"
#include "datamodel/Derive.h"
#include "datamodel/Grid.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "import/electre_text.h"
#include "import/prosys_text.h"
#include "datamodel/SyscalRecords.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "load_measure.h"
#include "prosys_export.h"

namespace fs = std::filesystem;

namespace {

using namespace benchprosys;

fs::path folder()
{
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("tolvane_bench_text_" + std::to_string(::getpid()));
        fs::create_directories(d);
        Vari.PathToExe = d.string();
        syscal::writeTemplate((d / "tolvane.bin").string());
        return d;
    }();
    // The files go with the run: a run leaves no 50 MB behind.
    static const struct Remove {
        fs::path d;
        ~Remove()
        {
            std::error_code ec;
            fs::remove_all(d, ec);
        }
    } remove{dir};
    return dir;
}

// The export without IP, comma-separated.
const std::string &plainFile()
{
    static const std::string path = [] {
        const std::string p = (folder() / "plain.txt").string();
        textfile::writeAll(p, plainExportText());
        return p;
    }();
    return path;
}

// The export with IP: "M", twenty windows and their widths, tab-separated.
const std::string &ipFile()
{
    static const std::string path = [] {
        const std::string p = (folder() / "ip.txt").string();
        textfile::writeAll(p, ipExportText());
        return p;
    }();
    return path;
}

enum Level { ReadOnly, Derive, DeriveGrid };

void readExport(benchmark::State &state, const std::string &path, Level level)
{
    ScriptedPrompter sp;
    tReadRequest req;
    req.fileName = path;
    req.files = {path};
    req.prompter = &sp;
    tABf ab, mn;
    tPK pk;
    long nAB = 0, nVES = 0;
    // The memory a load takes at its peak above what was resident before
    // it (the data set of the previous load freed).
    Vari.reset();
    const double before = benchload::statusMB("VmRSS:");
    benchload::resetPeak();
    // Derive: the open by the program's load.
    tLoadRequest open;
    open.entry = &openEntry(iDataProsys);
    open.files = {path};
    open.prompter = &sp;
    for (auto _ : state) {
        state.PauseTiming();
        Vari.reset();
        Vari.PathToExe = folder().string();
        state.ResumeTiming();
        if (!(level == ReadOnly ? runReader(openEntry(iDataProsys), req) : loadDataSet(open).loaded()))
            state.SkipWithError(sp.last().c_str());
        if (level >= DeriveGrid)
            CreateOrvi_prof(*Vari.ProfTMP, *Vari.ProfTmp_2, -1, -1, ab, mn, pk, nAB, nVES, true, false, 0, smResist);
        benchmark::DoNotOptimize(Vari.Ndata);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size(path)));
    state.counters["MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
    state.counters["readings"] = static_cast<double>(Vari.Ndata);
    state.counters["subsets"] = Vari.nFiles;
    state.counters["windows"] = static_cast<double>(Vari.nIPtimes);
    state.counters["dataMB"] = benchload::dataSetMB();
    state.counters["loadPeakMB"] = benchload::statusMB("VmHWM:") - before;
    struct rusage ru;
    ::getrusage(RUSAGE_SELF, &ru);
    state.counters["maxRssMB"] = static_cast<double>(ru.ru_maxrss) / 1e3;
}

void BM_ProsysPlain_Read(benchmark::State &s) { readExport(s, plainFile(), ReadOnly); }
void BM_ProsysPlain_ReadDerive(benchmark::State &s) { readExport(s, plainFile(), Derive); }
void BM_ProsysPlain_ReadDeriveGrid(benchmark::State &s) { readExport(s, plainFile(), DeriveGrid); }
void BM_ProsysIP_Read(benchmark::State &s) { readExport(s, ipFile(), ReadOnly); }
void BM_ProsysIP_ReadDerive(benchmark::State &s) { readExport(s, ipFile(), Derive); }
void BM_ProsysIP_ReadDeriveGrid(benchmark::State &s) { readExport(s, ipFile(), DeriveGrid); }
BENCHMARK(BM_ProsysPlain_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProsysPlain_ReadDerive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProsysPlain_ReadDeriveGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProsysIP_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProsysIP_ReadDerive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProsysIP_ReadDeriveGrid)->Unit(benchmark::kMillisecond);

// The grouping into subsets alone (part of the read), on the readings of
// the export in file order, as the reader hands them over.
void BM_ProsysPlain_GroupingOnly(benchmark::State &state)
{
    ScriptedPrompter sp;
    tReadRequest req;
    req.fileName = plainFile();
    req.prompter = &sp;
    Vari.reset();
    Vari.PathToExe = folder().string();
    runReader(openEntry(iDataProsys), req);
    std::vector<tData1> byLine(static_cast<std::size_t>(Vari.Ndata));
    std::bitset<256> codes;
    for (long i = 1; i <= Vari.Ndata; ++i) {
        byLine[static_cast<std::size_t>(Vari.Data[i].nDataPro - 1)] = Vari.Data[i];
        codes.set(Vari.Data[i].KeyArr1);
    }
    tData fileOrder;
    fileOrder.resize(Vari.Ndata);
    for (long i = 1; i <= Vari.Ndata; ++i)
        fileOrder[i] = byLine[static_cast<std::size_t>(i - 1)];
    const long n = Vari.Ndata;
    for (auto _ : state) {
        state.PauseTiming();
        Vari.Data = fileOrder;
        Vari.Ndata = n;
        ArraysSet = codes;
        state.ResumeTiming();
        MakeGeneralArrays(0);
        benchmark::DoNotOptimize(Vari.nFiles);
    }
    state.counters["subsets"] = Vari.nFiles;
}
BENCHMARK(BM_ProsysPlain_GroupingOnly)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------ Syscal-Pro

constexpr long nPro = 20000;

struct Quad { int a, b, m, n; };

// 20,000 different quadripoles on the 96 electrodes, one metre apart:
// dipole-dipole, Wenner, pole-dipole both ways and reciprocal
// Schlumberger-like ones.
std::vector<Quad> proQuads()
{
    std::vector<Quad> q;
    for (int a = 1; a <= 12 && static_cast<long>(q.size()) < nPro; ++a)
        for (int n = 1; n <= 14 && static_cast<long>(q.size()) < nPro; ++n)
            for (int i = 1; i + (n + 2) * a <= nEl && static_cast<long>(q.size()) < nPro; ++i)
                q.push_back({i, i + a, i + (n + 1) * a, i + (n + 2) * a});
    for (int a = 1; a <= 31 && static_cast<long>(q.size()) < nPro; ++a)
        for (int i = 1; i + 3 * a <= nEl && static_cast<long>(q.size()) < nPro; ++i)
            q.push_back({i, i + 3 * a, i + a, i + 2 * a});
    for (int n = 1; n <= 40 && static_cast<long>(q.size()) < nPro; ++n)
        for (int i = 1; i + n + 1 <= nEl && static_cast<long>(q.size()) < nPro; ++i) {
            q.push_back({i, 0, i + n, i + n + 1});
            q.push_back({i + n + 1, 0, i + 1, i});
        }
    for (int k = 1; k <= 40 && static_cast<long>(q.size()) < nPro; ++k)
        for (int i = 1; i + 2 * k + 1 <= nEl && static_cast<long>(q.size()) < nPro; ++i)
            q.push_back({i + k, i + k + 1, i, i + 2 * k + 1});
    for (int i = 1; i < nEl && static_cast<long>(q.size()) < nPro; ++i)
        for (int j = i + 1; j <= nEl && static_cast<long>(q.size()) < nPro; ++j)
            q.push_back({i, 0, j, 0});
    q.resize(static_cast<std::size_t>(std::min<long>(nPro, static_cast<long>(q.size()))));
    return q;
}

struct ProFiles { std::string seq, data; long nQ; };

const ProFiles &proFiles()
{
    static const ProFiles f = [] {
        const std::vector<Quad> q = proQuads();
        std::string s = "# X Y Z\r\n";
        for (int e = 1; e <= nEl; ++e)
            s += std::to_string(e) + "\t" + fmt("%.2f", e - 1.0) + " 0 0\r\n";
        s += "# A B M N\r\n";
        for (std::size_t i = 0; i < q.size(); ++i)
            s += std::to_string(i + 1) + "\t" + std::to_string(q[i].a) + "\t" + std::to_string(q[i].b) + "\t" +
                 std::to_string(q[i].m) + "\t" + std::to_string(q[i].n) + "\r\n";
        // The export: every quadripole, measured in the instrument's order
        // (current pair first, sometimes the electrodes swapped).
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> u(0, 1);
        std::string t = "El-array\tSpa.1\tSpa.2\tSpa.3\tSpa.4\tRho\tDev.\tVp\tIn\r\n";
        auto x = [](int e) { return e == 0 ? std::string("99999.00") : fmt("%.2f", e - 1.0); };
        for (const Quad &d : q) {
            const bool swapAB = d.b != 0 && u(rng) < 0.3;
            const double rho = 50 + 150 * u(rng);
            t += std::string("Mixed / non conventional\t") + x(swapAB ? d.b : d.a) + "\t" + x(swapAB ? d.a : d.b) +
                 "\t" + x(d.m) + "\t" + x(d.n) + "\t" + fmt("%.3f", rho) + "\t0.5\t" + fmt("%.3f", rho) +
                 "\t100.000\r\n";
        }
        ProFiles out;
        out.seq = (folder() / "pro_seq.txt").string();
        out.data = (folder() / "pro_data.txt").string();
        out.nQ = static_cast<long>(q.size());
        textfile::writeAll(out.seq, s);
        textfile::writeAll(out.data, t);
        return out;
    }();
    return f;
}

void BM_SyscalPro_Read(benchmark::State &state)
{
    const ProFiles &f = proFiles();
    ScriptedPrompter sp;
    tReadRequest req;
    req.fileName = f.data;
    req.files = {f.data};
    req.prompter = &sp;
    for (auto _ : state) {
        state.PauseTiming();
        Vari.reset();
        Vari.PathToExe = folder().string();
        sp.clear();
        sp.files.push_back(f.seq);
        state.ResumeTiming();
        if (!runReader(openEntry(iDataSyscalPro), req) || !sp.shown.empty())
            state.SkipWithError("Syscal-Pro read failed");
        benchmark::DoNotOptimize(Vari.Ndata);
    }
    state.counters["readings"] = static_cast<double>(Vari.Ndata);
    state.counters["quadripoles"] = static_cast<double>(f.nQ);
}
BENCHMARK(BM_SyscalPro_Read)->Unit(benchmark::kMillisecond);

// The match alone: the readings of the export as the reader holds them.
struct MatchInput
{
    tQuadro quadro;
    tElectrod electrode{nElMax};
    long nEl = 0;
    std::vector<tData1> readings;
};

const MatchInput &matchInput()
{
    static const MatchInput in = [] {
        const ProFiles &f = proFiles();
        MatchInput m;
        Vari.reset();
        Vari.PathToExe = folder().string();
        ReadFile_TXTSEQ(0, true, f.seq);
        m.quadro = Vari.Quadro;
        m.electrode = Vari.Electrode;
        m.nEl = Vari.Config.nElectrod;
        // The readings, read as a plain export.
        ScriptedPrompter sp;
        tReadRequest req;
        req.fileName = f.data;
        req.prompter = &sp;
        runReader(openEntry(iDataProsys), req);
        for (long i = 1; i <= Vari.Ndata; ++i) {
            tData1 r = Vari.Data[i];
            if (r.nElectrodes == 3 && r.xB == r.xA)
                r.xB = AbsentCoord; // as before classification
            if (r.nElectrodes == 2) {
                r.xB = AbsentCoord;
                r.xN = AbsentCoord;
            }
            m.readings.push_back(r);
        }
        return m;
    }();
    return in;
}

void match(benchmark::State &state, bool indexed)
{
    const MatchInput &in = matchInput();
    long hits = 0;
    for (auto _ : state) {
        tQuadroFinder f(in.quadro, in.electrode, in.nEl);
        hits = 0;
        for (const tData1 &r : in.readings)
            hits += (indexed ? f.find(r) : f.findInOrder(r)) > 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["matched"] = static_cast<double>(hits);
}
void BM_FindQuadro_Indexed(benchmark::State &s) { match(s, true); }
void BM_FindQuadro_InOrderScan(benchmark::State &s) { match(s, false); }
BENCHMARK(BM_FindQuadro_Indexed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindQuadro_InOrderScan)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
