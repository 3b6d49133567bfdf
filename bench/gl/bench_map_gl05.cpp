// A section with topography of 1000 pickets x 50 rows, without and with
// contours, drawn by OpenGL (Mesa's software renderer under xvfb-run -a) on
// a 1500 x 600 picture; and its geometry alone. Each picture starts from a
// window's state (window_state.h) and reports the process's CPU time (the
// renderer's threads included) beside the wall time.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "views/map_gl05.h"
#include "../window_state.h"

namespace {

constexpr int nCols = 1000;
constexpr int nRows = 50;

struct Section
{
    tVectorZ2 X, Alti;
    FArr<tVectorZ2, 0, nRows> Z;
    float depth[nRows + 1];
    tTopoVector TX, TA;
    tLevels Lev;
    int nL = 0;

    Section()
    {
        for (int i = 1; i <= nCols; ++i) {
            X[i] = TX[i] = static_cast<float>(i) * 2;
            Alti[i] = TA[i] = 100 + 20 * std::sin(static_cast<float>(i) / 90);
        }
        for (int j = 0; j <= nRows; ++j) {
            depth[j] = static_cast<float>(j) * 1.5f;
            for (int i = 1; i <= nCols; ++i)
                Z[j][i] = 3 + std::sin(static_cast<float>(i) / 37) * std::cos(static_cast<float>(j) / 7) +
                          static_cast<float>(j) / 25;
        }
        Lev.fill(0);
        Lev[0] = LevelBelow;
        nL = 20;
        for (int k = 1; k <= nL; ++k)
            Lev[k] = 1.5f + static_cast<float>(k) * 0.2f;
        Lev[nL + 1] = LevelAbove;
    }
};

const Section &section()
{
    static const Section s;
    return s;
}

void BM_TopographyPicture(benchmark::State &state)
{
    const Section &s = section();
    const bool contours = state.range(0) != 0;
    QImage img(1500, 600, QImage::Format_RGB32);
    if (!InitBMP_GL(img, 1500, 600, 125, 0, 2, 2 * nCols)) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    FinilizeGL(img);
    const auto picture = [&] {
        InitBMP_GL(img, 1500, 600, 125, 0, 2, 2 * nCols);
        Drive_Topo_GL(s.TA, s.TX, 1, nCols);
        for (int j = 1; j <= nRows; ++j)
            Drive_Map_GL(s.depth[j - 1], s.depth[j], s.Z[j - 1], s.Z[j], s.Alti, s.X, nCols, s.nL, s.Lev, contours);
        FinilizeGL(img);
        benchmark::DoNotOptimize(img.constBits());
    };
    // The context, the frame buffer and the renderer's compiled code are made
    // once in a run, at the first picture.
    picture();
    benchwindow::Run(state, picture);
    if (const char *dir = std::getenv("TOLVANE_SHOTS"))
        img.save(QString::fromLocal8Bit(dir) + (contours ? "/bench_topography.png" : "/bench_topography_bands.png"));
}
BENCHMARK(BM_TopographyPicture)->ArgName("contours")->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_TopographyGeometryOnly(benchmark::State &state)
{
    const Section &s = section();
    map_gl05::tGLBatch b;
    for (auto _ : state) {
        std::size_t n = 0, segments = 0;
        for (int j = 1; j <= nRows; ++j) {
            map_gl05::StripGeometry(s.depth[j - 1], s.depth[j], s.Z[j - 1], s.Z[j], s.Alti, s.X, nCols, s.nL,
                                    s.Lev, true, b);
            n += b.triangles();
            segments += b.segments();
        }
        benchmark::DoNotOptimize(n);
        state.counters["triangles"] = static_cast<double>(n);
        state.counters["segments"] = static_cast<double>(segments);
    }
}
BENCHMARK(BM_TopographyGeometryOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    {
        // Which OpenGL the figures are for.
        QOffscreenSurface surface;
        surface.create();
        QOpenGLContext ctx;
        if (ctx.create() && ctx.makeCurrent(&surface)) {
            std::fprintf(stderr, "OpenGL renderer: %s\n",
                         reinterpret_cast<const char *>(ctx.functions()->glGetString(GL_RENDERER)));
            ctx.doneCurrent();
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
