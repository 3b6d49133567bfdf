#pragma once
// The main window: header panel of the active subset, list of loaded
// subsets, section-mode group, tool bar, main menu with its actions and the
// status bar. The actions, menus and tool bar are made from the menu table
// (MenuTable.h). Commands that live in other files connect to its actions
// (ui/MainActions.h) and ask what they need of it through ui/MainLink.h; no
// file outside mainwindow/ includes this header (start-up is Startup.h).

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "platform/FixedArr.h"
#include "ui/MainLink.h"

class QAction;
class QActionGroup;
class QButtonGroup;
class QCheckBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QToolBar;
class QToolButton;
class QWidget;
class DataSetViews;
class GuiPrompter;
struct tLoadRequest;
class TSectXform;

class TMain : public QMainWindow, public MainLink
{
    Q_OBJECT

public:
    explicit TMain(QWidget *parent = nullptr);
    ~TMain() override;

    // What other files read or set of the header (its widgets are private;
    // tests find them by their object names, which are the member names,
    // "Img1".."Img11" and "smItems0".."smItems8" for the two rows).
    QString CommentText() const override;   // the comment memo's text
    void SetCommentText(const QString &t) override;
    void ResetShiftText() override;         // "Shift (m)" back to "0"

    // ------------------------------------------------------ fields
    long &IndexList;                       // list index of the active subset (Vari.IndexList), -1 none

    // ------------------------------------------------ header and state
    // Header refresh of the active subset. It shows the "Modified" mark as
    // it stands: only a sequence write or a load that replaces the readings
    // (open, re-open, the designer's sequence) clears it; an append keeps it.
    void FormShow(QObject *Sender = nullptr) override;
    void RealChange(int tag);              // "Area" (1), "Line" (2), "Shift (m)" (3) edited
    void AuthorTChange();
    void Memo1Change();
    void AbsValuesClick();
    void SetVisible(bool Key);
    void SetSignVisible(bool Key);
    void SetBadVisible(bool Key);
    void SetRes2dConverter(bool Key, bool Key2);
    void SetOrviConverter(bool Key);
    void ShowBadCount();                   // bad-reading label from NBadData - nDouble
    // Rows of the table window's electrode grid: heading row, then one row
    // per electrode position (number, x + shift, altitude).
    std::vector<std::array<std::string, 3>> ElectrodeGridRows() const;
    void MakeCells() override;             // hands the rows to TableElectrodeGrid
    void SetSelected(int n);
    void FormMouseDown() override;
    void RedrawBtClick() override;
    void acIPExecute();
    void smGroupClick(int item);
    void ShowData(int n) override;
    std::string GetName(int n) const;
    void SyncListBox() override;           // list items from Vari.FileList, selection from IndexList
    int SelectedItem() const override;     // the selected list item, -1 none
    void ActiveSubsetChanged();            // after ListBoxChange: select, refresh, views
    void ListBoxExit();
    void ListBoxClick();                   // mouse or key release in the list

    // ------------------------------------------------ menu opening
    void FileItemClick();
    void ConverterMClick();
    void Saveoptions1Click();
    void Exchange1Click();
    void Options1Click();
    void Contours1Click();

    // ------------------------------------------------ option handlers
    void N11Click(QAction *item);          // interpolation width Ksp
    void N12Click(QAction *item);          // topography key
    void msec1Click(QAction *item);        // IP caption
    void Poledipolefromassym1Click();
    void Gradientarray1Click();
    void PoleDipoleClick(QAction *item);   // pole-dipole reference point
    void RoundOffClick(QAction *item);
    void SchlClick(QAction *item);
    void OptionCheckClick();               // model refinement, save options
    void DatapointsOnOff1Click();
    void GEOSOFTLINE1Click();
    void Luna1Click(QAction *item);        // visual style
    void Max1Click(int tag);
    void ColorsClick(int tag);             // "11 colors", "Increase", "Decrease", "Pale"
    void PanoBtnClick();
    void TableBtClick();
    void AboutClick();
    void InvDataExecute();
    void SetKeyTopo();
    // Puts the menu check marks from the data set's options (after start-up
    // or a settings read).
    void OptionsToMenu();
    // The check marks into Vari.Options (and KeyTopo); runs on every change
    // of a check item.
    void MenuToOptions();

