/*
 * Builds a TIPform on freshly reset globals and checks its captions, radio groups, default choices
 * and its 21-row table of window times. It then drives the form three ways: radio clicks that
 * write IPOptions, IPwindow and the table; MakeUserTime, which maps windows already in IPwindow
 * back onto the radio groups; and an IniFile round trip through ReadOption and SaveOption.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QTableWidget>

#include "datamodel/IPwindows.h"
#include "platform/IniFile.h"
#include "table/ui/IPform.h"

class IPformTest : public ::testing::Test
{
protected:
    // Vari is reset both before and after, so nIPtimes and the other globals set here neither
    // reach the next form built nor outlive the run.
    void SetUp() override
    {
        Vari.reset();
    }
    void TearDown() override
    {
        Vari.reset();
    }
};

TEST_F(IPformTest, BuildsWithItsRowsAndFollowsARadioClick)
{
    TIPform form;
    EXPECT_EQ(form.windowTitle(), "IP parameters for Syscal-Pro and Elrec-Pro");
    EXPECT_EQ(form.TimeGroup->title(), "Time, s");
    EXPECT_EQ(form.TypeGroup->title(), "Type");
    ASSERT_EQ(form.TimeButtons->buttons().size(), 6);
    ASSERT_EQ(form.TypeButtons->buttons().size(), 4);
    EXPECT_EQ(form.TimeButtons->button(5)->text(), "User");
    EXPECT_EQ(form.TypeButtons->button(1)->text(), "Semi-logarithmic");
    EXPECT_EQ(form.timeIndex(), 2);
    EXPECT_EQ(form.typeIndex(), 0);
    EXPECT_TRUE(form.OKBtn->isEnabled());
    EXPECT_FALSE(form.CancelBtn->isEnabled());

    QTableWidget *v = form.ValueList;
    // Row 0 is Delay and rows 1 to 20 are TM 1 to TM 20; column 1 holds each time in ms.
    ASSERT_EQ(v->rowCount(), 21);
    ASSERT_EQ(v->columnCount(), 2);
    EXPECT_EQ(v->horizontalHeaderItem(0)->text(), "Parameter");
    EXPECT_EQ(v->horizontalHeaderItem(1)->text(), "Time, ms");
    EXPECT_EQ(v->item(0, 0)->text(), "Delay");
    EXPECT_EQ(v->item(20, 0)->text(), "TM 20");
    EXPECT_EQ(v->item(0, 1)->text(), "240");
    EXPECT_EQ(v->item(1, 1)->text(), "80");

    form.TimeButtons->button(3)->click();   // 4 s
    form.TypeButtons->button(2)->click();   // Logarithmic
    EXPECT_EQ(IPOptions.TimeIndex, 3);
    EXPECT_EQ(IPOptions.TypeIndex, 2);
    EXPECT_FLOAT_EQ(IPwindow[5], 1620);
    EXPECT_EQ(v->item(5, 1)->text(), "1620");
    EXPECT_EQ(v->item(6, 1)->text(), "0");

    // The file's windows select their preset in the radio groups.
    IPwindow.fill(0);
    IPwindow[0] = 960;
    IPwindow[1] = IPwindow[2] = 320;
    Vari.nIPtimes = 2;
    // With Delay 960 and two windows of 320, MakeUserTime checks time button 4 and type 0. Row 20
    // reads 320 as well, though only two windows were set.
    form.MakeUserTime();
    EXPECT_EQ(form.timeIndex(), 4);
    EXPECT_EQ(form.typeIndex(), 0);
    EXPECT_EQ(v->item(20, 1)->text(), "320");

    IniFile ini;
    ini.parse("[IPProOptions]\r\nTimeIndex=0\r\nTypeIndex=1\r\n");
    // ReadOption takes both indices from the IPProOptions section and refills the table;
    // SaveOption writes them back under the same section.
    form.ReadOption(ini);
    EXPECT_EQ(form.timeIndex(), 0);
    EXPECT_EQ(form.typeIndex(), 1);
    EXPECT_EQ(v->item(3, 1)->text(), "160");
    IniFile out;
    form.SaveOption(out);
    EXPECT_EQ(out.readInteger("IPProOptions", "TypeIndex", -1), 1);
}
