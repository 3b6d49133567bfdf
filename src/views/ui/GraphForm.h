#pragma once
// Chart window "P&C effects": a dockable chart with 50 line series in which
// the median filter windows show the electrode-effect curves of their
// channels. The filter windows show, dock and close it and fill the series;
// closing it only hides it. The series are named in a legend of its own
// beside the chart (TChartLegend), not in the chart's, which cuts names
// and entries it has no room for: this one takes more columns, then a
// smaller font, and makes the window's least size hold it.
//
// The charts choose their tick steps (1, 2 or 5 times a power of ten) after
// every change of plot size or range so that each label fits its share of the
// plot (fitTicks), showing none on an axis with room for none, so no label is
// ever cut short.

#include <QDockWidget>
#include <QColor>
#include <QPointer>
#include <QRect>

#include <vector>

#include "platform/FixedArr.h"

class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;

// The series legend beside the chart: a colour mark and the name of every
// series on the chart, top to bottom and then in further columns, in the
// window's font or, where the height holds too few rows for it to stay
// narrow, a smaller one (down to SmallestPixels); as wide as its columns,
// which the window's smallest width makes room for, so that no entry is
// ever cut or hidden.
class TChartLegend : public QWidget
{
    Q_OBJECT
public:
    static constexpr int SmallestPixels = 8;
    TChartLegend(QChart *chart, QWidget *parent);

    struct tEntry
    {
        QString name;
        QColor colour;
        QRect mark, text;   // in the legend's coordinates
    };
    // The entries as painted at the legend's present height.
    std::vector<tEntry> Entries() const;
    int PixelSize() const { return layout_.px; }
    // The series on the chart or their names changed.
    void Refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    struct tLayout
    {
        int px = 0, rows = 1, cols = 0, rowH = 0, colW = 0, width = 0;
    };
    // The layout at a height, the font made smaller while the columns of
    // the window's font would take more than half the window's width.
    tLayout layoutFor(int height) const;
    QFont fontOf(int px) const;
    void relayout();
    QPointer<QChart> chart_;
    tLayout layout_;
    QSize least_;   // the minimum size the layout was last told
};

class TGraphForm : public QDockWidget
{
    Q_OBJECT
public:
    static constexpr int nLineMax = 50;

    explicit TGraphForm(QWidget *parent = nullptr);
    ~TGraphForm() override;

    QChartView *ChartView = nullptr;
    QChart *Chart = nullptr;
    TChartLegend *Legend = nullptr;   // beside the chart view (the chart's own legend stays hidden)
    QValueAxis *AxisX = nullptr; // bottom axis, labels by value
    QValueAxis *AxisY = nullptr; // left axis
    // The line series; each keeps its points in the order they are added.
    FArr<QLineSeries *, 1, nLineMax> Serie{};
    // 20 the effect chart, above 20 the smoothed chart (decides FormEndDock's panel).
    int Tag = 0;

    // Takes every series off the chart (they stay owned by the window).
    void ClearChart();
    // Puts series k (1..50) on the chart, on both axes.
    void AddSerie(int k);
    // Takes series k off the chart.
    void RemoveSerie(int k);
    bool OnChart(int k) const;

    // Automatic scaling of the left axis (on at creation); off keeps the
    // range set on AxisY.
    void SetLeftAutomatic(bool on);
    bool LeftAutomatic() const { return leftAuto_; }
    // Fits the axes to the points of the series on the chart now (this is
    // also done by itself after series change).
    void Rescale();

    // The panels of the filter window that a chart dropped nowhere floats
    // over: Panel for a chart with Tag above 20, else Panel1.
    void SetFloatPanels(QWidget *panel, QWidget *panel1);
    // End of a drag: dropped without a dock target while not floating, the
    // window floats at the screen position and size of its panel.
    void FormEndDock(QWidget *target);

signals:
    // The user closed the window (it is only hidden); the resistivity
    // filter then sets its action Action_Graph checked.
    void chartClosed();

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void scheduleRescale();
    // Tick steps (1, 2 or 5 times a power of ten) at which every label of
    // both axes fits the plot's width or height, so none is cut short;
    // an axis with room for no label shows none.
    void fitTicks();
    void fitAxis(QValueAxis *axis, double pixels, bool horizontal, double start);
    bool leftAuto_ = true;
    bool rescalePending_ = false;
    bool fitting_ = false;
    QWidget *panel_ = nullptr, *panel1_ = nullptr;
};

// Created once at program start and kept for the whole run.
extern TGraphForm *GraphForm;
// The smoothed chart ("Smoothed P&C"), created by the resistivity filter when needed.
extern TGraphForm *GraphSform;
