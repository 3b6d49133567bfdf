#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "datamodel/IPwindows.h"
#include "datamodel/Notify.h"
#include "datamodel/NumberFormat.h"
#include "table/ui/IPchartForm.h"
#include "table/ui/SPform.h"
#include "views/ui/GraphForm.h"
#include "support/pictures.h"

namespace {

// Records the arguments of every emission of a signal.
struct Spy
{
    std::vector<std::vector<int>> calls;
    int count() const { return static_cast<int>(calls.size()); }
};

// Chart-view coordinates of a value of a series.
QPointF viewPos(QChartView *view, QChart *chart, QPointF value, QAbstractSeries *s)
{
    const QPointF item = chart->mapToPosition(value, s);
    return view->mapFromScene(chart->mapToScene(item));
}

class ChartWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset(); // IP windows: 2 s arithmetic, delay 240, windows of 80
        QApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        Vari.reset();
    }

    // n readings with nWin IP windows decaying as 30 exp(-t/500) + k.
    void ipData(long n, long nWin)
    {
        Vari.nIPtimes = nWin;
        Vari.KeyIP = 1;
        Vari.Ndata = n;
        Vari.Data.resize(n);
        for (long k = 1; k <= n; ++k) {
            tData1 &d = Vari.Data[k];
            for (long i = 1; i <= nWin; ++i)
                d.IPtime[i] = static_cast<float>(30 * std::exp(-IPtimes[i] / 500.0) + static_cast<double>(k - 1));
            d.Eta_A = 5;
        }
    }
};

} // namespace

TEST_F(ChartWindows, GraphFormKeepsItsSeriesWhenClosed)
{
    TGraphForm g;
    EXPECT_EQ(g.windowTitle(), "P&C effects");
    EXPECT_TRUE(g.Chart->title().isEmpty());
    for (long k = 1; k <= TGraphForm::nLineMax; ++k)
        ASSERT_NE(g.Serie[k], nullptr);
    EXPECT_EQ(g.Serie[1]->pen().width(), 2);
    EXPECT_TRUE(g.Chart->series().isEmpty());

    g.AddSerie(1);
    g.AddSerie(2);
    g.Serie[1]->setName("dipole 5");
    // Points stay in the order added (no sorting by x).
    g.Serie[1]->append(3, 1);
    g.Serie[1]->append(1, 2);
    g.Serie[2]->append(2, -4);
    g.Rescale();
    EXPECT_EQ(g.Serie[1]->at(0).x(), 3);
    EXPECT_LE(g.AxisX->min(), 1);
    EXPECT_GE(g.AxisX->max(), 3);
    EXPECT_LE(g.AxisY->min(), -4);
    EXPECT_GE(g.AxisY->max(), 2);
    EXPECT_EQ(g.Chart->series().size(), 2);

    g.SetLeftAutomatic(false);
    g.AxisY->setRange(-100, 100);
    g.Rescale();
    EXPECT_EQ(g.AxisY->min(), -100);

    Spy closed;
    QObject::connect(&g, &TGraphForm::chartClosed, [&] { closed.calls.push_back({}); });
    g.show();
    g.close();
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(closed.count(), 1);
    g.show();
    EXPECT_EQ(g.Serie[1]->count(), 2);
    EXPECT_TRUE(g.OnChart(1));

    g.RemoveSerie(2);
    EXPECT_FALSE(g.OnChart(2));
    g.ClearChart();
    EXPECT_TRUE(g.Chart->series().isEmpty());
    g.AddSerie(2); // back on the chart with its points
    EXPECT_EQ(g.Serie[2]->count(), 1);
}

