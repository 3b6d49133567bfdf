/*
 * Smooths IP sections. Section 1 holds the data given to Open. Smooth creates sections 2
 * ("Smoothed") and 3 ("Removed part") the first time and refills them on later runs, using a
 * rectangle or cross window of dX by dY and a median or a mean. Replace writes the smoothed cells
 * back through ReplaceChargeability, using the shared data-number map, and tells the data set's
 * views. TmedianMultiIPform reuses the layout without settings of its own, adds a time selector
 * that rebuilds section 1 for one IP window, and replaces all times at once through
 * MultiTimeReplace. The destructor clears medianIPform and medianMultiIPform when they point to
 * the window being destroyed.
 */
#include "table/ui/medianIPform.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSlider>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "datamodel/Grid.h"
#include "datamodel/IPwindows.h"
#include "datamodel/Notify.h"
#include "datamodel/SettingsSections.h"
#include "platform/IniFile.h"
#include "platform/Prompter.h"
#include "table/ipchart.h"
#include "table/median.h"
#include "table/medianfilter.h"
#include "table/ui/MedianSections.h"
#include "views/SectionOptions.h"
#include "views/ui/SectionOptionDlg.h"
#include "views/ui/SectionSet.h"

TmedianIPform *medianIPform = nullptr;
TmedianMultiIPform *medianMultiIPform = nullptr;

namespace {

// Name of the settings section that holds the method, area type and window size.
const char *const MedianIPSection = "MedianIP";

QString qs(const std::string &s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }

// A radio group of the given items, the first one chosen.
QGroupBox *radioGroup(QWidget *parent, const char *name, const QString &caption, const QString &hint,
                      const QStringList &items, QButtonGroup *&buttons)
{
    auto *g = new QGroupBox(caption, parent);
    g->setObjectName(QLatin1String(name));
    g->setToolTip(hint);
    auto *lay = new QVBoxLayout(g);
    lay->setContentsMargins(6, 2, 6, 2);
    lay->setSpacing(0);
    buttons = new QButtonGroup(g);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], g);
        buttons->addButton(b, i);
        lay->addWidget(b);
    }
    // items must not be empty, because button(0) would then be null. The first item starts
    // checked, so checkedId is 0 until the user chooses.
    buttons->button(0)->setChecked(true);
    return g;
}

// An id with no button leaves the current choice unchanged.
void choose(QButtonGroup *g, long item)
{
    if (QAbstractButton *b = g->button(static_cast<int>(item)))
        b->setChecked(true);
}

} // namespace

// ------------------------------------------------------------ TmedianIPform

TmedianIPform::TmedianIPform(QWidget *parent) : TmedianIPform(parent, true) {}

// ownSettings is false for the multi-time form, so only the single form registers the MedianIP
// section and restores it on destruction.
TmedianIPform::TmedianIPform(QWidget *parent, bool ownSettings)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      DataNumb(newDataNumb()), ownSettings_(ownSettings)
{
    setObjectName(QStringLiteral("medianIPform"));
    setWindowTitle(QStringLiteral("Median filtering for IP data"));
    build();
    if (ownSettings_) {
        tSettingsSection sec;
        sec.name = MedianIPSection;
        sec.order = 20;
        // The read and save hooks capture this; the destructor removes them by restoring the
        // default section.
        sec.read = [this](const IniFile &ini) { ReadOption(ini); };
        sec.save = [this](IniFile &ini) { SaveOption(ini); };
        registerSettingsSection(sec);
    }
}

TmedianIPform::~TmedianIPform()
{
    // The filter is removed before the sections close, so resize events during teardown no longer
    // reach PanelResize.
    Panel->removeEventFilter(this);
    FormClose();
    if (ownSettings_)
        restoreDefaultSettingsSection(MedianIPSection);
    if (medianIPform == this)
        medianIPform = nullptr;
    if (medianMultiIPform == this)
        medianMultiIPform = nullptr;
}

