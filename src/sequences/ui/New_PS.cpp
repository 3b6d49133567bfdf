/*
 * Builds the "New SEQ file" designer window and keeps its controls in step with each other. Every
 * change funnels into a refresh chain: choice reads the whole design afresh from the controls,
 * FormPaint redraws the dipole labels and the quadripole count, CheckListEnter rewrites the item
 * texts of the lists on view, and updateShowEnabled decides whether Show may run. The rebuilding_
 * flag silences the lists' itemChanged handlers while the code itself rewrites items, and keyInit
 * holds back the sliders' refresh during construction. Show builds the sequence from the choice
 * and passes it to the main window's open dispatcher.
 */
#include "sequences/ui/New_PS.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

#include "datamodel/Vari.h"
#include "platform/Prompter.h"
#include "ui/GuiCommon.h"
#include "ui/MainLink.h"

// The designer window the commands act on; null until assigned, and cleared by the destructor of
// the window it names.
TNew_PS *New_PS = nullptr;

using gui::ls;
using gui::qs;

namespace {

// Tag of the "Option" page; pageTag also returns it for any index outside 1..nMN_Max.
constexpr int kOptionTag = 27;
// Tag of each MN page in order: page k has kPageTags[k-1], which also names its check list
// ("CheckList" plus the tag) and its first tab caption ("tag x a"). For example, page 3 gets
// CheckList5 and "5 x a".
constexpr int kPageTags[nMN_Max] = {1, 3, 5, 7, 9, 15, 21};

// The spin box's own edit is the window's Edit1.
class TUpDown : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;
    // lineEdit is protected in QSpinBox; this exposes it so the constructor can name the edit
    // Edit1.
    QLineEdit *edit() const { return lineEdit(); }
};

// Each list gets exactly nLinesMax checkable, unchecked items, so later code indexes items
// 0..nLinesMax-1 directly. Their texts come later from CheckListEnter.
QListWidget *newCheckList(QWidget *parent, const char *name)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < nLinesMax; ++i) {
        auto *it = new QListWidgetItem(l);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    return l;
}

// One flag per line index; this relies on the list holding the nLinesMax items that newCheckList
// made.
void setChecks(QListWidget *l, tLineChecks &out)
{
    for (int i = 0; i < nLinesMax; ++i)
        out[static_cast<std::size_t>(i)] = l->item(i)->checkState() == Qt::Checked;
}

} // namespace

// For k in 1..nMN_Max the tag is kPageTags[k-1] (k=4 gives 7); 0 or anything larger gives the
// Option tag 27.
int TNew_PS::pageTag(int k) { return k >= 1 && k <= nMN_Max ? kPageTags[k - 1] : kOptionTag; }

