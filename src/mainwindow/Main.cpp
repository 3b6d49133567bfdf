// The main window: creation of the actions, menus, tool bar and header
// panel, the observer that carries the data set's refresh calls to the
// window, and closing.

#include "mainwindow/Main.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "mainwindow/MainInternal.h"
#include "ui/GuiCommon.h"
#include "ui/GuiPrompter.h"
#include "ui/WindowPlace.h"
#include "views/Placement.h"

TMain *Main = nullptr;

namespace {

// At the work area's top left, the designed client size where the table
// window and the array view keep room beside and below; once more, with the
// windows placed against it, when the window system has framed it.
void placeMainWindow(QWidget *w)
{
    const QMargins m = FrameMargins(w);
    PlaceFrame(w, placement::MainFrame(AvailableArea(w), QSize(1000, 560), m, MinFrameSize(w, m)), m);
    PlaceAgainWhenFramed(w, m, [w] {
        placeMainWindow(w);
        PlaceFollowers();
    });
}

} // namespace

void TMain::guarded(const std::function<void()> &f) { gui::runGuarded(this, f); }

// ------------------------------------------------------------- creation

TMain::TMain(QWidget *parent) : QMainWindow(parent), IndexList(Vari.IndexList)
{
    if (!Main)
        Main = this;
    setWindowTitle(ProgramCaption());
    setObjectName(QStringLiteral("Main"));

    Vari.nTimeFiles = 0;
    Vari.nTime = 0;
    mainwindow::setInitialLimits();

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateHeader();
    MarkPendingCommands();
    statusBar();

    placeMainWindow(this);
    PlaceWhenShown(this, [this] {
        placeMainWindow(this);
        PlaceFollowers();
    });

    SetVisible(false);
    Vari.Quadro.clear();

    OptionsToMenu();
    // Asymmetric arrays: "Gradient" decides both flags at creation.
    Vari.KeyNW = Poledipolefromassym1->isChecked();
    Vari.KeyGradient = !Vari.KeyNW;
    if (Vari.KeyGradient)
        Gradientarray1->setChecked(true);

    InstallViews();
}

TMain::~TMain()
{
    // The bound windows may be children that go after this object's members.
    for (const auto &t : toggles_) {
        t.second->removeEventFilter(this);
        disconnect(t.second, &QObject::destroyed, this, nullptr);
    }
    toggles_.clear();
    if (prompter_ && &prompter() == prompter_.get())
        setPrompter(nullptr);
    if (Main == this)
        Main = nullptr;
}

void TMain::InstallViews()
{
    // The refreshes this window follows.
    DataSetViews *v = &views();
    connect(v, &DataSetViews::headerRefresh, this, [this] {
        SyncListBox();
        FormShow(nullptr);
    });
    connect(v, &DataSetViews::badCountChanged, this, [this] { ShowBadCount(); });
    connect(v, &DataSetViews::activeSubsetChanged, this, [this] { ActiveSubsetChanged(); });
    connect(v, &DataSetViews::modifiedChanged, this, [this](bool on) { ShowModified(on); });
    // The electrode grid of the new data set.
    connect(v, &DataSetViews::dataSetReplaced, this, [this] { guarded([this] { MakeCells(); }); });
    // What other windows ask of this one.
    connect(v, &DataSetViews::ipViewToggleRequested, this, [this] { guarded([this] { acIPExecute(); }); });
    connect(v, &DataSetViews::subsetChosen, this, [this](long k) {
        if (k >= 0 && k < ListBox->count())
            ListBox->setCurrentRow(static_cast<int>(k));
    });
    connect(v, &DataSetViews::programCaption, this, [this](const QString &t) { setWindowTitle(t); });
    // The data carry another file name (no file was written): the open
    // dialog starts from it and "Input file" shows it.
    connect(v, &DataSetViews::openFileNameChanged, this, [this](const std::string &name) {
        OpenFileName = QFile::decodeName(QByteArray::fromStdString(name));
        views().OpenFileName = name;
        ProfP->setText(OpenFileName);
    });
    // A section mode chosen in a view (the array view's "Show" items): the
    // IP view follows (chargeability only in it), the group shows the mode.
    connect(v, &DataSetViews::sectionModeRequested, this, [this](int m) {
        guarded([this, m] {
            if (m < 0 || m > 8 || m == Vari.smMode)
                return;
            if ((m == smIP) != static_cast<bool>(Vari.IPMode)) {
                if (!Vari.KeyIP)
                    return;
                acIPExecute();
            }
            Vari.smMode = static_cast<std::uint8_t>(m);
            smItems[m]->setChecked(true);
            emit views().arrayViewReset();
        });
    });
    // The chosen list item is shared state.
    auto chosen = [this] { views().ListItem = SelectedItem(); };
    connect(ListBox, &QListWidget::itemSelectionChanged, this, chosen);
    connect(ListBox, &QListWidget::currentRowChanged, this, chosen);
    // Message boxes for the data set's messages, unless a prompter of its
    // own is in use already (tests install a scripted one).
    Prompter *current = &prompter();
    setPrompter(nullptr);
    if (current == &prompter()) {
        prompter_ = std::make_unique<GuiPrompter>(this);
        setPrompter(prompter_.get());
    } else {
        setPrompter(current);
    }
}

namespace {

QAction *act(QObject *owner, const char *caption, const QKeySequence &key = {}, int tag = 0)
{
    auto *a = new QAction(QString::fromLatin1(caption), owner);
    if (!key.isEmpty())
        a->setShortcut(key);
    if (tag)
        TMain::setTag(a, tag);
    return a;
}

QAction *check(QObject *owner, const char *caption, bool checked, QActionGroup *g = nullptr, int tag = 0)
{
    QAction *a = act(owner, caption, {}, tag);
    a->setCheckable(true);
    a->setChecked(checked);
    if (g)
        g->addAction(a);
    return a;
}

} // namespace

