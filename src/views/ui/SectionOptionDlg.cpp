/*
 * A modal Qt dialog for how sections are drawn: axes, titles, the colour range, contours and the
 * fill colours. build() creates the widgets. FormCreate() sets their first state. Controls are
 * copied into SectControls and Vari.Options by storeControls() and back by loadControls(), and the
 * loading_ flag keeps the two from feeding each other. Each range edit belongs to a numbered
 * tScaleBox slot that checks the typed text and holds the float in force; SectGlobals.LastEditing
 * names the slot being typed, so closing or saving can commit it first. Colours live in Pal,
 * SecColors and three panel colours, and the TColorScaleBox preview paints them and recolours a
 * band when clicked.
 */
#include "views/ui/SectionOptionDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "datamodel/NumberFormat.h"
#include "datamodel/SectionFiles.h"
#include "datamodel/SettingsSections.h"
#include "datamodel/Vari.h"
#include "platform/IniFile.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "ui/GuiCommon.h"
#include "views/Levels.h"
#include "views/Map2.h"
#include "views/SectionOptions.h"

// Global handle on the dialog; the destructor clears it only when it still points at the instance
// being destroyed.
TSectionOptionDlg *SectionOptionDlg = nullptr;

using gui::pathText;
using gui::qs;
using gui::ls;

namespace {

// Optional replacements for the Qt colour and font dialogs, shared by every instance; while empty,
// chooseColor() and FontBtnClick() open the Qt dialogs.
TSectionOptionDlg::tColorChooser colorChooser;
TSectionOptionDlg::tFontChooser fontChooser;

// Filter in caption|pattern form, handed to the prompter for both loading and saving levels.
const char *const LevelsFilter = "Levels file|*.lvl";
// The two captions FileBox switches between; storeControls() also keeps the current one in
// FileBoxCaption.
const char *const RangeByUser = "Range defined by user";
const char *const LevelsFromFile = "Levels from file";


// Grey text marks an edit whose value is not in force, as BoxClick() does when a CheckOnEdit
// slot's box is unchecked.
void setEditColor(QLineEdit *e, bool grey)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Text, grey ? QColor(Qt::gray) : QColor(Qt::black));
    e->setPalette(p);
}

// Button ids follow the order of items from 0, and checkedId() elsewhere relies on that order; the
// group is returned through buttons and is owned by box.
QGroupBox *radioGroup(const QString &title, std::initializer_list<const char *> items, QButtonGroup *&buttons,
                      QWidget *parent, bool horizontal)
{
    auto *box = new QGroupBox(title, parent);
    QBoxLayout *lay = horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(box))
                                 : static_cast<QBoxLayout *>(new QVBoxLayout(box));
    lay->setContentsMargins(6, 4, 6, 4);
    lay->setSpacing(2);
    buttons = new QButtonGroup(box);
    int id = 0;
    for (const char *t : items) {
        auto *b = new QRadioButton(QString::fromLatin1(t), box);
        buttons->addButton(b, id++);
        lay->addWidget(b);
    }
    return box;
}

QCheckBox *checkBox(const char *caption, const char *name, QWidget *parent)
{
    auto *c = new QCheckBox(QString::fromLatin1(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QLineEdit *lineEdit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// Auto-default is off so Enter in a line edit does not press this button; OK turns it back on for
// itself.
QPushButton *button(const char *caption, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Auto-fill is needed for the palette's Window colour, set by setPanelColor(), to show in the
// fixed 40 by 20 swatch.
QFrame *colorPanel(const char *name, QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Sunken);
    f->setAutoFillBackground(true);
    f->setFixedSize(40, 20);
    return f;
}

} // namespace

// ------------------------------------------------------------------ slots

void tScaleBox::SetR(float rr)
{
    // Writes the value with RealToStrFig(rr, 0), restores black text and keeps the float in r; a
    // CheckOnEdit slot also checks its box, since a value set there is in force.
    if (Edit) {
        Edit->setText(qs(RealToStrFig(rr, 0)));
        setEditColor(Edit, false);
    }
    r = rr;
    if (CheckOnEdit && CheckBox)
        CheckBox->setChecked(true);
}

// Commits the edit's text to r, or puts the last good value back when the text is refused.
void tScaleBox::ChangeR()
{
    if (!Edit)
        return;
    // While an ordinary slot's box is checked, its edit is not read at all.
    if (CheckBox && CheckBox->isChecked() && !CheckOnEdit)
        return;
    float v = 0;
    const std::string text = TSectionOptionDlg::ClearStr(ls(Edit->text()));
    // Refused: text that does not parse, infinity or NaN, and for KeyPositiveOnly slots anything
    // up to 1e-8; typing "-5" into the minimum edit puts the previous r back into the edit.
    if (!StrToReal(text, v) || !std::isfinite(v) || (KeyPositiveOnly && v <= 1e-8f)) {
        Edit->setText(qs(RealToStrFig(r, 0)));
        return;
    }
    SetR(v);
}

// Runs from BoxClick() when a box becomes checked: a CheckOnEdit slot only un-greys its edit, any
// other slot returns to R_def.
void tScaleBox::CheckBoxChange()
{
    if (CheckOnEdit) {
        if (Edit)
            setEditColor(Edit, false);
    } else if (!KeyPositiveOnly || R_def > 1e-8f) {
        // A slot for positive values keeps its value rather than take a
        // default its own edit would refuse (0 would be the range -0 .. 0
        // once the box is unchecked again).
        SetR(R_def);
    }
}

// ------------------------------------------------------------ the preview

TColorScaleBox::TColorScaleBox(TSectionOptionDlg *dlg, QWidget *parent) : QWidget(parent), dlg_(dlg)
{
    // Preview of the fill colours; painting and clicks are passed to the dialog, which knows the
    // palette and the count.
    setObjectName(QStringLiteral("ColorScaleBox"));
    setMinimumSize(40, 160);
    setCursor(Qt::PointingHandCursor);
}

void TColorScaleBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    dlg_->ColorScaleBoxPaint(p, width(), height());
}

void TColorScaleBox::mousePressEvent(QMouseEvent *e)
{
    // Only the y position and the current height are passed; ColorScaleBoxMouseDown() maps them to
    // a colour index.
    dlg_->ColorScaleBoxMouseDown(e->button(), static_cast<int>(e->position().y()), height());
}

TColorCountSpin::TColorCountSpin(TSectionOptionDlg *dlg, QWidget *parent) : QSpinBox(parent), dlg_(dlg)
{
    setObjectName(QStringLiteral("NumberSpinEdit"));
}

// A step asks the dialog for the new count, and the count it returns can differ from value() +
// steps; a step of 0 does nothing.
void TColorCountSpin::stepBy(int steps)
{
    if (steps == 0)
        return;
    const int shown = dlg_->NumberSpinEditChangingEx(value() + steps, steps > 0);
    // Signals are blocked so that showing the dialog's count does not start another change.
    QSignalBlocker b(this);
    setValue(shown);
}

// ------------------------------------------------------------- the dialog

void TSectionOptionDlg::setColorChooser(tColorChooser c) { colorChooser = std::move(c); }
// Like setColorChooser, this replaces the font dialog for every instance until an empty function
// is set.
void TSectionOptionDlg::setFontChooser(tFontChooser c) { fontChooser = std::move(c); }

// The widgets must exist before FormCreate() sets their state.
TSectionOptionDlg::TSectionOptionDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SectionOptionDlg"));
    setWindowTitle(QStringLiteral("Section options"));
    setModal(true);
    build();
    FormCreate();

    // Registers the read and save callbacks under SectionOptionsSection with order 30; both
    // lambdas hold this.
    tSettingsSection sec;
    sec.name = SectionOptionsSection;
    sec.order = 30;
    sec.read = [this](const IniFile &ini) { ReadOption(ini); };
    sec.save = [this](IniFile &ini) { SaveOption(ini); };
    registerSettingsSection(sec);
}

