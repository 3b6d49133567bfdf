// The OpenGL side of the sections with topography: one compatibility-profile
// context on an off-screen surface for the whole run, made on first use,
// drawing into a framebuffer object of the picture's size that FinilizeGL
// reads back straight into the caller's picture. Each strip's triangles go
// in one draw, its contour segments in one more.

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QSurfaceFormat>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/Prompter.h"
#include "views/map_gl05.h"

namespace map_gl05 {
namespace {

struct tGLState
{
    std::unique_ptr<QOffscreenSurface> Surface;
    std::unique_ptr<QOpenGLContext> Context;
    std::unique_ptr<QOpenGLFramebufferObject> Fbo;
    QOpenGLFunctions_2_1 *f = nullptr;
    int Made = 0;             // contexts made in the run
    std::string Failure;      // why OpenGL cannot draw ("" while it can)
    bool Reported = false;    // the failure has been shown to the user
    std::string Injected;     // tests: the next context fails with this
    bool Drawing = false;     // between a successful InitBMP_GL and FinilizeGL
    std::vector<float> Topo;  // the surface line of the picture, x, y
    bool EmptyWindow = false; // the world window has no width or height
};

// Kept to the end of the process: the context must not be destroyed after
// the application (and its display connection) is gone.
tGLState &GL()
{
    static tGLState *s = new tGLState;
    return *s;
}

// Makes the run's context on first use; false (with the reason kept) when
// the platform refuses one.
bool EnsureContext()
{
    tGLState &s = GL();
    if (s.Context)
        return true;
    if (!s.Failure.empty())
        return false;
    if (!s.Injected.empty()) {
        s.Failure = s.Injected;
        s.Injected.clear();
        return false;
    }
    if (!QGuiApplication::instance()) {
        s.Failure = "no application to open an OpenGL display for";
        return false;
    }
    QSurfaceFormat fmt;
    fmt.setRenderableType(QSurfaceFormat::OpenGL);
    fmt.setVersion(2, 1);
    fmt.setProfile(QSurfaceFormat::CompatibilityProfile);
    fmt.setSamples(0);
    fmt.setDepthBufferSize(24);
    auto surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(fmt);
    surface->create();
    if (!surface->isValid()) {
        s.Failure = "the off-screen surface (pixel format) was refused";
        return false;
    }
    auto ctx = std::make_unique<QOpenGLContext>();
    ctx->setFormat(fmt);
    if (!ctx->create()) {
        s.Failure = "the rendering context could not be created";
        return false;
    }
    if (!ctx->makeCurrent(surface.get())) {
        s.Failure = "the rendering context could not be made current";
        return false;
    }
    auto *f = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(ctx.get());
    if (!f || !f->initializeOpenGLFunctions()) {
        ctx->doneCurrent();
        s.Failure = "the context has no OpenGL 2.1 compatibility functions";
        return false;
    }
    ctx->doneCurrent();
    s.Surface = std::move(surface);
    s.Context = std::move(ctx);
    s.f = f;
    ++s.Made;
    return true;
}

void ReportOnce()
{
    tGLState &s = GL();
    if (s.Reported)
        return;
    s.Reported = true;
    prompter().message("OpenGL cannot draw the section with topography: " + s.Failure +
                           ". The section is drawn without topography.",
                       Prompter::Warning);
}

bool Fail(const std::string &why)
{
    GL().Failure = why;
    ReportOnce();
    return false;
}

} // namespace

std::string GetError()
{
    tGLState &s = GL();
    if (!s.f || QOpenGLContext::currentContext() != s.Context.get())
        return {};
    const GLenum e = s.f->glGetError();
    if (e == GL_NO_ERROR)
        return {};
    return "OpenGL error 0x" + QByteArray::number(e, 16).toStdString();
}

void InjectGLFailure(const std::string &what) { GL().Injected = what; }

void ResetGL()
{
    tGLState &s = GL();
    if (s.Context && s.Context->makeCurrent(s.Surface.get())) {
        s.Fbo.reset();
        s.Context->doneCurrent();
    }
    s.Fbo.reset();
    s.Context.reset();
    s.Surface.reset();
    s.f = nullptr;
    s.Failure.clear();
    s.Reported = false;
    s.Injected.clear();
    s.Drawing = false;
}

int ContextsMade() { return GL().Made; }

} // namespace map_gl05

