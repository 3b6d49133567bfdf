/*
 * Dialog for choosing the IP time preset and type: two exclusive radio groups whose button ids are
 * the preset indices kept in IPOptions, beside a read-only table of the delay and window times
 * taken from IPwindow. A click recomputes the selection through IPOptions.select, refreshes the
 * table and keeps the windows for later opens. The dialog also reads and saves its settings
 * section, checking the buttons again from IPOptions after a read and on each show.
 */
#include "table/ui/IPform.h"

#include <exception>

#include "datamodel/SettingsSections.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "datamodel/IPwindows.h"
#include "platform/IniFile.h"

TIPform *IPform = nullptr;

namespace {

// Each button's id is its index in items, so checkedId and button(id) map straight onto list
// positions; the button group is handed back through the reference and is owned by the box.
QGroupBox *radioGroup(const QString &title, const char *const *items, int count, QButtonGroup *&buttons,
                      QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *lay = new QVBoxLayout(box);
    buttons = new QButtonGroup(box);
    buttons->setExclusive(true);
    for (int i = 0; i < count; ++i) {
        auto *b = new QRadioButton(QString::fromLatin1(items[i]), box);
        buttons->addButton(b, i);
        lay->addWidget(b);
    }
    lay->addStretch(1);
    return box;
}

} // namespace

TIPform::TIPform(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("IP parameters for Syscal-Pro and Elrec-Pro"));

    // The +1 gives indices 0..NtimesSyscal (and 0..NtypesSyscal below) one button each.
    TimeGroup = radioGroup(QStringLiteral("Time, s"), IPTimeItems, NtimesSyscal + 1, TimeButtons, this);
    TypeGroup = radioGroup(QStringLiteral("Type"), IPTypeItems, NtypesSyscal + 1, TypeButtons, this);

    // Row 0 is the delay and rows 1..nWindowsSyscal are the windows; every value cell is created
    // here, empty, because showValues writes into item(r, 1) without checking that it exists.
    ValueList = new QTableWidget(nWindowsSyscal + 1, 2, this);
    ValueList->setHorizontalHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("Time, ms")});
    ValueList->verticalHeader()->setVisible(false);
    ValueList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ValueList->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r <= nWindowsSyscal; ++r) {
        const QString name = r == 0 ? QStringLiteral("Delay") : QStringLiteral("TM %1").arg(r);
        ValueList->setItem(r, 0, new QTableWidgetItem(name));
        ValueList->setItem(r, 1, new QTableWidgetItem());
    }

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setEnabled(false);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *groups = new QVBoxLayout;
    groups->addWidget(TimeGroup);
    groups->addWidget(TypeGroup);
    groups->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addLayout(groups);
    top->addWidget(ValueList, 1);
    auto *btns = new QHBoxLayout;
    btns->addStretch(1);
    btns->addWidget(OKBtn);
    btns->addWidget(CancelBtn);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(btns);
    resize(420, 560);

    // A preset the user picks is also the one every later open starts from.
    connect(TimeButtons, &QButtonGroup::idClicked, this, [this](int) {
        TimeGroupClick();
        keepIPWindowsForOpen();
    });
    connect(TypeButtons, &QButtonGroup::idClicked, this, [this](int) {
        TimeGroupClick();
        keepIPWindowsForOpen();
    });

    // Start from the current selection (2 s, Arithmetic at program start).
    syncFromModel();
    CalculateIPtimes();
    showValues();

    // The settings section "IPProOptions" is read and written through the dialog.
    tSettingsSection sec;
    sec.name = IPOptionsSection;
    sec.order = 40;
    sec.read = [this](const IniFile &ini) {
        try {
            ReadOption(ini);
        } catch (const std::exception &) {
            // A section the window cannot take leaves its start values.
            IPOptions = tIPOptions();
            IPOptions.CalculateIPtimes();
            keepIPWindowsForOpen();
        }
    };
    sec.save = [this](IniFile &ini) { SaveOption(ini); };
    registerSettingsSection(sec);
}

TIPform::~TIPform()
{
    // The section's read and save lambdas capture this dialog, so its default handlers are put
    // back; the global pointer is cleared only while it still points here.
    restoreDefaultSettingsSection(IPOptionsSection);
    if (IPform == this)
        IPform = nullptr;
}

int TIPform::timeIndex() const { return TimeButtons->checkedId(); }

int TIPform::typeIndex() const { return TypeButtons->checkedId(); }

void TIPform::CalculateIPtimes()
{
    // checkedId is -1 while no button of a group is checked, and that group then keeps its stored
    // index: with time -1 and TimeIndex 3, preset 3 is selected with whichever type is checked.
    const int time = timeIndex(), type = typeIndex();
    IPOptions.select(time < 0 ? IPOptions.TimeIndex : time, type < 0 ? IPOptions.TypeIndex : type);
}

void TIPform::TimeGroupClick()
{
    CalculateIPtimes();
    showValues();
}

void TIPform::MakeUserTime()
{
    IPOptions.MakeUserTime();
    syncFromModel();
    showValues();
}

void TIPform::ReadOption(const IniFile &ini)
{
    IPOptions.ReadOption(ini);
    syncFromModel();
    // Runs after the sync, so it recomputes from the buttons just checked and refreshes the table.
    TimeGroupClick();
}

void TIPform::SaveOption(IniFile &ini)
{
    // Recomputes from the checked buttons first, so the saved options match what the dialog shows.
    CalculateIPtimes();
    IPOptions.SaveOption(ini);
}

void TIPform::showEvent(QShowEvent *e)
{
    syncFromModel();
    showValues();
    QDialog::showEvent(e);
}

void TIPform::syncFromModel()
{
    // button() returns null for an index with no button; the group's previous check then stays.
    if (auto *b = TimeButtons->button(IPOptions.TimeIndex))
        b->setChecked(true);
    if (auto *b = TypeButtons->button(IPOptions.TypeIndex))
        b->setChecked(true);
}

void TIPform::showValues()
{
    for (int r = 0; r <= nWindowsSyscal; ++r)
        ValueList->item(r, 1)->setText(QString::fromLatin1(RealToStr(IPwindow[r])));
}
