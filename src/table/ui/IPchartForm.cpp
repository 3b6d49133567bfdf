/*
 * Shows the IP decay of one reading: each window's chargeability against its time (Series1, with a
 * silver area down to the base line), the global chargeability over the chosen From..To windows as
 * a level line (Series2), and, with more than five windows, an optional two-exponential fit from
 * the slider's late window (SerieExp). State holds the reading shown and its edits. FormShow
 * clears it, places the window, picks the time axis, fills the lists and redraws. Every redraw
 * goes through drawPoint. Called with 0, it writes a changed global value back and emits
 * readingChanged. Other windows are reached only through the signals of views(). The flags
 * filling_, fitting_, valueFitting_ and titling_ stop handlers from running again while the code
 * itself changes the lists, the ticks or the titles.
 */
#include "views/ui/ClipboardPicture.h"
#include "table/ui/IPchartForm.h"

#include "ui/WindowPlace.h"
#include "views/Placement.h"

#include <QApplication>
#include <QAreaSeries>
#include <QBuffer>
#include <QChart>
#include <QGraphicsLayout>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QSlider>
#include <QSvgGenerator>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <utility>

#include "datamodel/IPwindows.h"
#include "datamodel/Notify.h"
#include "datamodel/Subsets.h"
#include "table/tablecore.h"
#include "table/ui/IPform.h"

// The chart form shown by the program; this form's destructor sets it back to nullptr when it
// names this form.
TIPchartForm *IPchartForm = nullptr;

namespace {

// The chart whose late start the sections of the fit take: the one made
// last, while it lives.
const TIPchartForm *lateStartShown = nullptr;

} // namespace

// The global names no window once this one is gone (its owner freed it).
TIPchartForm::~TIPchartForm()
{
    if (IPchartForm == this)
        IPchartForm = nullptr;
    // Only the chart that publishes the late start resets it, to 1, when it goes.
    if (lateStartShown == this) {
        lateStartShown = nullptr;
        views().IPLateStart = 1;
    }
}

namespace {

// One character per byte, so any byte string converts without failing.
QString latin1(const std::string &s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// The window count clamped to 0..nWindowsSyscal: a negative nIPtimes gives 0, and loops over
// windows 1..n never pass the syscal limit.
long windowCount() { return std::clamp(Vari.nIPtimes, 0L, static_cast<long>(nWindowsSyscal)); }

// The first window of the late part stays within 3..nIPtimes - 2.
constexpr int LateFirstMin = 3;

} // namespace

// Builds the chart with both time axes, the side panel of controls and all connections. As the
// chart made last, it then publishes the slider's starting value 3 as the late start.
TIPchartForm::TIPchartForm(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("IPchartForm"));
    setWindowTitle(QStringLiteral("IP decay curve"));

    // ---------------------------------------------------------- chart
    Chart = new QChart();
    Chart->legend()->setVisible(false);
    Chart->setBackgroundBrush(Qt::white);
    Chart->setMargins(QMargins(2, 2, 2, 2));
    Chart->layout()->setContentsMargins(0, 0, 0, 0);
    Chart->setBackgroundRoundness(0);

    // Both time axes are made, but only one is attached at a time (see timeAxisFollowsLog). The
    // parent keeps the detached one alive.
    AxisTime = new QValueAxis(this);
    AxisTimeLog = new QLogValueAxis(this);
    AxisValue = new QValueAxis(this);
    for (QAbstractAxis *a : {static_cast<QAbstractAxis *>(AxisTime), static_cast<QAbstractAxis *>(AxisTimeLog)})
        a->setTitleText(QStringLiteral("Relaxation time, ms"));
    AxisValue->setTitleText(QStringLiteral("Partial chargeabilty, (mV ms)/V"));
    AxisTime->setLabelFormat(QStringLiteral("%g"));
    AxisTimeLog->setLabelFormat(QStringLiteral("%g"));
    AxisTimeLog->setBase(10);
    AxisTimeLog->setMinorTickCount(8);
    AxisValue->setLabelFormat(QStringLiteral("%g"));
    // Ranges of 0..1 stand until a reading is loaded.
    AxisValue->setRange(0, 1);
    AxisTime->setRange(0, 1);
    Chart->addAxis(AxisTime, Qt::AlignBottom);
    Chart->addAxis(AxisValue, Qt::AlignLeft);

    // The silver area between the decay and the base line, under everything.
    auto *upper = new QLineSeries(this);
    auto *lower = new QLineSeries(this);
    // Added before the lines, so the area is painted beneath them.
    Fill = new QAreaSeries(upper, lower);
    Fill->setColor(QColor(0xC0, 0xC0, 0xC0));
    Fill->setBorderColor(QColor(0xC0, 0xC0, 0xC0));
    Chart->addSeries(Fill);

    Series1 = new QLineSeries;
    Series1->setPen(QPen(QColor(Qt::blue), 3));
    Series2 = new QLineSeries;
    Series2->setPen(QPen(QColor(0x00, 0x80, 0x00), 3));
    SerieExp = new QLineSeries;
    SerieExp->setName(QStringLiteral("SerieExp"));
    SerieExp->setPen(QPen(QColor(0x80, 0x00, 0x00), 2, Qt::DashLine));
    for (QAbstractSeries *s : {static_cast<QAbstractSeries *>(Series1), static_cast<QAbstractSeries *>(Series2),
                               static_cast<QAbstractSeries *>(SerieExp)})
        Chart->addSeries(s);
    // Every series so far goes on the linear time axis; the log axis is attached only when Log is
    // checked.
    for (QAbstractSeries *s : Chart->series()) {
        s->attachAxis(AxisTime);
        s->attachAxis(AxisValue);
    }
    // Marks start hidden; the Marks box toggles them.
    Series1->setPointsVisible(false);
    Series1->setMarkerSize(7);

