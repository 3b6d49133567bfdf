// Res2dInv files through Load > Open: a data file of each form, its ".inv"
// result with the iteration choice, the misfit and synthetic section
// modes, the table's "INV results" page, "Synthetic curves" and the
// "INV result" mode. With TOLVANE_SCREENSHOTS set the windows are written
// as PNG files into /tmp.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "datamodel/Derive.h"
#include "datamodel/IPwindows.h"
#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "mainwindow/CommandList.h"
#include "mainwindow/Main.h"
#include "mainwindow/WindowList.h"
#include "platform/Prompter.h"
#include "support/main_ui.h"
#include "support/res2dinv_files.h"
#include "table/ui/InvResultsPage.h"
#include "table/ui/TableForm.h"
#include "views/ui/GraphForm.h"
#include "views/ui/SectForm.h"
#include "support/gui_open.h"

namespace {

using Lines = std::vector<std::string>;

Lines cat(Lines a, const Lines &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A Wenner line of 33 readings on electrodes 0..16 (a 1..3) with chargeability.
constexpr long nWenner = 33;
Lines wennerData(const std::string &title)
{
    Lines f = {title, "1", "1", std::to_string(nWenner), "0", "1", "Chargeability", "mV/V", "0.12,1"};
    for (int a = 1; a <= 3; ++a)
        for (int x = 0; x + 3 * a <= 16; ++x)
            f.push_back(std::to_string(x) + " " + std::to_string(a) + " " + std::to_string(100 + 10 * x + 30 * a) +
                        " " + std::to_string(2 + a));
    return f;
}

class Res2dInvOpenTest : public GuiOpenTest
{
protected:
    Res2dInvOpenTest() : GuiOpenTest("tolvane_r2dopen_") {}
    void open(const std::string &file)
    {
        chooseInDialog(file, iRes2dInv);
        main_->aOpen->trigger();
    }
    TInvResultsPage *page() const { return TableForm->findChild<TInvResultsPage *>(); }
    QStringList depthItems() const
    {
        QStringList out;
        for (QAbstractButton *b : page()->DepthButtons->buttons())
            out << b->text();
        return out;
    }
    void screenshot(QWidget *w, const char *name)
    {
        if (!picturesWanted())
            return;
        w->show();
        QApplication::processEvents();
        savePicture(w->grab(), QString::fromLatin1(name));
    }

    r2d::ScratchDir dir;
};

// The result: the data, two iterations of a two-layer model and the response.
Lines invFile()
{
    Lines f = wennerData("Wenner line 7 result");
    f = cat(f, {"NUMBER OF LAYERS", "3", "Iteration  Time for this iteration  Total Time   RMS Error",
                "1  0.5  0.5  8.1", "2  0.4  0.9  3.2", ""});
    for (int it = 1; it <= 2; ++it) {
        f = cat(f, {"ITERATION " + std::to_string(it), "Model", "Blocks", "2 0.75", "8 100 3", "300 6", "", "2 2.5",
                    "6 150 4", "50 8", "", "1", "80 5", "", "CALCULATED APPARENT RESISTIVITY AND IP"});
        // The response: the measured value -10, +0 or +10 in turn, chargeability it + 0.5.
        for (long i = 9; i < 9 + nWenner; ++i) {
            std::istringstream d(f[static_cast<std::size_t>(i)]);
            std::string x, a;
            int rho = 0;
            d >> x >> a >> rho;
            f.push_back(x + " " + a + " " + std::to_string(rho + 10 * (i % 3 - 1)) + " " + std::to_string(it) + ".5");
        }
    }
    f.push_back("End");
    return f;
}

} // namespace

TEST_F(Res2dInvOpenTest, DataFileThenItsResultThenSyntheticCurves)
{
    open(dir.write("line7.dat", cat(wennerData("Wenner line 7"), {"1", "2", "0 10", "16 12", "0", "0", "0"})));
    ASSERT_EQ(Vari.Status, 5) << sp.last();
    EXPECT_EQ(main_->windowTitle(), "Read Res2Dinv format");
    EXPECT_EQ(main_->CommentText(), "Wenner line 7");
    EXPECT_EQ(Vari.Ndata, nWenner);
    EXPECT_TRUE(main_->TopoKey1->isChecked());
    EXPECT_FALSE(page()->pageVisible());
    EXPECT_FALSE(ui<QRadioButton>(*main_, "smItems", 5)->isEnabled());

    // The result: its data, then the iteration picker with the table.
    sp.clear();
    sp.numbers = {1};
    open(dir.write("line7.inv", invFile()));
    ASSERT_EQ(Vari.Status, 5);
    ASSERT_TRUE(Vari.KeyRo) << sp.last();
    ASSERT_FALSE(sp.shown.empty());
    EXPECT_EQ(sp.shown[0].text, "Select the number of iteration or 0\n"
                                "Iteration  Time for this iteration  Total Time   RMS Error\n"
                                "1  0.5  0.5  8.1\n2  0.4  0.9  3.2");
    EXPECT_EQ(main_->CommentText(), "Wenner line 7 result\n2D Syntetic data from Res2Dinv ");
    EXPECT_TRUE(page()->pageVisible());
    EXPECT_EQ(depthItems(), (QStringList{"0-0.75", "0.75-2.5", "2.5-inf"}));
    EXPECT_FALSE(page()->CopyRes2->isEnabled());
    page()->DepthButtons->buttons().at(1)->click();
    // A depth chosen: its results can be copied.
    EXPECT_TRUE(page()->CopyRes2->isEnabled());
    for (int i = 5; i <= 8; ++i)
        EXPECT_TRUE(ui<QRadioButton>(*main_, "smItems", i)->isEnabled()) << i;
    EXPECT_FLOAT_EQ(Vari.Data[1].Rho_A_Synth, Vari.Data[1].Rho_A - 10);
    EXPECT_FLOAT_EQ(Vari.Data[2].Rho_A_Synth, Vari.Data[2].Rho_A);
    EXPECT_FLOAT_EQ(Vari.Data[1].Eta_A_Synth, 1.5f);

    // The misfit mode shows in the array view's legend.
    ui<QRadioButton>(*main_, "smItems", 5)->click();
    EXPECT_EQ(Vari.smMode, smMisfitRo);
    screenshot(main_.get(), "tolvane_r2d_main.png");
    {
        auto *tabs = TableForm->findChild<QTabWidget *>();
        tabs->setCurrentWidget(page());
        screenshot(TableForm, "tolvane_r2d_table.png");
    }
    if (SectForm)
        screenshot(SectForm, "tolvane_r2d_view.png");

    // "Synthetic curves": enabled by the result and its chosen iteration.
    main_->FileItemClick();
    ASSERT_TRUE(main_->InvData->isEnabled());
    sp.clear();
    sp.numbers = {0};
    main_->InvData->trigger();
    EXPECT_EQ(sp.texts(), (std::vector<std::string>{"Select level of noice (%)"}));
    EXPECT_FLOAT_EQ(Vari.Data[3].Eta_A, 1.5f);
    EXPECT_EQ(Vari.smMode, smResist);
    EXPECT_TRUE(ui<QRadioButton>(*main_, "smItems", 0)->isChecked());
    for (int i = 5; i <= 8; ++i)
        EXPECT_FALSE(ui<QRadioButton>(*main_, "smItems", i)->isEnabled()) << i;

    // The "INV result" mode: a file chosen now, iteration 2; the iteration is forgotten after.
    sp.clear();
    sp.files = {dir.path("line7.inv")};
    sp.numbers = {2};
    main_->InvResultClick();
    EXPECT_FLOAT_EQ(Vari.Data[1].Eta_A_Synth, 2.5f);
    EXPECT_EQ(Vari.NumbIter, 0);
    main_->FileItemClick();
    EXPECT_FALSE(main_->InvData->isEnabled());

    // A new data file without a model hides the page.
    open(dir.path("line7.dat"));
    EXPECT_FALSE(page()->pageVisible());
    EXPECT_FALSE(Vari.KeyRo);
}

TEST_F(Res2dInvOpenTest, EachFormOpens)
{
    struct Case { const char *what; Lines lines; long n; int files; };
    const Lines pd = {"pd", "1", "6", "4", "0", "0", "0 1 -1 100", "5 1 1 101", "1 1 -2 102", "6 1 2 103", "0"};
    const Lines gen = {"g", "1", "11", "0", "Type of measurement (0=app.resistivity,1=resistance)", "0", "2", "2", "0",
                       "4 0 0 3 0 1 0 2 0 100", "3 0 0 1 0 2 0 90", "0"};
    const Lines tl = {"tl", "1", "7", "2", "0", "0", "Time sequence data", "N", "2", "u", "h", "S", "1",
                      "0 1 1 100 110", "0 1 2 100 120", "0"};
    const Case cases[] = {{"pole-dipole", pd, 4, 2}, {"general", gen, 2, 2}, {"time-lapse", tl, 4, 2}};
    for (const Case &c : cases) {
        sp.clear();
        open(dir.write(std::string(c.what) + ".dat", c.lines));
        EXPECT_EQ(Vari.Status, 5) << c.what << ": " << sp.last();
        EXPECT_EQ(Vari.Ndata, c.n) << c.what;
        EXPECT_EQ(ui<QListWidget>(*main_, "ListBox")->count(), c.files) << c.what;
        EXPECT_EQ(main_->CommentText().toStdString(), c.lines[0]) << c.what;
    }
    EXPECT_EQ(ui<QListWidget>(*main_, "ListBox")->item(1)->text(), "Schlumberger (AMNB) Time set 2");
}