    // Visual styles: the 19 names in menu order, and applying one by name.
    static const QStringList &StyleNames();
    static void ApplyStyle(const QString &name);
    QString CurrentStyle() const;

    // --------------------------- what the other windows ask (MainLink)
    // "Section On/Off", "Table On/Off" and the like: the action shows and
    // hides the window, and its check mark follows the window's visibility
    // however it is shown or closed. A window binds itself when created.
    void bindWindowToggle(QAction *a, QWidget *w) override;
    // The rest of MainLink, on the members below (MainAdapters.cpp).
    QWidget &widget() override { return *this; }
    void refreshCommands() override;
    QString openFolder() const override;
    QString openFileName() const override;
    QStringList openDialogSelection() const override;
    int &segmentLengthIndex() override;
    void openFromWindow(QObject *sender) override;
    void reopenWritten(const std::string &file, int filterIndex, QObject *sender) override;

    // Inversion result of Res2dInv for the loaded data (MainInv.cpp): the
    // model and response of the open dialog's file, or of a file chosen
    // now (KeyNewInvFile, the "INV result" mode), or synthetic data
    // (KeySyntetic); the comment memo, the section modes 5 to 8 and the
    // table's "INV results" page follow.
    void OpenRes2dInv_Inv(bool KeyNewInvFile, bool KeySyntetic);
    // The comment memo with the line the response added, and the section
    // modes of the response (after a response was read).
    void ShowInvResponse();
    // "INV result": a result file chosen with the filter "Inversion result|*.inv".
    void InvResultClick();
    // Section modes 5 to 8 ("Resist. misfit " .. "Charg. misfit") available
    // when the readings carry a model response (7 and 8 with IP).
    void EnableResponseModes();

    // ---- remote-electrode and borehole corrections (CorrectionCommands.cpp)
    // "Remote electrode": the remote-electrode dialog, then the correction
    // applied or cancelled; anything but OK names the cancel in the caption.
    void aInfinityExecute();
    // "Borehole": every electrode's x taken as its depth in one borehole.
    void Borehole1Click();
    // "Borehole-minus" / "Borehole-plus" (Sender): the electrodes at x < 0
    // (x > 0) moved into the borehole, then the table of the readings.
    void Boreholeminus1Click(QObject *Sender);
    // "Save": the borehole's x asked, then the Res2dInv file of borehole data.
    void SaveBoreholeClick();

    // ---- section commands and the array animation (SectionCommands.cpp)
    // Fills a sections window with the sections of the loaded subsets (one
    // per subset, per array code or per IP window), gives them common
    // ranges and shows it (modal: the large window with the options' font,
    // scale and fixed range). Nothing below Status 3.
    void ShowSections(TSectXform *SectXForm, bool KeyModal, bool KeyTopo, bool KeyIptimes);
    // "Section" (aMany, aTopo): the large sections window, with topography
    // for aTopo.
    void ManySectClick(QObject *Sender);
    // "Section" (aManySmall): shows the small sections window beside the
    // array view, or hides it and widens the view.
    void aManySmallExecute();
    // A visible small sections window emptied and filled again (after a
    // load and a redraw).
    void RefillSmallSections();
    // After a load: the small sections window (when "Section" is checked,
    // data of 2 to 5 subsets or with chargeability) refilled, otherwise
    // hidden with the array view widened; the IP time sections window
    // emptied and hidden.
    void SectionsAfterLoad();
    // "Map On/Off": the array view's colour map.
    void IsoBtClick();
    // "Filtering": the median filter of the chosen subset (the IP filter in
    // the IP view).
    void MedianAExecute();
    // "Array animation": every reading drawn in turn by the array view,
    // each frame saved with "Save animation".
    void Arrayanimation1Click();
    // Lets the interface process its events for pauseMs milliseconds (at
    // least once) and tells whether a key or mouse button was pressed
    // meanwhile; the press is taken, not passed on.
    bool KeyPressed(int pauseMs = 0);
    // ---- end of section commands