    ChartView = new QChartView(Chart, this);
    ChartView->setRenderHint(QPainter::Antialiasing);
    ChartView->setFrameShape(QFrame::NoFrame);
    ChartView->setRubberBand(QChartView::NoRubberBand);
    // Tracking gives move events without a pressed button, so the cursor can go back to an arrow.
    // The filter routes the mouse to ChartMouseDown, ChartMouseMove and ChartMouseUp.
    ChartView->viewport()->setMouseTracking(true);
    ChartView->viewport()->installEventFilter(this);
    // Small enough to stand where the window is placed beside the array
    // view or over the small sections window on a 1366 x 768 screen.
    ChartView->setMinimumSize(220, 146);
    connect(Chart, &QChart::plotAreaChanged, this, [this] {
        // Only the linear time axis takes a tick interval, so the log axis is left to the chart.
        if (Chart->axes(Qt::Horizontal).contains(AxisTime))
            fitTimeTicks();   // the labels the new width holds
        fitAxisTitles();
        fitValueTicks();   // the labels the new height holds
        // The point labels are placed in scene positions, which move with the plot area.
        updateLabels();
    });

    // ---------------------------------------------------------- controls
    CloseBtn = new QPushButton(QStringLiteral("&Close"), this);
    CopyBtn = new QPushButton(QStringLiteral("Copy"), this);
    CopyEMFBtn = new QPushButton(QStringLiteral("Copy EMF"), this);
    CopyBMPBtn = new QPushButton(QStringLiteral("Copy BMP"), this);
    IPtimesBtn = new QPushButton(QStringLiteral("&IP times"), this);
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    HelpBtn->setEnabled(false);
    UndoBtn = new QPushButton(QStringLiteral("UnDo IP changes"), this);
    UndoBtn->setToolTip(QStringLiteral("UnDo IP changes"));
    UndoBtn->setEnabled(false);

    OptionsGroup = new QGroupBox(QStringLiteral("Options"), this);
    CheckLog = new QCheckBox(QStringLiteral("Log"), OptionsGroup);
    CheckLabels = new QCheckBox(QStringLiteral("Labels"), OptionsGroup);
    CheckMarks = new QCheckBox(QStringLiteral("Marks"), OptionsGroup);
    auto *ol = new QVBoxLayout(OptionsGroup);
    ol->setContentsMargins(4, 4, 4, 4);
    ol->addWidget(CheckLog);
    ol->addWidget(CheckLabels);
    ol->addWidget(CheckMarks);

    IPwindowGroup = new QGroupBox(QStringLiteral("IP window"), this);
    UpdateIPbt = new QPushButton(QStringLiteral("Recalculate global chargeabilty"), IPwindowGroup);
    ComboBoxFrom = new QComboBox(IPwindowGroup);
    ComboBoxFrom->setToolTip(QStringLiteral("Starting time"));
    ComboBoxTo = new QComboBox(IPwindowGroup);
    ComboBoxTo->setToolTip(QStringLiteral("The last time"));
    CheckExp = new QCheckBox(QStringLiteral("exp+exp"), IPwindowGroup);
    // fillLists enables the fit only when there are more than five windows.
    CheckExp->setEnabled(false);
    TrackBar1 = new QSlider(Qt::Horizontal, IPwindowGroup);
    TrackBar1->setToolTip(QStringLiteral("Late exponent calculation time"));
    // The range is widened to the window count by fillLists. The slider stays hidden until the fit
    // is shown (exposeFit).
    TrackBar1->setRange(0, 10);
    TrackBar1->setValue(3);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setPageStep(1);
    TrackBar1->setVisible(false);
    LabelExp = new QLabel(IPwindowGroup);
    LabelExp->setVisible(false);
    LabelExp->setWordWrap(true);
    auto *wl = new QGridLayout(IPwindowGroup);
    wl->setContentsMargins(4, 4, 4, 4);
    wl->addWidget(UpdateIPbt, 0, 0, 1, 2);
    wl->addWidget(new QLabel(QStringLiteral("From"), IPwindowGroup), 1, 0);
    wl->addWidget(ComboBoxFrom, 1, 1);
    wl->addWidget(new QLabel(QStringLiteral("To"), IPwindowGroup), 2, 0);
    wl->addWidget(ComboBoxTo, 2, 1);
    wl->addWidget(CheckExp, 3, 0, 1, 2);
    wl->addWidget(TrackBar1, 4, 0, 1, 2);
    wl->addWidget(LabelExp, 5, 0, 1, 2);

