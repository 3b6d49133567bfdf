#pragma once
// Chart window "P&C effects": a dockable chart with 50 line series in which
// the median filter windows show the electrode-effect curves of their
// channels. The filter windows show, dock and close it and fill the series;
// closing it only hides it.
//
// The charts choose their tick steps (1, 2 or 5 times a power of ten) after
// every change of plot size or range so that each label fits its share of the
// plot (fitTicks), showing none on an axis with room for none, so no label is
// ever cut short.

#include <QDockWidget>

#include "platform/FixedArr.h"

class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;

class TGraphForm : public QDockWidget
{
    Q_OBJECT
public:
    static constexpr int nLineMax = 50;

    explicit TGraphForm(QWidget *parent = nullptr);
    ~TGraphForm() override;

    QChartView *ChartView = nullptr;
    QChart *Chart = nullptr;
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
