/*
 * Builds the remote-electrode dialog and handles its controls. The constructor binds
 * KeyForCorrection to Vari and binds KeysXY and XYcoords to the arrays inside Points, so the
 * dialog's fields and those objects share state. Values typed or pasted into the three coordinate
 * tables pass through ValueListEditor1Exit into Points. Once Points can calculate, CalculateBt
 * fills the X and Y edits from CalculateRelative. ShowBt plots RemoteEffectCurve for those edits.
 * OK hands them to InfinityOk, which closes the dialog or asks a question. FormCreate runs at
 * construction and FormShow before every showing.
 */
#include "mainwindow/InfinityDlg.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "datamodel/Clip.h"
#include "datamodel/Corrections.h"
#include "datamodel/Vari.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainInternal.h"
#include "platform/Prompter.h"
#include "ui/GuiCommon.h"

using gui::ls;
using gui::qs;

// The destructor clears this global only when it still points at the dialog being destroyed.
TInfinityDlg *InfinityDlg = nullptr;

namespace {

// Index 0 is empty so the titles are indexed by point number 1..3.
const char *const kTitles[4] = {"", "First point", "Second point", "Remote electrode"};
const char *const kKeys[3] = {"X coordinate", "Y coordinate", "Profile distance"};

// The remote electrode (point 3) has only X and Y rows; the two profile points also have "Profile
// distance". So rowsOf(1) is 3 and rowsOf(3) is 2.
int rowsOf(int point) { return point == 3 ? 2 : 3; }

QLineEdit *readOnlyEdit(QWidget *parent)
{
    auto *e = new QLineEdit(QStringLiteral("0"), parent);
    e->setReadOnly(true);
    return e;
}

} // namespace

TInfinityDlg::~TInfinityDlg()
{
    if (InfinityDlg == this)
        InfinityDlg = nullptr;
}

