// The main window's corrections from electrode geometry on a pole-dipole
// line opened through the open dispatcher: "Remote electrode" with its
// dialog (the correction applied and cancelled, the questions on
// coordinates that are no numbers, the "XY" paste, the map-to-profile
// calculation and the effect chart), and the "Borehole" submenu (the
// corrections, the table of "Borehole-minus" and the Res2dInv file of
// "Save" after the borehole dialog).

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "export/ui/Res2dInvCommands.h"
#include "import/Readers.h"
#include "mainwindow/InfinityDlg.h"
#include "mainwindow/XboreholeDlg.h"
#include "platform/TextFile.h"
#include "support/gui_open.h"
#include "support/pictures.h"
#include "support/settle.h"

namespace {

class CorrectionCommandsTest : public GuiOpenTest
{
protected:
    CorrectionCommandsTest() : GuiOpenTest("corrcmd_") {}

    void TearDown() override
    {
        setRes2dInvSaveAsker({});
        GuiOpenTest::TearDown();
    }

    // A forward pole-dipole line in Res2dInv's usual form: 25 electrodes
    // 2 m apart from x0 on, a = 2, n = 1..6.
    std::string poleDipole(const std::string &name, float x0 = 0)
    {
        std::string t = "Line 12 pole-dipole\r\n2\r\n6\r\n";
        std::vector<std::string> lines;
        for (int n = 1; n <= 6; ++n)
            for (int i = 0; i + n + 1 <= 24; ++i) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "%.2f 2 %d %.3f", x0 + 2.0f * i, n, 80.0 + 5 * n + 0.5 * i);
                lines.push_back(buf);
            }
        t += std::to_string(lines.size()) + "\r\n0\r\n0\r\n";
        for (const auto &l : lines)
            t += l + "\r\n";
        t += "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
        textfile::writeAll(path(name), t);
        return path(name);
    }

    void openLine(float x0 = 0)
    {
        open(poleDipole("line12.dat", x0), iRes2dInv);
        ASSERT_GT(Vari.Ndata, 0) << sp.last();
        ASSERT_EQ(Vari.DataList[1].KeyArray1, 4);
        sp.clear();
    }

    std::vector<float> rho() const
    {
        std::vector<float> r;
        for (long i = 1; i <= Vari.Ndata; ++i)
            r.push_back(Vari.Data[i].Rho_A);
        return r;
    }

    // Triggers a action whose dialog runs modally; act works on the shown
    // dialog and closes it (or leaves it to the command).
    template <class D>
    void withDialog(QAction *action, D *dlg, const std::function<void(D &)> &act)
    {
        bool ran = false;
        QTimer::singleShot(0, dlg, [&] {
            ran = true;
            EXPECT_TRUE(dlg->isVisible());
            act(*dlg);
            if (dlg->isVisible())
                dlg->reject();
        });
        action->trigger();
        EXPECT_TRUE(ran);
    }

    void remote(const std::function<void(TInfinityDlg &)> &act)
    {
        withDialog<TInfinityDlg>(main_->aInfinity, InfinityDlg, act);
    }
};

// The correction factor of a pole-dipole reading with the remote
// electrode at (xr, yr).
double factor(const tData1 &d, double xr, double yr)
{
    const double g3 = 1 / std::fabs(d.xA - d.xM) - 1 / std::fabs(d.xA - d.xN);
    const double g4 = g3 - 1 / std::hypot(d.xM - xr, yr) + 1 / std::hypot(d.xN - xr, yr);
    return g3 / g4;
}

