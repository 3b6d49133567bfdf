/*
 * Exercises the IP median filter window and its multi-time variant end to end on small synthetic
 * surveys. Each case fills the global Vari with readings through tGridReadings and builds the
 * chargeability grid with CreateOrvi_prof. It then opens a window, directly or through the table
 * window's action, sets the width and height sliders and the method and area radios, and clicks
 * Smooth or the replace button. Checks read the smoothed and removed-part sections, the readings'
 * Eta_A and IPtime values, the settings file, the decay chart and the layout. Open takes the grid
 * built last, so buildGrid must run again before any further Open.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "datamodel/Grid.h"
#include "datamodel/IPwindows.h"
#include "datamodel/Notify.h"
#include "datamodel/SettingsSections.h"
#include "platform/IniFile.h"
#include "support/grid_readings.h"
#include "support/gui_open.h"
#include "support/main_ui.h"
#include "support/pictures.h"
#include "support/settle.h"
#include "table/medianfilter.h"
#include "table/ui/IPchartForm.h"
#include "table/ui/TableForm.h"
#include "table/ui/medianIPform.h"
#include "views/SectionOptions.h"
#include "views/ui/SectionOptionDlg.h"

namespace {

// Stands for the resistivity filter's link: counts its picks.
struct TestLink : tSegmentFilterLink
{
    // Owns answers with this flag, so a case decides whether a clicked section belongs to the
    // link; adds counts the Add_Avr calls the click causes.
    bool owns = false;
    int adds = 0;
    bool MeanWindow() const override { return false; }
    void Add_Avr(int) override { ++adds; }
    int nAvr() const override { return 3; }
    // Fixed answers; the checks here only read adds.
    int iAvr(int i) const override { return i == 1 ? 3 : i == 2 ? 6 : 10; }
    int FilterHeight() const override { return 2000; }
    QWidget *SectionsPanel(int) const override { return nullptr; }
    bool Owns(const QWidget *) const override { return owns; }
};

class MedianIPTest : public GuiOpenTest
{
protected:
    MedianIPTest() : GuiOpenTest("medianip_") {}

    void TearDown() override
    {
        // Cases point the global SegmentFilterLink at a TestLink on their own stack. Clearing it
        // here keeps a later case, or one whose ASSERT skipped its own reset, from reaching a
        // destroyed object.
        SegmentFilterLink = nullptr;
        GuiOpenTest::TearDown();
    }

    // One subset of IP data on nP pickets 2 m apart and nL levels: the
    // global chargeability eta(p, s), IP window r of the reading r * eta.
    void ipData(long nP, long nL, const std::function<float(long, long)> &eta, std::uint8_t code = 2)
    {
        tGridReadings g;
        tGridReadings::start();
        std::vector<float> pk;
        // Picket p sits at 2(p - 1) m, and level s gets the pair (2s, 2).
        for (long p = 1; p <= nP; ++p)
            pk.push_back(2.0f * static_cast<float>(p - 1));
        std::vector<std::pair<float, float>> ab;
        for (long s = 1; s <= nL; ++s)
            ab.emplace_back(2.0f * static_cast<float>(s), 2.0f);
        tGridReadings::tables(pk, ab);
        for (long p = 1; p <= nP; ++p)
            for (long s = 1; s <= nL; ++s) {
                // place returns the reading, so its xA and xM can be set before commit; xM lies
                // one metre past xA.
                tData1 &r = g.place(p, s, 100, eta(p, s), 1, code);
                r.xA = pk[static_cast<std::size_t>(p - 1)];
                r.xM = r.xA + 1;
            }
        g.commit();
        // With three windows, window w holds w times Eta_A. The reading of eta 9 therefore has
        // windows 9, 18 and 27, and later checks use its 18 to tell whether window values were
        // kept or rewritten.
        Vari.KeyIP = 1;
        Vari.nIPtimes = 3;
        for (long n = 1; n <= Vari.Ndata; ++n)
            for (long w = 1; w <= Vari.nIPtimes; ++w)
                Vari.Data[n].IPtime[w] = static_cast<float>(w) * Vari.Data[n].Eta_A;
        Vari.FileList = {"line (AMNB)"};
        // This name is what the multi-time replace rewrites, to /data/survey/line_s.dat.
        views().OpenFileName = "/data/survey/line.bin";
    }
    void ipLine(const std::vector<float> &eta)
    {
        ipData(static_cast<long>(eta.size()), 1, [&](long p, long) { return eta[static_cast<std::size_t>(p - 1)]; });
    }

    // The IP filter opened as the main window's launch will: the subset's
    // chargeability grid with its reading-number map, in chargeability mode.
    static void buildGrid()
    {
        // IPMode is set before CreateOrvi_prof fills Vari.ProfTMP. Open then takes that block, so
        // a second window needs the grid built again.
        Vari.IPMode = true;
        CreateOrvi_prof(*Vari.ProfTMP, *Vari.ProfTmp_2, Vari.KeyArray, 0, Vari.ABtmp, Vari.MNtmp, Vari.PkTMP,
                        Vari.nABTMP, Vari.nVESTMP, true, true, 0, 0);
    }
    TmedianIPform &openIPFilter()
    {
        buildGrid();
        medianIPform->Open("line", 0, true, false);
        // The resize and settle let layout and paint events run before any check reads sizes or
        // pixels.
        medianIPform->resize(1100, 700);
        settle();
        return *medianIPform;
    }

    static void set(TmedianIPform &w, int x, int y, bool median, bool cross)
    {
        w.TrackBarX->setValue(x);
        w.TrackBarY->setValue(y);
        // Radio ids: method 0 is Median and 1 is Mean; area 0 is Rectangle and 1 is Cross.
        w.MethodButtons->button(median ? 0 : 1)->setChecked(true);
        w.AreaButtons->button(cross ? 1 : 0)->setChecked(true);
    }

    // Reads one level of a section's raw grid across pickets 1 to nVESsect; the grid indices are
    // 1-based.
    static std::vector<float> row(const TPseudoMForm &s, long level)
    {
        std::vector<float> v;
        for (long p = 1; p <= s.nVESsect; ++p)
            v.push_back((*s.ProfS_Raw)(p, level));
        return v;
    }

    static QStringList timeItems(const TmedianMultiIPform &w)
    {
        // The button texts come back in the group's order; id 0 is All and the window times
        // follow.
        QStringList t;
        for (QAbstractButton *b : w.TimeButtons->buttons())
            t << b->text();
        return t;
    }
};

// Closes a modal window when a check inside its run ends early, so the
// test never waits for it.
struct ClosedAtEnd
{
    // The dialog is held by reference and outlives this guard. If an ASSERT returns early from a
    // lambda running inside the dialog's modal loop, the destructor still closes the dialog, so
    // the call that opened it returns instead of waiting.
    QDialog &w;
    ~ClosedAtEnd()
    {
        if (w.isVisible())
            w.close();
    }
};

void expectRow(const std::vector<float> &got, const std::vector<float> &want, const std::string &what)
{
    // The size is asserted first so the loop never indexes past got. Pickets are reported 1-based.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5) << what << " at picket " << i + 1;
}

} // namespace

TEST_F(MedianIPTest, BothWindowsHaveTheirControlsCaptionsAndRanges)
{
    TmedianIPform &ip = *medianIPform;
    TmedianMultiIPform &mt = *medianMultiIPform;
    EXPECT_EQ(ip.windowTitle(), "Median filtering for IP data");
    EXPECT_EQ(mt.windowTitle(), "Multi time IP filtering");
    // The checks shared by both windows run over each of them through the base class.
    for (TmedianIPform *w : {&ip, static_cast<TmedianIPform *>(&mt)}) {
        EXPECT_EQ(w->BitBtn2->text(), "Smooth");
        EXPECT_EQ(w->BitBtn2->toolTip(), "Smoothing of IP data");
        EXPECT_TRUE(w->BitBtn2->isDefault());
        EXPECT_FALSE(w->SaveBitBtn->isEnabled());
        EXPECT_EQ(w->MethodGroupR->title(), "Method");
        EXPECT_EQ(w->MethodGroupR->toolTip(), "Smooth method");
        EXPECT_EQ(w->MethodButtons->button(0)->text(), "Median");
        EXPECT_EQ(w->MethodButtons->button(1)->text(), "Mean");
        EXPECT_EQ(w->AreaGroupR->toolTip(), "Type of area");
        EXPECT_EQ(w->AreaButtons->button(0)->text(), "Rectangle");
        EXPECT_EQ(w->AreaButtons->button(1)->text(), "Cross");
        EXPECT_EQ(w->TrackBarX->toolTip(), "Change window width");
        EXPECT_EQ(w->TrackBarX->minimum(), 1);
        EXPECT_EQ(w->TrackBarX->maximum(), 15);
        EXPECT_EQ(w->TrackBarY->toolTip(), "Change window hight");
        EXPECT_EQ(w->TrackBarY->orientation(), Qt::Vertical);
        EXPECT_EQ(w->TrackBarY->minimum(), 1);
        EXPECT_EQ(w->TrackBarY->maximum(), 9);
        EXPECT_EQ(w->ActionOption->text(), "&Options");
        EXPECT_EQ(w->ActionClose->text(), "&Close");
        EXPECT_EQ(w->ActionClose->toolTip(), "Close window");
        // No section is open yet, so every section toggle action starts hidden.
        for (int i = 1; i <= TmedianIPform::nActions; ++i)
            EXPECT_FALSE(w->Actions[i]->isVisible()) << i;
    }
    EXPECT_EQ(ip.AreaGroupR->title(), "Area type");
    EXPECT_EQ(ip.SaveBitBtn->text(), "Replace original data");
    EXPECT_EQ(ip.SaveBitBtn->toolTip(), "Save smoothed IP data");
    EXPECT_EQ(mt.AreaGroupR->title(), "Filter type");
    EXPECT_EQ(mt.SaveBitBtn->text(), "Smooth&&replace\nfor all times");   // shows "Smooth&replace"
    EXPECT_EQ(mt.SaveBitBtn->toolTip(), "Save smoothed for all times IP data");
    EXPECT_EQ(mt.TimeGroup->title(), "Type selection");
    EXPECT_EQ(mt.TimeGroup->toolTip(), "Show selected time");

    // The multi-time window starts from its form; the IP filter from the
    // settings (none here: their defaults).
    EXPECT_EQ(mt.TrackBarX->value(), 5);
    EXPECT_EQ(mt.TrackBarY->value(), 1);
    // The start label has three spaces after the semicolon and the rebuilt ones two, so the label
    // is rewritten only when a slider value changes.
    EXPECT_EQ(mt.LabelRw->text(), "dX=5;   dY=1");
    mt.TrackBarX->setValue(7);
    EXPECT_EQ(mt.LabelRw->text(), "dX=7;  dY=1");
    mt.TrackBarY->setValue(4);
    EXPECT_EQ(mt.LabelRw->text(), "dX=7;  dY=4");
}

TEST_F(MedianIPTest, SmoothShowsSmoothedAndRemovedPartOfTheSection)
{
    // One level of five pickets.
    const std::vector<float> eta{1, 9, 2, 8, 3};
    struct Case
    {
        int x, y;
        bool median, cross;
        std::vector<float> smoothed;
    };
    // Width 3 median: picket 1 sees {1, 9} and takes their mean 5, picket 2 sees {1, 9, 2} and
    // gives 2, and picket 5 sees {8, 3} and gives 5.5. Width 3 mean gives (1 + 9 + 2) / 3 = 4 at
    // picket 2. Width 4 at picket 4 takes {9, 2, 8, 3}, an even count, whose median is the mean of
    // the middle two, (3 + 8) / 2 = 5.5.
    const Case cases[] = {
        {1, 1, true, false, {1, 9, 2, 8, 3}},                    // nothing changes
        {3, 1, true, false, {5, 2, 8, 3, 5.5f}},                 // ends: two values, their mean
        {3, 1, false, false, {5, 4, 19.0f / 3, 13.0f / 3, 5.5f}},
        {4, 1, true, false, {5, 2, 5, 5.5f, 3}},                 // even width: two back, one forward
        {3, 5, true, true, {5, 2, 8, 3, 5.5f}},                  // one level: the cross is the row
    };
    for (const Case &c : cases) {
        const std::string what = "X " + std::to_string(c.x) + " Y " + std::to_string(c.y) +
                                 (c.median ? " median" : " mean") + (c.cross ? " cross" : "");
        // The data are rebuilt and the window reopened for every case, so each case starts from
        // the raw line with one section.
        ipLine(eta);
        TmedianIPform &w = openIPFilter();
        ASSERT_EQ(w.nWindows, 1) << what;
        EXPECT_EQ(w.Pseudos[1]->windowTitle(), "line");
        EXPECT_EQ(w.Actions[1]->text(), "line");
        EXPECT_TRUE(w.Actions[1]->isVisible());
        EXPECT_FALSE(w.SaveBitBtn->isEnabled());
        set(w, c.x, c.y, c.median, c.cross);
        w.BitBtn2->click();
        w.BitBtn2->click();   // a second "Smooth" adds no sections
        // Smoothing adds Smoothed and Removed part as sections 2 and 3, each with its own toggle
        // action, and it enables the replace button.
        ASSERT_EQ(w.nWindows, 3) << what;
        EXPECT_EQ(w.Pseudos[2]->windowTitle(), "Smoothed");
        EXPECT_EQ(w.Pseudos[3]->windowTitle(), "Removed part");
        EXPECT_EQ(w.Actions[2]->text(), "Smoothed");
        EXPECT_EQ(w.Actions[3]->text(), "Removed part");
        EXPECT_TRUE(w.Actions[3]->isChecked());
        EXPECT_TRUE(w.SaveBitBtn->isEnabled());
        expectRow(row(*w.Pseudos[2], 1), c.smoothed, what + " smoothed");
        // The removed part is raw minus smoothed: with the width 3 median it is 9 - 2 = 7 at
        // picket 2.
        std::vector<float> removed;
        for (std::size_t i = 0; i < eta.size(); ++i)
            removed.push_back(eta[i] - c.smoothed[i]);
        expectRow(row(*w.Pseudos[3], 1), removed, what + " removed part");
        EXPECT_TRUE(w.Pseudos[2]->KeyIP);    // drawn as chargeability
        EXPECT_FALSE(w.Pseudos[3]->KeyIP);   // drawn as a signed difference
        // Closing drops all sections and hides their actions, so the next case's Open starts again
        // at one window.
        w.close();
        EXPECT_EQ(w.nWindows, 0) << what;
        EXPECT_FALSE(w.Actions[1]->isVisible());
    }
}

TEST_F(MedianIPTest, ReplaceOriginalDataGivesTheReadingsTheSmoothedValues)
{
    ipLine({1, 9, 2, 8, 3});
    // The counters record that the replace step asks for a table redraw and a bad-count refresh.
    int tables = 0, bad = 0;
    QObject counter;
    QObject::connect(&views(), &DataSetViews::tableShow, &counter, [&] { ++tables; });
    QObject::connect(&views(), &DataSetViews::badCountChanged, &counter, [&] { ++bad; });
    TmedianIPform &w = openIPFilter();
    set(w, 3, 1, true, false);
    w.BitBtn2->click();
    w.SaveBitBtn->click();
    // Only the global chargeability Eta_A takes the width 3 median results.
    const float want[] = {5, 2, 8, 3, 5.5f};
    for (long n = 1; n <= 5; ++n)
        EXPECT_FLOAT_EQ(Vari.Data[n].Eta_A, want[n - 1]) << n;
    EXPECT_EQ(Vari.Data[2].IPtime[2], 18.0f);   // the window values stay
    EXPECT_GE(tables, 1);
    EXPECT_GE(bad, 1);
    EXPECT_TRUE(views().Modified());
    // After replacing, the window closes and frees its sections, and the button stays disabled
    // until the next Smooth.
    EXPECT_FALSE(w.SaveBitBtn->isEnabled());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.nWindows, 0);
}

TEST_F(MedianIPTest, SectionTogglesHideAndShowAndClosingFreesTheSections)
{
    ipLine({1, 9, 2, 8, 3});
    TmedianIPform &w = openIPFilter();
    w.BitBtn2->click();
    TPseudoMForm *smoothed = w.Pseudos[2];
    // Each section's action toggles the section between hidden and shown and keeps its own checked
    // state in step.
    w.Actions[2]->trigger();
    EXPECT_TRUE(smoothed->isHidden());
    EXPECT_FALSE(w.Actions[2]->isChecked());
    w.Actions[2]->trigger();
    EXPECT_FALSE(smoothed->isHidden());
    EXPECT_TRUE(w.Actions[2]->isChecked());
    EXPECT_EQ(w.Panel->widget(w.Panel->count() - 1), smoothed);   // docked at the bottom
    // Resizing the panel lays the three sections out anew: they share its height.
    w.Panel->setSizes({400, 40, 40});
    // The window is taken out of the maximised state first, so that the resize takes effect.
    w.setWindowState(Qt::WindowNoState);
    w.resize(900, 650);
    settle();
    const QList<int> sizes = w.Panel->sizes();
    ASSERT_EQ(sizes.size(), 3);
    EXPECT_GT(sizes[0], 100);
    EXPECT_LE(std::abs(sizes[0] - sizes[1]), 2);
    EXPECT_LE(std::abs(sizes[1] - sizes[2]), 2);
    // Closing through the action frees every section and empties the splitter.
    w.ActionClose->trigger();
    EXPECT_EQ(w.nWindows, 0);
    EXPECT_EQ(w.Panel->count(), 0);
    // Opened again: the new source alone.
    ipLine({4, 4, 4, 4, 4});
    openIPFilter();
    EXPECT_EQ(w.nWindows, 1);
    EXPECT_FALSE(w.Actions[2]->isVisible());
    EXPECT_FLOAT_EQ(row(*w.Pseudos[1], 1)[0], 4);
}

TEST_F(MedianIPTest, AClickInAnIPFilterSectionPicksNoBoundary)
{
    // Twelve pickets by four levels give a grid large enough to paint, and the click lands in the
    // middle of the first section.
    ipData(12, 4, [](long p, long s) { return static_cast<float>(5 + p % 3 + s); });
    TmedianIPform &w = openIPFilter();
    w.BitBtn2->click();
    settle();
    // Every section is repainted and the events settled before the reference image is taken, so
    // the later comparison sees only what the click changed.
    for (int i = 1; i <= 3; ++i)
        w.Pseudos[i]->Repaint();
    settle();
    TPseudoMForm &s = *w.Pseudos[1];
    const QPoint mid(s.PaintBox->width() / 2, s.PaintBox->height() / 2);
    const QImage before = s.PaintBox->grab().toImage();
    // A resistivity filter's link exists but owns none of these sections.
    TestLink link;
    SegmentFilterLink = &link;
    // With owns false, Owns rejects the section, so the click neither reaches Add_Avr nor draws
    // boundary lines.
    QTest::mouseClick(s.PaintBox, Qt::LeftButton, {}, mid);
    EXPECT_EQ(link.adds, 0);
    s.PaintBox->update();
    settle();
    EXPECT_EQ(s.PaintBox->grab().toImage(), before);   // no boundary lines either
    // The same click on a section the link owned would pick.
    link.owns = true;
    QTest::mouseClick(s.PaintBox, Qt::LeftButton, {}, mid);
    EXPECT_EQ(link.adds, 1);
    // The link dies at the end of this scope, so the global pointer is cleared here as well as in
    // TearDown.
    SegmentFilterLink = nullptr;
}

TEST_F(MedianIPTest, SettingsSectionMedianIPBelongsToTheIPFilter)
{
    TmedianIPform &ip = *medianIPform;
    TmedianMultiIPform &mt = *medianMultiIPform;
    // Each case writes its text to this file and then reads every settings section from it.
    const std::string file = path("tolvane.ini");
    struct Case
    {
        const char *text;
        int method, area, x, y;
        const char *label;
    };
    // In the clamping case TypeWindowR 4 reads as 1, WindowX 40 becomes the slider maximum 15 and
    // WindowY 0 the minimum 1, while the missing TypeAreaR falls back to 0.
    const Case cases[] = {
        {"", 0, 0, 5, 3, "dX=5;  dY=3"},   // defaults
        {"[MedianIP]\r\nTypeWindowR=1\r\nTypeAreaR=1\r\nWindowX=9\r\nWindowY=7\r\n", 1, 1, 9, 7, "dX=9;  dY=7"},
        {"[MedianIP]\r\nTypeWindowR=4\r\nWindowX=40\r\nWindowY=0\r\n", 1, 0, 15, 1, "dX=15;  dY=1"},   // clamped
    };
    for (const Case &c : cases) {
        {
            IniFile ini;
            ini.parse(c.text);
            ini.save(file);
        }
        readSettingsSections(file);
        EXPECT_EQ(ip.MethodButtons->checkedId(), c.method) << c.text;
        EXPECT_EQ(ip.AreaButtons->checkedId(), c.area) << c.text;
        EXPECT_EQ(ip.TrackBarX->value(), c.x) << c.text;
        EXPECT_EQ(ip.TrackBarY->value(), c.y) << c.text;
        EXPECT_EQ(ip.LabelRw->text(), c.label) << c.text;
        // The multi-time window keeps its own start values.
        EXPECT_EQ(mt.MethodButtons->checkedId(), 0);
        EXPECT_EQ(mt.AreaButtons->checkedId(), 0);
        EXPECT_EQ(mt.TrackBarX->value(), 5);
        EXPECT_EQ(mt.TrackBarY->value(), 1);
        // Written into a new file in the section's order.
        const std::string written = path("written.ini");
        // Any old output is removed first, so the key order checked comes from this save alone.
        std::filesystem::remove(written);
        saveSettingsSections(written);
        IniFile back(written);
        EXPECT_EQ(back.keys("MedianIP"), (std::vector<std::string>{"TypeWindowR", "TypeAreaR", "WindowX", "WindowY"}));
        EXPECT_EQ(back.readInteger("MedianIP", "TypeWindowR", -1), c.method);
        EXPECT_EQ(back.readInteger("MedianIP", "TypeAreaR", -1), c.area);
        EXPECT_EQ(back.readInteger("MedianIP", "WindowX", -1), c.x);
        EXPECT_EQ(back.readInteger("MedianIP", "WindowY", -1), c.y);
    }
    // What the user sets in the multi-time window stays while the program runs.
    mt.TrackBarX->setValue(9);
    mt.MethodButtons->button(1)->setChecked(true);
    // Reading the file again changes only the IP filter's section, so the multi-time window keeps
    // width 9 and Mean.
    readSettingsSections(file);
    EXPECT_EQ(mt.TrackBarX->value(), 9);
    EXPECT_EQ(mt.MethodButtons->checkedId(), 1);
}

TEST_F(MedianIPTest, TheTableWindowOpensTheMultiTimeFilterForOneWindowAtATime)
{
    ipLine({1, 9, 2, 8, 3});
    // The action is enabled only once the new data set is announced, so this must come before the
    // trigger.
    emit views().dataSetReplaced();
    ASSERT_TRUE(TableForm->aIPtimesMedian->isEnabled());   // the multi-time window follows
    TmedianMultiIPform &w = *medianMultiIPform;
    bool ran = false;
    // The action shows the window modally and returns only after it closes. The checks are
    // therefore queued with a zero timer so they run inside that modal loop, and ran proves they
    // did.
    QTimer::singleShot(0, &w, [&] {
        const ClosedAtEnd closer{w};
        ran = true;
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.isModal());
        EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
        // Shown: "Smooth" has run with the form's values (X 5, Y 1, median).
        ASSERT_EQ(w.nWindows, 3);
        EXPECT_EQ(w.Pseudos[1]->windowTitle(), "line");
        EXPECT_TRUE(w.SaveBitBtn->isEnabled());
        EXPECT_EQ(timeItems(w), (QStringList{"All", QString::fromStdString(RealToStr(IPtimes[1])),
                                             QString::fromStdString(RealToStr(IPtimes[2])),
                                             QString::fromStdString(RealToStr(IPtimes[3]))}));
        EXPECT_EQ(w.TimeButtons->checkedId(), 0);
        expectRow(row(*w.Pseudos[1], 1), {1, 9, 2, 8, 3}, "All");
        // Window 2 chosen: its values, smoothed with width 3.
        w.TrackBarX->setValue(3);
        w.TimeButtons->button(2)->click();
        expectRow(row(*w.Pseudos[1], 1), {2, 18, 4, 16, 6}, "window 2");
        expectRow(row(*w.Pseudos[2], 1), {10, 4, 16, 6, 11}, "window 2 smoothed");
        w.close();
    });
    TableForm->aIPtimesMedian->trigger();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.nWindows, 0);
    EXPECT_EQ(Vari.Data[2].IPtime[2], 18.0f);   // nothing replaced
}

TEST_F(MedianIPTest, SmoothAndReplaceWritesEveryWindowAndTheDecayChartShowsIt)
{
    ipLine({1, 9, 2, 8, 3});
    emit views().dataSetReplaced();
    ASSERT_TRUE(IPchartForm);
    TmedianMultiIPform &w = *medianMultiIPform;
    // The replace click is queued into the modal loop, and the checks after the trigger expect it
    // to have closed the window.
    QTimer::singleShot(0, &w, [&] {
        const ClosedAtEnd closer{w};
        w.TrackBarX->setValue(3);
        w.SaveBitBtn->click();
    });
    TableForm->aIPtimesMedian->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.SaveBitBtn->isEnabled());
    const float smoothed[] = {5, 2, 8, 3, 5.5f};
    // Eta_A is recomputed with CalcIPtime over the decay chart's chosen window range, so the
    // expected value is built the same way from r times the smoothed value.
    const int from = IPchartForm->FromWindow(), to = IPchartForm->ToWindow();
    ASSERT_GE(from, 1);
    for (long n = 1; n <= 5; ++n) {
        tData1 want;
        for (long r = 1; r <= 3; ++r) {
            EXPECT_FLOAT_EQ(Vari.Data[n].IPtime[r], static_cast<float>(r) * smoothed[n - 1]) << n << " " << r;
            want.IPtime[r] = static_cast<float>(r) * smoothed[n - 1];
        }
        // The global chargeability over the decay chart's windows.
        CalcIPtime(want, from, to);
        EXPECT_FLOAT_EQ(Vari.Data[n].Eta_A, want.Eta_A) << n;
    }
    // The decay chart of a reading shows its smoothed window values.
    IPchartForm->DrawPoint(4);
    // Reading 4's smoothed value is 3, so its three points are (IPtimes[r], 3r).
    ASSERT_EQ(IPchartForm->Series1->count(), 3);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_FLOAT_EQ(static_cast<float>(IPchartForm->Series1->at(r - 1).x()), IPtimes[r]);
        EXPECT_FLOAT_EQ(static_cast<float>(IPchartForm->Series1->at(r - 1).y()), 3.0f * static_cast<float>(r));
    }
    // The data carry the smoothed file's name.
    EXPECT_EQ(views().OpenFileName, "/data/survey/line_s.dat");
    EXPECT_EQ(ui<QLabel>(*main_, "ProfP")->text(), "/data/survey/line_s.dat");
    EXPECT_EQ(main_->OpenFileName, "/data/survey/line_s.dat");
}

TEST_F(MedianIPTest, SmoothAndReplaceRecomputesTheFilteredSubsetOnly)
{
    // Subset 1 on five pickets is filtered; subset 2 on the same pickets one
    // level deeper keeps its global chargeability of 99, which its window
    // values would not give.
    tGridReadings g;
    tGridReadings::start();
    tGridReadings::tables({0, 2, 4, 6, 8}, {{2, 2}, {4, 2}});
    const float eta[5] = {1, 9, 2, 8, 3};
    // Subset 1 on level 1 carries 1, 9, 2, 8, 3. Subset 2 on level 2 carries 99 with windows 2, 4
    // and 6, so its IPtime[2] stays 4 only if the filter leaves it alone.
    for (long p = 1; p <= 5; ++p)
        g.place(p, 1, 100, eta[p - 1], 1, 2);
    for (long p = 1; p <= 5; ++p)
        g.place(p, 2, 100, 99, 2, 2);
    g.commit();
    Vari.KeyIP = 1;
    Vari.nIPtimes = 3;
    for (long n = 1; n <= Vari.Ndata; ++n)
        for (long w = 1; w <= 3; ++w)
            Vari.Data[n].IPtime[w] = static_cast<float>(w) * (n <= 5 ? Vari.Data[n].Eta_A : 2.0f);
    Vari.FileList = {"east (AMNB)", "west (AMNB)"};
    views().OpenFileName = "/data/survey/east.bin";
    emit views().dataSetReplaced();
    // ListItem is set to 0 before the action runs. The checks then expect readings 1 to 5 to
    // change, while readings 6 to 10 keep their windows and their 99.
    views().ListItem = 0;
    ASSERT_TRUE(IPchartForm);
    TmedianMultiIPform &w = *medianMultiIPform;
    QTimer::singleShot(0, &w, [&] {
        const ClosedAtEnd closer{w};
        w.TrackBarX->setValue(3);
        w.SaveBitBtn->click();
    });
    TableForm->aIPtimesMedian->trigger();
    const int from = IPchartForm->FromWindow(), to = IPchartForm->ToWindow();
    ASSERT_GE(from, 1);
    const float smoothed[] = {5, 2, 8, 3, 5.5f};
    for (long n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        if (n <= 5) {
            tData1 want;
            for (long r = 1; r <= 3; ++r)
                want.IPtime[r] = static_cast<float>(r) * smoothed[n - 1];
            CalcIPtime(want, from, to);
            EXPECT_FLOAT_EQ(Vari.Data[n].IPtime[2], 2 * smoothed[n - 1]);
            EXPECT_FLOAT_EQ(Vari.Data[n].Eta_A, want.Eta_A);
        } else {
            EXPECT_FLOAT_EQ(Vari.Data[n].IPtime[2], 4.0f);
            EXPECT_FLOAT_EQ(Vari.Data[n].Eta_A, 99.0f);
        }
    }
}

TEST_F(MedianIPTest, WithoutAChosenRangeTheDecayChartRecomputesOverEveryWindow)
{
    ipLine({1, 9, 2, 8, 3});   // the chart never filled its lists
    ASSERT_TRUE(IPchartForm);
    // FromWindow 0 means no range has been chosen. The request then recomputes every reading from
    // 1 to Ndata over windows 1 to 3, the same range used to build the expected value.
    EXPECT_EQ(IPchartForm->FromWindow(), 0);
    emit views().decayRecalculationRequested(1, Vari.Ndata);
    for (long n = 1; n <= 5; ++n) {
        tData1 want = Vari.Data[n];
        CalcIPtime(want, 1, 3);
        EXPECT_FLOAT_EQ(Vari.Data[n].Eta_A, want.Eta_A) << n;
        EXPECT_NE(Vari.Data[n].Eta_A, 0.0f);
    }
}

TEST_F(MedianIPTest, BothWindowsFitOnASmallScreenAndArePictured)
{
    // Thirty pickets by six levels of varied values fill the sections for the picture.
    ipData(30, 6, [](long p, long s) {
        return static_cast<float>(12 + 4 * std::sin(0.4 * static_cast<double>(p)) + s + (p * 7 + s) % 5 * 1.5);
    });
    TmedianIPform &ip = openIPFilter();
    set(ip, 5, 3, true, false);
    ip.BitBtn2->click();
    settle();
    Vari.nIPtimes = 20;   // the widest "Type selection"
    buildGrid();          // the multi-time window's own source, as the table window builds it
    // Open takes the grid just rebuilt, since the IP filter window already holds the first one.
    medianMultiIPform->Open("line", 0, true, false);
    medianMultiIPform->resize(1100, 700);
    settle();
    for (TmedianIPform *w : {&ip, static_cast<TmedianIPform *>(medianMultiIPform)}) {
        ASSERT_EQ(w->nWindows, 3);
        // The minimum size hint plus a 16 by 40 px allowance must fit a 1366 by 768 screen.
        const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize()) + QSize(16, 40);
        EXPECT_LE(least.width(), 1366) << w->objectName().toStdString();
        EXPECT_LE(least.height(), 768) << w->objectName().toStdString();
        for (int i = 1; i <= 3; ++i)
            w->Pseudos[i]->Repaint();
        settle();
        const QImage shot = w->grab().toImage();
        EXPECT_TRUE(savePicture(shot, w->objectName() + QStringLiteral("_smoothed.png")));
        // The three sections are drawn one below the other.
        const int top = w->Panel->mapTo(w, QPoint(0, 0)).y();
        EXPECT_LT(w->Pseudos[1]->mapTo(w, QPoint(0, 0)).y(), w->Pseudos[2]->mapTo(w, QPoint(0, 0)).y());
        EXPECT_LT(w->Pseudos[2]->mapTo(w, QPoint(0, 0)).y(), w->Pseudos[3]->mapTo(w, QPoint(0, 0)).y());
        EXPECT_GE(w->Pseudos[1]->mapTo(w, QPoint(0, 0)).y(), top);
        // Each section gets at least a quarter of the splitter's height.
        for (int i = 1; i <= 3; ++i)
            EXPECT_GE(w->Pseudos[i]->height(), w->Panel->height() / 4) << i;
    }
    medianMultiIPform->close();
    ip.close();
}

TEST_F(MedianIPTest, GradientDataAreSmoothedPerCurrentPairWithTheResultSectionsHidden)
{
    // Two current pairs of five readings each, in reading order.
    const float eta[2][5] = {{1, 9, 2, 8, 3}, {4, 4, 10, 4, 4}};
    // Level s supplies current pair s, and the loop below gives the pairs their own electrodes:
    // 0/100 for the first and 20/80 for the second.
    ipData(5, 2, [&](long p, long s) { return eta[s - 1][p - 1]; }, 8);
    for (long n = 1; n <= Vari.Ndata; ++n) {
        tData1 &d = Vari.Data[n];
        const bool first = d.nABi == 1;
        d.xA = first ? 0.0f : 20.0f;
        d.xB = first ? 100.0f : 80.0f;
    }
    // The readings are in picket order: put them in group order.
    std::vector<tData1> ordered;
    for (long s = 1; s <= 2; ++s)
        for (long n = 1; n <= Vari.Ndata; ++n)
            if (Vari.Data[n].nABi == s)
                ordered.push_back(Vari.Data[n]);
    // After the copy back, reading n belongs to pair (n - 1) / 5 + 1 at picket (n - 1) % 5 + 1,
    // which the checks below rely on.
    for (long n = 1; n <= Vari.Ndata; ++n)
        Vari.Data[n] = ordered[static_cast<std::size_t>(n - 1)];
    Vari.Options.Asymmetrical = tAsymmetric::Gradient2;
    buildGrid();
    TmedianMultiIPform &w = *medianMultiIPform;
    w.Open("line", 0, false, false);
    settle();
    // Gradient data hide the height slider and keep the result sections hidden, so only the width
    // applies.
    EXPECT_TRUE(w.Gradient());
    EXPECT_TRUE(w.TrackBarY->isHidden());
    ASSERT_EQ(w.nWindows, 3);
    EXPECT_TRUE(w.Pseudos[2]->isHidden());   // the grid's results do not show what is replaced
    EXPECT_TRUE(w.Pseudos[3]->isHidden());
    w.TrackBarX->setValue(3);
    w.SaveBitBtn->click();
    // Pair 1 gives the width 3 median row seen before. Pair 2, {4, 4, 10, 4, 4}, loses its spike:
    // picket 3 takes the median 4 of {4, 10, 4}, and the ends average {4, 4} to 4.
    const float smoothed[2][5] = {{5, 2, 8, 3, 5.5f}, {4, 4, 4, 4, 4}};
    for (long n = 1; n <= 10; ++n) {
        const long g = (n - 1) / 5, p = (n - 1) % 5;
        // nABSG1 numbers the groups found, pair 1 then pair 2, and nABSG counts them.
        EXPECT_EQ(Vari.Data[n].nABSG1, g + 1) << n;
        for (long r = 1; r <= 3; ++r)
            EXPECT_FLOAT_EQ(Vari.Data[n].IPtime[r], static_cast<float>(r) * smoothed[g][p]) << n << " " << r;
    }
    EXPECT_EQ(nABSG, 2);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MedianIPTest, GradientDataThatCannotBeGroupedAreRefusedWithNothingChanged)
{
    // 2000 different current pairs: more groups than the tables hold.
    ipData(1000, 2, [](long p, long s) { return static_cast<float>(p % 7 + s); }, 8);
    // Every reading gets its own xA and xB, so 1000 pickets by 2 levels give 2000 distinct pairs.
    for (long n = 1; n <= Vari.Ndata; ++n) {
        tData1 &d = Vari.Data[n];
        d.xA = static_cast<float>(n);
        d.xB = static_cast<float>(3000 + 2 * n);
    }
    Vari.Options.Asymmetrical = tAsymmetric::Gradient2;
    std::string expected;
    // GroupGradient is called directly first to get the message the window should report for the
    // same data.
    ASSERT_FALSE(GroupGradient(0, expected));
    ASSERT_FALSE(expected.empty());
    // This is a full copy of the readings, kept to compare against after the refusal.
    const tData before = Vari.Data;
    buildGrid();
    TmedianMultiIPform &w = *medianMultiIPform;
    w.Open("line", 0, false, false);
    settle();
    // sp is cleared so that its last entry can only come from this click.
    sp.clear();
    w.SaveBitBtn->click();
    EXPECT_EQ(sp.last(), expected);
    for (long n = 1; n <= Vari.Ndata; ++n)
        for (long r = 1; r <= 3; ++r)
            ASSERT_EQ(Vari.Data[n].IPtime[r], before[n].IPtime[r]) << n << " " << r;
    // There is no rename either: OpenFileName keeps the .bin name set by ipData.
    EXPECT_EQ(views().OpenFileName, "/data/survey/line.bin");
    EXPECT_TRUE(w.isVisible());   // the window stays for another choice
    EXPECT_TRUE(w.SaveBitBtn->isEnabled());
    w.close();
}

TEST_F(MedianIPTest, SectionsAreHandedOverAndAFullWindowTakesNoMore)
{
    ipLine({1, 9, 2, 8, 3});
    buildGrid();
    // The raw pointer is kept to show that Open takes this very block out of Vari.ProfTMP.
    tProf *given = Vari.ProfTMP.get();
    TmedianIPform &w = *medianIPform;
    w.Open("line", 0, true, false);
    // The section took the caller's block; the caller goes on with a fresh one.
    EXPECT_EQ(w.Pseudos[1]->ProfSect.get(), given);
    ASSERT_TRUE(Vari.ProfTMP);
    EXPECT_NE(Vari.ProfTMP.get(), given);
    EXPECT_TRUE(isEmptyCell((*Vari.ProfTMP)(1, 1)));
    EXPECT_EQ(w.Pseudos[1]->Tag, 1);
    // Sections 2 to 8 fill the window's eight slots, and each Tag matches its index.
    for (int i = 2; i <= 8; ++i) {
        pProf a = newProf(), b = newProf();
        w.AddSection(QStringLiteral("S%1").arg(i), a, b, Vari.ABtmp, Vari.MNtmp, Vari.PkTMP, 5, 1, false);
        EXPECT_EQ(w.Pseudos[i]->Tag, i);
    }
    EXPECT_EQ(w.nWindows, 8);
    EXPECT_EQ(w.Actions[7]->text(), "S7");
    pProf a = newProf(), b = newProf();
    tProf *kept = a.get();
    // A ninth section is refused: nWindows stays 8 and a still points to the same block, so the
    // refused call did not take it.
    w.AddSection(QStringLiteral("S9"), a, b, Vari.ABtmp, Vari.MNtmp, Vari.PkTMP, 5, 1, false);
    EXPECT_EQ(w.nWindows, 8);
    EXPECT_EQ(a.get(), kept);   // the caller keeps its grid
    EXPECT_EQ(w.Panel->count(), 8);
    w.close();
    EXPECT_EQ(w.Panel->count(), 0);
}

TEST_F(MedianIPTest, TimeGroupListsAllAndTheWindowTimesInColumns)
{
    struct Case
    {
        long windows;
        int columns;
    };
    // Up to 10 windows (11 items) the group uses 4 columns, and from 11 windows it uses 5. With 10
    // windows, 11 items over 4 columns give 3 rows, so item 5 sits at row 2, column 1. With 20
    // windows, 21 items over 5 columns give 5 rows.
    for (const Case c : {Case{3, 4}, Case{10, 4}, Case{11, 5}, Case{20, 5}}) {
        ipLine({1, 9, 2, 8, 3});
        Vari.nIPtimes = c.windows;
        buildGrid();
        TmedianMultiIPform &w = *medianMultiIPform;
        w.Open("line", 0, true, false);
        settle();
        const QStringList items = timeItems(w);
        ASSERT_EQ(items.size(), c.windows + 1);
        EXPECT_EQ(items[0], "All");
        EXPECT_EQ(items.back(), QString::fromStdString(RealToStr(IPtimes[c.windows])));
        // All, id 0, is the checked choice on opening.
        EXPECT_EQ(w.TimeButtons->checkedId(), 0);
        // Filled column by column.
        auto *grid = static_cast<QGridLayout *>(w.TimeGroup->layout());
        const int rows = (static_cast<int>(items.size()) + c.columns - 1) / c.columns;
        for (int i = 0; i < items.size(); ++i) {
            int row = -1, col = -1, rs = 0, cs = 0;
            grid->getItemPosition(grid->indexOf(w.TimeButtons->button(i)), &row, &col, &rs, &cs);
            EXPECT_EQ(row, i % rows) << c.windows << " item " << i;
            EXPECT_EQ(col, i / rows) << c.windows << " item " << i;
        }
        // At the right edge of the window.
        EXPECT_GE(w.TimeGroup->mapTo(&w, QPoint(w.TimeGroup->width(), 0)).x(), w.width() - 12) << c.windows;
        w.close();
    }
}

TEST_F(MedianIPTest, OptionsGiveEverySectionTheChosenFont)
{
    ipLine({1, 9, 2, 8, 3});
    TmedianIPform &w = openIPFilter();
    w.BitBtn2->click();
    QFont chosen(QStringLiteral("Arial"));
    chosen.setPixelSize(21);
    // setFontChooser makes the font button return Arial at 21 px without opening a font dialog.
    TSectionOptionDlg::setFontChooser([&](const QFont &) { return std::optional<QFont>(chosen); });
    // This is queued on the options dialog so it runs once that dialog's modal loop starts: it
    // picks the font and then accepts.
    QTimer::singleShot(0, SectionOptionDlg, [] {
        SectionOptionDlg->FontBtn->click();
        SectionOptionDlg->accept();
    });
    w.ActionOption->trigger();
    // The chooser is reset to empty so it does not reach other cases.
    TSectionOptionDlg::setFontChooser({});
    // Accepting applies the font to the splitter, to each section's Font and to each paint box.
    EXPECT_EQ(w.Panel->font().pixelSize(), 21);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(w.Pseudos[i]->Font.pixelSize(), 21) << i;
        EXPECT_EQ(w.Pseudos[i]->PaintBox->font().pixelSize(), 21) << i;
    }
    w.close();
}

TEST_F(MedianIPTest, TheAreaTypeChoosesRectangleOrCross)
{
    // Width 3, height 3 and mean at the centre (picket 2, level 2). The rectangle averages all
    // nine values, 90 / 9 = 10. The cross takes the centre with its two picket and two level
    // neighbours, 50 + 2 + 8 + 4 + 6 = 70, so 70 / 5 = 14.
    const float v[3][3] = {{1, 2, 3}, {4, 50, 6}, {7, 8, 9}};   // [picket][level]
    struct Case
    {
        bool cross;
        float centre;   // the mean at picket 2, level 2
    };
    for (const Case c : {Case{false, 90.0f / 9}, Case{true, 70.0f / 5}}) {
        ipData(3, 3, [&](long p, long s) { return v[p - 1][s - 1]; });
        TmedianIPform &w = openIPFilter();
        set(w, 3, 3, false, c.cross);
        w.BitBtn2->click();
        ASSERT_EQ(w.nWindows, 3);
        EXPECT_FLOAT_EQ((*w.Pseudos[2]->ProfS_Raw)(2, 2), c.centre) << c.cross;
        // The removed part at the centre is then 50 - 10 = 40 for the rectangle or 50 - 14 = 36
        // for the cross.
        EXPECT_FLOAT_EQ((*w.Pseudos[3]->ProfS_Raw)(2, 2), 50 - c.centre) << c.cross;
        w.close();
    }
}