void TmedianIPform::build()
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *top = new QVBoxLayout(Panel1);
    top->setContentsMargins(2, 2, 2, 2);
    top->setSpacing(2);

    ToolBar1 = new QToolBar(Panel1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ActionOption = new QAction(QStringLiteral("&Options"), this);
    ActionOption->setObjectName(QStringLiteral("ActionOption"));
    ActionClose = new QAction(QStringLiteral("&Close"), this);
    ActionClose->setObjectName(QStringLiteral("ActionClose"));
    ActionClose->setToolTip(QStringLiteral("Close window"));
    ToolBar1->addAction(ActionOption);
    ToolBar1->addAction(ActionClose);
    ToolBar1->addSeparator();
    // Actions are numbered from 1. Action i toggles section i through Action1Execute.
    for (int i = 1; i <= nActions; ++i) {
        QAction *a = newSectionAction(this, i);
        a->setObjectName(QStringLiteral("Action%1").arg(i));
        ToolBar1->addAction(a);
        Actions[i] = a;
        connect(a, &QAction::triggered, this, [this, i](bool) { guarded([this, i] { Action1Execute(i); }); });
    }
    top->addWidget(ToolBar1);

    controlsRow_ = new QWidget(Panel1);
    auto *row = new QHBoxLayout(controlsRow_);
    row->setContentsMargins(0, 0, 0, 0);

    auto *buttons = new QVBoxLayout;
    BitBtn2 = new QPushButton(QStringLiteral("Smooth"), controlsRow_);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setToolTip(QStringLiteral("Smoothing of IP data"));
    BitBtn2->setDefault(true);
    BitBtn2->setAutoDefault(true);
    SaveBitBtn = new QPushButton(QStringLiteral("Replace original data"), controlsRow_);
    SaveBitBtn->setObjectName(QStringLiteral("SaveBitBtn"));
    SaveBitBtn->setToolTip(QStringLiteral("Save smoothed IP data"));
    SaveBitBtn->setAutoDefault(false);
    SaveBitBtn->setEnabled(false);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(SaveBitBtn);
    buttons->addStretch(1);
    row->addLayout(buttons);

    AreaGroupR = radioGroup(controlsRow_, "AreaGroupR", QStringLiteral("Area type"), QStringLiteral("Type of area"),
                            {QStringLiteral("Rectangle"), QStringLiteral("Cross")}, AreaButtons);
    MethodGroupR = radioGroup(controlsRow_, "MethodGroupR", QStringLiteral("Method"), QStringLiteral("Smooth method"),
                              {QStringLiteral("Median"), QStringLiteral("Mean")}, MethodButtons);
    row->addWidget(AreaGroupR, 0, Qt::AlignTop);
    row->addWidget(MethodGroupR, 0, Qt::AlignTop);

    auto *bars = new QVBoxLayout;
    TrackBarX = new QSlider(Qt::Horizontal, controlsRow_);
    TrackBarX->setObjectName(QStringLiteral("TrackBarX"));
    TrackBarX->setToolTip(QStringLiteral("Change window width"));
    // The X range 1..15 and the Y range 1..9 match the clamps applied in ReadOption.
    TrackBarX->setRange(1, 15);
    TrackBarX->setValue(5);
    TrackBarX->setPageStep(1);
    TrackBarX->setTickPosition(QSlider::TicksBelow);
    TrackBarX->setTickInterval(1);
    TrackBarX->setMinimumWidth(150);
    // The initial text matches the initial slider values 5 and 1; labelFollowsBars keeps it
    // current afterward.
    LabelRw = new QLabel(QStringLiteral("dX=5;   dY=1"), controlsRow_);
    LabelRw->setObjectName(QStringLiteral("LabelRw"));
    bars->addWidget(TrackBarX);
    bars->addWidget(LabelRw);
    bars->addStretch(1);
    row->addLayout(bars);

    TrackBarY = new QSlider(Qt::Vertical, controlsRow_);
    TrackBarY->setObjectName(QStringLiteral("TrackBarY"));
    TrackBarY->setToolTip(QStringLiteral("Change window hight"));
    TrackBarY->setRange(1, 9);
    TrackBarY->setValue(1);
    TrackBarY->setPageStep(1);
    TrackBarY->setInvertedAppearance(true);   // 1 at the top
    TrackBarY->setTickPosition(QSlider::TicksRight);
    TrackBarY->setTickInterval(1);
    TrackBarY->setFixedHeight(80);
    row->addWidget(TrackBarY, 0, Qt::AlignTop);
    row->addStretch(1);
    top->addWidget(controlsRow_);
    lay->addWidget(Panel1);

    // Panel holds the section widgets. Its resize events are filtered so the shown sections can
    // share the height again.
    Panel = newSectionColumn(this, "Panel");
    Panel->installEventFilter(this);
    lay->addWidget(Panel, 1);

    connect(TrackBarX, &QSlider::valueChanged, this, [this] { labelFollowsBars(); });
    connect(TrackBarY, &QSlider::valueChanged, this, [this] { labelFollowsBars(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { guarded([this] { SmoothCalcClick(); }); });
    connect(SaveBitBtn, &QPushButton::clicked, this, [this] { guarded([this] { SaveBitBtnClick(); }); });
    connect(ActionOption, &QAction::triggered, this, [this] { guarded([this] { ActionOptionExecute(); }); });
    connect(ActionClose, &QAction::triggered, this, [this] { close(); });
}

void TmedianIPform::labelFollowsBars()
{
    LabelRw->setText(QStringLiteral("dX=%1;  dY=%2").arg(TrackBarX->value()).arg(TrackBarY->value()));
}

// Only std::exception is caught and shown in a critical box with the window title; other
// exceptions propagate.
void TmedianIPform::guarded(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        QMessageBox::critical(this, windowTitle(), QString::fromLocal8Bit(e.what()));
    }
}

long TmedianIPform::WindowX() const { return TrackBarX->value(); }
long TmedianIPform::WindowY() const { return TrackBarY->value(); }
// Mean is chosen only for id 1. Id 0, or -1 when nothing is checked, means median. Cross likewise
// needs id 1.
bool TmedianIPform::ByMedian() const { return MethodButtons->checkedId() != 1; }
bool TmedianIPform::Cross() const { return AreaButtons->checkedId() == 1; }

// Valid section numbers are 1..nWindows; any other number gives null.
TPseudoMForm *TmedianIPform::section(int i) const { return i >= 1 && i <= nWindows ? Pseudos[i] : nullptr; }

tDataNumb &TmedianIPform::SharedDataNumb()
{
    // The map belongs to medianIPform when that window exists, so the multi-time form works on the
    // single form's map. A missing map is created on first use.
    TmedianIPform *owner = medianIPform ? medianIPform : this;
    if (!owner->DataNumb)
        owner->DataNumb = newDataNumb();
    return *owner->DataNumb;
}

// ------------------------------------------------------------ opening

void TmedianIPform::Open(const std::string &name, long k, bool trackY, bool modal)
{
    // Reopening closes the sections left from before, so section 1 is always the data given now.
    if (nWindows > 0)
        FormClose();   // still open from before: start anew
    // The data-number map is copied from the data set, when it has one, so Replace writes to the
    // right readings.
    if (Vari.DataNumb)
        SharedDataNumb() = *Vari.DataNumb;
    ListItem = k;
    TrackBarY->setVisible(trackY);
    SaveBitBtn->setEnabled(false);
    // The temporary grids must exist before they are handed to section 1.
    EnsureTmpProfs();
    Panel->setFont(SectControls.Font);
    AddSection(qs(name), Vari.ProfTMP, Vari.ProfTmp_2, Vari.ABtmp, Vari.MNtmp, Vari.PkTMP,
               static_cast<int>(Vari.nVESTMP), static_cast<int>(Vari.nABTMP), false);
    // Clears the minimized and full-screen states and maximizes, keeping the other state flags.
    setWindowState((windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen)) | Qt::WindowMaximized);
    // A modal open blocks in exec until the dialog ends in done, which closes the sections.
    if (modal) {
        exec();
    } else {
        show();
    }
}

