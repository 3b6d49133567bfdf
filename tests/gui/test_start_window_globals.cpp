// The global names of the start-up windows name no window once it is
// gone: a later use (the prompter's number picker takes OKBottomDlg when
// it exists) must not reach a freed window.

#include <gtest/gtest.h>

#include "sequences/ui/ShortLongDlg.h"
#include "support/gui_open.h"
#include "table/ui/IPchartForm.h"
#include "table/ui/SPform.h"
#include "ui/OKBottomDlg.h"
#include "views/ui/GraphForm.h"

namespace {
class StartWindowGlobals : public GuiOpenTest
{
protected:
    StartWindowGlobals() : GuiOpenTest("start_globals_") {}
};
} // namespace

TEST_F(StartWindowGlobals, AreForgottenWhenTheirWindowsAreFreed)
{
    ASSERT_NE(OKBottomDlg, nullptr);
    ASSERT_NE(ShortLongDlg, nullptr);
    ASSERT_NE(SPform, nullptr);
    ASSERT_NE(IPchartForm, nullptr);
    ASSERT_NE(GraphForm, nullptr);
    delete GraphForm; // a window of its own
    EXPECT_EQ(GraphForm, nullptr);
    main_.reset();    // frees the windows it owns
    EXPECT_EQ(OKBottomDlg, nullptr);
    EXPECT_EQ(ShortLongDlg, nullptr);
    EXPECT_EQ(SPform, nullptr);
    EXPECT_EQ(IPchartForm, nullptr);
}
