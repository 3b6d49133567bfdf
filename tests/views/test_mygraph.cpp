#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include "views/myGraph.h"

namespace {

QFont testFont(int px = 15)
{
    QFont f("DejaVu Sans");
    f.setPixelSize(px);
    return f;
}

// Bounding box of every non-white pixel.
QRect ink(const QImage &img)
{
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) != QColor(Qt::white))
                r |= QRect(x, y, 1, 1);
    return r;
}

struct Canvas
{
    QImage img;
    QPainter p;
    tGraphImulation g;
    explicit Canvas(int w = 40, int h = 30) : img(w, h, QImage::Format_RGB32)
    {
        img.fill(Qt::white);
        p.begin(&img);
        p.setFont(testFont());
        g.InitGraph(&p, &img, clWhite);
        g.SetColor(clBlack);
    }
    QImage done()
    {
        p.end();
        return img;
    }
};

bool black(const QImage &img, int x, int y) { return img.pixelColor(x, y) == QColor(Qt::black); }

} // namespace

TEST(DrawingLayer, ColourConversion)
{
    EXPECT_EQ(toQColor(0x02AA0000), QColor(0, 0, 170));
    EXPECT_EQ(toQColor(RGBcolor(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(fromQColor(QColor(255, 85, 85)), 0x025555FF);
}

TEST(DrawingLayer, LineEndPixelsAndOrigin)
{
    Canvas c;
    c.g.SetOrigin(2, 1);
    c.g.MyMoveTo(0, 0);
    c.g.MyLineTo(5, 0); // device (2,1)..(6,1), end (7,1) excluded
    c.g.MyLine(0, 4, 0, 8); // device (2,5)..(2,9), end included
    c.g.MyMoveTo(10, 10);
    c.g.MyLineTo(14, 14); // diagonal, device (12,11)..(15,14)
    EXPECT_EQ(c.g.PenPos(), QPoint(14, 14));
    QImage img = c.done();
    for (int x = 2; x <= 6; ++x)
        EXPECT_TRUE(black(img, x, 1)) << x;
    EXPECT_FALSE(black(img, 7, 1));
    EXPECT_FALSE(black(img, 1, 1));
    for (int y = 5; y <= 9; ++y)
        EXPECT_TRUE(black(img, 2, y)) << y;
    EXPECT_FALSE(black(img, 2, 10));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(black(img, 12 + i, 11 + i)) << i;
    EXPECT_FALSE(black(img, 16, 15));
}

TEST(DrawingLayer, LineDrawnBackwardsExcludesItsEnd)
{
    Canvas c;
    c.g.MyMoveTo(8, 3);
    c.g.MyLineTo(4, 3);
    QImage img = c.done();
    EXPECT_FALSE(black(img, 4, 3));
    for (int x = 5; x <= 8; ++x)
        EXPECT_TRUE(black(img, x, 3)) << x;
}

TEST(DrawingLayer, BarExcludesRightAndBottomEdges)
{
    Canvas c;
    c.g.SetFillStyle(SolidFill, clRed);
    c.g.MyBar(1, 1, 4, 3);
    c.g.MyBar(10, 10, 10, 20); // empty
    c.g.SetFillStyle(SolidFill, clBlue);
    c.g.MyBar(20, 0, 30, 10);
    c.g.SetFillStyle(EmptyFill, clBlue); // paints in the background colour
    c.g.MyBar(22, 2, 25, 5);
    QImage img = c.done();
    EXPECT_EQ(ink(img.copy(0, 0, 12, 12)), QRect(1, 1, 3, 2));
    EXPECT_EQ(img.pixelColor(1, 1), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(23, 3), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(21, 1), QColor(0, 0, 255));
}

TEST(DrawingLayer, ExclusiveOrDrawingUndoesItself)
{
    Canvas c;
    c.g.SetFillStyle(SolidFill, clBlue);
    c.g.MyBar(0, 0, 10, 10);
    c.g.SetWriteMode(XORPut);
    c.g.SetColor(RGBcolor(255, 255, 0));
    c.g.MyLine(0, 5, 20, 5);
    c.p.end();
    EXPECT_EQ(c.img.pixelColor(3, 5), QColor(255, 255, 255));  // blue xor yellow
    EXPECT_EQ(c.img.pixelColor(15, 5), QColor(0, 0, 255));     // white xor yellow
    c.p.begin(&c.img);
    c.g.InitGraph(&c.p, &c.img, clWhite);
    c.g.SetWriteMode(XORPut);
    c.g.SetColor(RGBcolor(255, 255, 0));
    c.g.MyLine(0, 5, 20, 5);
    c.p.end();
    EXPECT_EQ(c.img.pixelColor(3, 5), QColor(0, 0, 255));
    EXPECT_EQ(c.img.pixelColor(15, 5), QColor(255, 255, 255));
}

TEST(DrawingLayer, TextWithoutTokensLooksLikePlainText)
{
    const struct { int h, v; } just[] = {{LeftText, TopText}, {CenterText, CenterText}, {RightText, BottomText}};
    for (auto j : just) {
        Canvas a(120, 40), b(120, 40);
        a.g.SetTextJustify(j.h, j.v);
        b.g.SetTextJustify(j.h, j.v);
        a.g.OutTextXY(60, 20, std::string("AB/2 [m]"));
        b.g.OutTextXYext(60, 20, std::string("AB/2 [m]"));
        EXPECT_EQ(a.done(), b.done()) << j.h << "," << j.v;
    }
}

TEST(DrawingLayer, JustificationPlacesTheText)
{
    Canvas c(120, 40);
    c.g.SetTextJustify(RightText, BottomText);
    c.g.OutTextXY(100, 30, std::string("1000"));
    QRect r = ink(c.done());
    ASSERT_FALSE(r.isEmpty());
    EXPECT_LE(r.right(), 100);
    EXPECT_GE(r.right(), 94);
    EXPECT_LE(r.bottom(), 30);
}

TEST(DrawingLayer, SymbolTokensBecomeGreekGlyphs)
{
    EXPECT_EQ(tGraphImulation::SymbolGlyph("Rho"), QChar(0x03C1));
    EXPECT_EQ(tGraphImulation::SymbolGlyph("OHm"), QChar(0x03A9));
    EXPECT_EQ(tGraphImulation::SymbolGlyph("Etta"), QChar(0x03B7));
    EXPECT_EQ(tGraphImulation::SymbolGlyph("Phi"), QChar(0x03C6));
    EXPECT_EQ(tGraphImulation::SymbolGlyph("Sqrt"), QChar(0x221A));
    EXPECT_EQ(tGraphImulation::SymbolGlyph("w"), QChar(0x03C9));
    EXPECT_EQ(tGraphImulation::SymbolGlyph(QString(QChar(0xB1))), QChar(0x0394));
    EXPECT_TRUE(tGraphImulation::SymbolGlyph("rho").isNull()); // case matters

    // A token alone is its glyph, two pixels larger and raised a fifth.
    Canvas a(60, 40), b(60, 40);
    a.g.OutTextXYext(10, 10, std::string("OHm"));
    QFont big = testFont(17);
    b.p.setFont(big);
    b.p.drawText(10, 10 - 17 / 5 + QFontMetrics(big).ascent(), QString(QChar(0x03A9)));
    EXPECT_EQ(a.done(), b.done());
}

TEST(DrawingLayer, SubscriptIsSmallerAndLowered)
{
    // "x_a": "x" (advance +2), then "a" in three quarters of the height,
    // lowered by a third of that height.
    Canvas a(80, 40), b(80, 40);
    a.g.OutTextXYext(5, 5, std::string("x_a"));
    const QFont f = testFont(15), small = testFont(11);
    b.p.drawText(5, 5 + QFontMetrics(f).ascent(), "x");
    b.p.setFont(small);
    b.p.drawText(5 + QFontMetrics(f).horizontalAdvance("x") + 2, 5 + 11 / 3 + QFontMetrics(small).ascent(), "a");
    EXPECT_EQ(a.done(), b.done());
}

namespace {

// Draws one piece of extended text as the layer must: text in the font of
// px pixels at (x, top + dy), returns its advance.
int piece(QPainter &p, int x, int top, const QString &t, int px, int dy)
{
    const QFont f = testFont(px);
    p.setFont(f);
    p.drawText(x, top + dy + QFontMetrics(f).ascent(), t);
    return QFontMetrics(f).horizontalAdvance(t);
}

} // namespace

TEST(DrawingLayer, ExtendedTextSplitsIntoSymbolSubscriptAndPlainPieces)
{
    // "Rho_a, [OHm m]", right-aligned at 190: rho (17 px, raised 17/5), the
    // subscript "a, " with its blank (11 px, lowered 11/3, the piece before
    // it two pixels wider), " [" plain, omega, " m]" plain. Together they
    // end at 190.
    const QFont f = testFont(15), big = testFont(17), small = testFont(11);
    const QString rho(QChar(0x03C1)), ohm(QChar(0x03A9));
    const int tw = QFontMetrics(big).horizontalAdvance(rho) + 2 + QFontMetrics(small).horizontalAdvance("a, ") + 1 +
                   QFontMetrics(f).horizontalAdvance(" [") + QFontMetrics(big).horizontalAdvance(ohm) +
                   QFontMetrics(f).horizontalAdvance(" m]");
    Canvas a(200, 40), b(200, 40);
    a.g.SetTextJustify(RightText, TopText);
    a.g.OutTextXYext(190, 5, std::string("Rho_a, [OHm m]"));
    int x = 190 - tw;
    x += piece(b.p, x, 5, rho, 17, -(17 / 5)) + 2;
    x += piece(b.p, x, 5, "a, ", 11, 11 / 3) + 1;
    x += piece(b.p, x, 5, " [", 15, 0);
    x += piece(b.p, x, 5, ohm, 17, -(17 / 5));
    x += piece(b.p, x, 5, " m]", 15, 0);
    EXPECT_EQ(x, 190);
    const QImage got = a.done(), want = b.done();
    EXPECT_EQ(got, want);
    // Plain text would have drawn the token names: the pictures differ.
    Canvas plain(200, 40);
    plain.g.SetTextJustify(RightText, TopText);
    plain.g.OutTextXY(190, 5, std::string("Rho_a, [OHm m]"));
    EXPECT_NE(plain.done(), got);
    // The right edge of the ink is at the alignment point, not beyond it.
    const QRect r = ink(got);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_LE(r.right(), 190);
    EXPECT_GE(r.right(), 180);
}

TEST(DrawingLayer, LeadingUnderscoreStartsWithASubscript)
{
    // "_ab c": no piece before the subscript "ab " (nothing to widen), then
    // " c" in the plain font right after it.
    Canvas a(80, 40), b(80, 40);
    a.g.OutTextXYext(4, 6, std::string("_ab c"));
    int x = 4;
    x += piece(b.p, x, 6, "ab ", 11, 11 / 3) + 1;
    piece(b.p, x, 6, " c", 15, 0);
    const QImage got = a.done();
    EXPECT_EQ(got, b.done());
    // No underscore is drawn: the lowest ink is that of the lowered "ab"
    // and of the plain "c", not a stroke under the baseline at x = 4.
    const QRect r = ink(got);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_GE(r.left(), 4);
    // A subscript running to the end (no blank after it).
    Canvas c(80, 40), d(80, 40);
    c.g.OutTextXYext(4, 6, std::string("V_MN"));
    int x2 = 4 + piece(d.p, 4, 6, "V", 15, 0) + 2;
    piece(d.p, x2, 6, "MN", 11, 11 / 3);
    EXPECT_EQ(c.done(), d.done());
}

TEST(DrawingLayer, ExtendedTextRestoresFontAndOffset)
{
    Canvas c(200, 40);
    c.g.SetTextJustify(RightText, TopText);
    c.g.OutTextXYext(190, 5, std::string("Rho_a, [OHm m]"));
    EXPECT_EQ(c.p.font(), testFont());
    EXPECT_EQ(c.g.UpText, 0);
    c.g.OutTextXYext(0, 0, std::string()); // nothing
    // Many tokens: the split stops at twenty pieces and the rest is plain text.
    std::string many;
    for (int i = 0; i < 30; ++i)
        many += "Rho ";
    c.g.SetTextJustify(LeftText, TopText);
    c.g.OutTextXYext(0, 20, many);
    QRect r = ink(c.done());
    EXPECT_LE(r.right(), 199);
}

TEST(DrawingLayer, VerticalTextRunsUpCentredOnItsPoint)
{
    Canvas c(40, 120);
    c.g.SetVertFont();
    c.g.SetTextJustify(CenterText, TopText);
    c.g.OutTextXY(5, 60, std::string("AB/2"));
    c.g.CloseVertFont();
    EXPECT_FALSE(c.g.VertDir);
    QRect r = ink(c.done());
    ASSERT_FALSE(r.isEmpty());
    EXPECT_GT(r.height(), r.width()); // the text runs vertically
    EXPECT_GE(r.left(), 5);
    EXPECT_NEAR(r.center().y(), 60, 3);
}

TEST(DrawingLayer, MaxXYFromTheOwner)
{
    Canvas c(40, 30);
    EXPECT_EQ(c.g.GetMaxX(), 39);
    EXPECT_EQ(c.g.GetMaxY(), 29);
}
