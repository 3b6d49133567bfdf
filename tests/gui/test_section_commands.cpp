// The main window's section commands on files opened through the open
// dispatcher: the small sections window beside the array view and its
// refill after each load, "Section" with and without topography into
// "Pseudo-sections", the IP time sections from the table window, "Map
// On/Off", the launch of "Filtering" and the array animation with its saved
// frames.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QSplitter>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/IPwindows.h"
#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "mainwindow/SectionCommands.h"
#include "platform/SafeWrite.h"
#include "table/ui/MedianFilterLaunch.h"
#include "table/ui/medianIPform.h"
#include "table/ui/medianXform.h"
#include "platform/BinaryIO.h"
#include "platform/TextFile.h"
#include "support/gui_open.h"
#include "support/main_ui.h"
#include "support/pictures.h"
#include "support/screen_child.h"
#include "support/syscal_files.h"
#include "views/SectionOptions.h"
#include "views/ui/SectXform.h"
#include "ui/WindowPlace.h"
#include <QLabel>
#include <QRadioButton>
#include <QListWidget>

namespace {

void savePng(const QImage &img, const std::string &name)
{
    savePicture(img, QString::fromStdString(name) + QStringLiteral(".png"));
}

void shot(QWidget *w, const std::string &name)
{
    // Layouts changed by the last command settle over more than one round.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    savePng(w->grab().toImage(), name);
}

// Each IP time strip names its window time above its picture.
void expectStripTitles(const TSmallSectX_IPform &w, const QStringList &times)
{
    ASSERT_EQ(w.nWindows, times.size());
    for (int k = 1; k <= w.nWindows; ++k) {
        const TPseudoForm *s = w.Pseudos[k];
        const auto *label = s->findChild<QLabel *>(QStringLiteral("StripTitle"));
        ASSERT_TRUE(label) << k;
        EXPECT_TRUE(label->isVisible()) << k;
        EXPECT_EQ(label->text(), times[k - 1] + QStringLiteral(" ms"));
        EXPECT_LT(label->mapTo(&w, QPoint(0, 0)).y(), s->PaintBox->mapTo(&w, QPoint(0, 0)).y()) << k;
    }
}

int colours(const QImage &img)
{
    std::vector<QRgb> seen;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) {
            const QRgb c = img.pixel(x, y);
            if (std::find(seen.begin(), seen.end(), c) == seen.end())
                seen.push_back(c);
        }
    return static_cast<int>(seen.size());
}

QStringList titles(const TSectXform &w)
{
    QStringList t;
    for (int i = 1; i <= w.nWindows; ++i)
        t << w.Pseudos[i]->windowTitle();
    return t;
}

class SectionCommandsTest : public GuiOpenTest
{
protected:
    SectionCommandsTest() : GuiOpenTest("sectcmd_") {}

    void SetUp() override
    {
        GuiOpenTest::SetUp();
        resetSectionOptions();
    }

    void TearDown() override
    {
        // The filter windows' own launcher again for the tests that follow.
        setMedianFilterLauncher([](tMedianRequest &r) { LaunchMedianFilter(r); });
        if (SectXform)
            SectXform->setWindowModality(Qt::NonModal);
        GuiOpenTest::TearDown();
    }

    std::string write(const std::string &name, const std::string &text)
    {
        textfile::writeAll(path(name), text);
        return path(name);
    }

    // A Prosys export on 24 electrodes 2 m apart with eight IP windows:
    // dipole-dipole (dd) or Wenner, a conductive body near x = 20 and a
    // chargeable one near x = 28 (the Wenner line reads 3 mV/V more).
    std::string prosys(const std::string &name, bool dd, double body = 20)
    {
        std::string t = "El-array\tSpa.1\tSpa.2\tSpa.3\tSpa.4\tRho\tDev.\tM";
        for (int k = 1; k <= 8; ++k)
            t += "\tM" + std::to_string(k);
        t += "\r\n";
        auto line = [&](double a, double b, double m, double n, int level) {
            const double x = (a + b + m + n) / 4;
            const double rho = 100 + 60 * std::exp(-std::pow((x - body) / 6, 2)) * (level > 2 ? 1.5 : 1) + (dd ? 0 : 40);
            const double eta = 5 + 10 * std::exp(-std::pow((x - 28) / 5, 2)) + (dd ? 0 : 3);
            char buf[256];
            std::snprintf(buf, sizeof buf, "%s\t%.2f\t%.2f\t%.2f\t%.2f\t%.3f\t0.3\t%.3f", dd ? "Dipole-Dipole" : "Wenner",
                          a, b, m, n, rho, eta);
            t += buf;
            for (int k = 1; k <= 8; ++k) {
                std::snprintf(buf, sizeof buf, "\t%.3f", eta * 1.8 * std::exp(-0.25 * k));
                t += buf;
            }
            t += "\r\n";
        };
        if (dd) {
            for (int n = 1; n <= 6; ++n)
                for (int i = 0; i + n + 2 <= 23; ++i) {
                    const double a = 2.0 * i, m = a + 2.0 * (n + 1);
                    line(a, a + 2, m, m + 2, n);
                }
        } else {
            for (int s = 1; s <= 6; ++s)
                for (int i = 0; i + 3 * s <= 23; ++i) {
                    const double a = 2.0 * i, d = 2.0 * s;
                    line(a, a + 3 * d, a + d, a + 2 * d, s);
                }
        }
        return write(name, t);
    }

    void append(const std::string &file, int index)
    {
        chooseInDialog(file, index);
        main_->OpenBtnClick(main_->aAdd);
    }

