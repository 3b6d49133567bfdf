#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QLineEdit>
#include <QLegend>
#include <QGraphicsTextItem>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QListWidget>
#include <QScatterSeries>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include <QAction>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <memory>
#include <vector>

#include "datamodel/Derive.h"
#include "datamodel/NumberFormat.h"
#include "datamodel/Notify.h"
#include "platform/Prompter.h"
#include "support/synthetic.h"
#include "table/tablecore.h"
#include "table/ui/TableForm.h"
#include "table/ui/TableFormModels.h"
#include "mainwindow/Main.h"
#include "views/ui/SectForm.h"

namespace {

class TableFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        clearDataSet();
        views().ListItem = -1;
    }
    void TearDown() override
    {
        Vari.reset();
        views().ListItem = -1;
    }

    // A Wenner line of 16 electrodes with resistivities rising with the
    // spacing, quality marks 0..9 in turn.
    void load()
    {
        std::vector<synth::Reading> r = synth::wenner(16, 2, 4);
        for (std::size_t i = 0; i < r.size(); ++i) {
            r[i].rho = 50.0f + 10.0f * static_cast<float>(i);
            r[i].er = static_cast<std::uint8_t>(i % 10);
        }
        ASSERT_TRUE(synth::loadMeasured(r, 3));
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    QString cell(TTableForm &f, int row, int col) { return f.DataModel->index(row, col).data().toString(); }

    ScriptedPrompter prompts;
    PrompterScope scope{&prompts};
};

TEST_F(TableFormTest, ShowsTheReadingsWithTheirColumnsAndEmptyPagesWithoutData)
{
    TTableForm f;
    EXPECT_EQ(f.windowTitle(), "Table");
    EXPECT_EQ(f.property("tag").toInt(), 102);
    EXPECT_EQ(f.PageControl->currentWidget(), f.TabSheet2);   // "Electrodes" at start
    f.FormShow();
    EXPECT_TRUE(f.PageControl->isVisibleTo(&f));   // its pages, empty
    EXPECT_EQ(f.DataModel->rowCount(), 0);

    load();
    views().ListItem = 0;   // the main window's list chooses the loaded subset
    f.FormShow();
    EXPECT_TRUE(f.PageControl->isVisibleTo(&f));
    EXPECT_EQ(f.PageControl->currentWidget(), f.DataSheet);
    ASSERT_EQ(f.DataModel->rowCount(), Vari.Ndata);
    ASSERT_EQ(f.DataModel->columnCount(), 8);
    EXPECT_EQ(f.DataModel->headerData(4, Qt::Horizontal).toString(), "App.Res.");
    EXPECT_EQ(f.DataModel->headerData(7, Qt::Horizontal).toString(), "I");
    EXPECT_EQ(cell(f, 0, 0), "1");
    EXPECT_EQ(cell(f, 2, 5), "2");
    EXPECT_EQ(cell(f, 2, 4), QString::fromStdString(RealToStr(Vari.Data[3].Rho_A)));

    // A large data set costs nothing until painted.
    std::vector<synth::Reading> big(100000, synth::q4(0, 3, 1, 2));
    synth::fillMeasured(big, 3);
    f.FormShow();
    EXPECT_EQ(f.DataModel->rowCount(), 100000);
}

TEST_F(TableFormTest, EveryCellIsReadableInItsColumn)
{
    // Instrument readings: real errors under "q", small voltages.
    ASSERT_TRUE(synth::loadMeasured(synth::wenner(16, 2, 4), 3.5f));
    const float q[] = {0.51f, 12.35f, 100.25f, 1.5f, -3.75f, 0.0125f};
    for (long i = 1; i <= Vari.Ndata; ++i) {
        Vari.Data[i].er_real = q[(i - 1) % 6];
        Vari.Data[i].Vdata = -0.0012345f * static_cast<float>(i);
        Vari.Data[i].Idata = 123.45f;
    }
    TTableForm f;
    f.FormShow();
    ASSERT_EQ(f.DataModel->headerData(5, Qt::Horizontal).toString(), "q");
    // The text a cell draws: its column less the item margins and the grid line.
    const QFontMetrics fm(f.StringGrid->font());
    const int margins =
        2 * (f.StringGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, f.StringGrid) + 1) + 1;
    for (int c = 0; c < f.DataModel->columnCount(); ++c)
        for (int row = 0; row < f.DataModel->rowCount(); ++row) {
            const QString text = cell(f, row, c);
            EXPECT_EQ(fm.elidedText(text, Qt::ElideRight, f.StringGrid->columnWidth(c) - margins), text)
                << f.DataModel->headerData(c, Qt::Horizontal).toString().toStdString() << " row " << row;
        }
}

