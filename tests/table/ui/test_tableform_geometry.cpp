#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "datamodel/Derive.h"
#include "datamodel/Notify.h"
#include "datamodel/QuadroReadings.h"
#include "mainwindow/CommandList.h"
#include "mainwindow/Main.h"
#include "platform/Prompter.h"
#include "support/pictures.h"
#include "support/synthetic.h"
#include "table/geometry_edits.h"
#include "table/tablecore.h"
#include "table/ui/TableForm.h"
#include "table/ui/TableFormModels.h"
#include "views/ui/WrapBar.h"

namespace {

// The table window beside a main window with its command families, over a
// Wenner line of 16 electrodes 2 m apart (0..30 m).
class TableGeometryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        clearDataSet();
        views().resetForNewData();
        views().ListItem = -1;
        main = std::make_unique<TMain>();
        form = std::make_unique<TTableForm>();
        connectCommandFamilies(*main);
    }
    void TearDown() override
    {
        form.reset();
        main.reset();
        Vari.reset();
        views().resetForNewData();
        views().ListItem = -1;
    }
    void load()
    {
        ASSERT_TRUE(synth::loadMeasured(synth::wenner(16, 2, 4), 3));
        main->AfterAnyLoad(main.get(), false);
    }
    // A Wenner sequence of 16 electrodes 2 m apart from one load.
    void loadSequence()
    {
        std::vector<tDispositif> quads;
        for (std::int16_t a = 1; a + 3 <= 16; ++a)
            quads.push_back(tDispositif{a, static_cast<std::int16_t>(a + 3), static_cast<std::int16_t>(a + 1),
                                        static_cast<std::int16_t>(a + 2), 1, 1});
        synth::fillSequence(16, 2, quads);
        ASSERT_TRUE(Analyze(false));
        Vari.nFiles = 1;
        Vari.nLastFiles = 1;
        Vari.DataList[1] = tDataList{1, static_cast<std::int32_t>(Vari.Ndata), Vari.KeyArray};
        Vari.ConfigList[1] = Vari.Config;
        Vari.SignList[1] = Vari.Sign;
        main->AfterAnyLoad(main.get(), false);
    }
    QString electrodeCell(int row, int col) const
    {
        return form->ElectrodeModel->index(row, col).data().toString();
    }
    static void paste(const char *text) { QApplication::clipboard()->setText(QString::fromLatin1(text)); }
    static std::vector<QPointF> points(const QXYSeries *s)
    {
        const QList<QPointF> p = s->points();
        return {p.begin(), p.end()};
    }
    // Whether the tool bar shows widget w (its action is visible).
    bool onBar(QWidget *w) const
    {
        for (QAction *a : form->ToolBar1->actions())
            if (form->ToolBar1->widgetForAction(a) == w)
                return a->isVisible();
        return false;
    }
    void selectElectrodeRows(int from, int to)
    {
        QItemSelection sel(form->ElectrodeModel->index(from - 1, 0), form->ElectrodeModel->index(to - 1, 2));
        form->Table2Grid->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    }

    ScriptedPrompter prompts;
    PrompterScope scope{&prompts};
    std::unique_ptr<TMain> main;
    std::unique_ptr<TTableForm> form;
};