// ------------------------------------------------------------ sections

void TmedianIPform::dockSection(int i)
{
    dockSectionAtBottom(Pseudos[i], Panel);
    layoutSections();
}

void TmedianIPform::AddSection(const QString &Title, pProf &Prof, pProf &Prof_raw, const tABf &AB, const tABf &MN,
                               const tPK &PK, int nVES, int nAB, bool KeyRok)
{
    if (nWindows >= FullAt)
        return;   // the caller keeps its grids
    // Section numbers start at 1, matching the Actions and Pseudos indexes.
    const int i = ++nWindows;
    auto *s = new TPseudoMForm(Panel);
    Pseudos[i] = s;
    nameSection(s, i, Actions[i], Title);
    s->setToolTip(Title);
    s->Font = Panel->font();
    // Takes both blocks; the caller's pointers receive fresh ones.
    s->InitProf(Prof, Prof_raw, nVES, nAB, AB, MN, PK, KeyRok);
    s->PaintBox->setToolTip(Title);
    // Re-docking a section goes back through dockSection, so the heights are shared out again.
    s->DockBack = [this, i] { dockSection(i); };
    dockSection(i);
    showSectionAction(Actions[i], Title);
}

void TmedianIPform::CalculateSmooth()
{
    TPseudoMForm *src = section(1);
    // Nothing is smoothed without a source section that has measured cells.
    if (!src || !src->ProfS_Raw)
        return;
    SaveBitBtn->setEnabled(true);
    // The two result sections are created only while section 1 is alone; later runs reuse sections
    // 2 and 3.
    if (nWindows == 1) {
        // The results start as copies of the source's measured cells, with
        // the source's own lists.
        for (const char *title : {"Smoothed", "Removed part"}) {
            pProf a = newProf(), b = newProf();
            *a = *src->ProfS_Raw;
            *b = *src->ProfS_Raw;
            AddSection(QString::fromLatin1(title), a, b, src->ABsect, src->MNsect, src->Pksect, src->nVESsect,
                       src->nABsect, false);
            // Only the smoothed section takes over the source's value range. The removed part gets
            // its own range from MinMax after smoothing.
            if (nWindows == 2) {
                Pseudos[2]->MaxR = src->MaxR;
                Pseudos[2]->MinR = src->MinR;
            }
        }
    }
    // If the section limit stopped either result section from being created, nothing is
    // calculated.
    TPseudoMForm *sm = section(2), *rm = section(3);
    if (!sm || !rm)
        return;
    // The results follow the source's lists (a new IP window may differ).
    for (TPseudoMForm *r : {sm, rm}) {
        r->nVESsect = src->nVESsect;
        r->nABsect = src->nABsect;
        r->Pksect = src->Pksect;
        r->ABsect = src->ABsect;
        r->MNsect = src->MNsect;
    }
    ::CalculateSmooth(*src->ProfS_Raw, src->nVESsect, src->nABsect, WindowX(), WindowY(), ByMedian(), Cross(),
                      *sm->ProfS_Raw, *rm->ProfS_Raw);
}