    auto *side = new QVBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(CloseBtn), static_cast<QWidget *>(CopyBtn),
                       static_cast<QWidget *>(CopyEMFBtn), static_cast<QWidget *>(CopyBMPBtn),
                       static_cast<QWidget *>(IPtimesBtn), static_cast<QWidget *>(UndoBtn),
                       static_cast<QWidget *>(HelpBtn), static_cast<QWidget *>(OptionsGroup),
                       static_cast<QWidget *>(IPwindowGroup)})
        side->addWidget(w);
    side->addStretch(1);
    side->setContentsMargins(0, 0, 0, 0);
    auto *sideWidget = new QWidget;
    sideWidget->setLayout(side);
    SidePanel = new QScrollArea(this);
    SidePanel->setObjectName(QStringLiteral("SidePanel"));
    SidePanel->setFrameShape(QFrame::NoFrame);
    SidePanel->setWidgetResizable(true);
    SidePanel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SidePanel->setWidget(sideWidget);
    // As wide as its controls with room for the scroll bar; as low as the
    // chart beside it allows.
    SidePanel->setMinimumWidth(sideWidget->sizeHint().width() + SidePanel->verticalScrollBar()->sizeHint().width());
    SidePanel->setMinimumHeight(ChartView->minimumHeight());
    auto *main = new QHBoxLayout(this);
    main->setContentsMargins(1, 1, 1, 1);
    main->setSpacing(2);
    main->addWidget(ChartView, 1);
    main->addWidget(SidePanel);
    resize(800, 560);

    // ---------------------------------------------------------- handlers
    connect(CloseBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(CopyBtn, &QPushButton::clicked, this, &TIPchartForm::CopyBtnClick);
    connect(CopyEMFBtn, &QPushButton::clicked, this, &TIPchartForm::CopyEMFBtnClick);
    connect(CopyBMPBtn, &QPushButton::clicked, this, &TIPchartForm::CopyBMPBtnClick);
    connect(IPtimesBtn, &QPushButton::clicked, this, &TIPchartForm::IPtimesBtnClick);
    connect(UndoBtn, &QPushButton::clicked, this, &TIPchartForm::UndoBtnClick);
    connect(UpdateIPbt, &QPushButton::clicked, this, &TIPchartForm::UPdateIPbtClick);
    connect(CheckLog, &QCheckBox::toggled, this, [this] {
        // Swapping the axis can throw nothing the guard would miss, and the redraw with 0 keeps
        // the loaded reading.
        guarded([this] {
            timeAxisFollowsLog();
            drawPoint(0);
        });
    });
    connect(CheckLabels, &QCheckBox::toggled, this, [this] { updateLabels(); });
    connect(CheckMarks, &QCheckBox::toggled, this, [this](bool on) { Series1->setPointsVisible(on); });
    connect(ComboBoxFrom, &QComboBox::currentIndexChanged, this, [this] { fromChanged(); });
    connect(ComboBoxTo, &QComboBox::currentIndexChanged, this, [this] { toChanged(); });
    // The chosen window range is the one the writers use.
    for (QComboBox *c : {ComboBoxFrom, ComboBoxTo})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            // Lists count from 0 and windows from 1: From item 2 and To item 9 publish {3, 10}.
            // This also runs while fillLists fills the lists, since filling_ does not block it.
            views().IPWindowRange = {ComboBoxFrom->currentIndex() + 1, ComboBoxTo->currentIndex() + 1};
        });
    // Every load ends with a new data set: the reading shown and its edit
    // state are dropped, the lists follow the new windows; data without IP
    // windows close the chart.
    connect(&views(), &DataSetViews::dataSetReplaced, this, [this] {
        // FormShow also runs for a hidden chart, so a stale reading is dropped even when nothing
        // shows.
        if (isVisible() && !(Vari.KeyIP && Vari.nIPtimes > 0))
            close();
        FormShow();
    });
    // The table window shows and hides the chart and chooses its reading;
    // what the chart changes goes back through the notifier.
    DataSetViews *v = &views();
    // setVisible sends the non-spontaneous show or hide events, which run FormShow or
    // giveRoomBack.
    connect(v, &DataSetViews::decayChartRequested, this, [this](bool on) { setVisible(on); });
    // A positive number loads that reading.
    connect(v, &DataSetViews::decayReadingRequested, this, [this](long n) { DrawPoint(static_cast<int>(n)); });
    // New window values (the multi-time IP filter's replacement): those
    // readings' global chargeability again, over the chosen windows.
    connect(v, &DataSetViews::decayRecalculationRequested, this,
            [this](long first, long last) { UpdateIPReadings(first, last); });
    // The chart's own signals are passed on as the notifier's signals of the same meaning.
    connect(this, &TIPchartForm::readingChanged, v, [](int n) { emit views().readingChanged(n); });
    connect(this, &TIPchartForm::globalChargeabilityRecalculated, v,
            [](int from, int to) { emit views().globalChargeabilityRecalculated(from, to); });
    connect(this, &TIPchartForm::closed, v, [] { emit views().decayChartClosed(); });
    connect(CheckExp, &QCheckBox::toggled, this, [this] {
        // Shows or hides the slider and its label with the fit before the redraw.
        exposeFit();
        guarded([this] { drawPoint(0); });
    });
    // The chart made last owns views().IPLateStart; the destructor gives it back.
    lateStartShown = this;
    views().IPLateStart = TrackBar1->value();
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int v) {
        // An older chart's slider no longer writes the shared late start.
        if (lateStartShown == this)
            views().IPLateStart = v;
        // May set the slider again to a clamped value, which comes back through this handler.
        trackBarChanged(v);
    });
}

// ------------------------------------------------------------------ state

int TIPchartForm::FromWindow() const { return ComboBoxFrom->currentIndex() + 1; }
// An empty list has index -1, so both windows read 0; callers take values below 1 as no range
// chosen.
int TIPchartForm::ToWindow() const { return ComboBoxTo->currentIndex() + 1; }
int TIPchartForm::LateStart() const { return TrackBar1->value(); }
// A checked box counts only while it is enabled, i.e. with more than five windows.
bool TIPchartForm::FitShown() const { return CheckExp->isEnabled() && CheckExp->isChecked(); }

