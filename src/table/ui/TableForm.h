#pragma once
// The table window "Table": the readings of the active subset in the data
// grid (values edited in place, bad readings framed red), the electrodes
// with their altitudes (the program's altitude store) and the relief chart,
// the quality and value limits that decide which readings are bad, the
// spacing list, the soundings chart (scaling, red-cross removal, arrow
// pick) and the profiling chart, and the IP window bar with its buttons.
//
// Other windows are reached through the data set's notifier (views()), so
// the window works (and is tested) on its own. The copies of the pages go to
// the clipboard as tab-separated text (table/tableexports.h); the
// "Multinodes" page renumbers the cables of a loaded sequence.
//
// The geometry handlers (TableForm.cpp, "geometry edits"): XxKbtClick
// refreshes through the main window's dispatcher with XxKbt as the sender
// (refresh only); AInverseExecute re-opens a sequence through the dispatcher
// (tag 102) and for other data remakes the grid and refills a visible small
// sections window (sectionsFillRequested); DelElBClick is also the Delete key
// of the electrode grid and views().electrodeDeleteRequested; the pastes take
// the clipboard text into the clipboard buffer pText; "X correction" saves
// through the general Res2dInv writer. GUI tests:
// tests/table/ui/test_tableform.cpp, test_tableform_geometry.cpp.

#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "platform/FixedArr.h"
#include "table/multinodes.h"
#include "table/tablecore.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QTabBar;
class QComboBox;
class QPushButton;
class QTableWidget;
class QChart;
class QChartView;
class QLineEdit;
class QLineSeries;
class QListWidget;
class QListWidgetItem;
class QLogValueAxis;
class QScatterSeries;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTableView;
class TWrapBar;
class QToolButton;
class QValueAxis;
class QAbstractAxis;
class TDataGridModel;
class TElectrodeGridModel;
class TTableChartView;
class TRedFrameDelegate;

enum tVESMouseMode { mmArrow, mmRedCross };

class TTableForm : public QWidget
{
    Q_OBJECT

public:
    explicit TTableForm(QWidget *parent = nullptr);
    ~TTableForm() override;

    static constexpr int Tag = 102;   // the open dispatcher's mark for data changed here

    // ------------------------------------------------------------ fields
    float MaxX = -1e20f, MaxY = -1e20f, MinX = 1e20f, MinY = 1e20f; // soundings chart ranges
    int OldIPbarPosition = 0;
    FArr<bool, 1, 500> KeySpacing{};   // check state of each spacing (1..nAB)
    long ProfSelected = 0;             // reading picked on the profiling chart, 0 none
    tVESMouseMode VESMouseMode = mmArrow;
    long &nSelectedData;               // reading selected in the table, 0 none (shared with the views)
    long n1 = 1, n2 = 0;               // first and last reading shown in the data grid
    long nDelelted = 0;                // entries of Deleted
    FArr<long, 1, nDeletedMax> Deleted{}; // readings of the last removal set
    tTableColumns Columns;             // the data grid's columns (IPcol, ProNcol, SpNcol)
    int IPBarSelStart = 0, IPBarSelEnd = 0; // window range chosen in the IP decay chart

