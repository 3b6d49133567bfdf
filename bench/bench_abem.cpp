// Reading large ABEM files: a TXT export of 100,000 readings with 20 IP
// windows and an AMP file of 100,000 rows, both dipole-dipole on 96
// electrodes. Measured: the reader (parsing, per-reading classification
// and grouping into subsets), the classification and grouping alone on the
// same readings and the zeroing of the readings array, which the readers do
// record by record as they fill it (so the parsing is the difference), and
// the reader with the derived tables the dispatcher builds after it. Then
// an export as the instrument writes it (every column: the text columns,
// x, y and z of the four electrodes, U(V), I(mA), App.R(Ohmm), Var(%), the
// IP sum and twenty IP windows with their time list, about 900 bytes a
// reading), opened as a user does (read, derived tables, grid), with MB/s
// and the memory of the load.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "datamodel/ArrayType.h"
#include "datamodel/Derive.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "import/abem_amp.h"
#include "import/abem_txt.h"
#include "datamodel/SyscalRecords.h"
#include "platform/TextFile.h"
#include "load_measure.h"

namespace fs = std::filesystem;

namespace {

constexpr long nReadings = 100000;

struct Files
{
    fs::path dir;
    std::string txt, amp, full;
    std::size_t txtBytes = 0, ampBytes = 0, fullBytes = 0;
};

// Removes the folder of the files when the program ends (they are 23 MB).
struct RemoveAtExit
{
    fs::path dir;
    ~RemoveAtExit()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

template <class F>
void eachReading(F &&f)
{
    long k = 0;
    while (true)
        for (int a = 1; a <= 4; ++a)
            for (int n = 1; n <= 8; ++n)
                for (int i = 0; i + (n + 2) * a < 96; ++i) {
                    if (++k > nReadings)
                        return;
                    f(k, i, i + a, i + (n + 1) * a, i + (n + 2) * a);
                }
}

const Files &files()
{
    static Files f = [] {
        Files r;
        r.dir = fs::temp_directory_path() / ("tolvane_bench_abem_" + std::to_string(::getpid()));
        fs::create_directories(r.dir);
        syscal::writeTemplate((r.dir / "tolvane.bin").string());
        std::string t = "IP_WindowSecList: 0.01";
        for (int w = 0; w < 20; ++w)
            t += " 0.02";
        t += "\r\nA(x)\tB(x)\tM(x)\tN(x)\tApp.R(Ohmm)\tVar(%)\tVoltage(V)\tI(mA)";
        for (int w = 1; w <= 20; ++w)
            t += "\tIP#" + std::to_string(w) + "(mV/V)";
        t += "\r\n";
        std::string a;
        const char *label = "                               "; // 31 characters
        a += std::string("Filename:") + (label + 9) + "bench\r\nx\r\nx\r\nx\r\n";
        a += "Rows header/data/topography:   12  " + std::to_string(nReadings) + "  0\r\n";
        a += std::string("Acquisition mode:") + (label + 17) + "3\r\nx\r\n";
        a += std::string("Array code:") + (label + 11) + "5\r\n";
        a += std::string("Co-ordinate type:") + (label + 17) + "XYZ:1\r\n";
        a += std::string("Electrode spacing:") + (label + 18) + "1\r\nx\r\n";
        a += "No. Time A(x) B(x) M(x) N(x) I(mA) Voltage(V) App.R(Ohmm) Error(%) T1 T2 T3 M\r\n";
        char buf[512];
        eachReading([&](long k, int xa, int xb, int xm, int xn) {
            const double rho = 100 + (k % 97);
            int n = std::snprintf(buf, sizeof buf, "%d\t%d\t%d\t%d\t%.4f\t%.2f\t%.6f\t%.3f", xa, xb, xm, xn, rho,
                                  0.1 * (k % 7), 0.001 * (k % 1000) + 0.0123, 99.8);
            t.append(buf, static_cast<std::size_t>(n));
            for (int w = 1; w <= 20; ++w) {
                n = std::snprintf(buf, sizeof buf, "\t%.3f", 30.0 / w + 0.01 * (k % 13));
                t.append(buf, static_cast<std::size_t>(n));
            }
            t += "\r\n";
            n = std::snprintf(buf, sizeof buf, "%ld 1.25 %d %d %d %d 99.8 %.6f %.4f %.2f 1.5 2.5 3.5 %.3f\r\n", k,
                              xa, xb, xm, xn, 0.001 * (k % 1000) + 0.0123, rho, 0.1 * (k % 7), 10.0 + (k % 11));
            a.append(buf, static_cast<std::size_t>(n));
        });
        // The instrument's export: a project header, the window list, and
        // tab-separated rows with every column.
        std::string x = "Project name:\tbench\r\nCreated:\t2026-05-04 09:12:40\r\nArrayCode: 3\r\n"
                        "IP_WindowSecList: 0.01";
        for (int w = 0; w < 20; ++w)
            x += " 0.02";
        x += "\r\nLine\tSpread\tMeasID\tDPID\tChannel\tTime\tMeasStatus\tA(x)\tA(y)\tA(z)\tB(x)\tB(y)\tB(z)\tM(x)\tM(y)"
             "\tM(z)\tN(x)\tN(y)\tN(z)\tCable\tU(V)\tI(mA)\tApp.R(Ohmm)\tVar(%)\tIP sum(mV/V)";
        for (int w = 1; w <= 20; ++w)
            x += "\tIP #" + std::to_string(w) + "(mV/V)";
        for (int w = 1; w <= 20; ++w)
            x += "\tIP Var #" + std::to_string(w) + "(%)";
        for (int w = 1; w <= 20; ++w)
            x += "\tIP Std #" + std::to_string(w) + "(mV/V)";
        x += "\tStacks\tGain\tUout(V)\tNote\r\n";
        eachReading([&](long k, int xa, int xb, int xm, int xn) {
            auto z = [](int e) { return 120.0 + 0.25 * e; };
            const double u = 0.001 * (k % 1000) + 0.0123456;
            int n = std::snprintf(buf, sizeof buf,
                                  "Profile 1\tGradient XL 4x21\t%ld\t%ld\t%ld\t2026-05-04 09:%02ld:%02ld.125\tOK\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f"
                                  "\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t1\t%.11f\t%.6f\t%.6f\t%.3f\t%.6f",
                                  k, 1 + k / 400, 1 + k % 12, (k / 60) % 60, k % 60, xa * 2.0, 0.0, z(xa), xb * 2.0,
                                  0.0, z(xb), xm * 2.0, 0.0, z(xm), xn * 2.0, 0.0, z(xn), u, 99.8 + 0.01 * (k % 7),
                                  100 + 0.37 * (k % 97), 0.1 * (k % 7), 12.0 + 0.01 * (k % 13));
            x.append(buf, static_cast<std::size_t>(n));
            for (int w = 1; w <= 20; ++w) {
                n = std::snprintf(buf, sizeof buf, "\t%.6f", 30.0 / w + 0.0137 * (k % 13));
                x.append(buf, static_cast<std::size_t>(n));
            }
            for (int w = 1; w <= 20; ++w) {
                n = std::snprintf(buf, sizeof buf, "\t%.6f", 0.5 + 0.01 * w + 0.001 * (k % 17));
                x.append(buf, static_cast<std::size_t>(n));
            }
            for (int w = 1; w <= 20; ++w) {
                n = std::snprintf(buf, sizeof buf, "\t%.8f", 0.05 + 0.001 * w + 0.0001 * (k % 23));
                x.append(buf, static_cast<std::size_t>(n));
            }
            n = std::snprintf(buf, sizeof buf, "\t4\t%d\t%.6f\t%s\r\n", 1 + static_cast<int>(k % 3),
                              49.5 + 0.001 * (k % 29), k % 50 == 0 ? "repeated" : "");
            x.append(buf, static_cast<std::size_t>(n));
        });
        r.full = (r.dir / "export.txt").string();
        textfile::writeAll(r.full, x);
        r.fullBytes = x.size();
        r.txt = (r.dir / "big.txt").string();
        r.amp = (r.dir / "big.amp").string();
        textfile::writeAll(r.txt, t);
        textfile::writeAll(r.amp, a);
        r.txtBytes = t.size();
        r.ampBytes = a.size();
        Vari.PathToExe = r.dir.string();
        return r;
    }();
    static const RemoveAtExit removal{f.dir};
    return f;
}

bool readOne(int index, const std::string &path)
{
    tReadRequest req;
    req.fileName = path;
    req.files = {path};
    return runReader(openEntry(index), req);
}

void BM_TxtReader(benchmark::State &st)
{
    const Files &f = files();
    for (auto _ : st) {
        if (!readOne(iDataABEM, f.txt))
            st.SkipWithError("TXT not read");
        benchmark::DoNotOptimize(Vari.Data.data());
    }
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * static_cast<std::int64_t>(f.txtBytes));
    st.counters["readings"] = static_cast<double>(Vari.Ndata);
}

void BM_AmpReader(benchmark::State &st)
{
    const Files &f = files();
    for (auto _ : st) {
        if (!readOne(iDataEra, f.amp))
            st.SkipWithError("AMP not read");
        benchmark::DoNotOptimize(Vari.Data.data());
    }
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * static_cast<std::int64_t>(f.ampBytes));
    st.counters["readings"] = static_cast<double>(Vari.Ndata);
}