// The widths formatting every cell gives: each column at least its
// least width (in `least`), widened to its widest text (digits as "0", to
// the fraction of a pixel) and the margins.
std::vector<int> widthsOfEveryCell(TTableForm &f, std::vector<int> &least)
{
    const QFontMetrics fm(f.StringGrid->font());
    const int w = fm.horizontalAdvance(QLatin1Char('0'));
    const int nc = f.Columns.count();
    least.assign(static_cast<std::size_t>(nc), 8 * w);
    least[0] = 6 * w;
    if (nc > 5)
        least[5] = 4 * w;
    if (nc > 3)
        least[3] = 5 * w;
    const int margins =
        2 * (f.StringGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, f.StringGrid) + 1) + 1;
    const QFontMetricsF exact(f.StringGrid->font());
    std::vector<int> out;
    for (int c = 0; c < nc; ++c) {
        qreal widest = exact.horizontalAdvance(QString::fromStdString(f.Columns.Header[static_cast<std::size_t>(c)]));
        for (long i = f.n1; i <= f.n2; ++i)
            widest = std::max(
                widest, exact.horizontalAdvance(QString::fromStdString(DigitShape(CellText(f.Columns, f.n1, i, c)))));
        out.push_back(std::max(least[static_cast<std::size_t>(c)], static_cast<int>(std::ceil(widest)) + margins));
    }
    return out;
}

