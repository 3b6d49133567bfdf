/*
 * Shows pseudo-sections in their own windows. TSectXform keeps up to MaxNsect TPseudoForm sections
 * in slots 1..nWindows of Pseudos, with a toolbar action for each slot. Sections sit in two
 * splitter columns, and chargeability goes to the right column only when twoColumns() holds. The
 * D-transf and AmnB commands derive new sections and add them through AddSection; FormClose
 * empties every slot and resets nWindows to 0. TSmallSectXform has no toolbar and places itself
 * beside the array view. TSmallSectX_IPform adds a side panel with a check item per IP window and
 * a switch to exponential-fit sections, while TChooseForm picks the two sections of a difference.
 */
#include "views/ui/SectXform.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "datamodel/DerivedSections.h"
#include "datamodel/Notify.h"
#include "export/ui/Res2dInvCommands.h"
#include "ui/GuiCommon.h"
#include "ui/MainLink.h"
#include "ui/WindowPlace.h"
#include "views/Placement.h"
#include "views/SectionOptions.h"
#include "views/SectionRanges.h"
#include "views/ui/SectForm.h"
#include "views/ui/SectionOptionDlg.h"
#include "views/ui/SectionSet.h"

TSectXform *SectXform = nullptr;
TSmallSectXform *SmallSectXform = nullptr;
TSmallSectX_IPform *SmallSectX_IPform = nullptr;
TChooseForm *ChooseForm = nullptr;
// The 1-based slots of the last difference pair, kept between calls and replaced when the chooser
// is accepted.
int nA = 1, nB = 2;

namespace {

// When set, ShowModal fills the chooser lists and returns this function's verdict instead of
// running the dialog.
std::function<bool(TChooseForm &)> chooseAnswer;

constexpr int CollapseWidth = 32;   // Panel_IP narrower than this collapses
constexpr int LargeWidth = 900, LargeHeight = 600;   // client size the large window asks for
constexpr double LargeShare = 0.9;                    // of the work area, the modal large window's frame
constexpr int MinSectionHeight = 70;                // least height of an IP time section

// Searches the top-level widgets linearly and returns the first whose object name matches, or
// nullptr; it relies on the object names the constructors set.
QWidget *programWindow(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}

// The line above an IP window's strip that names its window time.
constexpr const char *StripTitleName = "StripTitle";

// Creates the title label lazily, only when on is true and the section has a box layout, and then
// only toggles it. The minimum height grows by the label's height while it shows, e.g. 70 + 18 =
// 88.
void labelStrip(TPseudoForm *s, bool on)
{
    // Direct children only, so a label of that name deeper inside the section is not taken.
    auto *l = s->findChild<QLabel *>(QLatin1String(StripTitleName), Qt::FindDirectChildrenOnly);
    if (!l) {
        auto *lay = qobject_cast<QBoxLayout *>(s->layout());
        if (!on || !lay)
            return;
        l = new QLabel(s);
        l->setObjectName(QLatin1String(StripTitleName));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        l->setContentsMargins(0, 1, 0, 0);
        l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Index 0 puts the title above the plot.
        lay->insertWidget(0, l);
    }
    l->setText(s->windowTitle() + QStringLiteral(" ms"));
    l->setVisible(on);
    s->setMinimumHeight(MinSectionHeight + (on ? l->sizeHint().height() : 0));
}

// The chargeability's unit as the chargeability legend shows it (the
// "[mV/V]" of "Etta_a, [mV/V]"), else the IP caption's in brackets.
QString chargeabilityUnit()
{
    const QString legend = gui::qs(SectControls.IPname);
    // The last '[' and ']' give the final bracket pair. For "Etta_a, [mV/V]" open is 8 and close
    // is 13, so mid(8, 6) is "[mV/V]"; close > open + 1 rejects an empty "[]".
    const qsizetype open = legend.lastIndexOf(QLatin1Char('[')), close = legend.lastIndexOf(QLatin1Char(']'));
    if (open >= 0 && close > open + 1)
        return legend.mid(open, close - open + 1);
    // The fallback drops the accelerator ampersands from the caption before bracketing it.
    QString unit = gui::qs(Vari.Options.IPcaption);
    unit.remove(QLatin1Char('&'));
    return QLatin1Char('[') + unit + QLatin1Char(']');
}

// The main window's chosen list item as a fill takes it (-1: none).
int chosenItem()
{
    const long k = views().ListItem;
    // An item outside 0..nFiles-1 counts as no choice.
    return k >= 0 && k < Vari.nFiles ? static_cast<int>(k) : -1;
}

// Gathers a section's grids and lists through get(), so the section keeps owning its blocks while
// a derivation reads them.
tSectionData sectionData(const TPseudoForm &s)
{
    tSectionData d;
    d.Prof = s.ProfSect.get();
    d.Raw = s.ProfS_Raw.get();
    d.AB = s.ABsect;
    d.MN = s.MNsect;
    d.PK = s.Pksect;
    d.nAB = s.nABsect;
    d.nVES = s.nVESsect;
    d.Kind = s.fSecType;
    return d;
}

} // namespace

// Used by tests to answer the chooser without a modal loop.
void setChooseAnswer(std::function<bool(TChooseForm &)> answer) { chooseAnswer = std::move(answer); }

// ------------------------------------------------------------ TSectXform

