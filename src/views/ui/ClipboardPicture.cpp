/*
 * Puts a widget's current look on the clipboard, either as the pixel image grab() returns or as
 * SVG data painted through a generator into a memory buffer.
 */
#include "views/ui/ClipboardPicture.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>
#include <QWidget>

void copyWidgetAsBitmap(QWidget *w) { QApplication::clipboard()->setImage(w->grab().toImage()); }

void copyWidgetAsSvg(QWidget *w, const QString &title)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    QSvgGenerator gen;
    gen.setOutputDevice(&buf);
    gen.setSize(w->size());
    gen.setViewBox(QRect(QPoint(0, 0), w->size()));
    gen.setTitle(title);
    {
        // The painter lives in its own block so that its end finishes the SVG in the buffer before
        // buf.data() is read.
        QPainter p(&gen);
        w->render(&p);
    }
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("image/svg+xml"), buf.data());
    QApplication::clipboard()->setMimeData(mime);
}