void TMain::CreateActions()
{
    // Load
    aNew_HS = act(this, "&New protocol", QKeySequence(Qt::CTRL | Qt::Key_N));
    aOpen = act(this, "Open", QKeySequence(Qt::CTRL | Qt::Key_O));
    aAdd = act(this, "Append", QKeySequence(Qt::CTRL | Qt::Key_A), 10);
    InvData = act(this, "Synthetic curves");
    InvData->setStatusTip(QStringLiteral("Replace field data by synthetic data from INV file"));
    Extractdoublepoints = act(this, "Extract duplication");
    Extractdoublepoints->setStatusTip(QStringLiteral("Extract repeated measurements"));
    aExit = act(this, "E&xit", QKeySequence(Qt::ALT | Qt::Key_X));

    // Save > SEQ
    aSave = act(this, "Elecre", QKeySequence(Qt::CTRL | Qt::Key_S));
    aElecreII = act(this, "Elecre II");
    aABEM_org = act(this, "Lund protocol (ABEM)");
    as2d = act(this, "s2d");
    MakeLongProtocol1 = act(this, "Make Long protocol");
    Worksheet1 = act(this, "Worksheet");
    Kesmir1 = act(this, "Kesmir", QKeySequence(Qt::CTRL | Qt::Key_D));
    Kesmir1->setVisible(false);
    ClearElectrodes = act(this, "Clear electrodes");
    Switcher1 = act(this, "Switcher", {}, 200);
    // Save > DATA
    aRes2dInv = act(this, "Res2dInv", QKeySequence(Qt::CTRL | Qt::Key_R));
    aRes2dInv->setToolTip(QStringLiteral("Output for Res2Dinv"));
    aRes2dInv->setStatusTip(QStringLiteral("Output for Res2Dinv"));
    aRes2dInv_new = act(this, "Res2dInv (general)", QKeySequence(Qt::CTRL | Qt::Key_G));
    aSens = act(this, "SensInv2d");
    aGeoSoft = act(this, "GEOSOFT");
    aOrvi = act(this, "Orvitrak", QKeySequence(Qt::CTRL | Qt::Key_I));
    // Save > Borehole
    Borehole1 = act(this, "Borehole");
    BoreholeSave1 = act(this, "Save");
    Boreholeminus1 = act(this, "Borehole-minus");
    Boreholeplus1 = act(this, "Borehole-plus");
    aInfinity = act(this, "Remote electrode");
    // Save > Save options
    SaveResistance1 = check(this, "Save resistance", false);
    RemoveIPdata1 = check(this, "Remove IP data", false);
    RemoveIPdecay1 = check(this, "Remove IP decay", false);
    MakePoleDipole1 = check(this, "Make pole-dipole", false);
    Res2dmod1 = act(this, "Res2dmod(txt)");
    // Save > Sorting
    aSyscalPro = act(this, "Syscal-Pro");
    ABlength1 = act(this, " AB lengths");
    aSwitcher = act(this, "Switcher");
    Extract1 = act(this, "Extract array");
    Extract1->setStatusTip(QStringLiteral("Extract one array|Save selected array"));
    MergeSEQ1 = act(this, "Merge SEQ");
    MergeTXT1 = act(this, "Merge TXT");
    Electre1 = act(this, "Electre (seq)");
    ElecreII1 = act(this, "ElecreII (txt)");
    ie2dp1 = act(this, "ie2dp");
    ie2dpIP1 = act(this, "ie2dp-IP");
    ie2dpNoIP1 = act(this, "ie2dp-NoIP");

    // Exchange
    AandB = act(this, "A and B");
    MandN = act(this, "M and N");
    Amn2mnB = act(this, "Amn2mnB", {}, 200);
    AMN2MNB_new = act(this, "AMN->MNB");
    RemoveOddA = act(this, "Remove odd A");
    RemoveEvenA = act(this, "Remove even A");
    RemoveOddMN = act(this, "Remove odd MN");
    RemoveEvenMN = act(this, "Remove even MN");
    Foldedcables11 = act(this, "Folded cables");
    Foldedcables11->setStatusTip(QStringLiteral("Array for folded cables  (unit at the end)"));
    Removedoubledpoints = act(this, "Remove doubled points");
    aMirror = act(this, "Mirror profile");
    Mirrorandshift1 = act(this, "Mirror and shift");
    Mirrorandshift1->setStatusTip(QStringLiteral("Mirror profile and shift to first elecrode"));
    Savedoubled1 = act(this, "Save doubled");
    Savedoubled1->setStatusTip(QStringLiteral("Extract control readings from data"));

    // Options
    gInterpolation = new QActionGroup(this);
    aKsp1 = check(this, "1", true, gInterpolation, 1);
    aKsp2 = check(this, "2", false, gInterpolation, 2);
    aKsp3 = check(this, "3", false, gInterpolation, 3);
    aKsp100 = check(this, "100", false, gInterpolation, 100);
    gRoundOff = new QActionGroup(this);
    RoundNone = check(this, "None", true, gRoundOff, 0);
    RoundMeter = check(this, "Meter", false, gRoundOff, 1);
    RoundHalfMeter = check(this, "Half-meter", false, gRoundOff, 2);
    RoundPlusHalfMeter = check(this, "+half-meter", false, gRoundOff, 3);
    RoundDecimeter = check(this, "Decemeter", false, gRoundOff, 4);
    RoundCentimeter = check(this, "Centimeter", false, gRoundOff, 5);
    Modelrefinement1 = check(this, "Model refinement", true);
    gTopoKey = new QActionGroup(this);
    TopoKey1 = check(this, "1", false, gTopoKey, 1);
    TopoKey2 = check(this, "2", true, gTopoKey, 2);
    gIPcaption = new QActionGroup(this);
    msec1 = check(this, "msec", false, gIPcaption);
    mVV1 = check(this, "mV/V", true, gIPcaption);
    Percent1 = check(this, "%", false, gIPcaption);
    gPoleDipole = new QActionGroup(this);
    PD_MN = check(this, "MN", true, gPoleDipole, 0);
    PD_Center = check(this, "Center", false, gPoleDipole, 1);
    PD_A = check(this, "A", false, gPoleDipole, 2);
    for (QAction *a : gPoleDipole->actions())
        a->setStatusTip(QStringLiteral("Reference point of pole-dipole data. LOAD data again to see changes! "));
    gAsymmetrical = new QActionGroup(this);
    Poledipolefromassym1 = check(this, "Gradient", true, gAsymmetrical);
    Gradientarray1 = check(this, "Gradient2", false, gAsymmetrical);
    ForcePD1 = check(this, "Force PD", false, gAsymmetrical);
    ForceDipoledipole1 = check(this, "Force Dipole-dipole", false, gAsymmetrical);
    gSchl = new QActionGroup(this);
    SchlA_MNB = check(this, "Schl->A_MNB", true, gSchl);
    SchlAMN_B = check(this, "Schl->AMN_B", false, gSchl);
    ArrayAnimation1 = act(this, "Array animation");
    SaveAnimation1 = check(this, "Save animation", false);
    GEOSOFTLINE1 = act(this, "GEOSOFT LINE");
    GEOSOFTLINE1->setStatusTip(QStringLiteral("Value for line for GEOSOFT output"));
    gStyles = new QActionGroup(this);
    for (const QString &n : StyleNames()) {
        QAction *a = check(this, n.toLatin1().constData(), n == QLatin1String("Windows10"), gStyles);
        StyleItems.append(a);
    }

    // Contours
    Colors11 = act(this, "11 colors", {}, 1);
    Increase1 = act(this, "Increase", {}, 2);
    Decrease1 = act(this, "Decrease", {}, 3);
    Pale1 = act(this, "Pale", {}, 4);
    Max1 = act(this, "Max", {}, 21);
    Min1 = act(this, "Min", {}, 22);
    Default1 = act(this, "Default", {}, 23);

    // Tool bar actions
    aTimeLapse = act(this, "Time-Lapse");
    aTimeLapse->setToolTip(QStringLiteral("Export time-lapse"));
    aTimeLapse->setStatusTip(QStringLiteral("Export time-lapse"));
    aRedraw = act(this, "Redraw");
    aIso = check(this, "Map On/Off", true);
    aPano = check(this, "Section On/Off", false);
    aTable = check(this, "Table On/Off", false);
    DatapointsOnOff1 = check(this, "Data points On/Off", true);
    aManySmall = act(this, "Section");
    aMany = act(this, "Section");
    aTopo = act(this, "Section");
    aMedian = act(this, "Filtering");
    acIP = check(this, "Res/IP", false);
    acIP->setShortcut(QKeySequence(Qt::Key_F9));
    aSP = act(this, "sp");
    aSP->setToolTip(QStringLiteral("Self-potential window"));
    aSP->setStatusTip(QStringLiteral("Self-potential window"));
    aAbout = act(this, "&About");

    // Handlers of this window
    auto on = [this](QAction *a, auto f) {
        connect(a, &QAction::triggered, this, [this, f] { guarded(f); });
    };
    on(aExit, [this] { close(); });
    on(InvData, [this] { InvDataExecute(); });
    on(SaveResistance1, [this] { OptionCheckClick(); });
    on(RemoveIPdata1, [this] { OptionCheckClick(); });
    on(RemoveIPdecay1, [this] { OptionCheckClick(); });
    on(MakePoleDipole1, [this] { OptionCheckClick(); });
    on(Modelrefinement1, [this] { OptionCheckClick(); });
    on(SaveAnimation1, [this] { OptionCheckClick(); });
    connect(gInterpolation, &QActionGroup::triggered, this, [this](QAction *a) { guarded([=, this] { N11Click(a); }); });
    connect(gRoundOff, &QActionGroup::triggered, this, [this](QAction *a) { guarded([=, this] { RoundOffClick(a); }); });
    connect(gTopoKey, &QActionGroup::triggered, this, [this](QAction *a) { guarded([=, this] { N12Click(a); }); });
    connect(gIPcaption, &QActionGroup::triggered, this, [this](QAction *a) { guarded([=, this] { msec1Click(a); }); });
    connect(gPoleDipole, &QActionGroup::triggered, this, [this](QAction *a) { guarded([=, this] { PoleDipoleClick(a); }); });
    connect(gSchl, &QActionGroup::triggered, this, [this](QAction *a) { guarded([=, this] { SchlClick(a); }); });
    on(Poledipolefromassym1, [this] { Poledipolefromassym1Click(); });
    on(ForceDipoledipole1, [this] { Poledipolefromassym1Click(); });
    on(ForcePD1, [this] { Poledipolefromassym1Click(); });
    on(Gradientarray1, [this] { Gradientarray1Click(); });
    on(GEOSOFTLINE1, [this] { GEOSOFTLINE1Click(); });
    connect(gStyles, &QActionGroup::triggered, this, [this](QAction *a) { guarded([=, this] { Luna1Click(a); }); });
    for (QAction *a : {Colors11, Increase1, Decrease1, Pale1})
        on(a, [this, a] { ColorsClick(tagOf(a)); });
    for (QAction *a : {Max1, Min1, Default1})
        on(a, [this, a] { Max1Click(tagOf(a)); });
    on(aRedraw, [this] { RedrawBtClick(); });
    on(DatapointsOnOff1, [this] { DatapointsOnOff1Click(); });
    on(aPano, [this] { PanoBtnClick(); });
    // "Map On/Off" (IsoBtClick) is connected with the section commands.
    on(aTable, [this] { TableBtClick(); });
    on(acIP, [this] { acIPExecute(); });
    on(aAbout, [this] { AboutClick(); });

    // The data set's options follow the check marks, however they change.
    for (QAction *a : findChildren<QAction *>()) {
        if (!a->isCheckable() || StyleItems.contains(a) || a == aIso || a == aPano || a == aTable || a == acIP)
            continue;
        connect(a, &QAction::toggled, this, [this] {
            if (!syncing_)
                MenuToOptions();
        });
    }
    connect(mVV1, &QAction::changed, this, [this] {
        if (!syncing_)
            MenuToOptions();
    });
}

