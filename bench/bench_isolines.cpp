// Contour lines over a whole pseudo-section: a 1000-picket x 500-level grid
// of a smooth field with several highs and lows, on a 1500 x 600 picture,
// every strip traced and drawn with 11 and with 100 levels. Each tracing
// starts from a window's state (window_state.h) and reports the process's
// CPU time; bench/peers.py traces the same grid and levels with
// contourpy.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

#include "views/IsoLines.h"
#include "window_state.h"

namespace {

constexpr int nPickets = 1000, nRows = 500, W = 1500, H = 600;

float field(int i, int r)
{
    return 100.f + 40.f * std::sin(i / 60.f) * std::cos(r / 35.f) + 0.05f * r + 10.f * std::sin((i + 3 * r) / 23.f);
}

void ContoursOfASection(benchmark::State &state)
{
    const int nL = static_cast<int>(state.range(0));
    tLevels Lev;
    Lev.fill(0);
    Lev[0] = -1e30f;
    for (int k = 1; k <= nL; ++k)
        Lev[k] = 45.f + 115.f * static_cast<float>(k) / static_cast<float>(nL + 1);
    Lev[nL + 1] = 1e30f;

    std::vector<std::unique_ptr<pMatr>> strips;
    for (int r = 2; r <= nRows; ++r) {
        auto Z = std::make_unique<pMatr>();
        for (int i = 1; i <= nPickets; ++i) {
            (*Z)[i][1] = field(i, r - 1);
            (*Z)[i][2] = field(i, r);
        }
        strips.push_back(std::move(Z));
    }
    benchwindow::ensureApplication();
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    tGraphImulation g;
    g.InitGraph(&p, &img, clWhite);
    p.setPen(QPen(Qt::black, 0));
    g.SetColor(clBlack);

    benchwindow::Run(state, [&] {
        for (int r = 2; r <= nRows; ++r) {
            VectX X;
            for (int i = 1; i <= nPickets; ++i)
                X[i] = static_cast<float>(i - 1) * (W - 1) / (nPickets - 1);
            VectY Y;
            Y[1] = static_cast<float>(std::lround(static_cast<double>(r - 2) * (H - 1) / (nRows - 1)));
            Y[2] = static_cast<float>(std::lround(static_cast<double>(r - 1) * (H - 1) / (nRows - 1)));
            IzoLin(*strips[static_cast<std::size_t>(r - 2)], nPickets, X, Y, Lev, nL, g);
        }
        benchmark::ClobberMemory();
    });
    p.end();
}

} // namespace

BENCHMARK(ContoursOfASection)->ArgName("levels")->Arg(11)->Arg(100)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