TEST_F(CorrectionCommandsTest, RemoteElectrodeCorrectionIsAppliedThenCancelled)
{
    EXPECT_FALSE(main_->aInfinity->isEnabled());   // nothing loaded
    openLine();
    ASSERT_TRUE(main_->aInfinity->isEnabled());
    const std::vector<float> before = rho();
    const QString caption = main_->windowTitle();

    // Applying: the dialog offers the correction, the edits open.
    remote([&](TInfinityDlg &d) {
        EXPECT_EQ(d.windowTitle(), "Remote electrode for pole-dipole array");
        EXPECT_EQ(d.ActionIndex(), 0);
        EXPECT_TRUE(d.XEdit->isEnabled());
        EXPECT_EQ(d.StartEdit->text(), "0");
        EXPECT_EQ(d.EndEdit->text(), "48");
        EXPECT_EQ(d.ShowBt->text(), QString::fromStdString("Show for AO=" + RealToStr(Vari.AB[Vari.nAB])));
        d.XEdit->setText("30");
        d.YEdit->setText("60");
        d.OKBtn->click();
    });
    EXPECT_TRUE(Vari.KeyForCorrection);
    EXPECT_EQ(main_->windowTitle(), caption);
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    for (long i = 1; i <= Vari.Ndata; ++i)
        EXPECT_NEAR(Vari.Data[i].Rho_A, before[i - 1] * factor(Vari.Data[i], 30, 60), 2e-5 * before[i - 1]) << i;
    EXPECT_EQ(Vari.DataList[1].KeyArray1, 4);

    // Cancel in the dialog: the caption says so and nothing changes.
    const std::vector<float> corrected = rho();
    remote([](TInfinityDlg &d) { d.CancelBtn->click(); });
    EXPECT_EQ(main_->windowTitle(), "Correction for remote electrode was canceled");
    EXPECT_EQ(rho(), corrected);
    EXPECT_TRUE(Vari.KeyForCorrection);

    // Cancelling the correction: the dialog shows that mode, the values come back.
    remote([](TInfinityDlg &d) {
        EXPECT_EQ(d.ActionIndex(), 1);
        EXPECT_TRUE(d.ActionItems[1]->isChecked());
        EXPECT_FALSE(d.ActionGrp->isEnabled());
        EXPECT_FALSE(d.XEdit->isEnabled());
        EXPECT_FALSE(d.YEdit->isEnabled());
        d.OKBtn->click();
    });
    EXPECT_FALSE(Vari.KeyForCorrection);
    for (long i = 1; i <= Vari.Ndata; ++i)
        EXPECT_NEAR(Vari.Data[i].Rho_A, before[i - 1], 2e-6 * before[i - 1]) << i;

    // A new load clears the flag: the dialog offers the correction again.
    openLine();
    remote([](TInfinityDlg &d) { EXPECT_EQ(d.ActionIndex(), 0); });
}

TEST_F(CorrectionCommandsTest, InsertInDataMakesFourElectrodeReadings)
{
    openLine();
    const long nEl = Vari.nEl_all;
    remote([](TInfinityDlg &d) {
        d.XEdit->setText("15");
        d.YEdit->setText("80");
        d.InsertCheck->setChecked(true);
        d.OKBtn->click();
    });
    for (long i = 1; i <= Vari.Ndata; ++i) {
        EXPECT_EQ(Vari.Data[i].nElectrodes, 4) << i;
        EXPECT_FLOAT_EQ(Vari.Data[i].xB, 15) << i;
    }
    EXPECT_EQ(Vari.DataList[1].KeyArray1, 8);
    EXPECT_TRUE(main_->Poledipolefromassym1->isChecked());
    // The remote electrode between the line's electrodes 15 and 16, in the
    // table's electrode grid too.
    ASSERT_EQ(Vari.nEl_all, nEl + 1);
    for (long i = 2; i <= Vari.nEl_all; ++i)
        EXPECT_LT(Vari.El_All[i - 1], Vari.El_All[i]) << i;
    const QAbstractItemModel *grid = TableForm->Table2Grid->model();
    ASSERT_EQ(grid->rowCount(), Vari.nEl_all);
    EXPECT_EQ(grid->index(8, 1).data().toString().trimmed(), "15");
}

