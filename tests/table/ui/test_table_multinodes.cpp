// The table window's "Multinodes" page on loaded sequences: the cables
// found, the tabs and new-number items, the choice shown on "Make SEQ",
// the renumbering and its saved sequence, the segment lengths and "Off".

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <string>
#include <vector>

#include "datamodel/Derive.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "support/gui_open.h"
#include "support/res2dinv_files.h"
#include "support/sequence_quads.h"
#include "table/ui/TableForm.h"

namespace {

using Lines = std::vector<std::string>;

class TableMultinodesTest : public GuiOpenTest
{
protected:
    TableMultinodesTest() : GuiOpenTest("tolvane_t38u_multi_") {}

    // 48 electrodes 1 m apart on two cables of 24 laid as cable 2 then
    // cable 1 (numbers 25..48, then 1..24), with Wenner quadripoles along
    // the whole line.
    std::string sequenceFile()
    {
        Lines f = {"# X Y Z"};
        for (int n = 1; n <= 48; ++n)
            f.push_back(std::to_string(n) + " " + std::to_string(n <= 24 ? n + 23 : n - 25) + " 0 0");
        f.push_back("# A B M N");
        auto number = [](int pos) { return pos <= 24 ? pos + 24 : pos - 24; };   // at position 1..48
        for (int p = 1; p + 3 <= 48; ++p)
            f.push_back(std::to_string(p) + " " + std::to_string(number(p)) + " " + std::to_string(number(p + 3)) +
                        " " + std::to_string(number(p + 1)) + " " + std::to_string(number(p + 2)));
        return dir.write("line.txt", f);
    }
    void openSequence()
    {
        chooseInDialog(sequenceFile(), iSeqElectreII);
        main_->aOpen->trigger();
        ASSERT_EQ(Vari.Status, 2) << sp.last();
        ASSERT_EQ(Vari.nEl_all, 48);
    }
    bool pageShown() const
    {
        return TableForm->PageControl->isTabVisible(TableForm->PageControl->indexOf(TableForm->PanelMulti));
    }
    QStringList tabs() const
    {
        QStringList out;
        for (int i = 0; i < TableForm->TabControl->count(); ++i)
            out << TableForm->TabControl->tabText(i);
        return out;
    }
    QStringList items() const
    {
        QStringList out;
        for (QAbstractButton *b : TableForm->RadioGroupButtons->buttons())
            out << b->text();
        return out;
    }
    void segment(int item) { TableForm->RadioGroup2Buttons->button(item)->click(); }
    void choose(int tab, int number, bool reversed)
    {
        TableForm->TabControl->setCurrentIndex(tab);
        TableForm->RadioGroupButtons->button(number - 1)->click();
        if (TableForm->CheckBox->isChecked() != reversed)
            TableForm->CheckBox->click();
    }

