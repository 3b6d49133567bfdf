#include "views/ui/GraphForm.h"

#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLegend>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QLineSeries>
#include <QPen>
#include <QPointer>
#include <QTimer>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

TGraphForm *GraphForm = nullptr;
TGraphForm *GraphSform = nullptr;

namespace {
const char *const GraphCaption = "P&C effects";

// Line colours, one per series in turn.
QColor lineColour(long k)
{
    static const QRgb c[] = {0x0000ff, 0xff0000, 0x008000, 0xff8000, 0x800080, 0x008080,
                             0x808000, 0x000080, 0x800000, 0xff00ff, 0x00a0a0, 0x404040};
    return QColor::fromRgb(c[static_cast<std::size_t>(k - 1) % (sizeof c / sizeof c[0])]);
}
} // namespace

// ------------------------------------------------------------ the legend

namespace {
constexpr int LegendMargin = 4;
constexpr int ChartLeast = 40;   // the chart view's least width beside the legend
constexpr int LeastColumns = 4;  // the most columns the legend needs at the window's least height
} // namespace

TChartLegend::TChartLegend(QChart *chart, QWidget *parent) : QWidget(parent), chart_(chart)
{
    setObjectName(QStringLiteral("Legend"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // The room for the columns follows the window's width too.
    if (parent)
        parent->installEventFilter(this);
    relayout();
}

QFont TChartLegend::fontOf(int px) const
{
    QFont f = font();
    f.setPixelSize(px);
    return f;
}

TChartLegend::tLayout TChartLegend::layoutFor(int height) const
{
    tLayout l;
    const QList<QAbstractSeries *> series = chart_ ? chart_->series() : QList<QAbstractSeries *>();
    const int n = static_cast<int>(series.size());
    const int size = std::max(QFontInfo(font()).pixelSize(), SmallestPixels);
    const int room = parentWidget() ? parentWidget()->width() / 2 : std::numeric_limits<int>::max() / 4;
    for (int px = size; px >= SmallestPixels; --px) {
        const QFontMetrics fm(fontOf(px));
        l.px = px;
        l.rowH = fm.height() + 2;
        int widest = 0;
        for (const QAbstractSeries *s : series)
            widest = std::max(widest, fm.horizontalAdvance(s->name()));
        l.colW = fm.ascent() + 4 + widest + 8;   // the mark, a gap, the name, a gap
        const int fit = std::max(1, (height - 2 * LegendMargin) / l.rowH);
        l.cols = n == 0 ? 0 : (n + fit - 1) / fit;
        l.rows = l.cols == 0 ? 0 : (n + l.cols - 1) / l.cols;
        l.width = n == 0 ? 0 : 2 * LegendMargin + l.cols * l.colW;
        if (l.width <= room)
            break;
    }
    return l;
}

void TChartLegend::relayout()
{
    // Hidden, its height is not yet the window's: until the showing it is
    // as wide as one column (as high as all entries), lest a passing
    // height hold the window wide.
    layout_ = layoutFor(isVisible() ? height() : std::numeric_limits<int>::max() / 4);
    if (!isVisible())
        return;
    if (width() != layout_.width || minimumWidth() != layout_.width)
        setFixedWidth(layout_.width);
    const QSize least = minimumSizeHint();
    if (least != least_) {
        least_ = least;
        updateGeometry();
    }
    update();
}

void TChartLegend::Refresh()
{
    relayout();
    updateGeometry();
}

std::vector<TChartLegend::tEntry> TChartLegend::Entries() const
{
    std::vector<tEntry> out;
    if (!chart_ || layout_.rows == 0)
        return out;
    const QFontMetrics fm(fontOf(layout_.px));
    const int side = std::max(6, fm.ascent() - 1);
    int k = 0;
    for (const QAbstractSeries *s : chart_->series()) {
        const int col = k / layout_.rows, row = k % layout_.rows;
        ++k;
        const int x = LegendMargin + col * layout_.colW, y = LegendMargin + row * layout_.rowH;
        tEntry e;
        e.name = s->name();
        if (const auto *xy = qobject_cast<const QXYSeries *>(s))
            e.colour = xy->pen().color();
        e.mark = QRect(x + 2, y + (layout_.rowH - side) / 2, side, side);
        e.text = QRect(x + fm.ascent() + 4, y + 1, fm.horizontalAdvance(e.name), fm.height());
        out.push_back(e);
    }
    return out;
}

QSize TChartLegend::sizeHint() const { return QSize(layout_.width, 2 * LegendMargin + layout_.rows * layout_.rowH); }

QSize TChartLegend::minimumSizeHint() const
{
    // As low as LeastColumns columns of the smallest font hold every
    // entry: lower, the legend would need ever more columns, and the
    // window ever more width.
    const int n = chart_ ? static_cast<int>(chart_->series().size()) : 0;
    const int rowH = QFontMetrics(fontOf(SmallestPixels)).height() + 2;
    const int rows = n == 0 ? 1 : (n + LeastColumns - 1) / LeastColumns;
    return QSize(layout_.width, 2 * LegendMargin + rows * rowH);
}

void TChartLegend::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setFont(fontOf(layout_.px));
    for (const tEntry &e : Entries()) {
        p.setPen(Qt::black);
        p.setBrush(e.colour);
        p.drawRect(e.mark.adjusted(0, 0, -1, -1));
        p.drawText(e.text, Qt::AlignLeft | Qt::AlignVCenter, e.name);
    }
}

void TChartLegend::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    relayout();
}

