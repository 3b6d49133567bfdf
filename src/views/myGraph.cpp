/*
 * Draws through a QPainter in the manner of a classic graphics kernel: every layer coordinate is
 * shifted by the origin ViewPort.x1, y1, and text is placed by Justify and turned upright when
 * VertDir is set. OutTextXYext and TextWidthExt both split a text with textPieces, so the width
 * measured is the width drawn. MyMoveTo keeps the pen in device coordinates and MyLineTo draws
 * from it with lineToDevice, which fills pixel rectangles instead of using Qt's line rasteriser.
 * Colours arrive as 0x02BBGGRR integers and become QColors through toQColor. InitGraph must bind a
 * painter first; without one most calls do nothing.
 */
#include "views/myGraph.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

#include <cstdlib>
#include <vector>

// Red is the low byte, green the next, blue the third, and the top byte is dropped: for example
// clSkyBlue, 0x02F0CAA6, gives red 166, green 202 and blue 240.
QColor toQColor(std::int32_t cl)
{
    const auto u = static_cast<std::uint32_t>(cl);
    return QColor(static_cast<int>(u & 255), static_cast<int>((u >> 8) & 255), static_cast<int>((u >> 16) & 255));
}

std::int32_t fromQColor(const QColor &c) { return RGBcolor(c.red(), c.green(), c.blue()); }

namespace {

// Tokens in table order (an earlier token wins on equal positions).
const char16_t *const Special[nSpecial] = {u"Rho", u"_", u"OHm", u"Etta", u"Phi", u"Sqrt", u"w", u"\u00B1"};
// Their glyphs; "_" is the subscript marker and has none.
const char16_t Special2[nSpecial] = {u'\u03C1', 0, u'\u03A9', u'\u03B7', u'\u03C6', u'\u221A', u'\u03C9', u'\u0394'};

// One run of text in one font; advance is how far x moves after it, which can exceed the text's
// width (one pixel more for a subscript, two more before one).
struct Piece
{
    QString text;
    QFont font;
    int advance = 0;
};

int pixelSizeOf(const QPainter *p, const QFont &f)
{
    if (f.pixelSize() > 0)
        return f.pixelSize();
    const int dpi = p->device() ? p->device()->logicalDpiY() : 96;
    const int px = static_cast<int>(f.pointSizeF() * dpi / 72.0 + 0.5);
    return px > 0 ? px : 12;
}

} // namespace

// Only a whole-token match counts; "_" has glyph 0 and is skipped, so it gives a null QChar like
// any other text.
QChar tGraphImulation::SymbolGlyph(const QString &token)
{
    for (int i = 0; i < nSpecial; ++i)
        if (Special2[i] != 0 && token == QString::fromUtf16(Special[i]))
            return QChar(Special2[i]);
    return QChar();
}

// The origin, justification, pen position and vertical mode are reset; the painter's pen and font
// are left as they are.
void tGraphImulation::InitGraph(QPainter *c, QPaintDevice *f, std::int32_t cl)
{
    Canvas = c;
    Owner = f;
    ViewPort = ViewPortType();
    Justify.JustHoriz = LeftText;
    Justify.JustVert = TopText;
    Color = cl;
    if (Canvas)
        Canvas->setBrush(QBrush(toQColor(cl)));
    UpText = 0;
    VertDir = false;
    pen_ = QPoint();
}

// The font itself is not changed here; it is saved so that CloseVertFont can put it back.
void tGraphImulation::SetVertFont()
{
    if (Canvas)
        oldFont_ = Canvas->font();
    VertDir = true;
}

void tGraphImulation::CloseVertFont()
{
    // The font is restored only after SetVertFont, because oldFont_ is meaningful only then.
    if (Canvas && VertDir)
        Canvas->setFont(oldFont_);
    VertDir = false;
}

void tGraphImulation::SetTextJustify(int horiz, int vert)
{
    Justify.JustHoriz = static_cast<std::uint8_t>(horiz);
    Justify.JustVert = static_cast<std::uint8_t>(vert);
}

void tGraphImulation::SetTextOpaque(bool opaque, std::int32_t cl)
{
    if (!Canvas)
        return;
    Canvas->setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    Canvas->setBackground(QBrush(toQColor(cl)));
}

int tGraphImulation::TextWidth(const QString &s) const
{
    return Canvas ? QFontMetrics(Canvas->font(), Canvas->device()).horizontalAdvance(s) : 0;
}