TSectionOptionDlg::~TSectionOptionDlg()
{
    // Paired with the registration made in the constructor, whose lambdas hold this dialog.
    restoreDefaultSettingsSection(SectionOptionsSection);
    if (SectionOptionDlg == this)
        SectionOptionDlg = nullptr;
}

void TSectionOptionDlg::build()
{
    // ---- axes and titles
    auto *axes = new QGroupBox(QStringLiteral("Axes"), this);
    LeftAxisB = checkBox("&Left axis", "LeftAxisB", axes);
    RightAxisB = checkBox("&Right axis", "RightAxisB", axes);
    BottomAxis = checkBox("&Bottom axis (pickets)", "BottomAxis", axes);
    ColorScale = checkBox("Show &Color Scale", "ColorScale", axes);
    ReverseB = checkBox("Turn profile round", "ReverseB", axes);
    auto *axesLay = new QVBoxLayout(axes);
    axesLay->setSpacing(2);
    for (QWidget *w : {static_cast<QWidget *>(LeftAxisB), static_cast<QWidget *>(RightAxisB),
                       static_cast<QWidget *>(BottomAxis), static_cast<QWidget *>(ColorScale),
                       static_cast<QWidget *>(ReverseB)})
        axesLay->addWidget(w);

    auto *titles = new QGroupBox(QStringLiteral("Titles"), this);
    TitleBox = checkBox("&Titles", "TitleBox", titles);
    FileNamesB = checkBox("File &names", "FileNamesB", titles);
    Pseudo = lineEdit("Pseudo", titles);
    PseudoIP = lineEdit("PseudoIP", titles);
    AB_2 = lineEdit("AB_2", titles);
    RokStr = lineEdit("RokStr", titles);
    IPname = lineEdit("IPname", titles);
    FontBtn = button("F&ont ...", "FontBtn", titles);
    // The five title edits share one minimum width so the grid column stays even.
    for (QLineEdit *e : {Pseudo, PseudoIP, AB_2, RokStr, IPname})
        e->setMinimumWidth(170);
    auto *titlesLay = new QGridLayout(titles);
    titlesLay->setVerticalSpacing(2);
    titlesLay->addWidget(TitleBox, 0, 0);
    titlesLay->addWidget(FileNamesB, 0, 1);
    // Caption and edit pairs become grid rows 1 to 5 under the two title boxes.
    const std::pair<const char *, QLineEdit *> texts[] = {{"Resistivity title", Pseudo},
                                                          {"IP title", PseudoIP},
                                                          {"Depth axis", AB_2},
                                                          {"Resistivity scale", RokStr},
                                                          {"IP scale", IPname}};
    int row = 1;
    for (const auto &[caption, edit] : texts) {
        titlesLay->addWidget(new QLabel(QString::fromLatin1(caption), titles), row, 0);
        titlesLay->addWidget(edit, row++, 1);
    }
    titlesLay->addWidget(FontBtn, row, 0, 1, 2);

    // ---- scale, contours and the data side's choices
    ScaleGroup = radioGroup(QStringLiteral("Scale"), {"Linear", "Logarithmic"}, ScaleButtons, this, true);
    ScaleGroup->setObjectName(QStringLiteral("ScaleGroup"));
    ScaleGroup->setToolTip(QStringLiteral("Close the window to see new scale"));
    ConturGroup = radioGroup(QStringLiteral("The variant of contours selection"), {"Standard", "Min-max"},
                             ConturButtons, this, true);
    ConturGroup->setObjectName(QStringLiteral("ConturGroup"));
    ShowContours = checkBox("Sho&w Contours", "ShowContours", this);
    UnitedSection = checkBox("United sections", "UnitedSection", this);
    MFbox = checkBox("M-factor", "MFbox", this);
    IPplus = checkBox("positive IP", "IPplus", this);

    auto *col1 = new QVBoxLayout;
    col1->addWidget(axes);
    col1->addWidget(titles);
    col1->addStretch(1);

    // ---- range
    auto *range = new QGroupBox(QStringLiteral("Range"), this);
    // Heads the checkbox column: an ordinary slot's checked box means its value is left automatic.
    AutoLabel = new QLabel(QStringLiteral("Auto"), range);
    MinBox1 = checkBox("Mininum", "MinBox1", range);
    MaxBox1 = checkBox("Maximum", "MaxBox1", range);
    DifBox = checkBox("Difference (+/-)", "DifBox", range);
    IPbox = checkBox("IP maximum", "IPbox", range);
    EditMin1 = lineEdit("EditMin1", range);
    EditMax1 = lineEdit("EditMax1", range);
    EditDif = lineEdit("EditDif", range);
    EditIP = lineEdit("EditIP", range);
    // The minimum and maximum boxes cannot be clicked; EditChange() and loadControls() set them.
    MinBox1->setEnabled(false);
    MaxBox1->setEnabled(false);
    FileBox = checkBox(LevelsFromFile, "FileBox", range);
    lbFile = new QLabel(range);
    lbFile->setObjectName(QStringLiteral("lbFile"));
    lbFile->setWordWrap(true);
    lbFile->setMinimumWidth(200);
    lbFile->setMaximumWidth(260);
    LoadBt = button("&Load", "LoadBt", range);
    SaveBt = button("&Save", "SaveBt", range);
    auto *rangeLay = new QGridLayout(range);
    rangeLay->setVerticalSpacing(3);
    rangeLay->addWidget(AutoLabel, 0, 0);
    const std::pair<QCheckBox *, QLineEdit *> rangeRows[] = {
        {MinBox1, EditMin1}, {MaxBox1, EditMax1}, {DifBox, EditDif}, {IPbox, EditIP}};
    row = 1;
    for (const auto &[box, edit] : rangeRows) {
        rangeLay->addWidget(box, row, 0);
        rangeLay->addWidget(edit, row++, 1);
    }
    rangeLay->addWidget(FileBox, row++, 0, 1, 2);
    rangeLay->addWidget(lbFile, row++, 0, 1, 2);
    auto *files = new QHBoxLayout;
    files->addWidget(LoadBt);
    files->addWidget(SaveBt);
    rangeLay->addLayout(files, row, 0, 1, 2);

    // The print scale: kept for its two slots, never shown.
    PrintGroup = new QGroupBox(QStringLiteral("Print scale"), this);
    PrintGroup->setObjectName(QStringLiteral("PrintGroup"));
    EditScaleX = lineEdit("EditScaleX", PrintGroup);
    EditScaleY = lineEdit("EditScaleY", PrintGroup);
    ScaleXBox = checkBox("Horizontal", "ScaleXBox", PrintGroup);
    ScaleYBox = checkBox("Vertical", "ScaleYBox", PrintGroup);
    auto *printLay = new QGridLayout(PrintGroup);
    printLay->addWidget(ScaleXBox, 0, 0);
    printLay->addWidget(EditScaleX, 0, 1);
    printLay->addWidget(ScaleYBox, 1, 0);
    printLay->addWidget(EditScaleY, 1, 1);
    PrintGroup->hide();

    auto *col2 = new QVBoxLayout;
    col2->addWidget(range);
    col2->addWidget(ScaleGroup);
    col2->addWidget(ConturGroup);
    col2->addWidget(ShowContours);
    col2->addWidget(UnitedSection);
    col2->addWidget(MFbox);
    col2->addWidget(IPplus);
    col2->addWidget(PrintGroup);
    col2->addStretch(1);

    // ---- colours
    auto *colours = new QGroupBox(QStringLiteral("Colors"), this);
    FillColor = radioGroup(QStringLiteral("&Fill colors"), {"Rainbow", "Gradient", "Brasko"}, FillButtons,
                           colours, false);
    FillColor->setObjectName(QStringLiteral("FillColor"));
    ColN_ed = new QLabel(QStringLiteral("Colors &number"), colours);
    // Starts at 12 within 4 .. nFillMax; showCount() later shows nFillMax_ instead.
    NumberSpinEdit = new TColorCountSpin(this, colours);
    NumberSpinEdit->setRange(4, nFillMax);
    NumberSpinEdit->setValue(12);
    ColN_ed->setBuddy(NumberSpinEdit);
    MinButton = button("Min color", "MinButton", colours);
    MaxButton = button("Max color", "MaxButton", colours);
    MidButton = button("Middle color", "MidButton", colours);
    MinPanel = colorPanel("MinPanel", colours);
    MaxPanel = colorPanel("MaxPanel", colours);
    MidPanel = colorPanel("MidPanel", colours);
    MidBox = checkBox("Auto middle color", "MidBox", colours);
    MidBox->setChecked(true);
    PaleB = button("&Paler", "PaleB", colours);
    ResetB = button("R&eset", "ResetB", colours);
    ReadB = button("Read", "ReadB", colours);
    ColorScaleBox = new TColorScaleBox(this, colours);
    auto *colGrid = new QGridLayout;
    colGrid->setVerticalSpacing(3);
    colGrid->addWidget(ColN_ed, 0, 0);
    colGrid->addWidget(NumberSpinEdit, 0, 1);
    colGrid->addWidget(MinButton, 1, 0);
    colGrid->addWidget(MinPanel, 1, 1);
    colGrid->addWidget(MidButton, 2, 0);
    colGrid->addWidget(MidPanel, 2, 1);
    colGrid->addWidget(MaxButton, 3, 0);
    colGrid->addWidget(MaxPanel, 3, 1);
    colGrid->addWidget(MidBox, 4, 0, 1, 2);
    colGrid->addWidget(PaleB, 5, 0, 1, 2);
    colGrid->addWidget(ResetB, 6, 0, 1, 2);
    colGrid->addWidget(ReadB, 7, 0, 1, 2);
    auto *colLeft = new QVBoxLayout;
    colLeft->addWidget(FillColor);
    colLeft->addLayout(colGrid);
    colLeft->addStretch(1);
    auto *colLay = new QHBoxLayout(colours);
    colLay->addLayout(colLeft);
    colLay->addWidget(ColorScaleBox, 1);

    auto *top = new QHBoxLayout;
    top->addLayout(col1);
    top->addLayout(col2);
    top->addWidget(colours);

    OKBtn = button("OK", "OKBtn", this);
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);
    CancelBtn = button("Cancel", "CancelBtn", this);
    auto *btns = new QHBoxLayout;
    btns->addStretch(1);
    btns->addWidget(OKBtn);
    btns->addWidget(CancelBtn);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(btns);

    // Indices 1, 2 and 3 (minimum, maximum, middle) match panel_ and the argument of
    // MinButtonClick(); index 0 is not used.
    ColorButton[1] = {MinPanel, MinButton};
    ColorButton[2] = {MaxPanel, MaxButton};
    ColorButton[3] = {MidPanel, MidButton};

    // ---- events
    auto guarded = [this](auto f) { return [this, f] { gui::runGuarded(this, f); }; };
    // Any toggle copies every control into SectControls at once.
    for (QCheckBox *b : {LeftAxisB, RightAxisB, BottomAxis, ColorScale, ReverseB, TitleBox, FileNamesB,
                         ShowContours, UnitedSection, MFbox, IPplus, FileBox})
        connect(b, &QCheckBox::toggled, this, [this] { storeControls(); });
    for (QLineEdit *e : {Pseudo, PseudoIP, AB_2, RokStr, IPname})
        connect(e, &QLineEdit::textChanged, this, [this] { storeControls(); });
    connect(ScaleButtons, &QButtonGroup::idClicked, this, [this] { storeControls(); });
    connect(ConturButtons, &QButtonGroup::idClicked, this, [this] { storeControls(); });
    // textEdited fires only for the user's typing, so only that marks a slot as being edited;
    // editingFinished commits the slot.
    for (QLineEdit *e : {EditMin1, EditMax1, EditDif, EditIP, EditScaleX, EditScaleY}) {
        connect(e, &QLineEdit::textEdited, this, [this, e] { EditChange(e); });
        connect(e, &QLineEdit::editingFinished, this, [this, e] { EditExit(e); });
        connect(e, &QLineEdit::textChanged, this, [this] { storeControls(); });
    }
    // clicked fires only for the user, so BoxClick() does not run when code sets a box; toggled
    // still stores the state.
    for (QCheckBox *b : {MinBox1, MaxBox1, DifBox, IPbox, ScaleXBox, ScaleYBox}) {
        connect(b, &QCheckBox::clicked, this, [this, b] { BoxClick(b); });
        connect(b, &QCheckBox::toggled, this, [this] { storeControls(); });
    }
    connect(FillButtons, &QButtonGroup::idClicked, this, guarded([this] { FillColorClick(); }));
    connect(NumberSpinEdit, &QSpinBox::editingFinished, this, guarded([this] {
                // A typed count: a step towards it.
                const int v = NumberSpinEdit->value();
                // When the typed count equals the present one, nothing changes; otherwise the
                // direction comes from the comparison.
                if (v != nFillMax_) {
                    const int shown = NumberSpinEditChangingEx(v, v > nFillMax_);
                    QSignalBlocker b(NumberSpinEdit);
                    NumberSpinEdit->setValue(shown);
                }
            }));
    connect(MinButton, &QPushButton::clicked, this, guarded([this] { MinButtonClick(1); }));
    connect(MaxButton, &QPushButton::clicked, this, guarded([this] { MinButtonClick(2); }));
    connect(MidButton, &QPushButton::clicked, this, guarded([this] { MinButtonClick(3); }));
    // The swatches are plain frames without a click signal, so eventFilter() turns presses on them
    // into colour choices.
    for (QFrame *f : {MinPanel, MaxPanel, MidPanel})
        f->installEventFilter(this);
    connect(MidBox, &QCheckBox::clicked, this, guarded([this] { MidBoxClick(true); }));
    connect(PaleB, &QPushButton::clicked, this, guarded([this] { PaleBClick(); }));
    connect(ResetB, &QPushButton::clicked, this, guarded([this] { ResetBClick(); }));
    connect(ReadB, &QPushButton::clicked, this, guarded([this] { ReadBClick(); }));
    connect(LoadBt, &QPushButton::clicked, this, guarded([this] { LoadBtClick(); }));
    connect(SaveBt, &QPushButton::clicked, this, guarded([this] { SaveBtClick(); }));
    connect(FontBtn, &QPushButton::clicked, this, guarded([this] { FontBtnClick(); }));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// A press on an enabled swatch opens the chooser for its index and is consumed; presses on