void TmedianIPform::SmoothCalcClick()
{
    // CalculateSmooth fills the measured cells; this method then builds the shown grids and
    // repaints.
    CalculateSmooth();
    TPseudoMForm *sm = section(2), *rm = section(3);
    if (!sm || !rm)
        return;
    for (TPseudoMForm *r : {sm, rm}) {
        // The shown grid: the measured cells with their gaps filled.
        *r->ProfSect = *r->ProfS_Raw;
        Fillprof_lin(*r->ProfSect, *r->ProfS_Raw, r->ABsect, r->MNsect, r->Pksect, r->nABsect, r->nVESsect);
    }
    sm->Repaint();
    // The removed part is a signed difference, not a chargeability.
    rm->KeyIP = false;
    // The removed part's range is recomputed from its differences, while the smoothed section
    // keeps the source's range.
    rm->MinMax();
    rm->Repaint();
}

void TmedianIPform::SaveBitBtnClick()
{
    TPseudoMForm *sm = section(2);
    if (!sm || !sm->ProfS_Raw)
        return;
    // The smoothed measured cells replace the chargeabilities of the readings named by the shared
    // map.
    ReplaceChargeability(*sm->ProfS_Raw, SharedDataNumb(), sm->nVESsect, sm->nABsect);
    DataSetViews &v = views();
    // Every view that depends on the data is told: bad counts, header, array view size and the
    // table.
    emit v.badCountChanged();
    emit v.headerRefresh();
    emit v.arrayViewResize();
    emit v.tableShow();
    v.setModified(true);
    SaveBitBtn->setEnabled(false);
    // The replace button is disabled first; closing the dialog then ends in done, which closes the
    // sections.
    close();
}

