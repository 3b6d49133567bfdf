#pragma once
// The window "Resistivity filtering": the apparent-resistivity section of
// one subset taken apart into its 1D part, the anomaly against it and the
// P&C effects of the array's channels (table/medianfilter.h does the grid
// work), then the effect curves and the residual smoothed and the section
// rebuilt from the parts. Every section is a filter section window
// (TPseudoMForm) stacked in one of the two dock panels: the data, the 1D
// part and the residual with the effect chart GraphForm ("P&C effects") in
// the left panel, the rebuilt section, the smoothed residual and the
// removed part with the chart GraphSform ("Smoothed P&C") in the right one,
// under the tabs of choices. Clicks on the first three sections set the
// segment boundaries of the 1D part.
//
// Use: the caller sets Array_Type, nSegments, MNlength and DataNumb, adds
// the data section and the "1D-part" section (AddSection hands the grids
// over), then calls Launch, which prepares the decomposition and shows the
// window maximised (modal by default).
//
// The window is the sections' tSegmentFilterLink from Launch to FormClose, so
// only its own sections 1..3 pick and draw boundaries. FormClose (from done,
// so also Escape) frees the sections with their grids and GraphSform, takes
// GraphForm out of the panel (kept for the next opening) and disables the
// replacement again. "Replace original data by smoothed " writes section 4
// into the readings (ReplaceResistivity), sends the refreshes, sets
// "Modified" and closes the window. The window docks its sections and charts
// itself; PanelAccepts is the panels' rule, and a chart floated by its title
// bar is placed over the other panel. The settings section "Median" (order
// 10) replaces the default entry while the window exists; ReadOption sets the
// controls and runs their handlers, values out of range taken to the nearest
// allowed. tests/support/median_launch.h prepares it as "Filtering" does.
// Tests: tests/table/ui/test_medianxform.cpp.

#include <QDialog>
#include <QGroupBox>

#include <functional>
#include <vector>

#include "datamodel/Vari.h"
#include "platform/FixedArr.h"
#include "table/median.h"
#include "table/medianfilter.h"
#include "views/ui/PseudoForm.h"

class IniFile;
class QAction;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSplitter;
class QTabWidget;
class QToolBar;
class TGraphForm;

// A captioned group of radio buttons with one item chosen.
class TMedianChoiceGroup : public QGroupBox
{
    Q_OBJECT
public:
    TMedianChoiceGroup(const QString &caption, const QStringList &items, QWidget *parent = nullptr);
    int ItemIndex() const;
    // Chooses item i without the clicked signal (-1: none).
    void SetItemIndex(int i);
    QRadioButton *Item(int i) const { return items_[static_cast<std::size_t>(i)]; }
    int Count() const { return static_cast<int>(items_.size()); }

signals:
    // The user chose item i.
    void clicked(int i);

private:
    QButtonGroup *group_ = nullptr;
    std::vector<QRadioButton *> items_;
};

class TmedianXform : public QDialog, public tSegmentFilterLink
{
    Q_OBJECT

public:
    static constexpr int MaxNsect = 9;   // size of Pseudos; an 8th section is refused

    explicit TmedianXform(QWidget *parent = nullptr);
    ~TmedianXform() override;

    // ------------------------------------------------ the decomposition
    // The channels, their positions and effects (Array_Type, nSegments and
    // MNlength are set by the caller before Launch).
    tEffectChannels Channels;
    tArrayType &Array_Type;
    int &nSegments;
    FArr<float, 1, nLineMax> &MNlength;
    // The reading number behind each cell of section 1, set by the caller.
    pDataNumb DataNumb;
    tAvrSegments Segments;   // boundaries of the 1D part's segments
    int nWindows = 0;        // sections held
    FArr<TPseudoMForm *, 1, MaxNsect> Pseudos{};
    FArr<QAction *, 1, MaxNsect> Actions{};   // 1..7: Action1..Action7

    // ------------------------------------------------------- tool bar
    QToolBar *ToolBar1 = nullptr;   // "&Options", "&Close"
    QToolBar *ToolBar2 = nullptr;   // the section and chart buttons
    QAction *ActionOption = nullptr, *ActionClose = nullptr;
    QAction *Action1 = nullptr, *Action2 = nullptr, *Action3 = nullptr, *Action4 = nullptr;
    QAction *Action5 = nullptr, *Action6 = nullptr, *Action7 = nullptr;
    QAction *Action_Graph = nullptr, *Action_GraphS = nullptr;
    QAction *ActionPeff = nullptr;  // "Find P&&C again"; checked: the effects are subtracted
    QAction *ActionDif = nullptr;   // "Difference" (hidden)

    // ------------------------------------------------------- panels
    QSplitter *Splitter = nullptr;  // between Panel and the right column
    QSplitter *Panel = nullptr;     // sections 1..3 and GraphForm, top to bottom
    QWidget *RightPanel = nullptr;  // PageControl above Panel1
    QSplitter *Panel1 = nullptr;    // sections 4.. and GraphSform, top to bottom
    QTabWidget *PageControl = nullptr;
    QWidget *TabDecomposition = nullptr, *TabSmoothing = nullptr, *TabSaving = nullptr;