void TMain::CreateMenus()
{
    QMenuBar *mb = menuBar();

    mLoad = mb->addMenu(QStringLiteral("Load"));
    mLoad->menuAction()->setStatusTip(QStringLiteral("Load file operations"));
    mLoad->addAction(aNew_HS);
    mLoad->addAction(aOpen);
    MRUD = mLoad->addMenu(QStringLiteral("MRUD"));
    MRUD->menuAction()->setStatusTip(QStringLiteral("Most recently used directories"));
    MRUD->setEnabled(false);
    mLoad->addAction(aAdd);
    mLoad->addSeparator();
    mLoad->addAction(InvData);
    mLoad->addAction(Extractdoublepoints);
    mLoad->addSeparator();
    mLoad->addAction(aExit);
    auto *loadKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), this);
    connect(loadKey, &QShortcut::activated, this, [this] {
        menuBar()->setActiveAction(mLoad->menuAction());
    });

    mSave = mb->addMenu(QStringLiteral("Save"));
    mSave->menuAction()->setStatusTip(QStringLiteral("Export data in differnr formats"));
    mSEQ = mSave->addMenu(QStringLiteral("SEQ"));
    mSEQ->addAction(aSave);
    mSEQ->addAction(aElecreII);
    mSEQ->addAction(aABEM_org);
    mSEQ->addAction(as2d);
    mSEQ->addAction(MakeLongProtocol1);
    mSEQ->addAction(Worksheet1);
    mSEQ->addAction(Kesmir1);
    mSEQ->addSeparator();
    mSEQ->addAction(ClearElectrodes);
    mSEQ->addAction(Switcher1);
    mDATA = mSave->addMenu(QStringLiteral("DATA"));
    mDATA->addAction(aRes2dInv);
    mDATA->addAction(aRes2dInv_new);
    mDATA->addAction(aSens);
    mDATA->addAction(aGeoSoft);
    mDATA->addAction(aOrvi);
    mBorehole = mSave->addMenu(QStringLiteral("Borehole"));
    mBorehole->addAction(Borehole1);
    mBorehole->addAction(BoreholeSave1);
    mBorehole->addAction(Boreholeminus1);
    mBorehole->addAction(Boreholeplus1);
    mSave->addAction(aInfinity);
    Saveoptions1 = mSave->addMenu(QStringLiteral("Save options"));
    Saveoptions1->menuAction()->setStatusTip(QStringLiteral("Options for Res2dinv export"));
    Saveoptions1->addAction(SaveResistance1);
    Saveoptions1->addAction(RemoveIPdata1);
    Saveoptions1->addAction(RemoveIPdecay1);
    Saveoptions1->addAction(MakePoleDipole1);
    mSave->addAction(Res2dmod1);
    mSorting = mSave->addMenu(QStringLiteral("Sorting"));
    mSorting->addAction(aSyscalPro);
    mSorting->addAction(ABlength1);
    mSorting->addAction(aSwitcher);
    mSave->addAction(Extract1);
    mMergeSEQ = mSave->addMenu(QStringLiteral("Merge SEQ"));
    mMergeSEQ->addAction(MergeSEQ1);
    mMergeSEQ->addAction(MergeTXT1);
    ReciprocalSEQ1 = mSave->addMenu(QStringLiteral("Reciprocal SEQ"));
    ReciprocalSEQ1->addAction(Electre1);
    ReciprocalSEQ1->addAction(ElecreII1);
    mIE2DP = mSave->addMenu(QStringLiteral("IE2DP"));
    mIE2DP->menuAction()->setStatusTip(QStringLiteral("Convert SEQ in Res2dinv format"));
    mIE2DP->addAction(ie2dp1);
    mIE2DP->addAction(ie2dpIP1);
    mIE2DP->addAction(ie2dpNoIP1);

    mExchange = mb->addMenu(QStringLiteral("&Exchange"));
    mExchange->addAction(AandB);
    mExchange->addAction(MandN);
    mExchange->addAction(Amn2mnB);
    mExchange->addAction(AMN2MNB_new);
    mRemove = mExchange->addMenu(QStringLiteral("Remove"));
    mRemove->addAction(RemoveOddA);
    mRemove->addAction(RemoveEvenA);
    mRemove->addAction(RemoveOddMN);
    mRemove->addAction(RemoveEvenMN);
    mExchange->addAction(Foldedcables11);
    mExchange->addAction(Removedoubledpoints);
    mExchange->addSeparator();
    mExchange->addAction(aMirror);
    mExchange->addAction(Mirrorandshift1);
    mExchange->addSeparator();
    mExchange->addAction(Savedoubled1);

    mOptions = mb->addMenu(QStringLiteral("Options"));
    mInterpolation = mOptions->addMenu(QStringLiteral("Interpolation"));
    mInterpolation->addActions(gInterpolation->actions());
    mRoundOff = mOptions->addMenu(QStringLiteral("Round off"));
    mRoundOff->addActions(gRoundOff->actions());
    mOptions->addAction(Modelrefinement1);
    mTopoKey = mOptions->addMenu(QStringLiteral("Topography key"));
    mTopoKey->addActions(gTopoKey->actions());
    mIPcaption = mOptions->addMenu(QStringLiteral("IP caption"));
    mIPcaption->addActions(gIPcaption->actions());
    mPoleDipole = mOptions->addMenu(QStringLiteral("Pole-dipole"));
    mPoleDipole->menuAction()->setStatusTip(
        QStringLiteral("Reference point of pole-dipole data. LOAD data again to see changes! "));
    mPoleDipole->addActions(gPoleDipole->actions());
    mAsymmetrical = mOptions->addMenu(QStringLiteral("Asymmetrical as ..."));
    mAsymmetrical->addActions(gAsymmetrical->actions());
    mAsymmetrical->addSeparator();
    mAsymmetrical->addActions(gSchl->actions());
    mOptions->addSeparator();
    mOptions->addAction(ArrayAnimation1);
    mOptions->addAction(SaveAnimation1);
    mOptions->addSeparator();
    mOptions->addAction(GEOSOFTLINE1);
    mStyles = mOptions->addMenu(QStringLiteral("Styles"));
    mStyles->addActions(gStyles->actions());

    mContours = mb->addMenu(QStringLiteral("Contours"));
    mContours->menuAction()->setStatusTip(QStringLiteral("Change parameters of contours map"));
    mContours->addAction(Colors11);
    mContours->addAction(Increase1);
    mContours->addAction(Decrease1);
    mContours->addAction(Pale1);
    mContours->addSeparator();
    mContours->addAction(Max1);
    mContours->addAction(Min1);
    mContours->addAction(Default1);
    Max1->setVisible(false);
    Min1->setVisible(false);
    Default1->setVisible(false);

    mb->addAction(aAbout);

    connect(mLoad, &QMenu::aboutToShow, this, [this] { guarded([this] { FileItemClick(); }); });
    connect(mSave, &QMenu::aboutToShow, this, [this] { guarded([this] { ConverterMClick(); }); });
    connect(Saveoptions1, &QMenu::aboutToShow, this, [this] { guarded([this] { Saveoptions1Click(); }); });
    connect(mExchange, &QMenu::aboutToShow, this, [this] { guarded([this] { Exchange1Click(); }); });
    connect(mOptions, &QMenu::aboutToShow, this, [this] { guarded([this] { Options1Click(); }); });
    connect(mContours, &QMenu::aboutToShow, this, [this] { guarded([this] { Contours1Click(); }); });
}