    // Two lines: dipole-dipole opened, Wenner appended.
    void openTwoLines()
    {
        open(prosys("east.txt", true), iDataProsys);
        ASSERT_TRUE(sp.shown.empty()) << sp.last();
        append(prosys("west.txt", false), iDataProsys);
        ASSERT_TRUE(sp.shown.empty()) << sp.last();
        ASSERT_EQ(Vari.nFiles, 2);
        ASSERT_EQ(Vari.KeyIP, 1);
    }

    void showStart()
    {
        main_->resize(900, 400);
        main_->show();
        SectForm->resize(1000, 420);
        SectForm->show();
        TableForm->show();
        QApplication::processEvents();
    }

    // A Syscal data file of Wenner readings on 16 electrodes.
    std::string syscalData(const std::string &name)
    {
        const std::vector<std::uint8_t> b = synth::syscalBytes(16, synth::syscalWenner(16, 3), true);
        BinaryWriter w;
        w.bytes(b.data(), b.size());
        w.save(path(name));
        return path(name);
    }

    // An Electre II sequence of n Wenner quadripoles on 16 electrodes.
    std::string sequence(const std::string &name, int n, int shift = 0)
    {
        std::string seq = "# X Y Z\r\n";
        for (int i = 1; i <= 16; ++i)
            seq += std::to_string(i) + "\t" + std::to_string(2 * (i - 1) + shift) + ".00 0 0\r\n";
        seq += "# A B M N\r\n";
        int q = 0;
        for (int a = 1; a <= 4 && q < n; ++a)
            for (int i = 1; i + 3 * a <= 16 && q < n; ++i)
                seq += std::to_string(++q) + "\t" + std::to_string(i) + "\t" + std::to_string(i + 3 * a) + "\t" +
                       std::to_string(i + a) + "\t" + std::to_string(i + 2 * a) + "\r\n";
        return write(name, seq);
    }
};

TEST_F(SectionCommandsTest, SmallWindowBesideTheViewIsRefilledAfterEachLoad)
{
    showStart();
    EXPECT_FALSE(main_->aManySmall->isEnabled());   // nothing loaded
    open(prosys("east.txt", true), iDataProsys);
    ASSERT_TRUE(sp.shown.empty()) << sp.last();
    ASSERT_TRUE(main_->aManySmall->isEnabled());    // one subset, with chargeability
    const int viewWidth = FrameRect(SectForm).width();
    main_->aManySmall->trigger();
    ASSERT_TRUE(SmallSectXform->isVisible());
    EXPECT_TRUE(main_->aManySmall->isChecked());
    const QString t1 = QString::fromStdString("east-" + Vari.ConfigList[1].titre.str().substr(0, 9));
    EXPECT_EQ(titles(*SmallSectXform), (QStringList{t1, "east-IP"}));
    // The array view was narrowed to leave room at its right.
    EXPECT_LT(FrameRect(SectForm).width(), viewWidth);
    EXPECT_GT(FrameRect(SmallSectXform).left(), FrameRect(SectForm).left());

    append(prosys("west.txt", false), iDataProsys);
    ASSERT_TRUE(sp.shown.empty()) << sp.last();
    ASSERT_TRUE(SmallSectXform->isVisible());
    // Two array codes, united: one section per code, each with its "-IP".
    const QString dd = QString::fromStdString(Vari.ConfigList[1].titre.str().substr(0, 9));
    const QString w = QString::fromStdString(Vari.ConfigList[2].titre.str().substr(0, 9));
    EXPECT_EQ(titles(*SmallSectXform), (QStringList{dd, dd + "-IP", w, w + "-IP"}));
    SmallSectXform->resize(700, 800);
    for (int i = 1; i <= SmallSectXform->nWindows; ++i)
        EXPECT_FALSE(SmallSectXform->Pseudos[i]->KeyEmpty) << i;
    shot(SmallSectXform, "small_sections_two_lines");
    EXPECT_GT(colours(SmallSectXform->grab().toImage()), 20);

    // "Redraw" fills it again, with the same sections.
    main_->RedrawBtClick();
    EXPECT_EQ(SmallSectXform->nWindows, 4);

    // "Section" again: hidden, emptied, the view as wide as the work area.
    main_->aManySmall->trigger();
    EXPECT_FALSE(SmallSectXform->isVisible());
    EXPECT_FALSE(main_->aManySmall->isChecked());
    EXPECT_EQ(SmallSectXform->nWindows, 0);
    EXPECT_EQ(FrameRect(SectForm).right(), AvailableArea(SectForm).right());
    // A later load leaves it hidden.
    open(prosys("east.txt", true), iDataProsys);
    EXPECT_FALSE(SmallSectXform->isVisible());
}

// "Section" to hide, "Section" to show: at every showing the array view
// makes room and the small window stands beside it, over none of it.
TEST_F(SectionCommandsTest, TheSmallWindowStandsBesideTheViewAtEveryShowing)
{
    // On a screen of 1366 x 768, where the view can give the room (a child run).
    constexpr const char *ChildKey = "TOLVANE_SMALL_SECTIONS_CHILD";
    if (!qEnvironmentVariableIsSet(ChildKey)) {
        screenchild::expectPassesOnScreen(QSize(1366, 768),
                                          "SectionCommandsTest.TheSmallWindowStandsBesideTheViewAtEveryShowing", ChildKey);
        return;
    }
    showStart();
    open(prosys("east.txt", true), iDataProsys);
    ASSERT_TRUE(sp.shown.empty()) << sp.last();
    const int areaRight = AvailableArea(SectForm).right();
    for (int showing = 1; showing <= 3; ++showing) {
        SCOPED_TRACE(showing);
        main_->aManySmall->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(SmallSectXform->isVisible());
        const QRect view = FrameRect(SectForm), small = FrameRect(SmallSectXform);
        EXPECT_FALSE(view.intersects(small)) << screenchild::rectText(view).toStdString() << " "
                                             << screenchild::rectText(small).toStdString();
        EXPECT_EQ(small.left(), view.right() + 1);
        main_->aManySmall->trigger();
        QApplication::processEvents();
        ASSERT_FALSE(SmallSectXform->isVisible());
        EXPECT_EQ(FrameRect(SectForm).right(), areaRight);
    }
}

