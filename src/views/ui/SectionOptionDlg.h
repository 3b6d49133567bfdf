#pragma once
// The modal dialog "Section options": axes, titles and their font, the
// colour scale (kind, number of colours, paler colours, single colours,
// colour files), contour lines, the colour range (automatic or the user's,
// saved in and loaded from level files), the pseudo-depth scale and the
// choices the data side reads. Its controls mirror SectControls and
// Vari.Options at every change (other windows read them, Cancel included);
// OK commits the check boxes and the range into SectGlobals. It reads and
// writes the settings section "SectionOptions".
//
// It is made by the window list, parented to the main window; done runs
// FormClose, which commits on OK only. Its colour and font choices go through
// setColorChooser / setFontChooser (tests script them), its files through
// prompter().chooseFile and, for colour files, chooseFileFiltered, which also
// gives the filter entry chosen (ScriptedPrompter::filterEntries;
// ScriptedPrompter::choosers records every file question).

#include <QDialog>
#include <QFont>
#include <QSpinBox>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/FixedArr.h"

class IniFile;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TSectionOptionDlg;

// One range slot: a value, the edit that shows it and its check box.
struct tScaleBox
{
    float r = 0;                  // the value
    QLineEdit *Edit = nullptr;
    QCheckBox *CheckBox = nullptr;
    bool KeyPositiveOnly = true;  // only values above 1e-8 are taken
    bool CheckOnEdit = false;     // typing checks the box; unchecking greys the text
    float R_def = 0;              // the value a checked box brings back

    float GetR() const { return r; }
    // The edit shows rr (in black); with CheckOnEdit the box is checked.
    void SetR(float rr);
    // Takes the edit's number when the box is unchecked (or CheckOnEdit); a
    // text that is no number, or not above 1e-8 with KeyPositiveOnly, puts
    // the previous value back into the edit.
    void ChangeR();
    // The box was checked: with CheckOnEdit the text turns black, else the
    // value goes back to R_def (unless R_def is no value the slot takes).
    void CheckBoxChange();
};

inline constexpr int nScale = 9;

// The colour preview: the scale's colours in bands, the last one at the top.
class TColorScaleBox : public QWidget
{
public:
    TColorScaleBox(TSectionOptionDlg *dlg, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    TSectionOptionDlg *dlg_;
};

// "Colors &number": every step of the arrows goes through the dialog's
// NumberSpinEditChangingEx, which decides the count.
class TColorCountSpin : public QSpinBox
{
public:
    TColorCountSpin(TSectionOptionDlg *dlg, QWidget *parent);
    void stepBy(int steps) override;

private:
    TSectionOptionDlg *dlg_;
};

class TSectionOptionDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TSectionOptionDlg(QWidget *parent = nullptr);
    ~TSectionOptionDlg() override;

    // The colour and font choosers (tests put their own in place; empty
    // brings the platform dialogs back). The colours are 0x00BBGGRR.
    using tColorChooser = std::function<std::optional<std::int32_t>(std::int32_t initial)>;
    using tFontChooser = std::function<std::optional<QFont>(const QFont &initial)>;
    static void setColorChooser(tColorChooser c);
    static void setFontChooser(tFontChooser c);

    int ShowModal() { return exec(); }

    // Settings section "SectionOptions".
    void ReadOption(const IniFile &ini);
    void SaveOption(IniFile &ini);

