#pragma once
// Window "IP decay curve": the partial chargeabilities of the reading
// selected in the table window against the window centre times. Single
// values can be dragged (written back into the reading with its global
// chargeability, undoable), the global chargeability of one or of all
// readings is recomputed over the chosen windows, and a sum of two
// exponentials can be fitted to the decay. It stands beside the array view,
// which makes room for it, or over the small sections window while that is
// shown, and moves when that window comes or goes; the IP time sections,
// which stand in that column too, end above it. Closed, it gives the view
// its width back up to the small sections or IP time sections at its right.

#include <functional>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "table/ipchart.h"

class QAreaSeries;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QGraphicsSimpleTextItem;
class QGroupBox;
class QLabel;
class QLineSeries;
class QLogValueAxis;
class QPushButton;
class QScrollArea;
class QSlider;
class QValueAxis;
class QAbstractAxis;

class TIPchartForm : public QWidget
{
    Q_OBJECT
public:
    explicit TIPchartForm(QWidget *parent = nullptr);
    ~TIPchartForm() override;

    // ------------------------------------------------ controls
    QChartView *ChartView = nullptr;
    QChart *Chart = nullptr;
    QValueAxis *AxisTime = nullptr;      // "Relaxation time, ms" (linear)
    QLogValueAxis *AxisTimeLog = nullptr;// the same, logarithmic ("Log")
    QValueAxis *AxisValue = nullptr;     // "Partial chargeabilty, (mV ms)/V"
    QLineSeries *Series1 = nullptr;      // the decay (blue, width 3)
    QLineSeries *Series2 = nullptr;      // the global chargeability segment (width 3)
    QLineSeries *SerieExp = nullptr;     // the fitted curve (maroon dashes)
    QAreaSeries *Fill = nullptr;         // silver area under the decay
    QPushButton *CloseBtn = nullptr, *CopyBtn = nullptr, *CopyEMFBtn = nullptr, *CopyBMPBtn = nullptr;
    QPushButton *IPtimesBtn = nullptr, *HelpBtn = nullptr, *UndoBtn = nullptr;
    QGroupBox *OptionsGroup = nullptr;   // "Options"
    QCheckBox *CheckLog = nullptr, *CheckLabels = nullptr, *CheckMarks = nullptr;
    QGroupBox *IPwindowGroup = nullptr;  // "IP window"
    QPushButton *UpdateIPbt = nullptr;   // "Recalculate global chargeabilty"
    QComboBox *ComboBoxFrom = nullptr, *ComboBoxTo = nullptr;
    QCheckBox *CheckExp = nullptr;       // "exp+exp"
    QSlider *TrackBar1 = nullptr;        // "Late exponent calculation time"
    QLabel *LabelExp = nullptr;
    // The buttons and groups beside the chart, scrolled where the window is
    // lower than they are.
    QScrollArea *SidePanel = nullptr;

    // The shown reading, its undo copy and the drag state.
    tIPdecay State;
    bool Modified() const { return State.fModified; }

    // First chosen and last chosen window (1-based; 0 without windows).
    int FromWindow() const;
    int ToWindow() const;
    // First window of the late part of the fit (the track bar position).
    int LateStart() const;
    // True while the fit is drawn ("exp+exp" enabled and checked).
    bool FitShown() const;

    // Mouse handling of the chart (also used by tests): a press and a move
    // at a point in chart-view coordinates with the left button down or not.
    void ChartMouseDown(const QPointF &viewPos, bool left);
    void ChartMouseMove(const QPointF &viewPos, bool left);
    void ChartMouseUp();

public slots:
    // Shows reading Index (1-based) of the data set; 0 redraws the reading
    // shown, writing an edit back. The table window calls it when its
    // selection changes.
    void DrawPoint(int Index);
    // Places the window and fills the window lists; forgets the reading shown
    // (the open dispatcher calls it after a load). Also run when shown.
    void FormShow();
    // "Recalculate global chargeabilty": every reading over From..To (over
    // every window while no range is chosen).
    void UPdateIPbtClick();
    // The same for readings first..last only (the notifier's
    // decayRecalculationRequested).
    void UpdateIPReadings(long first, long last);
    void UndoBtnClick();
    void CopyBtnClick();
    void CopyEMFBtnClick();
    void CopyBMPBtnClick();
    void IPtimesBtnClick();
    void FormClose();

signals:
    // A reading's IPtime / Eta_A changed (table window: FillRow(index)).
    void readingChanged(int index);
    // Readings got their global chargeability over windows from..to
    // (table window: refill and show from..to on IPBar; main window: redraw
    // the small sections window when it is visible).
    void globalChargeabilityRecalculated(int from, int to);
    // The window was closed (table window: uncheck DecayBox).
    void closed();

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void guarded(const std::function<void()> &f);
    void drawPoint(int Index);
    void fillLists();
    void timeAxisFollowsLog();
    void updateTimeRange();
    // The linear time axis' label step: as many round labels as fit.
    void fitTimeTicks();
    // The axis titles in the room their axes have: shortened, or left out,
    // where the whole title would be cut.
    void fitAxisTitles();
    // The value axis' label step: as many round labels as the height holds.
    void fitValueTicks();
    void updateLabels();
    void exposeFit();
    void placeWindow();
    // Follows the small sections windows' coming and going: the chart then
    // stands over the small sections window, or beside the view again,
    // rather than under it or over the view that took its width back when
    // that window or the IP time sections went.
    void followSmallSections();
    // Gives the array view back the right edge it had without the chart,
    // no further than the small sections or IP time sections at its right.
    void giveRoomBack();
    void fromChanged();
    void toChanged();
    void trackBarChanged(int v);
    QAbstractAxis *timeAxis() const;
    QPointF valueAt(const QPointF &viewPos) const;
    std::vector<QGraphicsSimpleTextItem *> labels_;
    bool filling_ = false;
    bool fitting_ = false;
    bool titling_ = false;
    bool valueFitting_ = false;
    // The array view's frame before the chart narrowed it (valid while the
    // chart holds that room).
    QRect viewBefore_;
    bool tookRoom_ = false;
    QPointer<QWidget> smallSections_, ipSections_;   // the windows followed
};

// Created at start-up.
extern TIPchartForm *IPchartForm;