// Points is declared before KeysXY and XYcoords, so it is constructed before these references bind
// to its arrays.
TInfinityDlg::TInfinityDlg(QWidget *parent) : QDialog(parent), KeyForCorrection(Vari.KeyForCorrection), KeysXY(Points.KeysXY), XYcoords(Points.XYcoords)
{
    setObjectName(QStringLiteral("InfinityDlg"));
    setWindowTitle(QStringLiteral("Remote electrode for pole-dipole array"));
    setModal(true);
    // A dialog border: the window keeps the size of its contents.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    auto *lay = new QVBoxLayout(this);
    // SetFixedSize keeps the dialog at its layout's size hint, so the user cannot resize it.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    auto *top = new QHBoxLayout;
    lay->addLayout(top);

    // Left column: what OK does, the remote electrode's place, the profile.
    auto *left = new QVBoxLayout;
    top->addLayout(left);
    ActionGrp = new QGroupBox(QStringLiteral("Action"), this);
    ActionGrp->setObjectName(QStringLiteral("ActionGrp"));
    {
        auto *v = new QVBoxLayout(ActionGrp);
        ActionItems[0] = new QRadioButton(QStringLiteral("Correction for remote electrode"), ActionGrp);
        ActionItems[1] = new QRadioButton(QStringLiteral("Cancel correction"), ActionGrp);
        ActionItems[0]->setChecked(true);
        for (QRadioButton *r : ActionItems) {
            v->addWidget(r);
            // toggled fires for the button turned off and for the one turned on; only the "on"
            // signal calls ActionGrpClick, so it runs once per change.
            connect(r, &QRadioButton::toggled, this, [this](bool on) {
                if (on)
                    ActionGrpClick();
            });
        }
    }
    // The user cannot switch the group; only SetActionIndex (from FormShow and CalculateBtClick)
    // changes it.
    ActionGrp->setEnabled(false);   // display only
    left->addWidget(ActionGrp);

    auto *remote = new QGroupBox(QStringLiteral("Remote electrode"), this);
    {
        auto *f = new QFormLayout(remote);
        XEdit = new QLineEdit(QStringLiteral("0"), remote);
        XEdit->setObjectName(QStringLiteral("XEdit"));
        YEdit = new QLineEdit(QStringLiteral("300"), remote);
        YEdit->setObjectName(QStringLiteral("YEdit"));
        f->addRow(QStringLiteral("X:"), XEdit);
        f->addRow(QStringLiteral("Y:"), YEdit);
    }
    left->addWidget(remote);

    auto *profile = new QGroupBox(QStringLiteral("Profile position"), this);
    {
        auto *f = new QFormLayout(profile);
        StartEdit = readOnlyEdit(profile);
        StartEdit->setObjectName(QStringLiteral("StartEdit"));
        EndEdit = readOnlyEdit(profile);
        EndEdit->setObjectName(QStringLiteral("EndEdit"));
        ProfileYEdit = readOnlyEdit(profile);
        ProfileYEdit->setObjectName(QStringLiteral("ProfileYEdit"));
        f->addRow(QStringLiteral("X coordinate of start"), StartEdit);
        f->addRow(QStringLiteral("X coordinate of end"), EndEdit);
        f->addRow(QStringLiteral("Y coordinate"), ProfileYEdit);
    }
    left->addWidget(profile);
    left->addStretch();

    // Right: the map coordinates of two profile points and of the electrode.
    auto *calc = new QGroupBox(QStringLiteral("Calculate position from XY coordinates (meter)"), this);
    {
        auto *v = new QVBoxLayout(calc);
        auto *editors = new QHBoxLayout;
        v->addLayout(editors);
        for (int p = 1; p <= 3; ++p) {
            auto *col = new QVBoxLayout;
            auto *t = new QTableWidget(rowsOf(p), 2, calc);
            t->setObjectName(QStringLiteral("ValueListEditor%1").arg(p));
            t->verticalHeader()->setVisible(false);
            t->horizontalHeader()->setStretchLastSection(true);
            t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
            t->setSelectionMode(QAbstractItemView::SingleSelection);
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            for (int r = 0; r < rowsOf(p); ++r) {
                auto *key = new QTableWidgetItem(QString::fromLatin1(kKeys[r]));
                // Key cells get only ItemIsEnabled, so they cannot be edited or selected.
                key->setFlags(Qt::ItemIsEnabled);
                t->setItem(r, 0, key);
                t->setItem(r, 1, new QTableWidgetItem(QString()));
            }
            t->resizeColumnToContents(0);
            t->setColumnWidth(1, 90);
            // Every table gets the height of a header plus three rows, so the two-row table of the
            // remote electrode matches the other two.
            const int h = t->horizontalHeader()->sizeHint().height() + 3 * t->verticalHeader()->defaultSectionSize() +
                          2 * t->frameWidth();
            t->setFixedHeight(h);
            t->setMinimumWidth(t->columnWidth(0) + 100);
            ValueList[p] = t;
            col->addWidget(t);
            // A typed value is checked at once; leaving the editor checks it too.
            connect(t, &QTableWidget::itemChanged, this, [this, p](QTableWidgetItem *it) {
                // filling_ keeps values set by SetValue from triggering the check; edits in the
                // key column are ignored.
                if (!filling_ && it->column() == 1)
                    ValueListEditor1Exit(p);
            });

            auto *xy = new QPushButton(QStringLiteral("XY"), calc);
            xy->setObjectName(QStringLiteral("BitBtn%1").arg(p));
            xy->setToolTip(QStringLiteral("Paste X and Y coordinates in one line"));
            // The tag carries the point number, which the click handler reads back.
            TMain::setTag(xy, p);
            connect(xy, &QPushButton::clicked, this, [this, xy] { BitBtn1Click(TMain::tagOf(xy)); });
            XYButtons[p] = xy;
            col->addWidget(xy, 0, Qt::AlignLeft);
            editors->addLayout(col);
        }
        CalculateBt = new QPushButton(QStringLiteral("Calcutate relative coordinates"), calc);
        CalculateBt->setObjectName(QStringLiteral("CalculateBt"));
        connect(CalculateBt, &QPushButton::clicked, this, [this] { CalculateBtClick(); });
        v->addWidget(CalculateBt, 0, Qt::AlignLeft);
        v->addStretch();
    }
    top->addWidget(calc, 1);
    // The check runs when focus moves from a table, or an editor inside it, to a widget outside
    // that table. Example: typing in table 2 and then clicking "X:" calls ValueListEditor1Exit(2);
    // moving between cells of the same table does not.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        for (int p = 1; p <= 3; ++p) {
            QTableWidget *t = ValueList[p];
            auto inside = [t](QWidget *w) { return w && (w == t || t->isAncestorOf(w)); };
            if (inside(old) && !inside(now))
                ValueListEditor1Exit(p);
        }
    });

    // The effect curve of the remote electrode.
    Series1 = new QLineSeries(this);
    // The chart has no parent; the QChartView it is given to takes ownership of it.
    Chart1 = new QChart();
    Chart1->legend()->hide();
    Chart1->addSeries(Series1);
    AxisX = new QValueAxis;
    AxisY = new QValueAxis;
    AxisX->setTitleText(QStringLiteral("X, m"));
    AxisY->setTitleText(QStringLiteral("%"));
    Chart1->addAxis(AxisX, Qt::AlignBottom);
    Chart1->addAxis(AxisY, Qt::AlignLeft);
    Series1->attachAxis(AxisX);
    Series1->attachAxis(AxisY);
    Chart1->setMargins(QMargins(2, 2, 2, 2));
    ChartView = new QChartView(Chart1, this);
    ChartView->setObjectName(QStringLiteral("ChartView"));
    ChartView->setRenderHint(QPainter::Antialiasing);
    ChartView->setFixedHeight(230);
    lay->addWidget(ChartView);

    auto *bottom = new QHBoxLayout;
    ShowBt = new QPushButton(QStringLiteral("Show for AO="), this);
    ShowBt->setObjectName(QStringLiteral("ShowBt"));
    connect(ShowBt, &QPushButton::clicked, this, [this] { ShowBtClick(); });
    bottom->addWidget(ShowBt);
    InsertCheck = new QCheckBox(QStringLiteral("Insert in data"), this);
    InsertCheck->setObjectName(QStringLiteral("InsertCheck"));
    InsertCheck->setToolTip(QStringLiteral("Make data for 4-el array from 3-el array"));
    bottom->addWidget(InsertCheck);
    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setMinimumWidth(120);
    bottom->addWidget(StatusLabel, 1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    lay->addLayout(bottom);
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        // OK runs under runGuarded, so an exception from the correction is handled there; Cancel
        // simply rejects.
        gui::runGuarded(this, [this] { OKBtnClick(); });
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Runs last because it uses ValueList and CalculateBt, which must exist by then.
    FormCreate();
}