// The text is ignored: the height is the current font's line height.
int tGraphImulation::TextHeight(const QString &) const
{
    return Canvas ? QFontMetrics(Canvas->font(), Canvas->device()).height() : 0;
}

// Each Latin-1 byte becomes the Unicode character of the same number.
void tGraphImulation::OutTextXY(int x, int y, const std::string &Txt) { OutTextXY(x, y, QString::fromLatin1(Txt)); }

void tGraphImulation::OutTextXY(int x, int y, const QString &Txt)
{
    if (!Canvas)
        return;
    x += ViewPort.x1;
    y += ViewPort.y1;
    QFontMetrics fm(Canvas->font(), Canvas->device());
    const int w = fm.horizontalAdvance(Txt), h = fm.height();
    if (!VertDir) {
        // JustHoriz 1 centres on x and 2 ends at x; JustVert 0 (BottomText) makes y the bottom of
        // the text cell, 1 its middle, and 2 (TopText) its top. drawText takes the baseline, hence
        // the ascent: with h = 16, ascent 12 and a bottom at y = 100, the cell starts at 84 and
        // the baseline is at 96.
        if (Justify.JustHoriz == 1)
            x -= w / 2;
        else if (Justify.JustHoriz == 2)
            x -= w;
        if (Justify.JustVert == 0)
            y -= h;
        else if (Justify.JustVert == 1)
            y -= h / 2;
        Canvas->drawText(x, y + UpText + fm.ascent(), Txt);
        return;
    }
    // Vertical text runs upwards from (x, y); its glyph tops face left, so
    // the text cell spans x..x+h and y-w..y.
    if (Justify.JustHoriz == 1)
        y += w / 2;
    else if (Justify.JustHoriz == 2)
        y += w;
    if (Justify.JustVert == 0)
        x -= h;
    else if (Justify.JustVert == 1)
        x -= h / 2;
    // Saving and restoring keeps the translation and rotation from staying on the painter for
    // later drawing.
    Canvas->save();
    Canvas->translate(x, y + UpText);
    Canvas->rotate(-90);
    Canvas->drawText(0, fm.ascent(), Txt);
    Canvas->restore();
}

void tGraphImulation::OutTextXYext(int x, int y, const std::string &Txt)
{
    OutTextXYext(x, y, QString::fromLatin1(Txt));
}

namespace {

// The pieces of a text with symbol tokens and subscripts in the font
// `saved` (savedPx pixels high) on device dev, and their total advance tw.
std::vector<Piece> textPieces(const QString &Txt, const QFont &saved, int savedPx, QPaintDevice *dev, int &tw)
{
    tw = 0;
    std::vector<Piece> pieces;
    // After twenty pieces the search stops, and whatever remains is drawn unsplit.
    constexpr std::size_t maxPieces = 20;

    auto width = [dev](const QFont &f, const QString &s) { return QFontMetrics(f, dev).horizontalAdvance(s); };

    QString st = Txt;
    while (pieces.size() < maxPieces) {
        int P = -1, which = -1;
        // The earliest occurrence of any token wins; the strict < keeps the earlier table entry
        // when two tokens start at the same position.
        for (int t = 0; t < nSpecial; ++t) {
            int pos = st.indexOf(QString::fromUtf16(Special[t]));
            if (pos >= 0 && (P < 0 || pos < P)) {
                P = pos;
                which = t;
            }
        }
        if (P < 0)
            break;
        if (P > 0) {
            QString before = st.left(P);
            pieces.push_back({before, saved, width(saved, before)});
            tw += pieces.back().advance;
        }
        const QString token = QString::fromUtf16(Special[which]);
        if (token != u"_") {
            QFont sym = saved;
            // A symbol glyph is drawn two pixels larger than the text around it.
            sym.setPixelSize(savedPx + 2);
            QString g(QChar(Special2[which]));
            pieces.push_back({g, sym, width(sym, g)});
            tw += pieces.back().advance;
            st = st.mid(P + token.size());
        } else {
            // The subscript runs from just after "_" to the next blank, or to the end of the text
            // when there is no blank.
            const int blank = st.indexOf(QLatin1Char(' '), P + 1);
            QString sub = blank < 0 ? st.mid(P + 1) : st.mid(P + 1, blank - P);
            QFont small = saved;
            // The subscript font is three quarters of the saved pixel size, at least 1 (12 gives
            // 9); the piece before it gains two pixels of spacing.
            small.setPixelSize(std::max(1, savedPx * 3 / 4));
            if (!pieces.empty()) {
                pieces.back().advance += 2;
                tw += 2;
            }
            pieces.push_back({sub, small, width(small, sub) + 1});
            tw += pieces.back().advance;
            st = blank < 0 ? QString() : st.mid(blank);
        }
    }
    // The rest (also the rest after the twentieth piece) in the saved font.
    if (!st.isEmpty()) {
        pieces.push_back({st, saved, width(saved, st)});
        tw += pieces.back().advance;
    }
    return pieces;
}

} // namespace

