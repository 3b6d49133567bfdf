#pragma once
// The table window's "INV results" page: the depths of the inversion
// model last loaded ("Depths from INV file", three columns) and the tool
// bar of its copies (results of one depth, all to a workbook, time-set
// differences, mean model). The depth copies need a depth chosen; the
// workbooks go through the progress window ExcellForm. The page is shown
// when a model is loaded and hidden by the next load without one.

#include <QWidget>

class QAction;
class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QTabWidget;
class TWrapBar;

class TInvResultsPage : public QWidget
{
    Q_OBJECT

public:
    // Adds itself to the table window's pages (hidden until a model is loaded).
    explicit TInvResultsPage(QTabWidget *pages);

    // After a model is loaded: the page visible, "Copy results for selected
    // depth" disabled, one depth item per layer ("0-1.5", ..., "7-inf").
    void ShowResultSheet();
    // The page's tab shown or hidden.
    void setPageVisible(bool on);
    bool pageVisible() const;

    // The results of the chosen depth: with a Sender to the clipboard,
    // without into the sheet table aDataExcel (false when there is none).
    bool CopyRes2Click(QObject *Sender);
    bool CopyDiffClick(QObject *Sender);
    void CopyMeanModelClick();
    // The workbooks "_inv.xlsx" (every depth's results) and "_dif2.xlsx"
    // (every depth's time-set differences) beside the data file, opened
    // once saved.
    void ExcellBtClick();
    void CopyDiffExcellClick();
    // The depth chosen (1..nL), 0 none.
    long ChosenDepth() const;
    // Enabling after a load or a model: the time-set and mean-model copies.
    void EnableCopies();

    QGroupBox *DepthesGroup = nullptr;
    QButtonGroup *DepthButtons = nullptr;
    TWrapBar *Bar = nullptr;
    QAction *CopyRes2 = nullptr, *ExcellBt = nullptr, *CopyDiff = nullptr, *CopyDiffExcell = nullptr,
            *CopyMeanModel = nullptr;

private:
    void DepthChosen();
    void Workbook(bool differences);
    QTabWidget *pages_;
    QGridLayout *grid_ = nullptr;
};
