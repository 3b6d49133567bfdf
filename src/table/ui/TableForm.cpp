/*
 * The table window: tabbed pages for the readings grid, the electrodes with their relief chart,
 * the X correction, the spacing check list, the soundings chart, the profiling chart and the
 * inversion results, all driven from the data set held in Vari. Notifier signals from views()
 * reach the window through ConnectNotifier, and every handler runs inside guarded so that a thrown
 * std::exception becomes a message box. Refill resets the grid model over the reading range n1..n2
 * and decides whether the selection and the active chart are stale. The selected reading,
 * nSelectedData, is shared with the array view by signals both ways. selecting_ stops a selection
 * made in code from echoing back through the row handlers, and filling_ stops change handlers
 * while widgets are being filled. The constructor builds every page before ShowLimits,
 * LinksChanged and ConnectNotifier run, because those touch the pages' widgets.
 */
#include "table/ui/TableForm.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QCloseEvent>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QLogValueAxis>
#include <QPainter>
#include <QScatterSeries>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <exception>

#include "datamodel/Clip.h"
#include "datamodel/Derive.h"
#include "datamodel/Grid.h"
#include "datamodel/Notify.h"
#include "datamodel/Subsets.h"
#include "ui/MainLink.h"
#include "platform/Prompter.h"
#include "export/ui/Res2dInvCommands.h"
#include "table/geometry_edits.h"
#include "table/ui/InvResultsPage.h"
#include "views/ui/SectXform.h"
#include "table/ui/TableFormModels.h"
#include "views/Map2.h"
#include "views/myGraph.h"
#include "views/Placement.h"
#include "ui/WindowPlace.h"
#include "views/ui/WrapBar.h"

// The single table window. The constructor sets it only when it is still null, and the destructor
// clears it only when it points at the object being destroyed.
TTableForm *TableForm = nullptr;

namespace {

// Latin-1 both ways: the data set's strings are byte strings. Characters that Latin-1 cannot hold
// do not survive the trip back through ls.
QString qs(const std::string &s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
std::string ls(const QString &s) { return s.toLatin1().toStdString(); }

// The red-cross cursor of the soundings chart.
QCursor redCrossCursor()
{
    // A transparent 32 by 32 pixmap with a red cross through it and a small circle at its centre.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::red, 2));
    p.drawLine(4, 4, 27, 27);
    p.drawLine(27, 4, 4, 27);
    p.setPen(QPen(Qt::red, 1));
    p.drawEllipse(QPoint(16, 16), 3, 3);
    p.end();
    // The hot spot is the pixmap's centre, where the circle is drawn, so a click lands where the
    // circle shows.
    return QCursor(pm, 16, 16);
}

// Cross marker of the soundings points (3 pixels each way).
QImage crossMarker(const QColor &c)
{
    // A 7 by 7 image whose centre pixel is (3,3). Lines from 0 to 6 through it give arms of 3
    // pixels on each side.
    QImage im(7, 7, QImage::Format_ARGB32_Premultiplied);
    im.fill(Qt::transparent);
    QPainter p(&im);
    p.setPen(QPen(c, 1));
    p.drawLine(0, 3, 6, 3);
    p.drawLine(3, 0, 3, 6);
    p.end();
    return im;
}

// The soundings chart passes 9 minor ticks and the profiling chart passes 8. Both use base 10 and
// "%g" labels, so decade labels carry no trailing zeros.
void styleLogAxis(QLogValueAxis *a, int minor)
{
    a->setBase(10);
    a->setLabelFormat(QStringLiteral("%g"));
    a->setMinorTickCount(minor);
    a->setGridLineColor(QColor(0xa0, 0xa0, 0xa0));
    a->setMinorGridLineVisible(true);
    a->setMinorGridLineColor(QColor(0xdc, 0xdc, 0xdc));
}

void styleValueAxis(QValueAxis *a)
{
    a->setLabelFormat(QStringLiteral("%g"));
    a->setGridLineColor(QColor(0xa0, 0xa0, 0xa0));
    a->setMinorGridLineColor(QColor(0xdc, 0xdc, 0xdc));
}

// A range with a margin for an automatic linear axis.
void linearRange(double lo, double hi, double &a, double &b)
{
    // lo above hi means no value was gathered: the 1e30 and -1e30 starting bounds in ShowAltiGraph
    // and ProfTabSheetShow arrive unchanged and give a 0..1 range.
    if (lo > hi) {
        lo = 0;
        hi = 1;
    }
    double span = hi - lo;
    // One value, for example lo = hi = 50: span = max(5, 1) = 5, so the range is 47.5..52.5. For
    // lo = hi = 0 the floor of 1 gives -0.5..0.5, so the axis never collapses.
    if (span <= 0) {   // one value: a range around it
        span = std::max(std::fabs(hi) * 0.1, 1.0);
        a = lo - span / 2;
        b = hi + span / 2;
        return;
    }
    // Otherwise 5% of the span on each side. For example 10..30 has span 20 and gives 9..31.
    a = lo - span * 0.05;
    b = hi + span * 0.05;
}

// A linear axis over lo..hi with a margin and ticks at round numbers.
void niceAxis(QValueAxis *ax, double lo, double hi)
{
    double a = 0, b = 1;
    linearRange(lo, hi, a, b);
    // Aims at about five intervals. For 9..31, raw = 4.4, mag = 1 and f = 4.4, so the step is 5.
    // linearRange always returns b > a, so log10 gets a positive argument.
    const double raw = (b - a) / 5;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / mag;
    // f lies in [1, 10). It is rounded to 1, 2, 5 or 10 times its power of ten, so ticks fall on
    // round numbers.
    const double step = (f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10) * mag;
    ax->setRange(a, b);
    ax->setTickType(QValueAxis::TicksDynamic);
    // With the anchor at 0 the ticks fall on multiples of the step, for example 10, 15 … 30,
    // rather than starting at the range's margin.
    ax->setTickAnchor(0);
    ax->setTickInterval(step);
}

// A range with a margin for an automatic logarithmic axis.
void logRange(double lo, double hi, double &a, double &b)
{
    // The negated test also catches zero, negatives and NaN, none of which a log axis can show.
    // Such input, or an empty range, falls back to 1..10.
    if (!(lo > 0) || lo > hi) {
        lo = 1;
        hi = 10;
    }
    // A factor of 1.2 on each side. For 20..30 this gives 16.67..36, a ratio of 2.16, so the
    // decade rule below widens it.
    a = lo / 1.2;
    b = hi * 1.2;
    if (b / a < 10) {   // at least one decade, so the axis has labels
        // The range is widened about its geometric mean to exactly one decade. For 16.67..36, c =
        // sqrt(600) ≈ 24.49, which gives about 7.75..77.5.
        double c = std::sqrt(a * b);
        a = c / std::sqrt(10.0);
        b = c * std::sqrt(10.0);
    }
}

// The clipboard's text in the clipboard buffer; empty when it holds none.
const std::string &PasteClipboard()
{
    // The returned reference is the shared buffer pText. It stays valid only until the next write
    // to pText, for example by the next copy to the clipboard.
    pText = QApplication::clipboard()->text().toLatin1().toStdString();
    return pText;
}

// The IP limits as integers, the others as the number helper writes them
// ("0", "2500", "1.0E+6").
QString limitText(tLimit l) { return qs(LimitText(l)); }

// The quality limit's spin box: tells a step (its arrows, keys or the
// wheel) from typing, which is asked about only when it ends.
class tLimitSpinBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;
    // The flag is true only while the base step runs. valueChanged is emitted inside that call, so
    // ErrEChange sees stepping set for arrows, keys and the wheel, and unset for typed digits.
    void stepBy(int steps) override
    {
        stepping = true;
        QSpinBox::stepBy(steps);
        stepping = false;
    }
    bool stepping = false;
};

// A limit that needs the user's word: asked now, or, while the user types
// it, once the typing ends (the edit marked "limitPending" till then).
// True when the limit may be taken now.
bool limitAgreed(QWidget *w, bool typing, const std::string &question)
{
    // The pending mark is cleared on every call, so a later change or an answered question starts
    // fresh. An empty question means the limit needs no confirmation.
    w->setProperty("limitPending", false);
    if (question.empty())
        return true;
    if (typing) {
        // While typing, the question is held back: the widget is marked pending and the caller
        // must not take the value yet. Its editingFinished handler then calls again with
        // limitFinished set, and the question is asked.
        w->setProperty("limitPending", true);
        return false;
    }
    // Only an explicit Yes agrees. No, or any other answer, refuses and the caller restores the
    // old limit.
    return prompter().question(question, Prompter::Yes | Prompter::No) == Prompter::Yes;
}

} // namespace

// ------------------------------------------------------------- creation

TTableForm::TTableForm(QWidget *parent) : QWidget(parent, Qt::Window), nSelectedData(views().SelectedReading)
{
    // The first window built becomes the global one. A second instance leaves the pointer alone.
    if (!TableForm)
        TableForm = this;
    setObjectName(QStringLiteral("TableForm"));
    setWindowTitle(QStringLiteral("Table"));
    MainLink::setTag(this, Tag);
    // All 500 spacing keys start switched on. ShowSpacingsSheet and ProfTabSheetShow use the same
    // 500 cap.
    for (long k = 1; k <= 500; ++k)
        KeySpacing[k] = true;

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    PageControl = new QTabWidget(this);
    lay->addWidget(PageControl);
    // The creation order is the tab order. Data is index 0, which tableFirstPageRequested and
    // Refill rely on when they call setCurrentIndex(0). The Electrodes page inserts the X
    // correction tab right after itself.
    CreateDataPage();
    CreateElectrodesPage();
    CreateSpacingPage();
    CreateVESPage();
    CreateProfPage();
    CreateMultinodesPage();
    new TInvResultsPage(PageControl);
    // The two chart pages are rebuilt whenever their tab becomes current, because
    // RedrawActiveChart only redraws the page on show.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int) {
        guarded([this] {
            QWidget *w = PageControl->currentWidget();
            if (w == VESTabSheet)
                VESTabSheetShow();
            else if (w == ProfTabSheet)
                ProfTabSheetShow();
            // Leaving the soundings page drops any red-cross cursor left on its chart view.
            if (w != VESTabSheet && VESChartView)
                VESChartView->unsetCursor();
        });
    });

    // Start: the "Electrodes" page, arrow mode, the limits of the data set.
    PageControl->setCurrentWidget(TabSheet2);
    // Arrow mode agrees with sbArrow, which the soundings page checks when it is built.
    VESMouseMode = mmArrow;
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // These three run only after all pages exist: they write to ErrE, the limit edits,
    // aIPtimesShow and DecayBox.
    ShowLimits();
    LinksChanged();
    ConnectNotifier();
    // Beside the main window again whenever that window is placed again.
    FollowMainPlacement(this, 1, [this] { Place(); });
    // The initial size only. Place sets the real frame beside the main window once the window is
    // shown.
    resize(520, 640);
}

TTableForm::~TTableForm()
{
    // The global is cleared only for its own instance, like the check in the constructor.
    if (TableForm == this)
        TableForm = nullptr;
    // The models are detached from their views before they are deleted, so no view is left holding
    // a freed model while the window's children are torn down.
    StringGrid->setModel(nullptr);
    Table2Grid->setModel(nullptr);
    delete DataModel;
    delete ElectrodeModel;
    // The value axes swapped in and out (log or linear) belong to their chart
    // only while attached; the one left out is ours to free.
    for (auto [chart, axis] : {std::pair<QChart *, QAbstractAxis *>{VESChart, VESAxisYLog}, {VESChart, VESAxisYLin},
                               {ProfChart, ProfAxisYLog}, {ProfChart, ProfAxisYLin}})
        if (axis && !chart->axes().contains(axis))
            delete axis;
}

