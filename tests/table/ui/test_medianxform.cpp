// The resistivity filter window on small subsets: its sections and charts
// after opening and after "Smooth", hiding and showing the effects, the
// segment boundaries picked on the sections, closing and reopening, the
// replacement of the readings' resistivities, its settings, its room on a
// small screen and the dialogs opened from it.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QToolBar>
#include <QValueAxis>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/Notify.h"
#include "datamodel/SettingsSections.h"
#include "platform/IniFile.h"
#include "platform/Prompter.h"
#include "support/median_launch.h"
#include "support/pictures.h"
#include "support/screen_child.h"
#include "support/settle.h"
#include "support/synthetic.h"
#include "table/ui/medianXform.h"
#include "ui/GuiPrompter.h"
#include "ui/WindowPlace.h"
#include "views/SectionOptions.h"
#include "views/ui/GraphForm.h"
#include "views/ui/LevelsForm.h"
#include "views/ui/SectionOptionDlg.h"

namespace {

// A Schlumberger line of 40 electrodes 2 m apart with MN lengths 2 and 4,
// a resistivity varying along the profile and with depth, and a current
// electrode at x = 30 that raises every reading it feeds by 30 %.
void loadSchlumberger()
{
    // Two generated Schlumberger sets are joined into one list before any resistivity is assigned,
    // so the one formula below covers both sets.
    auto r = synth::schlumberger(40, 2, 1, 6);
    auto r2 = synth::schlumberger(40, 2, 2, 5);
    r.insert(r.end(), r2.begin(), r2.end());
    for (auto &q : r) {
        // The position x is the MN midpoint and ab is half the AB distance; for example, xA = 0
        // and xB = 20 give ab = 10, which scales rho by 1 + 10/40 = 1.25.
        const float x = (q.xM + q.xN) / 2, ab = (q.xB - q.xA) / 2;
        q.rho = 100 * (1 + 0.4f * std::sin(x / 9)) * (1 + ab / 40);
        // The 0.01 tolerance compares float electrode positions. Any reading whose A or B sits at
        // 30 gets the 1.3 factor, which later checks find as 100 ln 1.3 ≈ 26 on the A and B
        // curves.
        if (std::fabs(q.xA - 30) < 0.01f || std::fabs(q.xB - 30) < 0.01f)
            q.rho *= 1.3f;
    }
    // An ASSERT inside a void helper ends only this helper on failure; the calling test then goes
    // on and fails on its own checks.
    ASSERT_TRUE(synth::loadMeasured(r, 3.5f));
}

void loadDipoleDipole()
{
    auto r = synth::dipoleDipole(30, 2, 2, 4);
    for (auto &q : r)
        q.rho = 50 * (1 + 0.3f * std::cos((q.xA + q.xN) / 14));
    ASSERT_TRUE(synth::loadMeasured(r, 3.5f));
}

class MedianXformTest : public ::testing::Test
{
protected:
    // Each test starts from the same globals: an empty data set, default section options, the
    // "Mean" 1D method and a 1D window of 15.
    void SetUp() override
    {
        Vari.reset();
        resetSectionOptions();
        Key1D = mean1d;
        WindowWidth1d = 15;
        // The global effect chart is made here, not by the window. Later tests show it outliving a
        // close of the window, so the fixture deletes it itself in TearDown.
        GraphForm = new TGraphForm;
        w = std::make_unique<TmedianXform>();
        // This size only holds until an opening; an opened window is maximised.
        w->resize(1200, 800);
    }
    void TearDown() override
    {
        // The window is released before the global chart is deleted, and both chart globals are
        // then set to null so no later test sees a stale pointer. GraphSform is only cleared here,
        // never deleted.
        w.reset();
        delete GraphForm;
        GraphForm = nullptr;
        GraphSform = nullptr;
        // These restore the same values as SetUp, so a test that changes the method or the window
        // width leaves nothing for the next test.
        Key1D = mean1d;
        WindowWidth1d = 15;
        Vari.reset();
        resetSectionOptions();
    }

    // Opening uses data index 0 and the name "line1". The first section and its action take that
    // name as their title and text.
    void open(tArrayType mode = schlumb)
    {
        // The mode defaults to Schlumberger; the dipole-dipole test passes its own mode.
        medianlaunch::prepare(*w, 0, mode, QStringLiteral("line1"));
        settle();
    }
    // Section indices used by the tests start at 1: 1 to 3 after an opening, 4 to 6 after
    // "Smooth", and up to 8 in all.
    TPseudoMForm *section(int i) const { return w->Pseudos[i]; }
    // This reads the unscaled grid of a section at picket p and level s, both counted from 1. The
    // checks treat a value of 0 or less as an empty cell.
    float raw(int i, long p, long s) const { return (*section(i)->ProfS_Raw)(p, s); }
    QStringList seriesNames(const TGraphForm *g) const
    {
        QStringList out;
        // Channels run from 1 to nLines. A channel that is not on the chart becomes "(off)", so
        // each name keeps its position in the list.
        for (int k = 1; k <= w->Channels.nLines; ++k)
            out << (g->OnChart(k) ? g->Serie[k]->name() : QStringLiteral("(off)"));
        return out;
    }
    // The section's picture as shown (boundary lines included).
    QImage shown(int i) const { return section(i)->PaintBox->grab().toImage(); }
    // Pixels of column x in the plot area that are black.
    int blackInColumn(const QImage &img, int x) const
    {
        // Only exact black pixels count. The boundary checks call a column a drawn line when more
        // than half its height is black, and call it empty when less than a quarter is.
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            n += img.pixel(x, y) == qRgb(0, 0, 0);
        return n;
    }

    // sp is declared before scope, so it is built first and destroyed after the scope that
    // installs it. w is declared last and so is destroyed first.
    ScriptedPrompter sp;
    PrompterScope scope{&sp};
    std::unique_ptr<TmedianXform> w;
};

} // namespace

