/*
 * Builds the modal "Long or short" dialog: one radio button per ShortLongSpreads entry in a grid,
 * one per ShortLongChannels entry in a column, the roll-along check box and OK. Each button's id
 * in its QButtonGroup is its index in that array, so setChoice and choice trade tShortLong item
 * indexes with the groups directly. Ask sets only the channel item, runs the dialog and reads all
 * three choices back. The widgets keep the choices between calls, and the destructor clears the
 * global ShortLongDlg when it points at this window.
 */
#include "sequences/ui/ShortLongDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TShortLongDlg *ShortLongDlg = nullptr;

// The global names no window once this one is gone (its owner freed it).
TShortLongDlg::~TShortLongDlg()
{
    if (ShortLongDlg == this)
        ShortLongDlg = nullptr;
}

TShortLongDlg::TShortLongDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShortLongDlg"));
    setWindowTitle(QStringLiteral("Long or short"));
    setModal(true);

    ShortLongGroup = new QGroupBox(QStringLiteral("Type of cable spread"), this);
    ShortLongGroup->setObjectName(QStringLiteral("ShortLongGroup"));
    ShortLongGroup->setToolTip(QStringLiteral("Name of spead file (cable set)"));
    ShortLongButtons = new QButtonGroup(this);
    auto *spreads = new QGridLayout(ShortLongGroup);
    // Items fill columns of four from top to bottom: row i % 4 and column i / 4, so item 5 goes to
    // row 1 of the second column.
    for (std::size_t i = 0; i < ShortLongSpreads.size(); ++i) {
        auto *b = new QRadioButton(QString::fromLatin1(ShortLongSpreads[i]), ShortLongGroup);
        // The id is the array index, so checkedId() returns the tShortLong item index without a
        // lookup.
        ShortLongButtons->addButton(b, static_cast<int>(i));
        spreads->addWidget(b, static_cast<int>(i % 4), static_cast<int>(i / 4));
    }

    ChannelGroup = new QGroupBox(QStringLiteral("Number of channels"), this);
    ChannelGroup->setObjectName(QStringLiteral("ChannelGroup"));
    ChannelButtons = new QButtonGroup(this);
    auto *channels = new QVBoxLayout(ChannelGroup);
    for (std::size_t i = 0; i < ShortLongChannels.size(); ++i) {
        auto *b = new QRadioButton(QString::number(ShortLongChannels[i]), ChannelGroup);
        ChannelButtons->addButton(b, static_cast<int>(i));
        channels->addWidget(b);
    }

    // "Save UP && DWN": the doubled ampersand shows one.
    SaveUpDwn = new QCheckBox(QStringLiteral("Save UP && DWN"), this);
    SaveUpDwn->setObjectName(QStringLiteral("SaveUpDwn"));
    SaveUpDwn->setToolTip(QStringLiteral("Save UP and DWN files for roll-along "));

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto *groups = new QHBoxLayout;
    groups->addWidget(ShortLongGroup);
    groups->addWidget(ChannelGroup);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(SaveUpDwn);
    bottom->addStretch(1);
    bottom->addWidget(OKBtn);
    auto *main = new QVBoxLayout(this);
    main->addLayout(groups);
    main->addLayout(bottom);

    // A default-constructed tShortLong gives the first checked items; an index with no button
    // leaves that group unchecked.
    setChoice(tShortLong());
}

void TShortLongDlg::setChoice(const tShortLong &c)
{
    // button() gives null for an id with no button, so an out-of-range index leaves the current
    // check in place.
    if (QAbstractButton *b = ShortLongButtons->button(c.Spread))
        b->setChecked(true);
    if (QAbstractButton *b = ChannelButtons->button(c.Channel))
        b->setChecked(true);
    SaveUpDwn->setChecked(c.SaveUpDwn);
}

tShortLong TShortLongDlg::choice() const
{
    tShortLong c;
    // When no button is checked, checkedId() is -1, and the spread falls back to item 3 and the
    // channel to item 0.
    c.Spread = ShortLongButtons->checkedId() >= 0 ? ShortLongButtons->checkedId() : 3;
    c.Channel = ChannelButtons->checkedId() >= 0 ? ChannelButtons->checkedId() : 0;
    c.SaveUpDwn = SaveUpDwn->isChecked();
    return c;
}

void TShortLongDlg::Ask(tShortLong &c)
{
    // Only the channel item comes from the writer; the spread and the
    // roll-along box stay as the user left them.
    if (QAbstractButton *b = ChannelButtons->button(c.Channel))
        b->setChecked(true);
    // The result of exec() is not looked at, so closing the window reads back the shown choices
    // just as OK does.
    exec();
    c = choice();
}