TNew_PS::TNew_PS(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("New_PS"));
    setWindowTitle(QStringLiteral("New SEQ file"));
    setWindowFlag(Qt::Window, true);
    setModal(false);
    MainLink::setTag(this, 101);   // the open dispatcher takes the data built in memory

    // ---- FormCreate
    a = 1;
    // The dipole lengths start from the defaults ListMN_0, and the sliders built below take their
    // starting positions from them.
    for (int k = 1; k <= nMN_Max; ++k)
        ListMN[k] = ListMN_0[static_cast<std::size_t>(k - 1)];
    // keyInit stays true until the end of the constructor. While it is set, TrackBar1Change
    // updates only its own slider's length and label, not the rest of the form.
    keyInit = true;

    auto *top = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    top->addLayout(left, 0);

    auto *row = new QHBoxLayout;
    auto *upDown = new TUpDown(this);
    UpDown = upDown;
    UpDown->setObjectName(QStringLiteral("UpDown"));
    upDown->edit()->setObjectName(QStringLiteral("Edit1"));
    UpDown->setToolTip(QStringLiteral("Number of electrodes"));
    // The upper bound is later lowered to nElMax/3 by updateElectrodeLimit when the choice uses
    // the switch box.
    UpDown->setRange(13, static_cast<int>(nElMax));
    UpDown->setSingleStep(8);
    UpDown->setValue(72);
    row->addWidget(UpDown);
    ComboBox = new QComboBox(this);
    ComboBox->setObjectName(QStringLiteral("ComboBox"));
    ComboBox->setToolTip(QStringLiteral("Multiplier"));
    ComboBox->setEditable(true);
    // The combo is editable, so typed text also counts. ComboBoxChange accepts only text that
    // parses to a positive number.
    ComboBox->addItems({"1", "1.5", "2", "2.5", "3", "4", "5", "10", "20", "0.2", "0.25", "0.4", "0.5"});
    ComboBox->setCurrentIndex(6);   // "5"
    row->addWidget(ComboBox);
    left->addLayout(row);

    RadioGroup3 = new QGroupBox(QStringLiteral("Step"), this);
    RadioGroup3->setObjectName(QStringLiteral("RadioGroup3"));
    RadioGroup3->setToolTip(QStringLiteral("The distance between VES location"));
    {
        auto *h = new QHBoxLayout(RadioGroup3);
        for (int i = 0; i < 2; ++i) {
            // The radios are labelled "1" and "2"; choice gives Step 2 when the second is checked,
            // else 1.
            StepItems[static_cast<std::size_t>(i)] = new QRadioButton(QString::number(i + 1), RadioGroup3);
            h->addWidget(StepItems[static_cast<std::size_t>(i)]);
        }
        StepItems[0]->setChecked(true);
    }
    left->addWidget(RadioGroup3);

    ArrayGroup = new QGroupBox(QStringLiteral(" &Type of array "), this);
    ArrayGroup->setObjectName(QStringLiteral("ArrayGroup"));
    {
        auto *g = new QGridLayout(ArrayGroup);
        auto *bg = new QButtonGroup(ArrayGroup);
        // The button-group id equals the array-kind index, and kind() returns the index of the
        // checked radio.
        for (int i = 0; i < nArrayKinds; ++i) {
            auto *r = new QRadioButton(QString::fromLatin1(NewArrayCaptions[i]), ArrayGroup);
            ArrayItems[static_cast<std::size_t>(i)] = r;
            bg->addButton(r, i);
            // For example, kind 7 lands at row 2, column 1.
            g->addWidget(r, i % 5, i / 5);   // two columns, filled downwards
        }
        ArrayItems[0]->setChecked(true);
        // idToggled fires for the button turned off as well as the one turned on. Acting only on
        // "on" runs ArrayGroupClick once per change.
        connect(bg, &QButtonGroup::idToggled, this, [this](int, bool on) {
            if (on)
                gui::runGuarded(this, [this] { ArrayGroupClick(); });
        });
    }
    left->addWidget(ArrayGroup);

    {
        auto *h = new QHBoxLayout;
        ComboBox_Short = new QComboBox(this);
        ComboBox_Short->setObjectName(QStringLiteral("ComboBox_Short"));
        ComboBox_Short->setToolTip(QStringLiteral("Offset"));
        // Offsets 0..15; choice takes the current index as the offset.
        for (int i = 0; i <= 15; ++i)
            ComboBox_Short->addItem(QString::number(i));
        ComboBox_Short->setCurrentIndex(0);
        h->addWidget(ComboBox_Short, 0, Qt::AlignTop);
        ArrayRG = new QGroupBox(QStringLiteral("Array"), this);
        ArrayRG->setObjectName(QStringLiteral("ArrayRG"));
        auto *hr = new QHBoxLayout(ArrayRG);
        for (int i = 0; i < 2; ++i) {
            SideItems[static_cast<std::size_t>(i)] = new QRadioButton(QString::number(i + 1), ArrayRG);
            hr->addWidget(SideItems[static_cast<std::size_t>(i)]);
        }
        SideItems[0]->setChecked(true);
        h->addWidget(ArrayRG);
        left->addLayout(h);
    }

    DipoleGroup = new QGroupBox(QStringLiteral(" Dipole lengths "), this);
    DipoleGroup->setObjectName(QStringLiteral("DipoleGroup"));
    {
        auto *v = new QVBoxLayout(DipoleGroup);
        for (int k = 1; k <= nMN_Max; ++k) {
            // LabelListMN is 1-based like the pages; FormPaint fills each label with dipoleLabel.
            LabelListMN[k] = new QLabel(DipoleGroup);
            v->addWidget(LabelListMN[k]);
        }
    }
    left->addWidget(DipoleGroup);
    CountLabel = new QLabel(this);
    CountLabel->setObjectName(QStringLiteral("CountLabel"));
    left->addWidget(CountLabel);
    left->addStretch(1);
    {
        auto *h = new QHBoxLayout;
        ShowBtn = new QPushButton(QStringLiteral("Show"), this);
        ShowBtn->setObjectName(QStringLiteral("ShowBtn"));
        CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
        CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
        BitBtn3 = new QPushButton(QStringLiteral("Help"), this);
        BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
        for (QPushButton *b : {ShowBtn, CancelBtn, BitBtn3}) {
            b->setAutoDefault(false);
            h->addWidget(b);
        }
        left->addLayout(h);
    }

    // The right-hand panel: heading, the pages or the Wenner list.
    RightPanel = new QWidget(this);
    RightPanel->setObjectName(QStringLiteral("RightPanel"));
    auto *right = new QVBoxLayout(RightPanel);
    right->setContentsMargins(0, 0, 0, 0);
    Heading = new QLabel(RightPanel);
    Heading->setObjectName(QStringLiteral("Heading"));
    right->addWidget(Heading);
    PageControl = new QTabWidget(RightPanel);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    for (int k = 1; k <= nMN_Max; ++k) {
        auto *page = new QWidget;
        TabListMN[k] = page;
        auto *v = new QVBoxLayout(page);
        v->setContentsMargins(2, 2, 2, 2);
        const std::string name = "CheckList" + std::to_string(kPageTags[k - 1]);
        CheckListMN[k] = newCheckList(page, name.c_str());
        v->addWidget(CheckListMN[k]);
        // This caption is replaced by pageCaption as soon as ComboBoxChange runs at the end of
        // construction.
        PageControl->addTab(page, QString::number(kPageTags[k - 1]) + QStringLiteral(" x a"));
    }
    OptionPage = new QWidget;
    OptionPage->setObjectName(QStringLiteral("OptionPage"));
    {
        // TrackBar1 (tag 2) and its copies Track_3 ... Track_7, one seventh
        // of the page apart, each with its value label.
        auto *g = new QGridLayout(OptionPage);
        // There is one slider per MN page from 2 to nMN_Max. Page 1 has none, so ListMN[1] keeps
        // its default.
        for (int tag = 2; tag <= nMN_Max; ++tag) {
            auto *s = new QSlider(Qt::Horizontal, OptionPage);
            s->setObjectName(tag == 2 ? QStringLiteral("TrackBar1") : QStringLiteral("Track_%1").arg(tag));
            // TrackBar1Change turns slider value v into length 2v+1, so 1..25 covers the odd
            // lengths 3..51. The setValue below inverts that for odd lengths, e.g. 7/2 = 3 and
            // 2*3+1 = 7.
            s->setRange(1, 25);
            s->setPageStep(1);
            s->setTickPosition(QSlider::TicksBelow);
            s->setValue(ListMN[tag] / 2);
            TrackList2[tag] = s;
            LabelList2[tag] = new QLabel(QString::number(ListMN[tag]), OptionPage);
            // The label is as wide as "000", so three-digit lengths do not shift the grid.
            LabelList2[tag]->setMinimumWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("000")));
            g->addWidget(s, tag - 2, 0);
            g->addWidget(LabelList2[tag], tag - 2, 1);
            g->setRowStretch(tag - 2, 1);
            // tag is captured by value, so each slider updates only its own ListMN entry and
            // label.
            connect(s, &QSlider::valueChanged, this, [this, tag](int) {
                gui::runGuarded(this, [this, tag] { TrackBar1Change(tag); });
            });
        }
    }
    PageControl->addTab(OptionPage, QStringLiteral("Option"));
    right->addWidget(PageControl, 1);
    CheckListWenner = newCheckList(RightPanel, "CheckListWenner");
    right->addWidget(CheckListWenner, 1);
    top->addWidget(RightPanel, 1);

    // Items by the item-text rule, the default checks.
    rebuilding_ = true;
    // k=0 is the Wenner list. Texts only (full=false) here, because the marks and counts depend on
    // the checks set just after.
    for (int k = 0; k <= nMN_Max; ++k)
        CheckListEnter(k, false);
    for (int i = 0; i <= 7; ++i)
        CheckListMN[1]->item(i)->setCheckState(Qt::Checked);
    for (int j : {0, 1, 2, 4, 6, 8, 10, 12, 14, 16})
        CheckListWenner->item(j)->setCheckState(Qt::Checked);
    rebuilding_ = false;
    // The first MN page is shown, and the Wenner list and the two offset/side controls are hidden,
    // with the heading of akPoleDipole, matching the first array radio checked above.
    PageControl->setCurrentIndex(0);
    CheckListWenner->hide();
    ComboBox_Short->hide();
    ArrayRG->hide();
    Heading->setText(qs(listHeading(akPoleDipole)));

    // Events.
    connect(UpDown, &QSpinBox::valueChanged, this,
            [this](int) { gui::runGuarded(this, [this] { Edit1Change(); }); });
    // editTextChanged fires on each keystroke; partial text that does not parse is ignored by
    // ComboBoxChange.
    connect(ComboBox, &QComboBox::editTextChanged, this,
            [this](const QString &) { gui::runGuarded(this, [this] { ComboBoxChange(ComboBox); }); });
    connect(ComboBox_Short, &QComboBox::currentIndexChanged, this,
            [this](int) { gui::runGuarded(this, [this] { ComboBoxChange(ComboBox_Short); }); });
    // Step and Side radios act only on the button turning on, so one change causes one refresh.
    for (QRadioButton *r : {StepItems[0], StepItems[1], SideItems[0], SideItems[1]})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                gui::runGuarded(this, [this] { CheckListClickCheck(); });
        });
    // setText also emits itemChanged. Testing rebuilding_ keeps CheckListEnter's own rewrites from
    // re-entering the refresh, while user toggles still run CheckListClickCheck.
    for (int k = 0; k <= nMN_Max; ++k)
        connect(listOf(k), &QListWidget::itemChanged, this, [this](QListWidgetItem *) {
            if (!rebuilding_)
                gui::runGuarded(this, [this] { CheckListClickCheck(); });
        });
    connect(PageControl, &QTabWidget::currentChanged, this,
            [this](int) { gui::runGuarded(this, [this] { PageControlChange(); }); });
    connect(ShowBtn, &QPushButton::clicked, this, [this] { gui::runGuarded(this, [this] { ShowBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });

    // Order matters here. keyInit is cleared first. ComboBoxChange(nullptr) then takes the spacing
    // from "5", retitles the pages and refills the texts. PageControlChange fills the visible
    // page's lists with marks, FormPaint computes nQuadro, and updateShowEnabled uses it.
    keyInit = false;
    ComboBoxChange(nullptr);
    PageControlChange();
    FormPaint();
    updateShowEnabled();
    resize(760, 560);
}

TNew_PS::~TNew_PS()
{
    if (New_PS == this)
        New_PS = nullptr;
}

// Returns the index of the checked array radio, or 0 if none is checked.
int TNew_PS::kind() const
{
    for (int i = 0; i < nArrayKinds; ++i)
        if (ArrayItems[static_cast<std::size_t>(i)]->isChecked())
            return i;
    return 0;
}

tNewSeqChoice TNew_PS::choice() const
{
    tNewSeqChoice c;
    c.nEl = UpDown->value();
    c.a = a;
    c.Step = StepItems[1]->isChecked() ? 2 : 1;
    c.Kind = kind();
    c.ListMN = ListMN;
    // currentIndex is -1 for an empty combo; this test maps that, like 0, to offset 0.
    c.Offset = ComboBox_Short->currentIndex() > 0 ? ComboBox_Short->currentIndex() : 0;
    c.Side = SideItems[1]->isChecked() ? 2 : 1;
    for (int k = 1; k <= nMN_Max; ++k)
        setChecks(CheckListMN[k], c.Checked[k]);
    setChecks(CheckListWenner, c.WennerChecked);
    return c;
}

// The marks are computed from the whole current choice. List 0 (Wenner) never gets a mark because
// of the k>=1 test.
void TNew_PS::CheckListEnter(int k, bool full)
{
    QListWidget *l = listOf(k);
    const tNewSeqChoice c = choice();
    const auto yes = YesMarks(c);
    const QFontMetrics fm(font());
    // listItemText measures text with the window's font through this function.
    const tTextWidth width = [&fm](const std::string &s) { return fm.horizontalAdvance(qs(s)); };
    // The previous flag is restored rather than cleared, so a call made inside another rebuild
    // leaves the outer rebuild still marked.
    const bool wasRebuilding = rebuilding_;
    rebuilding_ = true;
    for (int i = 0; i < nLinesMax; ++i) {
        const bool y = k >= 1 && yes[k][static_cast<std::size_t>(i)];
        const QString t = qs(listItemText(c, k, i, y, full, width));
        QListWidgetItem *it = l->item(i);
        // Only changed texts are set, which avoids needless itemChanged signals and repaints.
        if (it->text() != t)
            it->setText(t);
    }
    rebuilding_ = wasRebuilding;
}

// Finds the tag of the current tab and refreshes, fully, the lists that page depends on. For
// example, tag 9 (the fifth page) refreshes lists 2 to 5. The Option page, tag 27, falls to the
// default and refreshes nothing.
void TNew_PS::PageControlChange()
{
    QWidget *page = PageControl->currentWidget();
    int tag = kOptionTag;
    for (int k = 1; k <= nMN_Max; ++k)
        if (page == TabListMN[k])
            tag = pageTag(k);
    std::vector<int> lists;
    switch (tag) {
    case 0: CheckListEnter(0); return;
    case 1: lists = {1}; break;
    case 3: lists = {2}; break;
    case 5: lists = {1, 2, 3}; break;
    case 7: lists = {2, 3, 4}; break;
    case 9: lists = {2, 3, 4, 5}; break;
    case 15: lists = {3, 4, 5, 6}; break;
    case 21: lists = {4, 5, 6, 7}; break;
    default: return;
    }
    for (int k : lists)
        CheckListEnter(k);
}

void TNew_PS::FormPaint()
{
    const tNewSeqChoice c = choice();
    for (int k = 1; k <= nMN_Max; ++k)
        LabelListMN[k]->setText(qs(dipoleLabel(c, k)));
    // nQuadro is cached here for updateShowEnabled, so FormPaint must run before that check to
    // keep it current.
    nQuadro = GetNquadro(c);
    CountLabel->setText(qs(countLabel(nQuadro)));
}

void TNew_PS::updateShowEnabled() { ShowBtn->setEnabled(canBuild(choice(), nQuadro)); }

void TNew_PS::updateElectrodeLimit()
{
    // With the switch box the line takes three sets of electrodes.
    const int most = static_cast<int>(choice().KeySwitcher() ? nElMax / 3 : nElMax);
    // Set only when it differs. setMaximum clamps a larger value down, and the resulting
    // valueChanged runs Edit1Change.
    if (UpDown->maximum() != most)
        UpDown->setMaximum(most);
}

// The common refresh after any change to the design. Cancel is relabelled because the design no
// longer matches what Show last built.
void TNew_PS::CheckListClickCheck()
{
    FormPaint();
    if (choice().usesMNPages())
        PageControlChange();
    else
        CheckListEnter(0);
    CancelBtn->setText(QStringLiteral("Cancel"));
    updateShowEnabled();
}

void TNew_PS::Edit1Change()
{
    // The spin box takes only whole numbers within its range.
    CheckListClickCheck();
}

void TNew_PS::TrackBar1Change(int tag)
{
    // Value 4 gives length 9.
    ListMN[tag] = 2 * TrackList2[tag]->value() + 1;
    LabelList2[tag]->setText(QString::number(ListMN[tag]));
    if (!keyInit) {
        ComboBoxChange(nullptr);
        FormPaint();
        updateShowEnabled();
    }
}

// Any text in the multiplier combo, and any change of offset, ends here; the spacing is always
// read from ComboBox. Called with a null Sender, it only retitles the pages, refills the texts and
// sets the electrode limit. With a sender it also runs the full refresh.
void TNew_PS::ComboBoxChange(QObject *Sender)
{
    float v = 0;
    // The !(v > 0) test rejects zero, negative values and NaN.
    if (!StrToReal(ls(ComboBox->currentText()), v) || !(v > 0))
        return;   // a text that is no spacing changes nothing
    a = v;
    const tNewSeqChoice c = choice();
    for (int k = 1; k <= nMN_Max; ++k) {
        PageControl->setTabText(PageControl->indexOf(TabListMN[k]), qs(pageCaption(c, k)));
        CheckListEnter(k, false);
    }
    updateElectrodeLimit();
    if (Sender)
        CheckListClickCheck();
}

// Shows the controls the chosen kind uses and refreshes the lists, the count and Show for it. The
// right panel is hidden for akFastGradient.
void TNew_PS::ArrayGroupClick()
{
    const int k = kind();
    updateElectrodeLimit();
    RightPanel->setVisible(k != akFastGradient);
    // akPoleDipole and every kind from akSchlumberger upward use the MN pages. The other kinds use
    // the Wenner list.
    const bool pages = k == akPoleDipole || k >= akSchlumberger;
    DipoleGroup->setVisible(pages);
    PageControl->setVisible(pages);
    CheckListWenner->setVisible(!pages);
    if (pages)
        PageControlChange();
    else
        CheckListEnter(0);
    FormPaint();
    ComboBox_Short->setVisible(k == akSwitcherShort);
    ArrayRG->setVisible(k == akSwitcherShort);
    Heading->setText(qs(listHeading(k)));
    updateShowEnabled();
}

void TNew_PS::ShowBtnClick()
{
    // The count is taken afresh from the choice as it stands now.
    const tNewSeqChoice c = choice();
    FormPaint();
    // The folder is empty when there is no main link; buildNewSequence receives it as it is.
    std::string folder;
    if (MainLink *m = mainLink())
        folder = gui::pathBytes(m->openFolder());
    // If building fails, the window and data are left as they were.
    if (!buildNewSequence(c, folder))
        return;
    if (MainLink *m = mainLink())
        m->openFromWindow(this);
    // After a successful build, Show is disabled until the design changes, and Cancel reads "OK".
    ShowBtn->setEnabled(false);
    CancelBtn->setText(QStringLiteral("OK"));
    // The new data set counts as a single file whose first configuration is the one just built.
    Vari.nFiles = 1;
    Vari.ConfigList[1] = Vari.Config;
}

void TNew_PS::CancelBtnClick() { close(); }

void TNew_PS::BitBtn3Click() { prompter().message(helpText(), Prompter::Information); }

void TNew_PS::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormPaint();
    // Show is enabled again only as canBuild allows.
    if (e->spontaneous())
        return;   // back from minimised: as it was
    // Shown again, it offers its choices as a fresh design: Show as they
    // allow, Cancel to leave.
    CancelBtn->setText(QStringLiteral("Cancel"));
    updateShowEnabled();
}

void TNew_PS::hideEvent(QHideEvent *e)
{
    QDialog::hideEvent(e);
    if (e->spontaneous())
        return;   // minimised, not closed
    // The main window's caption named this window's sequence while it was
    // open; unless a later load or window set another, it returns to the
    // program's own.
    if (MainLink *m = mainLink(); m && m->widget().windowTitle() == windowTitle())
        m->widget().setWindowTitle(MainLink::ProgramCaption());
}
