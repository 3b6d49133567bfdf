#pragma once
// The remote-electrode dialog of "Remote electrode": where the "infinite"
// current electrode of pole-dipole data stood (edits "X:" and "Y:" in
// profile coordinates, or computed from the map coordinates of two profile
// points and of the electrode), the effect curve of that place at the
// largest spacing, and whether the readings become four-electrode ones.
// OK applies the correction, or cancels the one applied; the command itself
// is TMain::aInfinityExecute (CorrectionCommands.cpp).

#include <QDialog>

#include <array>
#include <string>

#include "datamodel/Corrections.h"

class QCheckBox;
class QChart;
class QChartView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QValueAxis;

class TInfinityDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TInfinityDlg(QWidget *parent = nullptr);
    ~TInfinityDlg() override;

    // Creation: the editors titled, no point valid, the calculate button
    // disabled, the correction flag cleared.
    void FormCreate();
    // Before each showing: the "Action" item and the edits follow the
    // correction flag; the show button names the largest spacing.
    void FormShow();
    // OK: cancels an applied correction, or reads the remote electrode's
    // place (a coordinate that is no number is questioned).
    void OKBtnClick();
    // The "Action" item changed: the edits are open for the correction only.
    void ActionGrpClick();
    // Leaving the coordinate editor of point 1..3: its values checked and
    // kept; the calculate button follows the three points.
    void ValueListEditor1Exit(int point);
    // "XY" of point tag (1..3): X and Y pasted from the clipboard's first line.
    void BitBtn1Click(int tag);
    // "Calcutate relative coordinates": the remote electrode's place along
    // and across the profile from the map coordinates.
    void CalculateBtClick();
    // "Show for AO=": the remote electrode's effect along the line.
    void ShowBtClick();

    // The data set's applied-correction flag (Vari.KeyForCorrection).
    bool &KeyForCorrection;
    // The three points of the map coordinates (KeysXY, XYcoords).
    tInfinityPoints Points;
    std::array<bool, 4> &KeysXY;                        // 1..3: the point's values are numbers
    std::array<std::array<double, 4>, 4> &XYcoords;     // [point 1..3][X, Y, profile distance 1..3]

    QGroupBox *ActionGrp = nullptr;                     // "Action" (display only)
    std::array<QRadioButton *, 2> ActionItems{};        // "Correction for remote electrode", "Cancel correction"
    QLineEdit *XEdit = nullptr;                         // "X:"
    QLineEdit *YEdit = nullptr;                         // "Y:"
    QLineEdit *StartEdit = nullptr;                     // "X coordinate of start"
    QLineEdit *EndEdit = nullptr;                       // "X coordinate of end"
    QLineEdit *ProfileYEdit = nullptr;                  // "Y coordinate"
    std::array<QTableWidget *, 4> ValueList{};          // 1..3: the coordinate editors
    std::array<QPushButton *, 4> XYButtons{};           // 1..3: "XY"
    QPushButton *CalculateBt = nullptr;                 // "Calcutate relative coordinates"
    QChart *Chart1 = nullptr;
    QChartView *ChartView = nullptr;
    QLineSeries *Series1 = nullptr;
    QValueAxis *AxisX = nullptr, *AxisY = nullptr;
    QPushButton *ShowBt = nullptr;                      // "Show for AO=" + the largest spacing
    QCheckBox *InsertCheck = nullptr;                   // "Insert in data"
    QLabel *StatusLabel = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;

    // The "Action" item shown: 0 correction, 1 cancel correction.
    int ActionIndex() const;
    void SetActionIndex(int i);
    // The value in row (0-based) of point's editor.
    QString Value(int point, int row) const;
    void SetValue(int point, int row, const QString &text);

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool filling_ = false;   // editor values set by the program, not typed
};

// The dialog, created once at start-up.
extern TInfinityDlg *InfinityDlg;
