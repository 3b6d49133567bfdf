// The main window: creation of the actions, menus and tool bar (from the
// menu table, MenuTable.h) and of the header panel, the observer that
// carries the data set's refresh calls to the window, and closing.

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
#include "mainwindow/MenuTable.h"
#include "ui/GuiCommon.h"
#include "ui/GuiPrompter.h"
#include "ui/WindowPlace.h"
#include "views/Placement.h"

// The first TMain constructed sets this; the destructor clears it again.
TMain *Main = nullptr;

namespace {

// At the work area's top left, the designed client size where the table
// window and the array view keep room beside and below; once more, with the
// windows placed against it, when the window system has framed it.
void placeMainWindow(QWidget *w)
{
    // The frame is placed once now and again after the window system has framed it; the second
    // pass also places the follower windows against it.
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
    // Only the first main window becomes the global Main.
    if (!Main)
        Main = this;
    setWindowTitle(ProgramCaption());
    setObjectName(QStringLiteral("Main"));

    Vari.nTimeFiles = 0;
    Vari.nTime = 0;
    mainwindow::setInitialLimits();

    // Order matters: menus add the actions CreateActions made, the tool bar uses those actions and
    // the popup menus, and MarkPendingCommands disables actions that must already exist.
    // statusBar() creates the status bar.
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateHeader();
    MarkPendingCommands();
    statusBar();

    placeMainWindow(this);
    // Placed again when first shown, since the frame size is known only then.
    PlaceWhenShown(this, [this] {
        placeMainWindow(this);
        PlaceFollowers();
    });

    SetVisible(false);
    Vari.Quadro.clear();

    // The menu takes the stored options first, so the check states read below are the loaded ones.
    OptionsToMenu();
    // Asymmetric arrays: "Gradient" decides both flags at creation.
    Vari.KeyNW = Poledipolefromassym1->isChecked();
    Vari.KeyGradient = !Vari.KeyNW;
    if (Vari.KeyGradient)
        Gradientarray1->setChecked(true);

    // Runs last because its connections use ListBox and the other header widgets.
    InstallViews();
}

TMain::~TMain()
{
    // The bound windows may be children that go after this object's members.
    for (const auto &t : toggles_) {
        t.second->removeEventFilter(this);
        // The destroyed connection is dropped as well, so it cannot touch toggles_ after this
        // object is gone.
        disconnect(t.second, &QObject::destroyed, this, nullptr);
    }
    toggles_.clear();
    // The prompter is reset only when this window's own GuiPrompter is the current one.
    if (prompter_ && &prompter() == prompter_.get())
        setPrompter(nullptr);
    if (Main == this)
        Main = nullptr;
}

void TMain::InstallViews()
{
    // The refreshes this window follows.
    DataSetViews *v = &views();
    // A header refresh first brings the list in line with the subsets, then refills the header.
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
        // Indices outside the list are ignored.
        if (k >= 0 && k < ListBox->count())
            ListBox->setCurrentRow(static_cast<int>(k));
    });
    connect(v, &DataSetViews::programCaption, this, [this](const QString &t) { setWindowTitle(t); });
    // The data carry another file name (no file was written): the open
    // dialog starts from it and "Input file" shows it.
    connect(v, &DataSetViews::openFileNameChanged, this, [this](const std::string &name) {
        // The name is decoded with the local file-name encoding, then kept both here and in the
        // shared views object.
        OpenFileName = QFile::decodeName(QByteArray::fromStdString(name));
        views().OpenFileName = name;
        ProfP->setText(OpenFileName);
    });
    // A section mode chosen in a view (the array view's "Show" items): the
    // IP view follows (chargeability only in it), the group shows the mode.
    connect(v, &DataSetViews::sectionModeRequested, this, [this](int m) {
        guarded([this, m] {
            // Out-of-range modes and the current mode are ignored. Switching to or from smIP
            // toggles the IP view first, and is refused when the data have no IP (KeyIP false).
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

void TMain::CreateActions()
{
    using menutable::tKind;
    for (const menutable::tRow &r : menutable::menuRows()) {
        // A Styles row makes one checkable action per style name into the row's exclusive group,
        // with "Windows10" checked; the group is created on first use.
        if (r.kind == tKind::Styles) {
            QActionGroup *&g = this->*r.exclusive;
            if (!g)
                g = new QActionGroup(this);
            for (const QString &n : StyleNames()) {
                auto *a = new QAction(n, this);
                a->setCheckable(true);
                a->setChecked(n == QLatin1String("Windows10"));
                g->addAction(a);
                StyleItems.append(a);
            }
            continue;
        }
        // Only Action and Loose rows create actions; menus, popups and separators are built in
        // CreateMenus.
        if (r.kind != tKind::Action && r.kind != tKind::Loose)
            continue;
        auto *a = new QAction(QString::fromLatin1(r.caption), this);
        // The row names the member by pointer-to-member, and the new action is stored in it.
        this->*r.action = a;
        if (r.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(r.shortcut), QKeySequence::PortableText));
        if (r.tagNo)
            setTag(a, r.tagNo);
        if (r.toolTip)
            a->setToolTip(QString::fromLatin1(r.toolTip));
        if (r.statusTip)
            a->setStatusTip(QString::fromLatin1(r.statusTip));
        if (r.checkable) {
            a->setCheckable(true);
            a->setChecked(r.checked);
        }
        // Rows that name the same group member share one QActionGroup, created by the first of
        // them.
        if (r.exclusive) {
            QActionGroup *&g = this->*r.exclusive;
            if (!g)
                g = new QActionGroup(this);
            g->addAction(a);
        }
        if (r.hidden)
            a->setVisible(false);
    }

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
    // A group's triggered signal passes the chosen action, from which the handler reads the
    // choice.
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
    // These items share one handler, and their tag tells them apart; Max1, Min1 and Default1 work
    // the same way.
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
    // mVV1 is followed through changed rather than toggled, so any change to it writes the options
    // back.
    connect(mVV1, &QAction::changed, this, [this] {
        if (!syncing_)
            MenuToOptions();
    });
}

void TMain::CreateMenus()
{
    using menutable::tKind;
    QMenuBar *mb = menuBar();
    for (const menutable::tRow &r : menutable::menuRows()) {
        // A row without a parent menu goes onto the menu bar.
        QMenu *in = r.in ? this->*r.in : nullptr;
        switch (r.kind) {
        case tKind::Menu: {
            const QString caption = QString::fromLatin1(r.caption);
            QMenu *m = in ? in->addMenu(caption) : mb->addMenu(caption);
            this->*r.menu = m;
            if (r.statusTip)
                m->menuAction()->setStatusTip(QString::fromLatin1(r.statusTip));
            if (r.disabled)
                m->setEnabled(false);
            if (r.shortcut) {
                // The key opens the menu from the menu bar.
                auto *key = new QShortcut(QKeySequence(QString::fromLatin1(r.shortcut), QKeySequence::PortableText), this);
                // The shortcut makes the menu's entry the active one on the menu bar, which opens
                // the menu.
                connect(key, &QShortcut::activated, this, [this, m] { menuBar()->setActiveAction(m->menuAction()); });
            }
            break;
        }
        case tKind::Popup:
            // Popups are not put on the bar; tool bar buttons use them.
            this->*r.menu = new QMenu(this);
            break;
        case tKind::Action:
            if (in)
                in->addAction(this->*r.action);
            else
                mb->addAction(this->*r.action);
            break;
        case tKind::Separator:
            // Separator and Styles rows are added to their parent menu, so they need r.in to be
            // set.
            in->addSeparator();
            break;
        case tKind::Styles:
            in->addActions((this->*r.exclusive)->actions());
            break;
        case tKind::Loose:
            break;
        }
    }

    // Each menu runs its handler before it opens, so item states are current when shown.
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
    for (const menutable::tToolRow &t : menutable::toolBarRows()) {
        // A row without an action stands for a separator.
        if (!t.action) {
            ToolBar1->addSeparator();
            continue;
        }
        QAction *a = this->*t.action;
        // A non-empty badge draws the icon; otherwise a standard pixmap is used when its index is
        // 0 or more; otherwise the action keeps its icon.
        if (t.badge[0])
            a->setIcon(mainwindow::badgeIcon(QString::fromLatin1(t.badge), QColor(QRgb(t.colour))));
        else if (t.standardIcon >= 0)
            a->setIcon(st->standardIcon(static_cast<QStyle::StandardPixmap>(t.standardIcon)));
        // An empty tooltip, or one equal to the text, becomes the text without '&': "&Open" gives
        // "Open".
        if (a->toolTip().isEmpty() || a->toolTip() == a->text())
            a->setToolTip(QString(a->text()).remove(QLatin1Char('&')));
        if (!t.popup) {
            ToolBar1->addAction(a);
            continue;
        }
        // A row with a popup becomes a split button: the main part triggers the action, and the
        // arrow opens the menu.
        auto *b = new QToolButton(this);
        b->setDefaultAction(a);
        b->setMenu(this->*t.popup);
        b->setPopupMode(QToolButton::MenuButtonPopup);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIconSize(ToolBar1->iconSize());
        ToolBar1->addWidget(b);
        if (t.action == &tMainActions::aOpen)
            OpenToolButton = b;
    }
}

// Commands that other parts of the program provide: each action marked so
// in the menu table stays in its menu, disabled, until the file that
// builds its command connects to it and calls markAvailable().
void TMain::MarkPendingCommands()
{
    // Pending actions stay disabled until their command file calls markAvailable.
    for (const menutable::tRow &r : menutable::menuRows())
        if (r.pending)
            markNotAvailable(this->*r.action);
}

// --------------------------------------------------------- header panel

namespace {

QLabel *label(QWidget *parent, const char *text, int tag = 0, const char *hint = nullptr)
{
    auto *l = new QLabel(QString::fromLatin1(text), parent);
    // A tag of 0 leaves the label untagged.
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
    // The file name takes all spare width in its row.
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
    // The operator name is limited to 31 characters and the shift to 8.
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
    // r moves down after each value column; AB_L and DataL each span both columns of their row.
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
    // Pictures 1..11 are made hidden, and Img is indexed from 1.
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
    // Nine modes laid out five per row: mode i goes to row i / 5, column i % 5, so mode 7 sits in
    // row 1, column 2.
    for (int i = 0; i <= 8; ++i) {
        auto *b = new QRadioButton(QString::fromLatin1(SectionModeNames[i]), smGroup);
        smItems[i] = b;
        smButtons->addButton(b, i);
        sg->addWidget(b, i / 5, i % 5);   // five columns
    }
    smItems[0]->setChecked(true);
    // Modes 5 to 8 start disabled.
    for (int i = 5; i <= 8; ++i)
        smItems[i]->setEnabled(false);
    right->addWidget(smGroup);
    connect(smButtons, &QButtonGroup::idClicked, this, [this](int id) { guarded([=, this] { smGroupClick(id); }); });

    ListBox = new QListWidget(HeaderPanel);
    ListBox->setToolTip(QStringLiteral("List of selected files and arrays"));
    // Mouse events go to the viewport and key and focus events to the list, so the filter is
    // installed on both.
    ListBox->installEventFilter(this);
    ListBox->viewport()->installEventFilter(this);
    right->addWidget(ListBox, 1);
    hp->addLayout(right, 4);
    outer->addStretch();
    scroll->setWidget(central);

    // Header edits
    connect(AuthorT, &QLineEdit::textEdited, this, [this] { guarded([this] { AuthorTChange(); }); });
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText emits textChanged again, and fillingHeader_ stops that nested call.
        // Memo1Change still runs once, on the cut text.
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
    // The numbers passed match the tags set on AreaT, LineT and ShiftE.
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
    // Only show and hide events sent by the program keep a bound action's check mark in step with
    // its window; events from the window system are ignored.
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
            // Focus lost to another window or to a popup does not count as leaving the list.
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
                guarded([this] { ListBoxExit(); });
        }
    }
    return QMainWindow::eventFilter(o, e);
}

void TMain::mousePressEvent(QMouseEvent *e)
{
    // FormMouseDown runs before the base class handles the press.
    guarded([this] { FormMouseDown(); });
    QMainWindow::mousePressEvent(e);
}

// ------------------------------------------------------------- closing

void TMain::closeEvent(QCloseEvent *e)
{
    // FormClose runs once, because closed_ makes later calls return at once.
    FormClose();
    e->accept();
    // Closing the main window ends the program: the other windows close
    // with it.
    if (quitting_)
        return;
    // Set before the other windows close, so a close that comes back here returns after FormClose
    // without repeating this.
    quitting_ = true;
    // Only visible top-level windows other than this one are closed before the application quits.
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
    // A destroyed window's entries are removed from the back, so removeAt does not skip an entry.
    connect(w, &QObject::destroyed, this, [this, w] {
        for (qsizetype i = toggles_.size() - 1; i >= 0; --i)
            if (toggles_[i].second == w)
                toggles_.removeAt(i);
    });
    // The check mark starts from the window's current visibility.
    a->setChecked(w->isVisible());
}

void TMain::FormClose()
{
    if (closed_)
        return;
    closed_ = true;
    // Exceptions are swallowed separately, so clearMemory runs even if saving the settings throws,
    // and closing goes on.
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