using namespace map_gl05;

bool InitBMP_GL(QImage &Canvas, int Width, int Height, float UpperY, float LowerY, float LeftX, float RightX)
{
    (void)Canvas;
    tGLState &s = GL();
    s.Drawing = false;
    if (!EnsureContext()) {
        ReportOnce();
        return false;
    }
    if (Width <= 0 || Height <= 0)
        return false;
    if (!s.Context->makeCurrent(s.Surface.get()))
        return Fail("the rendering context could not be made current");
    if (!s.Fbo || s.Fbo->size() != QSize(Width, Height)) {
        s.Fbo.reset();
        s.Fbo = std::make_unique<QOpenGLFramebufferObject>(QSize(Width, Height),
                                                           QOpenGLFramebufferObject::Depth);
        if (!s.Fbo->isValid()) {
            s.Fbo.reset();
            s.Context->doneCurrent();
            return Fail("no frame buffer of " + std::to_string(Width) + " x " + std::to_string(Height) +
                        " pixels could be made");
        }
    }
    s.Fbo->bind();
    QOpenGLFunctions_2_1 *f = s.f;
    f->glViewport(0, 0, Width, Height);
    f->glDisable(GL_BLEND);
    f->glDisable(GL_DEPTH_TEST);
    f->glDisable(GL_LINE_SMOOTH);
    f->glDisable(GL_POLYGON_SMOOTH);
    f->glDisable(GL_DITHER);
    // White and opaque: the picture is read back as an opaque image.
    f->glClearColor(1, 1, 1, 1);
    f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    f->glShadeModel(GL_FLAT);
    f->glMatrixMode(GL_PROJECTION);
    f->glLoadIdentity();
    f->glMatrixMode(GL_MODELVIEW);
    f->glLoadIdentity();
    // A window of no width or no height shows nothing: the picture stays white.
    s.EmptyWindow = !(RightX != LeftX && UpperY != LowerY);
    if (!s.EmptyWindow) {
        f->glScalef(2 / (RightX - LeftX), 2 / (UpperY - LowerY), 1);
        f->glTranslatef(-(RightX + LeftX) / 2, -(UpperY + LowerY) / 2, 0);
    }
    s.Topo.clear();
    s.Drawing = true;
    return true;
}

namespace {

// Red, green and blue of a 0x02BBGGRR colour.
void rgbOf(std::int32_t c, GLubyte out[3])
{
    out[0] = static_cast<GLubyte>(c & 255);
    out[1] = static_cast<GLubyte>((c >> 8) & 255);
    out[2] = static_cast<GLubyte>((c >> 16) & 255);
}

void SendColor(QOpenGLFunctions_2_1 *f, std::int32_t c)
{
    GLubyte rgb[3];
    rgbOf(c, rgb);
    f->glColor3ub(rgb[0], rgb[1], rgb[2]);
}

} // namespace

// The surface line is kept and drawn when the picture is finished, over the
// bands: the first strip's upper row lies on the surface, and bands drawn
// after the line would cut it into dashes.
void Drive_Topo_GL(const tTopoVector &Alti, const tTopoVector &X, int nn1, int n)
{
    tGLState &s = GL();
    if (!s.Drawing)
        return;
    s.Topo.clear();
    for (int i = nn1; i <= n; ++i) {
        s.Topo.push_back(X[i]);
        s.Topo.push_back(Alti[i]);
    }
}