TEST_F(SectionCommandsTest, SectionButtonsFillPseudoSections)
{
    showStart();
    openTwoLines();
    Vari.Options.UnitedSection = false;
    main_->aMany->trigger();
    ASSERT_TRUE(SectXform->isVisible());
    EXPECT_TRUE(SectXform->isModal());
    // Modal, it takes its size on the screen instead of the little room
    // the other windows leave.
    const QRect area = SectXform->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(SectXform->frameGeometry())) << screenchild::rectText(SectXform->frameGeometry()).toStdString();
    EXPECT_GE(SectXform->height(), std::min(600, area.height() * 3 / 4));
    EXPECT_GE(SectXform->width(), std::min(900, area.width() * 3 / 4));
    const std::string c1 = Vari.ConfigList[1].titre.str().substr(0, 9), c2 = Vari.ConfigList[2].titre.str().substr(0, 9);
    EXPECT_EQ(titles(*SectXform),
              (QStringList{QString::fromStdString("east-" + c1), "east-IP", QString::fromStdString("west-" + c2), "west-IP"}));
    // Common ranges: both resistivity sections share one, stored into the
    // options; both IP sections another.
    TPseudoForm *r1 = SectXform->Pseudos[1], *i1 = SectXform->Pseudos[2], *r2 = SectXform->Pseudos[3],
                *i2 = SectXform->Pseudos[4];
    EXPECT_FLOAT_EQ(r1->MinR, r2->MinR);
    EXPECT_FLOAT_EQ(r1->MaxR, r2->MaxR);
    EXPECT_FLOAT_EQ(SectGlobals.Min, r1->MinR);
    EXPECT_FLOAT_EQ(SectGlobals.max, r1->MaxR);
    EXPECT_FLOAT_EQ(i1->MaxR, i2->MaxR);
    EXPECT_FLOAT_EQ(SectGlobals.maxIP, i1->MaxR);
    EXPECT_LE(r1->MinR, std::min(r1->MinRD, r2->MinRD));
    EXPECT_GE(r1->MaxR, std::max(r1->MaxRD, r2->MaxRD));
    // The scale choice: the pseudo-depth axis logarithmic.
    EXPECT_EQ(r1->KeyLog, Vari.Options.ScaleIndex == 1);
    SectXform->resize(1100, 800);
    shot(SectXform, "pseudo_sections_two_lines");
    EXPECT_GT(colours(SectXform->SectionsPicture()), 20);

    // A difference of the two resistivity sections through the chooser.
    setChooseAnswer([](TChooseForm &c) {
        c.ListBox1->setCurrentRow(0);
        c.ListBox2->setCurrentRow(2);
        return true;
    });
    SectXform->ActionDifExecute();
    setChooseAnswer({});
    ASSERT_EQ(SectXform->nWindows, 5);
    EXPECT_EQ(SectXform->Pseudos[5]->windowTitle(), "D");
    shot(SectXform, "pseudo_sections_difference");

    // "Section" with topography, the options' fixed range: the window is
    // filled afresh and every resistivity section takes the fixed range.
    SectControls.FileBox = true;
    SectGlobals.Min = 10;
    SectGlobals.max = 900;
    Vari.Options.UnitedSection = true;
    main_->aTopo->trigger();
    ASSERT_EQ(SectXform->nWindows, 4);
    EXPECT_EQ(titles(*SectXform)[1], QString::fromStdString(c1 + "-IP"));
    for (int i : {1, 3}) {
        EXPECT_FLOAT_EQ(SectXform->Pseudos[i]->MinR, 10);
        EXPECT_FLOAT_EQ(SectXform->Pseudos[i]->MaxR, 900);
    }
    SectXform->close();
    EXPECT_EQ(SectXform->nWindows, 0);
    resetSectionOptions();
}

TEST_F(SectionCommandsTest, DifferenceOfTwoLoadsOfOneLine)
{
    showStart();
    open(prosys("before.txt", true), iDataProsys);
    append(prosys("after.txt", true, 26), iDataProsys);
    ASSERT_TRUE(sp.shown.empty()) << sp.last();
    ASSERT_EQ(Vari.nFiles, 2);
    main_->aMany->trigger();
    // One array code: one section per subset even with "United sections".
    ASSERT_EQ(SectXform->nWindows, 4);
    EXPECT_TRUE(titles(*SectXform)[2].startsWith("after-"));
    setChooseAnswer([](TChooseForm &c) {
        c.ListBox1->setCurrentRow(2);
        c.ListBox2->setCurrentRow(0);
        return true;
    });
    SectXform->ActionDifExecute();
    setChooseAnswer({});
    ASSERT_EQ(SectXform->nWindows, 5);
    TPseudoForm *d = SectXform->Pseudos[5];
    EXPECT_EQ(d->fSecType, Dif);
    EXPECT_FALSE(d->KeyEmpty);
    // The body moved from x = 20 to x = 26: lower values where it was,
    // higher where it is now.
    EXPECT_LT(d->MinRD, 0);
    EXPECT_GT(d->MaxRD, 0);
    SectXform->resize(1100, 900);
    QApplication::processEvents();
    // The difference takes its share of the column it joins.
    ASSERT_TRUE(d->isVisible());
    EXPECT_GT(d->height(), 200);
    EXPECT_GT(colours(d->grab().toImage()), 10);
    shot(SectXform, "pseudo_sections_difference_of_two_loads");
    SectXform->close();
}

