/*
 * Builds the modal levels dialog: two line edits for maximum and minimum, a logarithm check box,
 * and OK and Cancel. Each edit's text is parsed into Maximum or Minimum as the user types.
 * accept() refuses to close while the minimum is not below the maximum; instead it warns through
 * the prompter and returns focus to the minimum edit. The caller presets Minimum, Maximum and the
 * edit texts before exec() and reads the two values afterwards.
 */
#include "views/ui/LevelsForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "datamodel/NumberFormat.h"
#include "datamodel/Vari.h"
#include "platform/Prompter.h"

TLevelsForm *LevelsForm = nullptr;

TLevelsForm::TLevelsForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LevelsForm"));
    setWindowTitle(QStringLiteral("Dialog"));
    setModal(true);

    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    MaxLabel = new QLabel(QStringLiteral("Maximum"), this);
    MaxEdit = new QLineEdit(this);
    MaxEdit->setObjectName(QStringLiteral("MaxEdit"));
    MinLabel = new QLabel(QStringLiteral("Minimum"), this);
    MinEdit = new QLineEdit(this);
    MinEdit->setObjectName(QStringLiteral("MinEdit"));
    grid->addWidget(MaxLabel, 0, 0);
    grid->addWidget(MaxEdit, 0, 1);
    grid->addWidget(MinLabel, 1, 0);
    grid->addWidget(MinEdit, 1, 1);
    lay->addLayout(grid);
    LogCheckBox = new QCheckBox(QStringLiteral("Logarithm"), this);
    LogCheckBox->setObjectName(QStringLiteral("LogCheckBox"));
    lay->addWidget(LogCheckBox);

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
    // Both edits share MinEditChange; each lambda passes its own edit so the handler knows which
    // value to set.
    connect(MaxEdit, &QLineEdit::textChanged, this, [this] { MinEditChange(MaxEdit); });
    connect(MinEdit, &QLineEdit::textChanged, this, [this] { MinEditChange(MinEdit); });
}

TLevelsForm::~TLevelsForm()
{
    // The global is cleared only when it points at this dialog, so destroying a temporary dialog
    // leaves the shared one in place.
    if (LevelsForm == this)
        LevelsForm = nullptr;
}

void TLevelsForm::MinEditChange(QLineEdit *Sender)
{
    if (!Sender)
        return;
    // Text that does not parse, such as an empty or half-typed number, returns before any
    // assignment, so the last good value stays.
    const QByteArray text = Sender->text().toLatin1();
    float v = 0;
    if (!StrToReal(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), v))
        return;
    if (Sender == MaxEdit)
        Maximum = v;
    else if (Sender == MinEdit)
        Minimum = v;
}

std::string LevelsNotTakenText(double Minimum, double Maximum)
{
    return "The minimum (" + RealToStrFig(static_cast<float>(Minimum), 3) + ") is not below the maximum (" +
           RealToStrFig(static_cast<float>(Maximum), 3) +
           "): the colour levels need a minimum below the maximum. Enter one, or Cancel to keep the levels.";
}

void TLevelsForm::accept()
{
    // The values are compared as float, so two values equal to float precision are refused. A NaN
    // also fails this test and is refused.
    if (!(static_cast<float>(Minimum) < static_cast<float>(Maximum))) {
        prompter().message(LevelsNotTakenText(Minimum, Maximum), Prompter::Warning);
        MinEdit->setFocus();
        MinEdit->selectAll();
        return;
    }
    QDialog::accept();
}