TEST_F(MedianXformTest, ControlsCarryTheirCaptionsHintsAndRanges)
{
    EXPECT_EQ(w->windowTitle(), "Resistivity filtering");
    EXPECT_EQ(w->ActionOption->text(), "&Options");
    EXPECT_EQ(w->ActionClose->text(), "&Close");
    // The toolbar order puts each chart's action after its own sections: P&C effects after
    // sections 1 and 2, and Smoothed P&C after sections 3 and 4.
    const QList<QAction *> row2 = w->ToolBar2->actions();
    const QList<QAction *> order{w->Action1, w->Action2,     w->Action_Graph, w->Action3, w->Action4,
                                 w->Action_GraphS, w->Action5, w->Action6, w->Action7};
    EXPECT_EQ(row2, order);
    // Before any opening, every section and chart action is hidden.
    for (QAction *a : order)
        EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
    // Each section action carries its own index 1 to 7 as data.
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(w->Actions[i]->data().toInt(), i);

    ASSERT_EQ(w->PageControl->count(), 3);
    EXPECT_EQ(w->PageControl->tabText(0), "Decomposition");
    EXPECT_EQ(w->PageControl->tabText(1), " Smoothing and reconstruction  ");
    EXPECT_EQ(w->PageControl->tabText(2), "Saving");
    ASSERT_EQ(w->PageControl2->count(), 3);
    EXPECT_EQ(w->PageControl2->tabText(0), "C-effect");
    EXPECT_EQ(w->PageControl2->tabText(1), "P-effect");
    EXPECT_EQ(w->PageControl2->tabText(2), "Residual");

    EXPECT_EQ(w->RadioGroupAvr->title(), "1D part calculation");
    EXPECT_EQ(w->RadioGroupAvr->Item(0)->text(), "Median");
    EXPECT_EQ(w->RadioGroupAvr->Item(1)->text(), "Mean");
    EXPECT_EQ(w->RadioGroupAvr->Item(2)->text(), "Mean in window");
    EXPECT_EQ(w->AreaGroupR->title(), "Area");
    EXPECT_EQ(w->AreaGroupR->Item(0)->text(), "Rectangle");
    EXPECT_EQ(w->AreaGroupR->Item(1)->text(), "Cross");
    for (TMedianChoiceGroup *g : {w->MethodGroupC, w->MethodGroupP, w->MethodGroupR}) {
        EXPECT_EQ(g->Item(0)->text(), "Median");
        EXPECT_EQ(g->Item(1)->text(), "Mean");
    }

    struct Button
    {
        QPushButton *b;
        const char *text, *hint;
        bool enabled;
    };
    // "New 1D" and the replacement button start disabled; later tests show "Smooth" enabling them.
    const Button buttons[] = {
        {w->ButtonPeff, "Find P&&C again", "", true},
        {w->Go_, "Go", "Make decomposition for new 1D paramert", true},
        {w->BitBtn2, "Smooth", "Smoothing and reconstruction", true},
        {w->Go_1D, "New 1D", "Decomposition for 1D part for smoothed data", false},
        {w->SaveBitBtn, "Replace original data by smoothed ", "", false},
    };
    for (const Button &b : buttons) {
        EXPECT_EQ(b.b->text(), b.text);
        EXPECT_EQ(b.b->toolTip(), b.hint) << b.text;
        EXPECT_EQ(b.b->isEnabled(), b.enabled) << b.text;
    }

    struct Bar
    {
        QSlider *s;
        int lo, hi;
        Qt::Orientation o;
    };
    const Bar bars[] = {{w->TrackBarAvr, 5, 60, Qt::Horizontal}, {w->TrackBarC, 3, 13, Qt::Horizontal},
                        {w->TrackBarP, 3, 13, Qt::Horizontal},   {w->TrackBarX, 3, 11, Qt::Horizontal},
                        {w->TrackBarY, 1, 9, Qt::Vertical}};
    for (const Bar &b : bars) {
        EXPECT_EQ(b.s->minimum(), b.lo) << b.s->objectName().toStdString();
        EXPECT_EQ(b.s->maximum(), b.hi) << b.s->objectName().toStdString();
        EXPECT_EQ(b.s->orientation(), b.o) << b.s->objectName().toStdString();
    }
    // The design texts of the labels, then the texts a move gives.
    EXPECT_EQ(w->LabelAvr->text(), "Window with =  15");
    EXPECT_EQ(w->LabelWC->text(), "Window width =  5");
    EXPECT_EQ(w->LabelWP->text(), "Window with =  5");
    EXPECT_EQ(w->LabelRw->text(), "dX=5;   dY=1");
    // Moving the 1D bar also writes the global WindowWidth1d, checked just below.
    w->TrackBarAvr->setValue(21);
    w->TrackBarC->setValue(9);
    w->TrackBarP->setValue(11);
    w->TrackBarX->setValue(7);
    w->TrackBarY->setValue(3);
    EXPECT_EQ(w->LabelAvr->text(), " Window with =  21");
    EXPECT_EQ(WindowWidth1d, 21);
    EXPECT_EQ(w->LabelWC->text(), " Window with =  9");
    EXPECT_EQ(w->LabelWP->text(), " Window with =  11");
    EXPECT_EQ(w->LabelRw->text(), "dX=7;  dY=3");

    // The window bar is enabled only for "Mean in window".
    const tKey1D keys[3] = {median1D, mean1d, meanwindow};
    // The order 2, 0, 1 makes each click a change of selection and ends on "Mean", the value the
    // fixture sets.
    for (int i : {2, 0, 1}) {
        w->RadioGroupAvr->Item(i)->click();
        EXPECT_EQ(Key1D, keys[i]);
        EXPECT_EQ(w->TrackBarAvr->isEnabled(), i == 2);
        EXPECT_EQ(w->LabelAvr->isEnabled(), i == 2);
    }
}

TEST_F(MedianXformTest, OpeningShowsTheDataTheOneDPartAndTheResidualWithTheEffectChart)
{
    loadSchlumberger();
    open();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    // An opening makes three sections: the data, the 1D part and the residual.
    ASSERT_EQ(w->nWindows, 3);
    EXPECT_EQ(section(1)->windowTitle(), "line1");
    EXPECT_EQ(section(2)->windowTitle(), "1D-part");
    EXPECT_EQ(section(3)->windowTitle(), "line1 - 1D-part - P&C effects");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(section(i)->parentWidget(), w->Panel) << i;
        EXPECT_TRUE(section(i)->isVisible()) << i;
        EXPECT_TRUE(w->Actions[i]->isVisible());
        EXPECT_TRUE(w->Actions[i]->isChecked());
    }
    EXPECT_EQ(w->Action1->text(), "line1");
    EXPECT_EQ(w->Action2->text(), "1D-part");
    EXPECT_EQ(w->Action3->text(), "Difference");
    EXPECT_EQ(section(3)->PaintBox->toolTip(), "line1-1D-part");
    EXPECT_FALSE(w->Action4->isVisible());
    // The data and the 1D part use a log colour scale. The residual does not, because it holds
    // signed values (its MinR is below 0 in a later test).
    EXPECT_TRUE(section(1)->KeyLogR);
    EXPECT_TRUE(section(2)->KeyLogR);
    EXPECT_FALSE(section(3)->KeyLogR);
    // The sections stack top to bottom, the effect chart under them.
    EXPECT_LT(section(1)->y(), section(2)->y());
    EXPECT_LT(section(2)->y(), section(3)->y());
    ASSERT_NE(GraphForm, nullptr);
    EXPECT_EQ(GraphForm->parentWidget(), w->Panel);
    EXPECT_GT(GraphForm->y(), section(3)->y());
    EXPECT_TRUE(GraphForm->isVisible());
    EXPECT_EQ(GraphForm->Tag, 20);
    EXPECT_TRUE(w->Action_Graph->isVisible());
    EXPECT_TRUE(w->Action_Graph->isChecked());
    // In Qt action text, "&&" stands for one literal ampersand.
    EXPECT_EQ(w->Action_Graph->text(), "P&&C effects");   // shown as "P&C effects"
    EXPECT_FALSE(w->Action_GraphS->isVisible());
    EXPECT_TRUE(w->ActionPeff->isChecked());
    EXPECT_EQ(w->PageControl->currentWidget(), w->TabDecomposition);
    EXPECT_EQ(SegmentFilterLink, w.get());

    // Schlumberger: two dipole channels and the current electrodes.
    EXPECT_EQ(seriesNames(GraphForm), QStringList({"dipole 2", "dipole 4", "A", "B"}));
    EXPECT_TRUE(w->PageControl2->isTabVisible(0));   // "C-effect"
    EXPECT_TRUE(w->PageControl2->isTabVisible(1));   // "P-effect"
    // The electrode at x = 30 stands out on the A and B curves.
    for (int k : {3, 4}) {
        const QList<QPointF> pts = GraphForm->Serie[k]->points();
        ASSERT_GT(pts.size(), 5) << k;
        // at30 takes the point at x = 30; other takes the largest absolute value elsewhere on the
        // curve.
        float at30 = 0, other = 0;
        for (const QPointF &p : pts) {
            if (std::fabs(p.x() - 30) < 0.01)
                at30 = static_cast<float>(p.y());
            else
                other = std::max(other, static_cast<float>(std::fabs(p.y())));
        }
        // The threshold of 15 sits well under the expected 26, and the spike must also be more
        // than twice any other point.
        EXPECT_GT(at30, 15) << k;          // 100 ln 1.3 = 26
        EXPECT_GT(at30, 2 * other) << k;
    }

    // "Find P&C again" goes on from the residual: the spike stays found.
    w->ButtonPeff->click();
    EXPECT_TRUE(w->ActionPeff->isChecked());
    EXPECT_EQ(section(3)->windowTitle(), "line1 - 1D-part - P&C effects");
    bool spike = false;
    for (const QPointF &p : GraphForm->Serie[3]->points())
        spike = spike || (std::fabs(p.x() - 30) < 0.01 && p.y() > 15);
    EXPECT_TRUE(spike);

    // One segment: every valid cell of a level has one 1D value.
    for (long s = 1; s <= section(1)->nABsect; ++s) {
        float v = 0;
        for (long p = 1; p <= section(1)->nVESsect; ++p)
            if (raw(1, p, s) > 0) {
                if (v == 0)
                    v = raw(2, p, s);
                EXPECT_FLOAT_EQ(raw(2, p, s), v) << p << " " << s;
            }
        EXPECT_GT(v, 0) << s;
    }
}

