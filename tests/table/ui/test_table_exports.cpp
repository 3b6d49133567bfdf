// The table window's copies, as the user gets them: the clipboard text of
// each button on a small Res2dInv line with a model, the depth list of the
// "INV results" page, the results workbook written through its progress
// window (the desktop's opener replaced), and the 3D points beside a plan.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTableView>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "platform/Spreadsheet.h"
#include "platform/TextFile.h"
#include "support/gui_open.h"
#include "support/res2dinv_files.h"
#include "table/ui/ExcellForm.h"
#include "table/ui/InvResultsPage.h"
#include "table/ui/TableForm.h"
#include "views/ui/SectForm.h"

namespace {

using Lines = std::vector<std::string>;

// Records the files it is asked to open; opens nothing.
class RecordingOpener : public WorkbookOpener
{
public:
    // The opener keeps a reference to the caller's vector, so that vector must outlive it; ok_ is
    // what every open call reports back.
    explicit RecordingOpener(std::vector<std::string> &opened, bool ok = true) : opened_(opened), ok_(ok) {}
    bool open(const std::string &fileName) override
    {
        // The name is recorded before the result is returned, so a failed opening is still listed;
        // the failed-opening test relies on this.
        opened_.push_back(fileName);
        return ok_;
    }

private:
    std::vector<std::string> &opened_;
    bool ok_;
};

class TableExportsTest : public GuiOpenTest
{
protected:
    TableExportsTest() : GuiOpenTest("tolvane_t38u_") {}