TEST_F(ChartWindows, GraphFormLabelsAreWholeAtEverySize)
{
    // The smoothed chart of the resistivity filter: the left axis takes the
    // effect chart's range and ticks; its window as short as it stands
    // docked at 1366 x 768, as wide as a floating one, and in between.
    // Every label shown is whole (no "..."), none covers another, and an
    // axis with room for two labels has two at least.
    struct Size
    {
        int w, h;
    };
    for (const Size sz : {Size{500, 110}, Size{500, 80}, Size{260, 300}, Size{900, 420}, Size{320, 140}}) {
        SCOPED_TRACE(testing::Message() << sz.w << " x " << sz.h);
        TGraphForm g;
        g.setFloating(true);
        for (int k = 1; k <= 4; ++k) {
            g.Serie[k]->setName(QStringLiteral("dipole %1").arg(5 * k));
            g.AddSerie(k);
            QList<QPointF> pts;
            for (int i = 0; i <= 80; ++i)
                pts.append(QPointF(-30 + 5 * i, 60 * std::sin(i / (5.0 + k)) - 20));
            g.Serie[k]->replace(pts);
        }
        g.SetLeftAutomatic(false);
        g.AxisY->setRange(-100, 150);
        g.AxisY->setTickCount(6);
        g.resize(sz.w, sz.h);
        g.show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        g.Rescale();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        std::vector<std::pair<QString, QRectF>> labels;
        const QRectF plot = g.Chart->mapRectToScene(g.Chart->plotArea());
        for (QGraphicsItem *it : g.Chart->scene()->items()) {
            auto *ti = dynamic_cast<QGraphicsTextItem *>(it);
            if (!ti || !ti->isVisible())
                continue;
            const QString t = ti->toPlainText();
            EXPECT_FALSE(t.contains(QStringLiteral("...")) || t.contains(QChar(0x2026)))
                << t.toStdString() << " at " << ti->sceneBoundingRect().x() << "," << ti->sceneBoundingRect().y()
                << " plot " << g.Chart->plotArea().width() << "x" << g.Chart->plotArea().height();
            bool number = false;
            t.toDouble(&number);
            if (number)
                labels.emplace_back(t, ti->sceneBoundingRect());
        }
        int below = 0, left = 0;
        for (const auto &[t, r] : labels)
            (r.top() >= plot.bottom() - 1 ? below : left) += 1;
        if (plot.width() > 200) {
            EXPECT_GE(below, 2);
        }
        if (plot.height() > 60) {
            EXPECT_GE(left, 2);
        }
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(labels[i].second.intersects(labels[j].second))
                    << labels[i].first.toStdString() << " " << labels[j].first.toStdString();
    }
}