// disabled swatches (any fill but Gradient) go to the base filter.
bool TSectionOptionDlg::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        for (int i = 1; i <= 3; ++i)
            if (o == ColorButton[i].Panel && ColorButton[i].Panel->isEnabled()) {
                gui::runGuarded(this, [this, i] { MinButtonClick(i); });
                return true;
            }
    }
    return QDialog::eventFilter(o, e);
}

// Trims spaces and tabs only, not other whitespace: "  12.5\t" becomes "12.5", and a blank string
// becomes empty.
std::string TSectionOptionDlg::ClearStr(const std::string &st)
{
    std::size_t b = 0, e = st.size();
    while (b < e && (st[b] == ' ' || st[b] == '\t'))
        ++b;
    while (e > b && (st[e - 1] == ' ' || st[e - 1] == '\t'))
        --e;
    return st.substr(b, e - b);
}

void TSectionOptionDlg::ScaleBoxCreate()
{
    // Resets slots 1 to nScale; slot 0 is never used.
    for (long i = 1; i <= nScale; ++i)
        ScaleBox[i] = tScaleBox{};
    ScaleBox[1].Edit = EditMin1;
    ScaleBox[1].CheckBox = MinBox1;
    ScaleBox[2].Edit = EditMax1;
    ScaleBox[2].CheckBox = MaxBox1;
    // Slots 3 and 4 repeat the controls of 1 and 2; slot 5 has none.
    ScaleBox[3].Edit = EditMin1;
    ScaleBox[3].CheckBox = MinBox1;
    ScaleBox[4].Edit = EditMax1;
    ScaleBox[4].CheckBox = MaxBox1;
    // Slot 5 has no edit, so its ChangeR() returns at once.
    ScaleBox[5].KeyPositiveOnly = false;
    // The print scale slots are CheckOnEdit: typing there checks the box, and unchecking it greys
    // the edit.
    ScaleBox[6].Edit = EditScaleX;
    ScaleBox[6].CheckBox = ScaleXBox;
    ScaleBox[6].CheckOnEdit = true;
    ScaleBox[7].Edit = EditScaleY;
    ScaleBox[7].CheckBox = ScaleYBox;
    ScaleBox[7].CheckOnEdit = true;
    ScaleBox[8].Edit = EditDif;
    ScaleBox[8].CheckBox = DifBox;
    ScaleBox[9].Edit = EditIP;
    ScaleBox[9].CheckBox = IPbox;
}