// The pieces are built exactly as OutTextXYext builds them, so callers can place a caption by this
// width.
int tGraphImulation::TextWidthExt(const QString &Txt) const
{
    if (!Canvas || Txt.isEmpty())
        return 0;
    int tw = 0;
    textPieces(Txt, Canvas->font(), pixelSizeOf(Canvas, Canvas->font()), Canvas->device(), tw);
    return tw;
}

void tGraphImulation::OutTextXYext(int x, int y, const QString &Txt)
{
    if (!Canvas || Txt.isEmpty())
        return;
    const QFont saved = Canvas->font();
    QPaintDevice *dev = Canvas->device();
    const int savedPx = pixelSizeOf(Canvas, saved);
    const int Th = QFontMetrics(saved, dev).height();
    int tw = 0;
    const std::vector<Piece> pieces = textPieces(Txt, saved, savedPx, dev, tw);

    x += ViewPort.x1;
    y += ViewPort.y1;
    // Justification uses the total advance tw and the height of the saved font, not the heights of
    // the individual pieces.
    if (Justify.JustHoriz == 1)
        x -= tw / 2;
    else if (Justify.JustHoriz == 2)
        x -= tw;
    if (Justify.JustVert == 0)
        y -= Th;
    else if (Justify.JustVert == 1)
        y -= Th / 2;

    for (const Piece &pc : pieces) {
        Canvas->setFont(pc.font);
        const int ph = pixelSizeOf(Canvas, pc.font);
        // Larger pieces (symbols) are raised by a fifth of their size and smaller ones
        // (subscripts) lowered by a third; with a saved size of 12, a 14-pixel symbol gets UpText
        // -2 and a 9-pixel subscript +3. UpText goes back to 0 after each piece, so it cannot
        // shift later plain text.
        if (ph > savedPx)
            UpText = -(ph / 5);
        else if (ph < savedPx)
            UpText = ph / 3;
        else
            UpText = 0;
        Canvas->drawText(x, y + UpText + QFontMetrics(pc.font, dev).ascent(), pc.text);
        UpText = 0;
        x += pc.advance;
    }
    Canvas->setFont(saved);
}

void tGraphImulation::SetColor(std::int32_t cl)
{
    // Width 0 is Qt's cosmetic pen, one pixel wide at any scale.
    if (Canvas)
        Canvas->setPen(QPen(toQColor(cl), 0));
}

void tGraphImulation::SetFillStyle(int fill, std::int32_t cl)
{
    if (!Canvas)
        return;
    QColor c = toQColor(cl);
    Qt::BrushStyle style = Qt::SolidPattern;
    switch (fill) {
    // EmptyFill paints solid in the background colour Color and ignores cl; the fill styles with
    // no case (SolidFill, WideDotFill, CloseDotFill, UserFill) are solid.
    case EmptyFill: c = toQColor(Color); break;
    case LineFill: style = Qt::HorPattern; break;
    case LtSlashFill:
    case SlashFill: style = Qt::BDiagPattern; break;
    case BkSlashFill:
    case LtBkSlashFill: style = Qt::FDiagPattern; break;
    case HatchFill:
    case XHatchFill: style = Qt::DiagCrossPattern; break;
    case InterleaveFill: style = Qt::CrossPattern; break;
    default: break;
    }
    Canvas->setBrush(QBrush(c, style));
}

void tGraphImulation::SetWriteMode(int mode)
{
    // Any mode other than XORPut gives plain SourceOver drawing.
    if (Canvas)
        Canvas->setCompositionMode(mode == XORPut ? QPainter::RasterOp_SourceXorDestination
                                                  : QPainter::CompositionMode_SourceOver);
}

QImage *tGraphImulation::PlainImage() const
{
    if (!Canvas || !Canvas->isActive() || !Canvas->device() || Canvas->device()->devType() != QInternal::Image)
        return nullptr;
    // The static cast is valid because a device of type QInternal::Image is a QImage.
    auto *img = static_cast<QImage *>(Canvas->device());
    const bool plain = (img->format() == QImage::Format_RGB32 || img->format() == QImage::Format_ARGB32) &&
                       !Canvas->hasClipping() && Canvas->worldTransform().isIdentity() &&
                       Canvas->compositionMode() == QPainter::CompositionMode_SourceOver && Canvas->opacity() >= 1 &&
                       img->devicePixelRatio() == 1;
    return plain ? img : nullptr;
}

