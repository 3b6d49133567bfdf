#pragma once
// "Borehole position": the x at which the borehole stands, asked before
// borehole data are written in Res2dInv form (Save > Borehole > Save).

#include <QDialog>

class QLineEdit;
class QPushButton;

class TXboreholeDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TXboreholeDlg(QWidget *parent = nullptr);
    ~TXboreholeDlg() override;

    // Creation: the edit shows "0".
    void FormCreate();
    // The edit's text, when it is a number ("." as the decimal point),
    // becomes the borehole's x; other texts leave it.
    void LabeledEdit1Change();

    // The borehole's x, held in the data set (Vari.X_borehole).
    float &X_borehole;

    QLineEdit *LabeledEdit1 = nullptr;   // "X координата скважины"
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
};

// The dialog, created once at start-up.
extern TXboreholeDlg *XboreholeDlg;
