#pragma once
// The sections windows: several pseudo-section windows (views/ui/PseudoForm.h)
// stacked top to bottom in two panels (resistivity left, chargeability
// right), a tool button per section.
//
// TSectXform "Pseudo-sections": the large window with its tool bar, the
//   difference of two sections ("D-transf") and the combination of two
//   passes ("AmnB"), which can be saved for Res2dInv.
// TSmallSectXform: the small window without tool bar beside the array view.
// TSmallSectX_IPform "IP time sections": one section per IP window, a check
//   list to show or hide them, and the four sections of the two-exponential
//   decay fit.
// TChooseForm "Lists for difference calculation": picks the two sections of
//   a difference.
//
// AddSection hands a section over: the new section window takes the
// caller's two grids and the caller's pointers receive fresh ones; FormClose
// releases every section and its grids.
//
// Shown modal, "Pseudo-sections" takes nine tenths of the work area, centred;
// its tool bar holds "&Options", "&Close", "Close all", "Copy", the section
// buttons, "D-transf" and the AmnB panel. The small window is placed beside
// the array view at every show from hidden (placement::DecayChartBesideView,
// the view narrowed by arrayViewFrameRequested; hidden, it gives the view its
// width back). "IP time sections" stands in the small window's column from 10
// pixels below the top of the table's reading grid down to the view's bottom;
// each window strip has a line above its picture (a QLabel "StripTitle") with
// its window time. The chargeability panel Panel_IP is shown only for IP data
// of several subsets without IP-window sections, and collapses when narrowed
// below 32 pixels. AddSection does nothing at MaxNsect (20) sections; a
// docked section's column shares its height equally. The small window
// unchecks aManySmall when it closes itself; the IP window also empties its
// list and emits ipTimesSectionsClosed. The derived sections come from
// datamodel/DerivedSections.h: "AmnB" is offered only when AmnBOffered and
// saved through res2dinvSaveOldGrid under AmnBSaveName; "IP(t)" rebuilds the
// sections present among the first five from Sources, the specs the fill
// built them of, so the subsets and windows are the fill's whatever the list
// holds later; "Exp1+Exp2" takes the decay chart's first late window
// (views().IPLateStart), each fit section with its QuantityCaption and no
// negative colour range. Filling the windows from the data set is the main
// window's section commands (mainwindow/SectionCommands.h). Test seam:
// setChooseAnswer answers the difference chooser in place of its modal run.

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "datamodel/SectionFill.h"
#include "datamodel/Vari.h"
#include "platform/FixedArr.h"
#include "views/ui/PseudoForm.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSplitter;
class QToolBar;
class QToolButton;

// What a window does after FormClose (the caller's own variable when called
// from code).
enum class tCloseAction { None, Hide, Free, Minimize };

class TSectXform : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxNsect = 20;

    explicit TSectXform(QWidget *parent = nullptr);
    ~TSectXform() override;

    // ------------------------------------------------------------ fields
    std::uint8_t nArrays = 0;       // array types met by the last AmnB build
    std::uint8_t nAmnBwindow = 0;   // index of the AmnB section, 0 while none
    int KeyArray = 0;               // array code of the last AmnB build and its saving
    int nWindows = 0;               // sections held, 0..MaxNsect
    bool KeyFont = true;            // the section-options font is applied when shown
    FArr<TPseudoForm *, 1, MaxNsect> Pseudos{};
    FArr<QAction *, 1, MaxNsect> Actions{};      // Action1..Action20, Tag (data) = index
    FArr<QToolButton *, 1, MaxNsect> Buttons{};

    // ---------------------------------------------------------- controls
    QWidget *Panel1 = nullptr;      // the tool bar's panel
    QToolBar *ToolBar1 = nullptr;
    QAction *ActionOption = nullptr, *ActionClose = nullptr, *ActionDif = nullptr, *ActionAmnB = nullptr;
    QToolButton *ToolButtonOpt = nullptr, *ToolButton1 = nullptr, *ToolButtonCloseAll = nullptr;
    QToolButton *ToolButton27 = nullptr, *ToolButtonD = nullptr;
    QWidget *PanelAMNB = nullptr;
    QToolButton *AMNBbt = nullptr;
    QCheckBox *MeanBox = nullptr;
    QSplitter *Splitter1 = nullptr; // between Panel and Panel_IP
    QSplitter *Panel = nullptr;     // resistivity sections, top to bottom
    QSplitter *Panel_IP = nullptr;  // chargeability sections, top to bottom

    // ---------------------------------------------------------- sections
    // Receives a section: nothing at MaxNsect sections (the caller keeps its
    // grids); otherwise a new section window takes both grids, the caller's
    // pointers receive fresh ones, and the section is docked and shown with
    // its button.
    virtual void AddSection(const QString &Title, pProf &Prof, pProf &ProfP_raw, const tABf &AB, const tABf &MN,
                            const tPK &PK, int nVES, int nAB, tSectType SectType, int nfile, bool boKeyUseTopo,
                            int KeyArray);
    // Releases every section and its grids; nWindows := 0.
    virtual void FormClose(QObject *Sender, tCloseAction &Action);

    // ----------------------------------------------------------- events
    void FormResize();
    virtual void FormShow();
    void ActionOptionExecute();
    // "Levels from file" unchecked: the resistivity sections take the data's
    // range again, as a fill gives it.
    void AutomaticRangeBack();
    void Action1Execute(int Tag);
    void sbCloseAllClick();
    // The picture below the tool bar (without a collapsed splitter).
    QImage SectionsPicture();
    void ToolButton27Click();
    void ActionDifExecute();
    // "AmnB": builds the combined section (or again, from "Mean only"),
    // later "&Save" writes it for Res2dInv.
    void ActionAmnBExecute(bool fromMeanBox = false);
    // Builds the combined section, or updates the one there is.
    void CreateAMNB_prof();

    // The panel a section of this kind docks into.
    QSplitter *PanelFor(tSectType SectType);
    // After the splitter moved: Panel_IP narrower than 32 px collapses.
    void Panel_IPResize();
    // Panel_IP is collapsed (shown splitter with its panel narrower than 30 px).
    bool IPCollapsed() const;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    // Docks section i at the bottom of panel.
    void dockSection(int i, QSplitter *panel);
    // "Dock" of floating section i: back at the bottom of its column, the
    // column's sections sharing its height.
    void dockBack(int i);
    // The shown sections of panel share its height equally.
    void shareHeight(QSplitter *panel);
    void guarded(const std::function<void()> &f);
    // Applies font to Panel and every section.
    void applyFont(const QFont &f);
    // Layout without an event: two columns or one.
    bool twoColumns() const;
    // The large window's place at its first show.
    void placeOnce();
    bool inResize_ = false;
    bool placed_ = false;
};