    // ---------------------------------------------------------- controls
    QTabWidget *PageControl = nullptr;
    QWidget *DataSheet = nullptr, *TabSheet2 = nullptr /* Electrodes */, *SpacingSheet = nullptr;
    QWidget *VESTabSheet = nullptr, *ProfTabSheet = nullptr;
    // Data page: limits bar
    QSpinBox *ErrE = nullptr;
    QLineEdit *MinEdit = nullptr, *Min_I_Edit = nullptr, *Min_RoEdit = nullptr, *Max_RoEdit = nullptr;
    QLineEdit *Min_IPEdit = nullptr, *Max_IPEdit = nullptr;
    // Data page: IP bar
    TWrapBar *ToolBarIPtimes = nullptr;
    QAction *aIPtimesShow = nullptr, *aIPtimesMedian = nullptr;
    QToolButton *IPsectBt = nullptr, *TimeMedianBt = nullptr;
    QCheckBox *DecayBox = nullptr;
    QSlider *IPBar = nullptr;
    // Data page: grid
    QTableView *StringGrid = nullptr;
    TDataGridModel *DataModel = nullptr;
    // Electrodes page
    TWrapBar *ToolBar1 = nullptr;       // the geometry tools
    QTableView *Table2Grid = nullptr;
    TElectrodeGridModel *ElectrodeModel = nullptr;
    TRedFrameDelegate *ElectrodeDelegate = nullptr;
    QChartView *Chart1View = nullptr;   // relief
    QChart *Chart1 = nullptr;
    QLineSeries *Series1 = nullptr;     // electrode altitudes
    QScatterSeries *Series2 = nullptr;  // last pasted topography
    QValueAxis *Chart1X = nullptr, *Chart1Y = nullptr;
    // Electrodes page: the geometry tools of ToolBar1
    QToolButton *ToolButton3 = nullptr;             // paste altitudes
    QToolButton *LinearPaste = nullptr, *SquarePaste = nullptr; // paste topography
    QAction *DelElectrode = nullptr;                // delete the selected electrodes
    QToolButton *DelElB = nullptr, *tbDelMelectrode = nullptr;
    QAction *BrokenElectrode = nullptr;             // remove a broken electrode
    QToolButton *ToolButton7 = nullptr;
    QToolButton *XxKbt = nullptr;                   // multiply all distances
    QComboBox *ComboBox = nullptr;                  // the multiplier
    QAction *AInverse = nullptr;                    // mirror the profile
    QAction *CopyVESAction = nullptr;               // the VES copy (shown for measured data)
    QToolButton *CopyVESButton = nullptr;
    QToolButton *bTimeCopy = nullptr;               // the model copy at the selected electrodes
    // "X correction" page
    QWidget *XCorrSheet = nullptr;
    QTableWidget *XY_Grid = nullptr;
    QPushButton *Button2 = nullptr, *Button3 = nullptr, *SaveNewX = nullptr;
    // Spacing page
    TWrapBar *SpacingBar = nullptr;
    QToolButton *CopySpacing = nullptr, *ToolButton12 = nullptr, *ToolButton8 = nullptr;
    QListWidget *CheckListBoxSp = nullptr;
    // "Multinodes" page
    QWidget *PanelMulti = nullptr;
    QGroupBox *RadioGroup2 = nullptr;     // "Segments length "
    QButtonGroup *RadioGroup2Buttons = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QPushButton *Label4 = nullptr;        // "Make SEQ for ..."
    QTabBar *TabControl = nullptr;        // one tab per multinode found
    QGroupBox *RadioGroup = nullptr;      // " New multinode number "
    QButtonGroup *RadioGroupButtons = nullptr;
    QCheckBox *CheckBox = nullptr;        // "&Reverse"
    tMultinodes Multinodes;               // nMulti, Multi, new_Multi, KeyR, new_KeyR
    // Soundings page
    QToolButton *sbArrow = nullptr, *sbRedCross = nullptr, *DelBt = nullptr, *sbVES = nullptr;
    TTableChartView *VESChartView = nullptr;
    QChart *VESChart = nullptr;
    QScatterSeries *VESSeries = nullptr;  // good readings, label = reading number
    QScatterSeries *VES1Series = nullptr; // the selected sounding
    QLogValueAxis *VESAxisX = nullptr, *VESAxisYLog = nullptr;
    QValueAxis *VESAxisYLin = nullptr;
    std::vector<long> VESNumbers;         // reading number of each point of VESSeries
    // Profiling page
    QCheckBox *AllCheckBox = nullptr;
    TTableChartView *ProfChartView = nullptr;
    QChart *ProfChart = nullptr;
    QLineSeries *ProfSerie = nullptr;     // template (not in the legend)
    QScatterSeries *ProfPoint = nullptr;  // the picked reading
    std::vector<QLineSeries *> ProfSeries;          // [k] the series of spacing k (index 0 unused)
    std::vector<std::vector<long>> ProfNumbers;     // reading numbers of their points
    QValueAxis *ProfAxisX = nullptr, *ProfAxisYLin = nullptr;
    QLogValueAxis *ProfAxisYLog = nullptr;