    // Events.
    void FormCreate();
    void FormShow();
    void FormClose(bool ok);
    void EditChange(QLineEdit *edit);
    void EditExit(QLineEdit *edit);
    void BoxClick(QCheckBox *box);
    void FillColorClick();
    void ResetBClick();
    void PaleBClick();
    // The spin box is about to change to newValue (up: a step up); returns
    // the count it shows afterwards.
    int NumberSpinEditChangingEx(int newValue, bool up);
    // which: 1 minimum, 2 maximum, 3 middle colour (button or panel).
    void MinButtonClick(int which);
    void MidBoxClick(bool fromBox);
    void ChangeColor();
    void ColorScaleBoxPaint(QPainter &p, int w, int h);
    void ColorScaleBoxMouseDown(Qt::MouseButton button, int y, int h);
    void FontBtnClick();
    void LoadBtClick();
    void SaveBtClick();
    void ReadBClick();
    // Level files; false (and a message) when the file cannot be used.
    bool LoadLevels(const std::string &fileName);
    void SaveLevels(const std::string &fileName);
    void ScaleBoxCreate();
    static std::string ClearStr(const std::string &st);

    // The colour of a panel (0x00BBGGRR).
    std::int32_t panelColor(int which) const;
    void setPanelColor(int which, std::int32_t c);

    FArr<tScaleBox, 1, nScale> ScaleBox;

    // Axes and titles
    QCheckBox *LeftAxisB = nullptr, *RightAxisB = nullptr, *BottomAxis = nullptr, *ColorScale = nullptr;
    QCheckBox *TitleBox = nullptr, *FileNamesB = nullptr, *ReverseB = nullptr;
    QLineEdit *AB_2 = nullptr, *RokStr = nullptr, *IPname = nullptr, *Pseudo = nullptr, *PseudoIP = nullptr;
    QPushButton *FontBtn = nullptr;
    // Scale and contours
    QGroupBox *ScaleGroup = nullptr, *ConturGroup = nullptr;
    QButtonGroup *ScaleButtons = nullptr, *ConturButtons = nullptr;
    QCheckBox *ShowContours = nullptr, *UnitedSection = nullptr, *MFbox = nullptr, *IPplus = nullptr;
    // Range
    QLabel *AutoLabel = nullptr;
    QCheckBox *MinBox1 = nullptr, *MaxBox1 = nullptr, *DifBox = nullptr, *IPbox = nullptr;
    QLineEdit *EditMin1 = nullptr, *EditMax1 = nullptr, *EditDif = nullptr, *EditIP = nullptr;
    QCheckBox *FileBox = nullptr;
    QLabel *lbFile = nullptr;
    QPushButton *LoadBt = nullptr, *SaveBt = nullptr;
    // The print-scale group (hidden)
    QGroupBox *PrintGroup = nullptr;
    QLineEdit *EditScaleX = nullptr, *EditScaleY = nullptr;
    QCheckBox *ScaleXBox = nullptr, *ScaleYBox = nullptr;
    // Colours
    QGroupBox *FillColor = nullptr;
    QButtonGroup *FillButtons = nullptr;
    QLabel *ColN_ed = nullptr;
    TColorCountSpin *NumberSpinEdit = nullptr;
    QPushButton *MinButton = nullptr, *MaxButton = nullptr, *MidButton = nullptr;
    QFrame *MinPanel = nullptr, *MaxPanel = nullptr, *MidPanel = nullptr;
    QCheckBox *MidBox = nullptr;
    QPushButton *PaleB = nullptr, *ResetB = nullptr, *ReadB = nullptr;
    TColorScaleBox *ColorScaleBox = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;

    // The pairs (panel, button) of the minimum, maximum and middle colours.
    struct tColorButton
    {
        QFrame *Panel = nullptr;
        QPushButton *Button = nullptr;
    };
    FArr<tColorButton, 1, 3> ColorButton;

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void build();
    // The widgets from SectControls and Vari.Options, and back.
    void loadControls();
    void storeControls();
    void enableGradient(bool on);
    void showCount();
    void repaintScale();
    int slotOf(QLineEdit *edit) const;
    int slotOf(QCheckBox *box) const;
    std::optional<std::int32_t> chooseColor(std::int32_t initial);

    bool loading_ = false;
    std::int32_t panel_[4] = {0, 0x0F0F0F, 0xF0F0F0, 0};
};

// The one instance, created at start-up (nullptr before).
extern TSectionOptionDlg *SectionOptionDlg;