// Only std::exception is caught and shown as a warning under the window's title; other exceptions
// pass on.
void TIPchartForm::guarded(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        QMessageBox::warning(this, windowTitle(), QString::fromLatin1(e.what()));
    }
}

QAbstractAxis *TIPchartForm::timeAxis() const
{
    return CheckLog->isChecked() ? static_cast<QAbstractAxis *>(AxisTimeLog) : static_cast<QAbstractAxis *>(AxisTime);
}

// Nothing happens when the wanted axis is already attached. Otherwise the other one is removed,
// and the chart gives it back to its caller, so it is parented to the form. The wanted one is then
// attached to every series.
void TIPchartForm::timeAxisFollowsLog()
{
    QAbstractAxis *want = timeAxis();
    QAbstractAxis *other = want == AxisTime ? static_cast<QAbstractAxis *>(AxisTimeLog) : AxisTime;
    if (Chart->axes(Qt::Horizontal).contains(want))
        return;
    if (Chart->axes(Qt::Horizontal).contains(other)) {
        Chart->removeAxis(other);
        other->setParent(this);
    }
    Chart->addAxis(want, Qt::AlignBottom);
    for (QAbstractSeries *s : Chart->series())
        s->attachAxis(want);
}

// The slider and the fit's text show only while the fit itself is shown.
void TIPchartForm::exposeFit()
{
    const bool on = FitShown();
    TrackBar1->setVisible(on);
    LabelExp->setVisible(on);
}

// --------------------------------------------------------------- FormShow

namespace {

// A window of the program by its object name (the window list's names).
QWidget *programWindow(const char *name)
{
    // The first top-level widget with that object name, or nullptr.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name))
            return w;
    return nullptr;
}

} // namespace

// Watches the two sections windows for showing and hiding through eventFilter. When a different
// widget now carries the name, the filter moves from the old one to it. A window not found leaves
// the held pointer as it was.
void TIPchartForm::followSmallSections()
{
    const std::pair<QPointer<QWidget> *, const char *> followed[] = {{&smallSections_, "SmallSectXform"},
                                                                     {&ipSections_, "SmallSectX_IPform"}};
    for (const auto &[held, name] : followed) {
        QWidget *w = programWindow(name);
        if (!w || w == *held)
            continue;
        if (*held)
            (*held)->removeEventFilter(this);
        *held = w;
        w->installEventFilter(this);
    }
}

// The chart goes over the small sections window when that one is shown. Otherwise it goes beside
// the array view, which is asked to narrow to make room. Without a view, or while hidden, only the
// followed windows are updated.
void TIPchartForm::placeWindow()
{
    // A hidden chart takes no room from the view (a load refreshes it too).
    QWidget *ArrayView = programWindow("SectForm");
    QWidget *SmallSections = programWindow("SmallSectXform");
    followSmallSections();
    if (!ArrayView || !isVisible())
        return;
    // By the frames: the view's title and frame height plus 25.
    const QMargins vm = FrameMargins(ArrayView);
    // A top frame of 30 and a bottom of 8 give d = 63.
    const int d = vm.top() + vm.bottom() + 25;
    const QRect area = AvailableArea(ArrayView);
    const QMargins own = FrameMargins(this, ArrayView);
    if (SmallSections && SmallSections->isVisible()) {
        PlaceFrame(this, placement::DecayChartOver(area, FrameRect(SmallSections), d, MinFrameSize(this, own)), own);
        return;
    }
    const QRect view = FrameRect(ArrayView);
    const placement::tBeside b = placement::DecayChartBesideView(area, view, MinFrameSize(this, own));
    // A view widened meanwhile (the small sections or the IP time sections
    // went) would have that width without the chart.
    if (!tookRoom_ || view.right() > viewBefore_.right()) {
        viewBefore_ = view;
        tookRoom_ = true;
    }
    // The view narrows to b.View before the chart is put into the freed strip.
    emit views().arrayViewFrameRequested(b.View);   // the view makes room
    PlaceFrame(this, b.Chart, own);
}

// Widens the array view again to where it ended before the chart took room, but stops short of a
// shown sections window at its right. A saved right edge of 1200 with a sections window starting
// at 1000 gives 999. Runs once per placement, since tookRoom_ is cleared first.
void TIPchartForm::giveRoomBack()
{
    if (!tookRoom_)
        return;
    tookRoom_ = false;
    QWidget *ArrayView = programWindow("SectForm");
    if (!ArrayView || !ArrayView->isVisible())
        return;
    QRect back = FrameRect(ArrayView);
    // No further than the small sections or the IP time sections where
    // they stand at the view's right.
    int right = viewBefore_.right();
    for (const char *name : {"SmallSectXform", "SmallSectX_IPform"})
        if (QWidget *w = programWindow(name); w && w->isVisible() && FrameRect(w).left() > back.left())
            right = std::min(right, FrameRect(w).left() - 1);
    // A view that already reaches the edge is left alone.
    if (back.right() >= right)
        return;   // widened meanwhile
    back.setRight(right);
    emit views().arrayViewFrameRequested(back);
}

