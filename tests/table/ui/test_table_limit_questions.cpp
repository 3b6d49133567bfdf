// The table's limits that would mark every reading bad, or a negative
// voltage, current or resistivity limit: taken only after the user is told
// how many readings they mark; "No" keeps the limit and the edit as they
// were. While the user types, the question waits for the typing to end.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <vector>

#include "datamodel/BadReadings.h"
#include "datamodel/Derive.h"
#include "datamodel/Notify.h"
#include "platform/Prompter.h"
#include "support/synthetic.h"
#include "table/tablecore.h"
#include "table/ui/TableForm.h"

namespace {

class TableLimitQuestions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        clearDataSet();
        views().ListItem = -1;
        // A Wenner line, every reading with a quality mark of 1 to 9 (at a
        // quality limit of 5 the marks 6..9 are bad).
        std::vector<synth::Reading> r = synth::wenner(16, 2, 4);
        for (std::size_t i = 0; i < r.size(); ++i) {
            r[i].rho = 50.0f + 10.0f * static_cast<float>(i);
            r[i].er = static_cast<std::uint8_t>(1 + i % 9);
        }
        ASSERT_TRUE(synth::loadMeasured(r, 3));
        total = Vari.Ndata;
        badAt5 = Vari.NBadData;
        ASSERT_GT(badAt5, 0);
        ASSERT_LT(badAt5, total);
    }
    void TearDown() override
    {
        Vari.reset();
        views().ListItem = -1;
    }
    std::string n(long v) const { return std::to_string(v); }

    ScriptedPrompter sp;
    PrompterScope scope{&sp};
    long total = 0, badAt5 = 0;
};

} // namespace

TEST_F(TableLimitQuestions, ALimitThatMarksEveryReadingOrIsNegativeIsAskedAbout)
{
    TTableForm f;
    f.FormShow();
    struct Case
    {
        const char *what;
        std::function<void()> change;
        int answer;
        std::string question;
        std::function<bool()> taken;   // the limit holds the new value
        std::function<QString()> shown;
        QString keptText;
    };
    const Case cases[] = {
        {"Max Ro below every reading, No", [&] { f.Max_RoEdit->setText("-5"); }, Prompter::No,
         "The limit Max Ro = -5 marks every reading bad (" + n(total) + " of " + n(total) + "). Take it?",
         [] { return Vari.Options.Max_Ro == -5; }, [&] { return f.Max_RoEdit->text(); }, "100000"},
        {"Min. dU negative, No", [&] { f.MinEdit->setText("-1"); }, Prompter::No,
         "The limit Min. dU = -1 is negative; it marks " + n(badAt5) + " of " + n(total) +
             " readings bad. Take it?",
         [] { return Vari.Options.MinDu == -1; }, [&] { return f.MinEdit->text(); }, "0"},
        {"quality limit 0, No", [&] { f.ErrE->setValue(0); }, Prompter::No,
         "The limit Max. q (%) = 0 marks every reading bad (" + n(total) + " of " + n(total) + "). Take it?",
         [] { return Vari.Options.ErrE == 0; }, [&] { return QString::number(f.ErrE->value()); }, "5"},
        {"quality limit 0 by the arrows, No", [&] { f.ErrE->stepBy(-5); }, Prompter::No,
         "The limit Max. q (%) = 0 marks every reading bad (" + n(total) + " of " + n(total) + "). Take it?",
         [] { return Vari.Options.ErrE == 0; }, [&] { return QString::number(f.ErrE->value()); }, "5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Vari.Options.Max_Ro = 1e5f;
        Vari.Options.MinDu = 0;
        Vari.Options.ErrE = 5;
        f.ShowLimits();
        CalcBadPoints();
        sp.clear();
        sp.answers.push_back(c.answer);
        c.change();
        ASSERT_EQ(sp.texts(), std::vector<std::string>{c.question});
        EXPECT_TRUE(sp.shown[0].question);
        EXPECT_FALSE(c.taken());
        EXPECT_EQ(c.shown(), c.keptText);
        EXPECT_EQ(Vari.NBadData, badAt5);

        // Yes takes it and recounts.
        f.ShowLimits();
        sp.clear();
        sp.answers.push_back(Prompter::Yes);
        c.change();
        EXPECT_EQ(sp.texts(), std::vector<std::string>{c.question});
        EXPECT_TRUE(c.taken());
        EXPECT_EQ(Vari.NBadData, c.question.find("every") != std::string::npos ? total : badAt5);
    }

    // A limit that leaves good readings is taken without a question.
    Vari.Options.Max_Ro = 1e5f;
    Vari.Options.ErrE = 5;
    f.ShowLimits();
    CalcBadPoints();
    sp.clear();
    f.Max_RoEdit->setText("100");
    EXPECT_TRUE(sp.texts().empty());
    EXPECT_EQ(Vari.Options.Max_Ro, 100.0f);
}

TEST_F(TableLimitQuestions, WhileTheUserTypesTheQuestionWaitsForTheEnd)
{
    TTableForm f;
    f.FormShow();
    f.show();
    QApplication::setActiveWindow(&f);
    f.Max_RoEdit->setFocus();
    QApplication::processEvents();
    if (!f.Max_RoEdit->hasFocus())
        GTEST_SKIP() << "this platform gives no keyboard focus to the edit";
    // Typing "-50" goes through "-5" and "-50": nothing is asked or taken
    // until Enter.
    const float before = Vari.Options.Max_Ro;
    const QString shown = f.Max_RoEdit->text();
    f.Max_RoEdit->selectAll();
    QTest::keyClicks(f.Max_RoEdit, "-50");
    EXPECT_TRUE(sp.texts().empty());
    EXPECT_EQ(Vari.Options.Max_Ro, before);
    sp.answers.push_back(Prompter::No);
    QTest::keyClick(f.Max_RoEdit, Qt::Key_Return);
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"The limit Max Ro = -50 marks every reading bad (" + n(total) +
                                                   " of " + n(total) + "). Take it?"});
    EXPECT_EQ(Vari.Options.Max_Ro, before);
    EXPECT_EQ(f.Max_RoEdit->text(), shown);
}