TEST_F(TableFormTest, ColumnWidthsFromTheValueRangesAreThoseOfFormattingEveryCell)
{
    // Random data sets of every column layout: values spread over a few
    // ranks of magnitude (into the exponent forms at both ends), of one sign
    // or both, with a few zeros, NAN, INF and App.Res. out of range. Where
    // every rank holds values with their last figure shown, the widths are
    // those of formatting every cell; values with trailing zeros (whole
    // numbers, one decimal) give widths at least as wide. Every cell can
    // always be read whole.
    std::mt19937 rng(20261216);
    std::uniform_real_distribution<double> unit(0, 1);
    float tData1::*const fields[] = {&tData1::ri,    &tData1::xi,    &tData1::MN_i,  &tData1::Rho_A,
                                     &tData1::er_real, &tData1::Vdata, &tData1::Idata, &tData1::Eta_A,
                                     &tData1::SPdata};
    struct Layout { float status; bool ip, sp; };
    const Layout layouts[] = {{3.5f, true, true}, {3.5f, false, false}, {3.f, true, false}, {4.f, false, true}};
    int widened = 0;
    for (int set = 0; set < 48; ++set) {
        const Layout &l = layouts[set % 4];
        const bool dense = set % 3 != 2;
        ASSERT_TRUE(synth::loadMeasured(synth::wenner(60, 1, 15), l.status));
        Vari.KeyIP = l.ip ? 1 : 0;
        Vari.KeySP = l.sp ? 1 : 0;
        for (float tData1::*field : fields) {
            const int lo = static_cast<int>(unit(rng) * 17) - 9;          // 10^-9 .. 10^7
            const int span = 1 + static_cast<int>(unit(rng) * 4);
            const int sign = static_cast<int>(unit(rng) * 3);              // +, -, both
            for (long i = 1; i <= Vari.Ndata; ++i) {
                double v = std::pow(10.0, lo + span * unit(rng));
                if (sign == 1 || (sign == 2 && unit(rng) < 0.5))
                    v = -v;
                if (!dense)
                    v = set % 2 ? std::round(v) : std::round(v * 10) / 10;
                const double special = unit(rng);
                if (special < 0.004)
                    v = 0;
                else if (special < 0.006)
                    v = std::nan("");
                else if (special < 0.008)
                    v = -INFINITY;
                else if (special < 0.009)
                    v = 1e9; // App.Res. shows "-"
                Vari.Data[i].*field = static_cast<float>(v);
            }
        }
        for (long i = 1; i <= Vari.Ndata; ++i) {
            Vari.Data[i].er = static_cast<std::uint8_t>(unit(rng) * (set % 2 ? 10 : 256));
            Vari.Data[i].nDataPro = static_cast<std::int32_t>(unit(rng) * std::pow(10.0, set % 7));
        }
        TTableForm f;
        f.FormShow();
        std::vector<int> least;
        const std::vector<int> every = widthsOfEveryCell(f, least);
        ASSERT_EQ(static_cast<int>(every.size()), f.DataModel->columnCount());
        for (int c = 0; c < f.DataModel->columnCount(); ++c) {
            const std::string name = f.Columns.Header[static_cast<std::size_t>(c)] + " of set " + std::to_string(set);
            const int got = f.StringGrid->columnWidth(c);
            if (dense)
                EXPECT_EQ(got, every[static_cast<std::size_t>(c)]) << name;
            else
                EXPECT_GE(got, every[static_cast<std::size_t>(c)]) << name;
            widened += every[static_cast<std::size_t>(c)] > least[static_cast<std::size_t>(c)] ? 1 : 0;
            // The text a cell draws: its column less the item margins and the grid line.
            const QFontMetrics fm(f.StringGrid->font());
            const int margins =
                2 * (f.StringGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, f.StringGrid) + 1) + 1;
            for (int row = 0; row < f.DataModel->rowCount(); ++row) {
                const QString text = cell(f, row, c);
                ASSERT_EQ(fm.elidedText(text, Qt::ElideRight, got - margins), text) << name << " row " << row;
            }
        }
    }
    // The sets reach columns their texts widen.
    EXPECT_GT(widened, 48);
}

TEST_F(TableFormTest, GridEditsAreCheckedAndRecount)
{
    load();
    TTableForm f;
    f.FormShow();
    const long bad = Vari.NBadData;
    QModelIndex q = f.DataModel->index(0, 5);
    ASSERT_TRUE(f.DataModel->flags(q) & Qt::ItemIsEditable);
    EXPECT_FALSE(f.DataModel->flags(f.DataModel->index(0, 2)) & Qt::ItemIsEditable);

    EXPECT_FALSE(f.DataModel->setData(q, QStringLiteral("300")));
    settle();
    EXPECT_EQ(prompts.last(), MsgBadMark);
    EXPECT_EQ(Vari.Data[1].er, 0);
    EXPECT_EQ(cell(f, 0, 5), "0");   // the cell shows the reading's mark again

    EXPECT_TRUE(f.DataModel->setData(q, QStringLiteral("44")));
    EXPECT_EQ(Vari.Data[1].er, 44);
    EXPECT_EQ(Vari.NBadData, bad + 1);
    EXPECT_TRUE(f.DataModel->frameCell(f.DataModel->index(0, 1)));
    EXPECT_FALSE(f.DataModel->frameCell(f.DataModel->index(0, 0)));

    prompts.clear();
    EXPECT_FALSE(f.DataModel->setData(f.DataModel->index(1, 4), QStringLiteral("0")));
    settle();
    EXPECT_EQ(prompts.last(), MsgBadRho);
    EXPECT_TRUE(f.DataModel->setData(f.DataModel->index(1, 4), QStringLiteral("77.5")));
    EXPECT_FLOAT_EQ(Vari.Data[2].Rho_A, 77.5f);
}

