#pragma once
// The array-configuration view: the tool window under the main window that
// shows the electrodes, one datum point per reading, the active subset and,
// for measured data, the colour map of the active subset with its legend.
// Picks of readings and electrodes (by mouse or from the table window),
// the delete toggle, "Remove double points" and the colour commands of the
// main window's "Contours" menu live here.

#include <QImage>
#include <QWidget>

#include <functional>

#include "views/ArrayView.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QToolButton;

// Who asks for a pick: the mouse on the plot or legend, the table window
// (a reading chosen in its grid), the main window (an electrode chosen in
// the table's electrode grid).
enum class tPickSender { PaintBox, Table, MainWindow };

// A plain rectangle control laid over the plot (selection marker and the
// marks of the electrodes A, B, M, N).
class TShape : public QWidget
{
public:
    explicit TShape(QWidget *parent);
    QColor Brush = Qt::white;  // fill (transparent when Outline is used alone)
    QColor Pen = Qt::black;
    bool Filled = true;
    bool Outline = true;

protected:
    void paintEvent(QPaintEvent *) override;
};

class TSectForm : public QWidget, public tArrayView
{
    Q_OBJECT

public:
    explicit TSectForm(QWidget *parent = nullptr);
    ~TSectForm() override;

    // ------------------------------------------------------------ controls
    QWidget *Panel = nullptr;
    QLabel *RX_P = nullptr, *nD_p = nullptr, *El_P = nullptr, *Roa_P = nullptr;
    QToolButton *DeleteSb = nullptr, *DoubleSB = nullptr;
    QWidget *PaintBox = nullptr;       // the plot
    QWidget *PaintBoxColor = nullptr;  // the colour legend, right
    TShape *Shape = nullptr;           // selection marker
    FArr<TShape *, 1, 4> Electrodes{}; // marks of A, B, M, N
    FArr<QLabel *, 1, 4> ElectrodesLabel{};
    QMenu *PopupMenu1 = nullptr;
    QAction *RemoveDoubleM = nullptr, *DeleteM = nullptr, *CopyImage1 = nullptr, *Shownames1 = nullptr;
    QMenu *Show1 = nullptr;
    QActionGroup *ShowGroup = nullptr;
    QAction *Observed1 = nullptr, *Voltage1 = nullptr, *Current1 = nullptr, *Accuracy1 = nullptr;

    // The plot as last painted (the paint box's size).
    QImage Picture;

    // ------------------------------------------------------------ commands
    // Full reset: rebuild on the next paint, status panels emptied, marks
    // hidden, no selected reading; the standard refresh after a change of
    // the data set.
    void FormResize();
    // Rebuild grid, scales, map and legend on the next paint and repaint,
    // keeping the selection (after a change of quality marks or limits).
    void Rebuild();
    void Repaint();
    // Draws the view into Picture (and the legend), as the paint event does.
    void PaintBoxPaint();
    void PaintBoxMouseDown(tPickSender Sender, Qt::MouseButton Button, int X, int Y);
    void DeleteMClick();
    void DoubleClick();
    // "Contours" menu: 1 "11 colors", 2 "Increase", 3 "Decrease", 4 "Pale".
    void ChangeColors(int Key);
    void CopyImage1Click();
    void Show1Click();
    void FormClose();
    // Clears the selected reading (the main window's subset selection changed).
    void ClearSelection();
    // The whole window (panel, plot, legend, marks) as a picture.
    QImage Screenshot();

    // The view talks to the table window through the notifier: a reading
    // picked here is announced by readingPicked, a toggled mark by
    // readingChanged and qualityMarksChanged, the wheel by wheelStep; it
    // follows readingPickRequested, electrodePickRequested and
    // arrayViewDeleteRequested.

    // The chosen list item and the legend title (defaults: the shared list
    // item and the section mode's caption; tests may replace them).
    std::function<int()> ListIndex;
    std::function<QString()> ModeCaption;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    friend class TSectPaintBox;
    friend class TSectLegendBox;
    void ConnectNotifier();
    void HideMarks();
    void ShowElectrodeMarks(long n);
    // The status panels of the picked reading nD (number, electrodes, value
    // with its quality mark).
    void ShowPickTexts();
    void guarded(const std::function<void()> &f);
    long &selectedData();
    tArrayViewEnv env() const;

    bool keepSelection_ = false;
};

// The view, created once at start-up after the main window.
extern TSectForm *SectForm;
