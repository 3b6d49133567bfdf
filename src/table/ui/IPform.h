#pragma once
// Dialog "IP parameters for Syscal-Pro and Elrec-Pro": shows and selects the
// IP window preset by pulse time and window type, with the windows' values.
// The selection itself lives in IPOptions (core); the dialog mirrors it.

#include <QDialog>

class IniFile;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QTableWidget;

class TIPform : public QDialog
{
    Q_OBJECT
public:
    explicit TIPform(QWidget *parent = nullptr);
    ~TIPform() override;

    // IPwindow[0..20] := the preset of the two radio groups; IPtimes from it.
    void CalculateIPtimes();
    // Handler of both radio groups: the preset and the value list follow the choice.
    void TimeGroupClick();
    // After an IP reader has filled IPwindow and nIPtimes: the file's windows
    // become the User preset and the matching preset is selected.
    void MakeUserTime();
    // Section "IPProOptions" of the settings file.
    void ReadOption(const IniFile &ini);
    void SaveOption(IniFile &ini);

    int timeIndex() const;
    int typeIndex() const;

    QGroupBox *TimeGroup = nullptr;   // "Time, s"
    QGroupBox *TypeGroup = nullptr;   // "Type"
    QButtonGroup *TimeButtons = nullptr;
    QButtonGroup *TypeButtons = nullptr;
    QTableWidget *ValueList = nullptr; // "Parameter" / "Time, ms": Delay, TM 1..TM 20
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    // Radio groups from IPOptions (core code may have changed it) and the values.
    void syncFromModel();
    void showValues();
};

// The one instance, created at start-up (nullptr before).
extern TIPform *IPform;