TEST_F(CorrectionCommandsTest, InsertInDataRenamesTheSubsetsInTheList)
{
    // Forward and reverse pole-dipole readings of one file: two subsets,
    // told apart in the list by their array titles.
    std::string t = "Line 12 pole-dipole\r\n2\r\n6\r\n";
    std::vector<std::string> lines;
    for (int n = -3; n <= 3; ++n)
        for (int i = 4; n != 0 && i + 4 <= 20; ++i) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "%.2f 2 %d %.3f", 2.0f * i, n, 80.0 + 5 * n + 0.5 * i);
            lines.push_back(buf);
        }
    t += std::to_string(lines.size()) + "\r\n0\r\n0\r\n";
    for (const auto &l : lines)
        t += l + "\r\n";
    t += "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
    textfile::writeAll(path("both.dat"), t);
    open(path("both.dat"), iRes2dInv);
    ASSERT_TRUE(sp.shown.empty()) << sp.last();
    ASSERT_EQ(Vari.nFiles, 2);
    auto *list = main_->findChild<QListWidget *>(QStringLiteral("ListBox"));
    ASSERT_TRUE(list);
    auto items = [list] {
        std::vector<std::string> out;
        for (int i = 0; i < list->count(); ++i)
            out.push_back(list->item(i)->text().toStdString());
        return out;
    };
    const std::string item = "both.dat - " + dir_.string() + "/";
    ASSERT_EQ(items(), (std::vector<std::string>{item + " (AMN)", item + " (MNB)"}));

    remote([](TInfinityDlg &d) {
        d.XEdit->setText("15");
        d.YEdit->setText("80");
        d.InsertCheck->setChecked(true);
        d.OKBtn->click();
    });
    ASSERT_EQ(Vari.DataList[1].KeyArray1, 8);
    ASSERT_EQ(Vari.DataList[2].KeyArray1, 8);
    // The list and the header name the readings' new array (the title a
    // load of such readings gives).
    EXPECT_EQ(main_->findChild<QLabel *>(QStringLiteral("ArrayL"))->text(), "Asymmetrical (AMNB)");
    EXPECT_EQ(main_->findChild<QLabel *>(QStringLiteral("SequenceL"))->text(), "Asymmetr");
    EXPECT_EQ(items(), (std::vector<std::string>{item + " (Asymmetr)", item + " (Asymmetr)"}));
}

TEST_F(CorrectionCommandsTest, RemoteElectrodeAtAnElectrodeLeavesItsReadings)
{
    openLine();
    // At the last electrode, a potential one only; at an electrode that is
    // also the current electrode of some readings.
    for (const float x : {48.0f, 10.0f}) {
        Vari.KeyForCorrection = false;
        sp.clear();
        const std::vector<float> before = rho();
        remote([x](TInfinityDlg &d) {
            d.XEdit->setText(QString::number(x));
            d.YEdit->setText("0");
            d.OKBtn->click();
        });
        long kept = 0;
        for (long i = 1; i <= Vari.Ndata; ++i) {
            const tData1 &r = Vari.Data[i];
            const bool at = r.xA == x || r.xM == x || r.xN == x;
            kept += at;
            if (at)
                EXPECT_EQ(r.Rho_A, before[i - 1]) << x << " " << i;
            else
                EXPECT_NEAR(r.Rho_A, before[i - 1] * factor(r, x, 0), 2e-5 * before[i - 1]) << x << " " << i;
        }
        ASSERT_GT(kept, 1) << x;
        EXPECT_EQ(sp.texts(), std::vector<std::string>{std::to_string(kept) +
                                                       " readings keep their values: the geometric factor is 0 or "
                                                       "not finite"})
            << x;
        remote([](TInfinityDlg &d) { d.OKBtn->click(); });   // cancelled again
        for (long i = 1; i <= Vari.Ndata; ++i)
            EXPECT_NEAR(Vari.Data[i].Rho_A, before[i - 1], 2e-6 * before[i - 1]) << x << " " << i;
    }
}