TSectXform::TSectXform(QWidget *parent) : QWidget(parent, Qt::Window)
{
    // programWindow and the placement code find this window by its object name.
    setObjectName(QStringLiteral("SectXform"));
    setWindowTitle(QStringLiteral("Pseudo-sections"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(14);
    setFont(f);
    resize(LargeWidth, LargeHeight);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *top = new QHBoxLayout(Panel1);
    top->setContentsMargins(2, 2, 2, 2);
    ToolBar1 = new QToolBar(Panel1);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    top->addWidget(ToolBar1, 1);

    ActionOption = new QAction(QStringLiteral("&Options"), this);
    ActionClose = new QAction(QStringLiteral("&Close"), this);
    auto *closeAll = new QAction(QStringLiteral("Close all"), this);
    auto *copy = new QAction(QStringLiteral("Copy"), this);
    ToolBar1->addAction(ActionOption);
    ToolBar1->addAction(ActionClose);
    ToolBar1->addAction(closeAll);
    ToolBar1->addAction(copy);
    ToolButtonOpt = qobject_cast<QToolButton *>(ToolBar1->widgetForAction(ActionOption));
    ToolButton1 = qobject_cast<QToolButton *>(ToolBar1->widgetForAction(ActionClose));
    ToolButtonCloseAll = qobject_cast<QToolButton *>(ToolBar1->widgetForAction(closeAll));
    ToolButton27 = qobject_cast<QToolButton *>(ToolBar1->widgetForAction(copy));
    ToolBar1->addSeparator();
    // One action per possible slot; each lambda captures its slot number, so slot i always calls
    // Action1Execute(i).
    for (int i = 1; i <= MaxNsect; ++i) {
        QAction *a = newSectionAction(this, i);
        ToolBar1->addAction(a);
        Actions[i] = a;
        Buttons[i] = qobject_cast<QToolButton *>(ToolBar1->widgetForAction(a));
        connect(a, &QAction::triggered, this, [this, i](bool) { guarded([this, i] { Action1Execute(i); }); });
    }
    ActionDif = new QAction(QStringLiteral("D-transf"), this);
    // Hidden until FormShow finds enough sections for a difference.
    ActionDif->setVisible(false);
    ToolBar1->addAction(ActionDif);
    ToolButtonD = qobject_cast<QToolButton *>(ToolBar1->widgetForAction(ActionDif));

    PanelAMNB = new QWidget(Panel1);
    PanelAMNB->setObjectName(QStringLiteral("PanelAMNB"));
    auto *amnb = new QHBoxLayout(PanelAMNB);
    amnb->setContentsMargins(0, 0, 0, 0);
    ActionAmnB = new QAction(QStringLiteral("AmnB"), this);
    AMNBbt = new QToolButton(PanelAMNB);
    AMNBbt->setDefaultAction(ActionAmnB);
    MeanBox = new QCheckBox(QStringLiteral("Mean only"), PanelAMNB);
    MeanBox->setChecked(true);
    amnb->addWidget(AMNBbt);
    amnb->addWidget(MeanBox);
    // Hidden until FormShow finds exactly two combinable data sets.
    PanelAMNB->setVisible(false);
    top->addWidget(PanelAMNB, 0, Qt::AlignRight);
    lay->addWidget(Panel1);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(3);
    Panel = newSectionColumn(Splitter1, "Panel");
    Panel_IP = newSectionColumn(Splitter1, "Panel_IP");
    Splitter1->addWidget(Panel);
    Splitter1->addWidget(Panel_IP);
    // The left column never collapses; the right one may shrink to 0, which FormResize keeps and
    // SectionsPicture trims.
    Splitter1->setCollapsible(0, false);
    Splitter1->setCollapsible(1, true);
    lay->addWidget(Splitter1, 1);
    connect(Splitter1, &QSplitter::splitterMoved, this, [this](int, int) { Panel_IPResize(); });

    connect(ActionOption, &QAction::triggered, this, [this] { guarded([this] { ActionOptionExecute(); }); });
    // Goes through closeEvent, so the sections are closed as well.
    connect(ActionClose, &QAction::triggered, this, [this] { close(); });
    connect(closeAll, &QAction::triggered, this, [this] { guarded([this] { sbCloseAllClick(); }); });
    connect(copy, &QAction::triggered, this, [this] { guarded([this] { ToolButton27Click(); }); });
    connect(ActionDif, &QAction::triggered, this, [this] { guarded([this] { ActionDifExecute(); }); });
    // false lets a second press save the combined section; MeanBox passes true, which always
    // rebuilds it.
    connect(ActionAmnB, &QAction::triggered, this, [this] { guarded([this] { ActionAmnBExecute(false); }); });
    connect(MeanBox, &QCheckBox::clicked, this, [this] { guarded([this] { ActionAmnBExecute(true); }); });
}

// Calls the base FormClose by qualified name, then clears whichever global points here.
TSectXform::~TSectXform()
{
    tCloseAction a = tCloseAction::Hide;
    TSectXform::FormClose(nullptr, a);
    if (SectXform == this)
        SectXform = nullptr;
    if (SmallSectXform == this)
        SmallSectXform = nullptr;
    if (SmallSectX_IPform == this)
        SmallSectX_IPform = nullptr;
}

// Shows a std::exception from f in a critical message box titled with the window's title; any
// other exception passes on.
void TSectXform::guarded(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        QMessageBox::critical(this, windowTitle(), QString::fromLocal8Bit(e.what()));
    }
}

// Without a second data set, or while twoColumns() is false, every section goes to the left
// column.
QSplitter *TSectXform::PanelFor(tSectType SectType)
{
    // Chargeability beside resistivity only when the right column is shown.
    if ((SectType == Ip || SectType == Dif_IP) && Vari.nFiles != 1 && twoColumns())
        return Panel_IP;
    return Panel;
}

// Re-docks only a section that floats or sits in another column, so a section already in place
// keeps its position; it is shown in every case.
void TSectXform::dockSection(int i, QSplitter *panel)
{
    TPseudoForm *s = Pseudos[i];
    if (s->parentWidget() != panel || s->isWindow()) {
        s->DockInto(panel);
        panel->addWidget(s);
    }
    s->show();
}

// Ignores out-of-range or empty slots. The column choice follows KeyIP, as in Action1Execute,
// rather than the section type.
void TSectXform::dockBack(int i)
{
    if (i < 1 || i > nWindows || !Pseudos[i])
        return;
    QSplitter *panel = Pseudos[i]->KeyIP && Vari.nFiles > 1 && twoColumns() ? Panel_IP : Panel;
    dockSection(i, panel);
    shareHeight(panel);
}

// Splits the column's height equally and gives the remainder to the first sections, e.g. a total
// of 301 over 3 gives 101, 100, 100. An empty splitter or a zero total, as in a hidden column, is
// left alone.
void TSectXform::shareHeight(QSplitter *panel)
{
    QList<int> sizes = panel->sizes();
    int total = 0;
    for (int v : sizes)
        total += v;
    if (total <= 0 || sizes.isEmpty())
        return;
    const int n = static_cast<int>(sizes.size());
    for (int i = 0; i < n; ++i)
        sizes[i] = total / n + (i < total % n ? 1 : 0);
    panel->setSizes(sizes);
}

void TSectXform::AddSection(const QString &Title, pProf &Prof, pProf &ProfP_raw, const tABf &AB, const tABf &MN,
                            const tPK &PK, int nVES, int nAB, tSectType SectType, int nfile, bool boKeyUseTopo,
                            int KeyArray_)
{
    // With all slots in use nothing is taken, and the caller's pointers keep their blocks.
    if (nWindows >= MaxNsect)
        return;   // the caller keeps its grids
    // Slots are 1-based, so the new section's slot is the incremented count.
    const int i = ++nWindows;
    auto *s = new TPseudoForm(Panel);
    Pseudos[i] = s;
    nameSection(s, i, Actions[i], Title);
    // Takes both blocks; the caller's pointers receive fresh ones.
    s->InitProf(Prof, ProfP_raw, nVES, nAB, AB, MN, PK, SectType, nfile, boKeyUseTopo, KeyArray_, false);
    s->PaintBox->setToolTip(Title);
    // Lets a floating section dock itself back into slot i's column.
    s->DockBack = [this, i] { guarded([this, i] { dockBack(i); }); };
    QSplitter *panel = PanelFor(SectType);
    s->DockInto(panel);
    panel->addWidget(s);
    s->show();
    // A section added to a shown column takes its share of the height
    // (the splitter would give it none).
    shareHeight(panel);
    showSectionAction(Actions[i], Title);
    if (Buttons[i])
        Buttons[i]->update();
    // Applies the column visibility that the new count and type may change.
    FormResize();
}

// A std::exception from closing the sections is swallowed, and the counters are reset regardless.
// An incoming None becomes Hide; any other action is kept.
void TSectXform::FormClose(QObject *, tCloseAction &Action)
{
    try {
        closeSections(Pseudos, Actions, nWindows);
    } catch (const std::exception &) {
        // one section failed to go: the rest stay as they are
    }
    nWindows = 0;
    nAmnBwindow = 0;
    if (Action == tCloseAction::None)
        Action = tCloseAction::Hide;
}

void TSectXform::closeEvent(QCloseEvent *e)
{
    tCloseAction a = tCloseAction::Hide;
    FormClose(this, a);
    e->accept();
}

// Two columns need IP data and more than one file, and slot 1 must not hold an IP time section.
// With no sections the first two conditions decide alone.
bool TSectXform::twoColumns() const
{
    return Vari.KeyIP != 0 && Vari.nFiles > 1 && (nWindows == 0 || !Pseudos[1] || Pseudos[1]->fSecType != IPtimeSect);
}

void TSectXform::FormResize()
{
    // inResize_ stops re-entry, because setSizes, show and dockSection can raise further resize
    // events.
    if (inResize_)
        return;
    inResize_ = true;
    if (twoColumns()) {
        Panel_IP->show();
        const int w = Splitter1->width();
        const int h = Splitter1->handleWidth();
        // A right column dragged to 0 while the left has width counts as collapsed by the user and
        // keeps its sizes.
        const bool collapsed = Splitter1->sizes().value(1) == 0 && Splitter1->sizes().value(0) > 0;
        if (!collapsed)
            Splitter1->setSizes({w / 2 - h / 2, w - (w / 2 - h / 2) - h});
    } else {
        // IP sections docked while the column was hidden go to Panel.
        for (int i = 1; i <= nWindows; ++i)
            if (Pseudos[i] && Pseudos[i]->parentWidget() == Panel_IP)
                dockSection(i, Panel);
        Panel_IP->hide();
    }
    inResize_ = false;
}

void TSectXform::Panel_IPResize()
{
    // Panel_IP narrower than 32 pixels collapses to the right edge.
    const int w = Splitter1->sizes().value(1);
    // E.g. the right column dragged to 20 pixels becomes 0, and the left takes the splitter width
    // minus the handle.
    if (!Panel_IP->isHidden() && w > 0 && w < CollapseWidth)
        Splitter1->setSizes({Splitter1->width() - Splitter1->handleWidth(), 0});
}

bool TSectXform::IPCollapsed() const
{
    // A right column narrower than 30 pixels counts as collapsed.
    return !Panel_IP->isHidden() && Splitter1->sizes().value(1) < 30;
}

void TSectXform::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    FormResize();
}

