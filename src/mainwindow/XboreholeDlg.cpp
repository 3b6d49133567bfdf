/*
 * Builds the modal "Borehole position" dialog: a label bound to one line edit, and OK and Cancel
 * buttons that accept or reject it. Every change of the edit's text goes through
 * LabeledEdit1Change, which passes the text, through gui::ls, to BoreholeXEdited. X_borehole is a
 * reference bound to Vari.X_borehole, so the dialog and the data set share one value. Each time
 * the dialog is shown, it is centred on its screen.
 */
#include "mainwindow/XboreholeDlg.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "datamodel/Corrections.h"
#include "datamodel/Vari.h"
#include "mainwindow/MainInternal.h"
#include "ui/GuiCommon.h"

TXboreholeDlg *XboreholeDlg = nullptr;

TXboreholeDlg::~TXboreholeDlg()
{
    // Clears the global only when it points at this dialog, so destroying another instance leaves
    // the live pointer alone.
    if (XboreholeDlg == this)
        XboreholeDlg = nullptr;
}

TXboreholeDlg::TXboreholeDlg(QWidget *parent) : QDialog(parent), X_borehole(Vari.X_borehole)
{
    setObjectName(QStringLiteral("XboreholeDlg"));
    setWindowTitle(QStringLiteral("Borehole position"));
    setModal(true);
    // setWindowFlags replaces all flags; with the layout's SetFixedSize below, the dialog keeps
    // the size of its contents.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto *lay = new QVBoxLayout(this);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    auto *label = new QLabel(QString::fromUtf8("X координата скважины"), this);
    LabeledEdit1 = new QLineEdit(this);
    LabeledEdit1->setObjectName(QStringLiteral("LabeledEdit1"));
    LabeledEdit1->setMinimumWidth(240);   // the dialog wide enough for its caption
    label->setBuddy(LabeledEdit1);
    lay->addWidget(label);
    lay->addWidget(LabeledEdit1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    lay->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(LabeledEdit1, &QLineEdit::textChanged, this, [this] { LabeledEdit1Change(); });
    // Runs after the textChanged connection, so setting "0" on the empty edit already passes
    // through LabeledEdit1Change.
    FormCreate();
}

void TXboreholeDlg::FormCreate()
{
    LabeledEdit1->setText(QStringLiteral("0"));
}

void TXboreholeDlg::LabeledEdit1Change()
{
    BoreholeXEdited(gui::ls(LabeledEdit1->text()));
}

void TXboreholeDlg::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // screen() can be null before the window is mapped, so the primary screen is used instead;
    // with neither, the dialog stays where it is. The available area's centre minus the dialog's
    // own centre gives the top-left corner that centres it.
    if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}
