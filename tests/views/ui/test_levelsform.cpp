#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "support/gui_open.h"
#include "views/ui/LevelsForm.h"

TEST(LevelsForm, CaptionsAndControls)
{
    TLevelsForm d;
    EXPECT_EQ(LevelsForm, nullptr); // only the start-up instance is the global one
    EXPECT_EQ(d.windowTitle(), "Dialog");
    EXPECT_TRUE(d.isModal());
    EXPECT_EQ(d.MaxLabel->text(), "Maximum");
    EXPECT_EQ(d.MinLabel->text(), "Minimum");
    EXPECT_EQ(d.LogCheckBox->text(), "Logarithm");
    EXPECT_EQ(d.OKBtn->text(), "OK");
    EXPECT_EQ(d.CancelBtn->text(), "Cancel");
}

// The edits' texts as the user types them: numbers are taken into their
// field, other texts leave the field at its last number.
TEST(LevelsForm, EditsTakeNumbersOnly)
{
    TLevelsForm d;
    d.Minimum = 1;
    d.Maximum = 2;
    struct Case
    {
        bool max;
        const char *text;
        double minimum, maximum;
    };
    const Case cases[] = {
        {false, "10", 10, 2},   {true, "1e3", 10, 1000},  {false, "abc", 10, 1000}, {false, "", 10, 1000},
        {true, " 250.5 ", 10, 250.5}, {false, "-5", -5, 250.5}, {true, "1,5", -5, 250.5}, {true, "nan", -5, 250.5},
        {false, "0", 0, 250.5},  {true, "1e40", 0, 250.5},
    };
    for (const Case &c : cases) {
        (c.max ? d.MaxEdit : d.MinEdit)->setText(QString::fromLatin1(c.text));
        EXPECT_FLOAT_EQ(static_cast<float>(d.Minimum), static_cast<float>(c.minimum)) << c.text;
        EXPECT_FLOAT_EQ(static_cast<float>(d.Maximum), static_cast<float>(c.maximum)) << c.text;
    }
}

namespace {
class LevelsFormStart : public GuiOpenTest
{
protected:
    LevelsFormStart() : GuiOpenTest("levelsform_") {}
};
} // namespace

// The start-up list makes the dialog once, owned by the main window, which
// frees it.
TEST_F(LevelsFormStart, CreatedAtStartUpAndFreedWithTheMainWindow)
{
    ASSERT_NE(LevelsForm, nullptr);
    EXPECT_EQ(LevelsForm->parent(), main_.get());
    EXPECT_FALSE(LevelsForm->isVisible());
    main_.reset();
    EXPECT_EQ(LevelsForm, nullptr);
}