TEST_F(CorrectionCommandsTest, CoordinateThatIsNoNumberIsQuestioned)
{
    openLine();
    struct Case { const char *x, *y, *question; int answer; bool applied; };
    const Case cases[] = {
        {"30", "3O0", "Wrong Y coordinate. Try to edit?", Prompter::Yes, true},
        {"30", "3O0", "Wrong Y coordinate. Try to edit?", Prompter::No, false},
        {"30,5", "60", "Wrong X coordinate. Try to edit?", Prompter::Yes, true},
        {"", "60", "Wrong X coordinate. Try to edit?", Prompter::No, false},
    };
    for (const Case &c : cases) {
        Vari.KeyForCorrection = false;
        const std::vector<float> before = rho();
        sp.clear();
        sp.answers = {c.answer};
        main_->setWindowTitle("line12");
        bool openAfterYes = false;
        remote([&](TInfinityDlg &d) {
            d.XEdit->setText(c.x);
            d.YEdit->setText(c.y);
            d.OKBtn->click();
            if (c.answer == Prompter::Yes) {
                // Still open for editing: a number now, and OK applies it.
                openAfterYes = d.isVisible();
                d.XEdit->setText("30");
                d.YEdit->setText("60");
                d.OKBtn->click();
            }
        });
        EXPECT_EQ(sp.texts(), std::vector<std::string>{c.question}) << c.x << " " << c.y;
        EXPECT_EQ(openAfterYes, c.answer == Prompter::Yes);
        EXPECT_EQ(Vari.KeyForCorrection, c.applied);
        EXPECT_EQ(main_->windowTitle() == "Correction for remote electrode was canceled", !c.applied);
        EXPECT_EQ(rho() != before, c.applied) << c.x << " " << c.y;
        if (c.applied)
            remote([](TInfinityDlg &d) { d.OKBtn->click(); });   // cancelled for the next case
    }
}

TEST_F(CorrectionCommandsTest, MapCoordinatesGiveTheRemoteElectrodesPlace)
{
    openLine();
    remote([&](TInfinityDlg &d) {
        EXPECT_FALSE(d.CalculateBt->isEnabled());
        for (int p = 1; p <= 3; ++p) {
            EXPECT_EQ(d.XYButtons[p]->toolTip(), "Paste X and Y coordinates in one line");
            EXPECT_EQ(d.ValueList[p]->rowCount(), p == 3 ? 2 : 3);
            EXPECT_EQ(d.ValueList[p]->item(0, 0)->text(), "X coordinate");
        }
        EXPECT_EQ(d.ValueList[2]->item(2, 0)->text(), "Profile distance");
        // The clipboard's first line, split at ";" or tabs; a text that is
        // no number marks the point false.
        struct Paste { int tag; const char *clip; const char *x, *y, *status; };
        const Paste pastes[] = {
            {1, "5000;7000;ignored\r\nnext line", "5000", "7000", "FALSE 1"},
            {3, "4920\t7060\r\n", "4920", "7060", "OK 3"},
            {2, "5030 ; 7040", "5030", "7040", "FALSE 2"},
            {2, "x\ty", "x", "y", "FALSE 2"},
        };
        for (const Paste &p : pastes) {
            QGuiApplication::clipboard()->setText(p.clip);
            d.XYButtons[p.tag]->click();
            EXPECT_EQ(d.Value(p.tag, 0), p.x) << p.clip;
            EXPECT_EQ(d.Value(p.tag, 1), p.y) << p.clip;
            EXPECT_EQ(d.StatusLabel->text(), p.status) << p.clip;
        }
        // The profile distances typed in; the second point again.
        d.ValueList[1]->item(2, 1)->setText("0");
        EXPECT_EQ(d.StatusLabel->text(), "OK 1");
        QGuiApplication::clipboard()->setText("5030\t7040");
        d.XYButtons[2]->click();
        d.ValueList[2]->item(2, 1)->setText("50");
        EXPECT_EQ(d.StatusLabel->text(), "OK 2");
        ASSERT_TRUE(d.CalculateBt->isEnabled());

        // Direction (30, 40) from the first point: the electrode at (-80, 60)
        // from it stands at 0 along the profile, 100 across it.
        d.CalculateBt->click();
        EXPECT_EQ(d.XEdit->text(), "0");
        EXPECT_EQ(d.YEdit->text(), "100");
        EXPECT_TRUE(d.StatusLabel->text().contains("53")) << d.StatusLabel->text().toStdString();
        EXPECT_EQ(d.ActionIndex(), 0);

        // The second point before the first: the direction turns round.
        d.ValueList[2]->item(2, 1)->setText("-50");
        d.CalculateBt->click();
        EXPECT_EQ(d.XEdit->text(), "0");
        EXPECT_EQ(d.YEdit->text(), "-100");

        // Points closer than 10 cm.
        QGuiApplication::clipboard()->setText("5000.05;7000.05");
        d.XYButtons[2]->click();
        d.CalculateBt->click();
        EXPECT_EQ(sp.texts(), std::vector<std::string>{"The distance between point is less the 10 cm"});
        EXPECT_EQ(d.XEdit->text(), "0");
    });
}

