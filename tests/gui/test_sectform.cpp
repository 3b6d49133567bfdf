/*
 * Tests of the array view built on the global data set: each test makes a TSectForm, optionally
 * under a TMain, loads synthetic readings into Vari, paints, and then clicks at the pixels of
 * readings or calls the form's menu handlers, checking the labels, markers, flags and counts that
 * follow. The form, the globals Vari and views() and the colour scale (nFillMax_, SecColors) are
 * shared state, so the fixture resets Vari and the colour scale before and after each test.
 * Coordinates come from GetXcoord/Getycoord, and every test that clicks paints first, and paints
 * again after changing the data by hand.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <memory>

#include "datamodel/Derive.h"
#include "datamodel/NumberFormat.h"
#include "mainwindow/Main.h"
#include "platform/Prompter.h"
#include "support/synthetic.h"
#include "views/ui/SectForm.h"
#include "datamodel/Notify.h"
#include "support/main_ui.h"

namespace {

// Prompts go to the scripted prompter sp for as long as scope_ lives.
class SectFormTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        ResetColorScale();
        scope_ = std::make_unique<PrompterScope>(&sp);
    }
    // Teardown runs in reverse order of creation (form, main window, prompter scope), then resets
    // the globals so the next test starts from the defaults again.
    void TearDown() override
    {
        f.reset();
        main_.reset();
        scope_.reset();
        Vari.reset();
        ResetColorScale();
    }

    // Without withMain the form gets a null main window; the list-index query is stubbed to -1 so
    // the form never asks a real list.
    void makeForm(bool withMain = false)
    {
        if (withMain)
            main_ = std::make_unique<TMain>();
        f = std::make_unique<TSectForm>(main_.get());
        f->ListIndex = [] { return -1; };
        f->resize(900, 400);
        f->show();
        QApplication::processEvents();
    }

    // Apparent resistivity varies along the line with the sum of the A and B positions, so the map
    // has colours to show. For example, xA + xB = 0 gives rho = 100. ASSERT_TRUE here leaves only
    // this helper, not the calling test.
    static void loadWenner()
    {
        auto r = synth::wenner(24, 5, 6);
        for (auto &q : r)
            q.rho = 100 * (1 + 0.6f * std::sin((q.xA + q.xB) / 24));
        ASSERT_TRUE(synth::loadMeasured(r));
    }

    // Pixel of reading n in paint-box coordinates.
    QPoint at(long n) const
    {
        // A reading's pixel is its picket for x and its spacing level for y, in paint-box
        // coordinates.
        const tData1 &d = Vari.Data[n];
        return {f->GetXcoord(Vari.Pk[d.nPKi]), f->Getycoord(Vari.AB[d.nABi])};
    }
    // The default sender is the paint box; the Table sender makes the form take the table's
    // selection instead.
    void click(QPoint p, tPickSender s = tPickSender::PaintBox)
    {
        f->PaintBoxMouseDown(s, Qt::LeftButton, p.x(), p.y());
    }
    // FormResize first resets the view and drops any selection, so a paint() after a click loses
    // the pick.
    void paint()
    {
        f->FormResize();
        f->PaintBoxPaint();
    }

    ScriptedPrompter sp;
    std::unique_ptr<PrompterScope> scope_;
    std::unique_ptr<TMain> main_;
    std::unique_ptr<TSectForm> f;
};

} // namespace

TEST_F(SectFormTest, StateAtCreation)
{
    makeForm();
    EXPECT_EQ(SectForm, f.get());
    // 21 is halved to 11 by ColorsClick(3) below, as (21 - 1) / 2 + 1.
    EXPECT_EQ(nFillMax_, 21); // the default colours divided and made paler
    EXPECT_EQ(SecColors[1], GetIcolor(RGBcolor(0, 0, 0), RGBcolor(255, 255, 255), 3, 1));
    EXPECT_TRUE(f->KeyIso);
    EXPECT_EQ(f->Kmin, 1);
    EXPECT_EQ(f->Kmax, 1);
    EXPECT_EQ(f->windowTitle(), "Configuration of array");
    EXPECT_FALSE(f->DeleteSb->isEnabled());
    EXPECT_FALSE(f->DoubleSB->isEnabled());
    EXPECT_FALSE(f->Shape->isVisible());
    // The paint box starts right under the 22-pixel panel, so markers placed on the form are
    // offset by PaintBox->y() from paint-box pixels.
    EXPECT_EQ(f->Panel->height(), 22);
    EXPECT_EQ(f->PaintBox->y(), 22);
    EXPECT_EQ(f->RemoveDoubleM->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_EQ(f->DeleteM->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(f->CopyImage1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    EXPECT_TRUE(f->Shownames1->isChecked());
    EXPECT_TRUE(f->Observed1->isChecked());
    EXPECT_EQ(f->ElectrodesLabel[1]->text(), "A ");
    EXPECT_EQ(f->ElectrodesLabel[4]->text(), "N");
}

TEST_F(SectFormTest, MeasuredDataShowsTheMapAndAClickSelectsAReading)
{
    makeForm();
    loadWenner();
    paint();
    EXPECT_EQ(f->windowTitle(), "Data and quadripoles configuration");
    EXPECT_FALSE(f->keyInit);
    ASSERT_GT(f->nl_rok, 1);
    const QImage legend = f->BackGroundColor.copy();

    const long n = 9;
    click(at(n));
    EXPECT_EQ(f->nD, n);
    EXPECT_EQ(f->nD_p->text(), "N=9");
    // The pick's texts carry one extra figure.
    EXPECT_EQ(f->Roa_P->text(), QString::fromLatin1(RealToStrFig(Vari.Data[n].Rho_A, 1)) + " (q=0)");
    EXPECT_TRUE(f->RX_P->text().startsWith("X=" + QString::fromLatin1(RealToStrFig(Vari.Pk[Vari.Data[n].nPKi], 1))));
    EXPECT_EQ(Vari.Add_figure, 0);
    EXPECT_TRUE(f->DeleteSb->isEnabled());
    ASSERT_TRUE(f->Shape->isVisible());
    // Shape lives on the form, not the paint box, hence the added offset of the paint box top.
    EXPECT_EQ(f->Shape->geometry().center(), at(n) + QPoint(0, f->PaintBox->y()));
    // The marks of A, B, M, N stand on the electrodes' columns.
    const float xs[5] = {0, Vari.Data[n].xA, Vari.Data[n].xB, Vari.Data[n].xM, Vari.Data[n].xN};
    for (int e = 1; e <= 4; ++e) {
        ASSERT_TRUE(f->Electrodes[e]->isVisible()) << e;
        // Each electrode mark is 11 px wide and centred on its column: the column x minus 5 (11 /
        // 2 in integers) minus 1.
        EXPECT_EQ(f->Electrodes[e]->x(), f->GetXcoord(xs[e]) - 11 / 2 - 1) << e;
    }
    if (const char *dir = std::getenv("TOLVANE_SHOTS"))
        f->Screenshot().save(QString::fromLocal8Bit(dir) + "/sectform.png");

    // A reset drops the selection; the rebuilt legend keeps its labels.
    f->FormResize();
    EXPECT_EQ(f->nD, 0);
    EXPECT_FALSE(f->Shape->isVisible());
    EXPECT_TRUE(f->nD_p->text().isEmpty());
    // keyInit forces the map and legend to be rebuilt on this paint, and the rebuilt legend must
    // equal the one saved before.
    f->keyInit = true;
    f->PaintBoxPaint();
    EXPECT_TRUE(f->BackGroundColor == legend);
}

TEST_F(SectFormTest, DeleteTogglesTheReadingAndTheBadCountFollows)
{
    makeForm(true);
    loadWenner();
    paint();
    const long n = 5;
    const long bad0 = Vari.NBadData;
    const auto er0 = Vari.Data[n].er;
    click(at(n));
    ASSERT_EQ(f->nD, n);

    f->DeleteMClick();
    // XOR with 253 toggles the deleted state, so a second Delete restores er0 exactly.
    EXPECT_EQ(Vari.Data[n].er, er0 ^ 253);
    EXPECT_EQ(Vari.NBadData, bad0 + 1);
    EXPECT_EQ(ui<QLabel>(*main_, "NbadL")->text(), QString::number(bad0 + 1));
    EXPECT_FALSE(f->Shape->isVisible());
    EXPECT_EQ(f->nD, n); // still selected: Delete again restores it

    f->DeleteMClick();
    EXPECT_EQ(Vari.Data[n].er, er0);
    EXPECT_EQ(Vari.NBadData, bad0);
    EXPECT_EQ(ui<QLabel>(*main_, "NbadL")->text(), QString::number(bad0));

    // The colour commands of the "Contours" menu reach the view.
    EXPECT_TRUE(TMain::isAvailable(main_->Increase1));
    // Going through the main window: 21 colours become (21 - 1) / 2 + 1 = 11.
    main_->ColorsClick(3);
    EXPECT_EQ(nFillMax_, 11);
    views().Kmax = 2;   // the shared colour-range factor, taken at the next paint
    paint();
    EXPECT_EQ(f->Kmax, 2);
    views().Kmax = 1;
}

TEST_F(SectFormTest, ClickInTheElectrodeStripPicksNoReading)
{
    makeForm();
    loadWenner();
    paint();
    click(at(3));
    ASSERT_GT(f->nD, 0);
    const float x = Vari.El_All[4];
    // One pixel right of electrode 4 and one below the zero-spacing row lands in the electrode
    // strip, where no reading lies.
    click({f->GetXcoord(x) + 1, f->Getycoord(0) + 1});
    EXPECT_EQ(f->nD, 0);
    EXPECT_EQ(f->nD_p->text(), "---");
    EXPECT_EQ(f->El_P->text(), "- - - -");
    EXPECT_EQ(f->Roa_P->text(), "---");
    EXPECT_FALSE(f->DeleteSb->isEnabled());
    ASSERT_TRUE(f->Shape->isVisible());
    EXPECT_EQ(f->Shape->geometry().center().x(), f->GetXcoord(x));
    for (int e = 1; e <= 4; ++e)
        EXPECT_FALSE(f->Electrodes[e]->isVisible());
}

// Two spacing entries of equal AB (different MN) share one row.
TEST_F(SectFormTest, CoincidentRowsDecideByTheSideOfTheClick)
{
    makeForm();
    for (bool laterFirst : {false, true}) {
        SCOPED_TRACE(laterFirst);
        Vari.reset();
        Vari.Status = 3.5f;
        Vari.nAB = 4;
        // Entries 2 and 3 both have AB = 4 (MN 1 and 2), so levels 2 and 3 draw on one row.
        const float ab[] = {2, 4, 4, 8}, mn[] = {1, 1, 2, 1};
        for (int i = 1; i <= 4; ++i) {
            Vari.AB[i] = ab[i - 1];
            Vari.MN[i] = mn[i - 1];
        }
        Vari.nVES = 2;
        Vari.Pk[1] = 10;
        Vari.Pk[2] = 20;
        Vari.nEl_all = 4;
        for (int i = 1; i <= 4; ++i)
            Vari.El_All[i] = 10.0f * (i - 1);
        Vari.Ndata = 4;
        Vari.Data.resize(4);
        // Readings 1 and 2 sit at picket 1 on levels 2 and 3, swapped when laterFirst is set. So
        // "earlier" is the reading on level 2: index 1 without the swap, index 2 with it.
        const int levels[4] = {laterFirst ? 3 : 2, laterFirst ? 2 : 3, 1, 4};
        const int pickets[4] = {1, 1, 1, 2};
        for (int i = 1; i <= 4; ++i) {
            Vari.Data[i].nABi = levels[i - 1];
            Vari.Data[i].nPKi = pickets[i - 1];
            Vari.Data[i].Rho_A = 50;
        }
        // The map is off only for this paint and is back on before the clicks.
        views().MapOn = false;
        paint();
        views().MapOn = true;
        const int x = f->GetXcoord(10), y = f->Getycoord(4);
        const int top = f->PaintBox->y();
        const long earlier = laterFirst ? 2 : 1, later = laterFirst ? 1 : 2;

        click({x, y - 1}); // on or above the row: the earlier entry
        EXPECT_EQ(f->nD, earlier);
        EXPECT_EQ(f->Shape->geometry().center(), QPoint(x, y + top));
        if (!laterFirst) {
            // Below the shared row the level-3 reading wins, and its marker is drawn one pixel
            // right and down so both can be told apart.
            click({x, y + 2}); // below it: the later entry, marker shifted
            EXPECT_EQ(f->nD, later);
            EXPECT_EQ(f->Shape->geometry().center(), QPoint(x + 1, y + 1 + top));
        }
    }
}

TEST_F(SectFormTest, TablePicksUseTheTableReadingAndDoNotCallBack)
{
    makeForm();
    loadWenner();
    paint();
    // A reference, so the assignments below change the shared selection directly.
    long &tableSel = views().SelectedReading;   // the selection the table shares
    tableSel = 0;
    int callbacks = 0;
    long lastShown = 0;
    QObject receiver;
    QObject::connect(&views(), &DataSetViews::readingPicked, &receiver, [&](long n) {
        ++callbacks;
        lastShown = n;
    });

    // A paint-box pick writes the shared selection and emits readingPicked once.
    click(at(12));
    EXPECT_EQ(f->nD, 12);
    EXPECT_EQ(tableSel, 12);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(lastShown, 12);

    // A pick sent as Table takes nD from the shared selection and emits no readingPicked, so the
    // count stays at 1.
    tableSel = 4; // chosen in the table; the pixel passed is that reading's
    click(at(4), tPickSender::Table);
    EXPECT_EQ(f->nD, 4);
    EXPECT_EQ(callbacks, 1);

    int steps = 0;
    QObject::connect(&views(), &DataSetViews::wheelStep, &receiver, [&](int s) { steps += s; });
    // Each down notch (-120) adds one step and each up notch takes one away: +1 +1 -1 = 1.
    QWheelEvent down(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.get(), &down);
    QApplication::sendEvent(f.get(), &down);
    QWheelEvent up(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.get(), &up);
    EXPECT_EQ(steps, 1);
}

TEST_F(SectFormTest, ColourCommands)
{
    makeForm();
    loadWenner();
    paint();
    ASSERT_EQ(nFillMax_, 21);
    // ChangeColors(2) doubles the intervals: (21 - 1) * 2 + 1 = 41, then 81.
    f->ChangeColors(2);
    EXPECT_EQ(nFillMax_, 41);
    EXPECT_TRUE(f->keyInit); // the map and legend are rebuilt
    f->ChangeColors(2);
    EXPECT_EQ(nFillMax_, 81);
    f->ChangeColors(2); // refused above 51 colours
    EXPECT_EQ(nFillMax_, 81);
    // ChangeColors(3) halves them: (81 - 1) / 2 + 1 = 41. ChangeColors(1) then goes straight to 11
    // rather than halving.
    f->ChangeColors(3);
    EXPECT_EQ(nFillMax_, 41);
    f->ChangeColors(1);
    EXPECT_EQ(nFillMax_, 11);
    EXPECT_EQ(SecColors[10], RGBcolor(255, 0, 0));
    // Command 4 makes the palette paler: the last colour goes from pure red to (255, 85, 85).
    f->ChangeColors(4);
    EXPECT_EQ(SecColors[10], RGBcolor(255, 85, 85));
    f->PaintBoxPaint();
    EXPECT_LE(f->nl_rok, 10);
}

TEST_F(SectFormTest, RemoveDoublePointsMarksRepeatedEntriesDeleted)
{
    makeForm();
    auto r = synth::wenner(12, 5, 2);
    ASSERT_TRUE(synth::loadMeasured(r));
    ASSERT_TRUE(synth::appendMeasured(r));
    ASSERT_EQ(Vari.nFiles, 2);
    // Status 2 gives the title "Configuration of array", where the measured data above gave "Data
    // and quadripoles configuration".
    Vari.Status = 2;
    Vari.nLastFiles = 1;
    // The second file starts at nData1. Its first two readings are marked repeated, and every
    // other reading has no value, so CalcBadPoints counts none of them as bad.
    const long first2 = Vari.DataList[2].nData1;
    Vari.Data[first2].er = erRepeat;
    Vari.Data[first2 + 1].er = erRepeat;
    Vari.nDouble = 2;
    for (long i = 1; i <= Vari.Ndata; ++i)
        if (i < first2 || i > first2 + 1)
            Vari.Data[i].er = erNoValue;
    CalcBadPoints();
    EXPECT_EQ(Vari.NBadData, 0);
    paint();
    EXPECT_TRUE(f->RemoveDoubleM->isEnabled());
    EXPECT_TRUE(f->DoubleSB->isEnabled());
    EXPECT_EQ(f->windowTitle(), "Configuration of array");

    // Removing doubles turns the repeated entries into er = 3, which does count as bad: NBadData
    // becomes 2 and nDouble drops to 0.
    f->DoubleClick();
    EXPECT_EQ(Vari.Data[first2].er, 3);
    EXPECT_EQ(Vari.Data[first2 + 1].er, 3);
    EXPECT_EQ(Vari.nDouble, 0);
    EXPECT_EQ(Vari.NBadData, 2);
    EXPECT_EQ(Vari.IndexList, 1);
    // The delete toggle turns such an entry back into a repeated one.
    EXPECT_EQ(toggleDelete(Vari.Data[first2].er), erRepeat);
}

TEST_F(SectFormTest, CopyImagePutsThePlotOnTheClipboard)
{
    makeForm();
    loadWenner();
    paint();
    f->CopyImage1Click();
    const QImage img = QApplication::clipboard()->image();
    EXPECT_EQ(img.size(), f->PaintBox->size());
}

TEST_F(SectFormTest, ShowItemsFollowTheKindOfData)
{
    makeForm();
    // Voltage, Current and Accuracy are enabled only for Status 3.5 data and disabled for Status 2
    // and 5.
    const struct { float status; bool vi, acc; } cases[] = {{3.5f, true, true}, {2, false, false}, {5, false, false}};
    for (auto c : cases) {
        Vari.Status = c.status;
        f->Show1Click();
        EXPECT_EQ(f->Voltage1->isEnabled(), c.vi) << c.status;
        EXPECT_EQ(f->Current1->isEnabled(), c.vi) << c.status;
        EXPECT_EQ(f->Accuracy1->isEnabled(), c.acc) << c.status;
    }
    // Choosing an item resets the view.
    f->keyInit = false;
    f->nD = 3;
    f->Voltage1->setEnabled(true);
    f->Voltage1->trigger();
    EXPECT_TRUE(f->keyInit);
    EXPECT_EQ(f->nD, 0);
}