void TmedianIPform::FormShow()
{
    TPseudoMForm *p1 = section(1);
    if (!p1)
        return;
    // All sections get a common range; hi and lo are that shared range.
    const auto [hi, lo] = ShareSectionRanges(Pseudos, nWindows);
    // The section options' range is a resistivity range: a chargeability
    // range (maybe 0 or below) never goes there.
    if (p1->KeyLogR && lo > 0 && lo < hi) {
        SectGlobals.Min = lo;
        SectGlobals.max = hi;
    }
    // Each existing section is repainted with the shared range.
    for (int i = 1; i <= nWindows; ++i)
        if (Pseudos[i])
            Pseudos[i]->Repaint();
}

void TmedianIPform::FormClose()
{
    closeSections(Pseudos, Actions, nWindows);
}

void TmedianIPform::done(int r)
{
    // The sections are closed inside guarded, so an exception is reported but cannot stop
    // QDialog::done from ending the dialog.
    guarded([this] { FormClose(); });
    QDialog::done(r);
}

void TmedianIPform::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous shows from the window system, such as a restore after minimizing, skip FormShow;
    // it runs only for show() or exec().
    if (!e->spontaneous())
        guarded([this] { FormShow(); });
}

void TmedianIPform::Action1Execute(int Tag)
{
    TPseudoMForm *s = section(Tag);
    if (!s)
        return;
    // Acts as a toggle: a visible section is closed, and a hidden one is docked again with its
    // action checked.
    if (!s->isHidden()) {
        s->FormClose();
        return;
    }
    dockSection(Tag);
    if (s->ConnectAction)
        s->ConnectAction->setChecked(true);
}

void TmedianIPform::PanelResize()
{
    // Heights are shared out again on resize only when all three sections exist.
    if (nWindows != 3)
        return;
    layoutSections();
}

void TmedianIPform::layoutSections()
{
    // inResize_ stops setSizes from re-entering through the resize event it can cause.
    if (inResize_)
        return;
    inResize_ = true;
    // The shown sections share the height, as when docked anew.
    QList<int> sizes;
    int shown = 0;
    for (int i = 0; i < Panel->count(); ++i)
        if (!Panel->widget(i)->isHidden())
            ++shown;
    // The height is split evenly among shown sections: 600 pixels with three shown gives 200 each,
    // and hidden sections get 0.
    const int each = shown > 0 ? Panel->height() / shown : 0;
    for (int i = 0; i < Panel->count(); ++i)
        sizes << (Panel->widget(i)->isHidden() ? 0 : each);
    if (shown > 0)
        Panel->setSizes(sizes);
    inResize_ = false;
}

bool TmedianIPform::eventFilter(QObject *o, QEvent *e)
{
    if (o == Panel && e->type() == QEvent::Resize)
        guarded([this] { PanelResize(); });
    // Returning the base result means the resize event is still delivered to Panel.
    return QDialog::eventFilter(o, e);
}

void TmedianIPform::ActionOptionExecute()
{
    ChangeSectionOptions(Panel, Pseudos, nWindows);
}

// ------------------------------------------------------------ settings

void TmedianIPform::ReadOption(const IniFile &ini)
{
    const std::string s = MedianIPSection;
    // Stored values are clamped to the valid ids and slider ranges. Note that WindowY defaults to
    // 3 here, while the slider starts at 1.
    choose(MethodButtons, std::clamp(ini.readInteger(s, "TypeWindowR", 0), 0L, 1L));
    choose(AreaButtons, std::clamp(ini.readInteger(s, "TypeAreaR", 0), 0L, 1L));
    TrackBarX->setValue(static_cast<int>(std::clamp(ini.readInteger(s, "WindowX", 5), 1L, 15L)));
    TrackBarY->setValue(static_cast<int>(std::clamp(ini.readInteger(s, "WindowY", 3), 1L, 9L)));
}

