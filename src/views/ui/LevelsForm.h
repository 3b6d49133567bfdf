#pragma once
// The small "Dialog" in which a pseudo-section window edits its colour
// range: minimum, maximum and whether the scale is logarithmic.
//
// A minimum not below the maximum is not taken: the dialog says why and stays
// open for another one.

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TLevelsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TLevelsForm(QWidget *parent = nullptr);
    ~TLevelsForm() override;

    QLabel *MaxLabel = nullptr, *MinLabel = nullptr;
    QLineEdit *MaxEdit = nullptr;      // "Maximum"
    QLineEdit *MinEdit = nullptr;      // "Minimum"
    QCheckBox *LogCheckBox = nullptr;  // "Logarithm"
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;

    // The values of the edits as last read.
    double Minimum = 0;
    double Maximum = 0;

    // Both edits' change: a number in the edit becomes Maximum (MaxEdit) or
    // Minimum (MinEdit); any other text changes nothing.
    void MinEditChange(QLineEdit *Sender);

    // OK: taken only when the minimum is below the maximum (as the section
    // keeps them); otherwise the dialog says why and stays open.
    void accept() override;
};

// What the dialog says of a minimum not below the maximum.
std::string LevelsNotTakenText(double Minimum, double Maximum);

// The dialog, created once at start-up.
extern TLevelsForm *LevelsForm;