void TIPchartForm::fillLists()
{
    // Blocks the list and slider handlers, so clearing and refilling draws nothing midway.
    filling_ = true;
    ComboBoxFrom->clear();
    ComboBoxTo->clear();
    const long n = windowCount();
    for (const auto &s : IPfromItems(n))
        ComboBoxFrom->addItem(latin1(s));
    for (const auto &s : IPtoItems(n))
        ComboBoxTo->addItem(latin1(s));
    if (n > 0) {
        // The remembered From is kept inside the list: with 20 windows, an index of 25 becomes 19.
        // To is always the last window.
        const long from = std::clamp(Vari.IPfromIndex, 0L, n - 1);
        ComboBoxFrom->setCurrentIndex(static_cast<int>(from));
        ComboBoxTo->setCurrentIndex(static_cast<int>(n - 1));
    }
    // The slider goes up to the window count; trackBarChanged narrows it further to the fit's
    // range.
    TrackBar1->setMaximum(static_cast<int>(n));
    CheckExp->setEnabled(n > 5);
    filling_ = false;
    // Run after filling_ is cleared, so a slider value outside the new count is clamped and the
    // chart redrawn.
    trackBarChanged(TrackBar1->value());
    exposeFit();
}

// Clearing State first means the redraw below shows no reading, and nothing from before a load is
// written into the new data.
void TIPchartForm::FormShow()
{
    guarded([this] {
        // A load may have replaced the readings: the old one is not shown
        // any more, nor written into the new data set.
        State.Clear();
        placeWindow();
        timeAxisFollowsLog();
        fillLists();
        drawPoint(0);
    });
}

void TIPchartForm::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Shows from the window system (such as a restore) do not reset the chart; only shows made by
    // the program do.
    if (!e->spontaneous())
        FormShow();
}

void TIPchartForm::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    // Only a hide made by the program gives the view its width back.
    if (!e->spontaneous())
        giveRoomBack();
}

// The From item is kept in Vari.IPfromIndex for the next fillLists; an empty list leaves it as it
// was.
void TIPchartForm::FormClose()
{
    if (ComboBoxFrom->currentIndex() >= 0)
        Vari.IPfromIndex = ComboBoxFrom->currentIndex();
    emit closed();
}

void TIPchartForm::closeEvent(QCloseEvent *e)
{
    FormClose();
    QWidget::closeEvent(e);
}

// -------------------------------------------------------------- DrawPoint

void TIPchartForm::DrawPoint(int Index)
{
    // The guarded entry used by the notifier's reading requests.
    guarded([this, Index] { drawPoint(Index); });
}

// A positive Index loads that reading and rescales the value axis. With 0, the loaded reading is
// redrawn on the same scale, so a dragged point does not rescale the axis under the mouse. With 0,
// a changed global value is also written back.
void TIPchartForm::drawPoint(int Index)
{
    if (Index > 0)
        State.Load(Index);
    const long n = windowCount();
    auto *upper = Fill->upperSeries();
    auto *lower = Fill->lowerSeries();
    // Without a reading or windows, every series, the fit text and the labels are cleared and Undo
    // is disabled.
    if (!State.Valid() || n < 1) {
        Series1->clear();
        Series2->clear();
        SerieExp->clear();
        upper->clear();
        lower->clear();
        LabelExp->clear();
        UndoBtn->setEnabled(false);
        updateLabels();
        return;
    }

    QList<QPointF> pts;
    // Window arrays count from 1.
    for (long i = 1; i <= n; ++i)
        pts.append(QPointF(IPtimes[i], State.IPdata[i]));
    Series1->replace(pts);

    if (Index > 0) {
        double lo, hi;
        DecayAxisRange(State.IPdata, n, lo, hi);
        AxisValue->setRange(lo, hi);
        AxisValue->applyNiceNumbers(); // round labels; the range only grows
        fitValueTicks();
    }

    const int f = FromWindow(), t = ToWindow();
    // The level line spans from the start of window f to the end of window t at the global value
    // G.
    if (f >= 1 && t >= f) {
        const float G = State.Global(f, t);
        Series2->replace(QList<QPointF>{QPointF(WindowStartTime(f), G), QPointF(WindowEndTime(t), G)});
        // Loading a reading never writes it back; only a redraw after a change does, and only when
        // WriteBack reports true.
        if (Index == 0 && State.WriteBack(f, t))
            emit readingChanged(static_cast<int>(State.DataIndex));
    } else {
        Series2->clear();
    }

    SerieExp->clear();
    LabelExp->clear();
    if (FitShown()) {
        double A1 = 0, T1 = 1, A2 = 0, T2 = 1;
        if (State.Fit(LateStart(), A1, T1, A2, T2)) {
            QList<QPointF> e;
            for (long i = 1; i <= n; ++i) {
                // The fit curve uses the reading's own window times, not the shared IPtimes.
                const double tt = State.IPtimeData[i];
                const double v = A1 * std::exp(-tt / T1) + A2 * std::exp(-tt / T2);
                // Non-finite values are left out, so the fit line has gaps rather than failing.
                if (std::isfinite(v))
                    e.append(QPointF(tt, v));
            }
            SerieExp->replace(e);
            LabelExp->setText(latin1(ExpFitLabel(A1, T1, A2, T2)));
        }
    }

    // The area between the decay and zero, or the axis bottom below zero.
    const double base = std::min(0.0, AxisValue->min());
    QList<QPointF> b;
    for (const QPointF &p : pts)
        b.append(QPointF(p.x(), base));
    upper->replace(pts);
    lower->replace(b);

    UndoBtn->setEnabled(State.fModified);
    updateTimeRange();
    updateLabels();
}

