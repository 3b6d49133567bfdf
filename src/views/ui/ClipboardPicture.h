#pragma once
// Copies a widget's picture to the clipboard: as a bitmap, or as a vector
// picture (SVG, the desktop's counterpart of a metafile).
class QWidget;
class QString;

void copyWidgetAsBitmap(QWidget *w);
void copyWidgetAsSvg(QWidget *w, const QString &title);
