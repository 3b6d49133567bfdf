// The opens a user waits for, on the offscreen platform, with the windows a
// start shows (the main window, the array-configuration view under it and
// the table window beside it) up and painted. The files are the Prosys
// exports of 100,000 readings of bench_text_readers.cpp, without and with IP.
//
// BM_OpenAfterAnotherFile: each iteration first opens the other export (not
// timed) and lets every window paint it, then opens the export named and
// waits for every window to show it: the open through the open dialog's
// entry (openMs: the load, the table refilled and sized, the views told),
// then the paints that follow (pictureMs: the array view's first section
// picture, the table's rows). Beside the wall time, cpuMs is the process's
// CPU time (all threads).
//
// BM_FirstOpenInAFreshProcess: each iteration starts this program again
// (--first-open FILE); the new process builds and shows the start windows,
// lets them paint, then times the first open of the export to its first
// pictures as above and reports wall and CPU time back.
//
// With --write-exports DIR the program writes the two exports into DIR and
// ends (for bench/peers_open.py).
//
// BM_OpenToPseudoSections: after another file, the open and then "Section"
// to the first painted picture of "Pseudo-sections" (fillMs the sections'
// grids and their hand-over, paintMs the first paint); BM_SectionGrids the
// grids alone (the plan and the grid builder, no windows).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "../prosys_export.h"
#include "datamodel/SectionFill.h"
#include "datamodel/SyscalRecords.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "mainwindow/CommandList.h"
#include "mainwindow/Main.h"
#include "mainwindow/WindowList.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "table/ui/TableForm.h"
#include "views/ui/GraphForm.h"
#include "views/ui/SectForm.h"
#include "views/ui/SectXform.h"

namespace fs = std::filesystem;