    void SetUp() override
    {
        GuiOpenTest::SetUp();
        // Every workbook export in these tests reaches this recorder instead of the desktop. The
        // opener it replaces is kept so TearDown can put it back.
        previous_ = setWorkbookOpener(std::make_unique<RecordingOpener>(opened));
        // The clipboard is seeded with a known text, so a copy that writes nothing can be told
        // apart from one that writes a table.
        QApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void TearDown() override
    {
        // The saved opener goes back before the base TearDown runs, while the fixture's opened
        // vector still exists.
        setWorkbookOpener(std::move(previous_));
        GuiOpenTest::TearDown();
    }

    // A Wenner line: a = 1 at 10 and 11 (datum 11.5, 12.5), a = 2 at 10
    // (datum 13); electrodes 10, 11, 12, 13, 14, 16.
    void openLine()
    {
        // Each "x a rho" row is a Wenner reading at its first electrode x with spacing a. Its
        // datum is x + 1.5a, giving 10 + 1.5 = 11.5, 11 + 1.5 = 12.5 and 10 + 3 = 13. The union of
        // the four electrodes of each reading gives the six rows of Table2Grid.
        chooseInDialog(dir.write("w.dat", {"w", "1", "1", "3", "0", "0", "10 1 100", "11 1 400", "10 2 130", "0",
                                           "0", "0", "0", "0", "0"}),
                       iRes2dInv);
        main_->aOpen->trigger();
        // The last prompt text is printed if the file was not read.
        ASSERT_EQ(Vari.Ndata, 3) << sp.last();
        // The three readings fall on three distinct pickets: 11.5, 12.5 and 13.
        ASSERT_EQ(Vari.nVES, 3);
    }
    // A model of three layers (H 0, 2, 5) at the line's pickets, the
    // resistivity 100 j at the odd positions and 400 j at the even ones;
    // with time sets at 0 and 10 the second 10 % above the first.
    void setModel(bool timeSets)
    {
        Vari.nL = 3;
        Vari.H[0] = 0;
        Vari.H[1] = 2;
        Vari.H[2] = 5;
        // The grids are zero-filled at nVES by nLmax before the 1-based loops fill layers 1..3.
        Vari.Ro.resize(Vari.nVES, nLmax, 0.0f);
        Vari.Eta.resize(Vari.nVES, nLmax, 0.0f);
        // Ro(p, j) = 100 j at odd p and 400 j at even p. Picket 1 (11.5) gets 100, 200, 300 and
        // picket 2 (12.5) gets 400, 800, 1200. These are the values the "model" and "depth 2-5"
        // copies expect.
        for (long p = 1; p <= Vari.nVES; ++p)
            for (long j = 1; j <= 3; ++j)
                Vari.Ro(p, j) = 100.0f * static_cast<float>(j) * (p % 2 == 1 ? 1.0f : 4.0f);
        Vari.nTimeFiles = timeSets ? 2 : 0;
        if (timeSets) {
            Vari.Times[1] = 0;
            Vari.Times[2] = 10;
            Vari.Ro_Time.resize(2);
            // Ro_Time depends only on the picket: 100 p at time 0 and 110 p at time 10. Every
            // picket therefore rises by the same 10 %, as the Dif_10 copy expects.
            for (long t = 1; t <= 2; ++t) {
                Vari.Ro_Time[t].resize(Vari.nVES, nLmax, 0.0f);
                for (long p = 1; p <= Vari.nVES; ++p)
                    for (long j = 1; j <= 3; ++j)
                        Vari.Ro_Time[t](p, j) = (t == 1 ? 100.0f : 110.0f) * static_cast<float>(p);
            }
        }
        Vari.KeyRo = true;
        // The signal is what makes the INV results page appear. DepthListAndTimeSetCopies checks
        // the page is hidden before this call and shown after it.
        emit views().inversionModelLoaded();
    }
    TInvResultsPage *page() const { return TableForm->findChild<TInvResultsPage *>(); }
    // The depth buttons are numbered from 0 in the group, while the tests count depths from 1.
    void chooseDepth(int j) { page()->DepthButtons->button(j - 1)->click(); }
    // Rows top..bottom are 1-based electrode rows, selected as whole rows across columns 0..2.
    void selectElectrodes(int top, int bottom)
    {
        QTableView *g = TableForm->Table2Grid;
        // Clearing first stops an earlier case's rows from merging into the new selection.
        g->clearSelection();
        g->selectionModel()->select(QItemSelection(g->model()->index(top - 1, 0), g->model()->index(bottom - 1, 2)),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    static std::string clip() { return QApplication::clipboard()->text().toStdString(); }

    r2d::ScratchDir dir;
    std::vector<std::string> opened;
    std::unique_ptr<WorkbookOpener> previous_;
};

TEST_F(TableExportsTest, EachCopyPutsItsTableOnTheClipboard)
{
    openLine();
    setModel(false);
    views().OpenFileName = "w.dat";
    // The array view's grid: two levels at the three pickets, one cell empty.
    Vari.nVESsec = 3;
    Vari.nABsec = 2;
    Vari.PkSec[1] = 11.5f;
    Vari.PkSec[2] = 12.5f;
    Vari.PkSec[3] = 13;
    Vari.ABsec[1] = 1;
    Vari.MNsec[1] = 1;
    Vari.ABsec[2] = 2;
    Vari.MNsec[2] = 2;
    // Cells never set keep the fill value -1e15.
    SectForm->ProfSec->resize(3, 2, -1e15f);
    (*SectForm->ProfSec)(1, 1) = 100;
    (*SectForm->ProfSec)(2, 1) = 400;
    (*SectForm->ProfSec)(3, 2) = 130;
    TTableForm &t = *TableForm;
    EXPECT_TRUE(t.CopyVESAction->isVisible());   // measured data
    EXPECT_TRUE(t.bTimeCopy->isEnabled());
    // The "readings of the first spacing" case needs a row 0 in the spacing list.
    ASSERT_GE(t.CheckListBoxSp->count(), 1);
    const struct
    {
        const char *what;
        std::function<void()> run;
        std::string text;
    } cases[] = {
        {"VES at one electrode (11)", [&] { selectElectrodes(2, 2); t.CopyVESAction->trigger(); },
         "\"11.5\"\r\n1\t100\r\n"},
        {"VES at two adjacent electrodes (12, 13): one location, the picket 12.5 between them",
         [&] { selectElectrodes(3, 4); t.CopyVESAction->trigger(); }, "\"12.5\"\r\n1\t400\r\n"},
        {"VES over three electrodes (11..13): the range", [&] { selectElectrodes(2, 4); t.CopyVESAction->trigger(); },
         "\"11..13\"\r\n1\t200\r\n2\t130\r\n"},
        {"VES over the electrodes 10..16: geometric mean per level",
         [&] { selectElectrodes(1, 6); t.CopyVESAction->trigger(); }, "\"10..16\"\r\n1\t200\r\n2\t130\r\n"},
        {"VES at the view's reading 2", [&] { SectForm->nD = 2; t.sbVES->click(); }, "\"12.5\"\r\n1\t400\r\n"},
        {"model at the electrodes 11..12", [&] { selectElectrodes(2, 3); t.bTimeCopy->click(); },
         "\"11.5\"\r\nH\tRo\r\n1\t100\r\n3.5\t200\r\n6.5\t300\r\n"},
        {"results of the depth 2-5", [&] { chooseDepth(2); page()->CopyRes2->trigger(); },
         "2-5\r\nX\tRo\r\n11.5\t200\r\n12.5\t800\r\n13\t200\r\n"},
        {"mean model", [&] { page()->CopyMeanModel->trigger(); },
         "w.dat\r\nH\tRo_mean\tRo_Min\tRo_max\tDisp\r\n1\t159\t82.6\t305\t146\r\n"
         "3.5\t317\t165\t610\t293\r\n6.5\t476\t248\t915\t439\r\n"},
        {"spacings, none chosen", [&] { t.CheckListBoxSp->setCurrentRow(-1); t.CopySpacing->click(); },
         "AB\tMN\r\n1\t1\r\n2\t2\r\n"},
        {"readings of the first spacing", [&] { t.CheckListBoxSp->setCurrentRow(0); t.CopySpacing->click(); },
         t.CheckListBoxSp->item(0)->text().toStdString() + "\t" + Arrays[Vari.KeyArray] +
             "\r\nX\tRo_app\r\n11.50\t100\r\n12.50\t400\r\n"},
        {"mean curve", [&] { t.ToolButton12->click(); }, "R\tMN\tRo_app\r\n1\t1\t200\r\n2\t2\t130\r\n"},
    };
    // The clipboard is reset before each case, so a copy that fails leaves "before" and the case
    // reports its name. The expected means are geometric. Over 11..13, level 1 gives sqrt(100 ×
    // 400) = 200. The mean model's first Ro_mean is the cube root of 100 × 400 × 100, about 159.
    for (const auto &c : cases) {
        QApplication::clipboard()->setText(QStringLiteral("before"));
        c.run();
        EXPECT_EQ(clip(), c.text) << c.what;
    }
}

TEST_F(TableExportsTest, DepthListAndTimeSetCopies)
{
    openLine();
    EXPECT_FALSE(page()->pageVisible());
    setModel(true);
    // With setModel(true) the page also gets time sets, which govern the enabled states checked
    // next.
    ASSERT_TRUE(page()->pageVisible());
    QStringList items;
    for (QAbstractButton *b : page()->DepthButtons->buttons())
        items << b->text();
    EXPECT_EQ(items, (QStringList{"0-2", "2-5", "5-inf"}));
    EXPECT_EQ(page()->DepthesGroup->title(), "Depths from INV file");
    EXPECT_FALSE(page()->CopyRes2->isEnabled());
    EXPECT_TRUE(page()->CopyDiff->isEnabled());
    EXPECT_FALSE(page()->CopyMeanModel->isEnabled());

    // No depth chosen: the depth copies leave the clipboard alone.
    page()->CopyDiff->trigger();
    page()->CopyRes2->trigger();
    EXPECT_EQ(clip(), "before");

    chooseDepth(1);
    EXPECT_TRUE(page()->CopyRes2->isEnabled());
    page()->CopyRes2->trigger();
    // For depth 0-2, each picket p lists 100 p at time 0 and 110 p at time 10.
    EXPECT_EQ(clip(), "0-2\r\nX\tRo_0\tRo_10\r\n11.5\t100\t110\r\n12.5\t200\t220\r\n13\t300\t330\r\n");
    page()->CopyDiff->trigger();
    // Each difference is 10: the 10 % rise built into Ro_Time.
    EXPECT_EQ(clip(), "0-2\r\nX\tDif_10\r\n11.5\t10\r\n12.5\t10\r\n13\t10\r\n");
}

TEST_F(TableExportsTest, ResultsWorkbookIsSavedBesideTheDataAndOpened)
{
    openLine();
    setModel(false);
    ASSERT_NE(ExcellForm, nullptr);
    QString label;
    int barMax = 0;
    // The progress window as it runs.
    QObject::connect(ExcellForm->ProgressBar1, &QProgressBar::valueChanged, ExcellForm, [&](int) {
        label = ExcellForm->Label2->text();
        barMax = ExcellForm->ProgressBar1->maximum();
    });
    page()->ExcellBt->trigger();
    // The workbook goes in the data file's folder, named from the data file's stem plus
    // "_inv.xlsx".
    const std::string file = (std::filesystem::path(Vari.FileName).parent_path() / "w_inv.xlsx").string();
    EXPECT_EQ(label.toStdString(), "File: " + file);
    EXPECT_EQ(barMax, 3);
    EXPECT_EQ(ExcellForm->windowTitle(), "ExcelForm");
    EXPECT_EQ(ExcellForm->Label1->text(), "Copy to  Excell all results..");
    EXPECT_FALSE(ExcellForm->isVisible());
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(opened, std::vector<std::string>{file});
    ASSERT_NE(ExcellForm->workbook(), nullptr);
    std::vector<std::string> names;
    for (const tSheet &s : ExcellForm->workbook()->sheets())
        names.push_back(s.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"0-2", "2-5", "5-inf", "Empty"}));
    const tSheetTable &first = ExcellForm->workbook()->sheets()[0].Cells;
    ASSERT_EQ(first.rows(), 4);
    EXPECT_EQ(first(1, 3), tSheetCell(std::string("Log10(Ro)")));
    // Column 2 of row 3 holds 400, the value setModel gave the second picket's first layer.
    EXPECT_EQ(first(3, 2), tSheetCell(400.0));
    // The differences need time sets: without them no workbook.
    opened.clear();
    page()->CopyDiffExcell->trigger();
    EXPECT_TRUE(opened.empty());
}

TEST_F(TableExportsTest, FailedSaveAndFailedOpeningAreReported)
{
    openLine();
    setModel(true);
    // A folder that cannot be written: the data file's name inside a file.
    const std::string blocker = path("blocker");
    std::ofstream(blocker) << "x";
    Vari.FileName = blocker + "/w.dat";
    sp.clear();
    page()->CopyDiffExcell->trigger();
    EXPECT_TRUE(opened.empty());
    ASSERT_FALSE(sp.texts().empty());
    // The failure message names the workbook path that could not be written.
    EXPECT_NE(sp.last().find(blocker + "/w_dif2.xlsx"), std::string::npos) << sp.last();

    // Saved, but the desktop cannot open it.
    setWorkbookOpener(std::make_unique<RecordingOpener>(opened, false));
    Vari.FileName = path("w.dat");
    sp.clear();
    page()->CopyDiffExcell->trigger();
    EXPECT_EQ(opened, std::vector<std::string>{path("w_dif2.xlsx")});
    // Where it was written first, then that no program opened it.
    ASSERT_EQ(sp.texts().size(), 1u);
    EXPECT_EQ(sp.last(), "The workbook was saved as " + path("w_dif2.xlsx") +
                             ".\nNo spreadsheet program could open it: open the file with one.");
    EXPECT_TRUE(std::filesystem::exists(path("w_dif2.xlsx")));
}

TEST_F(TableExportsTest, PointsFor3DAreWrittenBesideThePlan)
{
    openLine();
    // The line runs east from (1000, 500): distance d lies at x 1000 + d.
    const std::string plan = dir.write("line1.pln", {"PK N E X Y", "0 0 0 1000 500", "100 0 0 1100 500"});
    // The queued name answers the plan chooser that ToolButton8 opens.
    sp.files = {plan};
    // Row 1 is the second spacing; its one reading is the a = 2 reading at datum 13.
    TableForm->CheckListBoxSp->setCurrentRow(1);
    TableForm->ToolButton8->click();
    ASSERT_FALSE(sp.choosers.empty());
    EXPECT_EQ(sp.choosers.back().filter, "plan|*.pln");
    const std::string out = dir.path(std::string("line1") + Titres[Vari.KeyArray] + "2.dat");
    ASSERT_TRUE(std::filesystem::exists(out)) << sp.last();
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    // The x value is 1000 + 13 along the eastward line, and 2.1139 is log10 of that reading's 130.
    EXPECT_EQ(text.str(), "1013.00 500.00 -0.301 2.1139\r\n");
}

} // namespace