TEST_F(MedianXformTest, DipoleDipoleHasDoubledDipoleChannelsAndNoElectrodeTab)
{
    loadDipoleDipole();
    open(dipole_dipole);
    ASSERT_EQ(w->nWindows, 3);
    // Dipole-dipole gives each dipole channel twice and no A or B channel.
    EXPECT_EQ(seriesNames(GraphForm), QStringList({"dipole 2", "dipole 4", "dipole 2", "dipole 4"}));
    // With no electrode channels, the C-effect tab is hidden and the P-effect tab becomes current.
    EXPECT_FALSE(w->PageControl2->isTabVisible(0));   // no electrode channels
    EXPECT_TRUE(w->PageControl2->isTabVisible(1));
    EXPECT_EQ(w->PageControl2->currentIndex(), 1);
}

TEST_F(MedianXformTest, SmoothAddsTheRebuiltSectionsAndTheSmoothedChartOnce)
{
    loadSchlumberger();
    open();
    w->BitBtn2->click();
    settle();
    // "Smooth" adds sections 4 to 6 to the right-hand panel, Panel1.
    ASSERT_EQ(w->nWindows, 6);
    const char *titles[] = {"Smoothed", "Smoothed R", "Removed part"};
    for (int i = 4; i <= 6; ++i) {
        EXPECT_EQ(section(i)->windowTitle(), titles[i - 4]);
        EXPECT_EQ(w->Actions[i]->text(), titles[i - 4]);
        EXPECT_TRUE(w->Actions[i]->isVisible());
        EXPECT_EQ(section(i)->parentWidget(), w->Panel1) << i;
        EXPECT_TRUE(section(i)->isVisible()) << i;
    }
    EXPECT_TRUE(section(4)->KeyLogR);
    EXPECT_FALSE(section(5)->KeyLogR);
    ASSERT_NE(GraphSform, nullptr);
    EXPECT_EQ(GraphSform->parentWidget(), w->Panel1);
    EXPECT_GT(GraphSform->y(), section(6)->y());
    EXPECT_EQ(GraphSform->Tag, 22);
    EXPECT_EQ(GraphSform->windowTitle(), "Smoothed P&C");
    EXPECT_TRUE(w->Action_GraphS->isVisible());
    EXPECT_TRUE(w->Action_GraphS->isChecked());
    EXPECT_EQ(w->Action_GraphS->text(), "Smoothed P&&C");
    // The smoothed chart copies the channel layout and a fixed left axis from the effect chart, so
    // both charts share one scale.
    EXPECT_EQ(seriesNames(GraphSform), seriesNames(GraphForm));
    EXPECT_FALSE(GraphSform->LeftAutomatic());
    EXPECT_DOUBLE_EQ(GraphSform->AxisY->min(), GraphForm->AxisY->min());
    EXPECT_DOUBLE_EQ(GraphSform->AxisY->max(), GraphForm->AxisY->max());
    EXPECT_TRUE(w->Go_1D->isEnabled());
    EXPECT_TRUE(w->SaveBitBtn->isEnabled());
    // Two columns: the data side left, the smoothed side right.
    EXPECT_LT(section(1)->mapTo(w.get(), QPoint(0, 0)).x(), section(4)->mapTo(w.get(), QPoint(0, 0)).x());
    EXPECT_GT(GraphSform->Serie[3]->points().size(), 5);

    // The rebuilt section and the removed part agree with the data.
    int cells = 0;
    for (long p = 1; p <= section(1)->nVESsect; ++p)
        for (long s = 1; s <= section(1)->nABsect; ++s)
            if (raw(1, p, s) > 0) {
                ++cells;
                ASSERT_GT(raw(4, p, s), 0);
                // The removed part is 100 times the log ratio of data to rebuilt section; for
                // example, a data value of 130 against a rebuilt value of 100 gives 26.2.
                EXPECT_NEAR(raw(6, p, s), 100 * std::log(raw(1, p, s) / raw(4, p, s)), 1e-2);
            }
    EXPECT_GT(cells, 100);

    // The median along the A curve leaves the one electrode's spike out of
    // the smoothed curve, so the removed part holds it: 100 ln 1.3 = 26 at
    // every cell that electrode fed.
    for (const QPointF &p : GraphSform->Serie[3]->points())
        if (std::fabs(p.x() - 30) < 0.01) {
            EXPECT_LT(std::fabs(p.y()), 5);
        }
    int fed = 0;
    for (long p = 1; p <= section(1)->nVESsect; ++p)
        for (long s = 1; s <= section(1)->nABsect; ++s) {
            // DataNumb maps a cell to its reading in Vari.Data; 0 or less means no reading, and
            // such cells are skipped.
            const long n = (*w->DataNumb)(p, s);
            if (n <= 0 || raw(1, p, s) <= 0)
                continue;
            const tData1 &d = Vari.Data[n];
            const bool at30 = std::fabs(d.xA - 30) < 0.01f || std::fabs(d.xB - 30) < 0.01f;
            if (at30) {
                ++fed;
                // The allowed band of ±6 around 26.2 leaves room for what the filtering itself
                // removes.
                EXPECT_NEAR(raw(6, p, s), 26.2, 6) << p << " " << s;
            }
        }
    EXPECT_GT(fed, 5);

    const QImage shot = w->grab().toImage();
    EXPECT_TRUE(savePicture(shot, "median_filter_smoothed.png"));

    // Again with other widths: the same sections and chart, other values.
    TGraphForm *chart = GraphSform;
    const float before = raw(5, 10, 2);
    w->TrackBarX->setValue(11);
    w->TrackBarY->setValue(3);
    w->BitBtn2->click();
    EXPECT_EQ(w->nWindows, 6);
    EXPECT_EQ(GraphSform, chart);
    EXPECT_FALSE(w->Action7->isVisible());
    // Cell (10, 2) of "Smoothed R" must change with the new widths.
    EXPECT_NE(raw(5, 10, 2), before);
}