namespace {

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Every posted event delivered, the paints of the windows among them.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The two exports, written once by the process that runs the benchmarks.
struct Files
{
    fs::path dir;
    std::string plain, ip;
    Files()
    {
        dir = fs::temp_directory_path() / ("tolvane_bench_sections_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        plain = (dir / "plain.txt").string();
        ip = (dir / "ip.txt").string();
        textfile::writeAll(plain, benchprosys::plainExportText());
        textfile::writeAll(ip, benchprosys::ipExportText());
    }
    ~Files()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// The program as it starts: its windows made and shown, the template file
// in the program folder.
struct Program
{
    fs::path dir;
    ScriptedPrompter sp;
    std::unique_ptr<PrompterScope> scope;
    std::unique_ptr<TMain> main;

    explicit Program(const fs::path &folder) : dir(folder)
    {
        Vari.PathToExe = dir.string();
        if (!fs::exists(dir / "tolvane.bin"))
            syscal::writeTemplate((dir / "tolvane.bin").string());
        scope = std::make_unique<PrompterScope>(&sp);
        main = std::make_unique<TMain>();
        createWindows();
        connectCommandFamilies(*main);
        showStartWindows();
        settle();
        SectXform->resize(1200, 900);
    }
    ~Program()
    {
        // The windows that are not the main window's children go first.
        delete TableForm;
        delete GraphForm;
        GraphForm = nullptr;
        main.reset();
        scope.reset();
    }

    void open(const std::string &file)
    {
        main->OpenDialogRunner = [this, file] {
            main->OpenFiles = QStringList{QString::fromStdString(file)};
            main->OpenFileName = main->OpenFiles[0];
            main->OpenFilterIndex = iDataProsys;
            return true;
        };
        main->OpenBtnClick(main->aOpen);
    }

    // The open of a file to the windows' first pictures of it: wall time of
    // the open and of the paints after it, and the process's CPU time of
    // the whole. False when the array view painted nothing.
    bool openToPictures(const std::string &file, double &openMs, double &pictureMs, double &cpuMs)
    {
        SectForm->Picture = QImage();
        const double cpu0 = processCpuMs();
        QElapsedTimer t;
        t.start();
        open(file);
        const qint64 t1 = t.nsecsElapsed();
        settle();
        const qint64 t2 = t.nsecsElapsed();
        cpuMs = processCpuMs() - cpu0;
        openMs = static_cast<double>(t1) / 1e6;
        pictureMs = static_cast<double>(t2 - t1) / 1e6;
        return !SectForm->Picture.isNull() && Vari.Ndata == benchprosys::nReadings;
    }
};

std::unique_ptr<Files> theFiles;
std::unique_ptr<Program> theProgram;

Files &files()
{
    if (!theFiles)
        theFiles = std::make_unique<Files>();
    return *theFiles;
}

Program &program()
{
    if (!theProgram)
        theProgram = std::make_unique<Program>(files().dir);
    return *theProgram;
}

void openAfterAnotherFile(benchmark::State &state, bool withIP)
{
    Program &p = program();
    const std::string &file = withIP ? files().ip : files().plain;
    const std::string &other = withIP ? files().plain : files().ip;
    double openMs = 0, pictureMs = 0, cpuMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.open(other);
        settle();
        state.ResumeTiming();
        double o = 0, pic = 0, cpu = 0;
        if (!p.openToPictures(file, o, pic, cpu)) {
            state.SkipWithError("the open showed no picture");
            return;
        }
        openMs += o, pictureMs += pic, cpuMs += cpu;
    }
    if (const char *dir = std::getenv("TOLVANE_SHOTS"))
        SectForm->Picture.save(QString::fromLocal8Bit(dir) + (withIP ? "/bench_array_view_ip.png" : "/bench_array_view.png"));
    const double n = static_cast<double>(state.iterations());
    state.counters["openMs"] = openMs / n;
    state.counters["pictureMs"] = pictureMs / n;
    state.counters["cpuMs"] = cpuMs / n;
    state.counters["readings"] = static_cast<double>(Vari.Ndata);
}

void BM_OpenAfterAnotherFile_Plain(benchmark::State &s) { openAfterAnotherFile(s, false); }
void BM_OpenAfterAnotherFile_IP(benchmark::State &s) { openAfterAnotherFile(s, true); }

// The child's side of BM_FirstOpenInAFreshProcess: one line
// "first-open <wall ms> <cpu ms> <open ms> <picture ms>".
int firstOpen(const std::string &file)
{
    const fs::path folder = fs::path(file).parent_path();
    double openMs = 0, pictureMs = 0, cpuMs = 0;
    bool shown = false;
    {
        Program p(folder);
        shown = p.openToPictures(file, openMs, pictureMs, cpuMs);
    }
    if (!shown)
        return 1;
    std::printf("first-open %.3f %.3f %.3f %.3f\n", openMs + pictureMs, cpuMs, openMs, pictureMs);
    return 0;
}

void firstOpenInAFreshProcess(benchmark::State &state, bool withIP)
{
    const std::string &file = withIP ? files().ip : files().plain;
    double cpuMs = 0, openMs = 0, pictureMs = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first-open"), QString::fromStdString(file)});
        child.waitForFinished(120000);
        const QByteArray out = child.readAllStandardOutput();
        double wall = 0, cpu = 0, o = 0, pic = 0;
        const int at = out.indexOf("first-open ");
        if (child.exitCode() != 0 || at < 0 ||
            std::sscanf(out.constData() + at, "first-open %lf %lf %lf %lf", &wall, &cpu, &o, &pic) != 4) {
            state.SkipWithError("the fresh process showed no picture");
            return;
        }
        state.SetIterationTime(wall / 1e3);
        cpuMs += cpu, openMs += o, pictureMs += pic;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpuMs"] = cpuMs / n;
    state.counters["openMs"] = openMs / n;
    state.counters["pictureMs"] = pictureMs / n;
}

void BM_FirstOpenInAFreshProcess_Plain(benchmark::State &s) { firstOpenInAFreshProcess(s, false); }
void BM_FirstOpenInAFreshProcess_IP(benchmark::State &s) { firstOpenInAFreshProcess(s, true); }

void BM_OpenToPseudoSections(benchmark::State &state)
{
    Program &p = program();
    double openMs = 0, fillMs = 0, paintMs = 0, cpuMs = 0;
    int sections = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.open(files().plain);
        settle();
        state.ResumeTiming();
        const double cpu0 = processCpuMs();
        QElapsedTimer t;
        t.start();
        p.open(files().ip);
        const qint64 t1 = t.nsecsElapsed();
        p.main->ManySectClick(p.main->aMany);
        const qint64 t2 = t.nsecsElapsed();
        const QImage picture = SectXform->grab().toImage();
        const qint64 t3 = t.nsecsElapsed();
        cpuMs += processCpuMs() - cpu0;
        benchmark::DoNotOptimize(picture.constBits());
        openMs += static_cast<double>(t1) / 1e6;
        fillMs += static_cast<double>(t2 - t1) / 1e6;
        paintMs += static_cast<double>(t3 - t2) / 1e6;
        sections = SectXform->nWindows;
        state.PauseTiming();
        SectXform->setWindowModality(Qt::NonModal);
        SectXform->close();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["openMs"] = openMs / n;
    state.counters["fillMs"] = fillMs / n;
    state.counters["paintMs"] = paintMs / n;
    state.counters["cpuMs"] = cpuMs / n;
    state.counters["sections"] = sections;
    state.counters["readings"] = static_cast<double>(Vari.Ndata);
}

void BM_SectionGrids(benchmark::State &state)
{
    Program &p = program();
    p.open(files().ip);
    for (auto _ : state)
        for (const tSectionSpec &spec : SectionPlan({})) {
            tDerivedSection d = BuildSection(spec);
            benchmark::DoNotOptimize(d.nVES);
        }
    state.counters["sections"] = static_cast<double>(SectionPlan({}).size());
}

BENCHMARK(BM_OpenAfterAnotherFile_Plain)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OpenAfterAnotherFile_IP)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FirstOpenInAFreshProcess_Plain)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_FirstOpenInAFreshProcess_IP)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_OpenToPseudoSections)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SectionGrids)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--first-open") == 0)
        return firstOpen(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--write-exports") == 0) {
        // The exports for the peers (bench/peers_open.py): DIR/plain.txt, DIR/ip.txt.
        const fs::path dir(argv[2]);
        fs::create_directories(dir);
        textfile::writeAll((dir / "plain.txt").string(), benchprosys::plainExportText());
        textfile::writeAll((dir / "ip.txt").string(), benchprosys::ipExportText());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theProgram.reset();
    theFiles.reset();
    return 0;
}