void TChartLegend::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (e->size().height() != e->oldSize().height())
        relayout();
}

bool TChartLegend::eventFilter(QObject *o, QEvent *e)
{
    if (o == parentWidget() && e->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(o, e);
}

// ------------------------------------------------------------ the window

TGraphForm::TGraphForm(QWidget *parent) : QDockWidget(parent)
{
    setObjectName(QStringLiteral("GraphForm"));
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);

    Chart = new QChart();
    Chart->setTitle(QString::fromLatin1(GraphCaption));
    // The chart's title text is the window caption; the title itself stays hidden.
    setWindowTitle(Chart->title());
    Chart->setTitle(QString());
    Chart->setBackgroundBrush(Qt::white);
    Chart->setPlotAreaBackgroundBrush(Qt::white);
    Chart->setPlotAreaBackgroundVisible(true);
    Chart->setDropShadowEnabled(false);
    Chart->setMargins(QMargins(1, 2, 1, 1));
    // The series are named in a legend of the window's own beside the
    // chart, which takes more columns or a smaller font instead of cutting
    // names as the chart's legend would.
    Chart->legend()->setVisible(false);

    AxisX = new QValueAxis;
    AxisY = new QValueAxis;
    AxisX->setLabelFormat(QStringLiteral("%g"));
    AxisY->setLabelFormat(QStringLiteral("%g"));
    Chart->addAxis(AxisX, Qt::AlignBottom);
    Chart->addAxis(AxisY, Qt::AlignLeft);

    auto *body = new QWidget(this);
    body->setAutoFillBackground(true);
    QPalette pal = body->palette();
    pal.setColor(QPalette::Window, Qt::white);
    body->setPalette(pal);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    ChartView = new QChartView(Chart, body);
    ChartView->setRenderHint(QPainter::Antialiasing);
    ChartView->setRubberBand(QChartView::NoRubberBand); // no panning or zooming
    ChartView->setMinimumSize(ChartLeast, 20);
    Legend = new TChartLegend(Chart, body);
    row->addWidget(ChartView, 1);
    row->addWidget(Legend);
    setWidget(body);
    // The labels the plot's size holds, after every change of size or range.
    connect(Chart, &QChart::plotAreaChanged, this, [this] { fitTicks(); });
    for (QValueAxis *a : {AxisX, AxisY})
        connect(a, &QValueAxis::rangeChanged, this, [this] {
            QPointer<TGraphForm> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self)
                    self->fitTicks();
            });
        });

    // The line pen of every series: solid, width 2, a colour of its own.
    for (long k = 1; k <= nLineMax; ++k) {
        auto *s = new QLineSeries(this);
        QPen pen(lineColour(k));
        pen.setStyle(Qt::SolidLine);
        pen.setWidth(2);
        s->setPen(pen);
        Serie[k] = s;
        connect(s, &QXYSeries::pointAdded, this, &TGraphForm::scheduleRescale);
        connect(s, &QXYSeries::pointsReplaced, this, &TGraphForm::scheduleRescale);
        connect(s, &QXYSeries::pointRemoved, this, &TGraphForm::scheduleRescale);
        connect(s, &QXYSeries::pointsRemoved, this, &TGraphForm::scheduleRescale);
        connect(s, &QAbstractSeries::nameChanged, Legend, &TChartLegend::Refresh);
    }
    resize(400, 250);
}

TGraphForm::~TGraphForm()
{
    if (GraphForm == this)
        GraphForm = nullptr;
    // Series on the chart belong to it; take them back so each is freed once.
    for (long k = 1; k <= nLineMax; ++k) {
        QLineSeries *s = Serie[k];
        if (!s)
            continue;
        if (s->chart())
            Chart->removeSeries(s);
        delete s;
        Serie[k] = nullptr;
    }
}

void TGraphForm::ClearChart()
{
    for (long k = 1; k <= nLineMax; ++k)
        RemoveSerie(static_cast<int>(k));
}

void TGraphForm::AddSerie(int k)
{
    QLineSeries *s = Serie[k];
    if (s->chart())
        return;
    const QPen pen = s->pen();
    Chart->addSeries(s);
    s->setParent(this); // stays owned by the window whatever the chart does
    s->attachAxis(AxisX);
    s->attachAxis(AxisY);
    s->setPen(pen); // the chart's theme must not replace the series' own pen
    Legend->Refresh();
    scheduleRescale();
}