TEST_F(MedianXformTest, HidingTheEffectChartShowsThePlainAnomalyAndSmoothDoesNothing)
{
    loadSchlumberger();
    open();
    // Hiding the effect chart also turns the effect search off, and the residual title loses its
    // "P&C effects" suffix.
    w->Action_Graph->trigger();
    EXPECT_FALSE(w->Action_Graph->isChecked());
    EXPECT_FALSE(GraphForm->isVisible());
    EXPECT_FALSE(w->ActionPeff->isChecked());
    EXPECT_EQ(section(3)->windowTitle(), "line1 - 1D-part");
    // Without effects, the residual is the plain log anomaly of the data against the 1D part.
    // Cells with no data hold EmptyAnomaly.
    for (long p = 1; p <= section(1)->nVESsect; ++p)
        for (long s = 1; s <= section(1)->nABsect; ++s)
            if (raw(1, p, s) > 0)
                EXPECT_NEAR(raw(3, p, s), 100 * std::log(raw(1, p, s) / raw(2, p, s)), 1e-3);
            else
                EXPECT_EQ(raw(3, p, s), EmptyAnomaly);
    // "Smooth" adds nothing while the effects are off, and replacement stays unavailable.
    w->BitBtn2->click();
    EXPECT_EQ(w->nWindows, 3);
    EXPECT_FALSE(w->SaveBitBtn->isEnabled());

    // Shown again: the effects are found anew.
    w->Action_Graph->trigger();
    EXPECT_TRUE(w->Action_Graph->isChecked());
    EXPECT_TRUE(GraphForm->isVisible());
    EXPECT_EQ(GraphForm->parentWidget(), w->Panel);
    EXPECT_EQ(section(3)->windowTitle(), "line1 - 1D-part - P&C effects");

    // Closed by its own close button the chart hides; the effects stay.
    GraphForm->close();
    EXPECT_FALSE(GraphForm->isVisible());
    EXPECT_TRUE(w->Action_Graph->isChecked());
    EXPECT_TRUE(w->ActionPeff->isChecked());
    w->BitBtn2->click();
    EXPECT_EQ(w->nWindows, 6);
}

TEST_F(MedianXformTest, AClickOnTheDataSectionSetsABoundaryAndAnotherRemovesIt)
{
    loadSchlumberger();
    open();
    TPseudoMForm *s1 = section(1);
    const long n = s1->nVESsect;
    ASSERT_GT(n, 20);
    // c is the middle picket. x is the column halfway between pickets c-1 and c, and a click there
    // must put the boundary at picket c (iAvr[1] == c).
    const int c = static_cast<int>(n / 2);
    // A column inside the interval that ends at picket c.
    const int x = (s1->GetXcoord(s1->Pksect[c - 1]) + s1->GetXcoord(s1->Pksect[c])) / 2;
    const int line = s1->GetXcoord(s1->Pksect[c]);
    const int y = s1->PaintBox->height() / 2;
    // Before the click, the column at picket c is not a drawn line.
    EXPECT_LT(blackInColumn(shown(1), line), s1->PaintBox->height() / 4);

    QTest::mouseClick(s1->PaintBox, Qt::LeftButton, {}, QPoint(x, y));
    settle();
    ASSERT_EQ(w->Segments.nAvr, 2);
    EXPECT_EQ(w->Segments.iAvr[1], c);
    // The boundary is drawn on the data section and also on the residual, at the residual's own x
    // for picket c.
    EXPECT_GT(blackInColumn(shown(1), line), s1->PaintBox->height() / 2);
    const int line3 = section(3)->GetXcoord(section(3)->Pksect[c]);
    EXPECT_GT(blackInColumn(shown(3), line3), section(3)->PaintBox->height() / 2);
    // The 1D part follows the two segments: the ends of a level differ.
    EXPECT_NE(raw(2, 1, 1), raw(2, n - 1, 1));

    // A second click in the same interval removes the boundary again, and the line goes with it.
    QTest::mouseClick(s1->PaintBox, Qt::LeftButton, {}, QPoint(x, y));
    settle();
    EXPECT_EQ(w->Segments.nAvr, 1);
    EXPECT_LT(blackInColumn(shown(1), line), s1->PaintBox->height() / 4);

    // "Mean in window": clicks change nothing and no boundary is drawn.
    QTest::mouseClick(s1->PaintBox, Qt::LeftButton, {}, QPoint(x, y));
    ASSERT_EQ(w->Segments.nAvr, 2);
    w->RadioGroupAvr->Item(2)->click();
    settle();
    EXPECT_LT(blackInColumn(shown(1), line), s1->PaintBox->height() / 4);
    const float before = raw(2, c, 1);
    QTest::mouseClick(s1->PaintBox, Qt::LeftButton, {}, QPoint(x + 1, y));
    EXPECT_EQ(w->Segments.nAvr, 2);
    EXPECT_EQ(raw(2, c, 1), before);

    // A filter section of another window neither picks nor draws.
    w->RadioGroupAvr->Item(1)->click();
    TPseudoMForm stray;
    stray.Tag = 1;
    // The stray section gets its own copies of section 1's grids, not section 1's blocks.
    pProf a = newProf(), b = newProf();
    *a = *s1->ProfSect;
    *b = *s1->ProfS_Raw;
    stray.InitProf(a, b, s1->nVESsect, s1->nABsect, s1->ABsect, s1->MNsect, s1->Pksect, true);
    stray.resize(s1->size());
    stray.show();
    settle();
    // A click near picket c+3 on the stray section must leave the filter's segments alone. The
    // stray section also draws no line at picket c, even though the filter still has a boundary
    // there.
    QTest::mouseClick(stray.PaintBox, Qt::LeftButton, {}, QPoint(stray.GetXcoord(s1->Pksect[c + 3]) - 1, y));
    EXPECT_EQ(w->Segments.nAvr, 2);
    EXPECT_LT(blackInColumn(stray.PaintBox->grab().toImage(), stray.GetXcoord(s1->Pksect[c])), y / 2);
}

