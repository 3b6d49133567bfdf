#pragma once
// Window "New SEQ file": the user lays out a measurement sequence for an
// equally spaced line of electrodes (count, spacing, array kind, the lines
// to measure per MN length) and watches the per-line and total counts; Show
// builds the sequence (sequences/designer.h) and hands it to the main
// window's open dispatcher. Created once at start-up, hidden and shown; it
// keeps its choices between showings.
//
// It hands the sequence on by MainLink::openFromWindow with itself as the
// sender (tag 101: the designer's new sequence, import/Load's NewSequence).
// Each showing offers its choices as a fresh design; its closing gives the
// main window the program's caption back when the caption still names it
// ("New SEQ file"). "&New protocol" is bound in NewSequenceCommands.cpp.

#include <array>

#include <QDialog>

#include "sequences/designer.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QWidget;

class TNew_PS : public QDialog
{
    Q_OBJECT
public:
    explicit TNew_PS(QWidget *parent = nullptr);
    ~TNew_PS() override;

    // Controls (1-based arrays as the window numbers them).
    QSpinBox *UpDown = nullptr;          // number of electrodes; its edit is Edit1
    QComboBox *ComboBox = nullptr;       // "Multiplier"
    QGroupBox *RadioGroup3 = nullptr;    // "Step"
    std::array<QRadioButton *, 2> StepItems{};
    QGroupBox *ArrayGroup = nullptr;     // " &Type of array "
    std::array<QRadioButton *, nArrayKinds> ArrayItems{};
    QComboBox *ComboBox_Short = nullptr; // "Offset" (kind 8)
    QGroupBox *ArrayRG = nullptr;        // "Array" (kind 8)
    std::array<QRadioButton *, 2> SideItems{};
    QGroupBox *DipoleGroup = nullptr;    // " Dipole lengths "
    FArr<QLabel *, 1, nMN_Max> LabelListMN{};
    QLabel *CountLabel = nullptr;        // "nQuadropoles=..."
    QLabel *Heading = nullptr;           // above the lists
    QWidget *RightPanel = nullptr;
    QTabWidget *PageControl = nullptr;
    QWidget *OptionPage = nullptr;       // "Option", tag 27
    FArr<QWidget *, 1, nMN_Max> TabListMN{};
    FArr<QListWidget *, 1, nMN_Max> CheckListMN{};   // CheckList1 ... CheckList21
    QListWidget *CheckListWenner = nullptr;
    FArr<QSlider *, 2, nMN_Max> TrackList2{};       // TrackBar1, Track_3 ... Track_7
    FArr<QLabel *, 2, nMN_Max> LabelList2{};
    QPushButton *ShowBtn = nullptr;
    QPushButton *CancelBtn = nullptr;    // "Cancel", "OK" after Show
    QPushButton *BitBtn3 = nullptr;      // "Help"

    float a = 1;                         // spacing in metres
    bool keyInit = false;
    long nQuadro = 0;
    FArr<int, 1, nMN_Max> ListMN{};

    // The choice as the controls hold it.
    tNewSeqChoice choice() const;
    // Tag of a page (1, 3, 5, 7, 9, 15, 21; "Option" 27).
    static int pageTag(int k);

public slots:
    void PageControlChange();
    void FormPaint();
    void CheckListClickCheck();
    void Edit1Change();
    void TrackBar1Change(int tag);
    void ComboBoxChange(QObject *Sender);
    void ArrayGroupClick();
    void ShowBtnClick();
    void CancelBtnClick();
    void BitBtn3Click();

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    int kind() const;
    // Rebuilds the items of list k (1..7; 0 the Wenner list): full with the
    // marks and counts, else the item texts alone.
    void CheckListEnter(int k, bool full = true);
    QListWidget *listOf(int k) const { return k == 0 ? CheckListWenner : CheckListMN[k]; }
    void updateShowEnabled();
    void updateElectrodeLimit();
    bool rebuilding_ = false;
};

extern TNew_PS *New_PS;
