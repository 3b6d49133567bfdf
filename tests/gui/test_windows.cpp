// The windows together, as start-up makes them from the window list: the
// notifier reaching windows, every load end (failed or not) reaching every
// window, the shared state that a load resets, the settings sections of the
// windows to come, and closing the main window.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>
#include <QLineSeries>
#include <QModelIndex>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QMenu>
#include <QPushButton>
#include <QCheckBox>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "datamodel/ArrayType.h"
#include "datamodel/Derive.h"
#include "datamodel/IPwindows.h"
#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "mainwindow/Main.h"
#include "mainwindow/CommandList.h"
#include "mainwindow/WindowList.h"
#include "platform/BinaryIO.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "support/syscal_files.h"
#include "table/tablecore.h"
#include "table/ui/IPchartForm.h"
#include "table/ui/TableForm.h"
#include "table/ui/TableFormModels.h"
#include "views/ui/GraphForm.h"
#include "views/ui/SectForm.h"
#include "ui/WindowPlace.h"
#include "support/main_ui.h"
#include "support/gui_open.h"

namespace fs = std::filesystem;

namespace {

class WindowsTest : public GuiOpenTest
{
protected:
    WindowsTest() : GuiOpenTest("tolvane_windows_") {}
    void SetUp() override
    {
        GuiOpenTest::SetUp();
        views().MapOn = true;
    }