namespace {

void SendTopo(tGLState &s)
{
    if (s.Topo.size() < 4 || s.EmptyWindow)
        return;
    QOpenGLFunctions_2_1 *f = s.f;
    SendColor(f, clBlack);
    f->glEdgeFlag(GL_TRUE);
    f->glEnableClientState(GL_VERTEX_ARRAY);
    f->glVertexPointer(2, GL_FLOAT, 0, s.Topo.data());
    f->glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(s.Topo.size() / 2));
    f->glDisableClientState(GL_VERTEX_ARRAY);
    s.Topo.clear();
}

} // namespace

void Drive_Map_GL(float y1, float y2, const tVectorZ2 &Z_1, const tVectorZ2 &Z_2, const tVectorZ2 &Alti,
                  const tVectorZ2 &X, int n, int _nL, const tLevels &_Lev, bool _KeyContour)
{
    static tGLBatch b;
    StripGeometry(y1, y2, Z_1, Z_2, Alti, X, n, _nL, _Lev, _KeyContour, b);
    tGLState &s = GL();
    if (!s.Drawing || s.EmptyWindow)
        return;
    QOpenGLFunctions_2_1 *f = s.f;
    f->glEnableClientState(GL_VERTEX_ARRAY);
    if (b.triangles() > 0) {
        // Flat shading takes a triangle's colour from its last vertex, so
        // each vertex carries its triangle's colour.
        static std::vector<GLubyte> rgb;
        rgb.clear();
        for (std::int32_t c : b.TriColor) {
            GLubyte one[3];
            rgbOf(c, one);
            for (int v = 0; v < 3; ++v)
                rgb.insert(rgb.end(), one, one + 3);
        }
        f->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        f->glEnableClientState(GL_COLOR_ARRAY);
        f->glColorPointer(3, GL_UNSIGNED_BYTE, 0, rgb.data());
        f->glVertexPointer(2, GL_FLOAT, 0, b.TriXY.data());
        f->glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b.triangles() * 3));
        f->glDisableClientState(GL_COLOR_ARRAY);
    }
    if (b.segments() > 0) {
        SendColor(f, clBlack);
        f->glVertexPointer(2, GL_FLOAT, 0, b.LineXY.data());
        f->glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(b.segments() * 2));
    }
    f->glDisableClientState(GL_VERTEX_ARRAY);
}

void FinilizeGL(QImage &Canvas)
{
    tGLState &s = GL();
    if (!s.Drawing)
        return;
    s.Drawing = false;
    SendTopo(s);
    const QSize size = s.Fbo->size();
    // A picture of another size is replaced, one of another format gets
    // the picture in its own format.
    const bool ownFormat = Canvas.size() == size && Canvas.format() != QImage::Format_RGB32 && !Canvas.isNull();
    QImage read;
    QImage &target = ownFormat ? read : Canvas;
    if (target.size() != size || target.format() != QImage::Format_RGB32)
        target = QImage(size, QImage::Format_RGB32);
    // Read straight into the picture: blue, green, red and alpha packed as
    // 0xAARRGGBB, as the picture holds them, with the alpha 255 everywhere
    // (an opaque clear, opaque colours). OpenGL's rows run from the bottom up.
    const int w = size.width(), h = size.height();
    const qsizetype line = target.bytesPerLine();
    s.f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    s.f->glPixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(line / 4));
    s.f->glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, target.bits());
    s.f->glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    s.Fbo->release();
    s.f->glMatrixMode(GL_MODELVIEW);
    s.f->glLoadIdentity();
    s.Context->doneCurrent();
    std::vector<uchar> row(static_cast<std::size_t>(line));
    for (int y = 0; y < h / 2; ++y) {
        uchar *top = target.scanLine(y), *bottom = target.scanLine(h - 1 - y);
        std::memcpy(row.data(), top, row.size());
        std::memcpy(top, bottom, row.size());
        std::memcpy(bottom, row.data(), row.size());
    }
    if (ownFormat)
        Canvas = read.convertToFormat(Canvas.format());
}