void TSectionOptionDlg::FormCreate()
{
    // Default globals first; some of their flags seed the matching controls.
    SectGlobals = tSectionGlobals{};
    SectControls.RightAxisB = SectGlobals.RightAxis;
    SectControls.BottomAxis = SectGlobals.Pickets;
    SectControls.ColorScale = SectGlobals.Legend;
    SectControls.LeftAxisB = SectGlobals.LeftAxis;
    SectControls.TitleBox = SectGlobals.KeyTitle;
    SectControls.FileNamesB = SectGlobals.KeyFileNames;
    ScaleBoxCreate();
    // The range slots start from the user's range; the edits show the
    // settings' texts until the dialog is shown.
    ScaleBox[1].r = SectGlobals.Min;
    ScaleBox[2].r = SectGlobals.max;
    ScaleBox[9].r = SectGlobals.maxIP;
    loadControls();
    // DifRange is read only after loadControls() has put SectControls' values back.
    ScaleBox[8].r = SectControls.DifRange;
    EditDif->setText(qs(RealToStrFig(SectControls.DifRange, 0)));
    EditIP->setText(qs(RealToStrFig(SectGlobals.maxIP, 0)));
    // Rainbow is chosen first, so the gradient swatches and their buttons start disabled.
    FillButtons->button(0)->setChecked(true);
    enableGradient(false);
    setPanelColor(1, 0x0F0F0F);
    setPanelColor(2, 0xF0F0F0);
    // Fills the middle swatch from the minimum and maximum, since MidBox starts checked.
    MidBoxClick(false);
}