// Sets the time axis to hold every window time and the level line's span; nothing is set without
// windows.
void TIPchartForm::updateTimeRange()
{
    const long n = windowCount();
    if (n < 1)
        return;
    double lo = IPtimes[1], hi = IPtimes[n];
    const int f = FromWindow(), t = ToWindow();
    if (f >= 1 && t >= f) {
        lo = std::min(lo, static_cast<double>(WindowStartTime(f)));
        hi = std::max(hi, static_cast<double>(WindowEndTime(t)));
    }
    if (CheckLog->isChecked()) {
        // The lowest positive of the first time and lo, or 1 when the first time is not positive.
        // A first time of 20 and lo of 10 give the range 8..hi * 1.25.
        const double p = IPtimes[1] > 0 ? std::min(static_cast<double>(IPtimes[1]), lo > 0 ? lo : 1e300) : 1;
        AxisTimeLog->setRange(p * 0.8, std::max(hi, p) * 1.25);
    } else {
        // The margin is 4 % of the span but at least 1. The lower end is pulled up to 0 unless lo
        // is below 0 already. With lo 20 and hi 1880 the pad is 74.4, giving 0..1954.4.
        const double pad = std::max(1.0, (hi - lo) * 0.04);
        const double a = lo - pad >= 0 || lo < 0 ? lo - pad : 0.0, b = hi + pad;
        AxisTime->setRange(a, b);
        AxisTime->setTickType(QValueAxis::TicksDynamic);
        AxisTime->setTickAnchor(0);
        fitTimeTicks();
    }
}

void TIPchartForm::fitTimeTicks()
{
    const double a = AxisTime->min(), b = AxisTime->max();
    if (!(b > a))
        return;
    // The chart gives each label an equal share of the plot's width, less
    // its padding, and cuts a longer one: the step (1, 2 or 5 times a power
    // of ten, about six labels) grows until the widest label fits its share.
    constexpr double LabelRoom = 12;
    const QRectF plot = Chart->plotArea();
    const double width = plot.width() > 0 ? plot.width() : std::max(1, ChartView->width() - 80);
    const QFontMetricsF fm(AxisTime->labelsFont());
    // About six intervals: 0..1954.4 gives raw 325.7, mag 100, a ratio of 3.26, and so a step of
    // 200.
    const double raw = (b - a) / 6, mag = std::pow(10.0, std::floor(std::log10(raw)));
    double step = raw / mag < 1.5 ? mag : raw / mag < 3.5 ? 2 * mag : raw / mag < 7.5 ? 5 * mag : 10 * mag;
    for (int tries = 0; tries < 30; ++tries) {
        const double first = std::ceil(a / step) * step;
        int n = 0;
        double widest = 0;
        // Counts the labels from the first multiple of the step at or above a up to b, and
        // measures the widest. Values within rounding of 0 are written as 0.
        for (double v = first; v <= b + step * 1e-9 && n < 1000; v = first + ++n * step)
            widest = std::max(widest, fm.horizontalAdvance(QString::asprintf("%g", std::fabs(v) < step * 1e-9 ? 0.0 : v)));
        // One label or fewer, or labels that fit their share, end the search. There are at most 30
        // tries.
        if (n <= 1 || width / n >= widest + LabelRoom)
            break;
        const double m = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        // Steps go 1, 2, 5, 10 times a power of ten: 1 doubles, 2 becomes 5, and 5 doubles.
        step *= m < 1.5 ? 2 : m < 3.5 ? 2.5 : 2;
    }
    // A new interval lays the chart out and fires plotAreaChanged, which calls here again;
    // fitting_ stops that nested run from setting it.
    if (AxisTime->tickInterval() != step && !fitting_) {
        fitting_ = true;   // the new labels lay the chart out again
        AxisTime->setTickInterval(step);
        fitting_ = false;
    }
}

// Chooses a value tick step that leaves each label 1.25 lines of height. It grows the same 1, 2, 5
// way from about four intervals.
void TIPchartForm::fitValueTicks()
{
    const double a = AxisValue->min(), b = AxisValue->max();
    const QRectF plot = Chart->plotArea();
    if (!(b > a) || plot.height() <= 0)
        return;
    // A label cut to its tick's share of the height reads "...": the step
    // (1, 2 or 5 times a power of ten) grows until each label has room.
    const double need = QFontMetricsF(AxisValue->labelsFont()).height() * 1.25;
    const double raw = (b - a) / 4, mag = std::pow(10.0, std::floor(std::log10(raw)));
    double step = raw / mag < 1.5 ? mag : raw / mag < 3.5 ? 2 * mag : raw / mag < 7.5 ? 5 * mag : 10 * mag;
    // The step stops growing once a tick's height holds a label, or when it reaches the whole
    // range.
    for (int tries = 0; tries < 30 && plot.height() * step / (b - a) < need && step < b - a; ++tries) {
        const double m = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        step *= m < 1.5 ? 2 : m < 3.5 ? 2.5 : 2;
    }
    // Set only on a change, under valueFitting_, since setting ticks lays the chart out again.
    if ((AxisValue->tickType() != QValueAxis::TicksDynamic || AxisValue->tickInterval() != step) && !valueFitting_) {
        valueFitting_ = true;   // the new labels lay the chart out again
        AxisValue->setTickType(QValueAxis::TicksDynamic);
        AxisValue->setTickAnchor(0);
        AxisValue->setTickInterval(step);
        valueFitting_ = false;
    }
}