TEST_F(MedianXformTest, ClosingFreesTheSectionsAndTheSmoothedChartAndAReopeningStartsAfresh)
{
    loadSchlumberger();
    open();
    w->BitBtn2->click();
    ASSERT_NE(GraphSform, nullptr);
    // Closing frees every section and the smoothed chart, hides all section actions and clears
    // SegmentFilterLink.
    w->ActionClose->trigger();
    settle();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->nWindows, 0);
    EXPECT_EQ(GraphSform, nullptr);
    EXPECT_FALSE(w->Action_GraphS->isVisible());
    EXPECT_FALSE(w->Action_GraphS->isChecked());
    for (int i = 1; i <= 7; ++i)
        EXPECT_FALSE(w->Actions[i]->isVisible()) << i;
    EXPECT_EQ(SegmentFilterLink, nullptr);
    // The effect chart is only unparented and hidden, so the next opening can dock it again.
    ASSERT_NE(GraphForm, nullptr);   // kept for the next opening
    EXPECT_EQ(GraphForm->parentWidget(), nullptr);
    EXPECT_FALSE(GraphForm->isVisible());
    EXPECT_FALSE(w->SaveBitBtn->isEnabled());
    // "Smoothed P&C" reaches no chart now.
    w->Action_GraphSExecute();
    EXPECT_EQ(GraphSform, nullptr);
    // A filter section elsewhere (an IP filter's) neither picks nor draws now.
    {
        TPseudoMForm other;
        other.Tag = 1;
        other.resize(400, 200);
        other.show();
        settle();
        // FormMouseDown is called directly on a section made after the close; nAvr stays 1.
        other.FormMouseDown(Qt::LeftButton, 200, 100);
        EXPECT_EQ(w->Segments.nAvr, 1);
    }

    // A reopening starts afresh: effects on, "New 1D" disabled, no smoothed chart action, the
    // chart back in Panel and a single segment.
    open();
    ASSERT_EQ(w->nWindows, 3);
    EXPECT_EQ(section(3)->windowTitle(), "line1 - 1D-part - P&C effects");
    EXPECT_FALSE(w->Go_1D->isEnabled());
    EXPECT_FALSE(w->Action_GraphS->isVisible());
    EXPECT_EQ(GraphForm->parentWidget(), w->Panel);
    EXPECT_EQ(w->Segments.nAvr, 1);
    w->BitBtn2->click();
    EXPECT_EQ(w->nWindows, 6);
    ASSERT_NE(GraphSform, nullptr);
    EXPECT_TRUE(w->Action_GraphS->isVisible());
    // The first trigger hides the smoothed chart and the second shows it again inside Panel1.
    w->Action_GraphS->trigger();
    EXPECT_FALSE(GraphSform->isVisible());
    w->Action_GraphS->trigger();
    EXPECT_TRUE(GraphSform->isVisible());
    EXPECT_EQ(GraphSform->parentWidget(), w->Panel1);
}

TEST_F(MedianXformTest, SectionButtonsHideAndShowTheirSections)
{
    loadSchlumberger();
    open();
    w->Action2->trigger();
    EXPECT_FALSE(section(2)->isVisible());
    EXPECT_FALSE(w->Action2->isChecked());
    w->Action2->trigger();
    EXPECT_TRUE(section(2)->isVisible());
    EXPECT_TRUE(w->Action2->isChecked());
    EXPECT_EQ(section(2)->parentWidget(), w->Panel);
    // The docking rule of the two panels.
    EXPECT_TRUE(w->PanelAccepts(w->Panel, section(2)));
    EXPECT_TRUE(w->PanelAccepts(w->Panel, GraphForm));
    EXPECT_FALSE(w->PanelAccepts(w->Panel1, section(2)));
    w->BitBtn2->click();
    EXPECT_TRUE(w->PanelAccepts(w->Panel1, section(5)));
    EXPECT_TRUE(w->PanelAccepts(w->Panel1, GraphSform));
    EXPECT_FALSE(w->PanelAccepts(w->Panel, section(5)));
    EXPECT_FALSE(w->PanelAccepts(w->Panel, w->PageControl));
}

TEST_F(MedianXformTest, ASectionFloatedFromItsMenuGoesOverTheOtherPanelAndDocksBack)
{
    loadSchlumberger();
    open();
    TPseudoMForm *s = section(2);
    ASSERT_EQ(s->parentWidget(), w->Panel);
    // PopupMenuPopup sets the menu up as if it were shown; only then are Float1 and Dock1 checked
    // for visibility.
    s->PopupMenuPopup();
    ASSERT_TRUE(s->Float1->isVisible());
    s->Float1->trigger();
    settle();
    EXPECT_TRUE(s->isWindow());
    EXPECT_TRUE(s->isVisible());
    // A floated section covers exactly the screen rectangle of the other panel, Panel1.
    EXPECT_EQ(s->geometry(), QRect(w->Panel1->mapToGlobal(QPoint(0, 0)), w->Panel1->size()));
    EXPECT_EQ(w->Panel->indexOf(s), -1);
    s->PopupMenuPopup();
    ASSERT_TRUE(s->Dock1->isVisible());
    s->Dock1->trigger();
    settle();
    EXPECT_FALSE(s->isWindow());
    EXPECT_EQ(s->parentWidget(), w->Panel);
    EXPECT_TRUE(s->isVisible());
    // Once docked back, the section must get a real height again, more than 50 pixels.
    EXPECT_GT(s->height(), 50);
    // The charts stay under the sections.
    EXPECT_LT(w->Panel->indexOf(s), w->Panel->indexOf(GraphForm));
}

TEST_F(MedianXformTest, ReplacementGivesTheReadingsTheSmoothedResistivities)
{
    loadSchlumberger();
    bool refreshed = false;
    // The window is the connection's context, so the connection ends when the window is destroyed.
    QObject::connect(&views(), &DataSetViews::tableShow, w.get(), [&] { refreshed = true; });
    open();
    // The X window of 7 is set before "Smooth" only so the smoothing gives values that differ from
    // the data.
    w->TrackBarX->setValue(7);
    w->BitBtn2->click();
    // Reading numbers and smoothed values are collected before the replacement, because the
    // replacement closes the window and frees its sections (nWindows becomes 0).
    std::vector<std::pair<long, float>> expected;
    for (long p = 1; p <= section(4)->nVESsect; ++p)
        for (long s = 1; s <= section(4)->nABsect; ++s)
            if (const long n = (*w->DataNumb)(p, s); n > 0 && raw(4, p, s) > 0)
                expected.emplace_back(n, raw(4, p, s));
    ASSERT_GT(expected.size(), 100u);
    // At least one reading must differ by more than 0.1 %, so the equality after the save shows a
    // real replacement.
    bool changed = false;
    for (const auto &[n, v] : expected)
        changed = changed || std::fabs(Vari.Data[n].Rho_A - v) > 1e-3f * v;
    EXPECT_TRUE(changed);

    w->PageControl->setCurrentWidget(w->TabSaving);
    w->SaveBitBtn->click();
    settle();
    for (const auto &[n, v] : expected)
        EXPECT_FLOAT_EQ(Vari.Data[n].Rho_A, v) << n;
    EXPECT_TRUE(refreshed);
    EXPECT_TRUE(views().Modified());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->nWindows, 0);
    EXPECT_FALSE(w->SaveBitBtn->isEnabled());
}