// The "Data" page: a bar of acceptance limits, the IP bar, and the grid of readings n1..n2 served
// by TDataGridModel.
void TTableForm::CreateDataPage()
{
    DataSheet = new QWidget;
    auto *v = new QVBoxLayout(DataSheet);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);

    // Limits bar: the quality limit and the six value limits, in two rows.
    auto *limits = new QWidget(DataSheet);
    auto *g = new QGridLayout(limits);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(3);
    g->setVerticalSpacing(2);
    // Each call of place fills a label and a widget in two columns and moves col on. The first row
    // holds ErrE, MinEdit and Min_I_Edit in columns 0..5, and the second row the four value edits
    // in columns 0..7.
    int col = 0, row = 0;
    auto place = [&](QWidget *lab, QWidget *w) {
        g->addWidget(lab, row, col++);
        g->addWidget(w, row, col++);
    };
    ErrE = new tLimitSpinBox(limits);
    ErrE->setObjectName(QStringLiteral("ErrE"));
    // The quality limit is a whole percentage from 0 to 99.
    ErrE->setRange(0, 99);
    ErrE->setValue(Vari.Options.ErrE);
    ErrE->setToolTip(QStringLiteral("Maximal acceptable quality factor"));
    place(new QLabel(QStringLiteral(" Max. q (%)"), limits), ErrE);
    // Fires for every step and every typed digit. ErrEChange tells them apart through
    // tLimitSpinBox::stepping and holds back the question while the user types.
    connect(ErrE, &QSpinBox::valueChanged, this, [this](int v) { guarded([&] { ErrEChange(v); }); });
    // Acts only when a question was held back while typing. limitFinished is set for the duration
    // of the call so that ErrEChange treats the change as finished, asks now, and clears the flag
    // after.
    connect(ErrE, &QSpinBox::editingFinished, this, [this] {
        if (!ErrE->property("limitPending").toBool())
            return;
        ErrE->setProperty("limitFinished", true);
        guarded([&] { ErrEChange(ErrE->value()); });
        ErrE->setProperty("limitFinished", false);
    });
    // l and the pointer copy ed are captured by value in the connections. The reference e points
    // at a member and is only used while the edit is built.
    auto edit = [&](QLineEdit *&e, const char *name, const char *lab, const char *hint, tLimit l) {
        e = new QLineEdit(limits);
        e->setObjectName(QString::fromLatin1(name));
        // Wide enough for eight digits, which fits texts such as "1.0E+6".
        e->setMinimumWidth(QFontMetrics(e->font()).horizontalAdvance(QStringLiteral("00000000")));
        if (hint)
            e->setToolTip(QString::fromLatin1(hint));
        place(new QLabel(QString::fromLatin1(lab), limits), e);
        QLineEdit *ed = e;
        // textChanged also fires for programmatic setText. ShowLimits and the refusal path in
        // MinEditChange set filling_ so that MinEditChange ignores those.
        connect(e, &QLineEdit::textChanged, this, [this, l, ed] { guarded([&] { MinEditChange(l, ed); }); });
        // Same deferred-question pattern as for ErrE: the question held back while typing is asked
        // once editing ends.
        connect(e, &QLineEdit::editingFinished, this, [this, l, ed] {
            if (!ed->property("limitPending").toBool())
                return;
            ed->setProperty("limitFinished", true);
            guarded([&] { MinEditChange(l, ed); });
            ed->setProperty("limitFinished", false);
        });
    };
    edit(MinEdit, "MinEdit", " Min. dU ", "Minimal acceptable voltage", tLimit::MinDu);
    edit(Min_I_Edit, "Min_I_Edit", " Min. I ", "Minimal acceptable current (mA)", tLimit::Min_I);
    row = 1;
    col = 0;
    edit(Min_RoEdit, "Min_RoEdit", " Min Ro", nullptr, tLimit::Min_Ro);
    edit(Max_RoEdit, "Max_RoEdit", " Max Ro", nullptr, tLimit::Max_Ro);
    edit(Min_IPEdit, "Min_IPEdit", " Min. IP ", "Minimal acceptable chargeability", tLimit::Min_IP);
    edit(Max_IPEdit, "Max_IPEdit", " Max. IP ", "Maximal acceptable chargeability", tLimit::Max_IP);
    // The stretch column after the widest row keeps both rows packed to the left.
    g->setColumnStretch(8, 1);
    v->addWidget(limits);

    // IP bar
    ToolBarIPtimes = new TWrapBar(DataSheet);
    ToolBarIPtimes->setToolTip(QStringLiteral("Chargeabilty"));
    ToolBarIPtimes->setIconSize(QSize(16, 16));
    aIPtimesShow = new QAction(QStringLiteral("IP times"), this);
    aIPtimesShow->setToolTip(QStringLiteral("Show IP times sections"));
    aIPtimesShow->setCheckable(true);
    // The button's new checked state is sent as the request. The window's own emptying may uncheck
    // it, so it is set again after the emit.
    connect(aIPtimesShow, &QAction::triggered, this, [this](bool on) {
        guarded([&] {
            emit views().ipTimesSectionsRequested(on);
            aIPtimesShow->setChecked(on); // the window's emptying unchecks it first
        });
    });
    aIPtimesMedian = new QAction(QStringLiteral("IP filter"), this);
    aIPtimesMedian->setToolTip(QStringLiteral("Filtering IP time data"));
    connect(aIPtimesMedian, &QAction::triggered, this, [this] { guarded([this] { aIPtimesMedianExecute(); }); });
    IPsectBt = new QToolButton(ToolBarIPtimes);
    IPsectBt->setDefaultAction(aIPtimesShow);
    ToolBarIPtimes->addWidget(IPsectBt);
    TimeMedianBt = new QToolButton(ToolBarIPtimes);
    TimeMedianBt->setDefaultAction(aIPtimesMedian);
    ToolBarIPtimes->addWidget(TimeMedianBt);
    DecayBox = new QCheckBox(QStringLiteral("Decay chart"), ToolBarIPtimes);
    DecayBox->setEnabled(false);
    ToolBarIPtimes->addWidget(DecayBox);
    connect(DecayBox, &QCheckBox::clicked, this, [this] { guarded([this] { DecayBoxClick(); }); });
    // The slot positions are the IP time windows. The range stays 0..0 until AfterLoad sets
    // 0..nIPtimes for a data set with IP times.
    IPBar = new QSlider(Qt::Horizontal, ToolBarIPtimes);
    IPBar->setToolTip(QStringLiteral("Select IP time "));
    IPBar->setTickPosition(QSlider::TicksBelow);
    IPBar->setTickInterval(1);
    IPBar->setPageStep(1);
    IPBar->setRange(0, 0);
    IPBar->setMinimumWidth(120);
    ToolBarIPtimes->addWidget(IPBar);
    // Hidden, like the disabled bar below, until AfterLoad finds IP time windows.
    IPBar->setVisible(false);
    connect(IPBar, &QSlider::valueChanged, this, [this](int p) { guarded([&] { IPBarChange(p); }); });
    v->addWidget(ToolBarIPtimes);
    ToolBarIPtimes->setEnabled(false);

    // Data grid
    StringGrid = new QTableView(DataSheet);
    StringGrid->setObjectName(QStringLiteral("StringGrid"));
    DataModel = new TDataGridModel(this);
    StringGrid->setModel(DataModel);
    // The delegate asks the model, cell by cell, which cells get the red frame.
    StringGrid->setItemDelegate(new TRedFrameDelegate(
        [this](const QModelIndex &i) { return DataModel->frameCell(i); }, StringGrid));
    StringGrid->verticalHeader()->hide();
    // Fixed row heights: with very many rows only the default section size matters, and
    // InitDataGridSize sets it only when it changes.
    StringGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One reading at a time: the selected row is nSelectedData.
    StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    StringGrid->setWordWrap(false);
    // The filter catches the Delete key for StringGridKey.
    StringGrid->installEventFilter(this);
    // The model row is 0-based and StringGridSelectCell takes a 1-based grid row. selecting_ is
    // set by SelectGridRow when a row is chosen in code without its handler, so such a row is not
    // sent back to the array view.
    connect(StringGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur, const QModelIndex &) {
                if (selecting_ || !cur.isValid())
                    return;
                guarded([&] { StringGridSelectCell(cur.row() + 1); });
            });
    v->addWidget(StringGrid, 1);
    PageControl->addTab(DataSheet, QStringLiteral("Data"));
}

// The "Electrodes" page: the geometry and export bar, the electrode grid, and the relief chart
// beside it.
void TTableForm::CreateElectrodesPage()
{
    TabSheet2 = new QWidget;
    auto *v = new QVBoxLayout(TabSheet2);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    ToolBar1 = new TWrapBar(TabSheet2);
    ToolBar1->setIconSize(QSize(16, 16));
    v->addWidget(ToolBar1);
    // Fills ToolBar1, and CreateGeometryTools also adds the export tools to it.
    CreateGeometryTools();

    auto *row = new QHBoxLayout;
    Table2Grid = new QTableView(TabSheet2);
    Table2Grid->setObjectName(QStringLiteral("Table2Grid"));
    ElectrodeModel = new TElectrodeGridModel(this);
    Table2Grid->setModel(ElectrodeModel);
    ElectrodeDelegate = new TRedFrameDelegate(
        [this](const QModelIndex &i) { return ElectrodeModel->frameCell(i); }, Table2Grid);
    Table2Grid->setItemDelegate(ElectrodeDelegate);
    Table2Grid->setToolTip(QStringLiteral("Use Shift to select some electrodes"));
    Table2Grid->verticalHeader()->hide();
    Table2Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Table2Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Extended selection lets Shift pick a range of electrodes. DelElBClick,
    // BrokenElectrodeExecute and the copies read the first and last rows of that range.
    Table2Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // No automatic editing. The altitude cell, column 2, is opened only by a double click or by F2
    // or Enter in Table2GridKey.
    Table2Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table2Grid->installEventFilter(this);
    // The viewport filter receives the mouse moves of a drag. eventFilter uses them to end an
    // in-place edit when rows are being selected.
    Table2Grid->viewport()->installEventFilter(this);
    // As with the data grid, selecting_ keeps a row chosen in code, by SelectElectrodeRow, from
    // being sent back as a pick.
    connect(Table2Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur, const QModelIndex &) {
                if (selecting_ || !cur.isValid())
                    return;
                guarded([&] { ElectrodeRowSelected(cur.row() + 1); });
            });
    // A double click on any column opens the altitude column of that row. electrodeEdit_ marks the
    // edit so that a drag or SetSelected can close it.
    connect(Table2Grid, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        if (!i.isValid())
            return;
        electrodeEdit_ = true;
        Table2Grid->edit(ElectrodeModel->index(i.row(), 2));
    });
    row->addWidget(Table2Grid);

    // Relief chart: Series1 is the line of altitudes over X, and Series2 shows the squares of the
    // points pasted by TopoPasteClick.
    Chart1 = new QChart;
    Chart1->legend()->hide();
    Chart1->setMargins(QMargins(2, 2, 2, 2));
    Series1 = new QLineSeries;
    Series1->setPen(QPen(Qt::black, 1));
    Series2 = new QScatterSeries;
    Series2->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    Series2->setMarkerSize(5);
    Series2->setColor(QColor(0, 0, 0x80));
    Series2->setBorderColor(QColor(0, 0, 0x80));
    Chart1->addSeries(Series1);
    Chart1->addSeries(Series2);
    Chart1X = new QValueAxis;
    Chart1Y = new QValueAxis;
    styleValueAxis(Chart1X);
    styleValueAxis(Chart1Y);
    // The ticks lie at round numbers: written without trailing zeros.
    Chart1X->setLabelFormat(QStringLiteral("%.10g"));
    Chart1Y->setLabelFormat(QStringLiteral("%.10g"));
    Chart1->addAxis(Chart1X, Qt::AlignBottom);
    Chart1->addAxis(Chart1Y, Qt::AlignLeft);
    for (QAbstractSeries *s : {static_cast<QAbstractSeries *>(Series1), static_cast<QAbstractSeries *>(Series2)}) {
        s->attachAxis(Chart1X);
        s->attachAxis(Chart1Y);
    }
    Chart1View = new QChartView(Chart1, TabSheet2);
    Chart1View->setToolTip(QStringLiteral("Relief"));
    // Hidden until SetElectrodeRows is told that the chart should show.
    Chart1View->setVisible(false);
    row->addWidget(Chart1View, 1);
    v->addLayout(row, 1);
    PageControl->addTab(TabSheet2, QStringLiteral("Electrodes"));
    // Needs Table2Grid to exist: it fixes the grid's width from its font.
    InitTableSize();
    CreateXCorrectionPage();
}