    std::string file(const std::string &name, const std::vector<std::uint8_t> &bytes)
    {
        BinaryWriter w;
        w.bytes(bytes.data(), bytes.size());
        const std::string p = (dir_ / name).string();
        w.save(p);
        return p;
    }
    // Opens (or appends) the files through the dispatcher, filter "Syscal data".
    void open(const std::vector<std::string> &files, bool append = false)
    {
        main_->OpenDialogRunner = [this, files] {
            main_->OpenFiles.clear();
            for (const auto &f : files)
                main_->OpenFiles << QString::fromStdString(f);
            main_->OpenFileName = main_->OpenFiles.value(0);
            main_->OpenFilterIndex = 1;
            return true;
        };
        (append ? main_->aAdd : main_->aOpen)->trigger();
    }
    std::string wennerFile(const std::string &name, int nEl = 16)
    {
        return file(name, synth::syscalBytes(nEl, synth::syscalWenner(nEl, 3), true));
    }
    // An ABEM TXT export of a dipole-dipole line with its window list, with
    // four IP columns or none.
    std::string abemTxt(const std::string &name, bool ip)
    {
        std::string t = "IP_WindowSecList: 0.01 0.02 0.04 0.08 0.16\r\n";
        t += "A(x)\tB(x)\tM(x)\tN(x)\tVoltage(V)\tI(mA)";
        if (ip)
            t += "\tIP#1(mV/V)\tIP#2(mV/V)\tIP#3(mV/V)\tIP#4(mV/V)";
        t += "\r\n";
        for (int n = 1; n <= 4; ++n)
            for (int e = 0; e + n + 2 <= 24; ++e) {
                t += std::to_string(e) + "\t" + std::to_string(e + 1) + "\t" + std::to_string(e + n + 1) + "\t" +
                     std::to_string(e + n + 2) + "\t" + std::to_string(0.5 / n) + "\t100";
                if (ip)
                    for (int w = 1; w <= 4; ++w)
                        t += "\t" + std::to_string(20 - 3 * w + n);
                t += "\r\n";
            }
        const std::string p = (dir_ / name).string();
        textfile::writeAll(p, t);
        return p;
    }

};

TEST_F(WindowsTest, NotifierReachesAWindowCreatedAfterIt)
{
    // The notifier has existed (and emitted) since before this window.
    emit views().optionsChanged();
    TTableForm late;
    Vari.Options.Max_Ro = 2500;
    Vari.Options.Min_IP = -7;
    emit views().optionsChanged();
    EXPECT_EQ(late.Max_RoEdit->text(), "2500");
    EXPECT_EQ(late.Min_IPEdit->text(), "-7");

    // Electrode rows from the main window reach it too.
    Vari.nEl_all = 1;
    emit views().electrodeGridChanged({{"  N", "  X", " Alt"}, {"1", "0", "12"}}, true);
    ASSERT_EQ(late.ElectrodeModel->rowCount(), 1);
    EXPECT_EQ(late.ElectrodeModel->data(late.ElectrodeModel->index(0, 2)).toString(), "12");
}

TEST_F(WindowsTest, FailedOpenShowsTheEmptyDataSetEverywhere)
{
    open({wennerFile("good.bin")});
    ASSERT_GT(Vari.Status, 2);
    ASSERT_GT(TableForm->DataModel->rowCount(), 0);
    EXPECT_TRUE(main_->aRes2dInv->isEnabled());
    EXPECT_TRUE(main_->aRes2dInv_new->isEnabled());

    // A file cut inside its header: refused.
    std::vector<std::uint8_t> bytes = synth::syscalBytes(16, synth::syscalWenner(16, 3), true);
    bytes.resize(40);
    open({file("cut.bin", bytes)});
    ASSERT_EQ(Vari.Status, 0);
    ASSERT_EQ(Vari.Ndata, 0);
    EXPECT_EQ(TableForm->DataModel->rowCount(), 0);
    EXPECT_EQ(TableForm->ElectrodeModel->rowCount(), 0);
    // The table shows its pages with empty grids, not a blank window.
    QTabWidget *pages = TableForm->PageControl;
    EXPECT_TRUE(pages->isVisibleTo(TableForm));
    QStringList shown;
    for (int i = 0; i < pages->count(); ++i)
        if (pages->isTabVisible(i))
            shown << pages->tabText(i);
    EXPECT_TRUE(shown.contains("Data") && shown.contains("Electrodes")) << shown.join(",").toStdString();
    EXPECT_EQ(TableForm->DataModel->headerData(0, Qt::Horizontal).toString(), "N");
    EXPECT_EQ(SectForm->nD, 0);
    EXPECT_FALSE(SectForm->DeleteSb->isEnabled());
    // The commands follow the state.
    EXPECT_FALSE(main_->aRes2dInv->isEnabled());
    EXPECT_FALSE(main_->aRes2dInv_new->isEnabled());
    EXPECT_FALSE(main_->aSens->isEnabled());
    EXPECT_FALSE(main_->aOrvi->isEnabled());
    EXPECT_FALSE(main_->acIP->isEnabled());
}

TEST_F(WindowsTest, ALoadPutsTheColourRangeFactorsBack)
{
    open({wennerFile("a.bin")});
    main_->Max1Click(21);   // "Contours" > "Max": the range widened
    main_->Max1Click(22);
    EXPECT_GT(views().Kmax, 1.1f);
    EXPECT_GT(views().Kmin, 1.1f);
    open({wennerFile("b.bin")});
    EXPECT_FLOAT_EQ(views().Kmin, 1);
    EXPECT_FLOAT_EQ(views().Kmax, 1);
    SectForm->PaintBoxPaint();
    EXPECT_FLOAT_EQ(SectForm->Kmin, 1);
    EXPECT_FLOAT_EQ(SectForm->Kmax, 1);
}

TEST_F(WindowsTest, DecayChartForgetsItsEditAcrossARealLoad)
{
    // IP data with a reading shown in the chart and an edit pending.
    Vari.nIPtimes = 8;
    Vari.KeyIP = 1;
    Vari.Status = 3;
    Vari.Ndata = 2;
    Vari.Data.resize(2);
    for (long k = 1; k <= 2; ++k) {
        for (long i = 1; i <= 8; ++i)
            Vari.Data[k].IPtime[i] = 30.0f - static_cast<float>(i);
        Vari.Data[k].Eta_A = 5;
    }
    IPchartForm->show();
    IPchartForm->DrawPoint(1);
    ASSERT_EQ(IPchartForm->Series1->count(), 8);
    IPchartForm->State.fModified = true;
    ASSERT_TRUE(IPchartForm->Modified());

    // A new file without IP is opened through the dispatcher.
    open({wennerFile("new.bin")});
    ASSERT_GT(Vari.Status, 2);
    EXPECT_FALSE(IPchartForm->Modified());
    EXPECT_EQ(IPchartForm->Series1->count(), 0);
    const tData1 before = Vari.Data[1];
    IPchartForm->DrawPoint(0);   // the next redraw writes nothing into the new data
    EXPECT_FLOAT_EQ(Vari.Data[1].Eta_A, before.Eta_A);
    for (long i = 1; i <= 8; ++i)
        EXPECT_FLOAT_EQ(Vari.Data[1].IPtime[i], before.IPtime[i]) << i;
    EXPECT_EQ(IPchartForm->ComboBoxFrom->count(), 0);   // the lists follow the new windows
}

TEST_F(WindowsTest, SubsetChangeDropsTheArrayViewPick)
{
    open({wennerFile("one.bin"), wennerFile("two.bin")});
    ASSERT_EQ(Vari.nFiles, 2);
    SectForm->show();
    SectForm->resize(900, 400);
    QCoreApplication::processEvents();
    SectForm->PaintBoxPaint();
    const long n = Vari.DataList[2].nData1 + 2;
    const tData1 &d = Vari.Data[n];
    SectForm->PaintBoxMouseDown(tPickSender::PaintBox, Qt::LeftButton, SectForm->GetXcoord(d.xi),
                                SectForm->Getycoord(d.ri));
    ASSERT_GT(SectForm->nD, 0);
    ASSERT_TRUE(SectForm->DeleteSb->isEnabled());
    ASSERT_FALSE(SectForm->RX_P->text().isEmpty());

    ::ListBoxChange(0);   // the first subset becomes the active one
    EXPECT_EQ(SectForm->nD, 0);
    EXPECT_FALSE(SectForm->DeleteSb->isEnabled());
    EXPECT_TRUE(SectForm->RX_P->text().isEmpty());
    EXPECT_TRUE(SectForm->Roa_P->text().isEmpty());
    EXPECT_FALSE(SectForm->Shape->isVisible());
}

TEST_F(WindowsTest, SettingsFileCarriesTheSectionsOfWindowsToCome)
{
    main_->ReadIniFile();
    main_->SaveIniFile();
    const std::string text = textfile::readAll((dir_ / "tolvane.ini").string());
    const std::size_t med = text.find("[Median]"), medIP = text.find("[MedianIP]"),
                      sect = text.find("[SectionOptions]"), ip = text.find("[IPProOptions]"),
                      multi = text.find("[MultiNode]");
    ASSERT_NE(med, std::string::npos);
    ASSERT_NE(medIP, std::string::npos);
    ASSERT_NE(sect, std::string::npos);
    ASSERT_NE(ip, std::string::npos);
    EXPECT_LT(multi, med);
    EXPECT_LT(med, medIP);
    EXPECT_LT(medIP, sect);
    EXPECT_LT(sect, ip);
    const std::string median = text.substr(med, medIP - med);
    for (const char *line : {"TypeWindow1d=0", "Window1d=15", "WindowC=7", "WindowP=5", "WindowX=5", "WindowY=1"})
        EXPECT_NE(median.find(line), std::string::npos) << line;
    const std::string medianIP = text.substr(medIP, sect - medIP);
    EXPECT_NE(medianIP.find("WindowY=3"), std::string::npos);
    const std::string options = text.substr(sect, ip - sect);
    for (const char *line : {"LeftAxis=1", "RightAxis=0", "AB_2=R, m", "Pseudo=Pseudo cross-section",
                             "RokStr=Rho_a, [OHm m]", "IPname=Etta_a, [mV/V]", "Level file name=No file",
                             "ScaleIndex=0", "PositiveIP=1"})
        EXPECT_NE(options.find(line), std::string::npos) << line;

    // Values the file carries are kept, missing ones get their defaults.
    textfile::writeAll((dir_ / "tolvane.ini").string(), "[Median]\r\nWindowC=9\r\n[SectionOptions]\r\nAB_2=Depth\r\n");
    main_->ReadIniFile();
    main_->SaveIniFile();
    const std::string again = textfile::readAll((dir_ / "tolvane.ini").string());
    EXPECT_NE(again.find("WindowC=9"), std::string::npos);
    EXPECT_NE(again.find("Window1d=15"), std::string::npos);
    EXPECT_NE(again.find("AB_2=Depth"), std::string::npos);
    EXPECT_TRUE(sp.texts().empty());
}

TEST_F(WindowsTest, SettingsFileThatCannotBeWrittenIsNamedOnce)
{
    Vari.PathToExe = (dir_ / "no such folder").string();
    main_->SaveIniFile();
    ASSERT_EQ(sp.texts().size(), 1u);
    EXPECT_NE(sp.texts()[0].find("no such folder/tolvane.ini"), std::string::npos) << sp.texts()[0];
    EXPECT_NE(sp.texts()[0].find("cannot be written"), std::string::npos);
}

TEST_F(WindowsTest, ClosingTheMainWindowEndsTheProgram)
{
    main_->show();
    SectForm->show();
    TableForm->show();
    ASSERT_TRUE(main_->aPano->isChecked());
    int rc = -1;
    QTimer::singleShot(0, main_.get(), [this] { main_->aExit->trigger(); });   // "E&xit"
    // Should the close not end the loop, this ends it with a failing code.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
    rc = QApplication::exec();
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(main_->isVisible());
    EXPECT_FALSE(SectForm->isVisible());
    EXPECT_FALSE(TableForm->isVisible());
    EXPECT_TRUE(fs::exists(dir_ / "tolvane.ini"));   // the settings were saved first
}

TEST_F(WindowsTest, SectionOnOffFollowsTheViewClosedByItsWindowButton)
{
    main_->show();
    SectForm->show();
    QApplication::processEvents();
    ASSERT_TRUE(main_->aPano->isChecked());
    ASSERT_TRUE(SectForm->close());   // the window button: a close event
    QApplication::processEvents();
    EXPECT_FALSE(SectForm->isVisible());
    EXPECT_FALSE(main_->aPano->isChecked());
    main_->aPano->trigger();          // the next click shows it again
    EXPECT_TRUE(SectForm->isVisible());
    EXPECT_TRUE(main_->aPano->isChecked());
    main_->aPano->trigger();
    EXPECT_FALSE(SectForm->isVisible());
    EXPECT_FALSE(main_->aPano->isChecked());
}

TEST_F(WindowsTest, ANewLoadShowsTheTableFromItsFirstRow)
{
    TableForm->show();
    TableForm->resize(600, 300);
    open({wennerFile("long.bin", 40)});
    QApplication::processEvents();
    QScrollBar *bar = TableForm->StringGrid->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    open({wennerFile("next.bin", 40)});
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(TableForm->StringGrid->rowAt(0), 0);
}

TEST_F(WindowsTest, ArrayViewStatusPanelsFollowDeleteAndTableEdits)
{
    // A data file with its raw records (document type 256).
    std::vector<std::uint8_t> bytes = synth::syscalBytes(16, synth::syscalWenner(16, 3), true);
    bytes[146] = 0x00;
    bytes[147] = 0x01;
    open({file("a.bin", bytes)});
    ASSERT_EQ(Vari.Sign.TypeDoc, 256);
    SectForm->show();
    SectForm->resize(900, 400);
    TableForm->show();
    QApplication::processEvents();
    SectForm->PaintBoxPaint();
    const long n = 7;
    const tData1 &d = Vari.Data[n];
    SectForm->PaintBoxMouseDown(tPickSender::PaintBox, Qt::LeftButton, SectForm->GetXcoord(d.xi),
                                SectForm->Getycoord(d.ri));
    ASSERT_EQ(SectForm->nD, n);
    const QString value = SectForm->Roa_P->text().section(QLatin1Char(' '), 0, 0);
    const int q0 = Vari.Data[n].er;
    ASSERT_EQ(SectForm->Roa_P->text(), value + QStringLiteral(" (q=%1)").arg(q0));

    SectForm->DeleteMClick();
    EXPECT_EQ(SectForm->Roa_P->text(), value + QStringLiteral(" (q=%1)").arg(toggleDelete(q0)));
    SectForm->DeleteMClick();
    EXPECT_EQ(SectForm->Roa_P->text(), value + QStringLiteral(" (q=%1)").arg(q0));

    // The quality mark edited in the table window's grid.
    const int qCol = TableForm->Columns.indexOf(tTableCol::Q);
    ASSERT_GE(qCol, 0);
    const QModelIndex cell = TableForm->DataModel->index(static_cast<int>(n - TableForm->n1), qCol);
    ASSERT_TRUE(TableForm->DataModel->setData(cell, QStringLiteral("7"), Qt::EditRole));
    ASSERT_EQ(Vari.Data[n].er, 7);
    EXPECT_EQ(SectForm->Roa_P->text(), value + QStringLiteral(" (q=7)"));
}

TEST_F(WindowsTest, ShowItemsDrawVoltageAndCurrent)
{
    open({wennerFile("a.bin")});
    ASSERT_EQ(static_cast<int>(Vari.Status), 3);
    SectForm->show();
    SectForm->resize(900, 400);
    QApplication::processEvents();
    // Every non-empty cell of the view's grid, after a rebuild.
    auto cells = [] {
        SectForm->PaintBoxPaint();
        std::vector<float> v;
        for (long i = 1; i <= Vari.nVESsec; ++i)
            for (long j = 1; j <= Vari.nABsec; ++j)
                if ((*SectForm->ProfSec)(i, j) > -1e14f)
                    v.push_back((*SectForm->ProfSec)(i, j));
        return v;
    };
    float vLo = 1e30f, vHi = -1e30f;
    for (long i = 1; i <= Vari.Ndata; ++i) {
        vLo = std::min(vLo, std::fabs(Vari.Data[i].Vdata));
        vHi = std::max(vHi, std::fabs(Vari.Data[i].Vdata));
    }

    emit SectForm->Show1->aboutToShow();
    ASSERT_TRUE(SectForm->Current1->isEnabled());
    SectForm->Current1->trigger();
    EXPECT_EQ(Vari.smMode, smCurrent);
    EXPECT_TRUE(ui<QRadioButton>(*main_, "smItems", smCurrent)->isChecked());
    EXPECT_EQ(SectForm->ModeCaption(), "Current");
    std::vector<float> c = cells();
    ASSERT_FALSE(c.empty());
    for (float x : c)
        EXPECT_FLOAT_EQ(x, 50);   // every reading's current

    SectForm->Voltage1->trigger();
    EXPECT_EQ(Vari.smMode, smVoltage);
    c = cells();
    ASSERT_FALSE(c.empty());
    for (float x : c) {
        EXPECT_GE(x, vLo * 0.9999f);
        EXPECT_LE(x, vHi * 1.0001f);
    }

    SectForm->Observed1->trigger();   // back to the apparent resistivities
    EXPECT_EQ(Vari.smMode, smResist);
    EXPECT_TRUE(ui<QRadioButton>(*main_, "smItems", smResist)->isChecked());
    c = cells();
    ASSERT_FALSE(c.empty());
    EXPECT_GT(*std::max_element(c.begin(), c.end()), vHi * 1.5f);

    // Opening the submenu checks the item of the mode in use.
    Vari.smMode = smCurrent;
    emit SectForm->Show1->aboutToShow();
    EXPECT_TRUE(SectForm->Current1->isChecked());

    // "Accuracy" of an inversion result: by the open dialog's file name.
    Vari.Status = 5;
    views().OpenFileName = "/data/line1.inv";
    emit SectForm->Show1->aboutToShow();
    EXPECT_TRUE(SectForm->Accuracy1->isEnabled());
    EXPECT_FALSE(SectForm->Voltage1->isEnabled());
    views().OpenFileName = "/data/line1.dat";
    emit SectForm->Show1->aboutToShow();
    EXPECT_FALSE(SectForm->Accuracy1->isEnabled());
    views().OpenFileName.clear();
}

TEST_F(WindowsTest, SpAndUsualRes2dInvFollowTheData)
{
    // Nothing loaded at start: the commands that need data are disabled.
    for (QAction *a : {main_->aSP, main_->aRes2dInv, main_->aRes2dInv_new, main_->aSens, main_->aOrvi, main_->acIP,
                       main_->aTimeLapse, main_->aSave, main_->aElecreII, main_->aABEM_org, main_->as2d,
                       main_->MakeLongProtocol1, main_->Worksheet1})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    open({wennerFile("a.bin")});
    ASSERT_GT(Vari.Status, 2);
    EXPECT_FALSE(Vari.KeySP);
    EXPECT_FALSE(main_->aSP->isEnabled());   // no self-potential values
    EXPECT_TRUE(main_->aRes2dInv->isEnabled());

    // Asymmetric pole-dipoles (codes 9, 10) cannot go into the usual form.
    for (long i = 1; i <= Vari.Ndata; ++i)
        Vari.Data[i].KeyArr1 = 9;
    Vari.DataList[1].KeyArray1 = 9;
    Vari.KeyArray = 9;
    main_->EnableCommands();
    EXPECT_FALSE(main_->aRes2dInv->isEnabled());
    EXPECT_TRUE(main_->aRes2dInv_new->isEnabled());

    Vari.KeySP = true;
    main_->EnableCommands();
    EXPECT_TRUE(main_->aSP->isEnabled());
}

TEST_F(WindowsTest, AbsValuesStaysWithItsSubset)
{
    open({wennerFile("one.bin"), wennerFile("two.bin")});
    ASSERT_EQ(Vari.nFiles, 2);
    ASSERT_EQ(Vari.IndexList, 1);
    ASSERT_EQ(Vari.Sign.Flag, 0);
    ui<QCheckBox>(*main_, "AbsValues")->click();
    EXPECT_EQ(Vari.Sign.Flag, 1);
    ::ListBoxChange(0);
    EXPECT_EQ(Vari.Sign.Flag, 0);   // the other subset's header
    ::ListBoxChange(1);
    EXPECT_EQ(Vari.Sign.Flag, 1);   // the header the box set
    EXPECT_TRUE(ui<QCheckBox>(*main_, "AbsValues")->isChecked());
}

TEST_F(WindowsTest, FailedReadAfterTheHeaderLeavesEveryWindowEmpty)
{
    open({wennerFile("good.bin")});
    ASSERT_GT(Vari.nEl_all, 0);
    SectForm->show();
    SectForm->resize(900, 400);
    QApplication::processEvents();
    // A data file without its readings: refused after its header and
    // electrodes were read.
    open({file("short.bin", synth::syscalBytes(12, synth::syscalWenner(12, 2), false))});
    ASSERT_EQ(Vari.Status, 0);
    ASSERT_FALSE(sp.texts().empty());
    // The data set as at start; the empty electrode grid keeps its heading
    // in the altitude store.
    tLoadedSet empty{};
    empty.AltiText = {" Alt"};
    EXPECT_EQ(Vari.loaded(), empty);
    EXPECT_EQ(TableForm->DataModel->rowCount(), 0);
    EXPECT_EQ(TableForm->ElectrodeModel->rowCount(), 0);
    EXPECT_EQ(IPchartForm->ComboBoxFrom->count(), 0);
    EXPECT_TRUE(ui<QLabel>(*main_, "ArrayL")->isHidden());   // the header hidden
    for (int k = 1; k <= 11; ++k)
        EXPECT_TRUE(ui<QLabel>(*main_, "Img", k)->isHidden()) << k;   // no array picture
    EXPECT_TRUE(ui<QLabel>(*main_, "DataL")->isHidden());
    SectForm->PaintBoxPaint();
    const QImage &pic = SectForm->Picture;
    bool white = true;
    for (int y = 0; y < pic.height() && white; y += 3)
        for (int x = 0; x < pic.width() && white; x += 3)
            white = pic.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(white);
}

TEST_F(WindowsTest, DecayChartOpensBesideTheArrayView)
{
    main_->show();
    SectForm->show();
    QApplication::processEvents();
    const QRect before = SectForm->frameGeometry();
    open({wennerFile("a.bin")});   // a load refreshes the hidden chart: the view keeps its room
    EXPECT_EQ(SectForm->frameGeometry(), before);
    IPchartForm->show();
    QApplication::processEvents();
    const QRect view = SectForm->frameGeometry(), chart = IPchartForm->frameGeometry();
    const QRect area = AvailableArea(SectForm);
    // The chart found the view and stands at its right end, on the screen;
    // the view gave up room for it.
    EXPECT_TRUE(area.contains(chart));
    EXPECT_EQ(chart.right(), area.right());
    EXPECT_EQ(chart.bottom(), view.bottom());
    EXPECT_LT(view.width(), before.width());
    EXPECT_EQ(view.left(), before.left());
}

TEST_F(WindowsTest, DecayChartFollowsTheDataAndGivesTheArrayViewItsRoomBack)
{
    main_->show();
    SectForm->show();
    QApplication::processEvents();
    const QRect before = SectForm->frameGeometry();
    auto openAbem = [this](const std::string &name, bool ip) { GuiOpenTest::open(abemTxt(name, ip), iDataABEM); };
    auto showChart = [this, before] {
        TableForm->DecayBox->click();
        QApplication::processEvents();
        ASSERT_TRUE(IPchartForm->isVisible());
        ASSERT_LT(SectForm->frameGeometry().width(), before.width());   // the view made room
    };

    // Closed by its button: the view takes its whole width back.
    openAbem("ip.txt", true);
    ASSERT_EQ(Vari.KeyIP, 1);
    showChart();
    IPchartForm->CloseBtn->click();
    QApplication::processEvents();
    EXPECT_FALSE(IPchartForm->isVisible());
    EXPECT_FALSE(TableForm->DecayBox->isChecked());
    EXPECT_EQ(SectForm->frameGeometry(), before);

    // Unchecked in the table: the same.
    showChart();
    TableForm->DecayBox->click();
    QApplication::processEvents();
    EXPECT_FALSE(IPchartForm->isVisible());
    EXPECT_EQ(SectForm->frameGeometry(), before);

    // A load without IP: the chart closes, the box is unchecked, the view
    // has its room again; IP data opened next show it anew.
    showChart();
    openAbem("noip.txt", false);
    ASSERT_GT(Vari.Ndata, 0);
    ASSERT_EQ(Vari.KeyIP, 0);
    QApplication::processEvents();
    EXPECT_FALSE(IPchartForm->isVisible());
    EXPECT_FALSE(TableForm->DecayBox->isChecked());
    EXPECT_EQ(SectForm->frameGeometry(), before);
    openAbem("ip2.txt", true);
    showChart();
}

} // namespace