TEST_F(TableGeometryTest, TheMultiplierTextDrivesTheScalingButton)
{
    TTableForm &f = *form;
    EXPECT_EQ(f.ComboBox->currentText(), "1.0");
    ASSERT_EQ(f.ComboBox->count(), 16);
    EXPECT_EQ(f.ComboBox->itemText(14), "0.5");
    EXPECT_EQ(f.XxKbt->text(), "X x 1");
    EXPECT_TRUE(f.XxKbt->font().bold());
    EXPECT_FALSE(f.XxKbt->isEnabled());
    load();

    // Each text in turn: the button's state and caption after it.
    struct Case { const char *text; bool enabled; const char *caption; };
    const Case cases[] = {
        {"0.5", true, "X x 0.5"}, {"1", false, "X x 0.5"},  {"2", true, "X x 2"},
        {"0", false, "X x 2"},    {"-1", false, "X x 2"},   {"abc", false, "X x 2"},
        {"0.3333333", true, "X x 0.333"},
    };
    for (const Case &c : cases) {
        f.ComboBox->setEditText(QString::fromLatin1(c.text));
        EXPECT_EQ(f.XxKbt->isEnabled(), c.enabled) << c.text;
        EXPECT_EQ(f.XxKbt->text().toStdString(), c.caption) << c.text;
    }
    // A sequence assembled from several loads is not scaled: the button stays.
    Vari.Status = 2;
    Vari.nFiles = 2;
    Vari.nLastFiles = 1;
    f.ComboBox->setEditText(QStringLiteral("1"));
    EXPECT_TRUE(f.XxKbt->isEnabled());
    EXPECT_EQ(f.XxKbt->text(), "X x 0.333");
}

TEST_F(TableGeometryTest, TheElectrodesPageToolsFollowTheData)
{
    TTableForm &f = *form;
    // The tool bar's hints: a hint with a bar gives its short part as the
    // tool tip and the rest as the status tip.
    EXPECT_EQ(f.ToolButton3->toolTip(), "Paste altitudes");
    EXPECT_EQ(f.ToolButton3->statusTip(),
              "Paste altitudes for all electrodes, the clipboard data have to be in two columns");
    EXPECT_EQ(f.ToolButton7->toolTip(), "Brocken electrode");
    EXPECT_EQ(f.ToolButton7->statusTip(), " Remove broken electode and shift array");
    EXPECT_EQ(f.LinearPaste->toolTip(), "Paste altitudes with linear interpolation");
    EXPECT_EQ(f.SquarePaste->toolTip(), "Paste altitudes with square interpolation");
    EXPECT_EQ(f.DelElB->toolTip(), "Delete selected electrodes");
    EXPECT_EQ(f.tbDelMelectrode->toolTip(), "Delete potential electrode");
    EXPECT_EQ(f.XxKbt->toolTip(), "Miltiply all distances by coefficient");
    EXPECT_EQ(f.ComboBox->toolTip(), "Multiplier");
    EXPECT_EQ(f.Button2->text(), "Paste new X");
    EXPECT_EQ(f.Button2->toolTip(), "Paste Xold X_new");
    EXPECT_EQ(f.Button3->toolTip(), "Save and load DAT file to undate X coordinates");
    EXPECT_FALSE(f.Button3->isEnabled());
    EXPECT_FALSE(f.SaveNewX->isEnabled());

    struct Case { float status; long nFiles, nLastFiles; bool scaling, mirror; };
    const Case cases[] = {
        {2, 1, 1, true, true},     // a sequence from one load
        {2, 2, 1, false, false},   // a sequence assembled from several loads
        {3, 1, 1, true, false},    // measured data
        {5, 2, 2, true, false},
    };
    for (const Case &c : cases) {
        Vari.Status = c.status;
        Vari.nFiles = static_cast<std::uint8_t>(c.nFiles);
        Vari.nLastFiles = c.nLastFiles;
        f.TabSheet2Show();
        EXPECT_EQ(onBar(f.XxKbt), c.scaling) << c.status << " " << c.nFiles;
        EXPECT_EQ(onBar(f.ComboBox), c.scaling) << c.status << " " << c.nFiles;
        EXPECT_EQ(f.AInverse->isEnabled(), c.mirror) << c.status << " " << c.nFiles;
    }
}

