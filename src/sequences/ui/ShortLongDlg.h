#pragma once
// "Long or short": the spread, the channel count and the roll-along choice
// of the ABEM Lund protocol writer. Created once at start-up; it keeps its
// choices between uses.

#include <QDialog>

#include "sequences/abem_lund.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;

class TShortLongDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TShortLongDlg(QWidget *parent = nullptr);
    ~TShortLongDlg() override;

    // The choices shown / made (item indexes of the two groups).
    void setChoice(const tShortLong &c);
    tShortLong choice() const;
    // Shows the dialog modally with c (its channel item set by the writer)
    // and puts the choices into c.
    void Ask(tShortLong &c);

    QGroupBox *ShortLongGroup = nullptr;   // "Type of cable spread"
    QButtonGroup *ShortLongButtons = nullptr;
    QGroupBox *ChannelGroup = nullptr;     // "Number of channels"
    QButtonGroup *ChannelButtons = nullptr;
    QCheckBox *SaveUpDwn = nullptr;        // "Save UP && DWN"
    QPushButton *OKBtn = nullptr;
};

extern TShortLongDlg *ShortLongDlg;