TEST_F(SectionCommandsTest, IPTimeSectionsFromTheTableWindow)
{
    showStart();
    open(prosys("east.txt", true), iDataProsys);
    ASSERT_TRUE(sp.shown.empty()) << sp.last();
    ASSERT_TRUE(TableForm->aIPtimesShow->isEnabled());
    views().IPWindowRange = {2, 5};
    TableForm->aIPtimesShow->trigger();
    ASSERT_TRUE(SmallSectX_IPform->isVisible());
    EXPECT_TRUE(TableForm->aIPtimesShow->isChecked());
    // The window sits beside the array view, which makes room for it and
    // takes the room back when the window goes.
    QApplication::processEvents();
    const int areaRight = AvailableArea(SectForm).right();
    EXPECT_LT(FrameRect(SectForm).right(), areaRight);
    TableForm->aIPtimesShow->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(SmallSectX_IPform->isVisible());
    EXPECT_EQ(FrameRect(SectForm).right(), areaRight);
    TableForm->aIPtimesShow->trigger();
    ASSERT_TRUE(SmallSectX_IPform->isVisible());
    QStringList want;
    for (long j = 2; j <= 5; ++j)
        want << QString::fromStdString(RealToStr(IPtimes[j]));
    EXPECT_EQ(titles(*SmallSectX_IPform), want);
    // One range over the windows: later windows decay, so the first
    // section's values reach highest.
    EXPECT_GT(SmallSectX_IPform->Pseudos[1]->MaxRD, SmallSectX_IPform->Pseudos[4]->MaxRD);
    // A low window keeps every picture at a readable height: its column scrolls.
    SmallSectX_IPform->resize(500, 160);
    QApplication::processEvents();
    for (int i = 1; i <= SmallSectX_IPform->nWindows; ++i)
        EXPECT_GE(SmallSectX_IPform->Pseudos[i]->height(), 70) << i;
    SmallSectX_IPform->resize(700, 900);
    shot(SmallSectX_IPform, "ip_time_sections");
    TableForm->aIPtimesShow->trigger();
    EXPECT_FALSE(SmallSectX_IPform->isVisible());
    EXPECT_EQ(SmallSectX_IPform->nWindows, 0);

    // A load empties and hides a shown window, and the table's command follows.
    TableForm->aIPtimesShow->trigger();
    ASSERT_TRUE(SmallSectX_IPform->isVisible());
    open(prosys("west.txt", false), iDataProsys);
    EXPECT_FALSE(SmallSectX_IPform->isVisible());
    EXPECT_EQ(SmallSectX_IPform->nWindows, 0);
    EXPECT_FALSE(TableForm->aIPtimesShow->isChecked());
}

// The sections of the IP time sections window are rebuilt, after the
// sections type is switched, from the subset and the windows they were
// filled with, whatever the main window's list holds by then.
TEST_F(SectionCommandsTest, IPTimeSectionsKeepTheirSubsetAndWindowsAcrossTheSectionsType)
{
    showStart();
    openTwoLines();
    // A click on west, the Wenner line.
    ui<QListWidget>(*main_, "ListBox")->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
    main_->ListBoxClick();
    ASSERT_EQ(views().ListItem, 1);
    views().IPWindowRange = {3, 7};
    TableForm->aIPtimesShow->trigger();
    ASSERT_TRUE(SmallSectX_IPform->isVisible());
    TSmallSectX_IPform *w = SmallSectX_IPform;
    ASSERT_EQ(w->nWindows, 5);
    QStringList want;
    for (long j = 3; j <= 7; ++j)
        want << QString::fromStdString(RealToStr(IPtimes[j]));
    expectStripTitles(*w, want);
    main_->ListBoxExit();   // leaving the list: no item chosen
    ASSERT_EQ(views().ListItem, -1);
    const tDataList west = Vari.DataList[2];

    // A reading's cell in a section: its picket and its spacing level as
    // the section lists them (none: empty).
    auto cell = [](const TPseudoForm &s, const tData1 &r) {
        for (int p = 1; p <= s.nVESsect; ++p)
            for (int l = 1; l <= s.nABsect; ++l)
                if (Equal(s.Pksect[p], Vari.Pk[r.nPKi]) && Equal(s.ABsect[l], Vari.AB[r.nABi]) &&
                    Equal(s.MNsect[l], Vari.MN[r.nABi]))
                    return (*s.ProfS_Raw)(p, l);
        return EmptyCell;
    };
    // Each section's cells hold the west readings' values (east's readings,
    // some at the same cells, read less).
    auto expectCells = [&](int section, auto value) {
        const TPseudoForm &s = *w->Pseudos[section];
        SCOPED_TRACE(section);
        for (long n = west.nData1; n <= west.NdataLst; ++n)
            EXPECT_NEAR(cell(s, Vari.Data[n]), value(Vari.Data[n]), 1e-3) << n;
    };

    w->TypeExp->click();
    for (int k = 1; k <= 5; ++k)
        EXPECT_FALSE(w->Pseudos[k]->KeyEmpty) << k;
    expectCells(1, [](const tData1 &r) { return r.Eta_A; });

    w->TypeIPt->click();
    EXPECT_EQ(titles(*w), want);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(w->Pseudos[k]->fSecType, IPtimeSect);
        EXPECT_FALSE(w->Pseudos[k]->isHidden());
        expectCells(k, [k](const tData1 &r) { return std::as_const(r).IPtime[k + 2]; });
    }
    expectStripTitles(*w, want);
    shot(w, "ip_time_sections_west");
}