void TSectXform::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    guarded([this] { FormShow(); });
}

// Applies the font to each section and sets KeyInit, as range changes do, before repainting.
void TSectXform::applyFont(const QFont &f)
{
    Panel->setFont(f);
    for (int i = 1; i <= nWindows; ++i)
        if (TPseudoForm *s = Pseudos[i]) {
            s->Font = f;
            s->setFont(f);
            s->PaintBox->setFont(f);
            s->KeyInit = true;
            s->update();
            s->PaintBox->update();
        }
}

void TSectXform::placeOnce()
{
    // First shown: over the array view's plot (a picture without controls),
    // else below the main window and the table beside it.
    if (placed_)
        return;
    // Set first, so later shows leave the window where it was put; only the PlaceAgainWhenFramed
    // callback clears it and places the window again.
    placed_ = true;
    const QRect area = AvailableArea(this);
    QRect free;
    auto *view = qobject_cast<TSectForm *>(programWindow("SectForm"));
    if (view && view->isVisible() && view->PaintBox) {
        // The view's plot area in global coordinates, so the window can cover it.
        free = QRect(view->PaintBox->mapToGlobal(QPoint(0, 0)), view->PaintBox->size());
    } else if (mainWidget() && mainWidget()->isVisible()) {
        int bottom = FrameRect(mainWidget()).bottom();
        if (QWidget *t = programWindow("TableForm"); t && t->isVisible())
            bottom = std::max(bottom, FrameRect(t, mainWidget()).bottom());
        // From just below the lower of the main window and the table down to the work area's
        // bottom.
        free = QRect(QPoint(area.left(), bottom + 1), area.bottomRight());
    }
    const QMargins m = FrameMargins(this, mainWidget());
    // The wanted frame is the client size plus the frame margins.
    QSize wanted(LargeWidth + m.left() + m.right(), LargeHeight + m.top() + m.bottom());
    // A modal window blocks the others while it is open: it takes most of
    // the work area, in its middle, rather than the little room they leave.
    if (windowModality() != Qt::NonModal) {
        // E.g. a 1920x1040 work area gives at least 1728x936, capped at the area and centred in
        // it.
        wanted = wanted.expandedTo(area.size() * LargeShare).boundedTo(area.size());
        free = QRect(QPoint(area.center().x() - wanted.width() / 2, area.center().y() - wanted.height() / 2), wanted);
    }
    PlaceFrame(this, placement::SectionWindowFrame(area, free, wanted, MinFrameSize(this, m)), m);
    PlaceAgainWhenFramed(this, m, [this] {
        placed_ = false;
        placeOnce();
    });
}