TEST_F(TableGeometryTest, ScalingFromTheButtonChangesTheElectrodeGrid)
{
    load();
    TTableForm &f = *form;
    ASSERT_EQ(f.ElectrodeModel->rowCount(), 16);
    EXPECT_EQ(electrodeCell(15, 1), "30");
    f.ComboBox->setEditText(QStringLiteral("0.5"));
    ASSERT_TRUE(f.XxKbt->isEnabled());
    f.XxKbt->click();
    EXPECT_EQ(electrodeCell(1, 1), "1");
    EXPECT_EQ(electrodeCell(15, 1), "15");
    EXPECT_FALSE(f.XxKbt->isEnabled());
    EXPECT_EQ(f.ComboBox->currentText(), "0.5");   // the list keeps its value
    EXPECT_TRUE(views().Modified());
}

TEST_F(TableGeometryTest, PastesDrawTheReliefChart)
{
    load();
    TTableForm &f = *form;
    // Altitudes as written; a line whose second word is no number is skipped.
    paste("0 10\r\n2 12.5\r\n4 abc\r\n6,7\r\n");
    const std::string before = AltitudeText(3);
    f.ToolButton3->click();
    EXPECT_EQ(electrodeCell(0, 2), "10");
    EXPECT_EQ(electrodeCell(1, 2), "12.5");
    EXPECT_EQ(AltitudeText(3), before);
    EXPECT_EQ(electrodeCell(3, 2), "7");
    std::vector<QPointF> p = points(f.Series1);
    ASSERT_EQ(p.size(), 16u);
    EXPECT_EQ(p[0], QPointF(0, 10));
    EXPECT_EQ(p[1], QPointF(2, 12.5));
    EXPECT_EQ(p[3], QPointF(6, 7));
    EXPECT_EQ(f.Series1->pen().color(), QColor(Qt::black));

    // An altitude that is no number is left out of the line.
    Vari.AltiText[5] = "";
    f.ShowAltiGraph();
    p = points(f.Series1);
    ASSERT_EQ(p.size(), 15u);
    EXPECT_EQ(p[4].x(), 10);

    // A topography of two points: a line through them, extrapolated, and
    // the pasted points as navy rectangles.
    paste("4 104\n20 120\n");
    f.LinearPaste->click();
    EXPECT_EQ(electrodeCell(0, 2), "100");
    EXPECT_EQ(electrodeCell(15, 2), "130");
    p = points(f.Series1);
    ASSERT_EQ(p.size(), 16u);
    EXPECT_EQ(p[5], QPointF(10, 110));
    EXPECT_EQ(points(f.Series2), (std::vector<QPointF>{{4, 104}, {20, 120}}));
    EXPECT_EQ(f.Series2->color(), QColor(0, 0, 0x80));
    EXPECT_EQ(f.Series2->markerShape(), QScatterSeries::MarkerShapeRectangle);

    // One point keeps the topography and the chart.
    paste("5 999\n");
    f.SquarePaste->click();
    EXPECT_EQ(electrodeCell(15, 2), "130");
    EXPECT_EQ(points(f.Series2).size(), 2u);

    f.PageControl->setCurrentWidget(f.TabSheet2);
    f.resize(700, 500);
    f.show();
    QApplication::processEvents();
    EXPECT_TRUE(savePicture(f.grab().toImage(), "tableform_electrodes_relief.png"));
}