// The buttons of ToolBar1. Each callback runs through guarded, and the Del buttons tell
// DelElBClick what to remove through the sender they pass.
void TTableForm::CreateGeometryTools()
{
    // A hint with a bar: the part before it is the tool tip, the rest the
    // status tip.
    auto hint = [](QWidget *w, const QString &h) {
        // Unlike setHint in the export tools, the status tip is left alone when the hint has no
        // bar.
        const qsizetype bar = h.indexOf(QLatin1Char('|'));
        w->setToolTip(bar < 0 ? h : h.left(bar));
        if (bar >= 0)
            w->setStatusTip(h.mid(bar + 1));
    };
    auto button = [&](QToolButton *&b, const char *name, const char *text, const QString &h) {
        b = new QToolButton(ToolBar1);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromLatin1(text));
        hint(b, h);
        ToolBar1->addWidget(b);
    };
    button(ToolButton3, "ToolButton3", "Alt",
           QStringLiteral("Paste altitudes|Paste altitudes for all electrodes, the clipboard data have to be in two columns"));
    connect(ToolButton3, &QToolButton::clicked, this, [this] { guarded([this] { ToolButton3Click(); }); });
    button(LinearPaste, "LinearPaste", "Lin", QStringLiteral("Paste altitudes with linear interpolation"));
    // Lin and Sq share TopoPasteClick and differ only in the interpolation flag.
    connect(LinearPaste, &QToolButton::clicked, this, [this] { guarded([this] { TopoPasteClick(false); }); });
    button(SquarePaste, "SquarePaste", "Sq", QStringLiteral("Paste altitudes with square interpolation"));
    connect(SquarePaste, &QToolButton::clicked, this, [this] { guarded([this] { TopoPasteClick(true); }); });
    ToolBar1->addSeparator();

    DelElectrode = new QAction(QStringLiteral("Del"), this);
    DelElectrode->setObjectName(QStringLiteral("DelElectrode"));
    DelElectrode->setToolTip(QStringLiteral("Delete selected electrodes"));
    // The action passes DelElB as its sender, so whole electrodes are removed. tbDelMelectrode
    // passes itself, and DelElBClick turns that into the potential-electrode flag.
    connect(DelElectrode, &QAction::triggered, this, [this] { guarded([this] { DelElBClick(DelElB); }); });
    DelElB = new QToolButton(ToolBar1);
    DelElB->setObjectName(QStringLiteral("DelElB"));
    DelElB->setDefaultAction(DelElectrode);
    ToolBar1->addWidget(DelElB);
    button(tbDelMelectrode, "tbDelMelectrode", "Del MN", QStringLiteral("Delete potential electrode"));
    connect(tbDelMelectrode, &QToolButton::clicked, this,
            [this] { guarded([this] { DelElBClick(tbDelMelectrode); }); });
    BrokenElectrode = new QAction(QStringLiteral("Broken"), this);
    BrokenElectrode->setObjectName(QStringLiteral("BrokenElectrode"));
    {
        // This hint is known to contain a bar, so left and mid always split it.
        const QString h = QStringLiteral("Brocken electrode| Remove broken electode and shift array");
        const qsizetype bar = h.indexOf(QLatin1Char('|'));
        BrokenElectrode->setToolTip(h.left(bar));
        BrokenElectrode->setStatusTip(h.mid(bar + 1));
    }
    connect(BrokenElectrode, &QAction::triggered, this, [this] { guarded([this] { BrokenElectrodeExecute(); }); });
    ToolButton7 = new QToolButton(ToolBar1);
    ToolButton7->setObjectName(QStringLiteral("ToolButton7"));
    ToolButton7->setDefaultAction(BrokenElectrode);
    ToolBar1->addWidget(ToolButton7);
    ToolBar1->addSeparator();

    button(XxKbt, "XxKbt", "X x 1", QStringLiteral("Miltiply all distances by coefficient"));
    {
        QFont f = XxKbt->font();
        f.setBold(true);
        XxKbt->setFont(f);
    }
    // Disabled until ComboBoxChange or TabSheet2Show finds a usable multiplier in the box.
    XxKbt->setEnabled(false);
    connect(XxKbt, &QToolButton::clicked, this, [this] { guarded([this] { XxKbtClick(); }); });
    ComboBox = new QComboBox(ToolBar1);
    ComboBox->setObjectName(QStringLiteral("ComboBox"));
    // Editable, so any multiplier can be typed. NoInsert keeps typed values out of the preset
    // list.
    ComboBox->setEditable(true);
    ComboBox->setInsertPolicy(QComboBox::NoInsert);
    ComboBox->setToolTip(QStringLiteral("Multiplier"));
    ComboBox->addItems({QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2"), QStringLiteral("2.5"),
                        QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("10"),
                        QStringLiteral("20"), QStringLiteral("0.1"), QStringLiteral("0.2"), QStringLiteral("0.25"),
                        QStringLiteral("0.3333333"), QStringLiteral("0.4"), QStringLiteral("0.5"),
                        QStringLiteral("0.6666667")});
    // No preset is selected and the box shows "1.0".
    ComboBox->setCurrentIndex(-1);
    ComboBox->setEditText(QStringLiteral("1.0"));
    ComboBox->setMinimumContentsLength(8);
    // Runs for every keystroke and for every preset chosen, so the button's caption and enabled
    // state follow the text.
    connect(ComboBox, &QComboBox::editTextChanged, this, [this](const QString &) {
        guarded([this] { ComboBoxChange(); });
    });
    ToolBar1->addWidget(ComboBox);

    ToolBar1->addSeparator();
    // The "Copy VES" action and the "Model" button follow the separator on the same bar.
    CreateExportTools();

    // AInverse passes itself as the sender, so AInverseExecute's test for the main window's
    // "mirror and shift" fails and the profile is mirrored without shifting.
    AInverse = new QAction(QStringLiteral("Mirror profile"), this);
    AInverse->setObjectName(QStringLiteral("AInverse"));
    connect(AInverse, &QAction::triggered, this, [this] { guarded([this] { AInverseExecute(AInverse); }); });
}