TEST_F(SectionCommandsTest, MapOnOffSwitchesTheViewsColourMap)
{
    showStart();
    open(prosys("east.txt", true), iDataProsys);
    ASSERT_TRUE(main_->aIso->isEnabled());
    EXPECT_EQ(main_->aIso->toolTip(), "Contour maps On/Off");
    const QImage on = SectForm->grab().toImage();
    main_->aIso->trigger();
    EXPECT_FALSE(views().MapOn);
    QApplication::processEvents();
    const QImage off = SectForm->grab().toImage();
    EXPECT_LT(colours(off), colours(on));
    main_->aIso->trigger();
    EXPECT_TRUE(views().MapOn);
}

TEST_F(SectionCommandsTest, FilteringHandsTheChosenSubsetToTheFilterWindow)
{
    showStart();
    openTwoLines();
    EXPECT_TRUE(main_->aMedian->isEnabled());   // the filter windows follow
    setMedianFilterLauncher({});
    EXPECT_FALSE(main_->aMedian->isEnabled());  // nobody follows
    std::vector<tMedianRequest> seen;
    std::vector<long> levels;
    setMedianFilterLauncher([&](tMedianRequest &r) {
        levels.push_back(Vari.nABTMP);
        seen.push_back(std::move(r));
    });
    EXPECT_EQ(main_->aMedian->toolTip(), "Filtering field data");
    // Enabled for Status 5 data once a filter window follows.
    ASSERT_EQ(Vari.Status, 5.0f);   // two exports appended
    EXPECT_TRUE(main_->aMedian->isEnabled());

    // No subset chosen: the last (Wenner) one, resistivity.
    main_->ListBoxExit();
    main_->MedianAExecute();
    // The first (dipole-dipole) one in the IP view.
    main_->ShowData(1);
    main_->acIPExecute();
    ASSERT_TRUE(Vari.IPMode);
    main_->MedianAExecute();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].IP);
    EXPECT_EQ(seen[0].k, 1);
    EXPECT_EQ(seen[0].Title, "west");
    EXPECT_EQ(seen[0].Choices.Mode, wennerA);
    EXPECT_EQ(seen[0].Choices.nSegments, 0);
    EXPECT_EQ(seen[0].OneD.nAB, levels[0]);
    EXPECT_FALSE(seen[0].OneD.Empty());
    EXPECT_TRUE(seen[1].IP);
    EXPECT_EQ(seen[1].k, 0);
    EXPECT_EQ(seen[1].Title, "east");
    setMedianFilterLauncher({});
    EXPECT_FALSE(main_->aMedian->isEnabled());
}

TEST_F(SectionCommandsTest, FilteringIsOfferedForEveryKindOfMeasuredData)
{
    showStart();
    // A Prosys export of Wenner readings with or without voltage and
    // current columns (field data, or a program's apparent resistivities).
    auto export_ = [this](const std::string &name, bool vi) {
        std::string t = std::string("El-array\tSpa.1\tSpa.2\tSpa.3\tSpa.4\tRho\tDev.\tM") + (vi ? "\tVp\tIn" : "") +
                        "\r\n";
        for (int s = 1; s <= 3; ++s)
            for (int i = 0; i + 3 * s <= 15; ++i) {
                const double a = 2.0 * i, d = 2.0 * s;
                char buf[200];
                std::snprintf(buf, sizeof buf, "Wenner\t%.2f\t%.2f\t%.2f\t%.2f\t%.3f\t0.3\t5", a, a + 3 * d, a + d,
                              a + 2 * d, 100.0 + i + 10 * s);
                t += buf;
                if (vi)
                    t += "\t" + std::to_string(200 + i) + "\t50";
                t += "\r\n";
            }
        return write(name, t);
    };
    struct Case
    {
        const char *what;
        std::string file;
        float status;
        bool offered;
    };
    const Case cases[] = {
        {"field data with voltage and current", export_("field.txt", true), 3.5f, true},
        {"apparent resistivities", export_("rho.txt", false), 5.0f, true},
        {"Syscal field data", syscalData("line.003"), 3.0f, true},
        {"a sequence", sequence("seq.txt", 12), 2.0f, false},
    };
    std::vector<tMedianRequest> seen;
    setMedianFilterLauncher([&](tMedianRequest &r) { seen.push_back(std::move(r)); });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open(c.file, c.status == 2.0f ? iSeqElectreII : c.status == 3.0f ? iSyscalData : iDataProsys);
        ASSERT_TRUE(sp.shown.empty()) << sp.last();
        ASSERT_EQ(Vari.Status, c.status);
        EXPECT_EQ(main_->aMedian->isEnabled(), c.offered);
        EXPECT_EQ(main_->aMedian->toolTip(), "Filtering field data");
        seen.clear();
        main_->aMedian->trigger();
        ASSERT_EQ(seen.size(), c.offered ? 1u : 0u);
        if (c.offered) {
            EXPECT_EQ(seen[0].Choices.Mode, wennerA);
            EXPECT_FALSE(seen[0].OneD.Empty());
        }
    }
}