// What the readers do after parsing: classify every reading and group them
// into subsets.
void BM_ClassifyAndGroup(benchmark::State &st)
{
    const Files &f = files();
    readOne(iDataEra, f.amp);
    const tData saved = Vari.Data;
    const long n = Vari.Ndata;
    for (auto _ : st) {
        st.PauseTiming();
        Vari.Data = saved;
        Vari.Ndata = n;
        st.ResumeTiming();
        ArraysSet.reset();
        for (long k = 1; k <= n; ++k)
            FindTypeofArray(k);
        MakeGeneralArrays(0);
    }
}

// The readings array a reader allocates (every record zeroed).
void BM_AllocateReadings(benchmark::State &st)
{
    for (auto _ : st) {
        Vari.Data.clear();
        Vari.Data.resize(nReadings);
        benchmark::DoNotOptimize(Vari.Data.data());
    }
}

void BM_TxtReaderAndDerivedTables(benchmark::State &st)
{
    const Files &f = files();
    for (auto _ : st) {
        if (!benchload::open(iDataABEM, f.txt))
            st.SkipWithError("TXT not loaded");
    }
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * static_cast<std::int64_t>(f.txtBytes));
}

void BM_AmpReaderAndDerivedTables(benchmark::State &st)
{
    const Files &f = files();
    for (auto _ : st) {
        if (!benchload::open(iDataEra, f.amp))
            st.SkipWithError("AMP not loaded");
    }
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations()) * static_cast<std::int64_t>(f.ampBytes));
}

// The instrument's export opened as a user does: read, derived tables, grid.
void BM_TxtExportOpen(benchmark::State &st)
{
    const Files &f = files();
    const benchload::LoadMemory memory;
    Vari.PathToExe = f.dir.string();
    for (auto _ : st) {
        if (!benchload::openAndGrid(iDataABEM, f.full))
            st.SkipWithError("export not loaded");
    }
    memory.report(st, f.fullBytes);
}

// The read of it alone.
void BM_TxtExportRead(benchmark::State &st)
{
    const Files &f = files();
    const benchload::LoadMemory memory;
    Vari.PathToExe = f.dir.string();
    for (auto _ : st) {
        if (!readOne(iDataABEM, f.full))
            st.SkipWithError("export not read");
    }
    memory.report(st, f.fullBytes);
}

BENCHMARK(BM_TxtExportOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TxtExportRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TxtReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AmpReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassifyAndGroup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllocateReadings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TxtReaderAndDerivedTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AmpReaderAndDerivedTables)->Unit(benchmark::kMillisecond);

} // namespace