    // -------------------------------------------------------- operations
    // Fills the data grid for the active subset (readings n1..n2).
    void FormShow(QObject *Sender = nullptr);
    // Rewrites the row of reading i (nothing outside n1..n2).
    void FillRow(long i);
    // Shows reading n in the data grid (called by the array view).
    void SetSelected(long n);
    // Marks the sounding of reading nD on the soundings chart.
    void ShowVES(long nD);
    void VESTabSheetShow();
    void VESChartResize();
    void ProfTabSheetShow();
    void ShowSpacingsSheet();
    // Relief chart from the altitude texts.
    void ShowAltiGraph();
    // Geometry edits of the "Electrodes" and "X correction" pages.
    void TabSheet2Show();
    // The copies of the "Electrodes", "Soundings" and "Spacing" pages: the
    // VES curve (Sender sbVES: at the array view's reading, else over the
    // electrode selection), the model at the selected electrodes, the
    // spacing table, the mean curve and the 3D points from a plan file.
    void CopyVESExecute(QObject *Sender);
    void bTimeCopyClick();
    void CopySpacingClick();
    void ToolButton12Click();
    void ToolButton8Click();
    // The "Multinodes" page: filled for the segment length chosen (also
    // after every load), its tab captions, and the editing of the choice.
    void TabSheet3Show(QObject *Sender = nullptr);
    void MakeTabs();
    void TabControlChange(int index);
    void RadioGroupClick(int item);
    void CheckBoxClick();
    // Renumbers the sequence's electrodes for the choice made.
    void Label4_Click();
    void ComboBoxChange();
    void XxKbtClick();
    // Mirrors the profile; Sender the main window's "Mirror and shift" item
    // moves it onto the first electrode as well.
    void AInverseExecute(QObject *Sender);
    // Deletes (or restores) the selected electrodes; Sender tbDelMelectrode
    // for potential electrodes only.
    void DelElBClick(QObject *Sender = nullptr);
    void BrokenElectrodeExecute();
    void ToolButton3Click();
    void TopoPasteClick(bool square);   // LinearPaste, SquarePaste
    void Button2Click();
    void Button3Click();
    void SaveNewXClick();
    // Electrode grid rows (heading row first) as the main window makes them;
    // chartShown: Status >= 2 (spacing list and relief chart refreshed).
    void SetElectrodeRows(const std::vector<std::array<std::string, 3>> &rows, bool chartShown);
    // Selects electrode row n (1..nEl_all) on the "Electrodes" page.
    void SelectElectrodeRow(long n);
    // The limit edits and the quality limit from the data set's options.
    void ShowLimits();
    // "Res/IP" switched: the active chart page is redrawn.
    void IPRedraw();
    // Place at the right of the main window, its top and height.
    void Place();
    // Enabling after a load: decay box, IP window bar, chart pages.
    void AfterLoad();
    // The IP window range chosen in the decay chart.
    void SetIPBarSelection(int from, int to);

    // Handlers
    void ErrEChange(int v);
    void MinEditChange(tLimit l, QLineEdit *e);
    void aIPtimesShowExecute();
    void aIPtimesMedianExecute();
    void DecayBoxClick();
    void IPBarChange(int pos);
    void CheckListBoxSpClickCheck();
    void AllCheckBoxClick();
    void DelBtClick();
    void SetMouseMode(tVESMouseMode m);
    // Soundings chart press at a point of the chart view.
    void VESChartMouseDown(const QPointF &viewPos);
    // Profiling chart: a click on point j of spacing k's series; a double click.
    void ProfPointClick(long k, long j);
    void ProfChartDblClick();
    // Data grid: row r (1-based) became the current row.
    void StringGridSelectCell(long r);