    // ---- edit commands (ExchangeCommands.cpp)
    // "&Exchange": exchanges and renumberings of the loaded sequence's
    // quadripoles, the removals by electrode parity (item: the odd or even
    // one), "Folded cables", "Remove doubled points"; "Extract array" (Save
    // menu) and "Extract duplication" (Load menu).
    void AandBClick();
    void MandNClick();
    void Amn2mnBClick();
    void AMN2MNB_newClick();
    void RemoveOddAClick(QAction *item);
    void RemoveOddMNClick(QAction *item);
    void Foldedcables11Click();
    void RemovedoubledpointsClick();
    void ExtractClick();
    void ExtractdoublepointsClick();
    // The header's "last lines" and "first lines" counters: a change
    // repaints the array view; the ChangingEx handlers delete or restore
    // one spacing line per step and answer false for a refused value.
    void UpDownChanging();
    bool UpDown1ChangingEx(int newValue);
    bool UpDown2ChangingEx(int newValue);
    // Both counters back to 0 without touching the data (every open).
    void ResetLineCounters();
    // Deletes (KeyDelete) or restores spacing line nLine; the table rows
    // of the readings changed follow.
    void DeleteLine(long nLine, bool KeyDelete);
    // ---- end of edit commands

    // ------------------------------------------------ closing
    void FormClose();

