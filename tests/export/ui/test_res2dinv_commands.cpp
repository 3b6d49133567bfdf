// The Res2dInv commands of the main window: save dialog title and
// suggested name, the comment box's filled first line, the shift edit put
// back to "0", Cancel, and the actions connected to them.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <memory>

#include "datamodel/Derive.h"
#include "export/ui/Res2dInvCommands.h"
#include "datamodel/Notify.h"
#include "mainwindow/Main.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "support/synthetic.h"
#include "support/main_ui.h"

namespace {

// Each test gets a fresh main window over two Wenner readings (Status 3.5). The Res2dInv save
// asker is replaced by a lambda that records the title, filter, suffix and suggested name. It then
// answers with `answer` inside the temporary folder, or with nullopt when a test has reset
// `answer`, which stands for Cancel.
class Res2dInvCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        scope_ = std::make_unique<PrompterScope>(&sp);
        w = std::make_unique<TMain>();
        // The lambda captures `this`, so TearDown unsets it before the fixture is destroyed;
        // otherwise a later command would call into a dead fixture.
        setRes2dInvSaveAsker([this](MainLink &, const std::string &title, const std::string &filter,
                                    const std::string &suffix, const std::string &suggested)
                                 -> std::optional<std::string> {
            asked.push_back({title, filter, suffix, suggested});
            if (!answer)
                return std::nullopt;
            return dir.filePath(QString::fromStdString(*answer)).toStdString();
        });
        // The file name is set after the load, and the suggested names below come from it:
        // /field/line7.amp gives /field/line7.dat, or /field/line7_control.dat for the control
        // readings.
        synth::loadMeasured({synth::q4(0, 15, 5, 10, 100), synth::q4(5, 20, 10, 15, 110)}, 3.5f);
        Vari.FileName = "/field/line7.amp";
    }
    void TearDown() override
    {
        setRes2dInvSaveAsker({});
        // The IP window range is put back to {0, 0} so the next test starts from the same range.
        views().IPWindowRange = {0, 0};
        // Teardown runs in the reverse order of SetUp: the window goes first, then the prompter
        // scope, then the data.
        w.reset();
        scope_.reset();
        Vari.reset();
    }
    std::string file(const char *n) const { return dir.filePath(QString::fromLatin1(n)).toStdString(); }

    struct Asked { std::string title, filter, suffix, suggested; };
    std::vector<Asked> asked;
    // Tests that call answer.reset() make the asker return nullopt, so the command sees a Cancel.
    std::optional<std::string> answer = std::string("out.dat");
    QTemporaryDir dir;
    ScriptedPrompter sp;
    std::unique_ptr<PrompterScope> scope_;
    std::unique_ptr<TMain> w;
};

} // namespace

TEST_F(Res2dInvCommandsTest, UsualSaveFillsTheCommentAndResetsTheShift)
{
    ui<QPlainTextEdit>(*w, "Memo1")->setPlainText(QString());
    Vari.ShiftX = 2;
    ui<QLineEdit>(*w, "ShiftE")->setText(QStringLiteral("2"));
    res2dinvSaveAction(*w, tRes2dMode::Usual);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Usual Res2dInv format");
    EXPECT_EQ(asked[0].suggested, "/field/line7.dat");
    EXPECT_EQ(asked[0].filter, "Res2Dinv files (*.dat)");
    EXPECT_EQ(asked[0].suffix, "dat");
    EXPECT_EQ(ui<QLineEdit>(*w, "ShiftE")->text(), QStringLiteral("0"));
    EXPECT_EQ(Vari.ShiftX, 0.0f);
    EXPECT_EQ(ui<QPlainTextEdit>(*w, "Memo1")->toPlainText(), QStringLiteral("/field/line7.amp"));
    const auto lines = textfile::readLines(file("out.dat"));
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "/field/line7.amp");
    EXPECT_EQ(lines[6], "2 5 100"); // x shifted by 2
}

// Two comment lines are joined with a blank into the first file line. Res2dInvExt ".txt" changes
// both the suggested name and the filter.
TEST_F(Res2dInvCommandsTest, GeneralSaveUsesBothCommentLinesAndChangedExtension)
{
    ui<QPlainTextEdit>(*w, "Memo1")->setPlainText(QStringLiteral("Site\nsecond"));
    Vari.Res2dInvExt = ".txt";
    res2dinvSaveAction(*w, tRes2dMode::General);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "General Res2dInv format");
    EXPECT_EQ(asked[0].suggested, "/field/line7.txt");
    EXPECT_EQ(asked[0].filter, "Res2dinv (*.txt) (*.txt)");
    EXPECT_EQ(textfile::readLines(file("out.dat"))[0], "Site second");
}

