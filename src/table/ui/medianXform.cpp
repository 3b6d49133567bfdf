/*
 * Builds and runs the resistivity filtering window. It splits a source pseudo-section into a 1D
 * part and an anomaly, finds per-channel P and C effects on the anomaly, smooths those effects and
 * the residual, and rebuilds a smoothed section that can replace the readings' resistivities.
 * Sections are held by place in Pseudos[1..nWindows]: 1 the source and 2 the 1D part, handed in
 * before Launch; 3 the anomaly, added by Launch; 4 "Smoothed", 5 "Smoothed R" and 6 "Removed
 * part", made by the first "Smooth". Places 1–3 dock in the left column Panel and later ones in
 * Panel1. Work goes through the shared Channels and Segments state and the Vari.ProfTMP /
 * ProfTmp_2 scratch grids. FormClose, reached from done or ActionCloseExecute, frees the sections
 * and the smoothed chart but keeps the effect chart for the next opening.
 */
#include "table/ui/medianXform.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QLineSeries>

#include <algorithm>
#include <exception>

#include "datamodel/Grid.h"
#include "datamodel/Notify.h"
#include "datamodel/SettingsSections.h"
#include "platform/IniFile.h"
#include "table/ui/MedianFilterLaunch.h"
#include "table/ui/MedianSections.h"
#include "views/SectionOptions.h"
#include "views/ui/GraphForm.h"
#include "views/ui/SectionOptionDlg.h"
#include "views/ui/SectionSet.h"

// The start-up instance; the destructor sets it back to null when it points at the object being
// destroyed.
TmedianXform *medianXform = nullptr;

namespace {

// One name serves registration, the destructor's restore of the defaults, and every key read or
// written in ReadOption and SaveOption.
const char *const MedianSection = "Median";
const char *const SmoothedChartCaption = "Smoothed P&C";
// Tags of the two charts, set on the TGraphForm objects: PanelAccepts groups 20 with sections 1–3
// in the left column, and chartFloated tells the smoothed chart (22) from the effect chart by
// comparing with 20.
constexpr int EffectChartTag = 20, SmoothedChartTag = 22;

// Converts with the explicit length, so the whole std::string is taken byte by byte as Latin-1
// rather than up to a first zero byte.
QString qs(const std::string &s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }

// A page step of 1 and a tick at every value make each slider position one window width, so the
// keyboard and mouse clicks never skip a width.
QSlider *newSlider(Qt::Orientation o, int lo, int hi, int pos, QWidget *parent)
{
    auto *s = new QSlider(o, parent);
    s->setRange(lo, hi);
    s->setValue(pos);
    s->setPageStep(1);
    s->setTickPosition(o == Qt::Horizontal ? QSlider::TicksBelow : QSlider::TicksRight);
    s->setTickInterval(1);
    return s;
}

} // namespace

// ------------------------------------------------------------ radio group

TMedianChoiceGroup::TMedianChoiceGroup(const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this))
{
    // Buttons get ids 0, 1, 2… in list order, so ItemIndex of "Mean" in {"Median", "Mean"} is 1;
    // the handlers compare with these ids.
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 4, 6, 4);
    lay->setSpacing(2);
    int i = 0;
    for (const QString &t : items) {
        auto *b = new QRadioButton(t, this);
        group_->addButton(b, i++);
        lay->addWidget(b);
        items_.push_back(b);
    }
    // idClicked fires only on user clicks, so SetItemIndex from code or settings does not run the
    // group's handler; ReadOption calls the handlers itself.
    connect(group_, &QButtonGroup::idClicked, this, &TMedianChoiceGroup::clicked);
}

// QButtonGroup gives -1 when no button is checked; SaveOption can write that, and ReadOption turns
// any out-of-range value back into 0.
int TMedianChoiceGroup::ItemIndex() const { return group_->checkedId(); }

void TMedianChoiceGroup::SetItemIndex(int i)
{
    if (i >= 0 && i < Count()) {
        items_[static_cast<std::size_t>(i)]->setChecked(true);
    } else if (QAbstractButton *b = group_->checkedButton()) {
        group_->setExclusive(false);
        b->setChecked(false);
        group_->setExclusive(true);
    }
}

// ------------------------------------------------------------ creation

