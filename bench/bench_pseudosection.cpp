// A whole pseudo-section window's picture: a 1000-picket x 500-level grid
// of a smooth resistivity field painted (scales, colour map, frame, axes,
// legend) into 1500 x 800 pixels, with the 11 colours of the default scale
// and with 101, without and with contours. Each paint starts from a
// window's state (window_state.h) and reports the process's CPU time.

#include <benchmark/benchmark.h>

#include <QImage>

#include <cmath>

#include "views/PseudoSection.h"
#include "views/SectionOptions.h"
#include "window_state.h"

namespace {

constexpr int nPickets = 1000, nLevels = 500, W = 1500, H = 800;

float field(int i, int r)
{
    return 100.f + 40.f * std::sin(i / 60.f) * std::cos(r / 35.f) + 0.05f * r + 10.f * std::sin((i + 3 * r) / 23.f);
}

void PaintAPseudoSection(benchmark::State &state)
{
    benchwindow::ensureApplication(); // text metrics need the application's fonts
    resetSectionOptions();
    SectControls.ShowContours = state.range(1) != 0;
    SetDefaultPalette(false);
    if (state.range(0) > nFillMax_) {
        nFillMax_ = static_cast<int>(state.range(0));
        SetNewColor(RGBcolor(0, 0, 160), RGBcolor(200, 0, 0), RGBcolor(0, 220, 0), nFillMax_, Pal);
    }

    tPseudoSection s;
    s.nVESsect = nPickets;
    s.nABsect = nLevels;
    for (int i = 1; i <= nPickets; ++i)
        s.Pksect[i] = static_cast<float>(i - 1);
    for (int j = 1; j <= nLevels; ++j)
        s.ABsect[j] = s.MNsect[j] = static_cast<float>(j);
    for (int i = 1; i <= nPickets; ++i)
        for (int j = 1; j <= nLevels; ++j)
            (*s.ProfSect)(i, j) = (*s.ProfS_Raw)(i, j) = field(i, j);
    s.fSecType = Rok;
    s.KeyLogR = true;
    s.KeyEmpty = false;
    s.MinX = 0;
    s.MaxX = nPickets - 1;
    s.MaxY = 1;
    s.MinY = nLevels;
    s.MinR = 50;
    s.MaxR = 160;
    s.Font.setPixelSize(13);

    QImage picture(W, H, QImage::Format_RGB32);
    benchwindow::Run(state, [&] {
        s.KeyInit = true;
        s.Paint(picture, QStringLiteral("bench.dat"), QString());
        benchmark::ClobberMemory();
    });
    state.counters["colour levels"] = s.nl_rok;
    ResetColorScale();
    resetSectionOptions();
}

} // namespace

BENCHMARK(PaintAPseudoSection)
    ->ArgNames({"colours", "contours"})
    ->Args({11, 0})
    ->Args({101, 0})
    ->Args({11, 1})
    ->Args({101, 1})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