void TSectXform::FormShow()
{
    // Only a window with KeyFont places itself here; the small windows clear KeyFont and place
    // themselves beside the view.
    if (KeyFont)
        placeOnce();
    FormResize();
    // Offered for two sections without IP, or for more than two, where the chooser picks the pair.
    ActionDif->setVisible((nWindows >= 2 && !Vari.KeyIP) || nWindows > 2);
    PanelAMNB->setVisible(nWindows == 2 && !Vari.KeyIP);
    // With no combined section recorded, the AmnB button builds a new one rather than saving.
    nAmnBwindow = 0;
    if (nWindows == 2 && !Vari.KeyIP) {
        const int c1 = Vari.DataList[1].KeyArray1, c2 = Vari.DataList[2].KeyArray1;
        // Whether the two files' arrays (KeyArray1) can be combined.
        if (!AmnBOffered(c1, c2)) {
            // Other pairs do not combine: the command is not offered.
            PanelAMNB->setVisible(false);
        } else if (c1 == c2) {
            ActionAmnB->setText(QStringLiteral("&Mean"));
            MeanBox->setText(QStringLiteral("Geom. mean &only"));
        } else {
            // A forward and a reverse pole-dipole pass.
            ActionAmnB->setText(QStringLiteral("A&MNB"));
            MeanBox->setText(QStringLiteral("Mean &only"));
        }
    }
    if (KeyFont)
        applyFont(SectControls.Font);
}

void TSectXform::ActionOptionExecute()
{
    // Read before the dialog, which may change FileBox.
    const bool fromFile = SectControls.FileBox; // the range the sections show now
    if (!SectionOptionDlg)
        return;
    // The dialog edits SectControls.Font, starting from the column's current font.
    SectControls.Font = Panel->font();
    SectionOptionDlg->setFont(font());
    const DialogOverScope over(SectionOptionDlg, this);
    if (SectionOptionDlg->ShowModal() != QDialog::Accepted)
        return;
    // Switching from the file's range back to automatic recomputes the resistivity ranges.
    if (fromFile && !SectControls.FileBox)
        AutomaticRangeBack();
    for (int i = 1; i <= nWindows; ++i) {
        TPseudoForm *s = Pseudos[i];
        if (!s)
            continue;
        // With the IP box off, an IP section gets a fixed range from a tenth of maxIP up to maxIP,
        // e.g. 4.4..44.
        if (!SectControls.IPbox && s->KeyIP) {
            s->MinR = SectGlobals.maxIP / 11;
            s->MaxR = SectGlobals.maxIP;
        }
        if (SectControls.FileBox) {
            s->KeyLog = Vari.Options.ScaleIndex == 1;
            if (s->fSecType == Rok) {
                s->MinR = SectGlobals.Min;
                s->MaxR = SectGlobals.max;
            }
        }
    }
    applyFont(SectControls.Font);
    for (int i = 1; i <= nWindows; ++i)
        if (Pseudos[i])
            Pseudos[i]->Repaint();
}

// Only resistivity sections change. On a log scale they take the common automatic range of all
// present sections; on a linear one each gets back its own MinRD..MaxRD.
void TSectXform::AutomaticRangeBack()
{
    std::vector<tPseudoSection *> sections;
    for (int i = 1; i <= nWindows; ++i)
        if (Pseudos[i])
            sections.push_back(Pseudos[i]);
    const auto [lo, hi] = AutomaticResistivityRange(sections);
    for (tPseudoSection *s : sections)
        if (s->fSecType == Rok) {
            s->MinR = s->KeyLogR ? lo : s->MinRD;
            s->MaxR = s->KeyLogR ? hi : s->MaxRD;
            s->KeyInit = true;
        }
}

void TSectXform::Action1Execute(int Tag)
{
    // Out-of-range or empty slots do nothing.
    if (Tag < 1 || Tag > nWindows || !Pseudos[Tag])
        return;
    TPseudoForm *s = Pseudos[Tag];
    // The action has toggled already: checked now means it was unchecked.
    if (!Actions[Tag]->isChecked()) {
        s->FormClose();
        return;
    }
    // Shows the section again in the column dockBack would choose.
    dockSection(Tag, s->KeyIP && Vari.nFiles > 1 && twoColumns() ? Panel_IP : Panel);
}

// Closes every section and unchecks its action. The slots and nWindows stay, so the actions can
// show the sections again.
void TSectXform::sbCloseAllClick()
{
    for (int i = 1; i <= nWindows; ++i)
        if (Pseudos[i]) {
            Pseudos[i]->FormClose();
            Actions[i]->setChecked(false);
        }
}

QImage TSectXform::SectionsPicture()
{
    // When one column is collapsed, the handle's strip is cut off the picture: the right edge when
    // the right column is under 30 pixels, the left edge when the left one is 0.
    QImage img = Splitter1->grab().toImage();
    if (!Panel_IP->isHidden()) {
        const int hw = Splitter1->handleWidth();
        const QList<int> sz = Splitter1->sizes();
        if (sz.value(1) < 30)
            img = img.copy(0, 0, std::max(1, img.width() - hw), img.height());
        else if (sz.value(0) == 0)
            img = img.copy(hw, 0, std::max(1, img.width() - hw), img.height());
    }
    return img;
}

void TSectXform::ToolButton27Click() { QApplication::clipboard()->setImage(SectionsPicture()); }

