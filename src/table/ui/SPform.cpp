/*
 * Shows the self-potential lines built by Model as chart line series, with a check list to show or
 * hide lines, a combo box choosing the line to copy and a red square marking a picked point.
 * Series k, combo item k and list item k all match Model.lines[k] and Model.shown[k]. Each handler
 * changes Model and then calls refreshState, which pulls enabling, the label, series visibility
 * and the pick mark from Model. Left clicks on the chart are caught by an event filter and pick
 * the nearest shown point within six pixels, which Delete and Undo then act on.
 */
#include "views/ui/ClipboardPicture.h"
#include "table/ui/SPform.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScatterSeries>
#include <QShowEvent>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>
#include <limits>

TSPform *SPform = nullptr;

// The global names no window once this one is gone (its owner freed it).
TSPform::~TSPform()
{
    // Cleared only when the global still names this window.
    if (SPform == this)
        SPform = nullptr;
}

namespace {

QString latin1(const std::string &s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// How near (pixels) a click must be to a point to pick it.
constexpr double PickRadius = 6.0;

// Copies every point in order, non-finite ones included; rescale skips those.
QList<QPointF> pointsOf(const tSPline &l)
{
    QList<QPointF> p;
    p.reserve(static_cast<qsizetype>(l.pts.size()));
    for (const auto &q : l.pts)
        p.append(QPointF(q.x, q.y));
    return p;
}

} // namespace

TSPform::TSPform(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SPform"));
    setWindowTitle(QStringLiteral("SP"));

    Chart = new QChart();
    Chart->setBackgroundBrush(Qt::white);
    Chart->setMargins(QMargins(2, 2, 2, 2));
    Chart->legend()->setVisible(true);
    Chart->legend()->setAlignment(Qt::AlignRight);
    AxisX = new QValueAxis(this);
    AxisY = new QValueAxis(this);
    AxisX->setTitleText(QStringLiteral("X, m"));
    AxisY->setTitleText(QStringLiteral("Self potential, mV"));
    AxisX->setLabelFormat(QStringLiteral("%g"));
    AxisY->setLabelFormat(QStringLiteral("%g"));
    Chart->addAxis(AxisX, Qt::AlignBottom);
    Chart->addAxis(AxisY, Qt::AlignLeft);

    // The pick series is created once and kept; FormShow removes and recreates only the line
    // series.
    Picked = new QScatterSeries;
    Picked->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    Picked->setMarkerSize(10);
    Picked->setColor(Qt::red);
    Picked->setBorderColor(Qt::red);
    Chart->addSeries(Picked);
    Picked->attachAxis(AxisX);
    Picked->attachAxis(AxisY);
    Picked->setVisible(false);
    Chart->legend()->markers(Picked).value(0)->setVisible(false);

    ChartView = new QChartView(Chart, this);
    ChartView->setRenderHint(QPainter::Antialiasing);
    ChartView->setRubberBand(QChartView::NoRubberBand);
    // The viewport's mouse presses reach eventFilter, which turns left clicks into picks.
    ChartView->viewport()->installEventFilter(this);
    ChartView->setMinimumSize(420, 280);

    CloseBtn = new QPushButton(QStringLiteral("&Close"), this);
    CopyBtn = new QPushButton(QStringLiteral("Copy"), this);
    CopyBtn->setToolTip(QStringLiteral("Copy data for selected line"));
    Copy1Btn = new QPushButton(QStringLiteral("Copy1"), this);
    Copy1Btn->setToolTip(QStringLiteral("Copy data for selected line with interpolation 1m"));
    CopyEMFBtn = new QPushButton(QStringLiteral("Copy EMF"), this);
    CopyBMPBtn = new QPushButton(QStringLiteral("Copy BMP"), this);
    DeleteBtn = new QPushButton(QStringLiteral("Delete"), this);
    DeleteBtn->setToolTip(QStringLiteral("Delete selected data point"));
    UndoBtn = new QPushButton(QStringLiteral("Undo"), this);
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    HelpBtn->setEnabled(false);
    ComboBox = new QComboBox(this);
    ComboBox->setToolTip(QStringLiteral("Select line to copy"));
    ShowGroup = new QGroupBox(QStringLiteral("Show"), this);
    CheckListBox = new QListWidget(ShowGroup);
    CheckListBox->setToolTip(QStringLiteral("DblClick to clear chart"));
    auto *gl = new QVBoxLayout(ShowGroup);
    gl->addWidget(CheckListBox);
    Label1 = new QLabel(this);

    auto *side = new QVBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(CloseBtn), static_cast<QWidget *>(ComboBox),
                       static_cast<QWidget *>(CopyBtn), static_cast<QWidget *>(Copy1Btn),
                       static_cast<QWidget *>(CopyEMFBtn), static_cast<QWidget *>(CopyBMPBtn),
                       static_cast<QWidget *>(DeleteBtn), static_cast<QWidget *>(UndoBtn),
                       static_cast<QWidget *>(HelpBtn)})
        side->addWidget(w);
    side->addWidget(ShowGroup, 1);
    auto *left = new QVBoxLayout;
    left->addWidget(ChartView, 1);
    left->addWidget(Label1);
    auto *main = new QHBoxLayout(this);
    main->setContentsMargins(2, 2, 2, 2);
    main->addLayout(left, 1);
    main->addLayout(side);
    resize(820, 480);

    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::close);
    connect(CopyBtn, &QPushButton::clicked, this, &TSPform::CopyClick);
    connect(Copy1Btn, &QPushButton::clicked, this, &TSPform::Copy1Click);
    connect(CopyEMFBtn, &QPushButton::clicked, this, &TSPform::CopyEMFClick);
    connect(CopyBMPBtn, &QPushButton::clicked, this, &TSPform::CopyBMPClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TSPform::DeleteClick);
    connect(UndoBtn, &QPushButton::clicked, this, &TSPform::UndoClick);
    // itemChanged also fires for checks set by code; filling_ keeps those from writing into Model
    // during a rebuild.
    connect(CheckListBox, &QListWidget::itemChanged, this, [this] {
        if (!filling_)
            CheckListBoxClick();
    });
    connect(CheckListBox, &QListWidget::itemDoubleClicked, this, &TSPform::CheckListBoxDblClick);
    connect(ComboBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            ComboBoxChange();
    });
    // Sets the buttons from the still empty Model before any data are built.
    refreshState();
}