// Titles are measured across their length. The vertical value title gets the plot's height as its
// room, the time titles its width. The titling_ flag ends the nested run set off by a new title.
void TIPchartForm::fitAxisTitles()
{
    if (titling_)
        return;
    const QRectF plot = Chart->plotArea();
    if (plot.isEmpty())
        return;
    // The whole title, then its unit, then none: the first that its axis
    // holds (the chart would cut a longer one).
    struct Titles
    {
        QAbstractAxis *axis;
        double room;
        QStringList texts;
    };
    const QString time = QStringLiteral("Relaxation time, ms"), value = QStringLiteral("Partial chargeabilty, (mV ms)/V");
    // The log axis is titled too, so it has a fitting title when swapped in.
    const Titles all[] = {
        {AxisTime, plot.width(), {time, QStringLiteral("ms"), QString()}},
        {AxisTimeLog, plot.width(), {time, QStringLiteral("ms"), QString()}},
        {AxisValue, plot.height(), {value, QStringLiteral("(mV ms)/V"), QString()}},
    };
    constexpr double Padding = 8;
    titling_ = true;   // a new title lays the chart out again
    for (const Titles &t : all) {
        const QFontMetricsF fm(t.axis->titleFont());
        QString chosen;
        for (const QString &text : t.texts)
            if (fm.horizontalAdvance(text) + Padding <= t.room) {
                chosen = text;
                break;
            }
        if (t.axis->titleText() != chosen)
            t.axis->setTitleText(chosen);
    }
    titling_ = false;
}

// Removes the old labels and places M1..Mn above each point, centred and 4 pixels over it. Nothing
// is placed when Labels is off or there are no points.
void TIPchartForm::updateLabels()
{
    for (auto *l : labels_)
        delete l;
    labels_.clear();
    if (!CheckLabels->isChecked() || Series1->count() == 0)
        return;
    // Where windows crowd (late windows on the log axis), a label that
    // would cover one already placed is left out.
    const QList<QPointF> pts = Series1->points();
    std::vector<QRectF> placed;
    for (qsizetype i = 0; i < pts.size(); ++i) {
        auto *item = new QGraphicsSimpleTextItem(QStringLiteral("M%1").arg(i + 1), Chart);
        const QPointF at = Chart->mapToPosition(pts[i], Series1);
        item->setPos(at.x() - item->boundingRect().width() / 2, at.y() - item->boundingRect().height() - 4);
        const QRectF r = item->mapRectToParent(item->boundingRect()).adjusted(-2, 0, 2, 0);
        // Each rectangle has 2 pixels added either side, so touching labels count as overlapping.
        // The earlier window wins.
        if (std::any_of(placed.begin(), placed.end(), [&](const QRectF &p) { return p.intersects(r); })) {
            delete item;
            continue;
        }
        placed.push_back(r);
        item->setZValue(10);
        labels_.push_back(item);
    }
}

// ------------------------------------------------------------- list and bar

void TIPchartForm::fromChanged()
{
    // Changes made while filling do not redraw.
    if (filling_)
        return;
    // The range keeps From <= To, so the sum over it is never empty.
    if (ComboBoxTo->currentIndex() >= 0 && ComboBoxFrom->currentIndex() > ComboBoxTo->currentIndex()) {
        // Moving To up to From under filling_ keeps toChanged from drawing a second time.
        filling_ = true;
        ComboBoxTo->setCurrentIndex(ComboBoxFrom->currentIndex());
        filling_ = false;
    }
    guarded([this] { drawPoint(0); });
}

void TIPchartForm::toChanged()
{
    if (filling_)
        return;
    // The mirror of fromChanged: a To below From pulls From down to it.
    if (ComboBoxTo->currentIndex() >= 0 && ComboBoxFrom->currentIndex() > ComboBoxTo->currentIndex()) {
        filling_ = true;
        ComboBoxFrom->setCurrentIndex(ComboBoxTo->currentIndex());
        filling_ = false;
    }
    guarded([this] { drawPoint(0); });
}

void TIPchartForm::trackBarChanged(int v)
{
    if (filling_)
        return;
    // The late window may go from 3 to two below the window count: 20 windows allow 3..18, and 4
    // windows allow only 3.
    const int hi = std::max(LateFirstMin, static_cast<int>(windowCount()) - 2);
    const int c = std::clamp(v, LateFirstMin, hi);
    // A value clamped to something the slider holds is set again, and this handler returns through
    // valueChanged. When the slider's maximum is below the clamped value, v is kept and drawn.
    if (c != v && c <= TrackBar1->maximum()) {
        TrackBar1->setValue(c); // comes back here with the kept position
        return;
    }
    guarded([this] { drawPoint(0); });
}

// ------------------------------------------------------------------ editing

QPointF TIPchartForm::valueAt(const QPointF &viewPos) const
{
    // From viewport pixels to scene, to chart, then to data values on Series1's axes.
    const QPointF scene = ChartView->mapToScene(viewPos.toPoint());
    return Chart->mapToValue(Chart->mapFromScene(scene), Series1);
}

void TIPchartForm::ChartMouseDown(const QPointF &viewPos, bool left)
{
    // Only a left press on a loaded reading starts an edit. The window nearest the pressed time
    // becomes the one edited.
    if (!left || !State.Valid())
        return;
    // The first move after the press is skipped, so the value is not changed by the press itself.
    State.KeyFirstMove = true;
    State.nEdit = NearestWindow(static_cast<float>(valueAt(viewPos).x()), windowCount());
}