void TGraphForm::RemoveSerie(int k)
{
    QLineSeries *s = Serie[k];
    if (!s->chart())
        return;
    Chart->removeSeries(s);
    s->setParent(this);
    Legend->Refresh();
    scheduleRescale();
}

bool TGraphForm::OnChart(int k) const { return Serie[k]->chart() != nullptr; }

void TGraphForm::SetLeftAutomatic(bool on)
{
    leftAuto_ = on;
    if (on)
        scheduleRescale();
}

void TGraphForm::scheduleRescale()
{
    if (rescalePending_)
        return;
    rescalePending_ = true;
    QPointer<TGraphForm> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->Rescale();
    });
}

void TGraphForm::Rescale()
{
    rescalePending_ = false;
    double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
    for (long k = 1; k <= nLineMax; ++k) {
        const QLineSeries *s = Serie[k];
        if (!s || !s->chart())
            continue;
        for (const QPointF &p : s->points()) {
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                continue;
            x0 = std::fmin(x0, p.x());
            x1 = std::fmax(x1, p.x());
            y0 = std::fmin(y0, p.y());
            y1 = std::fmax(y1, p.y());
        }
    }
    if (!(x0 <= x1))
        return; // no points: the axes stay
    auto widen = [](double &lo, double &hi) {
        if (hi - lo < 1e-12) {
            const double d = std::fmax(std::fabs(lo) * 0.05, 1.0);
            lo -= d;
            hi += d;
        }
    };
    widen(x0, x1);
    AxisX->setRange(x0, x1);
    if (leftAuto_) {
        widen(y0, y1);
        AxisY->setRange(y0, y1);
        AxisY->applyNiceNumbers();
    }
    fitTicks();
}

namespace {

// The step of 1, 2 or 5 times a power of ten at or above d (d > 0).
double niceStepAbove(double d)
{
    const double mag = std::pow(10.0, std::floor(std::log10(d)));
    const double m = d / mag;
    return (m <= 1 + 1e-9 ? 1 : m <= 2 + 1e-9 ? 2 : m <= 5 + 1e-9 ? 5 : 10) * mag;
}

} // namespace

void TGraphForm::fitTicks()
{
    if (fitting_)
        return;
    const QRectF plot = Chart->plotArea();
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    fitting_ = true;   // new labels lay the chart out again
    // About six steps across; up the left axis the steps of its own ticks
    // (those of the effect chart in the smoothed one), or about four.
    fitAxis(AxisX, plot.width(), true, (AxisX->max() - AxisX->min()) / 6);
    const int ticks = AxisY->tickType() == QValueAxis::TicksFixed ? AxisY->tickCount() : 5;
    fitAxis(AxisY, plot.height(), false, (AxisY->max() - AxisY->min()) / std::max(1, ticks - 1));
    fitting_ = false;
}

void TGraphForm::fitAxis(QValueAxis *axis, double pixels, bool horizontal, double start)
{
    const double a = axis->min(), b = axis->max();
    if (!(b > a) || !(start > 0) || !std::isfinite(start))
        return;
    // The room a label takes: its width and a padding across, its height
    // and a little down.
    const QFontMetricsF fm(axis->labelsFont());
    auto text = [](double v, double step) { return QString::asprintf("%g", std::fabs(v) < step * 1e-9 ? 0.0 : v); };
    double step = niceStepAbove(start);
    bool fits = false;
    for (int tries = 0; tries < 40 && !fits; ++tries) {
        const double first = std::ceil(a / step - 1e-9) * step;
        int n = 0;
        double widest = 0;
        for (double v = first; v <= b + step * 1e-9 && n < 1000; v = first + ++n * step)
            widest = std::max(widest, fm.horizontalAdvance(text(v, step)));
        const double need = horizontal ? widest + 24 : fm.height() + 4;
        // The chart gives a label the spacing of the ticks.
        fits = n >= 1 && (n == 1 ? pixels >= need : pixels / std::max(1.0, (b - a) / step) >= need);
        if (!fits)
            step = niceStepAbove(step * 1.5);
    }
    axis->setLabelsVisible(fits);
    if (axis->tickType() != QValueAxis::TicksDynamic)
        axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    if (axis->tickInterval() != step)
        axis->setTickInterval(step);
}

void TGraphForm::SetFloatPanels(QWidget *panel, QWidget *panel1)
{
    panel_ = panel;
    panel1_ = panel1;
}

void TGraphForm::FormEndDock(QWidget *target)
{
    if (target || isFloating())
        return;
    QWidget *p = Tag > 20 ? panel_ : panel1_;
    setFloating(true);
    if (p)
        setGeometry(QRect(p->mapToGlobal(QPoint(0, 0)), p->size()));
}

void TGraphForm::closeEvent(QCloseEvent *e)
{
    // Only hidden: the series and their points stay for the next showing.
    e->ignore();
    hide();
    emit chartClosed();
}
