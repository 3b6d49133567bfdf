#pragma once
// Window "SP": the self-potential of the active array code as one profile
// line per spacing pair. Lines can be hidden, single points removed from the
// picture (the data set is not changed) and put back, and a line copied as
// text as it is or resampled every metre.

#include <vector>

#include <QDialog>

#include "table/spchart.h"

class QChart;
class QChartView;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineSeries;
class QListWidget;
class QPushButton;
class QScatterSeries;
class QValueAxis;

class TSPform : public QDialog
{
    Q_OBJECT
public:
    explicit TSPform(QWidget *parent = nullptr);
    ~TSPform() override;

    QChartView *ChartView = nullptr;
    QChart *Chart = nullptr;
    QValueAxis *AxisX = nullptr; // "X, m"
    QValueAxis *AxisY = nullptr; // "Self potential, mV"
    std::vector<QLineSeries *> Lines; // one per spacing pair
    QScatterSeries *Picked = nullptr;  // red square on the picked point
    QPushButton *CloseBtn = nullptr, *CopyBtn = nullptr, *Copy1Btn = nullptr, *CopyEMFBtn = nullptr,
                *CopyBMPBtn = nullptr, *DeleteBtn = nullptr, *UndoBtn = nullptr, *HelpBtn = nullptr;
    QComboBox *ComboBox = nullptr;     // "Select line to copy"
    QGroupBox *ShowGroup = nullptr;    // "Show"
    QListWidget *CheckListBox = nullptr;
    QLabel *Label1 = nullptr;

    // The lines, check marks and picked point.
    tSPchart Model;

    // A click on the chart at a point in chart-view coordinates (also used by tests).
    void ChartClick(const QPointF &viewPos);

public slots:
    // Builds the SP lines of the active array code (also run when shown).
    void FormShow();
    void CopyClick();
    void Copy1Click();
    void CopyEMFClick();
    void CopyBMPClick();
    void DeleteClick();
    void UndoClick();
    void CheckListBoxClick();
    void CheckListBoxDblClick();
    void ComboBoxChange();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void guarded(const std::function<void()> &f);
    void refreshLine(int k);
    void refreshState();
    void rescale();
    bool filling_ = false;
};

// Created at start-up; the main window's "sp" button shows it modally.
extern TSPform *SPform;