TEST_F(TableGeometryTest, PasteNewXThenCorrectX)
{
    load();
    TTableForm &f = *form;
    std::string table;
    for (int i = 0; i < 16; ++i)
        table += std::to_string(2 * i) + "\t" + std::to_string(2 * i + 1) + "\n";
    const std::string shortTable = table.substr(0, table.rfind('\n', table.size() - 2) + 1);

    // A short paste leaves "Correct X" disabled, a complete one enables it,
    // a broken one after it keeps the rows read and leaves it disabled.
    struct Case { std::string text; bool enabled; };
    const Case cases[] = {{shortTable, false}, {table, true}, {"0 1\n2 x\n", false}, {table, true}};
    for (const Case &c : cases) {
        paste(c.text.c_str());
        f.Button2->click();
        EXPECT_EQ(f.Button3->isEnabled(), c.enabled) << c.text;
    }
    ASSERT_EQ(f.XY_Grid->rowCount(), 17);
    EXPECT_EQ(f.XY_Grid->item(0, 1)->text(), "X old");
    EXPECT_EQ(f.XY_Grid->item(0, 2)->text(), "X new");
    EXPECT_EQ(f.XY_Grid->item(16, 0)->text(), "16");
    EXPECT_EQ(f.XY_Grid->item(16, 2)->text(), "31");

    // A wrong X old: the message, "Correct X" disabled, nothing changed.
    Vari.El_All[3] += 1;
    f.Button3->click();
    EXPECT_EQ(prompts.last(), "Electrode N 3 has wrong X old");
    EXPECT_FALSE(f.Button3->isEnabled());
    EXPECT_FALSE(f.SaveNewX->isEnabled());
    EXPECT_FLOAT_EQ(Vari.El_All[16], 30);
    EXPECT_FALSE(views().Modified());

    Vari.El_All[3] -= 1;
    f.Button2->click();
    ASSERT_TRUE(f.Button3->isEnabled());
    f.Button3->click();
    EXPECT_FLOAT_EQ(Vari.El_All[1], 1);
    EXPECT_FLOAT_EQ(Vari.El_All[16], 31);
    EXPECT_TRUE(f.SaveNewX->isEnabled());
    EXPECT_TRUE(views().Modified());   // changed in memory, not yet saved
}

// A paste that stops before every electrode has its row is not taken
// silently: the warning names the line that stopped it. A line of one
// column (X new alone, or X old alone) says that two are needed; any other
// line that is not two numbers (the columns' header above all) is quoted,
// with what to do. The rows before it stay.
TEST_F(TableGeometryTest, PasteNewXOfOneColumnSaysThatTwoAreNeeded)
{
    load();
    TTableForm &f = *form;
    std::string oneColumn, fifthShort, table;
    for (int i = 0; i < 16; ++i) {
        oneColumn += std::to_string(2 * i + 1) + "\n";
        fifthShort += std::to_string(2 * i) + (i == 4 ? std::string() : "\t" + std::to_string(2 * i + 1)) + "\n";
        table += std::to_string(2 * i) + "\t" + std::to_string(2 * i + 1) + "\n";
    }
    const struct
    {
        std::string text;
        std::vector<std::string> shown;
        long rows;             // rows read
        QString firstXnew;     // the grid's X new of row 1
    } cases[] = {
        {oneColumn, {"Paste new X needs two columns (X old, X new): line 1 of the clipboard has only one."}, 0, ""},
        {fifthShort, {"Paste new X needs two columns (X old, X new): line 5 of the clipboard has only one."}, 4, "1"},
        {"0 1\n2 x\n",
         {"Paste new X needs two numbers (X old, X new) on each line: line 2 of the clipboard, \"2 x\", is not two "
          "numbers. The row before it was read; correct that line and paste again."},
         1, "1"},
        // Two columns copied with their header.
        {"X old\tX new\n" + table,
         {"Paste new X needs two numbers (X old, X new) on each line: line 1 of the clipboard, \"X old X new\", is "
          "not two numbers. Copy the two columns without their header line."},
         0, ""},
        {"N\tX_old\tX_new\n" + table,
         {"Paste new X needs two numbers (X old, X new) on each line: line 1 of the clipboard, \"N X_old X_new\", is "
          "not two numbers. Copy the two columns without their header line."},
         0, ""},
    };
    for (const auto &c : cases) {
        prompts.clear();
        paste(c.text.c_str());
        f.Button2->click();
        EXPECT_EQ(prompts.texts(), c.shown) << c.text;
        EXPECT_EQ(Nxy, c.rows) << c.text;
        EXPECT_EQ(f.XY_Grid->item(1, 2)->text(), c.firstXnew) << c.text;
        EXPECT_FALSE(f.Button3->isEnabled()) << c.text;
    }
}