class TSmallSectXform : public TSectXform
{
    Q_OBJECT

public:
    explicit TSmallSectXform(QWidget *parent = nullptr);
    void FormClose(QObject *Sender, tCloseAction &Action) override;
    void FormShow() override;

protected:
    void showEvent(QShowEvent *e) override;
    // Beside the array view, which is narrowed for it (at every show).
    virtual void placeBesideView();
    bool showing_ = false;   // within a show from hidden
    // Hidden by the program or the user: the array view narrowed for this
    // window takes its place again, unless the other small window is there.
    void hideEvent(QHideEvent *e) override;
};

class TSmallSectX_IPform : public TSmallSectXform
{
    Q_OBJECT

public:
    explicit TSmallSectX_IPform(QWidget *parent = nullptr);

    QWidget *Panel2 = nullptr;
    QPushButton *btCloseAll = nullptr, *btShowAll = nullptr, *Button3 = nullptr;
    QGroupBox *TypeGroupe = nullptr;
    QButtonGroup *TypeButtons = nullptr;
    QRadioButton *TypeIPt = nullptr, *TypeExp = nullptr;
    QListWidget *CheckListBox = nullptr;

    // How the fill built the grid of section i (Sources[i - 1]): subsets,
    // IP window and title. "IP(t)" and "Exp1+Exp2" rebuild from the same
    // subsets and windows, whatever the main window's list holds by then.
    std::vector<tSectionSpec> Sources;

    void AddSection(const QString &Title, pProf &Prof, pProf &ProfP_raw, const tABf &AB, const tABf &MN,
                    const tPK &PK, int nVES, int nAB, tSectType SectType, int nfile, bool boKeyUseTopo,
                    int KeyArray) override;
    void FormClose(QObject *Sender, tCloseAction &Action) override;
    void FormShow() override;
    // 0 "IP(t)", 1 "Exp1+Exp2".
    void TypeGroupeClick(int index);
    void CheckListBoxClickCheck();
    void btShowAllClick();
    void btCloseAllClick();
    // "Copy BMP": the area of Panel.
    void Button3Click();

    // The "Show IP times sections" command: fills the window (or closes it).
    void ShowIPtimes(bool on);

protected:
    // The small sections window's left edge and width, the top 10 pixels
    // below the top of the table's reading grid, the bottom at the array
    // view's bottom (the view narrowed as for the small window), or just
    // above the IP decay chart where that stands in this column.
    void placeBesideView() override;
    // The decay chart shown or closed while this window stands: placed
    // again, so that it ends above the chart or reaches the view's bottom.
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void closeSections();
    // Section i named and labelled as the fill built it.
    void restoreSection(int i);
    bool syncing_ = false;
    QPointer<QWidget> chart_;   // the decay chart followed
};

class TChooseForm : public QDialog
{
    Q_OBJECT

public:
    explicit TChooseForm(QWidget *parent = nullptr);
    ~TChooseForm() override;

    QLabel *Label1 = nullptr, *Label2 = nullptr;   // "The first pseudosection", "The second pseudosection"
    QListWidget *ListBox1 = nullptr, *ListBox2 = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;

    // Refills both lists from the sections of SectXform: section 1 in the
    // first, section 2 (section 3 with IP data) in the second.
    void FormShow();
    int ShowModal();

protected:
    void showEvent(QShowEvent *e) override;
};

// The start-up instances (nullptr before).
extern TSectXform *SectXform;
extern TSmallSectXform *SmallSectXform;
extern TSmallSectX_IPform *SmallSectX_IPform;
extern TChooseForm *ChooseForm;

// The first and second section of the last difference (1-based).
extern int nA, nB;

// Tests: the chooser's answer instead of the modal dialog (empty: the dialog).
// It receives the chooser after FormShow and returns accepted.
void setChooseAnswer(std::function<bool(TChooseForm &)> answer);