void TSectionOptionDlg::loadControls()
{
    // setChecked and setText below fire toggled and textChanged; without this flag, the first of
    // them would make storeControls() overwrite SectControls with half-loaded controls.
    loading_ = true;
    const tSectionControls &c = SectControls;
    const std::pair<QCheckBox *, bool> boxes[] = {
        {LeftAxisB, c.LeftAxisB},         {RightAxisB, c.RightAxisB},     {BottomAxis, c.BottomAxis},
        {ColorScale, c.ColorScale},       {TitleBox, c.TitleBox},         {FileNamesB, c.FileNamesB},
        {ReverseB, c.ReverseB},           {ShowContours, c.ShowContours}, {FileBox, c.FileBox},
        {IPplus, c.IPplus},               {DifBox, c.DifBox},             {IPbox, c.IPbox},
        {UnitedSection, Vari.Options.UnitedSection}, {MFbox, Vari.Options.MFbox}};
    for (const auto &[box, on] : boxes)
        box->setChecked(on);
    const std::pair<QLineEdit *, const std::string *> edits[] = {{AB_2, &c.AB_2},       {RokStr, &c.RokStr},
                                                                 {IPname, &c.IPname},   {Pseudo, &c.Pseudo},
                                                                 {PseudoIP, &c.PseudoIP}, {EditMin1, &c.EditMin1},
                                                                 {EditMax1, &c.EditMax1}};
    for (const auto &[edit, text] : edits)
        if (edit->text() != qs(*text)) {
            edit->setText(qs(*text));
            edit->setCursorPosition(0); // a long text shows its beginning
        }
    FileBox->setText(qs(c.FileBoxCaption));
    lbFile->setText(pathText(c.LevelFileName));
    // ScaleIndex 0 picks Linear (id 0); any other value picks Logarithmic (id 1).
    if (auto *b = ScaleButtons->button(Vari.Options.ScaleIndex == 0 ? 0 : 1))
        b->setChecked(true);
    if (auto *b = ConturButtons->button(c.ConturGroup == 1 ? 1 : 0))
        b->setChecked(true);
    // The button shows the family and style at the dialog's own size.
    QFont shown = font();
    if (!c.Font.family().isEmpty())
        shown.setFamily(c.Font.family());
    shown.setBold(c.Font.bold());
    shown.setItalic(c.Font.italic());
    FontBtn->setFont(shown);
    // The tooltip shows the negated height, so a stored -13 reads as 13 pixels.
    FontBtn->setToolTip(QStringLiteral("%1, %2 pixels").arg(c.Font.family()).arg(-sectionFontHeight(c.Font)));
    loading_ = false;
}