TEST_F(SectionCommandsTest, FilteringKeepsTheModeForArraysWithoutOne)
{
    showStart();
    // Wenner readings, then gradient readings (current electrodes at 0 and
    // 31 m, potential dipoles between them, none in the middle):
    // asymmetrical arrays.
    const std::string head = "El-array\tSpa.1\tSpa.2\tSpa.3\tSpa.4\tRho\tDev.\tM\r\n";
    std::string wenner = head, gradient = head;
    auto line = [](std::string &t, const char *kind, double a, double b, double m, double n, double rho) {
        char buf[200];
        std::snprintf(buf, sizeof buf, "%s\t%.2f\t%.2f\t%.2f\t%.2f\t%.3f\t0.3\t5\r\n", kind, a, b, m, n, rho);
        t += buf;
    };
    for (int s = 1; s <= 3; ++s)
        for (int i = 0; i + 3 * s <= 15; ++i)
            line(wenner, "Wenner", 2.0 * i, 2.0 * (i + 3 * s), 2.0 * (i + s), 2.0 * (i + 2 * s), 100 + i + 10 * s);
    for (int s = 1; s <= 3; ++s)
        for (int m = 2; m + 2 * s <= 28; m += 2)
            line(gradient, "Gradient", 0, 31, m, m + 2 * s, 120 + m + s);
    open(write("wenner.txt", wenner), iDataProsys);
    append(write("gradient.txt", gradient), iDataProsys);
    ASSERT_TRUE(sp.shown.empty()) << sp.last();
    ASSERT_EQ(Vari.nFiles, 2);
    ASSERT_EQ(Vari.DataList[1].KeyArray1, 3);
    ASSERT_GE(Vari.DataList[2].KeyArray1, 8);   // no filter mode of its own

    setMedianFilterLauncher([](tMedianRequest &r) { LaunchMedianFilter(r, false); });
    struct Step
    {
        int item;
        tArrayType mode;
    };
    // The Wenner subset sets wennerA; the asymmetrical ones keep it.
    for (const Step &st : {Step{0, wennerA}, Step{1, wennerA}}) {
        SCOPED_TRACE(st.item);
        main_->ShowData(st.item + 1);
        main_->aMedian->trigger();
        ASSERT_TRUE(medianXform && medianXform->isVisible());
        EXPECT_EQ(medianXform->Array_Type, st.mode);
        medianXform->ActionClose->trigger();
    }
}

TEST_F(SectionCommandsTest, TheCommandsFollowWhatIsLoaded)
{
    showStart();
    QAction *const cmds[] = {main_->aMany, main_->aTopo, main_->aManySmall, main_->aMedian};
    for (QAction *a : cmds)
        EXPECT_FALSE(a->isEnabled()) << a->toolTip().toStdString();   // nothing loaded
    openTwoLines();
    for (QAction *a : cmds)
        EXPECT_TRUE(a->isEnabled()) << a->toolTip().toStdString();
    // A file that is not a Prosys export: the data set is empty again.
    open(write("bad.txt", "not an export\r\n"), iDataProsys);
    ASSERT_FALSE(sp.shown.empty());
    ASSERT_EQ(Vari.Ndata, 0);
    for (QAction *a : cmds)
        EXPECT_FALSE(a->isEnabled()) << a->toolTip().toStdString();
}

TEST_F(SectionCommandsTest, FilteringOpensTheResistivityAndTheIPFilter)
{
    showStart();
    openTwoLines();
    // The windows' launcher, shown without waiting for them to close.
    setMedianFilterLauncher([](tMedianRequest &r) { LaunchMedianFilter(r, false); });
    ASSERT_TRUE(main_->aMedian->isEnabled());
    main_->ListBoxExit();
    main_->aMedian->trigger();
    ASSERT_TRUE(medianXform && medianXform->isVisible());
    ASSERT_EQ(medianXform->nWindows, 3);
    EXPECT_EQ(medianXform->Pseudos[1]->windowTitle(), "west");
    EXPECT_EQ(medianXform->Pseudos[2]->windowTitle(), "1D-part");
    EXPECT_EQ(medianXform->Pseudos[3]->windowTitle(), "west - 1D-part - P&C effects");
    EXPECT_EQ(medianXform->Array_Type, wennerA);
    // The data section holds the subset's resistivities, each cell one of its readings.
    const TPseudoMForm &data = *medianXform->Pseudos[1];
    long cells = 0;
    for (long p = 1; p <= data.nVESsect; ++p)
        for (long s = 1; s <= data.nABsect; ++s) {
            const float v = (*data.ProfS_Raw)(p, s);
            if (!(v > 0))
                continue;
            ++cells;
            const long n = (*medianXform->DataNumb)(p, s);
            ASSERT_GE(n, Vari.DataList[2].nData1);
            ASSERT_LE(n, Vari.DataList[2].NdataLst);
            EXPECT_FLOAT_EQ(v, Vari.Data[n].Rho_A);
        }
    EXPECT_GT(cells, 20);
    medianXform->ActionClose->trigger();
    EXPECT_FALSE(medianXform->isVisible());
    EXPECT_EQ(medianXform->nWindows, 0);

    // In the IP view the chargeability filter opens for the chosen subset.
    main_->ShowData(1);
    main_->acIPExecute();
    main_->aMedian->trigger();
    ASSERT_TRUE(medianIPform && medianIPform->isVisible());
    ASSERT_EQ(medianIPform->nWindows, 1);
    EXPECT_EQ(medianIPform->Pseudos[1]->windowTitle(), "east");
    EXPECT_TRUE(medianIPform->Pseudos[1]->KeyIP);
    medianIPform->ActionClose->trigger();
    EXPECT_FALSE(medianIPform->isVisible());
}