TEST_F(ChartWindows, GraphFormLegendShowsEveryNameWholeAtEverySize)
{
    // The effect chart's legend at the window's sizes, docked short at
    // 1366 x 768 up to floating wide, with the four dipoles of a short
    // spread and the twelve channels of a long one: every series has its
    // colour mark and its whole name inside the window, none over another;
    // the names keep the window's font while their columns take no more
    // than half the window's width.
    struct Size
    {
        int w, h;
    };
    for (int n : {4, 12})
        for (const Size sz : {Size{500, 110}, Size{500, 80}, Size{500, 50}, Size{260, 300}, Size{900, 420},
                              Size{320, 140}, Size{300, 40}}) {
            SCOPED_TRACE(testing::Message() << n << " series, " << sz.w << " x " << sz.h);
            TGraphForm g;
            g.setFloating(true);
            const char *electrodes[] = {"A", "B", "M", "N"};
            for (int k = 1; k <= n; ++k) {
                g.Serie[k]->setName(k <= n - 4 || n == 4 ? QStringLiteral("dipole %1").arg(5 * k)
                                                         : QString::fromLatin1(electrodes[k - n + 3]));
                g.AddSerie(k);
                QList<QPointF> pts;
                for (int i = 0; i <= 80; ++i)
                    pts.append(QPointF(-30 + 5 * i, 60 * std::sin(i / (5.0 + k)) - 20));
                g.Serie[k]->replace(pts);
            }
            g.resize(sz.w, sz.h);
            g.show();
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            const QImage shot = g.grab().toImage();
            savePicture(shot, QStringLiteral("graphform_legend_%1_%2x%3.png").arg(n).arg(sz.w).arg(sz.h));
            const QRectF plot = g.Chart->mapRectToScene(g.Chart->plotArea());
            const int legendLeft = static_cast<int>(g.ChartView->mapTo(&g, g.ChartView->mapFromScene(plot.topRight())).x()) + 2;
            // What the user sees: each series' colour as a filled mark of
            // four pixels square or more right of the plot, wholly on the window.
            for (int k = 1; k <= n; ++k) {
                const QRgb c = g.Serie[k]->pen().color().rgb();
                int best = 0;
                for (int y = 0; y + 3 < shot.height(); ++y)
                    for (int x = legendLeft; x + 3 < shot.width(); ++x) {
                        bool solid = true;
                        for (int dy = 0; dy < 4 && solid; ++dy)
                            for (int dx = 0; dx < 4 && solid; ++dx)
                                solid = (shot.pixel(x + dx, y + dy) & 0xffffff) == (c & 0xffffff);
                        best += solid;
                    }
                EXPECT_GT(best, 0) << g.Serie[k]->name().toStdString() << " has no mark on the window";
            }
            // Each name whole, inside the legend, which lies inside the window.
            ASSERT_NE(g.Legend, nullptr);
            const QRect legend(g.Legend->mapTo(&g, QPoint(0, 0)), g.Legend->size());
            EXPECT_TRUE(g.rect().contains(legend)) << legend.x() << "," << legend.y() << " " << legend.width() << "x"
                                                   << legend.height() << " in " << g.width() << "x" << g.height();
            const std::vector<TChartLegend::tEntry> entries = g.Legend->Entries();
            ASSERT_EQ(static_cast<int>(entries.size()), n);
            QFont f = g.Legend->font();
            f.setPixelSize(g.Legend->PixelSize());
            const QFontMetrics fm(f);
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const TChartLegend::tEntry &e = entries[i];
                EXPECT_EQ(e.name, g.Serie[static_cast<int>(i) + 1]->name());
                EXPECT_TRUE(g.Legend->rect().contains(e.text)) << e.name.toStdString();
                EXPECT_TRUE(g.Legend->rect().contains(e.mark)) << e.name.toStdString();
                EXPECT_GE(e.text.width(), fm.horizontalAdvance(e.name)) << e.name.toStdString();
                EXPECT_GE(e.text.height(), fm.height()) << e.name.toStdString();
                for (std::size_t j = i + 1; j < entries.size(); ++j)
                    EXPECT_FALSE(e.text.united(e.mark).intersects(entries[j].text.united(entries[j].mark)))
                        << e.name.toStdString() << " " << entries[j].name.toStdString();
            }
            if (g.Legend->PixelSize() > TChartLegend::SmallestPixels) {
                EXPECT_LE(g.Legend->width(), g.widget()->width() / 2);
            }
            if (g.Legend->PixelSize() < QFontInfo(g.font()).pixelSize()) {
                EXPECT_GT(g.Legend->width(), g.widget()->width() / 4) << "smaller only for want of room";
            }
        }
}