TEST_F(CorrectionCommandsTest, ChartShowsTheEffectAtTheLargestSpacing)
{
    openLine();
    remote([&](TInfinityDlg &d) {
        d.XEdit->setText("30");
        d.YEdit->setText("60");
        d.ShowBt->click();
        const QList<QPointF> pts = d.Series1->points();
        ASSERT_EQ(pts.size(), Vari.nEl_all);
        const double ab = Vari.AB[Vari.nAB];
        for (long i = 1; i <= Vari.nEl_all; ++i) {
            const double e = Vari.El_All[i], dd = std::hypot(e - 30, 60.0);
            EXPECT_FLOAT_EQ(pts[i - 1].x(), e) << i;
            EXPECT_NEAR(pts[i - 1].y(), std::fabs((e - 30) / (dd * dd * dd) * ab * ab * 100), 1e-4) << i;
        }
        // Not numbers: the chart keeps its curve.
        d.YEdit->setText("far");
        d.ShowBt->click();
        EXPECT_EQ(d.Series1->points().size(), Vari.nEl_all);
        d.YEdit->setText("60");
        d.ShowBt->click();
        d.resize(d.sizeHint());
        settle();
        EXPECT_LE(d.frameGeometry().width(), 1366);
        EXPECT_LE(d.frameGeometry().height(), 740);
        EXPECT_TRUE(savePicture(d.grab().toImage(), "remote_electrode_dialog.png"));
    });
}

TEST_F(CorrectionCommandsTest, BoreholeMinusWritesTheTableOfTheReadings)
{
    openLine(-24);
    EXPECT_EQ(main_->Boreholeminus1->statusTip(),
              "Correct app. resistivity for borehole array. Depth from X coordinates, if X< 0");
    EXPECT_EQ(main_->Boreholeplus1->statusTip(),
              "Correct app. resistivity for borehole array. Depth from X coordinates, if X > 0");
    EXPECT_EQ(main_->Borehole1->statusTip(), "Correct app. resistivity for borehole array. Depth from X coordinates");
    const std::string table = path("line12_table.dat");
    sp.files = {table};
    main_->Boreholeminus1->trigger();
    ASSERT_EQ(sp.choosers.size(), 1u);
    EXPECT_EQ(sp.choosers[0].title, "Res2dInv format for borehole data");
    EXPECT_TRUE(sp.choosers[0].save);
    EXPECT_EQ(std::filesystem::path(sp.choosers[0].initial).filename(), "line12_bore.dat");
    EXPECT_TRUE(Vari.KeyBoreHoleData);
    const std::string text = textfile::readAll(table);
    EXPECT_EQ(text.substr(0, text.find("\r\n")), "nEl\txA\tyA\txM\tyM\txN\tyN\tR\tcaption\tRok\tKarray\tQ\tN");
    // A reading all on the surface, one all in the borehole, one on both sides.
    EXPECT_NE(text.find("\tSurface\t"), std::string::npos);
    EXPECT_NE(text.find("\tBorehole\t"), std::string::npos);
    EXPECT_NE(text.find("\tMixed\t"), std::string::npos);
    long lines = 0;
    for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2))
        ++lines;
    EXPECT_EQ(lines, Vari.Ndata + 1);

    // Cancel in the save dialog: no table.
    sp.clear();
    std::filesystem::remove(table);
    main_->Boreholeplus1->trigger();
    EXPECT_FALSE(std::filesystem::exists(table));
    EXPECT_EQ(sp.choosers.size(), 1u);
    // The next open holds surface data again.
    openLine(-24);
    EXPECT_FALSE(Vari.KeyBoreHoleData);
}