TEST_F(SectionCommandsTest, ModifiedHoldsAfterAFilterReplacementUntilALoad)
{
    showStart();
    openTwoLines();
    QLabel *mark = main_->findChild<QLabel *>(QStringLiteral("ModifiedP"));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->text(), "");
    setMedianFilterLauncher([](tMedianRequest &r) { LaunchMedianFilter(r, false); });
    main_->ListBoxExit();
    main_->aMedian->trigger();
    ASSERT_TRUE(medianXform && medianXform->isVisible());
    const long n = Vari.DataList[2].nData1;
    const float before = Vari.Data[n].Rho_A;
    // The smoothed resistivities replace the readings.
    medianXform->TrackBarX->setValue(7);
    medianXform->BitBtn2->click();
    medianXform->PageControl->setCurrentWidget(medianXform->TabSaving);
    medianXform->SaveBitBtn->click();
    QApplication::processEvents();
    ASSERT_NE(Vari.Data[n].Rho_A, before);
    EXPECT_EQ(mark->text(), "Modified");

    // Choosing another subset, then none, refreshes the header: the
    // readings are still the smoothed ones, not written.
    main_->ShowData(1);
    ASSERT_EQ(main_->SelectedItem(), 0);
    EXPECT_EQ(mark->text(), "Modified");
    main_->ShowData(2);
    main_->ListBoxExit();
    main_->FormMouseDown();
    EXPECT_EQ(mark->text(), "Modified");
    EXPECT_TRUE(views().Modified());

    // An append adds readings after them, and one that takes nothing leaves
    // the data as they were: the smoothed readings stay, still not written.
    const float smoothed = Vari.Data[n].Rho_A;
    append(write("junk.txt", "no readings here\r\n"), iDataProsys);
    ASSERT_FALSE(sp.shown.empty());   // the file is refused
    sp.clear();
    ASSERT_EQ(Vari.nFiles, 2);
    EXPECT_EQ(Vari.Data[n].Rho_A, smoothed);
    EXPECT_EQ(mark->text(), "Modified");
    append(prosys("north.txt", false, 30), iDataProsys);
    ASSERT_TRUE(sp.shown.empty()) << sp.last();
    ASSERT_EQ(Vari.nFiles, 3);
    EXPECT_EQ(Vari.Data[n].Rho_A, smoothed);
    EXPECT_EQ(mark->text(), "Modified");
    EXPECT_TRUE(views().Modified());

    // A load replaces them.
    open(prosys("east.txt", true), iDataProsys);
    ASSERT_TRUE(sp.shown.empty()) << sp.last();
    EXPECT_EQ(mark->text(), "");
    EXPECT_FALSE(views().Modified());
}