TEST_F(ChartWindows, IPchartShowsDragsAndUndoes)
{
    ipData(2, 8);
    TIPchartForm f;
    Spy changed, closed;
    QObject::connect(&f, &TIPchartForm::readingChanged, [&](int n) { changed.calls.push_back({n}); });
    QObject::connect(&f, &TIPchartForm::closed, [&] { closed.calls.push_back({}); });
    f.show();
    EXPECT_EQ(f.windowTitle(), "IP decay curve");
    ASSERT_EQ(f.ComboBoxFrom->count(), 8);
    EXPECT_EQ(f.ComboBoxFrom->itemText(0), "M1, 240");
    EXPECT_EQ(f.ComboBoxTo->itemText(0), "M1, 320");
    EXPECT_EQ(f.ComboBoxTo->currentIndex(), 7);
    EXPECT_TRUE(f.CheckExp->isEnabled());
    EXPECT_FALSE(f.UndoBtn->isEnabled());

    f.DrawPoint(2);
    ASSERT_EQ(f.Series1->count(), 8);
    EXPECT_FLOAT_EQ(static_cast<float>(f.Series1->at(0).x()), 280);
    ASSERT_EQ(f.Series2->count(), 2);
    EXPECT_FLOAT_EQ(static_cast<float>(f.Series2->at(0).x()), 240);
    EXPECT_FLOAT_EQ(static_cast<float>(f.Series2->at(1).x()), 880);
    EXPECT_FLOAT_EQ(Vari.Data[2].Eta_A, 5); // showing does not write
    EXPECT_EQ(changed.count(), 0);

    // Drag window 3 up to about 20.
    QCoreApplication::processEvents();
    const float old3 = Vari.Data[2].IPtime[3];
    const QPointF press = viewPos(f.ChartView, f.Chart, QPointF(IPtimes[3] + 5, old3), f.Series1);
    const QPointF to = viewPos(f.ChartView, f.Chart, QPointF(IPtimes[3], 20), f.Series1);
    f.ChartMouseDown(press, true);
    EXPECT_EQ(f.State.nEdit, 3);
    f.ChartMouseMove(to, true); // the first move is ignored
    EXPECT_FLOAT_EQ(Vari.Data[2].IPtime[3], old3);
    f.ChartMouseMove(to, true);
    f.ChartMouseUp();
    EXPECT_NEAR(Vari.Data[2].IPtime[3], 20, 0.5);
    EXPECT_FLOAT_EQ(Vari.Data[2].Eta_A, ChartGlobalChargeability(Vari.Data[2].IPtime, 1, 8));
    EXPECT_FLOAT_EQ(Vari.Data[1].IPtime[3], old3 - 1);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(changed.calls.back().at(0), 2);
    EXPECT_TRUE(f.Modified());
    EXPECT_TRUE(f.UndoBtn->isEnabled());

    // Undo puts the reading itself back.
    f.UndoBtn->click();
    EXPECT_FLOAT_EQ(Vari.Data[2].IPtime[3], old3);
    EXPECT_FLOAT_EQ(Vari.Data[2].Eta_A, 5);
    EXPECT_FALSE(f.UndoBtn->isEnabled());

    // "From" past "To" pulls "To" along: the range is never empty.
    f.ComboBoxTo->setCurrentIndex(2);
    f.ComboBoxFrom->setCurrentIndex(5);
    EXPECT_EQ(f.ComboBoxTo->currentIndex(), 5);
    f.ComboBoxTo->setCurrentIndex(1);
    EXPECT_EQ(f.ComboBoxFrom->currentIndex(), 1);

    // Recalculate every reading over M2..M2.
    Spy recalc;
    QObject::connect(&f, &TIPchartForm::globalChargeabilityRecalculated,
                     [&](int a, int b) { recalc.calls.push_back({a, b}); });
    f.UpdateIPbt->click();
    EXPECT_FLOAT_EQ(Vari.Data[1].Eta_A, Vari.Data[1].IPtime[2]);
    EXPECT_FLOAT_EQ(Vari.Data[2].Eta_A, Vari.Data[2].IPtime[2]);
    ASSERT_EQ(recalc.count(), 1);
    EXPECT_EQ(recalc.calls[0], (std::vector<int>{2, 2}));

    // Copy: the table's columns and its selected row, then time and value
    // per window.
    views().SelectedReading = 2;
    f.CopyBtn->click();
    views().SelectedReading = 0;
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith("\tN\tPs.Z\tX\tMN\tApp.Res.\tq\tIP\r\n\t2\t")) << text.toStdString();
    const QString eta = QString::fromStdString(RealToStrFig(Vari.Data[2].Eta_A, 1));
    EXPECT_TRUE(text.contains("\t" + eta + "\r\n280\t")) << text.toStdString();
    EXPECT_EQ(text.count("\r\n"), 10);

    // The chart as a vector picture and as a bitmap.
    f.CopyEMFBtn->click();
    const QMimeData *m = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(m && m->hasFormat("image/svg+xml"));
    EXPECT_TRUE(m->data("image/svg+xml").contains("<svg"));
    f.CopyBMPBtn->click();
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());

    f.close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(Vari.IPfromIndex, 1);
}