void TMain::CreateToolBar()
{
    ToolBar1 = addToolBar(QStringLiteral("Tools"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->setIconSize(QSize(24, 24));
    QStyle *st = style();
    const struct { QAction *a; const char *badge; QRgb colour; } icons[] = {
        {aNew_HS, "New", 0x2e7d32},  {aOpen, "", 0},            {aAdd, "+", 0x1565c0},
        {aSave, "SEQ", 0x6a1b9a},    {aElecreII, "E2", 0x6a1b9a}, {aABEM_org, "Lund", 0x6a1b9a},
        {aOrvi, "1D", 0x00695c},     {aRes2dInv, "R2", 0xc62828}, {aRes2dInv_new, "R2G", 0xc62828},
        {aSens, "S2", 0xef6c00},     {aTimeLapse, "TL", 0xc62828}, {aGeoSoft, "GS", 0x4e342e},
        {aRedraw, "", 0},            {aManySmall, "Sec", 0x283593}, {aMany, "Secs", 0x283593},
        {aTopo, "Topo", 0x283593},   {aMedian, "Filt", 0x00838f}, {acIP, "IP", 0xad1457},
        {aSP, "sp", 0x558b2f},       {aExit, "", 0},
    };
    for (const auto &i : icons)
        if (i.badge[0])
            i.a->setIcon(mainwindow::badgeIcon(QString::fromLatin1(i.badge), QColor(i.colour)));
    aOpen->setIcon(st->standardIcon(QStyle::SP_DirOpenIcon));
    aRedraw->setIcon(st->standardIcon(QStyle::SP_BrowserReload));
    aExit->setIcon(st->standardIcon(QStyle::SP_DialogCloseButton));
    for (const auto &i : icons)
        if (i.a->toolTip().isEmpty() || i.a->toolTip() == i.a->text())
            i.a->setToolTip(QString(i.a->text()).remove(QLatin1Char('&')));
    ToolBar1->addAction(aNew_HS);
    MRUDPopup = new QMenu(this);
    OpenToolButton = new QToolButton(this);
    OpenToolButton->setDefaultAction(aOpen);
    OpenToolButton->setMenu(MRUDPopup);
    OpenToolButton->setPopupMode(QToolButton::MenuButtonPopup);
    OpenToolButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    OpenToolButton->setIconSize(ToolBar1->iconSize());
    ToolBar1->addWidget(OpenToolButton);
    ToolBar1->addAction(aAdd);
    ToolBar1->addAction(aSave);
    ToolBar1->addAction(aElecreII);
    ToolBar1->addAction(aABEM_org);
    ToolBar1->addSeparator();
    ToolBar1->addAction(aOrvi);
    ToolBar1->addAction(aRes2dInv);
    ToolBar1->addAction(aRes2dInv_new);
    ToolBar1->addAction(aSens);
    ToolBar1->addAction(aTimeLapse);
    ToolBar1->addAction(aGeoSoft);
    ToolBar1->addSeparator();
    RedrawPopup = new QMenu(this);
    RedrawPopup->addAction(aIso);
    RedrawPopup->addAction(aPano);
    RedrawPopup->addAction(aTable);
    RedrawPopup->addAction(DatapointsOnOff1);
    auto *redraw = new QToolButton(this);
    redraw->setDefaultAction(aRedraw);
    redraw->setMenu(RedrawPopup);
    redraw->setPopupMode(QToolButton::MenuButtonPopup);
    redraw->setToolButtonStyle(Qt::ToolButtonIconOnly);
    redraw->setIconSize(ToolBar1->iconSize());
    ToolBar1->addWidget(redraw);
    ToolBar1->addAction(aManySmall);
    ToolBar1->addAction(aMany);
    ToolBar1->addAction(aTopo);
    ToolBar1->addAction(aMedian);
    ToolBar1->addAction(acIP);
    ToolBar1->addAction(aSP);
    ToolBar1->addAction(aExit);
}

// Commands that other parts of the program provide. Each action listed here
// stays in its menu, disabled, until the file that builds its command
// connects to it and calls markAvailable().
void TMain::MarkPendingCommands()
{
    const QList<QAction *> pending = {
        // Load
        aNew_HS, aOpen, aAdd, InvData, Extractdoublepoints,
        // Save
        aSave, aElecreII, aABEM_org, as2d, MakeLongProtocol1, Worksheet1, Kesmir1, ClearElectrodes, Switcher1,
        aRes2dInv, aRes2dInv_new, aSens, aGeoSoft, aOrvi,
        Borehole1, BoreholeSave1, Boreholeminus1, Boreholeplus1, aInfinity,
        Res2dmod1, aSyscalPro, ABlength1, aSwitcher, Extract1, MergeSEQ1, MergeTXT1, Electre1, ElecreII1,
        ie2dp1, ie2dpIP1, ie2dpNoIP1,
        // Exchange
        AandB, MandN, Amn2mnB, AMN2MNB_new, RemoveOddA, RemoveEvenA, RemoveOddMN, RemoveEvenMN,
        Foldedcables11, Removedoubledpoints, aMirror, Mirrorandshift1, Savedoubled1,
        // Options
        ArrayAnimation1,
        // Contours
        Colors11, Increase1, Decrease1, Pale1,
        // Tool bar
        aTimeLapse, aManySmall, aMany, aTopo, aMedian, aIso,
    };
    for (QAction *a : pending)
        markNotAvailable(a);
}

// --------------------------------------------------------- header panel

namespace {

QLabel *label(QWidget *parent, const char *text, int tag = 0, const char *hint = nullptr)
{
    auto *l = new QLabel(QString::fromLatin1(text), parent);
    if (tag)
        TMain::setTag(l, tag);
    if (hint)
        l->setToolTip(QString::fromLatin1(hint));
    return l;
}

QLabel *panel(QWidget *parent, int tag, const char *hint)
{
    QLabel *l = label(parent, "", tag, hint);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(40);
    return l;
}

} // namespace

void TMain::CreateHeader()
{
    // The header's least width does not widen the window: the window keeps
    // the width it was placed with, and a header wider than that scrolls.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("HeaderScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    setCentralWidget(scroll);
    auto *central = new QWidget(scroll);
    HeaderHost = central;
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(4, 4, 4, 4);

    // File panel row
    auto *fileRow = new QHBoxLayout;
    ProfP = panel(central, 0, "Input file");
    ProfP->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ModifiedP = panel(central, 0, nullptr);
    ModifiedP->setMinimumWidth(80);
    TypeDocP = panel(central, 20, "Type of document");
    TypeVueP = panel(central, 20, "Type of vue");
    StatusP = panel(central, 20, "Status of file");
    AlphaP = panel(central, 20, "Alpha coefficient");
    AbsValues = new QCheckBox(QStringLiteral("Abs. values"), central);
    AbsValues->setToolTip(QStringLiteral("Absolute value of app. resistivity"));
    setTag(AbsValues, 20);
    fileRow->addWidget(ProfP, 1);
    fileRow->addWidget(ModifiedP);
    fileRow->addWidget(TypeDocP);
    fileRow->addWidget(TypeVueP);
    fileRow->addWidget(StatusP);
    fileRow->addWidget(AlphaP);
    fileRow->addWidget(AbsValues);
    outer->addLayout(fileRow);

    HeaderPanel = new QWidget(central);
    auto *hp = new QHBoxLayout(HeaderPanel);
    hp->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(HeaderPanel);

    // Left column: comment, operator, area, line, shift
    auto *left = new QGridLayout;
    Memo1 = new QPlainTextEdit(HeaderPanel);
    Memo1->setToolTip(QStringLiteral("Comments"));
    Memo1->setMaximumHeight(60);
    Memo1->setTabChangesFocus(true);
    left->addWidget(Memo1, 0, 0, 1, 4);
    AuthorLabel = label(HeaderPanel, "Operator", 20);
    AuthorT = new QLineEdit(HeaderPanel);
    AuthorT->setMaxLength(31);
    setTag(AuthorT, 20);
    left->addWidget(AuthorLabel, 1, 0);
    left->addWidget(AuthorT, 1, 1, 1, 3);
    AreaLabel = label(HeaderPanel, "Area", 20);
    AreaT = new QLineEdit(HeaderPanel);
    setTag(AreaT, 1);
    LineLabel = label(HeaderPanel, "Line", 20);
    LineT = new QLineEdit(HeaderPanel);
    setTag(LineT, 2);
    left->addWidget(AreaLabel, 2, 0);
    left->addWidget(AreaT, 2, 1);
    left->addWidget(LineLabel, 2, 2);
    left->addWidget(LineT, 2, 3);
    ShiftLabel = label(HeaderPanel, "Shift (m)");
    ShiftE = new QLineEdit(QStringLiteral("0"), HeaderPanel);
    ShiftE->setMaxLength(8);
    setTag(ShiftE, 3);
    left->addWidget(ShiftLabel, 3, 0);
    left->addWidget(ShiftE, 3, 1);
    left->setVerticalSpacing(4);

    // Below them: sequence, electrodes, distance, quadripoles, array. Side
    // by side with the comment column the header would be wider than the
    // room the table window leaves at 1366 pixels; one column above the
    // other it fits, the section mode's five columns beside them.
    auto *mid = new QGridLayout;
    SeqCaption = label(HeaderPanel, "SEQ - ");
    SequenceL = label(HeaderPanel, "");
    ElectrodesCaption = label(HeaderPanel, "Electrodes - ", 20);
    ElectrodesL = label(HeaderPanel, "", 20);
    DistanceCaption = label(HeaderPanel, "Distance", 20, "The distance betwean electrodes");
    aL = label(HeaderPanel, "", 20, "The distance betwean electrodes");
    QuadripolesCaption = label(HeaderPanel, "Quadripoles ", 20);
    QuadripolesL = label(HeaderPanel, "", 20);
    ArrayCaption = label(HeaderPanel, "Type of array  - ");
    ArrayL = label(HeaderPanel, "");
    R_L = label(HeaderPanel, "", 0, "Parameter of sounding");
    LengthL = label(HeaderPanel, "");
    AB_L = label(HeaderPanel, "");
    OverlappingCaption = label(HeaderPanel, "Overlapping");
    nOverlapL = label(HeaderPanel, "");
    BadCaption = label(HeaderPanel, "Bad points", 25, "Number of bad meassurements (q >q_max)");
    NbadL = label(HeaderPanel, "", 25, "Number of bad meassurements");
    DataL = label(HeaderPanel, "");
    int r = 0;
    mid->addWidget(SeqCaption, r, 0);
    mid->addWidget(SequenceL, r++, 1);
    mid->addWidget(ElectrodesCaption, r, 0);
    mid->addWidget(ElectrodesL, r++, 1);
    mid->addWidget(DistanceCaption, r, 0);
    mid->addWidget(aL, r++, 1);
    mid->addWidget(QuadripolesCaption, r, 0);
    mid->addWidget(QuadripolesL, r++, 1);
    mid->addWidget(ArrayCaption, r, 0);
    mid->addWidget(ArrayL, r++, 1);
    mid->addWidget(R_L, r, 0);
    mid->addWidget(LengthL, r++, 1);
    mid->addWidget(AB_L, r++, 0, 1, 2);
    mid->addWidget(OverlappingCaption, r, 0);
    mid->addWidget(nOverlapL, r++, 1);
    mid->addWidget(BadCaption, r, 0);
    mid->addWidget(NbadL, r++, 1);
    mid->addWidget(DataL, r++, 0, 1, 2);
    mid->setVerticalSpacing(2);
    mid->setColumnStretch(1, 1);   // the values next to their captions
    auto *leftColumn = new QVBoxLayout;
    leftColumn->setSpacing(8);
    leftColumn->addLayout(left);
    leftColumn->addLayout(mid);
    leftColumn->addStretch(1);
    hp->addLayout(leftColumn, 3);

    // Right column: pictures, delete counters, section mode, list
    auto *right = new QVBoxLayout;
    auto *pics = new QHBoxLayout;
    for (int k = 1; k <= 11; ++k) {
        auto *l = new QLabel(HeaderPanel);
        l->setToolTip(QStringLiteral("Type of selected array"));
        l->setPixmap(mainwindow::arrayPicture(k));
        l->setVisible(false);
        Img[k] = l;
        pics->addWidget(l);
    }
    pics->addStretch();
    right->addLayout(pics);

    DeletePanel = new QGroupBox(QStringLiteral("Delete"), HeaderPanel);
    auto *dl = new QHBoxLayout(DeletePanel);
    UpDown = new QSpinBox(DeletePanel);
    UpDown->setRange(0, 500);
    UpDown2 = new QSpinBox(DeletePanel);
    UpDown2->setRange(0, 500);
    UpDown->setMaximumWidth(70);
    // The line counters: a refused value is put back at once.
    connect(UpDown, &QSpinBox::valueChanged, this, [this](int n) {
        guarded([&] {
            if (!UpDown1ChangingEx(n)) {
                const QSignalBlocker block(UpDown);
                UpDown->setValue(lastLines_);
            }
            UpDownChanging();
        });
    });
    connect(UpDown2, &QSpinBox::valueChanged, this, [this](int n) {
        guarded([&] {
            if (!UpDown2ChangingEx(n)) {
                const QSignalBlocker block(UpDown2);
                UpDown2->setValue(firstLines_);
            }
            UpDownChanging();
        });
    });
    UpDown2->setMaximumWidth(70);
    dl->addWidget(UpDown);
    dl->addWidget(new QLabel(QStringLiteral("last lines"), DeletePanel));
    dl->addWidget(UpDown2);
    dl->addWidget(new QLabel(QStringLiteral("first lines"), DeletePanel));
    right->addWidget(DeletePanel);

    smGroup = new QGroupBox(QStringLiteral("Section mode "), HeaderPanel);
    auto *sg = new QGridLayout(smGroup);
    smButtons = new QButtonGroup(this);
    for (int i = 0; i <= 8; ++i) {
        auto *b = new QRadioButton(QString::fromLatin1(SectionModeNames[i]), smGroup);
        smItems[i] = b;
        smButtons->addButton(b, i);
        sg->addWidget(b, i / 5, i % 5);   // five columns
    }
    smItems[0]->setChecked(true);
    for (int i = 5; i <= 8; ++i)
        smItems[i]->setEnabled(false);
    right->addWidget(smGroup);
    connect(smButtons, &QButtonGroup::idClicked, this, [this](int id) { guarded([=, this] { smGroupClick(id); }); });

    ListBox = new QListWidget(HeaderPanel);
    ListBox->setToolTip(QStringLiteral("List of selected files and arrays"));
    ListBox->installEventFilter(this);
    ListBox->viewport()->installEventFilter(this);
    right->addWidget(ListBox, 1);
    hp->addLayout(right, 4);
    outer->addStretch();
    scroll->setWidget(central);

    // Header edits
    connect(AuthorT, &QLineEdit::textEdited, this, [this] { guarded([this] { AuthorTChange(); }); });
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        if (fillingHeader_)
            return;
        // At most 80 characters can be typed.
        const QString t = Memo1->toPlainText();
        if (t.size() > 80) {
            fillingHeader_ = true;
            Memo1->setPlainText(t.left(80));
            Memo1->moveCursor(QTextCursor::End);
            fillingHeader_ = false;
        }
        guarded([this] { Memo1Change(); });
    });
    connect(AreaT, &QLineEdit::textEdited, this, [this] { guarded([this] { RealChange(1); }); });
    connect(LineT, &QLineEdit::textEdited, this, [this] { guarded([this] { RealChange(2); }); });
    connect(ShiftE, &QLineEdit::textEdited, this, [this] { guarded([this] { RealChange(3); }); });
    connect(AbsValues, &QCheckBox::clicked, this, [this] { guarded([this] { AbsValuesClick(); }); });

    // The header's controls carry their member names (tests find them so).
    const std::pair<QObject *, const char *> named[] = {
        {HeaderPanel, "HeaderPanel"},
        {ProfP, "ProfP"},
        {ModifiedP, "ModifiedP"},
        {TypeDocP, "TypeDocP"},
        {TypeVueP, "TypeVueP"},
        {StatusP, "StatusP"},
        {AlphaP, "AlphaP"},
        {AbsValues, "AbsValues"},
        {Memo1, "Memo1"},
        {AuthorLabel, "AuthorLabel"},
        {AuthorT, "AuthorT"},
        {AreaLabel, "AreaLabel"},
        {LineLabel, "LineLabel"},
        {AreaT, "AreaT"},
        {LineT, "LineT"},
        {ShiftLabel, "ShiftLabel"},
        {ShiftE, "ShiftE"},
        {SeqCaption, "SeqCaption"},
        {SequenceL, "SequenceL"},
        {ElectrodesCaption, "ElectrodesCaption"},
        {ElectrodesL, "ElectrodesL"},
        {DistanceCaption, "DistanceCaption"},
        {aL, "aL"},
        {QuadripolesCaption, "QuadripolesCaption"},
        {QuadripolesL, "QuadripolesL"},
        {ArrayCaption, "ArrayCaption"},
        {ArrayL, "ArrayL"},
        {R_L, "R_L"},
        {LengthL, "LengthL"},
        {AB_L, "AB_L"},
        {OverlappingCaption, "OverlappingCaption"},
        {nOverlapL, "nOverlapL"},
        {BadCaption, "BadCaption"},
        {NbadL, "NbadL"},
        {DataL, "DataL"},
        {DeletePanel, "DeletePanel"},
        {UpDown, "UpDown"},
        {UpDown2, "UpDown2"},
        {smGroup, "smGroup"},
        {smButtons, "smButtons"},
        {ListBox, "ListBox"}};
    for (const auto &[o, n] : named)
        o->setObjectName(QString::fromLatin1(n));
    for (int k = 1; k <= 11; ++k)
        Img[k]->setObjectName(QStringLiteral("Img%1").arg(k));
    for (int k = 0; k <= 8; ++k)
        smItems[k]->setObjectName(QStringLiteral("smItems%1").arg(k));
}