void TInfinityDlg::FormCreate()
{
    // Through the reference, this clears Vari.KeyForCorrection itself.
    KeyForCorrection = false;
    for (int p = 1; p <= 3; ++p) {
        ValueList[p]->setHorizontalHeaderLabels({QString::fromLatin1(kTitles[p]), QStringLiteral("Value")});
        KeysXY[p] = false;
    }
    CalculateBt->setEnabled(false);
}

// Any state but the second item checked reads as 0.
int TInfinityDlg::ActionIndex() const { return ActionItems[1]->isChecked() ? 1 : 0; }

// Any i other than 1 selects the first item.
void TInfinityDlg::SetActionIndex(int i) { ActionItems[i == 1 ? 1 : 0]->setChecked(true); }

QString TInfinityDlg::Value(int point, int row) const
{
    const QTableWidgetItem *it = ValueList[point]->item(row, 1);
    // A missing cell reads as an empty string.
    return it ? it->text() : QString();
}

void TInfinityDlg::SetValue(int point, int row, const QString &text)
{
    // The flag is set around setText so itemChanged skips the check; callers such as BitBtn1Click
    // run ValueListEditor1Exit themselves.
    filling_ = true;
    ValueList[point]->item(row, 1)->setText(text);
    filling_ = false;
}

void TInfinityDlg::FormShow()
{
    // When a correction is applied, "Cancel correction" is shown and the coordinate edits are
    // locked.
    SetActionIndex(KeyForCorrection ? 1 : 0);
    XEdit->setEnabled(!KeyForCorrection);
    YEdit->setEnabled(!KeyForCorrection);
    ShowBt->setText(qs(ShowButtonCaption()));
}