TEST_F(MedianXformTest, SettingsRoundTripWithTheirDefaults)
{
    // Defaults from an empty file, the method in use following the controls.
    Key1D = meanwindow;
    WindowWidth1d = 33;
    IniFile empty;
    w->ReadOption(empty);
    EXPECT_EQ(w->RadioGroupAvr->ItemIndex(), 0);
    EXPECT_EQ(Key1D, median1D);
    EXPECT_EQ(WindowWidth1d, 15);
    EXPECT_FALSE(w->TrackBarAvr->isEnabled());
    IniFile out;
    w->SaveOption(out);
    // EXPECT_EQ on the key list also checks the order in which SaveOption writes the keys.
    const std::vector<std::string> keys{"TypeWindow1d", "Window1d",    "TypeWindowC", "WindowC",  "TypeWindowP",
                                        "WindowP",      "TypeWindowR", "TypeAreaR",   "WindowX",  "WindowY"};
    EXPECT_EQ(out.keys("Median"), keys);
    // These values pair with the keys above: for example, Window1d is 15, WindowC 7, WindowP 5,
    // WindowX 5 and WindowY 1.
    const long defaults[] = {0, 15, 0, 7, 0, 5, 0, 0, 5, 1};
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(out.readInteger("Median", keys[i], -1), defaults[i]) << keys[i];

    // Other values back through the file into a fresh window.
    IniFile in;
    // Every value differs from its default; for example, TypeWindow1d 2 selects "Mean in window"
    // and so enables the 1D bar.
    const long values[] = {2, 27, 1, 9, 1, 11, 1, 1, 9, 4};
    for (std::size_t i = 0; i < keys.size(); ++i)
        in.writeInteger("Median", keys[i], values[i]);
    w->ReadOption(in);
    EXPECT_EQ(Key1D, meanwindow);
    EXPECT_EQ(WindowWidth1d, 27);
    EXPECT_TRUE(w->TrackBarAvr->isEnabled());
    EXPECT_EQ(w->LabelRw->text(), "dX=9;  dY=4");
    IniFile back;
    w->SaveOption(back);
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(back.readInteger("Median", keys[i], -1), values[i]) << keys[i];
    // Unchanged controls still set the method in use.
    Key1D = mean1d;
    WindowWidth1d = 5;
    w->ReadOption(in);
    EXPECT_EQ(Key1D, meanwindow);
    EXPECT_EQ(WindowWidth1d, 27);

    // Values out of range are taken to the nearest allowed.
    IniFile odd;
    // A Window1d of 500 ends at the bar's maximum of 60. A TypeWindowR of 7, which is not an item,
    // ends at item 0.
    odd.writeInteger("Median", "Window1d", 500);
    odd.writeInteger("Median", "TypeWindowR", 7);
    w->ReadOption(odd);
    EXPECT_EQ(w->TrackBarAvr->value(), 60);
    EXPECT_EQ(w->MethodGroupR->ItemIndex(), 0);

    // The window's section replaces the default entry of the file's list.
    const auto list = settingsSections();
    int found = 0;
    for (const tSettingsSection &s : list)
        if (s.name == "Median") {
            ++found;
            EXPECT_EQ(s.order, 10);
            IniFile viaList;
            s.save(viaList);
            EXPECT_EQ(viaList.readInteger("Median", "WindowX", -1), 5);
        }
    EXPECT_EQ(found, 1);
}

TEST_F(MedianXformTest, GoAndNewOneDTakeTheOneDPartByTheChosenMethod)
{
    loadSchlumberger();
    open();
    TPseudoMForm *s1 = section(1);
    const long nVES = s1->nVESsect;
    // The 1D part at picket p of level s from the source section's logs.
    auto expected = [&](int source, long p, long s, tKey1D key) {
        std::vector<double> logs;
        const long half = key == meanwindow ? WindowWidth1d / 2 : 0;
        const long from = key == meanwindow ? p - half : 1;
        const long to = key == meanwindow ? p - half + WindowWidth1d - 1 : nVES;
        for (long q = std::max(1L, from); q <= std::min(nVES, to); ++q)
            if (raw(source, q, s) > 0)
                logs.push_back(std::log(raw(source, q, s)));
        std::sort(logs.begin(), logs.end());
        const std::size_t n = logs.size();
        double m = 0;
        // For an even count, the median is the mean of the two middle logs.
        if (key == median1D)
            m = n % 2 ? logs[n / 2] : (logs[n / 2 - 1] + logs[n / 2]) / 2;
        else
            for (double v : logs)
                m += v / static_cast<double>(n);
        return std::exp(m);
    };
    struct Case
    {
        int item;
        tKey1D key;
    };
    const Case cases[] = {{0, median1D}, {1, mean1d}, {2, meanwindow}};
    // The width 7 only matters for the "Mean in window" case.
    w->TrackBarAvr->setValue(7);
    for (const Case &k : cases) {
        w->RadioGroupAvr->Item(k.item)->click();
        w->Go_->click();
        // The pickets checked are 2, the middle one and the last but one, on levels 1 and 2.
        for (long p : {2L, nVES / 2, nVES - 1})
            for (long s = 1; s <= 2; ++s)
                if (raw(1, p, s) > 0) {
                    EXPECT_NEAR(raw(2, p, s), expected(1, p, s, k.key), 1e-3 * raw(2, p, s))
                        << k.item << " " << p << " " << s;
                }
        // Each "Go" runs the effect search again, so the residual keeps its "P&C effects" title.
        EXPECT_EQ(section(3)->windowTitle(), "line1 - 1D-part - P&C effects");   // the effects found anew
    }

    // "New 1D": the 1D part of the smoothed section, the anomaly still against the data.
    w->RadioGroupAvr->Item(1)->click();
    w->Go_->click();
    w->BitBtn2->click();
    std::vector<float> smoothed;
    for (long p = 1; p <= nVES; ++p)
        smoothed.push_back(raw(4, p, 1));
    // The smoothed level is copied before "New 1D" so the expected mean uses the values as they
    // were before the click.
    w->Go_1D->click();
    for (long p : {2L, nVES / 2})
        if (raw(1, p, 1) > 0) {
            std::vector<double> logs;
            for (float v : smoothed)
                if (v > 0)
                    logs.push_back(std::log(v));
            double m = 0;
            for (double v : logs)
                m += v / static_cast<double>(logs.size());
            EXPECT_NEAR(raw(2, p, 1), std::exp(m), 1e-3 * raw(2, p, 1));
        }
    EXPECT_EQ(w->nWindows, 6);
    // Removed part: against the measured data.
    for (long p = 1; p <= nVES; ++p)
        if (raw(1, p, 1) > 0) {
            EXPECT_NEAR(raw(6, p, 1), 100 * std::log(raw(1, p, 1) / raw(4, p, 1)), 1e-2);
        }
}