    r2d::ScratchDir dir;
};

TEST_F(TableMultinodesTest, CablesAreFoundShownAndRenumbered)
{
    openSequence();
    TTableForm &t = *TableForm;
    // After the load, with cables of 16: 2, 3, then 1 (its second half is cable 2).
    ASSERT_TRUE(pageShown());
    EXPECT_EQ(t.Label3->text(), "Used multinodes: 2-3-1");
    EXPECT_EQ(tabs(), (QStringList{"1-16", "17-32", "33-48"}));
    EXPECT_TRUE(t.TabControl->isVisibleTo(t.PanelMulti));
    EXPECT_FALSE(t.CopyVESAction->isVisible());   // a sequence has no values to copy
    segment(1);                  // "24"
    ASSERT_TRUE(pageShown());
    EXPECT_EQ(t.RadioGroup2->title(), "Segments length ");
    EXPECT_EQ(t.Label1->text(), "Number of used electrodes: 48");
    EXPECT_EQ(t.Label2->text(), "Number of multinodes: 2");
    EXPECT_EQ(t.Label3->text(), "Used multinodes: 2-1");
    EXPECT_EQ(tabs(), (QStringList{"1-24", "25-48"}));
    ASSERT_EQ(items().size(), 16);
    EXPECT_EQ(items().at(1), "2 | 25-48");
    EXPECT_EQ(t.RadioGroupButtons->checkedId(), 1);   // the first tab's cable: 2
    EXPECT_FALSE(t.CheckBox->isChecked());
    EXPECT_EQ(t.Label4->text(), "");
    EXPECT_TRUE(t.Label4->isEnabled());

    // The same number twice: nothing happens.
    choose(0, 1, false);
    EXPECT_EQ(t.Label4->text(), "Make SEQ for \"1-1\"");
    t.Label4->click();
    EXPECT_EQ(Vari.numbEl_All[1], 25);

    // Cable 1 first, then cable 2 reversed.
    choose(1, 2, true);
    EXPECT_EQ(t.Label4->text(), "Make SEQ for \"1-2R\"");
    t.Label4->click();
    EXPECT_EQ(Vari.numbEl_All[1], 1);     // was 25
    EXPECT_EQ(Vari.numbEl_All[24], 24);   // was 48
    EXPECT_EQ(Vari.numbEl_All[25], 48);   // was 1, now on the reversed cable
    EXPECT_EQ(Vari.numbEl_All[48], 25);   // was 24
    EXPECT_EQ(loadedQuads().front(), (Quad{1, 4, 2, 3}));
    EXPECT_EQ(t.Label3->text(), "\"1-2R\"");
    EXPECT_EQ(t.PageControl->currentWidget(), t.TabSheet2);
    EXPECT_TRUE(views().Modified());

    // Saved with the Electre II writer: the new numbers.
    sp.files = {path("renumbered.txt")};
    main_->aElecreII->trigger();
    const std::vector<Quad> saved = fileQuads(path("renumbered.txt"));
    ASSERT_FALSE(saved.empty()) << sp.last();
    EXPECT_EQ(saved.front(), (Quad{1, 4, 2, 3}));
    EXPECT_EQ(saved.back(), loadedQuads().back());
}

TEST_F(TableMultinodesTest, SegmentLengthsAndOff)
{
    openSequence();
    segment(2);   // "13": 32 new numbers
    ASSERT_TRUE(pageShown());
    EXPECT_EQ(items().size(), 32);
    EXPECT_EQ(items().at(31), "32 | 404-416");
    segment(0);   // "16": back to 16
    EXPECT_EQ(items().size(), 16);
    EXPECT_EQ(items().at(1), "2 | 17-32");

    segment(4);   // "Off": the page goes, and stays gone after the next load
    EXPECT_FALSE(pageShown());
    EXPECT_EQ(Vari.SegmLength, 0);
    openSequence();
    EXPECT_FALSE(pageShown());
    EXPECT_FALSE(KeyMultinodes);
}

TEST_F(TableMultinodesTest, LineOfMoreThanTwentyCablesIsNoMultinodeLine)
{
    // 24 electrodes, each the first take-out of its own cable of 13.
    Lines f = {"# X Y Z"};
    for (int k = 0; k < 24; ++k)
        f.push_back(std::to_string(1 + 13 * k) + " " + std::to_string(k) + " 0 0");
    f.push_back("# A B M N");
    for (int k = 0; k + 3 < 24; ++k)
        f.push_back(std::to_string(k + 1) + " " + std::to_string(1 + 13 * k) + " " + std::to_string(1 + 13 * (k + 3)) +
                    " " + std::to_string(1 + 13 * (k + 1)) + " " + std::to_string(1 + 13 * (k + 2)));
    main_->SegmLengthIndex = 2;   // "13"
    chooseInDialog(dir.write("wide.txt", f), iSeqElectreII);
    main_->aOpen->trigger();
    ASSERT_EQ(Vari.Status, 2) << sp.last();
    EXPECT_EQ(Vari.nEl_all, 24);
    EXPECT_FALSE(pageShown());
    EXPECT_FALSE(KeyMultinodes);
}

TEST_F(TableMultinodesTest, MeasuredLineHasNoMultinodePage)
{
    chooseInDialog(dir.write("w.dat", {"w", "1", "1", "3", "0", "0", "10 1 100", "11 1 400", "10 2 130", "0", "0",
                                       "0", "0", "0", "0"}),
                   iRes2dInv);
    main_->aOpen->trigger();
    ASSERT_EQ(Vari.Ndata, 3);
    segment(1);
    EXPECT_FALSE(pageShown());
}

} // namespace
