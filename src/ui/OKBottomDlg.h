#pragma once
// The number picker: a label, an edit with an up-down control, an optional
// memo (the caller fills it, e.g. with an iteration table; set in a
// fixed-width font, lines not wrapped, as wide as its longest line within
// the work area) and OK / Cancel.

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TOKBottomDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TOKBottomDlg(QWidget *parent = nullptr);
    ~TOKBottomDlg() override;

    // Shows the picker modally. On return n holds the chosen value, or 0
    // when the user cancelled; the result tells whether OK was pressed.
    bool Show(int &n, int nMax, int Inc, const std::string &lb, bool KeyMemo);

    // The steps of Show around the modal run (also used by tests).
    void Prepare(int n, int nMax, int Inc, const std::string &lb, bool KeyMemo);
    int Finish(bool ok) const { return ok ? Position : 0; }

    // Typing in the edit: a whole number 0..Max different from the
    // position becomes the position; other texts change nothing.
    void EditChange();
    // OK: a whole number in the edit is held to 0..Max, shown and taken as
    // the position (out-of-range numbers included); other texts give way
    // to the position.
    void CommitEdit();
    void accept() override;
    void StepUp();
    void StepDown();

    int Position = 0;     // the up-down control's position
    int Max = 0;          // its maximum (its minimum is 0)
    int Increment = 1;

    QLabel *Label1 = nullptr;       // "Select the number of iteration or 0"
    QLineEdit *Edit1 = nullptr;     // "0"
    QToolButton *UpButton = nullptr, *DownButton = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;

private:
    void setPosition(int p);
};

// The picker, created once at start-up.
extern TOKBottomDlg *OKBottomDlg;