void TSectionOptionDlg::storeControls()
{
    if (loading_)
        return;
    tSectionControls &c = SectControls;
    c.LeftAxisB = LeftAxisB->isChecked();
    c.RightAxisB = RightAxisB->isChecked();
    c.BottomAxis = BottomAxis->isChecked();
    c.ColorScale = ColorScale->isChecked();
    c.TitleBox = TitleBox->isChecked();
    c.FileNamesB = FileNamesB->isChecked();
    c.ReverseB = ReverseB->isChecked();
    c.ShowContours = ShowContours->isChecked();
    c.FileBox = FileBox->isChecked();
    c.FileBoxCaption = ls(FileBox->text());
    c.IPplus = IPplus->isChecked();
    c.DifBox = DifBox->isChecked();
    // The difference is taken from its slot's committed value, not from its edit's text.
    c.DifRange = ScaleBox[8].r;
    c.IPbox = IPbox->isChecked();
    c.AB_2 = ls(AB_2->text());
    c.RokStr = ls(RokStr->text());
    c.IPname = ls(IPname->text());
    c.Pseudo = ls(Pseudo->text());
    c.PseudoIP = ls(PseudoIP->text());
    c.EditMin1 = ls(EditMin1->text());
    c.EditMax1 = ls(EditMax1->text());
    c.ConturGroup = ConturButtons->checkedId() == 1 ? 1 : 0;
    // With no scale button checked (id -1), the index becomes 1.
    Vari.Options.ScaleIndex = ScaleButtons->checkedId() == 0 ? 0 : 1;
    Vari.Options.UnitedSection = UnitedSection->isChecked();
    Vari.Options.MFbox = MFbox->isChecked();
}

void TSectionOptionDlg::ReadOption(const IniFile &ini)
{
    // Settings callback: the file is read into the section options and then shown in the controls.
    ReadSectionOptions(ini);
    loadControls();
}

void TSectionOptionDlg::SaveOption(IniFile &ini)
{
    // Controls are stored first, so values not yet stored are written too.
    storeControls();
    SaveSectionOptions(ini);
}

void TSectionOptionDlg::showEvent(QShowEvent *e)
{
    // Not when the window system shows it again (a restore).
    if (!e->spontaneous())
        FormShow();
    QDialog::showEvent(e);
}

void TSectionOptionDlg::FormShow()
{
    // Other windows (the level dialog, the hosts) may have changed the controls.
    loadControls();
    MakePalette(Pal);
    showCount();
    MidBoxClick(false);
    ReverseB->setChecked(SectGlobals.KeyReverse);
    ScaleBox[1].SetR(SectGlobals.Min);
    ScaleBox[2].SetR(SectGlobals.max);
    // The IP maximum can be set only when Vari.KeyIP is not 0.
    const bool ip = Vari.KeyIP != 0;
    IPbox->setEnabled(ip);
    EditIP->setEnabled(ip);
    if (ip)
        ScaleBox[9].SetR(SectGlobals.maxIP);
    // A slot marked in an earlier showing must not be committed at the next close.
    SectGlobals.LastEditing = 0;
    storeControls();
    repaintScale();
}

// Both OK and Cancel pass here; FormClose runs before QDialog::done so the widgets are still read
// in their final state.
void TSectionOptionDlg::done(int r)
{
    FormClose(r == QDialog::Accepted);
    QDialog::done(r);
}

void TSectionOptionDlg::FormClose(bool ok)
{
    // The slot being typed is committed even on Cancel, so its r and the stored controls take the
    // typed value.
    const int last = SectGlobals.LastEditing;
    if (last >= 1 && last <= nScale)
        ScaleBox[last].ChangeR();
    SectGlobals.LastEditing = 0;
    storeControls();
    if (!ok)
        return;
    // Only OK writes the range and the profile turn back into SectGlobals.
    CommitSectionBoxes();
    SectGlobals.KeyReverse = ReverseB->isChecked();
    SectGlobals.max = ScaleBox[2].GetR();
    SectGlobals.Min = ScaleBox[1].GetR();
    SectGlobals.maxIP = ScaleBox[9].GetR();
}

// Returns the first slot using the edit, or 0 when none does.
int TSectionOptionDlg::slotOf(QLineEdit *edit) const
{
    for (long i = 1; i <= nScale; ++i)
        if (ScaleBox[i].Edit == edit)
            return static_cast<int>(i);
    return 0;
}

int TSectionOptionDlg::slotOf(QCheckBox *box) const
{
    for (long i = 1; i <= nScale; ++i)
        if (ScaleBox[i].CheckBox == box)
            return static_cast<int>(i);
    return 0;
}

void TSectionOptionDlg::EditChange(QLineEdit *edit)
{
    const int i = slotOf(edit);
    // Ignored while the dialog is hidden.
    if (i == 0 || !isVisible())
        return;
    // Typing unchecks an ordinary slot's box (its value is no longer automatic) and checks a
    // CheckOnEdit slot's box.
    if (ScaleBox[i].CheckBox)
        ScaleBox[i].CheckBox->setChecked(ScaleBox[i].CheckOnEdit);
    SectGlobals.LastEditing = i;
}

void TSectionOptionDlg::EditExit(QLineEdit *edit)
{
    const int i = slotOf(edit);
    if (i == 0)
        return;
    ScaleBox[i].ChangeR();
    if (SectGlobals.LastEditing == i)
        SectGlobals.LastEditing = 0;
    // Only the colour range is the user's range; the difference and IP
    // slots are read on their own.
    if (i == 1 || i == 2) {
        // Typing a minimum or maximum turns FileBox on with the user-range caption.
        FileBox->setChecked(true);
        FileBox->setText(QString::fromLatin1(RangeByUser));
    }
    storeControls();
}

