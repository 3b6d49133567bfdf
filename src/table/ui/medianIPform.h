#pragma once
// The IP median filters: a chargeability pseudo-section smoothed by a
// moving two-dimensional median or mean (table/median.h, CalculateSmooth).
//
// TmedianIPform "Median filtering for IP data": the source section handed
//   in, then "Smoothed" and "Removed part" (source minus smoothed); "Replace
//   original data" gives the readings of the source's cells the smoothed
//   values as their global chargeability.
// TmedianMultiIPform "Multi time IP filtering": the same for one IP window
//   at a time, chosen in "Type selection" ("All" is the global
//   chargeability); "Smooth&replace for all times" smooths every IP window
//   of the subset and writes the smoothed values into the readings' window
//   values (table/medianfilter.h, MultiTimeReplace).
//
// Both are made once at start-up and shown maximised and modal by Open.
// Their sections are filter sections (TPseudoMForm) docked top to bottom in
// Panel, each with a toggle on the tool bar; closing frees them and their
// grids. The settings section "MedianIP" belongs to the IP filter only; the
// multi-time window keeps its own start values.
//
// Open(name, k, trackY, modal) is how callers and tests open them: the grid
// already built into Vari.ProfTMP / ProfTmp_2 becomes section 1 and
// Vari.DataNumb is copied into medianIPform->DataNumb (the map both windows
// read). The multi-time window follows views().multiIPfilterRequested; after
// "Smooth&&replace for all times" (a refusal is a message, nothing changed,
// the window stays) it emits decayRecalculationRequested for the subset's
// readings (the decay chart runs "Update IP" for them; without a chart the
// window recomputes them itself; the other subsets keep their global
// chargeability) and openFileNameChanged(SmoothedFileName(...)), and closes.
// Tests: tests/table/ui/test_medianipform.cpp.

#include <QDialog>

#include <functional>
#include <string>

#include "datamodel/Vari.h"
#include "platform/FixedArr.h"
#include "views/ui/PseudoForm.h"

class IniFile;
class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSplitter;
class QToolBar;

class TmedianIPform : public QDialog
{
    Q_OBJECT

public:
    static constexpr int MaxSections = 9;   // Pseudos[1..9]
    static constexpr int FullAt = 8;        // AddSection does nothing with this many
    static constexpr int nActions = 7;      // Action1..Action7

    explicit TmedianIPform(QWidget *parent = nullptr);
    ~TmedianIPform() override;

    // ------------------------------------------------------------ fields
    int nWindows = 0;                                // sections held (0 when closed)
    FArr<TPseudoMForm *, 1, MaxSections> Pseudos{};  // in the order added
    FArr<QAction *, 1, MaxSections> Actions{};       // 1..7: Action1..Action7, the rest none
    pDataNumb DataNumb;                              // reading number of each cell of the source
    long ListItem = -1;                              // the main window's list index of the subset

    // ---------------------------------------------------------- controls
    QWidget *Panel1 = nullptr;                 // tool bar and controls
    QToolBar *ToolBar1 = nullptr;
    QAction *ActionOption = nullptr, *ActionClose = nullptr;
    QPushButton *BitBtn2 = nullptr;            // "Smooth"
    QPushButton *SaveBitBtn = nullptr;         // "Replace original data"
    QGroupBox *AreaGroupR = nullptr, *MethodGroupR = nullptr;
    QButtonGroup *AreaButtons = nullptr, *MethodButtons = nullptr;
    QSlider *TrackBarX = nullptr, *TrackBarY = nullptr;
    QLabel *LabelRw = nullptr;
    QSplitter *Panel = nullptr;                // the sections, top to bottom

    // ---------------------------------------------------------- opening
    // Opens the window on the grid the caller built into Vari.ProfTMP /
    // Vari.ProfTmp_2 (lists ABtmp, MNtmp, PkTMP, nVESTMP, nABTMP) with its
    // reading-number map in Vari.DataNumb, for list item k titled name:
    // the map goes to the IP filter's DataNumb, the grids to the source
    // section (the caller's pointers receive fresh blocks); trackY shows
    // the window-height bar. Shown maximised; modal runs until it closes.
    void Open(const std::string &name, long k, bool trackY, bool modal);

    // Receives a section: nothing with FullAt sections (the caller keeps
    // its grids); otherwise a new filter section owned by this window
    // takes both grids, the caller's pointers receive fresh blocks, and the
    // section is docked at the bottom of Panel with its toggle checked.
    void AddSection(const QString &Title, pProf &Prof, pProf &Prof_raw, const tABf &AB, const tABf &MN,
                    const tPK &PK, int nVES, int nAB, bool KeyRok);
    // The smoothing with the controls: makes "Smoothed" and "Removed part"
    // at the first call, then smooths the source's measured cells into them.
    void CalculateSmooth();
    // "Smooth": the smoothing, then the results filled and redrawn.
    virtual void SmoothCalcClick();
    // "Replace original data" (the multi-time window: for all times).
    virtual void SaveBitBtnClick();
    // Common colour and x ranges of the sections.
    virtual void FormShow();
    // Frees every section and its grids; nWindows := 0.
    void FormClose();
    // A section's toggle: hides a shown section, shows and docks a hidden one.
    void Action1Execute(int Tag);
    // Panel resized: three sections share its height again.
    void PanelResize();
    // "&Options": the section options dialog; on OK its font everywhere.
    void ActionOptionExecute();

    // The settings section "MedianIP".
    void ReadOption(const IniFile &ini);
    void SaveOption(IniFile &ini) const;

    // The controls as the smoothing reads them.
    long WindowX() const;
    long WindowY() const;
    bool ByMedian() const;
    bool Cross() const;

protected:
    // ownSettings: this instance registers "MedianIP".
    TmedianIPform(QWidget *parent, bool ownSettings);
    void done(int r) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void guarded(const std::function<void()> &f);
    // The section of that title's place (2 "Smoothed", 3 "Removed part"), or null.
    TPseudoMForm *section(int i) const;
    // The reading-number map the windows share (the IP filter's).
    tDataNumb &SharedDataNumb();
    void dockSection(int i);
    // The shown sections share Panel's height.
    void layoutSections();
    void labelFollowsBars();
    QWidget *controlsRow_ = nullptr;   // the row of the controls under the tool bar

private:
    void build();
    bool ownSettings_ = false;
    bool inResize_ = false;
};

class TmedianMultiIPform : public TmedianIPform
{
    Q_OBJECT

public:
    explicit TmedianMultiIPform(QWidget *parent = nullptr);

    QGroupBox *TimeGroup = nullptr;            // "Type selection"
    QButtonGroup *TimeButtons = nullptr;
    // The chosen item of TimeGroup (0 "All", w the IP window w).
    int TimeIndex() const;

    // The inherited show; TimeGroup refilled ("All", the window centre
    // times, 4 columns below 11 windows, else 5), item 0 chosen; "Smooth".
    void FormShow() override;
    // The inherited "Smooth"; the result sections hidden for gradient data
    // (one level per current pair), shown otherwise.
    void SmoothCalcClick() override;
    // Item index of TimeGroup chosen: the source shows that window.
    void TimeGroupClick(int index);
    // "Smooth&replace for all times".
    void SaveBitBtnClick() override;
    // The subset's data are gradient data shown as "Gradient2".
    bool Gradient() const;

private:
    // The list item the window works on (the last when none is chosen).
    long Item() const;
    void fillTimeGroup();
};

// The start-up instances (null before).
extern TmedianIPform *medianIPform;
extern TmedianMultiIPform *medianMultiIPform;
