// From the open of a Prosys export of 100,000 readings (the exports of
// bench_text_readers.cpp, without and with IP) through "Section" to the
// first painted picture of "Pseudo-sections", on the offscreen platform:
// the whole as the user waits for it (ms per open), then its parts: the
// open through the dispatcher (openMs), the sections' grids and their
// hand-over (fillMs) and the first paint (paintMs), and the grids alone
// (BM_SectionGrids: the plan and the grid builder, no windows).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../prosys_export.h"
#include "datamodel/SectionFill.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "datamodel/SyscalRecords.h"
#include "mainwindow/CommandList.h"
#include "mainwindow/Main.h"
#include "mainwindow/WindowList.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "table/ui/TableForm.h"
#include "views/ui/GraphForm.h"
#include "views/ui/SectXform.h"

namespace fs = std::filesystem;

namespace {

struct Program
{
    fs::path dir;
    std::string plain, ip;
    ScriptedPrompter sp;
    std::unique_ptr<PrompterScope> scope;
    std::unique_ptr<TMain> main;

    Program()
    {
        dir = fs::temp_directory_path() / ("tolvane_bench_sections_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        Vari.PathToExe = dir.string();
        syscal::writeTemplate((dir / "tolvane.bin").string());
        plain = (dir / "plain.txt").string();
        ip = (dir / "ip.txt").string();
        textfile::writeAll(plain, benchprosys::plainExportText());
        textfile::writeAll(ip, benchprosys::ipExportText());
        scope = std::make_unique<PrompterScope>(&sp);
        main = std::make_unique<TMain>();
        createWindows();
        connectCommandFamilies(*main);
        main->resize(900, 400);
        main->show();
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
        std::error_code ec;
        fs::remove_all(dir, ec);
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
};

// Made at the first benchmark, freed before the application goes.
std::unique_ptr<Program> theProgram;

Program &program()
{
    if (!theProgram)
        theProgram = std::make_unique<Program>();
    return *theProgram;
}

void openToPicture(benchmark::State &state, bool withIP)
{
    Program &p = program();
    const std::string &file = withIP ? p.ip : p.plain;
    double openMs = 0, fillMs = 0, paintMs = 0;
    int sections = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        p.open(file);
        const qint64 t1 = t.nsecsElapsed();
        p.main->ManySectClick(p.main->aMany);
        const qint64 t2 = t.nsecsElapsed();
        const QImage picture = SectXform->grab().toImage();
        const qint64 t3 = t.nsecsElapsed();
        benchmark::DoNotOptimize(picture.constBits());
        openMs += t1 / 1e6;
        fillMs += (t2 - t1) / 1e6;
        paintMs += (t3 - t2) / 1e6;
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
    state.counters["sections"] = sections;
    state.counters["readings"] = static_cast<double>(Vari.Ndata);
}

void BM_OpenToPseudoSections_Plain(benchmark::State &s) { openToPicture(s, false); }
void BM_OpenToPseudoSections_IP(benchmark::State &s) { openToPicture(s, true); }

void BM_SectionGrids(benchmark::State &state)
{
    Program &p = program();
    p.open(p.ip);
    for (auto _ : state)
        for (const tSectionSpec &spec : SectionPlan({})) {
            tDerivedSection d = BuildSection(spec);
            benchmark::DoNotOptimize(d.nVES);
        }
    state.counters["sections"] = static_cast<double>(SectionPlan({}).size());
}

BENCHMARK(BM_OpenToPseudoSections_Plain)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OpenToPseudoSections_IP)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SectionGrids)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theProgram.reset();
    return 0;
}