    // ---- start-up, settings and open dispatcher (MainSettings.cpp, MainOpen.cpp)
    // (extended by the start-up / open-dispatcher files)
    QFileDialog *OpenDialog = nullptr;
    QStringList HistoryList;               // recent folders, latest first
    // Connects "Open", "Append" and "Extract duplication" to the dispatcher
    // and builds the open dialog's filter list; called once after creation
    // (repeated calls do nothing).
    void InitOpenDispatcher();
    // Settings file tolvane.ini beside the executable (MainSettings.cpp).
    void ReadIniFile();
    void SaveIniFile();
    static QString IniFileName();
    // The open dispatcher: the sender's tag selects the mode (10 append,
    // 101 data built by the sequence designer, 102 data changed in the table
    // window, 200 re-open the dialog's file name; the table window's
    // distance-scaling button, "Folded cables" and "Extract duplication"
    // only refresh; any other sender opens).
    void OpenBtnClick(QObject *Sender);
    // The Scala-48 data reader for Vari.FileName (the core reader under the
    // read's failure path, its messages through the prompter).
    bool ReadFile_d2d(std::uint8_t nFilesOld);
    // The refreshes and enabling after a load (fromSelection: only the
    // selection of the last subset and what follows, as after a Cancel).
    void AfterAnyLoad(QObject *Sender, bool fromSelection);
    // Runs one load (import/Load) and shows it while it runs and when it
    // ends; Sender: the header refresh's sender after the derivation.
    void RunLoad(const tLoadRequest &request, QObject *Sender);
    // A load that ended without data: the header hidden, the commands
    // disabled, every window shown the empty data set.
    void AfterFailedLoad();
    // Enabling of the commands by what the loaded data allow.
    void EnableCommands();
    void MakeReopenMenu(const QString &Filename);
    void ReopenClick(QAction *item);
    void ChangeFilter(const std::string &ext);
    // State of the open dialog between uses (the dialog itself is built
    // when shown): initial folder, file name and files chosen, filter
    // index (1 to 15; 0 before any choice) and its read-only box.
    QString OpenInitialDir;
    QString OpenFileName;
    QStringList OpenFiles;
    int OpenFilterIndex = 0;
    // The open dialog's title; a command may give it another for one open.
    QString OpenDialogTitle = QStringLiteral("Open");
    // The last open through the dialog (or a re-open) ended with data read.
    bool LastOpenLoaded = false;
    bool OpenReadOnly = false;
    QStringList OpenFilterTexts() const;   // the 15 entries, as the dialog shows them
    // Res2dInv save dialog: filter and default extension (ChangeFilter).
    QString Res2dSaveFilter = QStringLiteral("Res2dinv (*.dat)|*.dat");
    QString Res2dSaveDefExt = QStringLiteral("dat");
    // Shows the open dialog; a test puts its own chooser here (it sets
    // OpenFiles, OpenFileName, OpenFilterIndex, OpenReadOnly and answers
    // false for Cancel).
    std::function<bool()> OpenDialogRunner;
    // Segment-length choice of the table window ("16", "24", "13", "18",
    // "Off"): item index and the length that follows (0 when "Off"); kept
    // here until the table window shows it.
    int SegmLengthIndex = 0;
    int &SegmLength = Vari.SegmLength;
    // ---- end of start-up, settings and open dispatcher block

protected:
    void closeEvent(QCloseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // ---------------------------------------------------- header panel
    QWidget *HeaderHost = nullptr;         // the file row and the panel (in a scroll area)
    QWidget *HeaderPanel = nullptr;
    QLabel *ProfP = nullptr;               // input file
    QLabel *ModifiedP = nullptr;           // "Modified" / "Read Only" / empty
    QLabel *TypeDocP = nullptr, *TypeVueP = nullptr, *StatusP = nullptr, *AlphaP = nullptr; // tag 20
    QCheckBox *AbsValues = nullptr;        // "Abs. values" tag 20
    QPlainTextEdit *Memo1 = nullptr;       // comment (first 47 characters stored)
    QLabel *AuthorLabel = nullptr;         // "Operator" tag 20
    QLineEdit *AuthorT = nullptr;          // operator, tag 20
    QLabel *AreaLabel = nullptr, *LineLabel = nullptr; // tag 20
    QLineEdit *AreaT = nullptr;            // tag 1
    QLineEdit *LineT = nullptr;            // tag 2
    QLabel *ShiftLabel = nullptr;          // "Shift (m)"
    QLineEdit *ShiftE = nullptr;           // tag 3
    QLabel *SeqCaption = nullptr;          // "SEQ - "
    QLabel *SequenceL = nullptr;
    QLabel *ElectrodesCaption = nullptr;   // "Electrodes - " tag 20
    QLabel *ElectrodesL = nullptr;         // tag 20
    QLabel *DistanceCaption = nullptr;     // "Distance" tag 20
    QLabel *aL = nullptr;                  // tag 20
    QLabel *QuadripolesCaption = nullptr;  // "Quadripoles " tag 20
    QLabel *QuadripolesL = nullptr;        // tag 20
    QLabel *ArrayCaption = nullptr;        // "Type of array  - "
    QLabel *ArrayL = nullptr;
    QLabel *R_L = nullptr, *LengthL = nullptr, *AB_L = nullptr;
    QLabel *OverlappingCaption = nullptr;  // "Overlapping"
    QLabel *nOverlapL = nullptr;
    QLabel *BadCaption = nullptr;          // "Bad points" tag 25
    QLabel *NbadL = nullptr;               // tag 25
    QLabel *DataL = nullptr;               // "Data points - " ...
    QGroupBox *DeletePanel = nullptr;      // "Delete"
    QSpinBox *UpDown = nullptr;            // "last lines"
    QSpinBox *UpDown2 = nullptr;           // "first lines"
    int lastLines_ = 0, firstLines_ = 0;   // the counters' values the data follow
    FArr<QLabel *, 1, 11> Img{};           // array-type pictures
    QGroupBox *smGroup = nullptr;          // "Section mode "
    QButtonGroup *smButtons = nullptr;     // ids 0..8 = smMode
    FArr<QRadioButton *, 0, 8> smItems{};
    QListWidget *ListBox = nullptr;        // one item per subset

    // The controls of the header (file row and panel), without pictures and the list.
    QList<QWidget *> HeaderControls();
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateHeader();
    void MarkPendingCommands();
    void InstallViews();
    void ShowModified(bool on);
    void ShowPictures(int code);
    // Runs a handler; exceptions become a message box.
    void guarded(const std::function<void()> &f);

    std::unique_ptr<GuiPrompter> prompter_;  // installed when no other prompter is
    bool closed_ = false;
    bool fillingHeader_ = false;           // FormShow is writing the edits
    bool syncing_ = false;                 // OptionsToMenu is setting the check marks
    bool quitting_ = false;
    QList<QPair<QAction *, QWidget *>> toggles_;
};

// The main window, created first at start-up.
extern TMain *Main;