// The "X correction" page: a pasted table of old and new X, the correction, and a save with the
// new X.
void TTableForm::CreateXCorrectionPage()
{
    XCorrSheet = new QWidget;
    auto *v = new QVBoxLayout(XCorrSheet);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    auto *bar = new QHBoxLayout;
    auto button = [&](QPushButton *&b, const char *name, const char *text, const char *h) {
        b = new QPushButton(QString::fromLatin1(text), XCorrSheet);
        b->setObjectName(QString::fromLatin1(name));
        if (h)
            b->setToolTip(QString::fromLatin1(h));
        bar->addWidget(b);
    };
    // Enabling follows the workflow: Correct is enabled by Button2Click after a usable paste, and
    // Save by Button3Click after a correction.
    button(Button2, "Button2", "Paste new X", "Paste Xold X_new");
    button(Button3, "Button3", "Correct X", "Save and load DAT file to undate X coordinates");
    button(SaveNewX, "SaveNewX", "Save with new X", nullptr);
    Button3->setEnabled(false);
    SaveNewX->setEnabled(false);
    bar->addStretch(1);
    v->addLayout(bar);
    connect(Button2, &QPushButton::clicked, this, [this] { guarded([this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { guarded([this] { Button3Click(); }); });
    connect(SaveNewX, &QPushButton::clicked, this, [this] { guarded([this] { SaveNewXClick(); }); });
    // The headings live in row 0 as ordinary items, because the real headers are hidden.
    // FillXYGrid writes them again whenever it resizes the grid.
    XY_Grid = new QTableWidget(1, 3, XCorrSheet);
    XY_Grid->setObjectName(QStringLiteral("XY_Grid"));
    XY_Grid->horizontalHeader()->hide();
    XY_Grid->verticalHeader()->hide();
    XY_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const char *heads[] = {"N", "X old", "X new"};
    for (int c = 0; c < 3; ++c)
        XY_Grid->setItem(0, c, new QTableWidgetItem(QString::fromLatin1(heads[c])));
    v->addWidget(XY_Grid, 1);
    PageControl->addTab(XCorrSheet, QStringLiteral("X correction"));
}

// The "Spacing" page: the copy bar and one checkable item per spacing, which switches the readings
// of that spacing on or off.
void TTableForm::CreateSpacingPage()
{
    SpacingSheet = new QWidget;
    auto *v = new QVBoxLayout(SpacingSheet);
    v->setContentsMargins(2, 2, 2, 2);
    CreateSpacingTools();
    v->addWidget(SpacingBar);
    CheckListBoxSp = new QListWidget(SpacingSheet);
    CheckListBoxSp->setObjectName(QStringLiteral("CheckListBoxSp"));
    // Top to bottom with wrapping: long spacing lists flow into further columns instead of one
    // long column.
    CheckListBoxSp->setFlow(QListView::TopToBottom);
    CheckListBoxSp->setWrapping(true);
    CheckListBoxSp->setResizeMode(QListView::Adjust);
    // itemChanged also fires when ShowSpacingsSheet adds and checks items. filling_ keeps that
    // fill from being taken as the user's clicks.
    connect(CheckListBoxSp, &QListWidget::itemChanged, this, [this](QListWidgetItem *) {
        if (!filling_)
            guarded([this] { CheckListBoxSpClickCheck(); });
    });
    v->addWidget(CheckListBoxSp);
    PageControl->addTab(SpacingSheet, QStringLiteral("Spacing"));
}

// The "Soundings" page: apparent resistivity, or chargeability, against spacing for every reading
// in range, with the selected sounding drawn on top.
void TTableForm::CreateVESPage()
{
    VESTabSheet = new QWidget;
    auto *v = new QVBoxLayout(VESTabSheet);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    auto *bar = new QHBoxLayout;
    auto tool = [&](QToolButton *&b, const QString &text, const QString &hint) {
        b = new QToolButton(VESTabSheet);
        b->setText(text);
        if (!hint.isEmpty())
            b->setToolTip(hint);
        bar->addWidget(b);
    };
    tool(sbArrow, QStringLiteral("\u2196"), QStringLiteral("Select a reading"));
    tool(sbRedCross, QStringLiteral("\u2716"), QStringLiteral("Click to remove points"));
    sbArrow->setCheckable(true);
    sbRedCross->setCheckable(true);
    // Auto-exclusive makes the two glyph buttons act as a pair of radio buttons. SetMouseMode sets
    // both check marks, so a mode changed in code also shows.
    sbArrow->setAutoExclusive(true);
    sbRedCross->setAutoExclusive(true);
    sbArrow->setChecked(true);
    QPalette rp = sbRedCross->palette();
    rp.setColor(QPalette::ButtonText, Qt::red);
    sbRedCross->setPalette(rp);
    connect(sbArrow, &QToolButton::clicked, this, [this] { SetMouseMode(mmArrow); });
    connect(sbRedCross, &QToolButton::clicked, this, [this] { SetMouseMode(mmRedCross); });
    tool(DelBt, QStringLiteral("Del"), QString());
    connect(DelBt, &QToolButton::clicked, this, [this] { guarded([this] { DelBtClick(); }); });
    // The filter lets the Delete key delete the selected reading while this button has the focus.
    DelBt->installEventFilter(this);
    tool(sbVES, QStringLiteral("VES"), QStringLiteral("Copy VES curve"));
    // sbVES passes itself, so CopyVESExecute copies the sounding at the array view's picked
    // reading instead of the electrode selection.
    connect(sbVES, &QToolButton::clicked, this, [this] { guarded([this] { CopyVESExecute(sbVES); }); });
    bar->addStretch(1);
    v->addLayout(bar);

    VESChart = new QChart;
    VESChart->legend()->hide();
    VESChart->setMargins(QMargins(4, 4, 4, 4));
    // VESSeries holds every reading as a cross. VES1Series, drawn later and on top, holds the
    // picked sounding as squares.
    VESSeries = new QScatterSeries;
    VESSeries->setLightMarker(crossMarker(QColor(0x20, 0x40, 0xc0)));
    VESSeries->setMarkerSize(7);
    VES1Series = new QScatterSeries;
    VES1Series->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    VES1Series->setMarkerSize(7);
    VES1Series->setColor(Qt::blue);
    VES1Series->setBorderColor(Qt::black);
    VESChart->addSeries(VESSeries);
    VESChart->addSeries(VES1Series);
    VESAxisX = new QLogValueAxis;
    styleLogAxis(VESAxisX, 9);
    VESAxisX->setTitleText(QStringLiteral("Spacing, m"));
    // Two Y axes are kept and swapped by SetVESLeftAxis: the log axis for resistivity and the
    // linear axis for chargeability. The one not attached stays owned by this window.
    VESAxisYLog = new QLogValueAxis;
    styleLogAxis(VESAxisYLog, 9);
    VESAxisYLin = new QValueAxis;
    styleValueAxis(VESAxisYLin);
    VESAxisYLin->setMinorTickCount(1);
    VESChart->addAxis(VESAxisX, Qt::AlignBottom);
    VESSeries->attachAxis(VESAxisX);
    VES1Series->attachAxis(VESAxisX);
    SetVESLeftAxis(true);
    VESChartView = new TTableChartView(VESChart, VESTabSheet);
    VESChartView->setToolTip(QStringLiteral("Double-click to remove bad points"));
    // Only the left button picks or removes points.
    VESChartView->onPress = [this](const QPointF &p, Qt::MouseButton b) {
        if (b == Qt::LeftButton)
            guarded([&] { VESChartMouseDown(p); });
    };
    // A double click anywhere on the chart deletes the selected reading, not the point under the
    // mouse.
    VESChartView->onDoubleClick = [this] { guarded([this] { DelBtClick(); }); };
    VESChartView->onResize = [this] { guarded([this] { VESChartResize(); }); };
    // The plot rectangle is laid out after the resize: scale again then.
    connect(VESChart, &QChart::plotAreaChanged, this, [this](const QRectF &) {
        if (!scaling_)
            guarded([this] { VESChartResize(); });
    });
    VESChartView->onHover = [this](bool inside) {
        // The red cross shows only while the mouse is over the chart in red-cross mode.
        if (inside && VESMouseMode == mmRedCross)
            VESChartView->setCursor(redCrossCursor());
        else
            VESChartView->unsetCursor();
    };
    v->addWidget(VESChartView, 1);
    PageControl->addTab(VESTabSheet, QStringLiteral("Soundings"));
}

// The "Profiling" page: one line per spacing over X, created as needed by ProfSeriesFor, with a
// red square on the clicked point.
void TTableForm::CreateProfPage()
{
    ProfTabSheet = new QWidget;
    auto *v = new QVBoxLayout(ProfTabSheet);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    AllCheckBox = new QCheckBox(QStringLiteral("All"), ProfTabSheet);
    AllCheckBox->setChecked(true);
    connect(AllCheckBox, &QCheckBox::clicked, this, [this] { guarded([this] { AllCheckBoxClick(); }); });
    v->addWidget(AllCheckBox);

    ProfChart = new QChart;
    ProfChart->setMargins(QMargins(4, 4, 4, 4));
    ProfChart->legend()->setAlignment(Qt::AlignRight);
    ProfAxisX = new QValueAxis;
    styleValueAxis(ProfAxisX);
    ProfAxisX->setTitleText(QStringLiteral("X, m"));
    ProfAxisYLin = new QValueAxis;
    styleValueAxis(ProfAxisYLin);
    ProfAxisYLog = new QLogValueAxis;
    styleLogAxis(ProfAxisYLog, 8);
    ProfChart->addAxis(ProfAxisX, Qt::AlignBottom);
    ProfSerie = new QLineSeries;
    ProfSerie->setColor(Qt::green);
    ProfSerie->setPointsVisible(true);
    ProfSerie->setMarkerSize(4);
    ProfPoint = new QScatterSeries;
    ProfPoint->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    ProfPoint->setMarkerSize(8);
    ProfPoint->setColor(Qt::red);
    ProfPoint->setBorderColor(Qt::red);
    ProfChart->addSeries(ProfSerie);
    ProfChart->addSeries(ProfPoint);
    ProfSerie->attachAxis(ProfAxisX);
    ProfPoint->attachAxis(ProfAxisX);
    SetProfLeftAxis(true);
    // Only the per-spacing series get legend entries. The entries of the two fixed series stay
    // hidden.
    for (QLegendMarker *m : ProfChart->legend()->markers())
        m->setVisible(false);
    ProfPoint->setVisible(false);
    // Slot 0 stays empty, so the index in ProfSeries and ProfNumbers equals the 1-based spacing
    // number k.
    ProfSeries.assign(1, nullptr);
    ProfNumbers.assign(1, {});
    ProfChartView = new TTableChartView(ProfChart, ProfTabSheet);
    ProfChartView->setToolTip(QStringLiteral("Double-click to remove bad points"));
    // A double click deletes the point picked by the last series click. Without a picked point
    // ProfChartDblClick does nothing.
    ProfChartView->onDoubleClick = [this] { guarded([this] { ProfChartDblClick(); }); };
    v->addWidget(ProfChartView, 1);
    PageControl->addTab(ProfTabSheet, QStringLiteral("Profiling"));
}

// Every signal from the notifier that changes data goes through guarded, so a thrown error becomes
// a message instead of leaving the handler half done.
void TTableForm::ConnectNotifier()
{
    DataSetViews *v = &views();
    connect(v, &DataSetViews::tableShow, this, [this] { guarded([this] { FormShow(nullptr); }); });
    // Index 0 is the Data page.
    connect(v, &DataSetViews::tableFirstPageRequested, this, [this] { PageControl->setCurrentIndex(0); });
    connect(v, &DataSetViews::electrodeGridChanged, this, [this](const tElectrodeRows &rows, bool chart) {
        guarded([&] { SetElectrodeRows(rows, chart); });
    });
    connect(v, &DataSetViews::electrodeSelected, this, [this](long n) { guarded([&] { SelectElectrodeRow(n); }); });
    connect(v, &DataSetViews::electrodeDeleteRequested, this, [this] { guarded([this] { DelElBClick(DelElB); }); });
    connect(v, &DataSetViews::ipModeChanged, this, [this] { guarded([this] { IPRedraw(); }); });
    connect(v, &DataSetViews::optionsChanged, this, [this] { guarded([this] { ShowLimits(); }); });
    // Every load ends here, failed or not: the grids show the data set as it
    // now is, the window takes its place beside the main window.
    connect(v, &DataSetViews::dataSetReplaced, this, [this] {
        guarded([this] {
            // A load that leaves subsets makes the last one active next, and
            // its tableShow fills the grid again with that subset's rows:
            // the columns are sized then, not for all readings first.
            Refill(Vari.nFiles <= 0);
            // A new data set starts at its first rows.
            StringGrid->scrollToTop();
            Table2Grid->scrollToTop();
            Place();
            AfterLoad();
        });
    });
    // The array view and the IP decay chart.
    connect(v, &DataSetViews::readingChanged, this, [this](long n) { guarded([&] { FillRow(n); }); });
    // The repaint is immediate, so the grid shows the newly picked reading before control goes
    // back to the array view.
    connect(v, &DataSetViews::readingPicked, this, [this](long n) {
        guarded([&] {
            ArrayViewPicked(n);
            repaint();
        });
    });
    // The array view changed a reading's mark: AfterArrayViewDelete takes its reading as the one
    // deleted and redraws the chart.
    connect(v, &DataSetViews::qualityMarksChanged, this, [this] { guarded([this] { AfterArrayViewDelete(); }); });
    connect(v, &DataSetViews::wheelStep, this, [this](int dir) { guarded([&] { WheelRow(dir); }); });
    connect(v, &DataSetViews::decayChartClosed, this, [this] { DecayBox->setChecked(false); });
    connect(v, &DataSetViews::ipTimesSectionsClosed, this, [this] { aIPtimesShow->setChecked(false); });
    // The grid is refilled first, because the selection range shown in the tool tip refers to the
    // recalculated values.
    connect(v, &DataSetViews::globalChargeabilityRecalculated, this, [this](int from, int to) {
        guarded([&] {
            FormShow(nullptr);
            SetIPBarSelection(from, to);
        });
    });
    // Without a main window link there is no menu toggle to bind.
    if (MainLink *m = mainLink())
        m->bindWindowToggle(m->aTable, this);
}

bool TTableForm::DecayChartExists()
{
    // True when something is connected to the decay chart request, so emitting it reaches a
    // window.
    return views().followed(&DataSetViews::decayChartRequested);
}

void TTableForm::LinksChanged()
{
    // IP tools make sense only for a data set with IP values that has at least one time window.
    const bool ip = Vari.KeyIP && Vari.nIPtimes > 0;
    // The IP time sections need their window and the main window's filling.
    aIPtimesShow->setEnabled(views().followed(&DataSetViews::ipTimesSectionsRequested) &&
                             views().followed(&DataSetViews::sectionsFillRequested) && ip);
    // The multi-time IP filter follows the notifier when its window exists.
    aIPtimesMedian->setEnabled(views().followed(&DataSetViews::multiIPfilterRequested) && ip);
    // The decay chart needs its window and time windows, but not KeyIP.
    DecayBox->setEnabled(DecayChartExists() && Vari.nIPtimes > 0);
}

// The main window's subset list entry: -1 when no subset is chosen, and 0 or more for a subset.
long TTableForm::ListIndex() const { return views().ListItem; }

void TTableForm::guarded(const std::function<void()> &f)
{
    // Only std::exception and its subclasses are caught and shown as an error. Other exception
    // types pass on.
    try {
        f();
    } catch (const std::exception &e) {
        prompter().message(e.what(), Prompter::Error);
    }
}

void TTableForm::ShowQueuedMessage(const std::string &m)
{
    // Shown after the editor has closed, so that the message box does not
    // take the focus from an editor that is still committing.
    QTimer::singleShot(0, this, [m] { prompter().message(m, Prompter::Warning); });
}

void TTableForm::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Later placements come from FollowMainPlacement and from the dataSetReplaced handler, not
    // from each show.
    if (!placed_) {   // beside the main window the first time it is shown
        placed_ = true;
        Place();
    }
}

void TTableForm::closeEvent(QCloseEvent *e)
{
    QWidget::closeEvent(e);
}

// ---------------------------------------------------------- placement

void TTableForm::Place()
{
    // Without a main window the table keeps its own geometry.
    QWidget *m = mainWidget();
    if (!m)
        return;
    // By the frames: right of the main window's frame, its top and height.
    // The main window is narrowed where the table's least width needs it.
    const QMargins own = FrameMargins(this, m), mm = FrameMargins(m);
    const QRect mainFrame = FrameRect(m);
    // Both frames are computed together: the table to the right of the main window at its top and
    // height, and the main window narrowed when the table's least width would not fit.
    const auto r = placement::MainAndTable(AvailableArea(m), mainFrame, MinFrameSize(m, mm), MinFrameSize(this, own));
    // The main window is moved only when its frame has to change.
    if (r.Main != mainFrame)
        PlaceFrame(m, r.Main, mm);
    PlaceFrame(this, r.Table, own);
    PlaceAgainWhenFramed(this, own, [this] { Place(); });
}

void TTableForm::AfterLoad()
{
    // A new data set: nothing selected; the next fill starts on the first page.
    nSelectedData = 0;
    // A picked profile point belongs to the previous data set.
    ProfSelected = 0;
    // -2 matches no list index, range or count of a loaded set, so the next Refill treats its
    // range as new, clearing the selection and redrawing the active chart.
    std::fill(shownKey_, shownKey_ + 4, -2L);
    const bool ipWindows = Vari.KeyIP && Vari.nIPtimes > 0;
    // Without IP time windows an open decay chart has nothing to show, so it is unchecked and
    // closed.
    if (!ipWindows && DecayBox->isChecked()) {
        DecayBox->setChecked(false);
        emit views().decayChartRequested(false);
    }
    {
        // Blocked so that resetting the slider does not run IPBarChange and send view requests
        // during the load.
        QSignalBlocker b(IPBar);
        IPBar->setRange(0, ipWindows ? static_cast<int>(Vari.nIPtimes) : 0);
        IPBar->setValue(0);
    }
    views().IPWindow = 0;
    OldIPbarPosition = 0;
    // The selection covers all windows 1..nIPtimes, or is 0..0 without IP times.
    IPBarSelStart = ipWindows ? 1 : 0;
    IPBarSelEnd = ipWindows ? static_cast<int>(Vari.nIPtimes) : 0;
    IPBar->setVisible(ipWindows);
    ToolBarIPtimes->setEnabled(ipWindows);
    // The bar appears only when readings are present (Status above 2), although it is enabled as
    // soon as there are IP windows.
    ToolBarIPtimes->setVisible(ipWindows && Vari.Status > 2);
    const bool data = Vari.Status > 2;
    // The chart pages need readings (Status above 2). The spacing page shows from Status 2 on.
    PageControl->setTabVisible(PageControl->indexOf(VESTabSheet), data);
    PageControl->setTabVisible(PageControl->indexOf(ProfTabSheet), data);
    PageControl->setTabVisible(PageControl->indexOf(SpacingSheet), Vari.Status >= 2);
    bTimeCopy->setEnabled(Vari.KeyRo);
    TabSheet3Show();
    TabSheet2Show();
    LinksChanged();
}

void TTableForm::SetIPBarSelection(int from, int to)
{
    // The bounds are put in order. For example from = 5, to = 2 gives 2..5 and the tool tip
    // "Select IP time (2-5)".
    IPBarSelStart = std::min(from, to);
    IPBarSelEnd = std::max(from, to);
    IPBar->setToolTip(QStringLiteral("Select IP time ") +
                      QStringLiteral("(%1-%2)").arg(IPBarSelStart).arg(IPBarSelEnd));
}

// --------------------------------------------------------- grid sizes

void TTableForm::InitTableSize()
{
    QFontMetrics fm(Table2Grid->font());
    // Widths are counted in widths of the digit '0' of the grid's font.
    const int w = fm.horizontalAdvance(QLatin1Char('0'));
    Table2Grid->verticalHeader()->setDefaultSectionSize(fm.height() + 2);
    Table2Grid->horizontalHeader()->setDefaultSectionSize(10 * w);
    for (int c = 0; c < 3; ++c)
        Table2Grid->setColumnWidth(c, 10 * w);
    const int frame = 2 * Table2Grid->frameWidth();
    const int scroll = Table2Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Three columns of about ten digits, the last two one pixel narrower, plus both frame edges
    // and a vertical scroll bar. The grid then never needs a horizontal scroll bar and the relief
    // chart takes the rest of the row.
    Table2Grid->setFixedWidth(10 * w + (10 * w - 1) * 2 + frame + scroll - 1 + 2);
}

void TTableForm::InitDataGridSize()
{
    QFontMetrics fm(StringGrid->font());
    const int w = fm.horizontalAdvance(QLatin1Char('0'));
    // A header goes through all its sections at each setting of the default
    // size (100,000 rows after an open): set only when it changes.
    const auto setDefault = [](QHeaderView *h, int size) {
        if (h->defaultSectionSize() != size)
            h->setDefaultSectionSize(size);
    };
    // Rows one and a half font heights tall.
    setDefault(StringGrid->verticalHeader(), fm.height() * 3 / 2);
    setDefault(StringGrid->horizontalHeader(), 8 * w);
    // Base widths in digit widths: 8 for every column, then 6 for column 0, 4 for 5, 8 for 4 and 5
    // for 3, each only if the column exists.
    const int nc = Columns.count();
    for (int c = 0; c < nc; ++c)
        StringGrid->setColumnWidth(c, 8 * w);
    if (nc > 0)
        StringGrid->setColumnWidth(0, 6 * w);
    if (nc > 5)
        StringGrid->setColumnWidth(5, 4 * w);
    if (nc > 4)
        StringGrid->setColumnWidth(4, 8 * w);
    if (nc > 3)
        StringGrid->setColumnWidth(3, 5 * w);
    // Those widths are the least: a column whose texts are wider (the real
    // errors under "q", long numbers) widens so that no cell is cut. The
    // widest text a column can hold comes from its values' range and number
    // format (ColumnShapes), not from formatting every cell. Texts are
    // measured to the fraction of a pixel the view elides them at.
    const int margins =
        2 * (StringGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, StringGrid) + 1) + 1;
    const QFontMetricsF exact(StringGrid->font());
    // One list of candidate texts per column for readings n1..n2, together with the header text,
    // gives each column's widest text.
    const std::vector<std::vector<std::string>> shapes = ColumnShapes(Columns, n1, n2);
    for (int c = 0; c < nc; ++c) {
        qreal widest = exact.horizontalAdvance(qs(Columns.Header[static_cast<std::size_t>(c)]));
        for (const std::string &t : shapes[static_cast<std::size_t>(c)])
            widest = std::max(widest, exact.horizontalAdvance(qs(t)));
        const int width = static_cast<int>(std::ceil(widest)) + margins;
        // Columns only widen, so the base widths set above are the minimum.
        if (width > StringGrid->columnWidth(c))
            StringGrid->setColumnWidth(c, width);
    }
}

// ------------------------------------------------------------ data grid

void TTableForm::FormShow(QObject *) { Refill(true); }

void TTableForm::Refill(bool sizeColumns)
{
    // n1 = 1 with n2 = 0 is an empty range, so FillRow's bounds test rejects every reading until
    // the next fill.
    if (Vari.Ndata == 0) {
        // No data (a refused load among them): the pages stay, empty.
        DataModel->beginReset();
        n1 = 1;
        n2 = 0;
        Columns = TableColumns();
        DataModel->endReset();
        return;
    }

    // Another range of readings: no reading selected. A subset chosen in the
    // main window's list also brings the first page (leaving the list, which
    // shows all readings again, keeps the page).
    const long k = ListIndex();
    const tSubsetRange shown = SubsetRange(k);
    const long a = shown.first, b = shown.last;
    // The key is list index, first reading, last reading and count. rangeChanged ignores the list
    // index, so a subset with the same range keeps the selection and the chart.
    const long key[4] = {k, a, b, Vari.Ndata};
    const bool rangeChanged = key[1] != shownKey_[1] || key[2] != shownKey_[2] || key[3] != shownKey_[3];
    if (!std::equal(key, key + 4, shownKey_)) {
        if (rangeChanged)
            nSelectedData = 0;
        // A newly chosen subset, not a return to all readings, goes to the Data page. Open IP time
        // sections are requested again so that they follow the subset.
        if (k >= 0 && k != shownKey_[0]) {
            PageControl->setCurrentIndex(0);
            if (aIPtimesShow->isChecked())
                emit views().ipTimesSectionsRequested(true);
        }
        std::copy(key, key + 4, shownKey_);
    }

    InitTableSize();
    // n1, n2 and Columns change only between beginReset and endReset, so the view never reads rows
    // of a range that is half set.
    DataModel->beginReset();
    n1 = a;
    n2 = b;
    Columns = TableColumns();
    DataModel->endReset();
    // The selection model stays; the row handler keeps working.
    if (sizeColumns)
        InitDataGridSize();
    // The picked profile point and the drawn sounding refer to the old rows and are dropped.
    ProfSelected = 0;
    VES1Series->clear();
    // The chart is redrawn only when the range changed. A refill of the same range keeps what is
    // drawn.
    if (rangeChanged)
        RedrawActiveChart();
}

void TTableForm::FillRow(long i)
{
    // Readings outside the shown range have no row. For n1 = 101 and i = 105 the model row is 4.
    if (i < n1 || i > n2)
        return;
    DataModel->rowChanged(static_cast<int>(i - n1));
}

void TTableForm::RepaintGrid()
{
    StringGrid->viewport()->update();
    Table2Grid->viewport()->update();
}

void TTableForm::SelectGridRow(long r, bool runHandler)
{
    if (r < 1 || r > RowCount())
        return;
    // selecting_ is saved and restored, so a nested call leaves the outer caller's setting intact.
    // With runHandler false it is set, and the row handler skips StringGridSelectCell.
    const bool keep = selecting_;
    selecting_ = !runHandler;
    QModelIndex idx = DataModel->index(static_cast<int>(r - 1), 0);
    StringGrid->selectionModel()->setCurrentIndex(
        idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    StringGrid->scrollTo(idx, QAbstractItemView::EnsureVisible);
    selecting_ = keep;
}

void TTableForm::StringGridSelectCell(long r)
{
    // A grid row becomes a reading number. For n1 = 101, grid row 1 is reading 101.
    const long n = n1 + r - 1;
    if (n < 1 || n > Vari.Ndata)
        return;
    const bool viewShown = views().ArrayViewShown;
    // The array view already shows this reading as the selection: emitting again would only echo
    // the view's own pick back to it.
    if (viewShown && n == views().ArrayViewReading && n == nSelectedData)
        return;
    nSelectedData = n;
    if (viewShown)
        emit views().readingPickRequested(n);
    if (DecayBox->isChecked())
        emit views().decayReadingRequested(n);
    emit selectionShown(n);
    StringGrid->viewport()->update();
}

void TTableForm::SetSelected(long n)
{
    // A hidden table ignores picks entirely, including the decay chart request.
    if (!isVisible())
        return;
    // An open altitude editor is committed and closed before the page changes.
    ElectrodeDelegate->finishEditing();
    electrodeEdit_ = false;
    Table2Grid->viewport()->update();
    PageControl->setCurrentWidget(DataSheet);
    if (DecayBox->isChecked())
        emit views().decayReadingRequested(n);
    const long r = n - n1 + 1;
    // A reading outside n1..n2 leaves the Data page showing but selects no row.
    if (r <= 0 || r > RowCount())
        return;
    SelectGridRow(r, false);
}

void TTableForm::ArrayViewPicked(long nD)
{
    QWidget *page = PageControl->currentWidget();
    // On the soundings page the row is chosen without its handler, because the view picked the
    // reading, and its sounding is drawn. The profiling page ignores picks. Any other page goes to
    // the Data page through SetSelected.
    if (page == VESTabSheet) {
        SelectGridRow(nD - n1 + 1, false);
        ShowVES(nD);
    } else if (page != ProfTabSheet) {
        SetSelected(nD);
    }
}

void TTableForm::AfterArrayViewDelete()
{
    // The reading is the one the array view shows, or the table's selection when the view is
    // hidden. It is recorded as the single deleted reading in the 1-based Deleted list.
    const long n = views().ArrayViewShown ? views().ArrayViewReading : nSelectedData;
    nDelelted = 0;
    if (n >= 1) {
        nDelelted = 1;
        Deleted[1] = n;
    }
    RedrawActiveChart();
}

void TTableForm::WheelRow(int dir)
{
    QModelIndex cur = StringGrid->currentIndex();
    // With no current row r is 0: a forward step selects row 1, and a backward step does nothing.
    long r = cur.isValid() ? cur.row() + 1 : 0;
    if (dir > 0 && r < RowCount())
        ++r;
    else if (dir < 0 && r > 1)
        --r;
    else
        return;
    // The handler runs, so the array view and the decay chart follow the wheel.
    SelectGridRow(r, true);
}

void TTableForm::SelectedRowTexts(std::vector<std::string> &headings, std::vector<std::string> &cells) const
{
    // The headings and cells of the selected reading, formatted with the current columns relative
    // to n1.
    RowTexts(Columns, n1, nSelectedData, headings, cells);
}

void TTableForm::DeleteReading(long n)
{
    // Nothing is deleted before data is loaded or for a number outside 1..Ndata, which covers a
    // selection of 0.
    if (Vari.Status <= 0 || n < 1 || n > Vari.Ndata)
        return;
    // The array view holding this very reading makes the change itself, so the mark is not toggled
    // twice.
    if (views().ArrayViewShown && views().ArrayViewReading == n) {
        emit views().arrayViewDeleteRequested();
        return;
    }
    // The view does not hold this reading: the toggle is made here.
    Vari.Data[n].er = toggleDelete(Vari.Data[n].er);
    FillRow(n);
    nDelelted = 1;
    Deleted[1] = n;
    // The bad-point count is recomputed after every change of a mark.
    CalcBadPoints();
    // Only a data set from a single load is marked modified here.
    if (Vari.Status == 2 && Vari.nFiles == 1)
        views().setModified(true);
    RedrawActiveChart();
    RepaintGrid();
}

void TTableForm::StringGridKey(QKeyEvent *e, bool &consumed)
{
    if (e->key() == Qt::Key_Delete && (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
        QModelIndex cur = StringGrid->currentIndex();
        // The current row is turned into a reading number. Without a current row the selected
        // reading is used.
        long n = cur.isValid() ? n1 + cur.row() : nSelectedData;
        guarded([&] { DeleteReading(n); });
        consumed = true;
    }
}

// ------------------------------------------------------- electrode grid

void TTableForm::SetElectrodeRows(const std::vector<std::array<std::string, 3>> &rows, bool chartShown)
{
    // The altitude column is the data set's altitude store: take the rows'
    // texts into it.
    if (!rows.empty()) {
        // At most nEl_all + 1 rows are taken, index 0 and electrodes 1..nEl_all. AltiText grows to
        // fit but never shrinks.
        const std::size_t n = std::min<std::size_t>(rows.size(), static_cast<std::size_t>(Vari.nEl_all) + 1);
        if (Vari.AltiText.size() < n)
            Vari.AltiText.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            Vari.AltiText[i] = rows[i][2];
    }
    ElectrodeModel->setRows(rows);
    InitTableSize();
    // With the chart shown, the spacing list is filled again and the relief is redrawn from the
    // new altitudes.
    if (chartShown) {
        ShowSpacingsSheet();
        ShowAltiGraph();
    }
    Chart1View->setVisible(chartShown);
}

void TTableForm::SelectElectrodeRow(long n)
{
    // Ignored while hidden or for a row outside the grid.
    if (!isVisible() || n < 1 || n > ElectrodeModel->rowCount())
        return;
    PageControl->setCurrentWidget(TabSheet2);
    const bool keep = selecting_;
    // Always set: a pick that comes from outside must not be sent back as a new pick.
    selecting_ = true;
    QModelIndex idx = ElectrodeModel->index(static_cast<int>(n - 1), 0);
    Table2Grid->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
    Table2Grid->scrollTo(idx, QAbstractItemView::EnsureVisible);
    selecting_ = keep;
}

void TTableForm::ElectrodeRowSelected(long r)
{
    if (r < 1 || r > Vari.nEl_all)
        return;
    // The pick is passed on as the electrode's X position, not as its row.
    emit views().electrodePickRequested(Vari.El_All[r]);
}

void TTableForm::Table2GridKey(QKeyEvent *e, bool &consumed)
{
    const bool plain = (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    // With a modifier the grid keeps its own handling, for example Shift with arrows extending the
    // selection.
    if (!plain)
        return;
    // Keys reach the grid itself only while no editor is open.
    const bool editing = ElectrodeDelegate->editing();
    if (e->key() == Qt::Key_Delete && !editing) {
        // Delete on the grid removes whole electrodes, as the "Del" button does.
        guarded([this] { DelElBClick(DelElB); });
        consumed = true;
    } else if ((e->key() == Qt::Key_F2 || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !editing) {
        QModelIndex cur = Table2Grid->currentIndex();
        if (cur.isValid()) {
            electrodeEdit_ = true;
            Table2Grid->edit(ElectrodeModel->index(cur.row(), 2));
        }
        consumed = true;
    }
}

void TTableForm::ShowAltiGraph()
{
    Series1->clear();
    Series2->clear();
    QList<QPointF> pts;
    double xlo = 1e30, xhi = -1e30, ylo = 1e30, yhi = -1e30;
    // Electrodes whose altitude text does not parse are left out, so the line joins their
    // neighbours. X includes the data set's ShiftX.
    for (long i = 1; i <= Vari.nEl_all; ++i) {
        float z = 0;
        if (!StrToReal(AltitudeText(i), z))
            continue;   // an empty altitude has no point
        const double x = static_cast<double>(Vari.El_All[i] + Vari.ShiftX);
        pts << QPointF(x, z);
        xlo = std::min(xlo, x);
        xhi = std::max(xhi, x);
        ylo = std::min(ylo, static_cast<double>(z));
        yhi = std::max(yhi, static_cast<double>(z));
    }
    Series1->replace(pts);
    // With no parsed altitude the bounds stay at 1e30 and -1e30 and the axes fall back to
    // -0.05..1.05. For that span niceAxis takes raw = 0.22, mag = 0.1 and f = 2.2, which gives a
    // step of 0.2.
    niceAxis(Chart1X, xlo, xhi);
    niceAxis(Chart1Y, ylo, yhi);
}

// ---------------------------------------------------------------- limits

void TTableForm::ShowLimits()
{
    // filling_ and the signal blocker keep ErrEChange and MinEditChange from taking the shown
    // values as the user's edits.
    filling_ = true;
    {
        QSignalBlocker b(ErrE);
        ErrE->setValue(Vari.Options.ErrE);
        // The step depends on the value shown, so arrows move by a suitable amount at every level.
        ErrE->setSingleStep(ErrEStep(ErrE->value()));
    }
    const std::pair<QLineEdit *, tLimit> edits[] = {
        {MinEdit, tLimit::MinDu},   {Min_I_Edit, tLimit::Min_I},  {Min_RoEdit, tLimit::Min_Ro},
        {Max_RoEdit, tLimit::Max_Ro}, {Min_IPEdit, tLimit::Min_IP}, {Max_IPEdit, tLimit::Max_IP}};
    for (const auto &[e, l] : edits)
        e->setText(limitText(l));
    filling_ = false;
}

void TTableForm::ErrEChange(int v)
{
    if (filling_)
        return;
    const auto *box = static_cast<tLimitSpinBox *>(ErrE);
    // A change counts as typing only while the box has the focus, no arrow step is running, and
    // editingFinished has not yet fired for it.
    const bool typing = ErrE->hasFocus() && !box->stepping && !ErrE->property("limitFinished").toBool();
    // For example, the user types 5 and the limit needs a question: the value is marked pending
    // and kept. On Enter the question is asked, and No puts back Vari.Options.ErrE without another
    // change signal.
    if (!limitAgreed(ErrE, typing, QualityLimitQuestion(v))) {
        if (!ErrE->property("limitPending").toBool()) {   // refused: the limit it had
            QSignalBlocker b(ErrE);
            ErrE->setValue(Vari.Options.ErrE);
        }
        return;
    }
    SetQualityLimit(v);
    RepaintGrid();
    ErrE->setSingleStep(ErrEStep(ErrE->value()));
}

void TTableForm::MinEditChange(tLimit l, QLineEdit *e)
{
    if (filling_)
        return;
    float v = 0;
    const bool typing = e->hasFocus() && !e->property("limitFinished").toBool();
    // A question is needed only for a text that parses to a number other than the current limit.
    // Unparseable text, or the same value, goes straight to SetValueLimit.
    if (StrToReal(ls(e->text()), v) && !std::isnan(v) && v != LimitValue(l) &&
        !limitAgreed(e, typing, ValueLimitQuestion(l, v))) {
        // Restored only on a real refusal. A pending edit keeps the user's text until the typing
        // ends.
        if (!e->property("limitPending").toBool()) {   // refused: the limit it had
            filling_ = true;
            e->setText(limitText(l));
            filling_ = false;
        }
        return;
    }
    // A rejected text leaves the limit, the grid and the step unchanged.
    if (!SetValueLimit(l, ls(e->text())))
        return;
    RepaintGrid();
    // A value limit can change the step of the quality box as well.
    ErrE->setSingleStep(ErrEStep(ErrE->value()));
}

// ------------------------------------------------------------ spacing list

void TTableForm::ShowSpacingsSheet()
{
    filling_ = true;
    CheckListBoxSp->clear();
    const std::vector<std::string> items = SpacingItems();
    // At most 500 items, matching KeySpacing. Each item starts checked and its key is set on. Keys
    // beyond the list keep their earlier values.
    for (std::size_t k = 0; k < items.size() && k < 500; ++k) {
        auto *it = new QListWidgetItem(qs(items[k]), CheckListBoxSp);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Checked);
        KeySpacing[static_cast<long>(k) + 1] = true;
    }
    filling_ = false;
}

void TTableForm::CheckListBoxSpClickCheck()
{
    // Every item is compared with its key, so this finds whichever items changed, whatever item
    // the signal named.
    const long n = std::min<long>(Vari.nAB, CheckListBoxSp->count());
    bool any = false;
    for (long k = 1; k <= n; ++k) {
        const bool on = CheckListBoxSp->item(static_cast<int>(k - 1))->checkState() == Qt::Checked;
        if (on == KeySpacing[k])
            continue;
        KeySpacing[k] = on;
        // An unchecked spacing deletes its readings and a checked one brings them back. Each
        // reading whose mark changed gets its row refilled.
        for (long i : DeleteLine(k, !on))
            FillRow(i);
        any = true;
    }
    // The bad-point count and the repaint happen once, after all spacings have been handled.
    if (any) {
        CalcBadPoints();
        RepaintGrid();
    }
}

// --------------------------------------------------------- IP bar

void TTableForm::IPBarChange(int pos)
{
    // The chosen window is stored even when nothing else follows.
    views().IPWindow = pos;
    // Without IP windows, or when the window did not change, no view is disturbed.
    if (!Vari.KeyIP || Vari.nIPtimes == 0 || pos == OldIPbarPosition)
        return;
    // In IP mode the array view is reset to show the new window. Otherwise the view is asked to
    // switch to IP.
    if (Vari.IPMode) {
        emit views().arrayViewReset();
    } else {
        emit views().ipViewToggleRequested();
    }
    OldIPbarPosition = pos;
}

void TTableForm::DecayBoxClick()
{
    // With no window listening, the box cannot stay checked.
    if (!DecayChartExists()) {
        DecayBox->setChecked(false);
        return;
    }
    if (!DecayBox->isChecked()) {
        emit views().decayChartRequested(false);
        return;
    }
    // The decay chart is an IP view, so IP mode is requested first when it is off.
    if (!Vari.IPMode)
        emit views().ipViewToggleRequested();
    emit views().decayChartRequested(true);
    // The chart opens on the selected reading when there is one.
    if (nSelectedData >= 1)
        emit views().decayReadingRequested(nSelectedData);
}

void TTableForm::aIPtimesShowExecute()
{
    // Without a listener the check mark does not change.
    if (!views().followed(&DataSetViews::ipTimesSectionsRequested))
        return;
    if (aIPtimesShow->isChecked()) {
        emit views().ipTimesSectionsRequested(false);
        aIPtimesShow->setChecked(false);
    } else {
        emit views().ipTimesSectionsRequested(true);
        aIPtimesShow->setChecked(true);
    }
}

void TTableForm::aIPtimesMedianExecute()
{
    if (!views().followed(&DataSetViews::multiIPfilterRequested))
        return;
    long k = ListIndex();
    // A list index past the loads gives nothing. -1 means all readings and takes the last file in
    // FileList.
    if (k >= Vari.nFiles)
        return;
    if (k == -1)
        k = static_cast<long>(Vari.FileList.size()) - 1;
    if (k < 0)
        return;
    // DataList is 1-based, hence k + 1. Y is not tracked only for array code 8 with the Gradient2
    // asymmetry option.
    const bool trackY = !(Vari.DataList[k + 1].KeyArray1 == 8 && Vari.Options.Asymmetrical == tAsymmetric::Gradient2);
    // IPMode is forced on while the profiles are built. The destructor restores it even when
    // CreateOrvi_prof throws on its way to guarded.
    struct ModeScope
    {
        bool saved = Vari.IPMode;
        ModeScope() { Vari.IPMode = true; }
        ~ModeScope() { Vari.IPMode = saved; }
    } mode;
    EnsureTmpProfs();
    CreateOrvi_prof(*Vari.ProfTMP, *Vari.ProfTmp_2, Vari.KeyArray, static_cast<int>(k), Vari.ABtmp, Vari.MNtmp,
                    Vari.PkTMP, Vari.nABTMP, Vari.nVESTMP, true, true, 0, 0);
    // The name is looked up with the 1-based file number.
    const std::string name = ::GetName(static_cast<int>(k + 1));
    emit views().multiIPfilterRequested(name, k, trackY);
}

// ------------------------------------------------------------ charts

void TTableForm::RedrawActiveChart()
{
    QWidget *page = PageControl->currentWidget();
    // Only the chart on show is redrawn. The other one is rebuilt when its tab is opened.
    if (page == VESTabSheet)
        VESTabSheetShow();
    else if (page == ProfTabSheet)
        ProfTabSheetShow();
}

void TTableForm::IPRedraw()
{
    QWidget *page = PageControl->currentWidget();
    if (page == VESTabSheet) {
        // Both series are emptied before the axis type changes, so no point meets an axis in the
        // other scale.
        VESSeries->clear();
        VES1Series->clear();
        VESTabSheetShow();
    } else if (page == ProfTabSheet) {
        ProfTabSheetShow();
    }
}

void TTableForm::SetVESLeftAxis(bool log)
{
    // Attaching the wanted axis again is skipped when it is already there, so repeated calls do
    // nothing.
    QAbstractAxis *want = log ? static_cast<QAbstractAxis *>(VESAxisYLog) : VESAxisYLin;
    QAbstractAxis *other = log ? static_cast<QAbstractAxis *>(VESAxisYLin) : VESAxisYLog;
    if (VESChart->axes(Qt::Vertical).contains(other)) {
        VESSeries->detachAxis(other);
        VES1Series->detachAxis(other);
        // removeAxis gives the axis back without deleting it. That is why the destructor frees
        // whichever Y axis is detached at the end.
        VESChart->removeAxis(other);
    }
    if (!VESChart->axes(Qt::Vertical).contains(want)) {
        // A fresh series range is needed before a log axis can take points.
        VESChart->addAxis(want, Qt::AlignLeft);
        VESSeries->attachAxis(want);
        VES1Series->attachAxis(want);
    }
}

void TTableForm::SetProfLeftAxis(bool log)
{
    QAbstractAxis *want = log ? static_cast<QAbstractAxis *>(ProfAxisYLog) : ProfAxisYLin;
    QAbstractAxis *other = log ? static_cast<QAbstractAxis *>(ProfAxisYLin) : ProfAxisYLog;
    // Every per-spacing series, from index 1, moves to the new axis with the two fixed series.
    std::vector<QAbstractSeries *> all{ProfSerie, ProfPoint};
    for (std::size_t k = 1; k < ProfSeries.size(); ++k)
        all.push_back(ProfSeries[k]);
    if (ProfChart->axes(Qt::Vertical).contains(other)) {
        for (QAbstractSeries *s : all)
            s->detachAxis(other);
        ProfChart->removeAxis(other);
    }
    if (!ProfChart->axes(Qt::Vertical).contains(want)) {
        ProfChart->addAxis(want, Qt::AlignLeft);
        for (QAbstractSeries *s : all)
            s->attachAxis(want);
    }
}

void TTableForm::VESTabSheetShow()
{
    // The chart needs readings (Status 3 or more).
    if (Vari.Status < 3)
        return;
    const bool ip = Vari.IPMode;
    VESSeries->clear();
    VESNumbers.clear();
    SetVESLeftAxis(!ip);
    QAbstractAxis *left = ip ? static_cast<QAbstractAxis *>(VESAxisYLin) : VESAxisYLog;
    left->setTitleText(ip ? QStringLiteral("Apparent chargeabilty") : QStringLiteral("Apparent resistivity, Ohm.m"));
    tVESRange r;
    // VESPoints also returns the data range. VESNumbers is kept parallel to the series, so point j
    // belongs to reading VESNumbers[j], which the red cross needs.
    const std::vector<tChartPoint> pts = VESPoints(n1, n2, ip, r);
    MinX = r.MinX;
    MaxX = r.MaxX;
    MinY = r.MinY;
    MaxY = r.MaxY;
    QList<QPointF> list;
    list.reserve(static_cast<qsizetype>(pts.size()));
    for (const tChartPoint &p : pts) {
        list << QPointF(p.x, p.y);
        VESNumbers.push_back(p.n);
    }
    // Axes first, so that a log axis never sees a point outside its range.
    if (!pts.empty()) {
        double a = 0, b = 0;
        logRange(MinX, MaxX, a, b);
        VESAxisX->setRange(a, b);
        if (ip) {
            linearRange(MinY, MaxY, a, b);
            VESAxisYLin->setRange(a, b);
        } else {
            logRange(MinY, MaxY, a, b);
            VESAxisYLog->setRange(a, b);
        }
    }
    // With no points the axes keep their previous ranges and the series is simply empty.
    VESSeries->replace(list);
    VESChartView->update();
    // The rough ranges set above are refined for the plot area's real size.
    VESChartResize();
}

void TTableForm::VESChartResize()
{
    if (VESSeries->count() == 0)
        return;
    QRectF pa = VESChart->plotArea();
    // A plot area with no width, before the first layout, is laid out by resizing the chart to its
    // view first.
    if (pa.width() <= 0) {
        VESChart->resize(VESChartView->size());
        pa = VESChart->plotArea();
    }
    // In a plot area 200 pixels wide or less the ranges from VESTabSheetShow stay.
    if (pa.width() <= 200)
        return;
    // Chargeability: a log spacing axis and a linear axis with round ticks. VESScale is used for
    // resistivity only.
    if (Vari.IPMode) {
        double a = 0, b = 0;
        logRange(MinX, MaxX, a, b);
        VESAxisX->setRange(a, b);
        niceAxis(VESAxisYLin, MinY, MaxY);
        VESAxisYLin->setMinorTickCount(1);
        return;
    }
    VESAxisYLog->setMinorTickCount(9);
    // Done resets scaling_ on every way out, including the early return on a failed scale, so
    // plotAreaChanged works again afterwards.
    scaling_ = true;
    struct Done
    {
        bool &f;
        ~Done() { f = false; }
    } done{scaling_};
    // Twice: new labels may change the plot rectangle a little.
    for (int pass = 0; pass < 2; ++pass) {
        tVESRange r{MinX, MaxX, MinY, MaxY};
        tAxisRange bottom, left;
        // When VESScale cannot fit the ranges, the axes keep what they had.
        if (!VESScale(r, pa.width(), pa.height(), bottom, left))
            return;
        // VESScale updates the range in and out. It is kept, so the second pass and later redraws
        // start from the fitted values.
        MinX = r.MinX;
        MaxX = r.MaxX;
        MinY = r.MinY;
        MaxY = r.MaxY;
        VESAxisX->setRange(bottom.Min, bottom.Max);
        VESAxisYLog->setRange(left.Min, left.Max);
        QRectF now = VESChart->plotArea();
        if (now == pa)
            break;
        pa = now;
    }
}

void TTableForm::ShowVES(long nD)
{
    if (Vari.Status < 3)
        return;
    VES1Series->clear();
    // The points of the sounding of reading nD within n1..n2. Points flagged Selected are drawn
    // red and the rest blue.
    const std::vector<tChartPoint> pts = VESSounding(nD, n1, n2, Vari.IPMode);
    QList<QPointF> list;
    for (const tChartPoint &p : pts)
        list << QPointF(p.x, p.y);
    VES1Series->replace(list);
    for (int j = 0; j < static_cast<int>(pts.size()); ++j)
        VES1Series->setPointConfiguration(j, QXYSeries::PointConfiguration::Color,
                                          pts[static_cast<std::size_t>(j)].Selected ? QColor(Qt::red) : QColor(Qt::blue));
    VESChartView->update();
}

void TTableForm::SetMouseMode(tVESMouseMode m)
{
    VESMouseMode = m;
    sbArrow->setChecked(m == mmArrow);
    sbRedCross->setChecked(m == mmRedCross);
    // The cursor changes at once when the mouse is already over the chart, and is not left waiting
    // for the next hover event.
    if (VESChartView->underMouse() && m == mmRedCross)
        VESChartView->setCursor(redCrossCursor());
    else
        VESChartView->unsetCursor();
}

void TTableForm::VESChartMouseDown(const QPointF &viewPos)
{
    // Nothing is drawn, or nothing is loaded, so there is nothing to pick.
    if (Vari.Status < 2 || VESSeries->count() == 0)
        return;
    // The press arrives in view coordinates and is mapped through the scene into the chart item's
    // coordinates, where mapToPosition also places the points.
    const QPointF pos = VESChart->mapFromScene(VESChartView->mapToScene(viewPos.toPoint()));
    if (VESMouseMode == mmRedCross) {
        std::vector<tPixelPoint> px;
        const QList<QPointF> pts = VESSeries->points();
        px.reserve(static_cast<std::size_t>(pts.size()));
        // Each point's pixel position, paired with its reading number. The loop stops at the
        // shorter of the series and VESNumbers.
        for (int j = 0; j < pts.size() && j < static_cast<int>(VESNumbers.size()); ++j) {
            QPointF p = VESChart->mapToPosition(pts[j], VESSeries);
            px.push_back({p.x(), p.y(), VESNumbers[static_cast<std::size_t>(j)]});
        }
        const std::vector<long> set = RedCrossSelect(px, pos.x(), pos.y());
        // The readings chosen by RedCrossSelect become the 1-based Deleted list, and DeleteSet
        // then marks them.
        nDelelted = static_cast<long>(set.size());
        for (long k = 1; k <= nDelelted; ++k)
            Deleted[k] = set[static_cast<std::size_t>(k - 1)];
        DeleteSet(set);
        emit views().arrayViewReset();
        // The current page is redrawn. The drawn sounding is cleared because its points may be
        // among those removed.
        if (PageControl->currentWidget() == ProfTabSheet)
            ProfTabSheetShow();
        else
            VESTabSheetShow();
        VES1Series->clear();
        RepaintGrid();
        return;
    }
    // Arrow: the reading under the mouse.
    if (pos.x() <= 0)
        return;
    const QPointF v = VESChart->mapToValue(pos, VESSeries);
    // A log spacing axis has no value at zero or below, so such positions pick nothing.
    if (!(v.x() > 0))
        return;
    // The spacing goes to ArrowPick as its natural logarithm. A reading outside the shown rows is
    // ignored.
    const long i = ArrowPick(std::log(v.x()), v.y(), n1, n2, Vari.IPMode);
    const long r = i - n1 + 1;
    if (i < 1 || r < 1 || r > RowCount())
        return;
    nSelectedData = i;
    // The grid row is chosen with its handler, so the array view follows the chart pick.
    SelectGridRow(r, true);
    ShowVES(i);
}

void TTableForm::DelBtClick()
{
    // DeleteReading also rejects a selection of 0 or a number out of range.
    if (Vari.Status > 0)
        DeleteReading(nSelectedData);
}

QLineSeries *TTableForm::ProfSeriesFor(long k)
{
    // Series are created up to index k. Each new series gets the index kk it will occupy, so
    // spacing kk maps to ProfSeries[kk].
    while (static_cast<long>(ProfSeries.size()) <= k) {
        const long kk = static_cast<long>(ProfSeries.size());
        auto *s = new QLineSeries;
        s->setPointsVisible(true);
        s->setMarkerSize(4);
        // Colours cycle through MyColors[1..11]: kk = 12 takes colour 1 again.
        s->setColor(toQColor(MyColors[((kk - 1) % 11) + 1]));
        ProfChart->addSeries(s);
        // Attached to every axis on the chart at the time, so X and whichever Y axis is current.
        for (QAbstractAxis *a : ProfChart->axes())
            s->attachAxis(a);
        // The click gives a value point. The nearest point is found in pixels, so equal distances
        // on screen count the same on a log axis.
        connect(s, &QXYSeries::clicked, this, [this, kk, s](const QPointF &pt) {
            guarded([&] {
                // The point of the series nearest to the click, in pixels.
                const QPointF c = ProfChart->mapToPosition(pt, s);
                const QList<QPointF> pts = s->points();
                long best = -1;
                double bd = 0;
                for (int j = 0; j < pts.size(); ++j) {
                    QPointF q = ProfChart->mapToPosition(pts[j], s);
                    double d = std::hypot(q.x() - c.x(), q.y() - c.y());
                    if (best < 0 || d < bd) {
                        best = j;
                        bd = d;
                    }
                }
                if (best >= 0)
                    ProfPointClick(kk, best);
            });
        });
        // Markers stay hidden until ProfTabSheetShow finds points. Clicking a marker hides or
        // shows its series, and dims the label to 40% instead of hiding the marker.
        for (QLegendMarker *m : ProfChart->legend()->markers(s)) {
            m->setVisible(false);
            connect(m, &QLegendMarker::clicked, this, [s, m] {
                // The legend's check: the series on or off.
                s->setVisible(!s->isVisible());
                m->setVisible(true);
                QColor c = m->labelBrush().color();
                c.setAlphaF(s->isVisible() ? 1.0 : 0.4);
                m->setLabelBrush(c);
            });
        }
        ProfSeries.push_back(s);
        // A list of reading numbers is kept for each series, parallel to ProfSeries.
        ProfNumbers.emplace_back();
    }
    return ProfSeries[static_cast<std::size_t>(k)];
}

void TTableForm::ProfTabSheetShow()
{
    // The chart needs readings (Status above 2).
    if (Vari.Status <= 2)
        return;
    const bool ip = Vari.IPMode;
    for (std::size_t k = 1; k < ProfSeries.size(); ++k) {
        ProfSeries[k]->clear();
        ProfNumbers[k].clear();
    }
    ProfPoint->clear();
    SetProfLeftAxis(!ip);
    QAbstractAxis *left = ip ? static_cast<QAbstractAxis *>(ProfAxisYLin) : ProfAxisYLog;
    if (ip)
        left->setTitleText(qs(IPAxisTitle(Vari.Options.IPcaption)));
    else
        left->setTitleText(QStringLiteral("Apparent resistivity, Ohm.m"));

    // Points grouped by spacing, index 1 up. The bounds gather every group, so all lines share one
    // pair of axes.
    const auto pts = ProfPoints(n1, n2, ip);
    double xlo = 1e30, xhi = -1e30, ylo = 1e30, yhi = -1e30;
    for (std::size_t k = 1; k < pts.size(); ++k)
        for (const tChartPoint &p : pts[k]) {
            xlo = std::min(xlo, static_cast<double>(p.x));
            xhi = std::max(xhi, static_cast<double>(p.x));
            ylo = std::min(ylo, static_cast<double>(p.y));
            yhi = std::max(yhi, static_cast<double>(p.y));
        }
    double a = 0, b = 1;
    niceAxis(ProfAxisX, xlo, xhi);
    // Chargeability takes a linear axis with round ticks. Resistivity takes a log range, which
    // falls back to 1..10 when a value is not positive.
    if (ip) {
        niceAxis(ProfAxisYLin, ylo, yhi);
    } else {
        logRange(ylo, yhi, a, b);
        ProfAxisYLog->setRange(a, b);
    }
    // Lines are drawn for at most 500 spacings.
    const long nAB = std::min<long>(Vari.nAB, 500);
    for (long k = 1; k <= nAB; ++k) {
        QLineSeries *s = ProfSeriesFor(k);
        QList<QPointF> list;
        auto &nums = ProfNumbers[static_cast<std::size_t>(k)];
        for (const tChartPoint &p : pts[static_cast<std::size_t>(k)]) {
            list << QPointF(p.x, p.y);
            nums.push_back(p.n);
        }
        s->replace(list);
        s->setName(qs(SpacingTitle(k, 1)));
        // Visibility follows "All". A line's legend entry shows only when it has points.
        s->setVisible(AllCheckBox->isChecked());
        for (QLegendMarker *m : ProfChart->legend()->markers(s))
            m->setVisible(!list.isEmpty());
    }
    // Series left from an earlier data set with more spacings are hidden, with their legend
    // entries.
    for (std::size_t k = static_cast<std::size_t>(nAB) + 1; k < ProfSeries.size(); ++k) {
        ProfSeries[k]->setVisible(false);
        for (QLegendMarker *m : ProfChart->legend()->markers(ProfSeries[k]))
            m->setVisible(false);
    }
    for (QLegendMarker *m : ProfChart->legend()->markers(ProfSerie))
        m->setVisible(false);
    for (QLegendMarker *m : ProfChart->legend()->markers(ProfPoint))
        m->setVisible(false);
    // Redrawn lines lose the picked point.
    ProfSelected = 0;
    ProfPoint->setVisible(false);
    ProfPoint->setColor(Qt::red);
}

void TTableForm::AllCheckBoxClick()
{
    // Bounded by the series that exist, since ProfSeries holds one more slot than there are
    // series.
    const long nAB = std::min<long>(Vari.nAB, static_cast<long>(ProfSeries.size()) - 1);
    for (long k = 1; k <= nAB; ++k) {
        QLineSeries *s = ProfSeries[static_cast<std::size_t>(k)];
        s->setVisible(AllCheckBox->isChecked());
        for (QLegendMarker *m : ProfChart->legend()->markers(s))
            m->setVisible(s->count() > 0);
    }
}

void TTableForm::ProfPointClick(long k, long j)
{
    if (k < 1 || k >= static_cast<long>(ProfSeries.size()))
        return;
    const auto &nums = ProfNumbers[static_cast<std::size_t>(k)];
    QLineSeries *s = ProfSeries[static_cast<std::size_t>(k)];
    // Rejects a click whose index fits neither the reading list nor the series. The two can differ
    // only if the series changed after it was filled.
    if (j < 0 || j >= static_cast<long>(nums.size()) || j >= s->count())
        return;
    // The point's reading becomes both the profile pick and the table's selection. Its row is
    // chosen with the handler, so the array view follows.
    ProfSelected = nums[static_cast<std::size_t>(j)];
    ProfPoint->clear();
    ProfPoint->append(s->at(static_cast<int>(j)));
    ProfPoint->setColor(Qt::red);
    ProfPoint->setVisible(true);
    for (QLegendMarker *m : ProfChart->legend()->markers(ProfPoint))
        m->setVisible(false);
    nSelectedData = ProfSelected;
    SelectGridRow(nSelectedData - n1 + 1, true);
}

void TTableForm::ProfChartDblClick()
{
    if (ProfSelected == 0)
        return;
    const long n = ProfSelected;
    // Deleting toggles the mark, so a double click on a deleted point restores it.
    DeleteReading(n);
    ProfPoint->setVisible(false);
    ProfChartView->update();
    ProfSelected = 0;
}

// ------------------------------------------------------------ events

bool TTableForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        bool consumed = false;
        if (o == StringGrid)
            StringGridKey(k, consumed);
        else if (o == Table2Grid)
            Table2GridKey(k, consumed);
        else if (o == DelBt && k->key() == Qt::Key_Delete &&
                 (k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
            guarded([this] { DelBtClick(); });
            consumed = true;
        }
        // Only consumed keys stop here. Every other event goes on to the base filter.
        if (consumed)
            return true;
    } else if (e->type() == QEvent::MouseMove && o == Table2Grid->viewport()) {
        // Dragging with the left button selects rows: in-place editing off.
        auto *m = static_cast<QMouseEvent *>(e);
        // Dragging with the left button while an altitude edit is open closes that edit, so the
        // drag selects rows.
        if ((m->buttons() & Qt::LeftButton) && electrodeEdit_) {
            electrodeEdit_ = false;
            ElectrodeDelegate->finishEditing();
        }
    }
    return QWidget::eventFilter(o, e);
}

// ------------------------------------------------------- geometry edits

void TTableForm::TabSheet2Show()
{
    // A sequence from one load (Status 2 with nFiles equal to nLastFiles) may be mirrored and
    // scaled. Loaded readings (Status above 2) may only be scaled.
    const bool oneLoad = Vari.Status == 2 && Vari.nFiles == Vari.nLastFiles;
    const bool scalable = oneLoad || Vari.Status > 2;
    // The multiplier button and box are hidden through the bar's action for each widget.
    for (QAction *a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == XxKbt || ToolBar1->widgetForAction(a) == ComboBox)
            a->setVisible(scalable);
    AInverse->setEnabled(oneLoad);
    CopyVESAction->setVisible(Vari.Status > 2);
    XxKbt->setEnabled(MultiplierUsable(ls(ComboBox->currentText())));
}

void TTableForm::ComboBoxChange()
{
    // Without this early return, the button would be enabled by a typed value even though the
    // sequence may not be scaled.
    if (Vari.Status == 2 && Vari.nFiles != Vari.nLastFiles)
        return;   // a sequence assembled from several loads is not scaled
    const std::string t = ls(ComboBox->currentText());
    const bool usable = MultiplierUsable(t);
    XxKbt->setEnabled(usable);
    // The caption shows the multiplier being applied.
    if (usable)
        XxKbt->setText(qs(MultiplierCaption(t)));
}

void TTableForm::XxKbtClick()
{
    // A refused or unusable multiplier leaves everything as it was.
    if (!ScaleDistances(ls(ComboBox->currentText())))
        return;
    if (mainLink())
        mainLink()->openFromWindow(XxKbt);   // refresh only: the tables, header and views rebuilt
    // After the refresh, which shows the header of data as loaded.
    views().setModified(true);
    // The button stays disabled until the box's text changes again, so the same factor is not
    // applied twice by accident.
    XxKbt->setEnabled(false);
}

void TTableForm::AfterGeometryChange()
{
    // The cells are rebuilt before the rows, so the refilled grid shows the new geometry.
    if (mainLink())
        mainLink()->MakeCells();
    for (long i = n1; i <= n2; ++i)
        FillRow(i);
    // A visible small section window is closed, resized and filled again so that it shows the new
    // geometry.
    if (SmallSectXform && SmallSectXform->isVisible()) {
        tCloseAction a = tCloseAction::None;
        SmallSectXform->FormClose(this, a);
        SmallSectXform->FormResize();
        emit views().sectionsFillRequested(SmallSectXform, false, false, false);
    }
    emit views().arrayViewReset();
}

void TTableForm::AInverseExecute(QObject *Sender)
{
    // The shift applies only when the sender is the main window's "mirror and shift" command.
    const bool shift = Sender && mainLink() && Sender == mainLink()->Mirrorandshift1;
    switch (MirrorProfile(shift)) {
    case tMirrorResult::None:
        return;
    case tMirrorResult::Sequence:
        if (mainLink())
            mainLink()->openFromWindow(this);   // tag 102: the readings rebuilt from the sequence
        views().setModified(true);        // after the refresh, which starts a data set unmodified
        return;
    case tMirrorResult::Readings:
        views().setModified(true);
        AfterGeometryChange();
        return;
    }
}

void TTableForm::DelElBClick(QObject *Sender)
{
    const QModelIndexList rows = Table2Grid->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // Only the first and last selected rows are passed to DeleteElectrodes. tbDelMelectrode as
    // sender asks for the potential electrodes only.
    long t = 1L << 30, b = 0;
    for (const QModelIndex &r : rows) {
        t = std::min<long>(t, r.row() + 1);
        b = std::max<long>(b, r.row() + 1);
    }
    const std::vector<long> changed = DeleteElectrodes(t, b, Sender && Sender == tbDelMelectrode);
    // The readings whose marks changed are refilled, and the bad count and the array view follow.
    for (long i : changed)
        FillRow(i);
    ElectrodeModel->refresh();
    emit views().badCountChanged();
    emit views().arrayViewRepaint();
    views().setModified(true);
}

void TTableForm::BrokenElectrodeExecute()
{
    const QModelIndexList rows = Table2Grid->selectionModel()->selectedRows();
    long n = 0;
    // The lowest selected row, or the current row, or 0 when there is neither.
    // RemoveBrokenElectrode decides whether that row can be removed.
    for (const QModelIndex &r : rows)
        n = n == 0 ? r.row() + 1 : std::min<long>(n, r.row() + 1);
    if (n == 0 && Table2Grid->currentIndex().isValid())
        n = Table2Grid->currentIndex().row() + 1;
    if (!RemoveBrokenElectrode(n))
        return;
    // The cells and tabs are rebuilt, because removing an electrode shifts the array.
    if (mainLink())
        mainLink()->MakeCells();
    MakeTabs();
    emit views().arrayViewRepaint();
    if (mainLink())
        mainLink()->FormShow(this);
    views().setModified(true);
}

void TTableForm::ToolButton3Click()
{
    const std::string &text = PasteClipboard();
    // Nothing happens when the clipboard holds no text.
    if (text.empty())
        return;
    // The refusal of the whole paste, or the rows skipped for a number
    // beyond what an altitude holds.
    std::string said;
    PasteAltitudes(text, &said);
    if (!said.empty())
        prompter().message(said, Prompter::Warning);
    ShowAltiGraph();
    ElectrodeModel->refresh();
}

void TTableForm::TopoPasteClick(bool square)
{
    const std::string &text = PasteClipboard();
    if (text.empty())
        return;
    const tTopoPaste r = PasteTopography(text, square);
    // A message may come with a paste that was applied, and also with one that was refused.
    if (!r.Message.empty())
        prompter().message(r.Message, Prompter::Warning);
    if (!r.Applied)
        return;
    ShowAltiGraph();
    QList<QPointF> pts;
    for (const tPastePoint &p : r.Points)
        pts << QPointF(p.x, p.z);
    // The pasted points are drawn as squares over the interpolated relief.
    Series2->replace(pts);
    ElectrodeModel->refresh();
}

void TTableForm::FillXYGrid()
{
    XY_Grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(XY_Grid->font()).height() + 2);
    // Row 0 holds the headings and rows 1..nEl_all the electrodes. Rows past the Nxy pasted pairs
    // stay blank.
    XY_Grid->setRowCount(static_cast<int>(Vari.nEl_all) + 1);
    const char *heads[] = {"N", "X old", "X new"};
    for (int c = 0; c < 3; ++c)
        XY_Grid->setItem(0, c, new QTableWidgetItem(QString::fromLatin1(heads[c])));
    for (long i = 1; i <= Vari.nEl_all; ++i) {
        const bool read = i <= Nxy;
        XY_Grid->setItem(static_cast<int>(i), 0, new QTableWidgetItem(read ? QString::number(i) : QString()));
        XY_Grid->setItem(static_cast<int>(i), 1,
                         new QTableWidgetItem(read ? qs(RealToStr(XY[i].Xold)) : QString()));
        XY_Grid->setItem(static_cast<int>(i), 2,
                         new QTableWidgetItem(read ? qs(RealToStr(XY[i].Xnew)) : QString()));
    }
}

void TTableForm::Button2Click()
{
    const std::string &text = PasteClipboard();
    if (text.empty())
        return;
    const tXPaste r = PasteNewX(text);
    FillXYGrid();
    // Correction is possible only when the paste gave a usable table.
    Button3->setEnabled(r.CorrectEnabled);
    if (!r.Message.empty())
        prompter().message(r.Message, Prompter::Warning);
}

void TTableForm::Button3Click()
{
    const tXCorrect r = CorrectX();
    // A failed correction also disables the button, until the next paste.
    if (!r.Done) {
        if (!r.Message.empty())
            prompter().message(r.Message, Prompter::Warning);
        Button3->setEnabled(false);
        return;
    }
    if (mainLink())
        mainLink()->RedrawBtClick();
    emit views().arrayViewRepaint();
    ElectrodeModel->refresh();
    // Saving with the new X becomes possible only once a correction has been made.
    SaveNewX->setEnabled(true);
    // The positions and resistivities changed in memory, not yet in a file.
    views().setModified(true);
}

void TTableForm::SaveNewXClick()
{
    // The save goes through the main window's general RES2DINV save.
    if (mainLink())
        res2dinvSaveAction(*mainLink(), tRes2dMode::General);
}