TEST_F(SectionCommandsTest, AnimationSavesEveryFrameAsAnEightBitBitmap)
{
    showStart();
    const std::string seq = sequence("seq.txt", 12);
    open(seq, iSeqElectreII);
    ASSERT_TRUE(sp.shown.empty()) << sp.last();
    ASSERT_EQ(Vari.Ndata, 12);
    const QString caption = main_->windowTitle();
    main_->statusBar()->showMessage(QStringLiteral("before"));
    main_->SaveAnimation1->setChecked(true);
    std::vector<long> shown;
    QObject::connect(&views(), &DataSetViews::readingPickRequested, main_.get(), [&](long n) { shown.push_back(n); });
    main_->Options1Click();
    ASSERT_TRUE(main_->ArrayAnimation1->isEnabled());
    TableForm->PageControl->setCurrentIndex(1);
    // The frames into the folder the user chooses, the data's folder offered.
    std::filesystem::create_directories(path("frames"));
    sp.folders.push_back(path("frames"));
    main_->ArrayAnimation1->trigger();
    ASSERT_EQ(sp.folderChoosers.size(), 1u);
    EXPECT_EQ(sp.folderChoosers[0].title, "Folder for the animation frames");
    EXPECT_EQ(std::filesystem::path(sp.folderChoosers[0].initial), dir_);
    EXPECT_TRUE(sp.shown.empty()) << sp.last();   // nothing there to replace
    EXPECT_FALSE(std::filesystem::exists(path("001.bmp")));
    EXPECT_EQ(shown, (std::vector<long>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(TableForm->PageControl->currentIndex(), 0);   // the readings' page
    EXPECT_TRUE(TableForm->isVisible());                     // shown again
    for (int i = 1; i <= 12; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "frames/%03d.bmp", i);
        QFile f(QString::fromStdString(path(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        const QByteArray head = f.read(30);
        EXPECT_EQ(head.left(2), "BM");
        EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(head[28])), 8) << name;   // bits per pixel
        const QImage img(QString::fromStdString(path(name)));
        EXPECT_EQ(img.size(), SectForm->PaintBox->size()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(path("frames/013.bmp")));
    savePng(QImage(QString::fromStdString(path("frames/007.bmp"))), "animation_frame_007");
    // Two frames differ where the marks of their readings stand.
    EXPECT_NE(QImage(QString::fromStdString(path("frames/001.bmp"))),
              QImage(QString::fromStdString(path("frames/012.bmp"))));
    EXPECT_EQ(main_->windowTitle(), caption);
    EXPECT_EQ(main_->statusBar()->currentMessage(), "before");
    EXPECT_TRUE(TableForm->isVisible());
}

TEST_F(SectionCommandsTest, KeyPressStopsTheAnimationBeforeTheNextFrame)
{
    showStart();
    open(sequence("seq.txt", 12), iSeqElectreII);
    ASSERT_EQ(Vari.Ndata, 12);
    main_->SaveAnimation1->setChecked(true);
    QString during;
    bool tableDuring = true;
    QObject::connect(&views(), &DataSetViews::readingPickRequested, main_.get(), [&](long) {
        during = main_->statusBar()->currentMessage();
        tableDuring = TableForm->isVisible();
    });
    sp.folders.push_back(dir_.string());
    // Waiting before the run starts: taken at the first pause.
    QCoreApplication::postEvent(main_.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
    main_->Arrayanimation1Click();
    EXPECT_EQ(during, "Press any key to stop animation");
    EXPECT_FALSE(tableDuring);
    EXPECT_TRUE(TableForm->isVisible());
    EXPECT_TRUE(std::filesystem::exists(path("001.bmp")));
    EXPECT_FALSE(std::filesystem::exists(path("002.bmp")));
    // A sequence has no measured values: no sections.
    main_->aMany->trigger();
    EXPECT_FALSE(SectXform->isVisible());
    EXPECT_EQ(SectXform->nWindows, 0);
}

TEST_F(SectionCommandsTest, SavedAnimationAsksBeforeReplacingFrames)
{
    showStart();
    open(sequence("seq.txt", 12), iSeqElectreII);
    ASSERT_TRUE(sp.shown.empty()) << sp.last();
    main_->SaveAnimation1->setChecked(true);
    int frames = 0;
    QObject::connect(&views(), &DataSetViews::readingPickRequested, main_.get(), [&](long) { ++frames; });
    // The folder holds a 001.bmp and a 012.bmp of its own.
    textfile::writeAll(path("001.bmp"), "mine");
    textfile::writeAll(path("012.bmp"), "mine too");

    // Cancel in the folder chooser: nothing runs.
    main_->Arrayanimation1Click();
    EXPECT_EQ(sp.folderChoosers.size(), 1u);
    EXPECT_EQ(frames, 0);

    // "No" to the question: the files stay, no frame is written.
    sp.folders.push_back(dir_.string());
    sp.answers.push_back(Prompter::No);
    main_->Arrayanimation1Click();
    ASSERT_EQ(sp.shown.size(), 1u);
    EXPECT_TRUE(sp.shown[0].question);
    EXPECT_EQ(sp.shown[0].text, "The folder " + dir_.string() +
                                    " already holds 2 files of the frames 001.bmp to 012.bmp.\r\nReplace them?");
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(textfile::readAll(path("001.bmp")), "mine");
    EXPECT_FALSE(std::filesystem::exists(path("002.bmp")));

    // "Yes": every frame written over them.
    sp.folders.push_back(dir_.string());
    sp.answers.push_back(Prompter::Yes);
    main_->Arrayanimation1Click();
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(QImage(QString::fromStdString(path("001.bmp"))).size(), SectForm->PaintBox->size());
    EXPECT_EQ(QImage(QString::fromStdString(path("012.bmp"))).size(), SectForm->PaintBox->size());
}

TEST_F(SectionCommandsTest, AFrameThatCannotBeSavedEndsTheAnimationWithAMessage)
{
    showStart();
    open(sequence("seq.txt", 12), iSeqElectreII);
    ASSERT_TRUE(sp.shown.empty()) << sp.last();
    main_->SaveAnimation1->setChecked(true);
    sp.folders.push_back(path("no such folder"));
    int frames = 0;
    QObject::connect(&views(), &DataSetViews::readingPickRequested, main_.get(), [&](long) { ++frames; });
    main_->Arrayanimation1Click();
    EXPECT_EQ(frames, 1);
    ASSERT_EQ(sp.shown.size(), 1u);
    // As every writer says it: the file quoted once, then the reason.
    const std::string frame = path("no such folder/001.bmp");
    EXPECT_EQ(sp.shown[0].text.rfind("Cannot write file \"" + frame + "\": no file can be made in its folder \"", 0), 0u)
        << sp.shown[0].text;
    EXPECT_EQ(sp.shown[0].text.find(frame, frame.size()), std::string::npos) << sp.shown[0].text;
    EXPECT_TRUE(TableForm->isVisible());
}

// A frame that cannot be written whole (here the disk fills up) leaves the
// file of its name as it was, and says so.
TEST_F(SectionCommandsTest, AFrameWrittenOnAFullDiskKeepsTheFileOfItsName)
{
    showStart();
    open(sequence("seq.txt", 12), iSeqElectreII);
    ASSERT_TRUE(sp.shown.empty()) << sp.last();
    main_->SaveAnimation1->setChecked(true);
    textfile::writeAll(path("001.bmp"), "mine");
    sp.folders.push_back(dir_.string());
    sp.answers.push_back(Prompter::Yes);
    {
        safewrite::InjectFault full({.bytesLeft = 16});
        main_->Arrayanimation1Click();
    }
    EXPECT_EQ(textfile::readAll(path("001.bmp")), "mine");
    EXPECT_FALSE(std::filesystem::exists(path("002.bmp")));
    ASSERT_EQ(sp.shown.size(), 2u);   // the question, then the failure
    EXPECT_EQ(sp.shown[1].text, "Cannot write file \"" + path("001.bmp") + "\": the disk is full. The existing file was kept.");
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir_))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"001.bmp", "seq.txt", "tolvane.bin"})) << "no temporary file is left";
}

TEST_F(SectionCommandsTest, AnimationOfTwoFilesShowsEveryReadingOnce)
{
    showStart();
    open(sequence("a.txt", 6), iSeqElectreII);
    chooseInDialog(sequence("b.txt", 5, 40), iSeqElectreII);
    main_->OpenBtnClick(main_->aAdd);
    ASSERT_TRUE(sp.shown.empty()) << sp.last();
    ASSERT_EQ(Vari.nFiles, 2);
    ASSERT_EQ(Vari.Ndata, 11);
    main_->ShowData(1);   // a chosen subset: the animation shows all readings
    std::vector<long> shown;
    QObject::connect(&views(), &DataSetViews::readingPickRequested, main_.get(), [&](long n) { shown.push_back(n); });
    main_->Arrayanimation1Click();
    std::vector<long> want;
    for (long i = 1; i <= 11; ++i)
        want.push_back(i);
    EXPECT_EQ(shown, want);
    EXPECT_EQ(main_->SelectedItem(), -1);
    EXPECT_FALSE(std::filesystem::exists(path("001.bmp")));   // "Save animation" off
}

} // namespace
