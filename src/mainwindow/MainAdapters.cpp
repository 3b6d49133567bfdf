// Bridges of the main window to the data set's operations and to the
// start-up and settings code, and the array pictures.

#include <QApplication>
#include <QFileDialog>
#include <QPainter>
#include <QPixmap>

#include "datamodel/Derive.h"
#include "datamodel/Merge.h"
#include "datamodel/Vari.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainInternal.h"
#include "ui/GuiCommon.h"

namespace mainwindow {

// Writes straight into the shared Vari options, so any code that reads the limits after this call
// sees these bounds until something else changes them.
void setInitialLimits()
{
    Vari.Options.MinDu = 0;
    Vari.Options.Min_I = 0;
    Vari.Options.Min_IP = -100;
    Vari.Options.Max_IP = 100;
}

void clearKeyNoData() { KeyNoData = false; }

void saveSettings(TMain *m)
{
    // With a null window nothing is saved.
    if (m)
        m->SaveIniFile();
}

void clearMemory() { ClearMemory(false); }

// ------------------------------------------------------------- pictures

QIcon badgeIcon(const QString &text, const QColor &colour)
{
    // One icon holds two pixmaps, 24 and 48 pixels square, and Qt picks the one that fits the size
    // it draws.
    QIcon icon;
    for (int size : {24, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // The badge is inset one pixel on each side, and its corner radius is a sixth of the size:
        // 4 px at 24 and 8 px at 48.
        p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 6.0, size / 6.0);
        QFont f = p.font();
        f.setBold(true);
        // Longer texts get smaller type so they fit the badge. At 24 px, one or two characters get
        // 24*5/12 = 10 px, three get 8 px and four or more get 72/10 = 7 px. At 48 px these are
        // 20, 16 and 14 px.
        f.setPixelSize(text.size() <= 2 ? size * 5 / 12 : text.size() == 3 ? size / 3 : size * 3 / 10);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text);
        // The painter is ended before the pixmap is added to the icon, so the drawing is complete
        // when the icon takes it.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QPixmap arrayPicture(int k)
{
    // Electrode positions along the line (0..6), -1 = not used; a "far"
    // electrode is drawn grey with an infinity mark.
    struct E { float x; bool far; };
    struct Layout { E a, b, m, n; };
    const E no{-1, false};
    // Entry 0 is empty, so array code k indexes the table directly.
    static const Layout layouts[12] = {
        {no, no, no, no},
        {{1, false}, {6, true}, {3, false}, {4.6f, true}},       // 1 pole-pole AM
        {{0, false}, {6, false}, {2.6f, false}, {3.4f, false}},  // 2 Schlumberger AMNB
        {{0, false}, {6, false}, {2, false}, {4, false}},        // 3 Wenner AMNB
        {{0, false}, {6, true}, {3, false}, {4, false}},         // 4 forward pole-dipole AMN
        {{0, true}, {6, false}, {2, false}, {3, false}},         // 5 reverse pole-dipole MNB
        {{0, false}, {1, false}, {4, false}, {5, false}},        // 6 dipole-dipole ABMN
        {{0, false}, {2, false}, {4, false}, {6, false}},        // 7 Wenner-beta
        {{0, false}, {6, false}, {1.5f, false}, {2.3f, false}},  // 8 asymmetrical AMNB
        {{0, false}, {6, true}, {1.5f, false}, {2.3f, false}},   // 9 asymmetrical AMN (B far)
        {{0, true}, {6, false}, {3.7f, false}, {4.5f, false}},   // 10 asymmetrical MNB (A far)
        {{0, false}, {6, false}, {3, false}, {3.8f, false}},     // 11 gradient
    };
    const int W = 112, H = 36;
    QPixmap pm(W, H);
    pm.fill(Qt::white);
    // A code outside 1..11 gets a blank white picture of the same size.
    if (k < 1 || k > 11)
        return pm;
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QPen(QColor(0x60, 0x40, 0x20), 2));
    p.drawLine(2, 26, W - 2, 26);   // ground
    // Electrodes with a negative position are skipped. A far electrode is drawn as a grey dotted
    // stake, and its letter gets an infinity sign.
    auto electrode = [&](const E &e, const char *name, QColor c) {
        if (e.x < 0)
            return;
        // Positions 0..6 map to x = 8..104, which leaves 8 px margins in the 112 px width.
        // Position 4.6 gives 8 + 73 (the product is truncated) = 81.
        int x = 8 + static_cast<int>(e.x * 16);
        if (e.far)
            c = Qt::gray;
        p.setPen(QPen(c, 2, e.far ? Qt::DotLine : Qt::SolidLine));
        // The stake runs from y 16 to 30 and crosses the ground line at 26. The label sits in a 20
        // px box above it.
        p.drawLine(x, 16, x, 30);
        p.setPen(c);
        QString t = QString::fromLatin1(name);
        if (e.far)
            t += QChar(0x221E);
        p.drawText(QRect(x - 10, 1, 20, 14), Qt::AlignCenter, t);
    };
    const Layout &L = layouts[k];
    electrode(L.a, "A", QColor(0xc0, 0x10, 0x10));
    electrode(L.b, "B", QColor(0xc0, 0x10, 0x10));
    electrode(L.m, "M", QColor(0x10, 0x30, 0xc0));
    electrode(L.n, "N", QColor(0x10, 0x30, 0xc0));
    return pm;
}

} // namespace mainwindow

// ---------------------------------------- what the other windows ask of it

void TMain::refreshCommands() { EnableCommands(); }

QString TMain::openFolder() const { return OpenInitialDir; }

QString TMain::openFileName() const { return OpenFileName; }

// Without a dialog the selection is empty.
QStringList TMain::openDialogSelection() const { return OpenDialog ? OpenDialog->selectedFiles() : QStringList(); }

// A reference is returned, so callers change the index in place.
int &TMain::segmentLengthIndex() { return SegmLengthIndex; }

void TMain::openFromWindow(QObject *sender) { OpenBtnClick(sender); }

// The name, the single-file list, the filter and Vari.FileName are all set before OpenBtnClick
// runs, so the open works on the file that was just written.
void TMain::reopenWritten(const std::string &file, int filterIndex, QObject *sender)
{
    const QString name = gui::pathText(file);
    OpenFileName = name;
    OpenFiles = QStringList{name};
    OpenFilterIndex = filterIndex;
    Vari.FileName = file;
    OpenBtnClick(sender);
}