    // "Decomposition"
    TMedianChoiceGroup *RadioGroupAvr = nullptr; // "1D part calculation"
    QSlider *TrackBarAvr = nullptr;       // 5..60
    QLabel *LabelAvr = nullptr;
    QPushButton *ButtonPeff = nullptr;    // on ActionPeff
    QPushButton *Go_ = nullptr;           // "Go"
    // " Smoothing and reconstruction  "
    QPushButton *BitBtn2 = nullptr;       // "Smooth"
    QPushButton *Go_1D = nullptr;         // "New 1D"
    QTabWidget *PageControl2 = nullptr;   // "C-effect", "P-effect", "Residual"
    QWidget *TabC = nullptr, *TabP = nullptr, *TabR = nullptr;
    TMedianChoiceGroup *MethodGroupC = nullptr, *MethodGroupP = nullptr, *MethodGroupR = nullptr;
    TMedianChoiceGroup *AreaGroupR = nullptr;    // "Area": "Rectangle", "Cross"
    QSlider *TrackBarC = nullptr, *TrackBarP = nullptr; // 3..13
    QSlider *TrackBarX = nullptr;         // 3..11, horizontal
    QSlider *TrackBarY = nullptr;         // 1..9, vertical
    QLabel *LabelWC = nullptr, *LabelWP = nullptr, *LabelRw = nullptr;
    // "Saving"
    QPushButton *SaveBitBtn = nullptr;    // "Replace original data by smoothed "

    // ------------------------------------------------------ sections
    // Receives a section by the hand-over of grids: nothing when 8 are
    // held (the caller keeps its grids); otherwise a new filter section
    // window takes both grids (the caller's pointers receive fresh ones),
    // is captioned Title, docked at the bottom of Panel1 (number above 3)
    // or Panel, and its action shown, checked and captioned.
    void AddSection(const QString &Title, pProf &Prof, pProf &Prof_raw, const tABf &AB, const tABf &MN,
                    const tPK &PK, int nVES, int nAB, bool KeyRok);

    // The preparation after the caller's two sections: the channels and
    // the effect chart, the difference section, one segment over all
    // pickets, the 1D part and the effects; then the window is shown
    // maximised, modal (returns when it closes) or not.
    void Launch(bool modal = true);

    // --------------------------------------------- the work's steps
    void AddForm();
    int GetXloc(float x, int n) { return Channels.GetXloc(x, n); }
    void ActionDifExecute();
    // The 1D part from section nSourceProf (1 data, 4 "Smoothed") and the
    // anomaly; the effects found anew when they were applied.
    void CalculateAvr(int nSourceProf);
    void ActionPeffExecute();
    void ResetEffects();

    // ------------------------------------------------------ handlers
    void SmoothCalcClick();
    void Go_Click();
    void Go_1DClick();
    void RadioGroupAvrClick();
    void TrackBarAvrChange();
    void TrackBarCChange();
    void TrackBarPChange();
    void TrackBarXChange();
    // A section button (the action's tag is the section's number).
    void Action1Execute(int Tag);
    void Action_GraphExecute();
    void Action_GraphSExecute();
    void ActionOptionExecute();
    void ActionCloseExecute();
    // "Replace original data by smoothed ".
    void SaveBitBtnClick();
    void FormCreate();
    void FormShow();
    void FormResize();
    // Frees every section with its grids and the smoothed chart.
    void FormClose();

    // The panels' docking rule: Panel takes tags 1..3 and 20, Panel1 every
    // other tag once 4 sections are held; only section and chart windows.
    bool PanelAccepts(const QWidget *panel, const QWidget *w) const;

    // ------------------------------------------------------ settings
    void ReadOption(const IniFile &ini);
    void SaveOption(IniFile &ini) const;

    // ------------------------------------------ the sections' link
    bool MeanWindow() const override;
    void Add_Avr(int c) override;
    int nAvr() const override { return static_cast<int>(Segments.nAvr); }
    int iAvr(int i) const override;
    int FilterHeight() const override { return height(); }
    QWidget *SectionsPanel(int tag) const override;
    bool Owns(const QWidget *section) const override;

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void done(int r) override;

private:
    void build();
    QAction *newAction(const QString &text, bool checkable);
    // Docks a section or chart window at the bottom of panel and shows it.
    void dockAtBottom(QWidget *w, QSplitter *panel);
    // A chart floated by the user: over the filter's panel for it.
    void chartFloated(TGraphForm *g, bool floating);
    // The display grid of section i from its raw grid (gaps filled
    // logarithmically or linearly), ranges anew when minMax.
    void rebuildDisplay(int i, bool linear, bool minMax);
    void repaintSections();
    QString caption(int i) const;
    void guarded(const std::function<void()> &f);
    tVectAvr vectAvr_;   // one 1D curve per segment, allocated at the first opening
    bool closing_ = false;
};

// Created once at start-up.
extern TmedianXform *medianXform;