TEST_F(MedianXformTest, ShowingGivesTheResistivitySectionsOneColourRangeAndOneProfileRange)
{
    loadSchlumberger();
    open();
    TPseudoMForm *s1 = section(1), *s2 = section(2), *s3 = section(3);
    // The two resistivity sections share one colour range: the largest maximum and the smallest
    // minimum of their own data ranges. The global section range takes the same pair.
    const float A = std::max(s1->MaxRD, s2->MaxRD), B = std::min(s1->MinRD, s2->MinRD);
    for (TPseudoMForm *s : {s1, s2}) {
        EXPECT_FLOAT_EQ(s->MaxR, A);
        EXPECT_FLOAT_EQ(s->MinR, B);
    }
    EXPECT_FLOAT_EQ(SectGlobals.max, A);
    EXPECT_FLOAT_EQ(SectGlobals.Min, B);
    EXPECT_LT(s3->MinR, 0);   // the residual keeps its own signed range
    for (TPseudoMForm *s : {s1, s2, s3}) {
        // All three sections span from the first to the last picket of section 1.
        EXPECT_FLOAT_EQ(s->MinX, s1->Pksect[1]);
        EXPECT_FLOAT_EQ(s->MaxX, s1->Pksect[s1->nVESsect]);
    }
}

TEST_F(MedianXformTest, AnEighthSectionIsTheLastAndTheCallerKeepsItsGrids)
{
    loadSchlumberger();
    open();
    w->BitBtn2->click();
    TPseudoMForm *s1 = section(1);
    for (int i = 7; i <= 9; ++i) {
        // A fresh pair of blocks is made for each call, and the address of the first is kept for
        // comparison.
        pProf a = newProf(), b = newProf();
        const tProf *keptA = a.get();
        w->AddSection(QStringLiteral("extra %1").arg(i), a, b, s1->ABsect, s1->MNsect, s1->Pksect, s1->nVESsect,
                      s1->nABsect, false);
        // Sections 7 and 8 are accepted; the ninth is refused and the count stays at 8.
        EXPECT_EQ(w->nWindows, std::min(i, 8));
        // For an accepted section, the caller's pointer then holds another block, still non-null.
        // For the refused one, it keeps its own block.
        EXPECT_EQ(a.get() == keptA, i == 9) << i;   // refused: the caller's block stays
        ASSERT_NE(a, nullptr);
    }
    EXPECT_EQ(w->Action7->text(), "extra 7");
    EXPECT_EQ(section(8)->windowTitle(), "extra 8");
    // The extra sections go into Panel1, the smoothed side.
    EXPECT_EQ(section(8)->parentWidget(), w->Panel1);
    w->ActionClose->trigger();
    EXPECT_EQ(w->nWindows, 0);
}

TEST_F(MedianXformTest, AFloatedChartGoesOverTheOtherPanelAndItsButtonDocksItAgain)
{
    loadSchlumberger();
    open();
    // A floated effect chart covers exactly the screen rectangle of Panel1.
    GraphForm->setFloating(true);
    settle();
    EXPECT_TRUE(GraphForm->isWindow());
    EXPECT_EQ(GraphForm->geometry(), QRect(w->Panel1->mapToGlobal(QPoint(0, 0)), w->Panel1->size()));
    // The first trigger hides the chart and turns the effects off; the second docks it again as
    // the last widget of Panel, with a real height.
    w->Action_Graph->trigger();   // hidden, effects off
    w->Action_Graph->trigger();   // docked again at the bottom of Panel
    settle();
    EXPECT_FALSE(GraphForm->isFloating());
    EXPECT_FALSE(GraphForm->isWindow());
    EXPECT_EQ(GraphForm->parentWidget(), w->Panel);
    EXPECT_EQ(w->Panel->indexOf(GraphForm), w->Panel->count() - 1);
    EXPECT_TRUE(GraphForm->isVisible());
    EXPECT_GT(GraphForm->height(), 50);

    // Floating at the close: hidden and let go for the next opening.
    GraphForm->setFloating(true);
    settle();
    ASSERT_TRUE(GraphForm->isVisible());
    w->ActionClose->trigger();
    EXPECT_FALSE(GraphForm->isVisible());
    EXPECT_EQ(GraphForm->parentWidget(), nullptr);
    open();
    EXPECT_EQ(GraphForm->parentWidget(), w->Panel);
    EXPECT_FALSE(GraphForm->isFloating());
    EXPECT_TRUE(GraphForm->isVisible());
}

TEST_F(MedianXformTest, OptionsGiveEverySectionTheChosenFont)
{
    loadSchlumberger();
    // The options dialog is a global the window uses; this test makes it and deletes it itself.
    SectionOptionDlg = new TSectionOptionDlg;
    open();
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPixelSize(17);
    bool shown = false;
    // The zero-delay timer runs inside the dialog's modal loop. It sets the font the way the font
    // button would, then presses OK.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TSectionOptionDlg *>(QApplication::activeModalWidget());
        if (!d)
            return;
        shown = true;
        SectControls.Font = chosen;   // as the font button leaves it
        d->OKBtn->click();
    });
    w->ActionOption->trigger();
    EXPECT_TRUE(shown);
    // After OK, the panel and every section's paint box take the chosen 17-pixel font.
    EXPECT_EQ(w->Panel->font().pixelSize(), 17);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(section(i)->Font.family(), "DejaVu Serif") << i;
        EXPECT_EQ(section(i)->PaintBox->font().pixelSize(), 17) << i;
    }
    delete SectionOptionDlg;
    SectionOptionDlg = nullptr;
}

TEST_F(MedianXformTest, AModalOpeningEndsWhenTheWindowCloses)
{
    loadSchlumberger();
    bool wasModal = false;
    // The timer fires inside the modal loop, records whether the filter window is the active modal
    // widget, and closes it, which ends the loop.
    QTimer::singleShot(0, [&] {
        wasModal = QApplication::activeModalWidget() == w.get();
        w->ActionClose->trigger();
    });
    // The final true asks prepare for a modal opening, so the call returns only after the window
    // closes.
    medianlaunch::prepare(*w, 0, schlumb, QStringLiteral("line1"), true);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->nWindows, 0);
    EXPECT_EQ(SegmentFilterLink, nullptr);
}

TEST_F(MedianXformTest, ATinySubsetOpensAndSmoothsWithFiniteValues)
{
    // Three readings on two pickets: most channels have too few cells.
    ASSERT_TRUE(synth::loadMeasured({synth::q4(0, 6, 2, 4, 80), synth::q4(2, 8, 4, 6, 120),
                                     synth::q4(0, 10, 4, 6, 90)},
                                    3.5f));
    open();
    ASSERT_EQ(w->nWindows, 3);
    w->BitBtn2->click();
    ASSERT_EQ(w->nWindows, 6);
    // Every cell of every section must be finite, empty cells included.
    for (int i = 1; i <= 6; ++i)
        for (long p = 1; p <= section(i)->nVESsect; ++p)
            for (long s = 1; s <= section(i)->nABsect; ++s)
                EXPECT_TRUE(std::isfinite(raw(i, p, s))) << i << " " << p << " " << s;
    for (long p = 1; p <= section(1)->nVESsect; ++p)
        for (long s = 1; s <= section(1)->nABsect; ++s)
            if (raw(1, p, s) > 0) {
                EXPECT_GT(raw(4, p, s), 0);
            }
    // A click on so short a profile changes nothing.
    w->Add_Avr(1);
    w->Add_Avr(2);
    EXPECT_EQ(w->Segments.nAvr, 1);
}