TEST_F(TableFormTest, QualityLimitArrowsStepAndTheValueEditsRecount)
{
    load();
    TTableForm f;
    f.FormShow();
    auto badAbove = [](int limit) {
        long n = 0;
        for (long i = 1; i <= Vari.Ndata; ++i)
            n += Vari.Data[i].er > limit;
        return n;
    };
    ASSERT_EQ(f.ErrE->value(), 5);
    for (int want : {6, 8, 10, 15, 20, 30}) {
        f.ErrE->stepBy(1);
        EXPECT_EQ(f.ErrE->value(), want);
        EXPECT_EQ(Vari.Options.ErrE, want);
        EXPECT_EQ(Vari.NBadData, badAbove(want)) << want;
    }
    f.ErrE->setValue(2);
    EXPECT_EQ(Vari.NBadData, badAbove(2));

    f.Max_RoEdit->setText(QStringLiteral("100"));
    EXPECT_FLOAT_EQ(Vari.Options.Max_Ro, 100);
    long over = 0;
    for (long i = 1; i <= Vari.Ndata; ++i)
        over += Vari.Data[i].er > 2 || Vari.Data[i].Rho_A > 100;
    EXPECT_EQ(Vari.NBadData, over);
    f.Max_RoEdit->setText(QStringLiteral("1e2x"));   // not a number: kept
    EXPECT_FLOAT_EQ(Vari.Options.Max_Ro, 100);

    Vari.Options.Min_IP = -50;
    f.ShowLimits();
    EXPECT_EQ(f.Min_IPEdit->text(), "-50");
    EXPECT_EQ(f.MinEdit->text(), "0");
}

TEST_F(TableFormTest, LimitEditsShowTheNumberHelpersText)
{
    // A fresh start: the settings' defaults.
    TTableForm f;
    EXPECT_EQ(f.Max_RoEdit->text(), "1.0E+6");
    EXPECT_EQ(f.Min_RoEdit->text(), "0");
    EXPECT_EQ(f.Min_IPEdit->text(), "-100");
    EXPECT_EQ(f.Max_IPEdit->text(), "100");
    Vari.Options.Max_Ro = 100000;
    Vari.Options.Min_Ro = 0.125f;
    Vari.Options.Max_IP = 37.6f;
    f.ShowLimits();
    EXPECT_EQ(f.Max_RoEdit->text(), "100000");
    EXPECT_EQ(f.Min_RoEdit->text(), "0.125");
    EXPECT_EQ(f.Max_IPEdit->text(), "38");
    // The shown text reads back as the same limit: nothing is recounted.
    EXPECT_FLOAT_EQ(Vari.Options.Max_Ro, 100000);
}