void TInfinityDlg::showEvent(QShowEvent *e)
{
    FormShow();
    QDialog::showEvent(e);
    // The size is adjusted after the base class shows the dialog, so the centring uses the final
    // size on the dialog's screen, or on the primary screen.
    adjustSize();
    if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TInfinityDlg::ActionGrpClick()
{
    const bool open = ActionIndex() == 0;
    XEdit->setEnabled(open);
    YEdit->setEnabled(open);
}

void TInfinityDlg::OKBtnClick()
{
    // Close accepts the dialog. Any other result asks a question: Yes moves focus to the X edit
    // (for AskX) or otherwise to Y and leaves the dialog open, and No rejects it.
    const tInfinityOk r = InfinityOk(ls(XEdit->text()), ls(YEdit->text()));
    if (r == tInfinityOk::Close) {
        accept();
        return;
    }
    if (prompter().question(InfinityQuestion(r), Prompter::Yes | Prompter::No) == Prompter::Yes) {
        (r == tInfinityOk::AskX ? XEdit : YEdit)->setFocus();
        return;   // the dialog stays open for editing
    }
    reject();
}

void TInfinityDlg::ValueListEditor1Exit(int point)
{
    // Point numbers outside 1..3 are ignored.
    if (point < 1 || point > 3)
        return;
    std::vector<std::string> texts;
    // One text per row of the point: three for points 1 and 2, two for the remote electrode.
    for (int r = 0; r < rowsOf(point); ++r)
        texts.push_back(ls(Value(point, r)));
    // ReadInfinityPoint stores the values in Points and returns the status text.
    StatusLabel->setText(qs(ReadInfinityPoint(Points, point, texts)));
    // The button follows Points each time, so it can become disabled again after a bad value.
    CalculateBt->setEnabled(Points.CanCalculate());
}

void TInfinityDlg::BitBtn1Click(int tag)
{
    if (tag < 1 || tag > 3)
        return;
    const QClipboard *cb = QGuiApplication::clipboard();
    // An empty clipboard leaves the values as they are.
    if (!cb || cb->text().isEmpty())
        return;
    pText = ls(cb->text());
    // Either coordinate may be missing. Only those found are written (X to row 0, Y to row 1), and
    // the point is then checked as if typed.
    const auto [x, y] = ClipboardXY(pText);
    if (x)
        SetValue(tag, 0, qs(*x));
    if (y)
        SetValue(tag, 1, qs(*y));
    ValueListEditor1Exit(tag);
}

void TInfinityDlg::CalculateBtClick()
{
    // Checked again, because the button state may lag behind Points.
    if (!Points.CanCalculate())
        return;
    const tMapToProfile r = CalculateRelative(Points);
    if (!r.Ok) {
        prompter().message(r.Error, Prompter::Error);
        return;
    }
    StatusLabel->setText(qs(r.Status));
    // The results pass through float before RealToStr formats them.
    XEdit->setText(qs(RealToStr(static_cast<float>(r.Xremote))));
    YEdit->setText(qs(RealToStr(static_cast<float>(r.Yremote))));
    // A computed place selects the correction item again.
    SetActionIndex(0);
}

void TInfinityDlg::ShowBtClick()
{
    const auto xr = DialogNumber(ls(XEdit->text()));
    const auto yr = DialogNumber(ls(YEdit->text()));
    // Both edits must parse; otherwise the curve is left unchanged.
    if (!xr || !yr)
        return;
    QList<QPointF> list;
    double x0 = 0, x1 = 0, y1 = 0;
    for (const auto &[x, y] : RemoteEffectCurve(*xr, *yr)) {
        // Points with a non-finite X or Y are dropped, and they do not affect the ranges.
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        // The first finite point seeds the X range and the top of the Y range; the Y axis always
        // starts at 0.
        if (list.isEmpty()) {
            x0 = x1 = x;
            y1 = y;
        }
        list << QPointF(x, y);
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    Series1->replace(list);
    // A single X value gets a range one unit wide: if all X are 5, the axis runs from 5 to 6. An
    // empty curve gives 0..1 on both axes.
    AxisX->setRange(x0, x1 > x0 ? x1 : x0 + 1);
    // A margin of 5 % is added at the top: a maximum of 20 gives 0..21; a maximum of 0 or less
    // gives 0..1.
    AxisY->setRange(0, y1 > 0 ? y1 * 1.05 : 1);
}