// AltiText[0] is the header cell, so the electrodes at 5 and 10 m get -5 and -10. Expected line: A
// 0 and B 15 stay at the surface, while M and N take x 7.5 (X_borehole) with their depths.
TEST_F(Res2dInvCommandsTest, BoreholeSaveTakesTheBoreholeXOfTheDataSet)
{
    // Positions 0, 5, 10, 15, 20; the electrodes at 5 and 10 are in the borehole.
    Vari.AltiText = {" Alt", "0", "-5", "-10", "0", "0"};
    Vari.X_borehole = 7.5f;
    res2dinvSaveAction(*w, tRes2dMode::Borehole);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "General Res2dInv format");
    const auto lines = textfile::readLines(file("out.dat"));
    bool found = false;
    for (const std::string &l : lines)
        found = found || l.rfind("4 0.00 0 15.00 0 7.50 -5 7.50 -10 ", 0) == 0;
    EXPECT_TRUE(found) << testing::PrintToString(lines);
}

// Even after Cancel, the shift has already been applied: electrode 1 moves from 0 to 3 and ShiftX
// is back to 0. So the shift happens before the dialog.
TEST_F(Res2dInvCommandsTest, CancelWritesNothingButKeepsTheAppliedShift)
{
    answer.reset();
    Vari.ShiftX = 3;
    res2dinvSaveAction(*w, tRes2dMode::Usual);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(textfile::fileExists(file("out.dat")));
    EXPECT_EQ(Vari.ShiftX, 0.0f);
    EXPECT_FLOAT_EQ(Vari.El_All[1], 3);
}

// Neither refusal reaches the asker: a time-lapse of a single subset does nothing, and array type
// 9 in both the subset and Vari.KeyArray gives only the message.
TEST_F(Res2dInvCommandsTest, RefusalsAskForNoFile)
{
    // Time-lapse of one subset: nothing; unknown array type: message only.
    res2dinvTimeLapse(*w);
    Vari.DataList[1].KeyArray1 = 9;
    Vari.KeyArray = 9;
    res2dinvSaveAction(*w, tRes2dMode::Usual);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Unknow array type"});
}

TEST_F(Res2dInvCommandsTest, TheCommandsCarryTheirHints)
{
    // The status line (menus) and the tool tip (tool buttons) show the
    // hint, also once the commands are connected.
    for (bool connected : {false, true}) {
        // The hints are checked once before and once after connecting, so connecting must not
        // overwrite them.
        if (connected)
            connectRes2dInvCommands(*w);
        EXPECT_EQ(w->aRes2dInv->statusTip(), "Output for Res2Dinv");
        EXPECT_EQ(w->aRes2dInv->toolTip(), "Output for Res2Dinv");
        EXPECT_EQ(w->aTimeLapse->statusTip(), "Export time-lapse");
        EXPECT_EQ(w->aTimeLapse->toolTip(), "Export time-lapse");
        EXPECT_EQ(w->Savedoubled1->statusTip(), "Extract control readings from data");
        EXPECT_EQ(w->mIE2DP->menuAction()->statusTip(), "Convert SEQ in Res2dinv format");
    }
}

// The asker count grows by one for each trigger that reaches a save dialog: the general form,
// ie2dp without IP, and the control readings, whose suggested name adds "_control".
TEST_F(Res2dInvCommandsTest, ActionsRunTheCommands)
{
    connectRes2dInvCommands(*w);
    for (QAction *a : {w->aRes2dInv, w->aRes2dInv_new, w->aTimeLapse, w->ie2dp1, w->ie2dpIP1, w->ie2dpNoIP1,
                       w->Savedoubled1})
        EXPECT_TRUE(TMain::isAvailable(a)) << a->text().toStdString();
    w->aRes2dInv_new->setEnabled(true);
    w->aRes2dInv_new->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "General Res2dInv format");
    w->ie2dpNoIP1->setEnabled(true);
    w->ie2dpNoIP1->trigger();
    EXPECT_EQ(asked.size(), 2u);
    w->Savedoubled1->setEnabled(true);
    w->Savedoubled1->trigger();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2].suggested, "/field/line7_control.dat");
}