void TSectXform::ActionDifExecute()
{
    if (nWindows < 2)
        return;
    // With more than two sections the chooser decides; its rows are 0-based, so row + 1 gives the
    // slot number.
    if (nWindows > 2) {
        const DialogOverScope over(ChooseForm, this);
        if (!ChooseForm || ChooseForm->ShowModal() != QDialog::Accepted)
            return;
        nA = ChooseForm->ListBox1->currentRow() + 1;
        nB = ChooseForm->ListBox2->currentRow() + 1;
    }
    // Always two sections that are present.
    const auto [a, b] = DifferencePair(nWindows, nA, nB);
    TPseudoForm *A = Pseudos[a], *B = Pseudos[b];
    if (!A || !B || !A->ProfSect || !B->ProfSect)
        return;
    // The difference is derived from both sections' grids and lists while they stay owned by their
    // sections.
    tDerivedSection d = DifferenceSection(sectionData(*A), sectionData(*B));
    // AddSection returns silently when every slot is used, so the count shows whether the section
    // was added.
    const int before = nWindows;
    AddSection(QStringLiteral("D"), d.Prof, d.Raw, d.AB, d.MN, d.PK, static_cast<int>(d.nVES),
               static_cast<int>(d.nAB), d.Kind, 1, A->KeyUseTopo, A->KeyArraySect);
    if (nWindows == before)
        return;
    // The new section is in the last slot.
    TPseudoForm *s = Pseudos[nWindows];
    s->KeyLog = Vari.Options.ScaleIndex == 1;
    s->setToolTip(A->windowTitle() + QStringLiteral("-") + B->windowTitle());
    s->PaintBox->setToolTip(A->windowTitle() + QStringLiteral(" - ") + B->windowTitle());
    // With a common X scale, the difference takes section 1's x range.
    if (SectGlobals.KeyCommonX && Pseudos[1]) {
        s->MinX = Pseudos[1]->MinX;
        s->MaxX = Pseudos[1]->MaxX;
    }
    // Without the DifBox option the scale is symmetric, e.g. DifRange 20 gives -20..20.
    if (!SectControls.DifBox) {
        s->MinR = -SectControls.DifRange;
        s->MaxR = SectControls.DifRange;
    }
    s->Repaint();
}

void TSectXform::ActionAmnBExecute(bool fromMeanBox)
{
    // Builds when no combined section is recorded, when its slot is empty, or when MeanBox was
    // clicked; otherwise the button reads "&Save" and saves.
    if (nAmnBwindow == 0 || fromMeanBox || !Pseudos[nAmnBwindow]) {
        CreateAMNB_prof();
        return;
    }
    // "&Save": the combined section's measured cells for Res2dInv.
    const TPseudoForm *s = Pseudos[nAmnBwindow];
    // The file name and array key come from the array count and the current key; with two arrays
    // KeyArray becomes 2 after the name is taken.
    const tAmnBSave sv = AmnBSaveName(nArrays, KeyArray);
    if (nArrays == 2)
        KeyArray = 2;
    if (mainLink() && s->ProfS_Raw)
        res2dinvSaveOldGrid(*mainLink(), *s->ProfS_Raw, s->ABsect, s->MNsect, s->Pksect, s->nABsect, s->nVESsect,
                            sv.KeyArray, sv.Name);
}

void TSectXform::CreateAMNB_prof()
{
    // Calls the global builder, not this member.
    tAmnBSection r = ::CreateAMNB_prof(MeanBox->isChecked());
    nArrays = r.nArrays;
    KeyArray = r.KeyArray;
    tDerivedSection &d = r.Sect;
    // An existing combined section is re-initialised in its own slot rather than added again.
    if (nAmnBwindow > 0 && Pseudos[nAmnBwindow]) {
        // The same section again, with the new cells and lists.
        Pseudos[nAmnBwindow]->InitProf(d.Prof, d.Raw, static_cast<int>(d.nVES), static_cast<int>(d.nAB), d.AB, d.MN,
                                       d.PK, Rok, NoSubset, false, 0, true);
        return;
    }
    QString title = ActionAmnB->text();
    // Drops the accelerator ampersand from the button text, e.g. "A&MNB" becomes "AMNB".
    if (const int amp = title.indexOf(QLatin1Char('&')); amp >= 0)
        title.remove(amp, 1);
    const int before = nWindows;
    AddSection(title, d.Prof, d.Raw, d.AB, d.MN, d.PK, static_cast<int>(d.nVES), static_cast<int>(d.nAB), Rok,
               NoSubset, false, 0);
    if (nWindows == before)
        return;
    // Records the slot, so the next press of the button (now "&Save") saves this section.
    nAmnBwindow = static_cast<std::uint8_t>(nWindows);
    ActionAmnB->setText(QStringLiteral("&Save"));
}

// ------------------------------------------------------- TSmallSectXform

TSmallSectXform::TSmallSectXform(QWidget *parent) : TSectXform(parent)
{
    setObjectName(QStringLiteral("SmallSectXform"));
    // Without KeyFont, FormShow neither calls placeOnce nor applies the option font; the toolbar
    // is hidden.
    KeyFont = false;
    Panel1->hide();
    Panel->setFont(QFont(QStringLiteral("Times New Roman")));
}

void TSmallSectXform::FormClose(QObject *Sender, tCloseAction &Action)
{
    TSectXform::FormClose(Sender, Action);
    // Only a close of this window itself (closeEvent passes this) unchecks the main window's
    // action; the destructor passes nullptr.
    if (Sender == this && mainLink() && mainLink()->aManySmall)
        mainLink()->aManySmall->setChecked(false);
}

void TSmallSectXform::placeBesideView()
{
    // A third of the screen at the right of the array view, with its top
    // and height; the view is narrowed to the rest.
    QWidget *view = programWindow("SectForm");
    if (!view || !view->isVisible())
        return;
    placed_ = true;
    const QRect area = AvailableArea(view);
    const QMargins own = FrameMargins(this, view);
    // Computes both frames; the view is asked through a signal to narrow to its part.
    const placement::tBeside b = placement::DecayChartBesideView(area, FrameRect(view), MinFrameSize(this, own));
    emit views().arrayViewFrameRequested(b.View);
    PlaceFrame(this, b.Chart, own);
}