void TIPchartForm::ChartMouseMove(const QPointF &viewPos, bool left)
{
    // With no button held the cursor returns to an arrow.
    if (!left) {
        ChartView->viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    if (State.nEdit == 0 || !State.Valid())
        return;
    if (State.KeyFirstMove) {
        State.KeyFirstMove = false;
        return;
    }
    ChartView->viewport()->setCursor(Qt::SplitVCursor);
    guarded([&] {
        // The window takes the value under the mouse. The redraw with 0 writes the new global
        // value back.
        State.SetValue(State.nEdit, static_cast<float>(valueAt(viewPos).y()));
        drawPoint(0);
    });
}

void TIPchartForm::ChartMouseUp()
{
    State.nEdit = 0;
    State.KeyFirstMove = false;
}

bool TIPchartForm::eventFilter(QObject *o, QEvent *e)
{
    // The small sections window counts when it shows or hides; the IP time sections count only
    // when they hide.
    const bool cameOrWent = (o == smallSections_ && (e->type() == QEvent::Show || e->type() == QEvent::Hide)) ||
                            (o == ipSections_ && e->type() == QEvent::Hide);
    if (cameOrWent && !e->spontaneous() && isVisible()) {
        // Shown, the small sections window would cover the chart beside the
        // view; hidden, it or the IP time sections give the view its width
        // back, under the chart. Once the window has placed itself or the
        // view, the chart stands over it, or beside the view again. (The IP
        // time sections, shown, end above the chart.)
        QTimer::singleShot(0, this, [this] {
            // Run after the pending events, once the other window has placed itself. It is skipped
            // if the chart was hidden meanwhile.
            if (!isVisible())
                return;
            guarded([this] { placeWindow(); });
            raise();
        });
    }
    if (o == ChartView->viewport()) {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto *m = static_cast<QMouseEvent *>(e);
            ChartMouseDown(m->position(), m->button() == Qt::LeftButton);
            // Left presses are used here and kept from the chart view; other buttons pass on.
            return m->button() == Qt::LeftButton;
        }
        case QEvent::MouseMove: {
            auto *m = static_cast<QMouseEvent *>(e);
            ChartMouseMove(m->position(), (m->buttons() & Qt::LeftButton) != 0);
            return false;
        }
        case QEvent::MouseButtonRelease:
            ChartMouseUp();
            return false;
        default:
            break;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TIPchartForm::UndoBtnClick()
{
    guarded([this] {
        // Only an undo that changed the data is reported. The chart is redrawn either way.
        if (State.Undo())
            emit readingChanged(static_cast<int>(State.DataIndex));
        drawPoint(0);
    });
}

// --------------------------------------------------------------- commands

void TIPchartForm::UPdateIPbtClick() { UpdateIPReadings(1, Vari.Ndata); }

// Recalculates the global chargeability of readings first..last over the chosen windows, or over
// all windows when no range is chosen. With no windows nothing happens. The table and view are
// then refreshed and the range reported in order. The shown reading is loaded again, since its
// data changed.
void TIPchartForm::UpdateIPReadings(long first, long last)
{
    guarded([this, first, last] {
        int f = FromWindow(), t = ToWindow();
        if (f < 1 || t < 1) {
            // No range chosen yet (the lists were never filled): every window.
            f = 1;
            t = static_cast<int>(windowCount());
            if (t < 1)
                return;
        }
        RecalculateGlobalChargeability(f, t, first, last);
        views().arrayViewResize();
        views().tableShow();
        emit globalChargeabilityRecalculated(std::min(f, t), std::max(f, t));
        if (State.Valid())
            drawPoint(static_cast<int>(State.DataIndex));
    });
}

void TIPchartForm::CopyBtnClick()
{
    guarded([this] {
        if (!State.Valid())
            return;
        // The table window's columns and its selected row.
        std::vector<std::string> headings, cells;
        // The table window's columns for the selected reading, found through the first index of
        // the subset of views().ListItem.
        RowTexts(TableColumns(), SubsetRange(views().ListItem).first, views().SelectedReading, headings, cells);
        // The times are copied into a fixed array from 1 to n for IPchartCopyText.
        tTimeArray times{};
        const long n = windowCount();
        for (long i = 1; i <= n; ++i)
            times[i] = IPtimes[i];
        QApplication::clipboard()->setText(latin1(IPchartCopyText(headings, cells, times, State.IPdata, n)));
    });
}

void TIPchartForm::CopyEMFBtnClick()
{
    // This button copies the chart as SVG through copyWidgetAsSvg.
    guarded([this] { copyWidgetAsSvg(ChartView, windowTitle()); });
}

void TIPchartForm::CopyBMPBtnClick()
{
    guarded([this] { copyWidgetAsBitmap(ChartView); });
}

void TIPchartForm::IPtimesBtnClick()
{
    // After the modal IP times dialog the lists are rebuilt. The earlier items are kept where they
    // still exist, under filling_ so no handler redraws. Then one redraw follows.
    guarded([this] {
        if (IPform)
            IPform->exec();
        const int f = ComboBoxFrom->currentIndex(), t = ComboBoxTo->currentIndex();
        fillLists(); // the window times may have changed
        filling_ = true;
        if (f >= 0 && f < ComboBoxFrom->count())
            ComboBoxFrom->setCurrentIndex(f);
        if (t >= 0 && t < ComboBoxTo->count())
            ComboBoxTo->setCurrentIndex(t);
        filling_ = false;
        drawPoint(0);
    });
}