TEST_F(CorrectionCommandsTest, BoreholeTakesEveryXAsDepth)
{
    openLine(2);
    const std::vector<float> before = rho();
    main_->Borehole1->trigger();
    const tData1 &d = Vari.Data[1];
    const double D = 1 / std::fabs(d.xA - d.xM) - 1 / std::fabs(d.xA - d.xN);
    const double k = (4 * M_PI / (D + 1 / std::fabs(d.xA + d.xM) - 1 / std::fabs(d.xA + d.xN))) / (2 * M_PI / D);
    EXPECT_NEAR(d.Rho_A, before[0] * k, 1e-4 * before[0]);
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
}

TEST_F(CorrectionCommandsTest, SaveAsksTheBoreholePositionThenWritesRes2dInv)
{
    openLine();
    // Electrodes at x 4 and 6 in the borehole, 5 m deep.
    Vari.AltiText.assign(static_cast<std::size_t>(Vari.nEl_all + 1), "0");
    Vari.AltiText[3] = Vari.AltiText[4] = "-5";
    std::vector<std::string> asked;
    setRes2dInvSaveAsker([&](MainLink &, const std::string &title, const std::string &, const std::string &,
                             const std::string &) -> std::optional<std::string> {
        asked.push_back(title);
        return path("bore.dat");
    });
    struct Case { const char *typed; bool ok; float x; };
    const Case cases[] = {{"12.5", true, 12.5f}, {"7,5", true, 12.5f}, {"3", false, 3}};
    for (const Case &c : cases) {
        asked.clear();
        std::filesystem::remove(path("bore.dat"));
        withDialog<TXboreholeDlg>(main_->BoreholeSave1, XboreholeDlg, [&](TXboreholeDlg &d) {
            EXPECT_EQ(d.windowTitle(), "Borehole position");
            d.LabeledEdit1->setText(c.typed);
            (c.ok ? d.OKBtn : d.CancelBtn)->click();
        });
        EXPECT_FLOAT_EQ(Vari.X_borehole, c.x) << c.typed;
        EXPECT_EQ(asked.size(), c.ok ? 1u : 0u) << c.typed;
        ASSERT_EQ(std::filesystem::exists(path("bore.dat")), c.ok) << c.typed;
        if (!c.ok)
            continue;
        // The electrodes in the borehole stand at its x.
        const std::string text = textfile::readAll(path("bore.dat"));
        EXPECT_NE(text.find("12.50 -5 "), std::string::npos) << c.typed;
        EXPECT_EQ(text.find("4.00 -5"), std::string::npos) << c.typed;
        EXPECT_NE(text.find("8.00 0 "), std::string::npos) << c.typed;
    }
}

TEST_F(CorrectionCommandsTest, BoreholeDialogStartsAtZero)
{
    ASSERT_TRUE(XboreholeDlg);
    EXPECT_EQ(XboreholeDlg->LabeledEdit1->text(), "0");
    EXPECT_FLOAT_EQ(Vari.X_borehole, 0);
    const QLabel *label = XboreholeDlg->findChild<QLabel *>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QString::fromUtf8("X координата скважины"));
}

} // namespace