// Both give -1 when no surface is bound.
int tGraphImulation::GetMaxX() const { return Owner ? Owner->width() - 1 : -1; }
int tGraphImulation::GetMaxY() const { return Owner ? Owner->height() - 1 : -1; }

void tGraphImulation::MyBar(int x1, int y1, int x2, int y2)
{
    if (!Canvas || x2 <= x1 || y2 <= y1)
        return;
    // The width x2 - x1 leaves out column x2 and row y2; an empty or inverted bar draws nothing.
    Canvas->fillRect(QRect(x1 + ViewPort.x1, y1 + ViewPort.y1, x2 - x1, y2 - y1), Canvas->brush());
}

void tGraphImulation::MyMoveTo(int x, int y) { pen_ = QPoint(x + ViewPort.x1, y + ViewPort.y1); }

void tGraphImulation::MyLineTo(int x, int y) { lineToDevice(QPoint(x + ViewPort.x1, y + ViewPort.y1)); }

void tGraphImulation::MyLine(int x1, int y1, int x2, int y2)
{
    MyMoveTo(x1, y1);
    MyLineTo(x2, y2);
    // lineToDevice leaves out the end pixel, so it is set here in the pen colour; the pen stays at
    // (x2, y2).
    setPixelDevice(QPoint(x2 + ViewPort.x1, y2 + ViewPort.y1));
}

void tGraphImulation::MyPolygon(const QPoint *pts, int n)
{
    if (!Canvas || n < 2)
        return;
    QPolygon poly(n);
    for (int i = 0; i < n; ++i)
        poly[i] = pts[i] + QPoint(ViewPort.x1, ViewPort.y1);
    Canvas->drawPolygon(poly);
}

// p is already in device coordinates; no origin is added.
void tGraphImulation::setPixelDevice(QPoint p)
{
    if (Canvas)
        Canvas->fillRect(QRect(p.x(), p.y(), 1, 1), Canvas->pen().color());
}

// A line from the pen position to `to`, the end pixel excluded; the pen
// moves to `to`. Pixel runs along a row are filled as one rectangle.
void tGraphImulation::lineToDevice(QPoint to)
{
    const QPoint from = pen_;
    // The pen moves even when nothing is drawn (no painter, or a zero-length line).
    pen_ = to;
    if (!Canvas || from == to)
        return;
    const QColor c = Canvas->pen().color();
    // Runs along a row or column are filled as one rectangle up to, but not including, the end:
    // from (10,5) to (4,5) fills QRect(5,5,6,1), columns 5 to 10.
    if (from.y() == to.y()) {
        if (to.x() > from.x())
            Canvas->fillRect(QRect(from.x(), from.y(), to.x() - from.x(), 1), c);
        else
            Canvas->fillRect(QRect(to.x() + 1, from.y(), from.x() - to.x(), 1), c);
        return;
    }
    if (from.x() == to.x()) {
        if (to.y() > from.y())
            Canvas->fillRect(QRect(from.x(), from.y(), 1, to.y() - from.y()), c);
        else
            Canvas->fillRect(QRect(from.x(), to.y() + 1, 1, from.y() - to.y()), c);
        return;
    }
    // Bresenham, stopping before the end point.
    int x = from.x(), y = from.y();
    // dy is kept negative, so err = dx + dy carries the error of both axes and e2 can be tested
    // against each of them.
    const int dx = std::abs(to.x() - x), dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1, sy = y < to.y() ? 1 : -1;
    int err = dx + dy;
    int runX = x, runY = y, runLen = 0;
    auto flush = [&] {
        if (runLen > 0)
            Canvas->fillRect(QRect(sx > 0 ? runX : runX - runLen + 1, runY, runLen, 1), c);
        runLen = 0;
    };
    // The loop stops on reaching `to`, so the end pixel is never plotted.
    while (x != to.x() || y != to.y()) {
        // A pixel on the same row, next in the step direction, lengthens the current run; flush
        // works out the run's left end when stepping left (runX - runLen + 1).
        if (runLen > 0 && y == runY && x == runX + sx * runLen)
            ++runLen;
        else {
            flush();
            runX = x;
            runY = y;
            runLen = 1;
        }
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    flush();
}
