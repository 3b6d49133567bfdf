// The table window's "Multinodes" page: the segment length of the cables,
// the cables a sequence of one load uses along the line (one tab each),
// the new number and direction chosen for each, and the renumbering of the
// sequence's electrodes (table/multinodes.h).
//
// TabSheet3Show runs at every load end and on the segment-length group
// RadioGroup2, whose item is kept with the main window's settings
// (MainLink::segmentLengthIndex, the settings' "MultiNode" value); the
// multinode state is the table's Multinodes. MakeTabs also follows the
// broken-electrode command.

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "table/multinodes.h"
#include "table/ui/TableForm.h"
#include "ui/MainLink.h"

namespace {

// Same Latin-1 conversion as the table models use.
QString qs(const std::string &s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

} // namespace

// Builds the page with its tab hidden. Every handler runs through guarded, and the tab becomes
// visible only once TabSheet3Show gets a visible page.
void TTableForm::CreateMultinodesPage()
{
    PanelMulti = new QWidget;
    PanelMulti->setObjectName(QStringLiteral("PanelMulti"));
    auto *v = new QVBoxLayout(PanelMulti);
    v->setContentsMargins(4, 4, 4, 4);

    RadioGroup2 = new QGroupBox(QStringLiteral("Segments length "), PanelMulti);
    RadioGroup2->setObjectName(QStringLiteral("RadioGroup2"));
    auto *g2 = new QHBoxLayout(RadioGroup2);   // five columns
    RadioGroup2Buttons = new QButtonGroup(this);
    // The button ids 0..4 are the segment-length item indexes later passed to ::TabSheet3Show.
    for (int i = 0; i < 5; ++i) {
        auto *b = new QRadioButton(QString::fromLatin1(SegmItems[i]), RadioGroup2);
        RadioGroup2Buttons->addButton(b, i);
        g2->addWidget(b);
    }
    // Item 0 starts checked, so checkedId is not -1 before the settings are applied.
    RadioGroup2Buttons->button(0)->setChecked(true);
    connect(RadioGroup2Buttons, &QButtonGroup::idClicked, this, [this](int) {
        // Passing RadioGroup2 as sender makes TabSheet3Show store the clicked item in the main
        // window's settings.
        guarded([this] { TabSheet3Show(RadioGroup2); });
    });
    v->addWidget(RadioGroup2);

    auto label = [&](QLabel *&l, const char *name) {
        l = new QLabel(PanelMulti);
        l->setObjectName(QString::fromLatin1(name));
        v->addWidget(l);
    };
    label(Label1, "Label1");
    label(Label2, "Label2");
    label(Label3, "Label3");
    {
        QFont f = Label3->font();
        f.setBold(true);
        Label3->setFont(f);
    }
    // Label4 is a flat, bold, blue push button with left-aligned text that acts like a link;
    // clicking it applies the chosen renumbering.
    Label4 = new QPushButton(PanelMulti);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setFlat(true);
    Label4->setCursor(Qt::PointingHandCursor);
    {
        QFont f = Label4->font();
        f.setBold(true);
        Label4->setFont(f);
        QPalette p = Label4->palette();
        p.setColor(QPalette::ButtonText, QColor(0, 0, 0xC0));
        Label4->setPalette(p);
    }
    Label4->setStyleSheet(QStringLiteral("text-align: left"));
    connect(Label4, &QPushButton::clicked, this, [this] { guarded([this] { Label4_Click(); }); });
    v->addWidget(Label4);

    TabControl = new QTabBar(PanelMulti);
    TabControl->setObjectName(QStringLiteral("TabControl"));
    TabControl->setToolTip(QStringLiteral("Electrode positions"));
    TabControl->setExpanding(false);
    TabControl->setUsesScrollButtons(true);
    connect(TabControl, &QTabBar::currentChanged, this, [this](int i) { guarded([&] { TabControlChange(i); }); });
    v->addWidget(TabControl);

    RadioGroup = new QGroupBox(QStringLiteral(" New multinode number "), PanelMulti);
    RadioGroup->setObjectName(QStringLiteral("RadioGroup"));
    // The grid layout is owned by RadioGroup; FillRadioGroup gets it back through layout().
    new QGridLayout(RadioGroup);
    RadioGroupButtons = new QButtonGroup(this);
    connect(RadioGroupButtons, &QButtonGroup::idClicked, this, [this](int id) {
        guarded([&] { RadioGroupClick(id); });
    });
    FillRadioGroup(16);
    v->addWidget(RadioGroup);

    CheckBox = new QCheckBox(QStringLiteral("&Reverse"), PanelMulti);
    CheckBox->setObjectName(QStringLiteral("CheckBox"));
    CheckBox->setToolTip(QStringLiteral("Reversed oder of electrodes"));
    connect(CheckBox, &QCheckBox::clicked, this, [this] { guarded([this] { CheckBoxClick(); }); });
    v->addWidget(CheckBox);
    v->addStretch(1);

    PageControl->addTab(PanelMulti, QStringLiteral("Multinodes"));
    // The tab is hidden until a load produces a visible multinode page.
    PageControl->setTabVisible(PageControl->indexOf(PanelMulti), false);
}

void TTableForm::FillRadioGroup(int count)
{
    // The buttons are rebuilt only when the count changes, so texts set by TabSheet3Show stay in
    // place otherwise. Button id k stands for multinode number k + 1.
    if (RadioGroupButtons->buttons().size() == count)
        return;
    auto *grid = static_cast<QGridLayout *>(RadioGroup->layout());
    for (QAbstractButton *b : RadioGroupButtons->buttons()) {
        RadioGroupButtons->removeButton(b);
        delete b;
    }
    // Four columns, filled column by column.
    const int rows = (count + 3) / 4;
    for (int k = 0; k < count; ++k) {
        auto *b = new QRadioButton(QString::number(k + 1), RadioGroup);
        RadioGroupButtons->addButton(b, k);
        grid->addWidget(b, k % rows, k / rows);
    }
}

void TTableForm::TabSheet3Show(QObject *Sender)
{
    int item = RadioGroup2Buttons->checkedId();
    if (MainLink *m = mainLink()) {
        // When the radio group itself calls, its choice is written to the settings. Otherwise the
        // stored setting is checked again and used, but only if a button with that id exists.
        if (Sender == RadioGroup2)
            m->segmentLengthIndex() = item;   // kept in the settings
        else if (QAbstractButton *b = RadioGroup2Buttons->button(m->segmentLengthIndex())) {
            b->setChecked(true);
            item = m->segmentLengthIndex();
        }
    }
    // A checkedId of -1, meaning no button is checked, is passed as item 0.
    const tMultiPage page = ::TabSheet3Show(Multinodes, item < 0 ? 0 : item);
    // Segm3 gets 32 number buttons; every other segment length gets 16.
    FillRadioGroup(Vari.SegmLength == Segm3 ? 32 : 16);
    const int tab = PageControl->indexOf(PanelMulti);
    if (!page.Visible) {
        // Visibility is tested before hiding: if the page was current, the window moves to tab 0
        // rather than showing a hidden page.
        const bool current = PageControl->currentWidget() == PanelMulti;
        PageControl->setTabVisible(tab, false);
        if (current)
            PageControl->setCurrentIndex(0);
        // The main window's cells are rebuilt in both the hidden and the shown branch.
        if (mainLink())
            mainLink()->MakeCells();
        return;
    }
    PageControl->setTabVisible(tab, true);
    Label1->setText(qs(page.Label1));
    Label2->setText(qs(page.Label2));
    Label3->setText(qs(page.Label3));
    // Button texts are set up to the smaller of the button count and the item count; extra buttons
    // keep their old text.
    for (int k = 0; k < RadioGroupButtons->buttons().size() && k < static_cast<int>(page.Items.size()); ++k)
        RadioGroupButtons->button(k)->setText(qs(page.Items[static_cast<std::size_t>(k)]));
    {
        // The blocker keeps currentChanged from running TabControlChange for each tab while the
        // bar is rebuilt; the choice for tab 0 is shown explicitly afterward.
        QSignalBlocker b(TabControl);
        while (TabControl->count() > 0)
            TabControl->removeTab(0);
        for (const std::string &t : page.Tabs)
            TabControl->addTab(qs(t));
        TabControl->setCurrentIndex(0);
    }
    // The electrode tabs are shown only when Vari.Status is 2.
    TabControl->setVisible(Vari.Status == 2);
    // The bar's height follows its new tabs, also while the page is hidden.
    TabControl->updateGeometry();
    PanelMulti->layout()->invalidate();
    ShowMultinodeChoice(0);
    // Label4 starts empty; a caption appears once a number or direction is changed.
    Label4->setText(QString());
    Label4->setEnabled(page.Label4Enabled);
    if (mainLink())
        mainLink()->MakeCells();
}

void TTableForm::MakeTabs()
{
    // Only existing tabs are renamed; tabs are neither added nor removed here.
    const std::vector<std::string> tabs = ::MakeTabs(Multinodes);
    for (int i = 0; i < TabControl->count() && i < static_cast<int>(tabs.size()); ++i)
        TabControl->setTabText(i, qs(tabs[static_cast<std::size_t>(i)]));
}

void TTableForm::ShowMultinodeChoice(int tab)
{
    // Tabs are 0-based and the multinode arrays are 1-based, so tab 0 reads new_Multi[1]. A stored
    // number of 0 gives button id -1, which finds no button, so the old choice stays checked.
    const int i = tab + 1;
    if (i < 1 || i > Multinodes.nMulti)
        return;
    if (QAbstractButton *b = RadioGroupButtons->button(Multinodes.new_Multi[i] - 1))
        b->setChecked(true);
    CheckBox->setChecked(Multinodes.new_KeyR[i]);
}

void TTableForm::TabControlChange(int index) { ShowMultinodeChoice(index); }

void TTableForm::RadioGroupClick(int item)
{
    const int i = TabControl->currentIndex() + 1;
    if (i < 1 || i > Multinodes.nMulti)
        return;
    // Button id k stores multinode number k + 1 for the current tab.
    Multinodes.new_Multi[i] = item + 1;
    Label4->setText(qs(Label4Caption(Multinodes)));
}

void TTableForm::CheckBoxClick()
{
    const int i = TabControl->currentIndex() + 1;
    if (i < 1 || i > Multinodes.nMulti)
        return;
    Multinodes.new_KeyR[i] = CheckBox->isChecked();
    Label4->setText(qs(Label4Caption(Multinodes)));
}

void TTableForm::Label4_Click()
{
    // When ::Label4_Click refuses, nothing on the page or in the data changes.
    if (!::Label4_Click(Multinodes))
        return;
    // Label3 shows the applied Multi and KeyR arrays, not the pending new_ ones.
    Label3->setText(QStringLiteral("\"") + qs(MakeMultiNodesString(Multinodes.Multi, Multinodes.KeyR, Multinodes.nMulti)) +
                    QStringLiteral("\""));
    if (mainLink())
        mainLink()->MakeCells();
    // Rows n1..n2 are refilled because they show electrode numbers that have just been renumbered.
    for (long i = n1; i <= n2; ++i)   // the rows show the electrode numbers
        FillRow(i);
    MakeTabs();
    // After the change, the window switches to TabSheet2.
    PageControl->setCurrentWidget(TabSheet2);
    views().setModified(true);
}