void TSPform::guarded(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        // Any exception from a handler is shown as a warning titled like the window.
        QMessageBox::warning(this, windowTitle(), QString::fromLatin1(e.what()));
    }
}

void TSPform::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, so the chart is rebuilt only when the
    // dialog is shown by the program.
    if (!e->spontaneous())
        FormShow();
}

void TSPform::FormShow()
{
    guarded([this] {
        // Old series are removed and deleted, then Model.Build supplies the lines; each new line
        // is drawn two pixels wide and starts checked.
        filling_ = true;
        for (QLineSeries *s : Lines) {
            Chart->removeSeries(s);
            delete s;
        }
        Lines.clear();
        ComboBox->clear();
        CheckListBox->clear();
        Model.Build();
        for (const tSPline &l : Model.lines) {
            auto *s = new QLineSeries;
            s->setName(latin1(l.title));
            s->replace(pointsOf(l));
            Chart->addSeries(s);
            s->attachAxis(AxisX);
            s->attachAxis(AxisY);
            QPen p = s->pen();
            p.setWidth(2);
            s->setPen(p);
            Lines.push_back(s);
            ComboBox->addItem(latin1(l.title));
            auto *item = new QListWidgetItem(latin1(l.title), CheckListBox);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
        // The combo signal is muted by filling_ here; the refreshState below covers the new
        // selection.
        if (ComboBox->count() > 0)
            ComboBox->setCurrentIndex(0);
        filling_ = false;
        rescale();
        refreshState();
    });
}

void TSPform::refreshLine(int k)
{
    // at() throws for a bad index, and both callers run inside guarded, so that shows as a
    // warning.
    Lines.at(static_cast<std::size_t>(k))->replace(pointsOf(Model.lines.at(static_cast<std::size_t>(k))));
}

void TSPform::refreshState()
{
    const int sel = ComboBox->currentIndex();
    // Copy needs the selected line to be shown; Copy1 works for any selected line.
    const bool selShown = sel >= 0 && static_cast<std::size_t>(sel) < Model.shown.size() &&
                          Model.shown[static_cast<std::size_t>(sel)];
    CopyBtn->setEnabled(selShown);
    Copy1Btn->setEnabled(sel >= 0);
    DeleteBtn->setEnabled(Model.DeleteEnabled);
    UndoBtn->setEnabled(Model.UndoEnabled);
    Label1->setText(latin1(Model.Label1));
    for (std::size_t k = 0; k < Lines.size(); ++k)
        Lines[k]->setVisible(k < Model.shown.size() && Model.shown[k]);
    if (Model.DeleteEnabled) {
        // The mark sits at Model's picked point delX, DelY.
        Picked->replace(QList<QPointF>{QPointF(Model.delX, Model.DelY)});
        Picked->setVisible(true);
    } else {
        Picked->clear();
        Picked->setVisible(false);
    }
    for (QLegendMarker *m : Chart->legend()->markers(Picked))
        m->setVisible(false); // the pick mark has no entry in the legend
}

void TSPform::rescale()
{
    // The range covers all lines, hidden ones too, skipping non-finite points.
    double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
    for (const tSPline &l : Model.lines)
        for (const auto &p : l.pts) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                continue;
            x0 = std::fmin(x0, p.x);
            x1 = std::fmax(x1, p.x);
            y0 = std::fmin(y0, p.y);
            y1 = std::fmax(y1, p.y);
        }
    // With no finite point x0 stays infinite, the test fails and both axes fall back to 0..1.
    if (!(x0 <= x1)) {
        AxisX->setRange(0, 1);
        AxisY->setRange(0, 1);
        return;
    }
    auto pad = [](double &lo, double &hi) {
        // A span of 10..30 pads by 1 to 9..31; a flat 200 pads by 10 to 190..210; a flat 0 pads by
        // 1.
        const double d = hi - lo > 1e-9 ? (hi - lo) * 0.05 : std::fmax(std::fabs(lo) * 0.05, 1.0);
        lo -= d;
        hi += d;
    };
    // X is padded only when flat; otherwise it spans the data exactly before nice numbers are
    // applied.
    if (x1 - x0 <= 1e-9)
        pad(x0, x1);
    pad(y0, y1);
    AxisX->setRange(x0, x1);
    AxisY->setRange(y0, y1);
    AxisX->applyNiceNumbers();
    AxisY->applyNiceNumbers();
}