TmedianXform::TmedianXform(QWidget *parent)
    : QDialog(parent), Array_Type(Channels.Array_Type), nSegments(Channels.nSegments),
      MNlength(Channels.MNlength), DataNumb(newDataNumb())
{
    setObjectName(QStringLiteral("medianXform"));
    setWindowTitle(QStringLiteral("Resistivity filtering"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    // build must run first: FormCreate copies the Action1..Action7 pointers that build creates
    // into Actions.
    build();
    FormCreate();

    // Registration lets the settings file's "Median" section drive the controls through
    // ReadOption, and be written from them through SaveOption.
    tSettingsSection sec;
    sec.name = MedianSection;
    sec.order = 10;
    sec.read = [this](const IniFile &ini) { ReadOption(ini); };
    sec.save = [this](IniFile &ini) { SaveOption(ini); };
    registerSettingsSection(sec);
    // The main window's "Filtering" opens the filters through this.
    setMedianFilterLauncher([](tMedianRequest &req) { LaunchMedianFilter(req); });
}

TmedianXform::~TmedianXform()
{
    // Sections and charts are freed while the controls still exist; the links are then cleared so
    // nothing keeps pointing at this window.
    FormClose();
    restoreDefaultSettingsSection(MedianSection);
    if (SegmentFilterLink == this)
        SegmentFilterLink = nullptr;
    if (medianXform == this)
        medianXform = nullptr;
}

// Parented to the dialog, so Qt frees the action together with the window.
QAction *TmedianXform::newAction(const QString &text, bool checkable)
{
    auto *a = new QAction(text, this);
    a->setCheckable(checkable);
    return a;
}

// Lays out two tool bars over a horizontal splitter: the left column Panel, and on the right the
// tab control above the column Panel1.
void TmedianXform::build()
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    // ---- tool bar: two rows
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ActionOption = newAction(QStringLiteral("&Options"), false);
    ActionClose = newAction(QStringLiteral("&Close"), false);
    ToolBar1->addAction(ActionOption);
    ToolBar1->addAction(ActionClose);
    lay->addWidget(ToolBar1);

    ToolBar2 = new QToolBar(this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Pointers to the seven named members let one loop fill both those members and Actions[1..7]
    // with the same action.
    QAction **sections[7] = {&Action1, &Action2, &Action3, &Action4, &Action5, &Action6, &Action7};
    for (int i = 1; i <= 7; ++i) {
        QAction *a = newSectionAction(this, i);
        *sections[i - 1] = a;
        Actions[i] = a;
    }
    Action_Graph = newAction(QStringLiteral("Action_Graph"), true);
    Action_GraphS = newAction(QStringLiteral("Action_GraphS"), true);
    // The chart toggles stay hidden until AddForm, and the first "Smooth", make their charts.
    Action_Graph->setVisible(false);
    Action_GraphS->setVisible(false);
    // The effect chart's toggle sits after sections 1 and 2, and the smoothed chart's toggle after
    // 3 and 4.
    for (QAction *a : {Action1, Action2, Action_Graph, Action3, Action4, Action_GraphS, Action5, Action6, Action7})
        ToolBar2->addAction(a);
    lay->addWidget(ToolBar2);
    ActionPeff = newAction(QStringLiteral("Find P&&C again"), true);
    ActionDif = newAction(QStringLiteral("Difference"), false);
    // Never shown on a bar; only its text is used, as the anomaly section's title in
    // ActionDifExecute.
    ActionDif->setVisible(false);

    // ---- Panel | splitter | PageControl above Panel1
    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setHandleWidth(4);
    Splitter->setChildrenCollapsible(false);
    // Panel takes sections 1–3 and the effect chart; Panel1, under the tabs, takes sections from 4
    // on and the smoothed chart.
    Panel = newSectionColumn(Splitter, "Panel");
    RightPanel = new QWidget(Splitter);
    RightPanel->setObjectName(QStringLiteral("RightPanel"));
    auto *right = new QVBoxLayout(RightPanel);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    PageControl = new QTabWidget(RightPanel);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // A Maximum vertical policy keeps the tabs at their own height, so Panel1, added with stretch
    // 1, gets the rest of the right side.
    PageControl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    Panel1 = newSectionColumn(RightPanel, "Panel1");
    right->addWidget(PageControl);
    right->addWidget(Panel1, 1);
    Splitter->addWidget(Panel);
    Splitter->addWidget(RightPanel);
    lay->addWidget(Splitter, 1);
    // See eventFilter: the halves are re-split whenever the splitter itself is resized.
    Splitter->installEventFilter(this);

    // ---- "Decomposition"
    TabDecomposition = new QWidget;
    TabDecomposition->setObjectName(QStringLiteral("TabDecomposition"));
    {
        auto *g = new QGridLayout(TabDecomposition);
        RadioGroupAvr = new TMedianChoiceGroup(QStringLiteral("1D part calculation"),
                                        {QStringLiteral("Median"), QStringLiteral("Mean"),
                                         QStringLiteral("Mean in window")},
                                        TabDecomposition);
        RadioGroupAvr->setObjectName(QStringLiteral("RadioGroupAvr"));
        // Widths 5..60, starting at 15; the bar is enabled only in the "Mean in window" mode.
        TrackBarAvr = newSlider(Qt::Horizontal, 5, 60, 15, TabDecomposition);
        TrackBarAvr->setObjectName(QStringLiteral("TrackBarAvr"));
        LabelAvr = new QLabel(QStringLiteral("Window with =  15"), TabDecomposition);
        LabelAvr->setObjectName(QStringLiteral("LabelAvr"));
        ButtonPeff = new QPushButton(ActionPeff->text(), TabDecomposition);
        ButtonPeff->setObjectName(QStringLiteral("ButtonPeff"));
        Go_ = new QPushButton(QStringLiteral("Go"), TabDecomposition);
        Go_->setObjectName(QStringLiteral("Go_"));
        Go_->setToolTip(QStringLiteral("Make decomposition for new 1D paramert"));
        auto *bar = new QVBoxLayout;
        bar->addWidget(LabelAvr);
        bar->addWidget(TrackBarAvr);
        bar->addStretch(1);
        g->addWidget(RadioGroupAvr, 0, 0, 2, 1);
        g->addLayout(bar, 0, 1, 2, 1);
        g->addWidget(ButtonPeff, 0, 2);
        g->addWidget(Go_, 1, 2);
        g->setColumnStretch(1, 1);
    }
    PageControl->addTab(TabDecomposition, QStringLiteral("Decomposition"));

    // ---- " Smoothing and reconstruction  "
    TabSmoothing = new QWidget;
    TabSmoothing->setObjectName(QStringLiteral("TabSmoothing"));
    {
        auto *h = new QHBoxLayout(TabSmoothing);
        auto *buttons = new QVBoxLayout;
        BitBtn2 = new QPushButton(QStringLiteral("Smooth"), TabSmoothing);
        BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
        BitBtn2->setToolTip(QStringLiteral("Smoothing and reconstruction"));
        Go_1D = new QPushButton(QStringLiteral("New 1D"), TabSmoothing);
        Go_1D->setObjectName(QStringLiteral("Go_1D"));
        Go_1D->setToolTip(QStringLiteral("Decomposition for 1D part for smoothed data"));
        // "New 1D" needs the smoothed section 4, so it stays off until a "Smooth" has made
        // sections 4–6.
        Go_1D->setEnabled(false);
        buttons->addWidget(BitBtn2);
        buttons->addWidget(Go_1D);
        buttons->addStretch(1);
        h->addLayout(buttons);

        PageControl2 = new QTabWidget(TabSmoothing);
        PageControl2->setObjectName(QStringLiteral("PageControl2"));
        const QStringList methods{QStringLiteral("Median"), QStringLiteral("Mean")};
        // A method and a window width over a label of the width.
        auto effectTab = [&](QWidget *&tab, TMedianChoiceGroup *&group, const char *groupName, QSlider *&bar,
                             const char *barName, int pos, QLabel *&label, const char *labelName,
                             const QString &labelText, const QString &caption) {
            tab = new QWidget;
            auto *l = new QHBoxLayout(tab);
            group = new TMedianChoiceGroup(QString(), methods, tab);
            group->setObjectName(QLatin1String(groupName));
            // The C and P effect windows take widths 3..13; the caller passes 7 for C and 5 for P.
            bar = newSlider(Qt::Horizontal, 3, 13, pos, tab);
            bar->setObjectName(QLatin1String(barName));
            label = new QLabel(labelText, tab);
            label->setObjectName(QLatin1String(labelName));
            auto *v = new QVBoxLayout;
            v->addWidget(label);
            v->addWidget(bar);
            v->addStretch(1);
            l->addWidget(group);
            l->addLayout(v, 1);
            PageControl2->addTab(tab, caption);
        };
        effectTab(TabC, MethodGroupC, "MethodGroupC", TrackBarC, "TrackBarC", 7, LabelWC, "LabelWC",
                  QStringLiteral("Window width =  5"), QStringLiteral("C-effect"));
        effectTab(TabP, MethodGroupP, "MethodGroupP", TrackBarP, "TrackBarP", 5, LabelWP, "LabelWP",
                  QStringLiteral("Window with =  5"), QStringLiteral("P-effect"));
        // "Residual"
        TabR = new QWidget;
        {
            auto *l = new QHBoxLayout(TabR);
            MethodGroupR = new TMedianChoiceGroup(QString(), methods, TabR);
            MethodGroupR->setObjectName(QStringLiteral("MethodGroupR"));
            AreaGroupR = new TMedianChoiceGroup(QStringLiteral("Area"),
                                                {QStringLiteral("Rectangle"), QStringLiteral("Cross")}, TabR);
            AreaGroupR->setObjectName(QStringLiteral("AreaGroupR"));
            // The residual window is 3..11 wide in X and 1..9 high in Y, starting at 5 by 1.
            TrackBarX = newSlider(Qt::Horizontal, 3, 11, 5, TabR);
            TrackBarX->setObjectName(QStringLiteral("TrackBarX"));
            TrackBarY = newSlider(Qt::Vertical, 1, 9, 1, TabR);
            TrackBarY->setObjectName(QStringLiteral("TrackBarY"));
            TrackBarY->setInvertedAppearance(true);   // 1 at the top
            TrackBarY->setMaximumHeight(70);
            LabelRw = new QLabel(QStringLiteral("dX=5;   dY=1"), TabR);
            LabelRw->setObjectName(QStringLiteral("LabelRw"));
            auto *v = new QVBoxLayout;
            v->addWidget(LabelRw);
            v->addWidget(TrackBarX);
            v->addStretch(1);
            l->addWidget(MethodGroupR);
            l->addWidget(AreaGroupR);
            l->addLayout(v, 1);
            l->addWidget(TrackBarY);
        }
        PageControl2->addTab(TabR, QStringLiteral("Residual"));
        h->addWidget(PageControl2, 1);
    }
    PageControl->addTab(TabSmoothing, QStringLiteral(" Smoothing and reconstruction  "));

    // ---- "Saving"
    TabSaving = new QWidget;
    TabSaving->setObjectName(QStringLiteral("TabSaving"));
    {
        auto *l = new QHBoxLayout(TabSaving);
        SaveBitBtn = new QPushButton(QStringLiteral("Replace original data by smoothed "), TabSaving);
        SaveBitBtn->setObjectName(QStringLiteral("SaveBitBtn"));
        // Enabled by SmoothCalcClick, and disabled again after a replace or on close.
        SaveBitBtn->setEnabled(false);
        l->addWidget(SaveBitBtn, 0, Qt::AlignLeft | Qt::AlignTop);
        l->addStretch(1);
    }
    PageControl->addTab(TabSaving, QStringLiteral("Saving"));

    // The 1D method's item index is Key1D cast to int, and the width bar works only while Key1D is
    // meanwindow.
    RadioGroupAvr->SetItemIndex(static_cast<int>(Key1D));
    MethodGroupC->SetItemIndex(0);
    MethodGroupP->SetItemIndex(0);
    MethodGroupR->SetItemIndex(0);
    AreaGroupR->SetItemIndex(0);
    TrackBarAvr->setEnabled(Key1D == meanwindow);
    LabelAvr->setEnabled(Key1D == meanwindow);

    // ---- connections
    auto toggle = [this](QAction *a, auto handler) {
        // The handlers decide from the check mark as it was before the click.
        connect(a, &QAction::triggered, this, [this, a, handler](bool) {
            // For a checkable action Qt flips the mark before triggered, so it is flipped back and
            // the handler sees the old state.
            a->setChecked(!a->isChecked());
            guarded([this, handler] { (this->*handler)(); });
        });
    };
    for (int i = 1; i <= 7; ++i)
        connect(Actions[i], &QAction::triggered, this, [this, i](bool) {
            // Same undo for the section toggles: a shown, checked section clicked ends up still
            // checked, so Action1Execute sees checked and visible and closes it.
            Actions[i]->setChecked(!Actions[i]->isChecked());
            guarded([this, i] { Action1Execute(i); });
        });
    toggle(Action_Graph, &TmedianXform::Action_GraphExecute);
    toggle(Action_GraphS, &TmedianXform::Action_GraphSExecute);
    connect(ActionOption, &QAction::triggered, this, [this] { guarded([this] { ActionOptionExecute(); }); });
    connect(ActionClose, &QAction::triggered, this, [this] { guarded([this] { ActionCloseExecute(); }); });
    connect(ButtonPeff, &QPushButton::clicked, this, [this] { guarded([this] { ActionPeffExecute(); }); });
    connect(Go_, &QPushButton::clicked, this, [this] { guarded([this] { Go_Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { guarded([this] { SmoothCalcClick(); }); });
    connect(Go_1D, &QPushButton::clicked, this, [this] { guarded([this] { Go_1DClick(); }); });
    connect(SaveBitBtn, &QPushButton::clicked, this, [this] { guarded([this] { SaveBitBtnClick(); }); });
    connect(RadioGroupAvr, &TMedianChoiceGroup::clicked, this,
            [this](int) { guarded([this] { RadioGroupAvrClick(); }); });
    // The sliders only update their labels (and WindowWidth1d); nothing is recomputed until "Go",
    // "Smooth" or "New 1D".
    connect(TrackBarAvr, &QSlider::valueChanged, this, [this](int) { TrackBarAvrChange(); });
    connect(TrackBarC, &QSlider::valueChanged, this, [this](int) { TrackBarCChange(); });
    connect(TrackBarP, &QSlider::valueChanged, this, [this](int) { TrackBarPChange(); });
    connect(TrackBarX, &QSlider::valueChanged, this, [this](int) { TrackBarXChange(); });
    // Y shares the X handler because LabelRw shows both values.
    connect(TrackBarY, &QSlider::valueChanged, this, [this](int) { TrackBarXChange(); });
}

// Wraps every handler so that a std::exception thrown in the computation ends as a critical
// message titled like the window, instead of leaving through the Qt event loop.
void TmedianXform::guarded(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        QMessageBox::critical(this, windowTitle(), QString::fromLatin1(e.what()));
    }
}

void TmedianXform::FormCreate()
{
    // Starts with no sections and points Actions[1..7] at the seven toolbar actions again.
    nWindows = 0;
    QAction *const sections[7] = {Action1, Action2, Action3, Action4, Action5, Action6, Action7};
    for (int i = 1; i <= 7; ++i)
        Actions[i] = sections[i - 1];
}

// ------------------------------------------------------------ sections

QString TmedianXform::caption(int i) const
{
    // A section's window title, or an empty string for a place out of 1..nWindows or an empty one;
    // used to build the anomaly and effect titles.
    return i >= 1 && i <= nWindows && Pseudos[i] ? Pseudos[i]->windowTitle() : QString();
}

void TmedianXform::dockAtBottom(QWidget *w, QSplitter *panel)
{
    // Sections go through the common docking; a chart is unfloated and re-parented to the column
    // by hand.
    if (auto *s = qobject_cast<TPseudoMForm *>(w)) {
        dockSectionAtBottom(s, panel);
    } else if (auto *g = qobject_cast<TGraphForm *>(w)) {
        if (g->isFloating())
            g->setFloating(false);
        if (g->parentWidget() != panel)
            g->setParent(panel);
        panel->addWidget(g);   // moves it to the bottom
        g->show();
    }
    // The charts stay under the sections.
    if (qobject_cast<TPseudoMForm *>(w))
        for (TGraphForm *g : {GraphForm, GraphSform})
            if (g && g->parentWidget() == panel && !g->isFloating())
                panel->addWidget(g);
    // The sections share the panel's height; a chart gets a little more
    // (room for its axis labels).
    QList<int> sizes;
    // Hidden widgets get 0, charts 160 and sections 100; setSizes shares the height in proportion,
    // so two sections and a chart split it 100:100:160.
    for (int i = 0; i < panel->count(); ++i) {
        QWidget *c = panel->widget(i);
        sizes << (c->isHidden() ? 0 : qobject_cast<TGraphForm *>(c) ? 160 : 100);
    }
    panel->setSizes(sizes);
}

bool TmedianXform::PanelAccepts(const QWidget *panel, const QWidget *w) const
{
    // Only sections and charts carry a Tag; any other widget is refused.
    int tag = 0;
    if (auto *s = qobject_cast<const TPseudoMForm *>(w))
        tag = s->Tag;
    else if (auto *g = qobject_cast<const TGraphForm *>(w))
        tag = g->Tag;
    else
        return false;
    // Sections 1–3 and the effect chart (tag 20) belong in the left column; the smoothed chart
    // (22) and sections 4 on belong in the right.
    const bool left = (tag >= 1 && tag <= 3) || tag == EffectChartTag;
    if (panel == Panel)
        return left;
    // The right column accepts nothing until a fourth section exists.
    if (panel == Panel1)
        return nWindows >= 4 && !left;
    return false;
}

void TmedianXform::AddSection(const QString &Title, pProf &Prof, pProf &Prof_raw, const tABf &AB, const tABf &MN,
                              const tPK &PK, int nVES, int nAB, bool KeyRok)
{
    // At most eight sections; on refusal the caller's grids stay with the caller, and callers
    // detect this by nWindows not growing.
    if (nWindows >= 8)
        return;   // the caller keeps its grids
    // The new section's place is its index: the first AddSection gives 1, the source.
    const int i = ++nWindows;
    auto *s = new TPseudoMForm(this);
    Pseudos[i] = s;
    // Only places 1–7 have toolbar toggles, so an eighth section gets none.
    nameSection(s, i, i <= 7 ? Actions[i] : nullptr, Title);
    s->setToolTip(Title);
    s->setFont(Panel->font());
    // Takes both blocks; the caller's pointers receive fresh ones.
    s->InitProf(Prof, Prof_raw, nVES, nAB, AB, MN, PK, KeyRok);
    s->PaintBox->setToolTip(Title);
    // DockBack puts the section back in the same column it was first docked in, by the same place
    // rule.
    s->DockBack = [this, s, i] { dockAtBottom(s, i > 3 ? Panel1 : Panel); };
    dockAtBottom(s, i > 3 ? Panel1 : Panel);
    showSectionAction(i <= 7 ? Actions[i] : nullptr, Title);
}

// Refreshes what a section draws from its raw grid; linear picks Fillprof_lin over Fillprof, and
// minMax recomputes the section's colour range.
void TmedianXform::rebuildDisplay(int i, bool linear, bool minMax)
{
    TPseudoMForm *s = Pseudos[i];
    if (!s || !s->ProfSect || !s->ProfS_Raw)
        return;
    *s->ProfSect = *s->ProfS_Raw;
    // The display grid starts as a copy of the raw one, then is filled from it.
    if (linear)
        Fillprof_lin(*s->ProfSect, *s->ProfS_Raw, s->ABsect, s->MNsect, s->Pksect, s->nABsect, s->nVESsect);
    else
        Fillprof(*s->ProfSect, *s->ProfS_Raw, s->ABsect, s->MNsect, s->Pksect, s->nABsect, s->nVESsect);
    if (minMax)
        s->MinMax();
    // Marks the display as built, so drawing uses the refilled grid.
    s->KeyInit = true;
}

void TmedianXform::repaintSections()
{
    // Repaints every held section; empty places are skipped.
    for (int i = 1; i <= nWindows; ++i)
        if (Pseudos[i])
            Pseudos[i]->Repaint();
}

// ------------------------------------------------------------ preparation

void TmedianXform::Launch(bool modal)
{
    // Needs the source and the 1D section already added; with fewer, the window does not open.
    if (nWindows < 2 || !Pseudos[1] || !Pseudos[2])
        return;
    // The segment boundary callbacks (Add_Avr, iAvr, MeanWindow) reach this window through the
    // link until FormClose clears it.
    SegmentFilterLink = this;
    ActionPeff->setChecked(false);
    Channels.keyInvOder = true;
    // The averaging work array is made once, at the first opening, and reused afterwards.
    if (vectAvr_.rows() == 0)
        vectAvr_ = newVectAvr();
    // Order matters: the chart must exist before effects are drawn, section 3 must exist for
    // CalculateAvr, and the segments are sized to the source's column count before the 1D part is
    // taken.
    AddForm();
    ActionDifExecute();
    Segments.reset(Pseudos[1]->nVESsect);
    CalculateAvr(1);
    ActionPeffExecute();
    setWindowState(windowState() | Qt::WindowMaximized);
    // Modal runs exec until the window closes; otherwise the call returns with the window shown.
    if (modal) {
        setWindowModality(Qt::ApplicationModal);
        exec();
    } else {
        setWindowModality(Qt::NonModal);
        show();
    }
}

void TmedianXform::AddForm()
{
    // Made once with no parent and kept across openings; FormClose only detaches it.
    if (!GraphForm)
        GraphForm = new TGraphForm;
    TGraphForm *g = GraphForm;
    g->Tag = EffectChartTag;
    g->ClearChart();
    for (int k = 1; k <= TGraphForm::nLineMax; ++k)
        g->Serie[k]->clear();
    const TPseudoMForm *s = Pseudos[1];
    // Channels takes its lines from the source section; nLines and the titles used for the series
    // follow from it.
    Channels.AddForm(*s->ProfS_Raw, s->ABsect, s->MNsect, s->Pksect, s->nVESsect, s->nABsect);
    for (int k = 1; k <= Channels.nLines && k <= TGraphForm::nLineMax; ++k) {
        g->Serie[k]->setName(qs(Channels.Title(k)));
        g->AddSerie(k);
    }
    g->SetLeftAutomatic(true);
    g->SetFloatPanels(Panel, Panel1);
    // Since the chart outlives each opening, old connections are dropped first so the handlers do
    // not pile up.
    disconnect(g, nullptr, this, nullptr);
    connect(g, &TGraphForm::chartClosed, this, [this] { Action_Graph->setChecked(true); });
    connect(g, &QDockWidget::topLevelChanged, this, [this, g](bool floating) { chartFloated(g, floating); });
    dockAtBottom(g, Panel);
    Action_Graph->setVisible(true);
    Action_Graph->setChecked(true);
    // The caption as shown, its "&" not taken for a shortcut.
    Action_Graph->setText(g->windowTitle().replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void TmedianXform::chartFloated(TGraphForm *g, bool floating)
{
    // Floated off its panel by the user: over the filter's panel for it.
    if (!floating || closing_)
        return;
    // The smoothed chart (tag 22 > 20) floats over Panel, the left column; the effect chart floats
    // over Panel1.
    QWidget *p = g->Tag > EffectChartTag ? static_cast<QWidget *>(Panel) : static_cast<QWidget *>(Panel1);
    const QRect over(p->mapToGlobal(QPoint(0, 0)), p->size());
    // Out of the panel's splitter, which would go on placing it.
    if (g->parentWidget() != this) {
        const bool shown = g->isVisible();
        g->setParent(this, g->windowFlags());
        if (shown)
            g->show();
    }
    g->setGeometry(over);
}

void TmedianXform::ActionDifExecute()
{
    // Adds the anomaly of section 1 against section 2 as a new section, built in the scratch grids
    // that AddSection takes over.
    TPseudoMForm *s1 = Pseudos[1], *s2 = Pseudos[2];
    if (!s1 || !s2)
        return;
    EnsureTmpProfs();
    CalculateAnomaly(*s1->ProfS_Raw, *s2->ProfS_Raw, s1->nVESsect, s1->nABsect, *Vari.ProfTMP);
    Fillprof_lin(*Vari.ProfTMP, *Vari.ProfTmp_2, s1->ABsect, s1->MNsect, s1->Pksect, s1->nABsect, s1->nVESsect);
    const int before = nWindows;
    AddSection(ActionDif->text(), Vari.ProfTMP, Vari.ProfTmp_2, s1->ABsect, s1->MNsect, s1->Pksect, s1->nVESsect,
               s1->nABsect, false);
    // AddSection refused (eight sections), so there is no new section to title.
    if (nWindows == before)
        return;
    TPseudoMForm *s = Pseudos[nWindows];
    const QString hint = caption(1) + QStringLiteral("-") + caption(2);
    s->setToolTip(hint);
    s->PaintBox->setToolTip(hint);
    // With a common x range, the anomaly uses the source's x limits so the sections line up.
    if (SectGlobals.KeyCommonX) {
        s->MaxX = s1->MaxX;
        s->MinX = s1->MinX;
    }
    s->Repaint();
}

void TmedianXform::CalculateAvr(int nSourceProf)
{
    // Needs sections 1–3 and an existing source place; source 1 is the measured data, and source 4
    // (from "New 1D") is the smoothed data.
    if (nWindows < 3 || nSourceProf < 1 || nSourceProf > nWindows || !Pseudos[nSourceProf])
        return;
    if (vectAvr_.rows() == 0)
        vectAvr_ = newVectAvr();
    TPseudoMForm *src = Pseudos[nSourceProf], *s1 = Pseudos[1], *s2 = Pseudos[2], *s3 = Pseudos[3];
    ::CalculateAvr(*src->ProfS_Raw, src->Pksect, src->nVESsect, src->nABsect, Segments, Key1D, WindowWidth1d,
                   vectAvr_, *s2->ProfS_Raw);
    // Section 2 now holds the 1D part of the source, and section 3 becomes section 1 minus that
    // part through CalculateAnomaly.
    CalculateAnomaly(*s1->ProfS_Raw, *s2->ProfS_Raw, s1->nVESsect, s1->nABsect, *s3->ProfS_Raw);
    // The 1D part is redrawn without a new colour range; the anomaly is drawn linear with its own
    // range.
    rebuildDisplay(2, false, false);
    rebuildDisplay(3, true, true);
    // Effects found on the old anomaly would no longer match it, so they are cleared and found
    // again.
    if (ActionPeff->isChecked()) {
        ResetEffects();
        ActionPeffExecute();
    }
    repaintSections();
}

void TmedianXform::ActionPeffExecute()
{
    // Effects are found on the anomaly, so nothing happens before section 3 exists.
    TPseudoMForm *s3 = nWindows >= 3 ? Pseudos[3] : nullptr;
    if (!s3)
        return;
    Channels.FindEffects(*s3->ProfS_Raw, s3->nVESsect, s3->nABsect);
    if (GraphForm)
        for (int k = 1; k <= Channels.nLines && k <= TGraphForm::nLineMax; ++k) {
            QList<QPointF> pts;
            // Each effect point is an (x, value) pair and becomes a point of series k; lines
            // beyond the chart's nLineMax are not drawn.
            for (const auto &[x, v] : Channels.EffectPoints(k))
                pts.append(QPointF(x, v));
            GraphForm->Serie[k]->replace(pts);
        }
    // Title, for example "Src - 1D - P&C effects", naming the sections the anomaly came from and
    // the effect chart.
    const QString c = caption(1) + QStringLiteral(" - ") + caption(2) + QStringLiteral(" - ") +
                      (GraphForm ? GraphForm->windowTitle() : QStringLiteral("P&C effects"));
    s3->setWindowTitle(c);
    s3->setToolTip(c);
    rebuildDisplay(3, true, true);
    s3->Repaint();
    // The check mark means "effects found": SmoothCalcClick refuses without it, and ResetEffects
    // clears it.
    ActionPeff->setChecked(true);
}

void TmedianXform::ResetEffects()
{
    // The titles drop the effect chart's name again, leaving "Src - 1D" for section 3.
    Channels.ResetEffects();
    if (GraphForm)
        for (int k = 1; k <= Channels.nLines && k <= TGraphForm::nLineMax; ++k)
            GraphForm->Serie[k]->clear();
    if (nWindows >= 3 && Pseudos[3]) {
        const QString c = caption(1) + QStringLiteral(" - ") + caption(2);
        Pseudos[3]->setWindowTitle(c);
        Pseudos[3]->setToolTip(c);
    }
    ActionPeff->setChecked(false);
}

// ------------------------------------------------------------ handlers

void TmedianXform::SmoothCalcClick()
{
    // Smoothing works on the found effects, so it refuses until "Find P&C again" has run and
    // section 3 exists.
    if (!ActionPeff->isChecked() || nWindows < 3)
        return;
    SaveBitBtn->setEnabled(true);
    // At the first call, with exactly three sections, this makes section 4, the smoothed chart and
    // sections 5 and 6.
    if (nWindows == 3) {
        EnsureTmpProfs();
        TPseudoMForm *s1 = Pseudos[1], *s3 = Pseudos[3];
        *Vari.ProfTMP = *s1->ProfS_Raw;
        *Vari.ProfTmp_2 = *s1->ProfS_Raw;
        AddSection(QStringLiteral("Smoothed"), Vari.ProfTMP, Vari.ProfTmp_2, s1->ABsect, s1->MNsect, s1->Pksect,
                   s1->nVESsect, s1->nABsect, true);

        // Parented to the dialog, unlike the effect chart, and deleted in FormClose.
        GraphSform = new TGraphForm(this);
        GraphSform->setObjectName(QStringLiteral("GraphSform"));
        Action_GraphS->setChecked(true);
        Action_GraphS->setText(
            QString::fromLatin1(SmoothedChartCaption).replace(QLatin1Char('&'), QStringLiteral("&&")));
        Action_GraphS->setVisible(true);
        GraphSform->Tag = SmoothedChartTag;
        GraphSform->ClearChart();
        GraphSform->setWindowTitle(QString::fromLatin1(SmoothedChartCaption));
        for (int k = 1; k <= Channels.nLines && k <= TGraphForm::nLineMax; ++k) {
            GraphSform->Serie[k]->clear();
            // Series names follow the effect chart, so both charts label each channel alike.
            GraphSform->Serie[k]->setName(GraphForm ? GraphForm->Serie[k]->name() : qs(Channels.Title(k)));
            GraphSform->AddSerie(k);
        }
        GraphSform->SetFloatPanels(Panel, Panel1);
        TGraphForm *gs = GraphSform;
        connect(gs, &TGraphForm::chartClosed, this, [this] { Action_GraphS->setChecked(false); });
        connect(gs, &QDockWidget::topLevelChanged, this, [this, gs](bool floating) { chartFloated(gs, floating); });
        dockAtBottom(GraphSform, Panel1);

        // Sections 5 and 6 both start as copies of the anomaly, with the source's geometry.
        for (const char *t : {"Smoothed R", "Removed part"}) {
            *Vari.ProfTMP = *s3->ProfS_Raw;
            *Vari.ProfTmp_2 = *s3->ProfS_Raw;
            AddSection(QString::fromLatin1(t), Vari.ProfTMP, Vari.ProfTmp_2, s1->ABsect, s1->MNsect, s1->Pksect,
                       s1->nVESsect, s1->nABsect, false);
        }
    }
    // Fewer than six sections means an AddSection was refused, and the rest of the computation
    // needs places 4–6.
    if (nWindows < 6)
        return;
    Go_1D->setEnabled(true);

    // The smoothed chart's left axis: the effect chart's range.
    if (GraphSform) {
        if (GraphForm) {
            GraphForm->Rescale();
            GraphSform->SetLeftAutomatic(false);
            // The smoothed chart's left axis is fixed to the effect chart's range, so the two
            // charts compare on the same scale.
            GraphSform->AxisY->setRange(GraphForm->AxisY->min(), GraphForm->AxisY->max());
            GraphSform->AxisY->setTickCount(GraphForm->AxisY->tickCount());
        }
    }
    const int WC = TrackBarC->value(), WP = TrackBarP->value(), WX = TrackBarX->value(), WY = TrackBarY->value();
    // Method index 0 is "Median" for C and P; the widths are the slider values, for example C 7
    // and P 5.
    Channels.SmoothEffects(MethodGroupC->ItemIndex() == 0, WC, MethodGroupP->ItemIndex() == 0, WP);
    if (GraphSform)
        for (int k = std::min(Channels.nLines, TGraphForm::nLineMax); k >= 1; --k) {
            QList<QPointF> pts;
            for (const auto &[x, v] : Channels.SmoothedPoints(k))
                pts.append(QPointF(x, v));
            GraphSform->Serie[k]->replace(pts);
        }

    TPseudoMForm *s1 = Pseudos[1], *s2 = Pseudos[2], *s3 = Pseudos[3], *s4 = Pseudos[4], *s5 = Pseudos[5],
                 *s6 = Pseudos[6];
    // The residual (section 3) is smoothed into section 5 over a WX by WY window; AreaGroupR item
    // 1 is "Cross", otherwise a rectangle.
    SmoothResidual(*s1->ProfS_Raw, *s3->ProfS_Raw, s1->nVESsect, s1->nABsect, WX, WY, MethodGroupR->ItemIndex() == 0,
                   AreaGroupR->ItemIndex() == 1, *s5->ProfS_Raw);
    rebuildDisplay(5, true, true);
    s5->Repaint();
    // Channels rebuilds section 4 and section 6 from the source, the 1D part and the smoothed
    // residual.
    Channels.Rebuild(*s1->ProfS_Raw, *s2->ProfS_Raw, *s5->ProfS_Raw, s1->nVESsect, s1->nABsect, *s4->ProfS_Raw,
                     *s6->ProfS_Raw);
    rebuildDisplay(4, false, false);   // its colour range stays
    s4->Repaint();
    rebuildDisplay(6, true, true);
    s6->Repaint();
}

void TmedianXform::Go_Click()
{
    // Recomputes the 1D part from the measured source with the current method and width.
    CalculateAvr(1);
    if (Key1D == meanwindow && nWindows >= 2) {
        Pseudos[1]->Repaint();
        Pseudos[2]->Repaint();
    }
}

void TmedianXform::Go_1DClick()
{
    // Recomputes the 1D part from the smoothed section 4 and then smooths again, so sections 2
    // onward follow the smoothed data.
    if (nWindows < 4)
        return;
    CalculateAvr(4);
    SmoothCalcClick();
}

void TmedianXform::RadioGroupAvrClick()
{
    // Item 2, "Mean in window", is the one mode that uses the width bar.
    const int i = RadioGroupAvr->ItemIndex();
    TrackBarAvr->setEnabled(i == 2);
    LabelAvr->setEnabled(i == 2);
    // An index outside 0..2, such as -1 with nothing checked, leaves Key1D as it was.
    if (i >= 0 && i <= 2)
        Key1D = static_cast<tKey1D>(i);
    repaintSections();   // boundaries shown or not
}

void TmedianXform::TrackBarAvrChange()
{
    LabelAvr->setText(QStringLiteral(" Window with =  %1").arg(TrackBarAvr->value()));
    // Only stored; it takes effect at the next CalculateAvr.
    WindowWidth1d = TrackBarAvr->value();
}

void TmedianXform::TrackBarCChange()
{
    LabelWC->setText(QStringLiteral(" Window with =  %1").arg(TrackBarC->value()));
}

void TmedianXform::TrackBarPChange()
{
    LabelWP->setText(QStringLiteral(" Window with =  %1").arg(TrackBarP->value()));
}

void TmedianXform::TrackBarXChange()
{
    // Shows both window dimensions, for example "dX=5;  dY=1".
    LabelRw->setText(QStringLiteral("dX=%1;  dY=%2").arg(TrackBarX->value()).arg(TrackBarY->value()));
}

void TmedianXform::Action1Execute(int Tag)
{
    // Only places 1–7 have toggles; other tags and empty places do nothing.
    if (Tag < 1 || Tag > nWindows || Tag > 7 || !Pseudos[Tag])
        return;
    TPseudoMForm *s = Pseudos[Tag];
    // Checked means shown before the click (see build), so a visible section is hidden; in every
    // other case it is docked again.
    if (Actions[Tag]->isChecked() && s->isVisible()) {
        s->close();   // hidden; its close clears the check mark
        return;
    }
    dockAtBottom(s, Tag > 3 ? Panel1 : Panel);   // its show sets the check mark
    Actions[Tag]->setChecked(true);
}

void TmedianXform::Action_GraphExecute()
{
    if (!GraphForm)
        return;
    // Hiding the chart while effects are found clears them and recomputes, so section 3 shows the
    // plain anomaly; showing it finds the effects again.
    if (Action_Graph->isChecked()) {
        GraphForm->hide();
        Action_Graph->setChecked(false);
        if (ActionPeff->isChecked()) {
            ResetEffects();
            CalculateAvr(1);   // section 3 shows the plain anomaly
        }
    } else {
        dockAtBottom(GraphForm, Panel);
        Action_Graph->setChecked(true);
        ActionPeffExecute();
    }
}

void TmedianXform::Action_GraphSExecute()
{
    if (!GraphSform)
        return;
    // Only hides or re-docks the smoothed chart; its data stay.
    if (Action_GraphS->isChecked()) {
        GraphSform->hide();
        Action_GraphS->setChecked(false);
    } else {
        dockAtBottom(GraphSform, Panel1);
        Action_GraphS->setChecked(true);
    }
}

void TmedianXform::ActionOptionExecute()
{
    // The options dialog applies to the sections held here and to Panel's font.
    ChangeSectionOptions(Panel, Pseudos, nWindows);
}

void TmedianXform::ActionCloseExecute()
{
    // A visible window closes through done, which runs FormClose; a hidden one is cleared
    // directly.
    if (isVisible())
        close();   // through done: FormClose
    else
        FormClose();
}

void TmedianXform::SaveBitBtnClick()
{
    // Needs the smoothed section 4 and the reading-number map that ties its cells to readings.
    if (nWindows < 4 || !Pseudos[4] || !DataNumb)
        return;
    const TPseudoMForm *s4 = Pseudos[4];
    // Writes section 4's values into the readings that DataNumb gives for each cell.
    ReplaceResistivity(*s4->ProfS_Raw, *DataNumb, s4->nVESsect, s4->nABsect);
    // The table views are refreshed and marked modified, since the readings have changed.
    views().badCountChanged();
    views().headerRefresh();
    views().arrayViewResize();
    views().tableShow();
    views().setModified(true);
    // One replace per smoothing: the button stays off until the next "Smooth", and the window
    // closes.
    SaveBitBtn->setEnabled(false);
    ActionCloseExecute();
}

void TmedianXform::FormShow()
{
    // Each show starts on the "Decomposition" tab with "New 1D" off.
    Channels.keyInvOder = true;
    PageControl->setCurrentWidget(TabDecomposition);
    Go_1D->setEnabled(false);
    // One colour range for the logarithmic sections.
    if (nWindows >= 1 && Pseudos[1]) {
        // The shared colour range of the sections goes into the global section settings used for
        // drawing.
        const auto [A, B] = ShareSectionRanges(Pseudos, nWindows);
        SectGlobals.max = A;
        SectGlobals.Min = B;
    }
    // P-effect is shown only when there are segments, and C-effect only when there are more lines
    // than segments; with nSegments 0, only C and Residual stay.
    PageControl2->setTabVisible(PageControl2->indexOf(TabP), nSegments != 0);
    PageControl2->setTabVisible(PageControl2->indexOf(TabC), Channels.nLines != nSegments);
    // The first visible tab is selected, so a hidden P or C tab is never the current one.
    for (int i = 0; i < PageControl2->count(); ++i)
        if (PageControl2->isTabVisible(i)) {
            PageControl2->setCurrentIndex(i);
            break;
        }
    FormResize();
    repaintSections();
}

void TmedianXform::FormResize()
{
    // Splits the width in half less the handle: width 1000 with handle 4 gives 500 and 496.
    const int w = Splitter->width(), h = Splitter->handleWidth();
    const int left = w / 2;
    if (w > 0)
        Splitter->setSizes({left, std::max(0, w - left - h)});
}

void TmedianXform::FormClose()
{
    // Closing sections and charts can bring the window back here (done, chart signals), so a call
    // already running returns at once.
    if (closing_)
        return;
    closing_ = true;
    if (SegmentFilterLink == this)
        SegmentFilterLink = nullptr;
    // The smoothed chart goes, and its button with it.
    if (GraphSform) {
        // The smoothed chart is made anew by the next first "Smooth".
        delete GraphSform;
        GraphSform = nullptr;
    }
    Action_GraphS->setVisible(false);
    Action_GraphS->setChecked(false);
    // The effect chart stays for the next opening; it leaves the panel.
    if (GraphForm && (GraphForm->parentWidget() == Panel || GraphForm->parentWidget() == this)) {
        disconnect(GraphForm, nullptr, this, nullptr);
        GraphForm->hide();
        GraphForm->setFloating(false);
        GraphForm->setParent(nullptr);
    }
    // The sections and their toggles go together, so Actions no longer refers to any freed
    // section.
    closeSections(Pseudos, Actions, nWindows);
    // Effects and the replace button are reset, so the next opening starts unsmoothed.
    ActionPeff->setChecked(false);
    SaveBitBtn->setEnabled(false);
    closing_ = false;
}

void TmedianXform::showEvent(QShowEvent *e)
{
    // FormShow runs after Qt's own show handling and inside guarded.
    QDialog::showEvent(e);
    guarded([this] { FormShow(); });
}

void TmedianXform::resizeEvent(QResizeEvent *e)
{
    // Keeps the two splitter halves equal as the window resizes.
    QDialog::resizeEvent(e);
    FormResize();
}

bool TmedianXform::eventFilter(QObject *o, QEvent *e)
{
    // The splitter has its new width only once the layout has run.
    if (o == Splitter && e->type() == QEvent::Resize)
        FormResize();
    return QDialog::eventFilter(o, e);
}

void TmedianXform::done(int r)
{
    // Every way of closing (Close, the title bar, exec returning) frees the sections before the
    // dialog closes.
    guarded([this] { FormClose(); });
    QDialog::done(r);
}

// ------------------------------------------------------------ the link

bool TmedianXform::MeanWindow() const { return Key1D == meanwindow; }

void TmedianXform::Add_Avr(int c)
{
    // In "Mean in window" mode segments are not used, so a boundary request is ignored.
    if (Key1D == meanwindow)
        return;
    // The 1D part is recomputed only when the segments changed; the sections are repainted either
    // way.
    if (::Add_Avr(Segments, c))
        CalculateAvr(1);
    repaintSections();
}

int TmedianXform::iAvr(int i) const
{
    // Boundary i of the segments, or 0 for any i outside 0..nAvr or beyond nAvrMax.
    return i >= 0 && i <= Segments.nAvr && i <= nAvrMax ? static_cast<int>(Segments.iAvr[i]) : 0;
}

QWidget *TmedianXform::SectionsPanel(int tag) const
{
    return tag > 3 ? static_cast<QWidget *>(Panel) : static_cast<QWidget *>(Panel1);
}

bool TmedianXform::Owns(const QWidget *section) const
{
    // True only for a non-null section held at one of the places 1..nWindows.
    for (int i = 1; i <= nWindows; ++i)
        if (Pseudos[i] == section)
            return section != nullptr;
    return false;
}

// ------------------------------------------------------------ settings

void TmedianXform::ReadOption(const IniFile &ini)
{
    // Loads the "Median" keys into the controls; missing keys give the defaults 15, 7, 5, 5 and 1.
    const std::string s = MedianSection;
    auto item = [&](TMedianChoiceGroup *g, const char *key) {
        const long v = ini.readInteger(s, key, 0);
        // A stored item outside the group's range, for example -1 or 3 for a two-item group,
        // becomes item 0.
        g->SetItemIndex(v >= 0 && v < g->Count() ? static_cast<int>(v) : 0);
    };
    auto pos = [&](QSlider *b, const char *key, long def) {
        const long v = ini.readInteger(s, key, def);
        // A stored width is clamped to the slider range: WindowX 20 becomes 11, and WindowY 0
        // becomes 1.
        b->setValue(static_cast<int>(std::clamp<long>(v, b->minimum(), b->maximum())));
    };
    item(RadioGroupAvr, "TypeWindow1d");
    pos(TrackBarAvr, "Window1d", 15);
    item(MethodGroupC, "TypeWindowC");
    pos(TrackBarC, "WindowC", 7);
    item(MethodGroupP, "TypeWindowP");
    pos(TrackBarP, "WindowP", 5);
    item(MethodGroupR, "TypeWindowR");
    item(AreaGroupR, "TypeAreaR");
    pos(TrackBarX, "WindowX", 5);
    pos(TrackBarY, "WindowY", 1);
    // As if chosen: the method and width in use follow, changed or not.
    RadioGroupAvrClick();
    TrackBarAvrChange();
    TrackBarCChange();
    TrackBarPChange();
    TrackBarXChange();
}

void TmedianXform::SaveOption(IniFile &ini) const
{
    // Writes the controls as they stand; an unchecked group is written as -1.
    const std::string s = MedianSection;
    ini.writeInteger(s, "TypeWindow1d", RadioGroupAvr->ItemIndex());
    ini.writeInteger(s, "Window1d", TrackBarAvr->value());
    ini.writeInteger(s, "TypeWindowC", MethodGroupC->ItemIndex());
    ini.writeInteger(s, "WindowC", TrackBarC->value());
    ini.writeInteger(s, "TypeWindowP", MethodGroupP->ItemIndex());
    ini.writeInteger(s, "WindowP", TrackBarP->value());
    ini.writeInteger(s, "TypeWindowR", MethodGroupR->ItemIndex());
    ini.writeInteger(s, "TypeAreaR", AreaGroupR->ItemIndex());
    ini.writeInteger(s, "WindowX", TrackBarX->value());
    ini.writeInteger(s, "WindowY", TrackBarY->value());
}