    // ----------------------------------- called by the array view's links
    // A reading picked in the view: on the Soundings page the grid row and
    // ShowVES, else (not on the Profiling page) SetSelected.
    void ArrayViewPicked(long nD);
    // After the view's delete toggle: the chart of the active page redrawn.
    void AfterArrayViewDelete();
    // The view's mouse wheel: the next (+1) or previous (-1) grid row.
    void WheelRow(int dir);
    // Headings and cells of the selected reading's row (the decay chart's copy).
    void SelectedRowTexts(std::vector<std::string> &headings, std::vector<std::string> &cells) const;
    // Toggles the delete mark of reading n through the array view when it
    // holds that reading, else here; rows, count and charts follow.
    void DeleteReading(long n);

    // ------------------------------------------- links to other windows
    // The array-configuration view and the IP decay chart are reached
    // through the notifier (readingPickRequested, electrodePickRequested,
    // arrayViewDeleteRequested, decayChartRequested, decayReadingRequested;
    // back: readingPicked, readingChanged, qualityMarksChanged, wheelStep,
    // decayChartClosed, globalChargeabilityRecalculated).
    // Whether an IP decay chart listens (the decay box is enabled by it).
    static bool DecayChartExists();
    // "Show IP times sections" emits ipTimesSectionsRequested (the IP time
    // sections window follows it). "Filtering IP time data" builds the
    // subset's chargeability grid into Vari.ProfTMP/ProfTmp_2 (lists ABtmp,
    // MNtmp, PkTMP, nABTMP, nVESTMP, map Vari.DataNumb) and emits
    // multiIPfilterRequested (subset name, list index, TrackBarY shown),
    // which the multi-time IP filter follows; it is enabled only while one
    // does.
    // Enables the buttons whose windows are linked.
    void LinksChanged();

    // The index of the main window's chosen list item (-1 none).
    long ListIndex() const;
    // Shown row count of the data grid (without the heading).
    long RowCount() const { return n2 >= n1 ? n2 - n1 + 1 : 0; }

signals:
    void selectionShown(long n);

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void CreateDataPage();
    void CreateElectrodesPage();
    void CreateGeometryTools();
    void CreateExportTools();     // the copies of the "Electrodes" page
    void CreateSpacingTools();    // the "Spacing" page's bar
    void CreateXCorrectionPage();
    void AfterGeometryChange();   // grids, rows, sections window, array view
    void FillXYGrid();
    void CreateSpacingPage();
    void CreateMultinodesPage();
    void FillRadioGroup(int count);
    void ShowMultinodeChoice(int tab);   // RadioGroup and CheckBox for tab (0-based)
    void CreateVESPage();
    void CreateProfPage();
    void ConnectNotifier();
    void InitTableSize();
    void InitDataGridSize();
    // FormShow, the columns sized (from the values' ranges) when sizeColumns.
    void Refill(bool sizeColumns);
    void SetVESLeftAxis(bool log);
    void SetProfLeftAxis(bool log);
    QLineSeries *ProfSeriesFor(long k);
    void RedrawActiveChart();
    void SelectGridRow(long r, bool runHandler);
    void RepaintGrid();
    void StringGridKey(QKeyEvent *e, bool &consumed);
    void Table2GridKey(QKeyEvent *e, bool &consumed);
    void ElectrodeRowSelected(long r);
    void ShowQueuedMessage(const std::string &m);
    void guarded(const std::function<void()> &f);

    bool selecting_ = false;      // setting a selection by program
    bool filling_ = false;        // writing the edits / the spacing list
    bool electrodeEdit_ = false;  // in-place editing of the electrode grid on
    bool scaling_ = false;        // the soundings chart is being scaled
    bool placed_ = false;         // placed beside the main window once
    long shownKey_[4] = {-2, -2, -2, -2}; // list index, n1, n2, Ndata of the last fill
    friend class TDataGridModel;
    friend class TElectrodeGridModel;
};

// The one table window, created at start-up after the main window.
extern TTableForm *TableForm;