TEST_F(TableGeometryTest, TheExchangeMenuMirrorsTheProfile)
{
    load();
    main->Exchange1Click();   // the menu opens
    EXPECT_TRUE(main->aMirror->isEnabled());
    EXPECT_EQ(main->Mirrorandshift1->statusTip(), "Mirror profile and shift to first elecrode");
    const float x1 = Vari.Data[1].xi;
    main->Mirrorandshift1->trigger();
    EXPECT_EQ(electrodeCell(0, 1), "0");
    EXPECT_EQ(electrodeCell(15, 1), "30");
    EXPECT_FLOAT_EQ(Vari.Data[1].xi, 30 - x1);
    main->aMirror->trigger();
    EXPECT_FLOAT_EQ(Vari.Data[1].xi, x1 - 30);
    EXPECT_EQ(electrodeCell(0, 1), "-30");
    EXPECT_TRUE(views().Modified());
}

TEST_F(TableGeometryTest, ASequenceIsMirroredWithinItsOwnRange)
{
    loadSequence();
    ASSERT_EQ(form->ElectrodeModel->rowCount(), 16);
    EXPECT_TRUE(form->AInverse->isEnabled());
    main->Exchange1Click();   // the menu opens
    EXPECT_TRUE(main->aMirror->isEnabled());
    const float x1 = Vari.Electrode[1].x, x16 = Vari.Electrode[16].x;
    main->Mirrorandshift1->trigger();
    EXPECT_FLOAT_EQ(Vari.Electrode[1].x, x16);
    EXPECT_FLOAT_EQ(Vari.Electrode[16].x, x1);
    // The readings are built again from the quadripoles: the first one now
    // lies at the far end.
    ASSERT_GE(Vari.Ndata, 1);
    EXPECT_FLOAT_EQ(Vari.Data[1].xi, 27);
    EXPECT_EQ(form->ElectrodeModel->rowCount(), 16);
    EXPECT_TRUE(views().Modified());
}

TEST_F(TableGeometryTest, TheDeleteKeyDeletesAndRestoresElectrodes)
{
    load();
    TTableForm &f = *form;
    // The readings that use the electrode at 4 m.
    std::vector<long> uses;
    for (long i = 1; i <= Vari.Ndata; ++i) {
        const tData1 &d = Vari.Data[i];
        if (d.xA == 4 || d.xB == 4 || d.xM == 4 || d.xN == 4)
            uses.push_back(i);
    }
    ASSERT_FALSE(uses.empty());
    selectElectrodeRows(3, 3);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(f.Table2Grid, &del);
    EXPECT_TRUE(Vari.KeyEl_All[3]);
    for (long i : uses)
        EXPECT_TRUE(IsBadValue(i)) << i;
    QApplication::sendEvent(f.Table2Grid, &del);
    EXPECT_FALSE(Vari.KeyEl_All[3]);
    for (long i : uses)
        EXPECT_FALSE(IsBadValue(i)) << i;
}

TEST_F(TableGeometryTest, TheBrokenElectrodeIsRemovedOnlyOnYes)
{
    loadSequence();
    TTableForm &f = *form;
    ASSERT_EQ(f.ElectrodeModel->rowCount(), 16);
    selectElectrodeRows(5, 5);
    const std::string question = "Remove electrode n 5 and shift all next electrodes ?";
    prompts.answers = {Prompter::No};
    f.BrokenElectrode->trigger();
    EXPECT_EQ(prompts.last(), question);
    EXPECT_EQ(f.ElectrodeModel->rowCount(), 16);
    prompts.answers = {Prompter::Yes};
    f.BrokenElectrode->trigger();
    EXPECT_EQ(prompts.last(), question);
    EXPECT_EQ(Vari.nEl_all, 15);
    EXPECT_EQ(f.ElectrodeModel->rowCount(), 15);
    EXPECT_TRUE(views().Modified());
}

} // namespace
