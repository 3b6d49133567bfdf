#pragma once
// The main window: header panel of the active subset, list of loaded
// subsets, section-mode group, tool bar, main menu with its actions and the
// status bar. Commands that live in other files connect to the public
// actions declared here.

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "platform/FixedArr.h"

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

class TMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMain(QWidget *parent = nullptr);
    ~TMain() override;

    // ------------------------------------------------------------ tags
    // Controls carry an integer tag (as a property) that the visibility
    // helpers select by.
    static void setTag(QObject *o, int tag);
    static int tagOf(const QObject *o);

    // ----------------------------------------------- menus (menu bar)
    QMenu *mLoad = nullptr;       // "Load"
    QMenu *mSave = nullptr;       // "Save"
    QMenu *mExchange = nullptr;   // "&Exchange"
    QMenu *mOptions = nullptr;    // "Options"
    QMenu *mContours = nullptr;   // "Contours"
    QAction *aAbout = nullptr;    // "&About"

    // "Load"
    QAction *aNew_HS = nullptr;            // "&New protocol" Ctrl+N
    QAction *aOpen = nullptr;              // "Open" Ctrl+O
    QMenu *MRUD = nullptr;                 // "MRUD" recent folders
    QMenu *MRUDPopup = nullptr;            // recent folders, drop-down of the tool button "Open"
    QAction *aAdd = nullptr;               // "Append" Ctrl+A, tag 10
    QAction *InvData = nullptr;            // "Synthetic curves"
    QAction *Extractdoublepoints = nullptr;// "Extract duplication"
    QAction *aExit = nullptr;              // "E&xit" Alt+X

    // "Save" > "SEQ"
    QMenu *mSEQ = nullptr;
    QAction *aSave = nullptr;              // "Elecre" Ctrl+S
    QAction *aElecreII = nullptr;          // "Elecre II"
    QAction *aABEM_org = nullptr;          // "Lund protocol (ABEM)"
    QAction *as2d = nullptr;               // "s2d"
    QAction *MakeLongProtocol1 = nullptr;  // "Make Long protocol"
    QAction *Worksheet1 = nullptr;         // "Worksheet"
    QAction *Kesmir1 = nullptr;            // "Kesmir" Ctrl+D (hidden)
    QAction *ClearElectrodes = nullptr;    // "Clear electrodes"
    QAction *Switcher1 = nullptr;          // "Switcher" tag 200
    // "Save" > "DATA"
    QMenu *mDATA = nullptr;
    QAction *aRes2dInv = nullptr;          // "Res2dInv" Ctrl+R
    QAction *aRes2dInv_new = nullptr;      // "Res2dInv (general)" Ctrl+G
    QAction *aSens = nullptr;              // "SensInv2d"
    QAction *aGeoSoft = nullptr;           // "GEOSOFT"
    QAction *aOrvi = nullptr;              // "Orvitrak" Ctrl+I
    // "Save" > "Borehole"
    QMenu *mBorehole = nullptr;
    QAction *Borehole1 = nullptr;          // "Borehole"
    QAction *BoreholeSave1 = nullptr;      // "Save"
    QAction *Boreholeminus1 = nullptr;     // "Borehole-minus"
    QAction *Boreholeplus1 = nullptr;      // "Borehole-plus"
    QAction *aInfinity = nullptr;          // "Remote electrode"
    // "Save" > "Save options" (check items)
    QMenu *Saveoptions1 = nullptr;
    QAction *SaveResistance1 = nullptr;    // "Save resistance"
    QAction *RemoveIPdata1 = nullptr;      // "Remove IP data"
    QAction *RemoveIPdecay1 = nullptr;     // "Remove IP decay"
    QAction *MakePoleDipole1 = nullptr;    // "Make pole-dipole"
    QAction *Res2dmod1 = nullptr;          // "Res2dmod(txt)"
    // "Save" > "Sorting"
    QMenu *mSorting = nullptr;
    QAction *aSyscalPro = nullptr;         // "Syscal-Pro"
    QAction *ABlength1 = nullptr;          // " AB lengths"
    QAction *aSwitcher = nullptr;          // "Switcher"
    QAction *Extract1 = nullptr;           // "Extract array"
    // "Save" > "Merge SEQ", "Reciprocal SEQ", "IE2DP"
    QMenu *mMergeSEQ = nullptr;
    QAction *MergeSEQ1 = nullptr;          // "Merge SEQ"
    QAction *MergeTXT1 = nullptr;          // "Merge TXT"
    QMenu *ReciprocalSEQ1 = nullptr;
    QAction *Electre1 = nullptr;           // "Electre (seq)"
    QAction *ElecreII1 = nullptr;          // "ElecreII (txt)"
    QMenu *mIE2DP = nullptr;
    QAction *ie2dp1 = nullptr;             // "ie2dp"
    QAction *ie2dpIP1 = nullptr;           // "ie2dp-IP"
    QAction *ie2dpNoIP1 = nullptr;         // "ie2dp-NoIP"

    // "&Exchange"
    QAction *AandB = nullptr;              // "A and B"
    QAction *MandN = nullptr;              // "M and N"
    QAction *Amn2mnB = nullptr;            // "Amn2mnB" tag 200
    QAction *AMN2MNB_new = nullptr;        // "AMN->MNB"
    QMenu *mRemove = nullptr;              // "Remove"
    QAction *RemoveOddA = nullptr;         // "Remove odd A"
    QAction *RemoveEvenA = nullptr;        // "Remove even A"
    QAction *RemoveOddMN = nullptr;        // "Remove odd MN"
    QAction *RemoveEvenMN = nullptr;       // "Remove even MN"
    QAction *Foldedcables11 = nullptr;     // "Folded cables"
    QAction *Removedoubledpoints = nullptr;// "Remove doubled points"
    QAction *aMirror = nullptr;            // "Mirror profile" (the table window's command)
    QAction *Mirrorandshift1 = nullptr;    // "Mirror and shift"
    QAction *Savedoubled1 = nullptr;       // "Save doubled"

    // "Options"
    QMenu *mInterpolation = nullptr;       // "Interpolation"
    QActionGroup *gInterpolation = nullptr;
    QAction *aKsp1 = nullptr, *aKsp2 = nullptr, *aKsp3 = nullptr, *aKsp100 = nullptr; // tags 1, 2, 3, 100
    QMenu *mRoundOff = nullptr;            // "Round off"
    QActionGroup *gRoundOff = nullptr;
    QAction *RoundNone = nullptr;          // "None"
    QAction *RoundMeter = nullptr;         // "Meter"
    QAction *RoundHalfMeter = nullptr;     // "Half-meter"
    QAction *RoundPlusHalfMeter = nullptr; // "+half-meter"
    QAction *RoundDecimeter = nullptr;     // "Decemeter"
    QAction *RoundCentimeter = nullptr;    // "Centimeter"
    QAction *Modelrefinement1 = nullptr;   // "Model refinement" (check)
    QMenu *mTopoKey = nullptr;             // "Topography key"
    QActionGroup *gTopoKey = nullptr;
    QAction *TopoKey1 = nullptr, *TopoKey2 = nullptr; // "1", "2"
    QMenu *mIPcaption = nullptr;           // "IP caption"
    QActionGroup *gIPcaption = nullptr;
    QAction *msec1 = nullptr;              // "msec"
    QAction *mVV1 = nullptr;               // "mV/V" (its caption may be the user's own unit)
    QAction *Percent1 = nullptr;           // "%"
    QMenu *mPoleDipole = nullptr;          // "Pole-dipole"
    QActionGroup *gPoleDipole = nullptr;
    QAction *PD_MN = nullptr;              // "MN"
    QAction *PD_Center = nullptr;          // "Center"
    QAction *PD_A = nullptr;               // "A"
    QMenu *mAsymmetrical = nullptr;        // "Asymmetrical as ..."
    QActionGroup *gAsymmetrical = nullptr;
    QAction *Poledipolefromassym1 = nullptr;  // "Gradient"
    QAction *Gradientarray1 = nullptr;        // "Gradient2"
    QAction *ForcePD1 = nullptr;              // "Force PD"
    QAction *ForceDipoledipole1 = nullptr;    // "Force Dipole-dipole"
    QActionGroup *gSchl = nullptr;
    QAction *SchlA_MNB = nullptr;             // "Schl->A_MNB"
    QAction *SchlAMN_B = nullptr;             // "Schl->AMN_B"
    QAction *ArrayAnimation1 = nullptr;    // "Array animation"
    QAction *SaveAnimation1 = nullptr;     // "Save animation" (check)
    QAction *GEOSOFTLINE1 = nullptr;       // "GEOSOFT LINE"
    QMenu *mStyles = nullptr;              // "Styles"
    QActionGroup *gStyles = nullptr;
    QList<QAction *> StyleItems;           // the 19 style items, in menu order

    // "Contours"
    QAction *Colors11 = nullptr;           // "11 colors" tag 1
    QAction *Increase1 = nullptr;          // "Increase" tag 2
    QAction *Decrease1 = nullptr;          // "Decrease" tag 3
    QAction *Pale1 = nullptr;              // "Pale" tag 4
    QAction *Max1 = nullptr;               // "Max" tag 21
    QAction *Min1 = nullptr;               // "Min" tag 22
    QAction *Default1 = nullptr;           // "Default" tag 23

    // Tool bar actions of their own
    QToolBar *ToolBar1 = nullptr;
    QAction *aTimeLapse = nullptr;         // "Time-Lapse"
    QAction *aRedraw = nullptr;            // "Redraw"
    QMenu *RedrawPopup = nullptr;
    QAction *aIso = nullptr;               // "Map On/Off" (check)
    QAction *aPano = nullptr;              // "Section On/Off" (check)
    QAction *aTable = nullptr;             // "Table On/Off" (check)
    QAction *DatapointsOnOff1 = nullptr;   // "Data points On/Off" (check, checked)
    QAction *aManySmall = nullptr;         // "Section"
    QAction *aMany = nullptr;              // "Section"
    QAction *aTopo = nullptr;              // "Section"
    QAction *aMedian = nullptr;            // "Filtering"
    QAction *acIP = nullptr;               // "Res/IP" F9 (check)
    QAction *aSP = nullptr;                // "sp"
    QToolButton *OpenToolButton = nullptr;


    // What other files read or set of the header (its widgets are private;
    // tests find them by their object names, which are the member names,
    // "Img1".."Img11" and "smItems0".."smItems8" for the two rows).
    QString CommentText() const;            // the comment memo's text
    void SetCommentText(const QString &t);
    void ResetShiftText();                  // "Shift (m)" back to "0"

    // ------------------------------------------------------ fields
    long &IndexList;                       // list index of the active subset (Vari.IndexList), -1 none

    // ------------------------------------------------ header and state
    // Header refresh of the active subset. It shows the "Modified" mark as
    // it stands: only a write or a load clears it.
    void FormShow(QObject *Sender = nullptr);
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
    void MakeCells();                      // hands the rows to TableElectrodeGrid
    void SetSelected(int n);
    void FormMouseDown();
    void RedrawBtClick();
    void acIPExecute();
    void smGroupClick(int item);
    void ShowData(int n);
    std::string GetName(int n) const;
    void SyncListBox();                    // list items from Vari.FileList, selection from IndexList
    int SelectedItem() const;              // the selected list item, -1 none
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

    // --------------------------- commands that other files provide
    // An action whose command is not built yet stays in the menu, disabled.
    static void markNotAvailable(QAction *a);
    static void markAvailable(QAction *a);
    static bool isAvailable(const QAction *a);
    // Enables an action when cond holds and its command exists.
    static void enableIf(QAction *a, bool cond);

    // "Section On/Off", "Table On/Off" and the like: the action shows and
    // hides the window, and its check mark follows the window's visibility
    // however it is shown or closed. A window binds itself when created.
    void bindWindowToggle(QAction *a, QWidget *w);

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

    // The caption with nothing loaded (at start and after a load that
    // ended without data).
    static QString ProgramCaption();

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