// ------------------------------------------------------------ the screen

namespace {
// The child run is told apart from the parent run by this environment variable.
constexpr const char *ScreenChildKey = "TOLVANE_MEDIANX_SCREEN_CHILD";
}

// Maximised on a 1366 x 768 screen (a child run) the window keeps every
// control of its tabs inside the window and room for the sections.
TEST(MedianXformScreen, FitsOnTheScreen)
{
    // Only the child run, with the variable set, runs the checks below. It builds everything
    // itself, because this test has no fixture.
    if (qEnvironmentVariableIsSet(ScreenChildKey)) {
        Vari.reset();
        ScriptedPrompter sp;
        PrompterScope scope(&sp);
        GraphForm = new TGraphForm;
        auto w = std::make_unique<TmedianXform>();
        loadSchlumberger();
        medianlaunch::prepare(*w, 0, schlumb, QStringLiteral("line1"));
        w->BitBtn2->click();
        settle();
        // The whole frame, not just the client area, must lie in the screen's available area.
        const QRect area = AvailableArea(w.get());
        const QRect frame = w->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << screenchild::rectText(frame).toStdString();
        EXPECT_LE(w->minimumSizeHint().width(), 1366);
        EXPECT_LE(w->minimumSizeHint().height(), 768);
        const QRect inside(QPoint(0, 0), w->size());
        // Every pair of outer and inner tabs is visited. A picture is saved only for the
        // "Smoothing and reconstruction" tab, one per inner tab.
        for (int t = 0; t < w->PageControl->count(); ++t) {
            w->PageControl->setCurrentIndex(t);
            for (int u = 0; u < w->PageControl2->count(); ++u) {
                w->PageControl2->setCurrentIndex(u);
                settle();
                if (t == 1)
                    savePicture(w->PageControl->grab(), QStringLiteral("median_filter_tab_%1.png").arg(u));
                for (QWidget *c : w->PageControl->currentWidget()->findChildren<QWidget *>()) {
                    // Hidden widgets, the inner tab widget and unnamed helper widgets are skipped;
                    // every other named control must lie inside both the window and its page.
                    if (!c->isVisible() || qobject_cast<QTabWidget *>(c) || c->objectName().isEmpty())
                        continue;
                    const QRect r(c->mapTo(w.get(), QPoint(0, 0)), c->size());
                    EXPECT_TRUE(inside.contains(r)) << c->objectName().toStdString() << " "
                                                    << screenchild::rectText(r).toStdString();
                    const QRect page(w->PageControl->currentWidget()->mapTo(w.get(), QPoint(0, 0)),
                                     w->PageControl->currentWidget()->size());
                    EXPECT_TRUE(page.contains(r)) << c->objectName().toStdString();
                }
            }
        }
        EXPECT_GE(w->Panel1->height(), 300);
        // The left panel takes half the client width.
        EXPECT_NEAR(w->Panel->width(), w->width() / 2, 3);
        // Sections and charts share their panel's height.
        for (int i : {1, 4})
            EXPECT_GT(w->Pseudos[i]->height(), 100) << i;
        EXPECT_GT(GraphForm->height(), 100);
        EXPECT_GT(GraphSform->height(), 100);
        EXPECT_GE(w->Panel->height(), 400);
        savePicture(w->grab(), "median_filter_1366x768.png");
        // Cleanup follows the same order as TearDown: the window first, then the global chart.
        w.reset();
        delete GraphForm;
        GraphForm = nullptr;
        Vari.reset();
        return;
    }
    // Without the variable, the test hands its own name, the 1366 x 768 size and the key to
    // screenchild::expectPassesOnScreen.
    screenchild::expectPassesOnScreen(QSize(1366, 768), "MedianXformScreen.FitsOnTheScreen", ScreenChildKey);
}

// A dialog opened from the filter window (its options, a section's levels
// and its "Save data") belongs to the filter window while it is open, so
// the window system keeps the filter window, not the main window, under
// it; afterwards the program's dialogs belong to the main window again.
TEST_F(MedianXformTest, DialogsOpenedFromTheFilterWindowStandOverIt)
{
    loadSchlumberger();
    QWidget mainStandIn;   // the main window, which owns the program's dialogs
    mainStandIn.show();
    SectionOptionDlg = new TSectionOptionDlg(&mainStandIn);
    LevelsForm = new TLevelsForm(&mainStandIn);
    GuiPrompter gui(&mainStandIn);
    // This scope puts the GUI prompter in place of the fixture's scripted one while the test runs.
    PrompterScope guiScope(&gui);
    open();
    ASSERT_TRUE(w->isVisible());
    ASSERT_NE(w->windowHandle(), nullptr);
    struct Case
    {
        const char *title;
        std::function<void()> open;
        QWidget *dialog;   // the program's dialog (nullptr: made for the command)
    };
    // Each case gives the expected dialog title, the action that opens it, and the program's
    // dialog if there is one. "Save data" has none, because its dialog is made for the command.
    const Case cases[] = {
        {"Section options", [this] { w->ActionOption->trigger(); }, SectionOptionDlg},
        {"Dialog", [this] { section(1)->Editlevels1->trigger(); }, LevelsForm},
        {"Save data", [this] { section(2)->Savedata1->trigger(); }, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        QString title;
        QWidget *owner = nullptr;
        QWindow *transient = nullptr;
        // Inside the modal loop, the timer records the title, the top-level window of the dialog's
        // parent and the dialog's transient parent, then rejects the dialog so the call returns.
        QTimer::singleShot(0, [&] {
            QWidget *d = QApplication::activeModalWidget();
            if (!d)
                return;
            title = d->windowTitle();
            owner = d->parentWidget() ? d->parentWidget()->window() : nullptr;
            transient = d->windowHandle() ? d->windowHandle()->transientParent() : nullptr;
            if (auto *dlg = qobject_cast<QDialog *>(d))
                dlg->reject();
        });
        c.open();
        EXPECT_EQ(title.toStdString(), c.title);
        // While the dialog is open, both its owner and its transient parent must be the filter
        // window.
        EXPECT_EQ(owner, w.get());
        EXPECT_EQ(transient, w->windowHandle());
        if (c.dialog) {
            EXPECT_EQ(c.dialog->parentWidget(), &mainStandIn);
        }
    }
    // The window is closed before the dialogs are deleted, and both globals are then set back to
    // null.
    w->ActionClose->trigger();
    delete LevelsForm;
    LevelsForm = nullptr;
    delete SectionOptionDlg;
    SectionOptionDlg = nullptr;
}