void TSPform::CheckListBoxClick()
{
    // Bounded by both counts, so a list longer than Model.shown is never written past.
    for (int i = 0; i < CheckListBox->count() && static_cast<std::size_t>(i) < Model.shown.size(); ++i)
        Model.shown[static_cast<std::size_t>(i)] = CheckListBox->item(i)->checkState() == Qt::Checked;
    Model.ChecksChanged();
    refreshState();
}

void TSPform::CheckListBoxDblClick()
{
    // Inverts every check with signals muted, then applies all of them at once through
    // CheckListBoxClick.
    filling_ = true;
    for (int i = 0; i < CheckListBox->count(); ++i) {
        QListWidgetItem *it = CheckListBox->item(i);
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    filling_ = false;
    CheckListBoxClick();
}

void TSPform::ComboBoxChange() { refreshState(); }

void TSPform::ChartClick(const QPointF &viewPos)
{
    // View pixels are mapped to chart coordinates, the same space mapToPosition returns, so
    // distances below are in pixels.
    const QPointF at = Chart->mapFromScene(ChartView->mapToScene(viewPos.toPoint()));
    int bestLine = -1, bestIdx = -1;
    // Only points within PickRadius count; with <= a later point at the same distance replaces an
    // earlier one.
    double best = PickRadius;
    for (std::size_t k = 0; k < Lines.size(); ++k) {
        // Hidden lines cannot be picked.
        if (k >= Model.shown.size() || !Model.shown[k])
            continue;
        const auto &pts = Model.lines[k].pts;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const QPointF p = Chart->mapToPosition(QPointF(pts[i].x, pts[i].y), Lines[k]);
            const double d = std::hypot(p.x() - at.x(), p.y() - at.y());
            if (d <= best) {
                best = d;
                bestLine = static_cast<int>(k);
                bestIdx = static_cast<int>(i);
            }
        }
    }
    // A click away from every point clears the pick.
    if (bestLine < 0)
        Model.PickNone();
    else
        Model.Pick(bestLine, bestIdx);
    refreshState();
}

bool TSPform::eventFilter(QObject *o, QEvent *e)
{
    if (o == ChartView->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::LeftButton) {
            guarded([&] { ChartClick(m->position()); });
            // Left presses are consumed here; other buttons go on to the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TSPform::DeleteClick()
{
    guarded([this] {
        // The line index is taken before Delete, so that line is redrawn from Model afterwards.
        const int k = Model.nDelSer;
        Model.Delete();
        if (k >= 0)
            refreshLine(k);
        refreshState();
    });
}

void TSPform::UndoClick()
{
    guarded([this] {
        Model.Undo();
        // After Undo, nDelSer names the line to redraw.
        if (Model.nDelSer >= 0)
            refreshLine(Model.nDelSer);
        refreshState();
    });
}

void TSPform::CopyClick()
{
    guarded([this] {
        const int sel = ComboBox->currentIndex();
        if (sel < 0 || static_cast<std::size_t>(sel) >= Model.lines.size())
            return;
        // The text is built from all lines and their shown flags together with the selected index.
        QApplication::clipboard()->setText(latin1(SPCopyText(Model.lines, Model.shown, static_cast<std::size_t>(sel))));
    });
}

void TSPform::Copy1Click()
{
    guarded([this] {
        const int sel = ComboBox->currentIndex();
        if (sel < 0 || static_cast<std::size_t>(sel) >= Model.lines.size())
            return;
        const auto t = SPCopy1Text(Model.lines[static_cast<std::size_t>(sel)], static_cast<std::size_t>(sel));
        // An empty result means the line has more than SPCopy1Max points; the warning states that
        // limit.
        if (!t) {
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("The line is too long to copy with interpolation 1m (more than %1 points).")
                                     .arg(SPCopy1Max));
            return;
        }
        QApplication::clipboard()->setText(latin1(*t));
    });
}

void TSPform::CopyEMFClick()
{
    // "Copy EMF" puts the chart on the clipboard as SVG.
    guarded([this] { copyWidgetAsSvg(ChartView, windowTitle()); });
}

void TSPform::CopyBMPClick()
{
    // The chart view is copied as a bitmap.
    guarded([this] { copyWidgetAsBitmap(ChartView); });
}