void TSmallSectXform::hideEvent(QHideEvent *e)
{
    TSectXform::hideEvent(e);
    // A spontaneous hide comes from the window system, e.g. minimising.
    if (e->spontaneous())
        return;   // minimised: the window keeps its place
    QWidget *view = programWindow("SectForm");
    if (!view || !view->isVisible())
        return;
    // While another small window is visible, the view stays narrowed for it.
    for (const char *other : {"SmallSectXform", "SmallSectX_IPform"})
        if (QWidget *w = programWindow(other); w && w != this && w->isVisible())
            return;
    QRect f = FrameRect(view);
    const int right = AvailableArea(view).right();
    // Only a view that reaches this window's place was narrowed for it.
    if (f.right() >= right || f.right() < FrameRect(this).left() - 16)
        return;
    f.setRight(right);
    emit views().arrayViewFrameRequested(f);
}

void TSmallSectXform::showEvent(QShowEvent *e)
{
    // Shown from hidden: beside the view again, which took its whole width
    // back when the window went.
    showing_ = !e->spontaneous();
    TSectXform::showEvent(e);
    showing_ = false;
}

void TSmallSectXform::FormShow()
{
    // Re-placed on every programmatic show and on the first spontaneous one.
    if (showing_ || !placed_)
        placeBesideView();
    TSectXform::FormShow();
    if (mainLink() && mainLink()->aManySmall)
        mainLink()->aManySmall->setChecked(true);
}

// ---------------------------------------------------- TSmallSectX_IPform