void TSectionOptionDlg::BoxClick(QCheckBox *box)
{
    const int i = slotOf(box);
    if (i == 0)
        return;
    tScaleBox &s = ScaleBox[i];
    // Checking runs the slot's own reset; unchecking greys the edit only in CheckOnEdit slots.
    if (box->isChecked())
        s.CheckBoxChange();
    else if (s.CheckOnEdit && s.Edit)
        setEditColor(s.Edit, true);
    storeControls();
}

// ----------------------------------------------------------------- colours

std::int32_t TSectionOptionDlg::panelColor(int which) const { return panel_[std::clamp(which, 1, 3)]; }

// The index is clamped to 1 .. 3 and only the low 24 bits are kept, so 0x02FF0000 is stored as
// 0xFF0000; the swatch is painted from the full value.
void TSectionOptionDlg::setPanelColor(int which, std::int32_t c)
{
    which = std::clamp(which, 1, 3);
    panel_[which] = c & 0xFFFFFF;
    QFrame *f = ColorButton[which].Panel;
    QPalette p = f->palette();
    p.setColor(QPalette::Window, toQColor(c));
    f->setPalette(p);
}

// The swatches, their buttons and MidBox are usable only in Gradient mode.
void TSectionOptionDlg::enableGradient(bool on)
{
    for (long i = 1; i <= 3; ++i) {
        ColorButton[i].Panel->setEnabled(on);
        ColorButton[i].Button->setEnabled(on);
    }
    MidBox->setEnabled(on);
}

void TSectionOptionDlg::showCount()
{
    // Signals are blocked while the count is shown so it does not start a change.
    QSignalBlocker b(NumberSpinEdit);
    NumberSpinEdit->setValue(nFillMax_);
}

void TSectionOptionDlg::repaintScale()
{
    // Pal is rebuilt with ChangePalette() before the preview is asked to repaint.
    ChangePalette(Pal);
    ColorScaleBox->update();
}

void TSectionOptionDlg::FillColorClick()
{
    // Id 1 (Gradient) builds the colours from the three swatches; id 0 (Rainbow) and id 2 (Brasko)
    // take a default palette, with true only for Brasko.
    const int item = FillButtons->checkedId();
    if (item == 1) {
        enableGradient(true);
        ChangeColor();
    } else {
        enableGradient(false);
        SetDefaultPalette(item == 2);
    }
    showCount();
    repaintScale();
}

void TSectionOptionDlg::ResetBClick()
{
    FillButtons->button(0)->setChecked(true);
    FillColorClick();
}

void TSectionOptionDlg::PaleBClick()
{
    LighterColors(Pal);
    repaintScale();
}

int TSectionOptionDlg::NumberSpinEditChangingEx(int newValue, bool up)
{
    // The request is clamped to the spin box's range first.
    newValue = std::clamp(newValue, NumberSpinEdit->minimum(), NumberSpinEdit->maximum());
    // In Gradient mode the count is taken as asked and the colours are rebuilt from the swatches.
    if (FillButtons->checkedId() == 1) {
        nFillMax_ = newValue;
        ChangeColor();
    } else if (up) {
        // More colours come from DivideColors(), and only while the count is at most 51.
        if (nFillMax_ <= 51)
            DivideColors(Pal);
    } else if ((nFillMax_ - 1) / 2 > 9) {
        RemoveColors(Pal);
    } else {
        nFillMax_ = newValue; // the last colour is dropped
        ChangePalette(Pal);
    }
    repaintScale();
    // The count actually in force is returned, so the spin box shows it even when it differs from
    // the request.
    return nFillMax_;
}

std::optional<std::int32_t> TSectionOptionDlg::chooseColor(std::int32_t initial)
{
    // A set chooser gets the colour's low 24 bits; with the Qt dialog, an invalid colour (a
    // cancelled dialog) gives no value.
    if (colorChooser)
        return colorChooser(initial & 0xFFFFFF);
    const QColor c = QColorDialog::getColor(toQColor(initial), this);
    if (!c.isValid())
        return std::nullopt;
    return fromQColor(c) & 0xFFFFFF;
}

void TSectionOptionDlg::MinButtonClick(int which)
{
    which = std::clamp(which, 1, 3);
    // MidBox stays unchecked even if this choice is then cancelled.
    if (which == 3)
        MidBox->setChecked(false); // a middle colour of the user's own
    const auto c = chooseColor(panelColor(which));
    if (!c)
        return;
    setPanelColor(which, *c);
    MidBoxClick(false);
    // A chosen colour refreshes the automatic middle (if MidBox is checked) and rebuilds the
    // gradient.
    ChangeColor();
}

void TSectionOptionDlg::MidBoxClick(bool fromBox)
{
    // GetIcolor(min, max, 2, 1) replaces the middle swatch only while MidBox is checked.
    if (MidBox->isChecked())
        setPanelColor(3, GetIcolor(panelColor(1), panelColor(2), 2, 1));
    // Only a click on MidBox itself rebuilds the gradient here; other callers rebuild on their
    // own.
    if (fromBox)
        ChangeColor();
}

void TSectionOptionDlg::ChangeColor()
{
    MidBoxClick(false);
    // Each swatch colour gets the same 0x02000000 bits that ColorScaleBoxMouseDown() adds to
    // SecColors entries.
    SetNewColor(panelColor(1) | 0x02000000, panelColor(2) | 0x02000000, panelColor(3) | 0x02000000, nFillMax_,
                Pal);
    repaintScale();
}