// The texts a user reads on the decay chart: the axes' labels and titles
// (text items) and the point labels (simple text items).
struct ChartTexts
{
    QStringList axis;                          // every axis text shown
    QStringList timeLabels;                    // the numbers under the plot
    std::vector<std::pair<QString, QRectF>> points; // "M<i>" labels and their places
};

ChartTexts chartTexts(const TIPchartForm &f)
{
    ChartTexts t;
    const QRectF plot = f.Chart->mapRectToScene(f.Chart->plotArea());
    for (QGraphicsItem *it : f.Chart->scene()->items()) {
        if (!it->isVisible())
            continue;
        if (auto *ti = dynamic_cast<QGraphicsTextItem *>(it)) {
            const QString s = ti->toPlainText();
            t.axis << s;
            bool number = false;
            s.toDouble(&number);
            if (number && ti->sceneBoundingRect().top() >= plot.bottom())
                t.timeLabels << s;
        } else if (auto *si = dynamic_cast<QGraphicsSimpleTextItem *>(it)) {
            t.points.emplace_back(si->text(), si->sceneBoundingRect());
        }
    }
    std::sort(t.points.begin(), t.points.end(), [](const auto &a, const auto &b) { return a.second.left() < b.second.left(); });
    return t;
}

TEST_F(ChartWindows, IPchartLabelsAreWholeAndApart)
{
    // Twenty windows of the 2 s preset, the window at its least size (as it
    // stands beside the array view on a 1366 px screen).
    ipData(2, 20);
    TIPchartForm f;
    f.resize(f.minimumSizeHint());
    f.show();
    f.DrawPoint(1);
    QApplication::processEvents();
    for (bool log : {false, true}) {
        f.CheckLog->setChecked(log);
        for (bool labels : {false, true}) {
            f.CheckLabels->setChecked(labels);
            QApplication::processEvents();
            // The axis taken out leaves its items to the event loop.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const ChartTexts t = chartTexts(f);
            for (const QString &s : t.axis)
                EXPECT_FALSE(s.contains(QStringLiteral("...")) || s.contains(QChar(0x2026)))
                    << "log " << log << ": " << s.toStdString();
            EXPECT_GE(t.timeLabels.size(), log ? 1 : 3) << "log " << log;
            if (!labels) {
                EXPECT_TRUE(t.points.empty());
                continue;
            }
            // Point labels: the first window's is there, none covers another.
            ASSERT_GE(t.points.size(), 4u) << "log " << log;
            EXPECT_EQ(t.points.front().first, "M1");
            for (std::size_t i = 0; i < t.points.size(); ++i)
                for (std::size_t j = i + 1; j < t.points.size(); ++j)
                    EXPECT_FALSE(t.points[i].second.intersects(t.points[j].second))
                        << "log " << log << ": " << t.points[i].first.toStdString() << " "
                        << t.points[j].first.toStdString();
        }
    }
}