TSmallSectX_IPform::TSmallSectX_IPform(QWidget *parent) : TSmallSectXform(parent)
{
    setObjectName(QStringLiteral("SmallSectX_IPform"));
    setWindowTitle(QStringLiteral("IP time sections"));

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *col = new QVBoxLayout(Panel2);
    col->setContentsMargins(3, 3, 3, 3);
    btCloseAll = new QPushButton(QStringLiteral("Close all"), Panel2);
    btShowAll = new QPushButton(QStringLiteral("Show all"), Panel2);
    Button3 = new QPushButton(QStringLiteral("Copy BMP"), Panel2);
    Button3->setToolTip(QStringLiteral("Copy image to clipboard"));
    TypeGroupe = new QGroupBox(QStringLiteral("Sections type"), Panel2);
    auto *g = new QVBoxLayout(TypeGroupe);
    TypeButtons = new QButtonGroup(this);
    TypeIPt = new QRadioButton(QStringLiteral("IP(t)"), TypeGroupe);
    TypeExp = new QRadioButton(QStringLiteral("Exp1+Exp2"), TypeGroupe);
    // Ids 0 and 1 are the index TypeGroupeClick receives.
    TypeButtons->addButton(TypeIPt, 0);
    TypeButtons->addButton(TypeExp, 1);
    TypeIPt->setChecked(true);
    g->addWidget(TypeIPt);
    g->addWidget(TypeExp);
    CheckListBox = new QListWidget(Panel2);
    for (QWidget *w : {static_cast<QWidget *>(btCloseAll), static_cast<QWidget *>(btShowAll),
                       static_cast<QWidget *>(Button3), static_cast<QWidget *>(TypeGroupe)})
        col->addWidget(w);
    TypeGroupe->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    col->addWidget(CheckListBox, 1);
    col->addStretch(0);
    // The scroll area is this width plus a vertical scroll bar's width, so a scroll bar never
    // narrows the controls.
    Panel2->setFixedWidth(150);

    // Panel2 at the right of the sections.
    auto *lay = static_cast<QVBoxLayout *>(layout());
    lay->removeWidget(Splitter1);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // One section per IP window: the column scrolls rather than squeezing
    // them below the height a picture needs.
    auto *sections = new QScrollArea(this);
    sections->setObjectName(QStringLiteral("SectionsScroll"));
    sections->setFrameShape(QFrame::NoFrame);
    sections->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sections->setWidgetResizable(true);
    sections->setWidget(Splitter1);
    row->addWidget(sections, 1);
    // The controls scroll when the window is lower than they are, so the
    // window fits the room beside the array view.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("Panel2Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(Panel2);
    scroll->setFixedWidth(Panel2->width() + scroll->verticalScrollBar()->sizeHint().width());
    row->addWidget(scroll);
    lay->addLayout(row, 1);

    connect(btCloseAll, &QPushButton::clicked, this, [this] { guarded([this] { btCloseAllClick(); }); });
    connect(btShowAll, &QPushButton::clicked, this, [this] { guarded([this] { btShowAllClick(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { guarded([this] { Button3Click(); }); });
    connect(TypeButtons, &QButtonGroup::idClicked, this, [this](int id) { guarded([this, id] { TypeGroupeClick(id); }); });
    // syncing_ hides the programmatic check changes that AddSection, FormClose and the
    // show/close-all buttons make.
    connect(CheckListBox, &QListWidget::itemChanged, this, [this](QListWidgetItem *) {
        if (!syncing_)
            guarded([this] { CheckListBoxClickCheck(); });
    });
    // The table window's IP-times toggle opens or closes this window.
    connect(&views(), &DataSetViews::ipTimesSectionsRequested, this,
            [this](bool on) { guarded([this, on] { ShowIPtimes(on); }); });
}

void TSmallSectX_IPform::placeBesideView()
{
    QWidget *view = programWindow("SectForm");
    if (!view || !view->isVisible())
        return;
    placed_ = true;
    const QRect area = AvailableArea(view);
    const QMargins own = FrameMargins(this, view);
    const QSize least = MinFrameSize(this, own);
    // The column of the small sections window: where it stands, or where
    // it would, the view narrowed for it.
    QRect column;
    // The small sections window's frame when it is visible; otherwise the frame it would get, with
    // the view asked to narrow for it.
    if (QWidget *small = programWindow("SmallSectXform"); small && small != this && small->isVisible()) {
        column = FrameRect(small);
    } else {
        const placement::tBeside b = placement::DecayChartBesideView(area, FrameRect(view), least);
        emit views().arrayViewFrameRequested(b.View);
        column = b.Chart;
    }
    // From just below the top of the table's reading grid down to the
    // view's bottom.
    int top = column.top();
    if (QWidget *table = programWindow("TableForm"); table && table->isVisible()) {
        auto *grid = table->findChild<QWidget *>(QStringLiteral("StringGrid"));
        // 10 pixels below the top of the table's reading grid, or of the table when the grid is
        // hidden.
        top = grid && grid->isVisible() ? grid->mapToGlobal(QPoint(0, 0)).y() + 10
                                        : table->mapToGlobal(QPoint(0, 0)).y() + 10;
    }
    const int bottom = std::max(column.bottom(), FrameRect(view).bottom());
    // Top is the higher of that point and the column's top; bottom is the lower of the column's
    // and the view's bottoms.
    QRect f(column.left(), std::min(top, column.top()), column.width(), 0);
    f.setBottom(bottom);
    // The decay chart stands in this column too, beside the view or over
    // the small window: this window ends above it rather than cover it.
    QWidget *chart = programWindow("IPchartForm");
    // Only the current chart window is watched; the filter moves when another chart window
    // appears.
    if (chart != chart_) {
        if (chart_)
            chart_->removeEventFilter(this);
        chart_ = chart;
        if (chart)
            chart->installEventFilter(this);
    }
    if (chart && chart->isVisible()) {
        const QRect c = FrameRect(chart);
        // A chart that overlaps horizontally and whose top lies inside the frame, below its top,
        // ends the frame just above it.
        if (c.left() <= f.right() && c.right() >= f.left() && c.top() > f.top() && c.top() <= f.bottom())
            f.setBottom(c.top() - 1);
    }
    // Too short a frame grows upward to the least height, keeping its bottom, and is then clipped
    // to the work area.
    if (f.height() < least.height())
        f.setTop(f.bottom() + 1 - least.height());
    f = f.intersected(area);
    PlaceFrame(this, f, own);
}

bool TSmallSectX_IPform::eventFilter(QObject *o, QEvent *e)
{
    if (o == chart_ && (e->type() == QEvent::Show || e->type() == QEvent::Hide) && !e->spontaneous() &&
        isVisible()) {
        // Once the chart has placed itself (or given the view its width back).
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                guarded([this] { placeBesideView(); });
        });
    }
    return TSmallSectXform::eventFilter(o, e);
}

void TSmallSectX_IPform::AddSection(const QString &Title, pProf &Prof, pProf &ProfP_raw, const tABf &AB,
                                    const tABf &MN, const tPK &PK, int nVES, int nAB, tSectType SectType, int nfile,
                                    bool boKeyUseTopo, int KeyArray_)
{
    const int before = nWindows;
    TSmallSectXform::AddSection(Title, Prof, ProfP_raw, AB, MN, PK, nVES, nAB, SectType, nfile, boKeyUseTopo,
                                KeyArray_);
    if (nWindows == before)
        return;
    // A fixed least height, so the scroll area scrolls instead of squeezing the sections.
    Pseudos[nWindows]->setMinimumHeight(MinSectionHeight);
    // The strip title shows only for IP time sections.
    labelStrip(Pseudos[nWindows], SectType == IPtimeSect);
    syncing_ = true;
    // One checked item per section, in slot order, so row r belongs to slot r + 1.
    auto *item = new QListWidgetItem(Title, CheckListBox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    syncing_ = false;
}

void TSmallSectX_IPform::FormClose(QObject *Sender, tCloseAction &Action)
{
    TSmallSectXform::FormClose(Sender, Action);
    // The fill's section specs no longer apply once the sections are gone.
    Sources.clear();
    // The table's "Show IP times sections" follows.
    emit views().ipTimesSectionsClosed();
    syncing_ = true;
    CheckListBox->clear();
    syncing_ = false;
}

void TSmallSectX_IPform::FormShow()
{
    TSmallSectXform::FormShow();
    // The type switch is enabled only with more than four IP windows.
    TypeGroupe->setEnabled(Vari.nIPtimes > 4);
    CheckListBox->show();
    // setChecked emits no idClicked, so this resets the switch without rebuilding any section.
    TypeIPt->setChecked(true);
}

void TSmallSectX_IPform::CheckListBoxClickCheck()
{
    // Row i - 1 belongs to slot i; the loop stops at the shorter of the two.
    for (int i = 1; i <= nWindows && i <= CheckListBox->count(); ++i) {
        TPseudoForm *s = Pseudos[i];
        if (!s)
            continue;
        if (CheckListBox->item(i - 1)->checkState() == Qt::Checked) {
            // Only hidden sections are re-docked; visible ones keep their place.
            if (s->isHidden())
                dockSection(i, Panel);
        } else {
            s->FormClose();
        }
    }
}

void TSmallSectX_IPform::btShowAllClick()
{
    // All items change under syncing_, and one pass afterwards applies them.
    syncing_ = true;
    for (int i = 0; i < CheckListBox->count(); ++i)
        CheckListBox->item(i)->setCheckState(Qt::Checked);
    syncing_ = false;
    CheckListBoxClickCheck();
}

void TSmallSectX_IPform::btCloseAllClick()
{
    syncing_ = true;
    for (int i = 0; i < CheckListBox->count(); ++i)
        CheckListBox->item(i)->setCheckState(Qt::Unchecked);
    syncing_ = false;
    CheckListBoxClickCheck();
}

void TSmallSectX_IPform::Button3Click() { QApplication::clipboard()->setImage(Panel->grab().toImage()); }

// Closes the sections but keeps their slots for restoreSection and the fit.
void TSmallSectX_IPform::closeSections()
{
    for (int i = 1; i <= nWindows; ++i)
        if (Pseudos[i])
            Pseudos[i]->FormClose();
}

void TSmallSectX_IPform::restoreSection(int i)
{
    TPseudoForm *s = Pseudos[i];
    if (!s)
        return;
    // Sources holds the fill's specs in slot order; a slot beyond them gets a spec rebuilt from
    // the current settings.
    const bool filled = i <= static_cast<int>(Sources.size());
    tSectionSpec src;
    if (filled) {
        src = Sources[static_cast<std::size_t>(i - 1)];
    } else {
        // Not built by the fill: IP window i of the subsets a fill would take.
        src.Kind = IPtimeSect;
        src.KeyArray = src.GridArray = Vari.KeyArray;
        src.GridItem = chosenItem();
        src.IPdata = true;
        src.IPwindow = i;
    }
    tDerivedSection d = BuildSection(src);
    // Cleared, so the section's own caption returns after a fit set it.
    s->QuantityCaption.clear();
    s->InitProf(d.Prof, d.Raw, static_cast<int>(d.nVES), static_cast<int>(d.nAB), d.AB, d.MN, d.PK, src.Kind,
                NoSubset, false, src.KeyArray, true);
    if (filled) {
        const QString title = gui::qs(src.Title);
        s->setWindowTitle(title);
        s->PaintBox->setToolTip(title);
        Actions[i]->setText(title);
    }
    labelStrip(s, true);
    dockSection(i, Panel);
}

void TSmallSectX_IPform::TypeGroupeClick(int index)
{
    // Every slot is closed first and then rebuilt for the chosen type.
    closeSections();
    if (index == 0) {
        CheckListBox->show();
        // The sections the fit took, as the fill built them.
        const long n = IPtimeRebuildCount(nWindows);
        for (int w = 1; w <= n; ++w)
            restoreSection(w);
        // Checks every item and shows every section.
        btShowAllClick();
        return;
    }
    // The fit fills slots 1 to 5, so fewer sections or fewer than five fit sections change
    // nothing.
    if (nWindows < 5)
        return;
    // The subsets the fill took; without a fill, those a fill would take.
    int gridArray = Vari.KeyArray, keyArray = Vari.KeyArray, item = chosenItem();
    if (!Sources.empty()) {
        gridArray = Sources.front().GridArray;
        item = Sources.front().GridItem;
        keyArray = Sources.front().KeyArray;
    }
    const int n_st = views().IPLateStart;
    std::vector<tDerivedSection> fit = ExpSections(gridArray, item, n_st);
    if (fit.size() < 5)
        return;
    // Each section's legend names what it holds: the amplitudes in the
    // chargeability's unit, the decay times in ms.
    const QString unit = chargeabilityUnit();
    // Slot 1 (k = 0) keeps its title; slots 2 to 5 are renamed.
    static const char *const names[5] = {nullptr, "Amp1", "Amp2", "T1", "T2"};
    const QString captions[5] = {QString(), QStringLiteral("Amp1, ") + unit, QStringLiteral("Amp2, ") + unit,
                                 QStringLiteral("T1, [ms]"), QStringLiteral("T2, [ms]")};
    for (int k = 0; k < 5; ++k) {
        tDerivedSection &d = fit[static_cast<std::size_t>(k)];
        TPseudoForm *s = Pseudos[k + 1];
        if (names[k]) {
            s->setWindowTitle(QLatin1String(names[k]));
            s->PaintBox->setToolTip(QLatin1String(names[k]));
            Actions[k + 1]->setText(QLatin1String(names[k]));
        }
        s->QuantityCaption = captions[k];
        s->InitProf(d.Prof, d.Raw, static_cast<int>(d.nVES), static_cast<int>(d.nAB), d.AB, d.MN, d.PK, Ip,
                    NoSubset, false, keyArray, true);
        // Amplitudes and decay times are never negative, nor is their scale.
        if (k > 0 && s->MinR < 0)
            s->MinR = s->MinRD = 0;
        // No window time applies to a fit section, so the strip title is hidden.
        labelStrip(s, false);
        dockSection(k + 1, Panel);
    }
    // The check list belongs to the IP(t) sections only.
    CheckListBox->hide();
}

void TSmallSectX_IPform::ShowIPtimes(bool on)
{
    tCloseAction a = tCloseAction::Hide;
    if (!on) {
        // Off: close the sections and hide the window.
        FormClose(nullptr, a);
        hide();
        return;
    }
    // Emptied, then filled with one section per IP window and shown.
    a = tCloseAction::None;
    // Sender this unchecks the main window's action through the base FormClose; FormShow checks it
    // again when the window is shown.
    FormClose(this, a);
    emit views().sectionsFillRequested(this, false, false, true);
    show();
}

// ------------------------------------------------------------ TChooseForm

TChooseForm::TChooseForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ChooseForm"));
    setWindowTitle(QStringLiteral("Lists for difference calculation"));
    auto *lay = new QVBoxLayout(this);
    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    Label1 = new QLabel(QStringLiteral("The first pseudosection"), this);
    Label2 = new QLabel(QStringLiteral("The second pseudosection"), this);
    ListBox1 = new QListWidget(this);
    ListBox2 = new QListWidget(this);
    left->addWidget(Label1);
    left->addWidget(ListBox1);
    right->addWidget(Label2);
    right->addWidget(ListBox2);
    lists->addLayout(left, 1);
    lists->addLayout(right, 1);
    lay->addLayout(lists, 1);
    auto *buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    OKBtn->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    lay->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 260);
}

// Lists the titles of the present sections, skipping empty slots, in both lists.
void TChooseForm::FormShow()
{
    ListBox1->clear();
    ListBox2->clear();
    if (!SectXform)
        return;
    for (int i = 1; i <= SectXform->nWindows; ++i)
        if (TPseudoForm *s = SectXform->Pseudos[i]) {
            ListBox1->addItem(s->windowTitle());
            ListBox2->addItem(s->windowTitle());
        }
    ListBox1->setCurrentRow(0);
    // With IP data the second list preselects row 2, else row 1, capped at the last row. E.g.
    // three sections with IP give rows 0 and 2.
    const int second = Vari.KeyIP ? 2 : 1;
    ListBox2->setCurrentRow(std::min(second, ListBox2->count() - 1));
}

void TChooseForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

TChooseForm::~TChooseForm()
{
    if (ChooseForm == this)
        ChooseForm = nullptr;
}

// A test answer replaces the modal loop; FormShow fills the lists first, since no showEvent
// occurs.
int TChooseForm::ShowModal()
{
    if (chooseAnswer) {
        FormShow();
        return chooseAnswer(*this) ? QDialog::Accepted : QDialog::Rejected;
    }
    return exec();
}