TEST_F(TableFormTest, ElectrodeAltitudesAreTheStoreAndAreChecked)
{
    load();
    TTableForm f;
    std::vector<std::array<std::string, 3>> rows{{"  N", "  X", " Alt"}};
    for (long i = 1; i <= Vari.nEl_all; ++i)
        rows.push_back({std::to_string(i), RealToStr(Vari.El_All[i]), std::to_string(100 + i)});
    f.SetElectrodeRows(rows, true);
    ASSERT_EQ(f.ElectrodeModel->rowCount(), Vari.nEl_all);
    EXPECT_EQ(Vari.AltiText[3], "103");
    EXPECT_EQ(f.Series1->count(), Vari.nEl_all);
    EXPECT_EQ(f.CheckListBoxSp->count(), Vari.nAB);

    QModelIndex alt = f.ElectrodeModel->index(2, 2);
    EXPECT_FALSE(f.ElectrodeModel->flags(f.ElectrodeModel->index(2, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(f.ElectrodeModel->setData(alt, QStringLiteral("12.25")));
    EXPECT_EQ(Vari.AltiText[3], "12.25");
    EXPECT_EQ(GetAlti(Vari.El_All[3]).value_or(-1), 12.25f);
    EXPECT_DOUBLE_EQ(f.Series1->at(2).y(), 12.25);
    EXPECT_FALSE(f.ElectrodeModel->setData(alt, QStringLiteral("high")));
    settle();
    EXPECT_EQ(prompts.last(), std::string(MsgBadAltitude) + "\r\nRow 3: \"high\" is not taken.");
    EXPECT_EQ(Vari.AltiText[3], "12.25");

    Vari.KeyEl_All[2] = true;   // a deleted electrode is framed red
    EXPECT_TRUE(f.ElectrodeModel->frameCell(f.ElectrodeModel->index(1, 0)));
    EXPECT_FALSE(f.ElectrodeModel->frameCell(f.ElectrodeModel->index(0, 0)));
}

TEST_F(TableFormTest, RowSelectionGoesToTheArrayViewAndComesBackWithoutEcho)
{
    load();
    TTableForm f;
    std::vector<long> picks;
    std::vector<float> electrodes;
    // The test stands for a shown array view.
    DataSetViews &v = views();
    v.ArrayViewShown = true;
    long &viewSelected = v.ArrayViewReading;
    QObject view;
    QObject::connect(&v, &DataSetViews::readingPickRequested, &view, [&](long n) {
        picks.push_back(n);
        viewSelected = n;
    });
    QObject::connect(&v, &DataSetViews::electrodePickRequested, &view, [&](float x) { electrodes.push_back(x); });
    f.show();
    f.FormShow();
    settle();

    f.StringGrid->setCurrentIndex(f.DataModel->index(4, 0));
    ASSERT_EQ(picks, (std::vector<long>{5}));
    EXPECT_EQ(f.nSelectedData, 5);

    // The view selects reading 9: the grid follows and does not call back.
    f.nSelectedData = 9;
    viewSelected = 9;
    f.SetSelected(9);
    EXPECT_EQ(f.StringGrid->currentIndex().row(), 8);
    EXPECT_EQ(picks.size(), 1u);
    f.WheelRow(1);   // the view's wheel: the next row, picked like a click
    EXPECT_EQ(picks.back(), 10);

    std::vector<std::array<std::string, 3>> rows{{"  N", "  X", " Alt"}};
    for (long i = 1; i <= Vari.nEl_all; ++i)
        rows.push_back({std::to_string(i), RealToStr(Vari.El_All[i]), "0"});
    f.SetElectrodeRows(rows, true);
    f.Table2Grid->setCurrentIndex(f.ElectrodeModel->index(3, 0));
    ASSERT_EQ(electrodes.size(), 1u);
    EXPECT_FLOAT_EQ(electrodes[0], Vari.El_All[4]);
    f.SelectElectrodeRow(6);   // from the main window: no pick back
    EXPECT_EQ(f.Table2Grid->currentIndex().row(), 5);
    EXPECT_EQ(electrodes.size(), 1u);
    v.ArrayViewShown = false;
    v.ArrayViewReading = 0;
}

TEST_F(TableFormTest, SoundingsChartShowsGoodReadingsAndTheRedCrossRemoves)
{
    load();
    TTableForm f;
    f.resize(700, 600);
    f.show();
    f.FormShow();
    f.PageControl->setCurrentWidget(f.VESTabSheet);
    settle();
    long good = Vari.Ndata - Vari.NBadData;
    ASSERT_EQ(f.VESSeries->count(), good);
    ASSERT_GT(f.VESChart->plotArea().width(), 200);

    // One decade has the same length on both axes.
    const QRectF pa = f.VESChart->plotArea();
    const QPointF a = f.VESChart->mapToPosition(QPointF(1, 100), f.VESSeries);
    const QPointF b = f.VESChart->mapToPosition(QPointF(10, 1000), f.VESSeries);
    EXPECT_NEAR(b.x() - a.x(), a.y() - b.y(), 2.0) << pa.width() << " x " << pa.height();

    // Red cross on the first point: it and its neighbours within 15 pixels.
    f.SetMouseMode(mmRedCross);
    const QPointF p0 = f.VESChart->mapToPosition(f.VESSeries->at(0), f.VESSeries);
    const QPointF view = f.VESChartView->mapFromScene(f.VESChart->mapToScene(p0));
    const long first = f.VESNumbers[0];
    f.VESChartMouseDown(view);
    ASSERT_GE(f.nDelelted, 1);
    EXPECT_EQ(f.Deleted[1], first);
    EXPECT_TRUE(IsBadValue(first));
    EXPECT_EQ(f.VESSeries->count(), good - f.nDelelted);

    // A press far from every point toggles nothing but still recounts.
    const long before = Vari.NBadData;
    f.VESChartMouseDown(QPointF(2, 2));
    EXPECT_EQ(f.nDelelted, 0);
    EXPECT_EQ(Vari.NBadData, before);

    // Arrow mode picks a reading near the mouse.
    f.SetMouseMode(mmArrow);
    const QPointF p1 = f.VESChart->mapToPosition(f.VESSeries->at(3), f.VESSeries);
    const long want = f.VESNumbers[3];
    f.VESChartMouseDown(f.VESChartView->mapFromScene(f.VESChart->mapToScene(p1)));
    EXPECT_EQ(f.nSelectedData, want);
    EXPECT_GE(f.VES1Series->count(), 1);
}

TEST_F(TableFormTest, SpacingListSwitchesLinesOffAndOn)
{
    load();
    TTableForm f;
    f.FormShow();
    f.ShowSpacingsSheet();
    ASSERT_EQ(f.CheckListBoxSp->count(), Vari.nAB);
    const long bad = Vari.NBadData;
    long line1 = 0, goodLine1 = 0;
    for (long i = 1; i <= Vari.Ndata; ++i)
        if (Vari.Data[i].nABi == 1) {
            ++line1;
            goodLine1 += !IsBadValue(i);
        }
    f.CheckListBoxSp->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(f.KeySpacing[1]);
    EXPECT_EQ(Vari.NBadData, bad + goodLine1);
    f.CheckListBoxSp->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(Vari.NBadData, bad);
    EXPECT_GT(line1, goodLine1);   // the line had bad readings of its own; they stay bad
}

TEST_F(TableFormTest, ProfilingChartHasOneSeriesPerSpacingAndPicksAReading)
{
    load();
    TTableForm f;
    f.resize(700, 600);
    f.show();
    f.FormShow();
    f.PageControl->setCurrentWidget(f.ProfTabSheet);
    settle();
    ASSERT_GE(static_cast<long>(f.ProfSeries.size()), Vari.nAB + 1);
    long points = 0;
    for (long k = 1; k <= Vari.nAB; ++k)
        points += f.ProfSeries[static_cast<std::size_t>(k)]->count();
    EXPECT_EQ(points, Vari.Ndata - Vari.NBadData);
    EXPECT_EQ(f.ProfSeries[1]->name(), QString::fromStdString(SpacingTitle(1, 1)));

    f.ProfPointClick(1, 0);
    const long n = f.ProfNumbers[1][0];
    EXPECT_EQ(f.ProfSelected, n);
    EXPECT_EQ(f.nSelectedData, n);
    EXPECT_TRUE(f.ProfPoint->isVisible());
    f.ProfChartDblClick();   // no array view: the table toggles it itself
    EXPECT_TRUE(IsBadValue(n));
    EXPECT_EQ(f.ProfSelected, 0);
}

TEST_F(TableFormTest, ProfilingChartJoinsPointsAlongTheProfileAndNamesEverySeries)
{
    // A dipole-dipole line measured in two passes, each reading's value
    // rising along the profile: readings of one spacing are not in x order.
    std::vector<synth::Reading> r = synth::dipoleDipole(32, 1, 3, 5);
    std::vector<synth::Reading> passes;
    for (std::size_t i = 0; i < r.size(); i += 2)
        passes.push_back(r[i]);
    for (std::size_t i = r.size() - (r.size() % 2 ? 2 : 1); i < r.size(); i -= 2)
        passes.push_back(r[i]);
    for (synth::Reading &q : passes)
        q.rho = 50 + 2 * (q.xM + q.xN);
    ASSERT_TRUE(synth::loadMeasured(passes, 3));
    ASSERT_GE(Vari.nAB, 12);
    TTableForm f;
    f.resize(495, 575);   // beside the main window on a 1366 x 768 screen
    f.show();
    f.FormShow();
    f.PageControl->setCurrentWidget(f.ProfTabSheet);
    settle();

    QStringList drawn;
    for (long k = 1; k <= Vari.nAB; ++k) {
        QLineSeries *s = f.ProfSeries[static_cast<std::size_t>(k)];
        if (s->count() == 0 || !s->isVisible())
            continue;
        drawn << s->name();
        // The line runs along the profile, each point with its reading.
        int back = 0;
        for (int j = 1; j < s->count(); ++j)
            back += s->at(j).x() < s->at(j - 1).x();
        EXPECT_EQ(back, 0) << s->name().toStdString();
        for (int j = 0; j < s->count(); ++j) {
            const tData1 &d = Vari.Data[f.ProfNumbers[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)]];
            EXPECT_FLOAT_EQ(static_cast<float>(s->at(j).x()), d.xi);
            EXPECT_FLOAT_EQ(static_cast<float>(s->at(j).y()), d.Rho_A);
        }
    }
    ASSERT_GE(drawn.size(), 12);

    // The names the legend shows whole, within the chart.
    const QRectF chart = f.ProfChart->mapRectToScene(f.ProfChart->rect());
    QStringList named;
    std::function<void(QGraphicsItem *)> collect = [&](QGraphicsItem *it) {
        if (!it->isVisible())
            return;
        if (auto *t = dynamic_cast<QGraphicsTextItem *>(it)) {
            if (chart.contains(t->sceneBoundingRect()))
                named << t->toPlainText();
        } else if (auto *t = dynamic_cast<QGraphicsSimpleTextItem *>(it)) {
            if (chart.contains(t->sceneBoundingRect()))
                named << t->text();
        }
        for (QGraphicsItem *c : it->childItems())
            collect(c);
    };
    collect(f.ProfChart->legend());
    named.sort();
    drawn.sort();
    EXPECT_EQ(named, drawn);
}

TEST_F(TableFormTest, IPBarDecayBoxAndTimeFilterFollowTheIPWindows)
{
    load();
    Vari.KeyIP = 1;
    Vari.nIPtimes = 3;
    for (long i = 1; i <= Vari.Ndata; ++i)
        Vari.Data[i].Eta_A = 5;
    TTableForm f;
    std::vector<int> drawn;
    std::vector<bool> shown;
    int resets = 0;
    std::string filterName;
    long filterItem = -5;
    QObject counter;   // stands for the decay chart too
    QObject::connect(&views(), &DataSetViews::decayReadingRequested, &counter,
                     [&](long n) { drawn.push_back(static_cast<int>(n)); });
    QObject::connect(&views(), &DataSetViews::decayChartRequested, &counter, [&](bool on) { shown.push_back(on); });
    QObject::connect(&views(), &DataSetViews::arrayViewReset, &counter, [&] { ++resets; });
    // Stands for the multi-time IP filter: it follows the notifier.
    QObject::connect(&views(), &DataSetViews::multiIPfilterRequested, &counter,
                     [&](const std::string &name, long k, bool trackY) {
                         filterName = name;
                         filterItem = k;
                         EXPECT_TRUE(trackY);
                         EXPECT_TRUE(Vari.IPMode);   // the filter works on chargeability
                     });
    f.FormShow();
    f.AfterLoad();
    EXPECT_FALSE(f.IPBar->isHidden());
    EXPECT_EQ(f.IPBar->maximum(), 3);
    EXPECT_EQ(f.IPBar->value(), 0);
    EXPECT_TRUE(f.DecayBox->isEnabled());
    EXPECT_TRUE(f.aIPtimesMedian->isEnabled());
    EXPECT_FALSE(f.aIPtimesShow->isEnabled());   // its window is not linked

    f.nSelectedData = 4;
    f.DecayBox->click();
    EXPECT_EQ(shown, (std::vector<bool>{true}));
    EXPECT_EQ(drawn, (std::vector<int>{4}));
    f.StringGrid->setCurrentIndex(f.DataModel->index(6, 0));   // a new row: the chart follows
    EXPECT_EQ(drawn.back(), 7);

    Vari.IPMode = true;
    f.IPBar->setValue(2);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(f.OldIPbarPosition, 2);

    Vari.IPMode = false;
    f.aIPtimesMedianExecute();
    EXPECT_EQ(filterItem, 0);
    EXPECT_EQ(Vari.FileList[0], "synthetic.dat - ");
    EXPECT_EQ(filterName, "synthetic");   // the subset's short name: its file's
    EXPECT_FALSE(Vari.IPMode);   // restored

    Vari.nIPtimes = 0;   // data without IP windows: the box is unchecked and the bar hidden
    f.AfterLoad();
    EXPECT_FALSE(f.DecayBox->isChecked());
    EXPECT_TRUE(f.IPBar->isHidden());
    EXPECT_EQ(shown.back(), false);
}

TEST_F(TableFormTest, LinkedToTheArrayViewPicksGoBothWays)
{
    load();
    TSectForm view;
    TTableForm f;
    view.resize(900, 300);
    view.show();
    f.show();
    f.FormShow();
    settle();

    // A row chosen in the table becomes the view's reading.
    f.StringGrid->setCurrentIndex(f.DataModel->index(11, 0));
    EXPECT_EQ(f.nSelectedData, 12);
    EXPECT_EQ(view.nD, 12);

    // A reading picked in the view is shown in the data grid.
    const tData1 &d = Vari.Data[20];
    view.PaintBoxMouseDown(tPickSender::PaintBox, Qt::LeftButton, view.GetXcoord(d.xi), view.Getycoord(d.ri));
    ASSERT_GT(view.nD, 0);
    EXPECT_EQ(f.nSelectedData, view.nD);
    EXPECT_EQ(f.StringGrid->currentIndex().row() + 1, view.nD - f.n1 + 1);

    // Its delete toggle reaches the table's row and bad count.
    const long n = view.nD;
    const std::uint8_t er = Vari.Data[n].er;
    f.DeleteReading(n);
    EXPECT_EQ(Vari.Data[n].er, toggleDelete(er));
    EXPECT_TRUE(IsBadValue(n));
}

TEST_F(TableFormTest, TheMainWindowFillsItAfterALoad)
{
    auto main = std::make_unique<TMain>();
    {
        TTableForm f;
        EXPECT_FALSE(main->aTable->isChecked());   // the mark follows the window, hidden yet
        load();
        main->AfterAnyLoad(main.get(), false);
        EXPECT_EQ(f.DataModel->rowCount(), Vari.Ndata);
        EXPECT_EQ(f.ElectrodeModel->rowCount(), Vari.nEl_all);
        EXPECT_EQ(f.CheckListBoxSp->count(), Vari.nAB);
        EXPECT_EQ(f.PageControl->currentWidget(), f.DataSheet);

        // Limits read from the settings reach the edits.
        Vari.Options.Max_Ro = 2500;
        emit views().optionsChanged();
        EXPECT_EQ(f.Max_RoEdit->text(), "2500");

        // A typed altitude is what the main window's grid rows carry next.
        ASSERT_TRUE(f.ElectrodeModel->setData(f.ElectrodeModel->index(0, 2), QStringLiteral("3.5")));
        EXPECT_EQ(main->ElectrodeGridRows()[1][2], "3.5");

        f.show();
        EXPECT_TRUE(main->aTable->isChecked());
        main->TableBtClick();
        EXPECT_FALSE(f.isVisible());
        EXPECT_FALSE(main->aTable->isChecked());
        main->TableBtClick();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(main->aTable->isChecked());
        f.close();                   // its own close button
        EXPECT_FALSE(main->aTable->isChecked());
    }
    main->TableBtClick();            // the binding goes with the window
    EXPECT_FALSE(main->aTable->isChecked());
}

} // namespace
