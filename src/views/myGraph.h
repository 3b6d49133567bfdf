#pragma once
// A thin drawing layer over a QPainter in the manner of a classic graphics
// kernel: a coordinate origin added to every coordinate, text justification,
// a vertical text mode, filled bars, lines with their end-pixel rules, and a
// text writer that turns names of Greek letters into Greek glyphs and draws
// "_" subscripts.
//
// Colours are the program's 0x02BBGGRR integers; they become QColors here.
//
// The end-pixel rules: MyBar leaves out the right and bottom edges, MyLine
// includes its end pixel, MyMoveTo / MyLineTo leave it out and are drawn
// pixel-exact, not by Qt's line rasteriser. XOR drawing is
// SetWriteMode(XORPut), QPainter's RasterOp_SourceXorDestination. Only
// captions go through OutTextXYext (TextWidthExt is the width it gives a
// text); titles are drawn plain, so an underscore in a file name stays an
// underscore.

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <string>

class QImage;
class QPainter;
class QPaintDevice;

// ---------------------------------------------------------------- colours
// 0x02BBGGRR (top byte ignored) to a QColor and back.
QColor toQColor(std::int32_t cl);
std::int32_t fromQColor(const QColor &c);
inline constexpr std::int32_t RGBcolor(int r, int g, int b)
{
    return static_cast<std::int32_t>(0x02000000u | (static_cast<unsigned>(b & 255) << 16) |
                                     (static_cast<unsigned>(g & 255) << 8) | static_cast<unsigned>(r & 255));
}
inline constexpr std::int32_t clBlack = RGBcolor(0, 0, 0);
inline constexpr std::int32_t clWhite = RGBcolor(255, 255, 255);
inline constexpr std::int32_t clRed = RGBcolor(255, 0, 0);
inline constexpr std::int32_t clBlue = RGBcolor(0, 0, 255);
inline constexpr std::int32_t clNavy = RGBcolor(0, 0, 128);
inline constexpr std::int32_t clLime = RGBcolor(0, 255, 0);
inline constexpr std::int32_t clGray = RGBcolor(128, 128, 128);
inline constexpr std::int32_t clFuchsia = RGBcolor(255, 0, 255);
inline constexpr std::int32_t clAqua = RGBcolor(0, 255, 255);
inline constexpr std::int32_t clSkyBlue = RGBcolor(166, 202, 240);

// ------------------------------------------------------------- constants
inline constexpr int SolidLn = 0, DottedLn = 1, CenterLn = 2, DashedLn = 3, UserBitLn = 4;
inline constexpr bool ClipOn = true, ClipOff = false;
inline constexpr int EmptyFill = 0, SolidFill = 1, LineFill = 2, LtSlashFill = 3, SlashFill = 4,
                     BkSlashFill = 5, LtBkSlashFill = 6, HatchFill = 7, XHatchFill = 8,
                     InterleaveFill = 9, WideDotFill = 10, CloseDotFill = 11, UserFill = 12;
inline constexpr int SmallFont = 2;
inline constexpr int HorizDir = 0, VertDir = 1;
inline constexpr int LeftText = 0, CenterText = 1, RightText = 2;
inline constexpr int BottomText = 0, TopText = 2;
// Write modes: plain drawing and exclusive-or with what is there.
inline constexpr int CopyPut = 0, XORPut = 1;

// Symbol tokens of OutTextXYext and the glyphs they become.
inline constexpr int nSpecial = 8;

struct ViewPortType
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool Clip = false;
};

struct TextSettingsType
{
    std::uint8_t JustHoriz = LeftText;
    std::uint8_t JustVert = TopText;
};

class tGraphImulation
{
public:
    std::int32_t Color = clWhite;     // background colour (brush at InitGraph, EmptyFill)
    QPaintDevice *Owner = nullptr;    // the surface whose size GetMaxX/GetMaxY report
    std::int32_t SavedColor = 0;
    TextSettingsType Justify, SavedJust;
    bool VertDir = false;             // text runs upwards
    ViewPortType ViewPort, SavedPort; // ViewPort.x1, y1: origin offset
    QPainter *Canvas = nullptr;
    int UpText = 0;                   // extra y offset of the text being drawn

    // Binds the layer to a painter and the surface it paints on; origin 0,0,
    // justification left/top, brush in the background colour cl.
    void InitGraph(QPainter *c, QPaintDevice *f, std::int32_t cl);
    void SetOrigin(int x, int y) { ViewPort.x1 = x; ViewPort.y1 = y; }

    void SetVertFont();
    void CloseVertFont();
    void SetTextJustify(int horiz, int vert);
    // Text given as Latin-1 bytes or as a QString.
    void OutTextXY(int x, int y, const std::string &Txt);
    void OutTextXY(int x, int y, const QString &Txt);
    void OutTextXYext(int x, int y, const std::string &Txt);
    void OutTextXYext(int x, int y, const QString &Txt);
    // Text drawn on the brush colour (true) or over what is there (false).
    void SetTextOpaque(bool opaque, std::int32_t cl);

    void SetColor(std::int32_t cl);
    void SetFillStyle(int fill, std::int32_t cl);
    void SetWriteMode(int mode);
    int GetMaxX() const;
    int GetMaxY() const;

    void MyBar(int x1, int y1, int x2, int y2);
    void MyLine(int x1, int y1, int x2, int y2);
    void MyMoveTo(int x, int y);
    void MyLineTo(int x, int y);
    // Filled polygon (pen outline, brush fill), corners in layer coordinates.
    void MyPolygon(const QPoint *pts, int n);
    // Current pen position in layer coordinates.
    QPoint PenPos() const { return QPoint(pen_.x() - ViewPort.x1, pen_.y() - ViewPort.y1); }

    // The 32-bit picture (RGB32 or ARGB32) the layer paints on plainly: no
    // clipping, no transformation, plain composition, full opacity, one
    // device pixel per pixel. The pixel loops of the colour map and the
    // contours write such a picture's scan lines themselves, the same
    // pixels an opaque fill would give. Null for any other surface.
    QImage *PlainImage() const;

    // Text metrics in the painter's current font.
    int TextWidth(const QString &s) const;
    // The width OutTextXYext gives a text (its symbols and subscripts).
    int TextWidthExt(const QString &s) const;
    int TextHeight(const QString &s) const;

    // The Unicode glyph of a symbol token ("Rho", "OHm", "Etta", "Phi",
    // "Sqrt", "w", the plus-minus sign), or a null QChar for other text.
    static QChar SymbolGlyph(const QString &token);

private:
    void lineToDevice(QPoint to);
    void setPixelDevice(QPoint p);
    QPoint pen_;       // device coordinates
    QFont oldFont_;
};