void TmedianIPform::SaveOption(IniFile &ini) const
{
    const std::string s = MedianIPSection;
    // Method and area are written with the same ids that ReadOption chooses.
    ini.writeInteger(s, "TypeWindowR", ByMedian() ? 0 : 1);
    ini.writeInteger(s, "TypeAreaR", Cross() ? 1 : 0);
    ini.writeInteger(s, "WindowX", TrackBarX->value());
    ini.writeInteger(s, "WindowY", TrackBarY->value());
}

// ------------------------------------------------------------ TmedianMultiIPform

TmedianMultiIPform::TmedianMultiIPform(QWidget *parent) : TmedianIPform(parent, false)
{
    setObjectName(QStringLiteral("medianMultiIPform"));
    setWindowTitle(QStringLiteral("Multi time IP filtering"));
    AreaGroupR->setTitle(QStringLiteral("Filter type"));
    SaveBitBtn->setToolTip(QStringLiteral("Save smoothed for all times IP data"));
    // The doubled ampersand shows a literal "&" instead of marking a shortcut.
    SaveBitBtn->setText(QStringLiteral("Smooth&&replace\nfor all times"));

    TimeGroup = new QGroupBox(QStringLiteral("Type selection"), controlsRow_);
    TimeGroup->setObjectName(QStringLiteral("TimeGroup"));
    TimeGroup->setToolTip(QStringLiteral("Show selected time"));
    new QGridLayout(TimeGroup);
    TimeButtons = new QButtonGroup(TimeGroup);
    // The controls row has the QHBoxLayout created in build.
    static_cast<QHBoxLayout *>(controlsRow_->layout())->addWidget(TimeGroup, 0, Qt::AlignTop);   // after the stretch: at the right edge
    connect(TimeButtons, &QButtonGroup::idClicked, this, [this](int id) { guarded([this, id] { TimeGroupClick(id); }); });

    // The table window's "Filtering IP time data" opens this window.
    connect(&views(), &DataSetViews::multiIPfilterRequested, this,
            [this](const std::string &name, long k, bool trackY) {
                // The lambda runs guarded at once, so capturing the signal's arguments by
                // reference is enough for the Open call.
                guarded([&] { Open(name, k, trackY, true); });
            });
}

// When no time is checked, index 0, "All", is used.
int TmedianMultiIPform::TimeIndex() const { return std::max(TimeButtons->checkedId(), 0); }

long TmedianMultiIPform::Item() const
{
    long k = ListItem;
    // A ListItem of -1 means the last file in FileList.
    if (k == -1)
        k = static_cast<long>(Vari.FileList.size()) - 1;
    return k;
}

bool TmedianMultiIPform::Gradient() const
{
    const long k = Item();
    // File indexes are 0-based and DataList is indexed from 1, hence k + 1.
    if (k < 0 || k >= Vari.nFiles)
        return false;
    // Gradient handling applies only when the file's KeyArray1 equals 8 and the asymmetry option
    // is Gradient2.
    return Vari.DataList[k + 1].KeyArray1 == 8 && Vari.Options.Asymmetrical == tAsymmetric::Gradient2;
}

void TmedianMultiIPform::fillTimeGroup()
{
    auto *grid = static_cast<QGridLayout *>(TimeGroup->layout());
    for (QAbstractButton *b : TimeButtons->buttons()) {
        TimeButtons->removeButton(b);
        delete b;
    }
    QStringList items{QStringLiteral("All")};
    // At most 100 times get a button, after the "All" button.
    const long n = std::clamp(Vari.nIPtimes, 0L, 100L);
    for (long i = 1; i <= n; ++i)
        items << qs(RealToStr(IPtimes[i]));
    // Filled column by column, as a radio group lays out its items.
    const int columns = n < 11 ? 4 : 5;
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], TimeGroup);
        TimeButtons->addButton(b, i);
        grid->addWidget(b, i % rows, i / rows);
    }
    // Button id 0 is "All" and id i is time i; "All" starts checked.
    TimeButtons->button(0)->setChecked(true);
}