TEST_F(ChartWindows, IPchartFitNeedsSixWindows)
{
    ipData(1, 8);
    TIPchartForm f;
    f.show();
    f.CheckExp->setChecked(true);
    f.DrawPoint(1);
    EXPECT_TRUE(f.FitShown());
    EXPECT_FALSE(f.TrackBar1->isHidden());
    EXPECT_EQ(f.SerieExp->count(), 8);
    EXPECT_TRUE(f.LabelExp->text().startsWith("A1=0; T1=1; A2=30"));
    f.TrackBar1->setValue(8); // kept within 3..nIPtimes - 2
    EXPECT_EQ(f.LateStart(), 6);
    f.TrackBar1->setValue(1);
    EXPECT_EQ(f.LateStart(), 3);

    // Reopened after a load of five windows: no fit.
    f.hide();
    ipData(1, 5);
    f.show();
    f.DrawPoint(1);
    EXPECT_FALSE(f.CheckExp->isEnabled());
    EXPECT_FALSE(f.FitShown());
    EXPECT_EQ(f.SerieExp->count(), 0);
    EXPECT_EQ(f.Series1->count(), 5);

    // A shown reading is forgotten when a load ends (the notifier's signal
    // that every load sends, failed or not): no write.
    emit views().dataSetReplaced();
    EXPECT_EQ(f.Series1->count(), 0);
    f.CopyBtn->click();
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

TEST_F(ChartWindows, SPchartPicksDeletesAndCopies)
{
    Vari.KeyArray = 1;
    Vari.nAB = 2;
    Vari.AB[1] = 5;
    Vari.AB[2] = 10;
    Vari.Ndata = 6;
    Vari.Data.resize(6);
    const float xs[6] = {0, 1, 2, 0, 1, 2};
    for (long k = 1; k <= 6; ++k) {
        tData1 &d = Vari.Data[k];
        d.KeyArr1 = 1;
        d.nABi = k <= 3 ? 1 : 2;
        d.xM = xs[k - 1];
        d.SPdata = static_cast<float>(k);
    }
    TSPform f;
    f.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), "SP");
    ASSERT_EQ(f.Lines.size(), 2u);
    EXPECT_EQ(f.Lines[0]->name(), "AM=5");
    EXPECT_EQ(f.ComboBox->count(), 2);
    ASSERT_EQ(f.CheckListBox->count(), 2);
    EXPECT_EQ(f.CheckListBox->item(1)->checkState(), Qt::Checked);
    EXPECT_FALSE(f.DeleteBtn->isEnabled());
    EXPECT_TRUE(f.CopyBtn->isEnabled());

    f.ChartClick(viewPos(f.ChartView, f.Chart, QPointF(1, 2), f.Lines[0]));
    EXPECT_EQ(f.Label1->text(), "AM=5,  X=1");
    EXPECT_TRUE(f.DeleteBtn->isEnabled());
    f.DeleteBtn->click();
    EXPECT_EQ(f.Lines[0]->count(), 2);
    EXPECT_TRUE(f.UndoBtn->isEnabled());
    EXPECT_EQ(Vari.Data[2].SPdata, 2); // the data set is not changed
    f.UndoBtn->click();
    EXPECT_EQ(f.Lines[0]->count(), 3);
    EXPECT_EQ(f.Label1->text(), "AM=5,  X=1");

    f.ChartClick(QPointF(2, 2));
    EXPECT_EQ(f.Label1->text(), "Not found");

    f.CopyBtn->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "X\tSP1\tSP_mean\r\n0\t1\t2.5\r\n1\t2\t3.5\r\n2\t3\t4.5\r\n");
    f.Copy1Btn->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "X\tSP1\r\n0\t1\r\n1\t2\r\n2\t3\r\n");
    f.CopyEMFBtn->click();
    ASSERT_NE(QApplication::clipboard()->mimeData(), nullptr);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->data("image/svg+xml").contains("<svg"));

    // Unchecking line 1 hides it and disables "Copy" for it.
    f.CheckListBox->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(f.Lines[0]->isVisible());
    EXPECT_FALSE(f.CopyBtn->isEnabled());
    f.CheckListBoxDblClick();
    EXPECT_TRUE(f.Lines[0]->isVisible());
    EXPECT_FALSE(f.Lines[1]->isVisible());
}