void TSectionOptionDlg::ColorScaleBoxPaint(QPainter &p, int w, int h)
{
    // Draws n bands from top to bottom, the highest colour index at the top.
    const int n = nFillMax_;
    if (n < 1 || h < 1)
        return;
    for (int i = 1; i <= n; ++i) {
        // Band edges are rounded so that the bands fill the height exactly: with h = 160 and n =
        // 12, band 1 covers rows 0 to 13 and band 2 rows 13 to 27.
        const int y0 = static_cast<int>(RoundHalfEven(static_cast<double>(h) * (i - 1) / n));
        const int y1 = static_cast<int>(RoundHalfEven(static_cast<double>(h) * i / n));
        // Palette entry n - i: colour n - i + 1, the last colour at the top.
        const std::int32_t c = Pal.isNull() ? SecColors[n - i + 1]
                                            : Pal.Entries[static_cast<std::size_t>(n - i)];
        // When n exceeds h some bands round to zero height and are skipped.
        if (y1 > y0)
            p.fillRect(0, y0, w, y1 - y0, toQColor(c));
    }
}

void TSectionOptionDlg::ColorScaleBoxMouseDown(Qt::MouseButton button, int y, int h)
{
    if (button != Qt::LeftButton || h < 1)
        return;
    const int n = nFillMax_;
    // Maps y back to the band painted there: with h = 160 and n = 12, y = 0 gives 12 - 0 + 1 = 13,
    // clamped to 12 (the top band), and y = 20 gives 12 - 2 + 1 = 11, the colour painted in rows
    // 13 to 27.
    const long k = std::clamp<long>(n - RoundHalfEven(static_cast<double>(y) / h * n + 0.5) + 1, 1, n);
    const auto c = chooseColor(SecColors[k]);
    if (!c)
        return;
    // The chosen colour is stored with the same 0x02000000 bits as the gradient colours.
    SecColors[k] = (*c & 0xFFFFFF) | 0x02000000;
    repaintScale();
}

void TSectionOptionDlg::FontBtnClick()
{
    std::optional<QFont> f;
    if (fontChooser) {
        // A set chooser replaces the Qt dialog; either way no result leaves the font unchanged.
        f = fontChooser(SectControls.Font);
    } else {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, SectControls.Font, this);
        if (ok)
            f = chosen;
    }
    if (!f)
        return;
    SectControls.Font = *f;
    // A size in points becomes pixels, as the settings keep it.
    setSectionFontHeight(SectControls.Font, sectionFontHeight(*f));
    // loadControls() shows the new family, style and size on the button.
    loadControls();
}

// -------------------------------------------------------------- the files

void TSectionOptionDlg::SaveBtClick()
{
    // The last levels file is offered as the default name.
    auto f = prompter().chooseFile("Save levels", LevelsFilter, true, SectControls.LevelFileName);
    if (!f)
        return;
    std::string name = *f;
    // Default extension "lvl".
    const std::size_t slash = name.find_last_of("/\\");
    if (name.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos)
        name += ".lvl";
    SaveLevels(name);
    lbFile->setText(pathText(name));
    SectControls.LevelFileName = name;
    FileBox->setChecked(true);
    storeControls();
}

void TSectionOptionDlg::SaveLevels(const std::string &fileName)
{
    // The range as the edits show it, the one being typed included.
    const int last = SectGlobals.LastEditing;
    // Only a minimum or maximum being typed is committed here, and LastEditing is left as it is.
    if (last == 1 || last == 2)
        ScaleBox[last].ChangeR();
    textfile::writeAll(fileName, LevelFileText(ScaleBox[1].GetR(), ScaleBox[2].GetR()));
}

void TSectionOptionDlg::LoadBtClick()
{
    // The last file is proposed only while it still exists.
    const std::string proposed =
        textfile::fileExists(SectControls.LevelFileName) ? SectControls.LevelFileName : std::string();
    auto f = prompter().chooseFile("Load levels", LevelsFilter, false, proposed);
    if (!f)
        return;
    // On a failed parse nothing is changed and the message has already been shown.
    if (!LoadLevels(*f))
        return;
    SectControls.LevelFileName = *f;
    lbFile->setText(pathText(*f));
    FileBox->setChecked(true);
    // A loaded file puts back the file caption that typing a minimum or maximum had replaced.
    FileBox->setText(QString::fromLatin1(LevelsFromFile));
    storeControls();
}

bool TSectionOptionDlg::LoadLevels(const std::string &fileName)
{
    const auto r = ParseLevelFile(textfile::readAll(fileName));
    if (!r) {
        // Unreadable numbers, or bounds a logarithmic scale cannot take.
        prompter().message("Invalid numeric input in \"" + fileName + "\"", Prompter::Error);
        return false;
    }
    // The globals and the slots both take the loaded bounds, so the range holds even if the dialog
    // is then cancelled.
    SectGlobals.Min = r->Min;
    ScaleBox[1].SetR(r->Min);
    SectGlobals.max = r->max;
    ScaleBox[2].SetR(r->max);
    storeControls();
    return true;
}

void TSectionOptionDlg::ReadBClick()
{
    // In and out: the filter entry the user picks, 1-based; 2 reads Hex, 3 reads Dec, and any
    // other reads Surfer.
    int entry = 1;
    auto f = prompter().chooseFileFiltered("Read colors", ClrFilter, false, entry);
    if (!f)
        return;
    const tClrKind kind = entry == 2 ? tClrKind::Hex : entry == 3 ? tClrKind::Dec : tClrKind::Surfer;
    const tClrResult r = ParseClrFile(textfile::readAll(*f), kind, nFillMax_);
    // A non-empty message means failure; it is shown and the colours stay unchanged.
    if (!r.Message.empty()) {
        prompter().message(r.Message);
        return;
    }
    // Read colours replace the fill, so the Rainbow button is checked and the gradient controls
    // are disabled.
    FillButtons->button(0)->setChecked(true);
    enableGradient(false);
    // The count becomes the number of colours read, copied into SecColors from index 1.
    nFillMax_ = static_cast<int>(r.Colors.size());
    for (int i = 1; i <= nFillMax_; ++i)
        SecColors[i] = r.Colors[static_cast<std::size_t>(i - 1)];
    showCount();
    repaintScale();
}