void TmedianMultiIPform::FormShow()
{
    // After the shared repaint, the time buttons are rebuilt and smoothing runs, so the results
    // appear as soon as the window opens.
    TmedianIPform::FormShow();
    fillTimeGroup();
    SmoothCalcClick();
}

void TmedianMultiIPform::SmoothCalcClick()
{
    TmedianIPform::SmoothCalcClick();
    // Gradient data are smoothed per current pair: the sections of the
    // grid do not show what is replaced.
    const bool gradient = Gradient();
    // Sections 2 and 3 are closed for gradient data and re-docked through Action1Execute
    // otherwise.
    for (int i = 2; i <= 3; ++i)
        if (TPseudoMForm *s = section(i)) {
            if (gradient)
                s->FormClose();
            else if (s->isHidden())
                Action1Execute(i);
        }
}

void TmedianMultiIPform::TimeGroupClick(int index)
{
    // Nothing is rebuilt until the result sections exist.
    if (nWindows <= 1)
        return;
    const long k = Item();
    if (k < 0 || k >= Vari.nFiles)
        return;
    TPseudoMForm *src = section(1);
    if (!src)
        return;
    // The button id becomes the IP window number passed to CreateOrvi_prof; 0 stands for "All".
    const long w = std::max(index, 0);
    EnsureTmpProfs();
    // The temporary grids are rebuilt for file k and window w through the shared data-number map,
    // then copied into section 1.
    CreateOrvi_prof(*Vari.ProfTMP, *Vari.ProfTmp_2, Vari.KeyArray, static_cast<int>(k), Vari.ABtmp, Vari.MNtmp,
                    Vari.PkTMP, Vari.nABTMP, Vari.nVESTMP, true, true, w, 0, &SharedDataNumb());
    *src->ProfSect = *Vari.ProfTMP;
    *src->ProfS_Raw = *Vari.ProfTmp_2;
    // The counts are clamped to the section limits nVesMax and nABmax.
    src->nVESsect = static_cast<int>(std::clamp(Vari.nVESTMP, 0L, nVesMax));
    src->nABsect = static_cast<int>(std::clamp(Vari.nABTMP, 0L, nABmax));
    src->Pksect = Vari.PkTMP;
    src->ABsect = Vari.ABtmp;
    src->MNsect = Vari.MNtmp;
    src->MinMax();
    src->Repaint();
    if (TPseudoMForm *sm = section(2)) {
        // The smoothed section takes the new source range before smoothing runs again.
        sm->MaxR = src->MaxR;
        sm->MinR = src->MinR;
    }
    SmoothCalcClick();
}

void TmedianMultiIPform::SaveBitBtnClick()
{
    const long k = Item();
    if (k < 0 || k >= Vari.nFiles)
        return;
    std::string message;
    // On failure the message is shown and nothing else changes.
    if (!MultiTimeReplace(k, Gradient(), WindowX(), WindowY(), ByMedian(), Cross(), message)) {
        prompter().message(message);
        return;
    }
    // The filtered subset's global chargeability from its new window
    // values (the other subsets keep theirs): the decay chart does it over
    // its chosen windows.
    const tDataList dl = Vari.DataList[k + 1];
    const long first = dl.nData1, last = dl.NdataLst;
    // A listener to decayRecalculationRequested, presumably the decay chart, recalculates over its
    // chosen windows. Otherwise the recalculation happens here and the array view and table are
    // refreshed directly.
    if (views().followed(&DataSetViews::decayRecalculationRequested)) {
        emit views().decayRecalculationRequested(first, last);
    } else {
        const auto [from, to] = views().IPWindowRange;
        // The chosen window range is used only when both bounds are at least 1. Otherwise all
        // times are used, if there are any.
        if (from >= 1 && to >= 1)
            RecalculateGlobalChargeability(from, to, first, last);
        else if (Vari.nIPtimes > 0)
            RecalculateGlobalChargeability(1, Vari.nIPtimes, first, last);
        emit views().arrayViewResize();
        emit views().tableShow();
    }
    // The open file name changes to its smoothed form, and the data set is marked modified.
    emit views().openFileNameChanged(SmoothedFileName(views().OpenFileName));
    views().setModified(true);
    SaveBitBtn->setEnabled(false);
    Panel->show();
    close();
}