QString TMain::CommentText() const { return Memo1->toPlainText(); }

void TMain::SetCommentText(const QString &t) { Memo1->setPlainText(t); }

void TMain::ResetShiftText() { ShiftE->setText(QStringLiteral("0")); }

// -------------------------------------------------------------- events

bool TMain::eventFilter(QObject *o, QEvent *e)
{
    if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && !e->spontaneous()) {
        for (const auto &t : toggles_)
            if (t.second == o)
                t.first->setChecked(e->type() == QEvent::Show);
    }
    if (o == ListBox || o == ListBox->viewport()) {
        if (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::KeyRelease) {
            // After the list has moved its selection.
            QMetaObject::invokeMethod(this, [this] { guarded([this] { ListBoxClick(); }); },
                                      Qt::QueuedConnection);
        } else if (o == ListBox && e->type() == QEvent::FocusOut) {
            // Leaving the list for another control (not a menu, a dialog or
            // another window).
            auto r = static_cast<QFocusEvent *>(e)->reason();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
                guarded([this] { ListBoxExit(); });
        }
    }
    return QMainWindow::eventFilter(o, e);
}

void TMain::mousePressEvent(QMouseEvent *e)
{
    guarded([this] { FormMouseDown(); });
    QMainWindow::mousePressEvent(e);
}

// ------------------------------------------------------------- closing

void TMain::closeEvent(QCloseEvent *e)
{
    FormClose();
    e->accept();
    // Closing the main window ends the program: the other windows close
    // with it.
    if (quitting_)
        return;
    quitting_ = true;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
    QCoreApplication::quit();
}

void TMain::ShowModified(bool on) { ModifiedP->setText(on ? QStringLiteral("Modified") : QString()); }

void TMain::bindWindowToggle(QAction *a, QWidget *w)
{
    if (!a || !w)
        return;
    toggles_.append({a, w});
    w->installEventFilter(this);
    connect(w, &QObject::destroyed, this, [this, w] {
        for (qsizetype i = toggles_.size() - 1; i >= 0; --i)
            if (toggles_[i].second == w)
                toggles_.removeAt(i);
    });
    a->setChecked(w->isVisible());
}

void TMain::FormClose()
{
    if (closed_)
        return;
    closed_ = true;
    try {
        mainwindow::clearKeyNoData();
        mainwindow::saveSettings(this);
    } catch (...) {
    }
    try {
        mainwindow::clearMemory();
    } catch (...) {
    }
}
