// The number picker as the GUI prompter shows it: titled as the question it
// asks, its arrows stepping by the step the caller gives.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QTextDocument>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include "import/res2dinv_inv.h"
#include "ui/GuiPrompter.h"
#include "ui/OKBottomDlg.h"

#include <string>
#include <vector>

namespace {

struct Seen
{
    QString title, label, memo;
    bool memoShown = false;
};

// Presses the up arrow `ups` times in the picker that is open, notes what
// it shows, then OK.
void pressUpAndOk(int ups, Seen &seen)
{
    QTimer::singleShot(0, [ups, &seen] {
        auto *d = qobject_cast<TOKBottomDlg *>(QApplication::activeModalWidget());
        if (!d)
            return;
        seen.title = d->windowTitle();
        seen.label = d->Label1->text();
        seen.memo = d->Memo1->toPlainText();
        seen.memoShown = d->Memo1->isVisibleTo(d);
        for (int i = 0; i < ups; ++i)
            d->UpButton->click();
        d->OKBtn->click();
    });
}

} // namespace

TEST(NumberPickerPrompts, TitledAsTheQuestionAndSteppingByTheCallersStep)
{
    GuiPrompter p;
    struct Case
    {
        std::string caption;
        int hi, step, ups, want;
        const char *title, *memo;
    };
    const Case cases[] = {
        // The noise level: 0, 2, 4 % ...
        {InvNoiseLabel, 12, 2, 2, 4, "Select level of noice (%)", ""},
        // The iteration with the memo of a file without its table.
        {std::string(InvIterationLabel) + "\n1\n2\n3\n" + InvUnknownFormat, 2, 1, 1, 1,
         "Select the number of iteration or 0", "1\n2\n3\nUnknown INV format"},
    };
    for (const Case &c : cases) {
        Seen seen;
        pressUpAndOk(c.ups, seen);
        int n = 0;
        EXPECT_TRUE(p.pickNumber(c.caption, n, 0, c.hi, c.step)) << c.title;
        EXPECT_EQ(n, c.want) << c.title;
        EXPECT_EQ(seen.title.toStdString(), c.title);
        EXPECT_EQ(seen.label.toStdString(), c.title);
        EXPECT_EQ(seen.memoShown, *c.memo != 0) << c.title;
        if (seen.memoShown) {
            EXPECT_EQ(seen.memo.toStdString(), c.memo) << c.title;
        }
    }
}

// The iteration table of an inversion result lines its columns up with
// spaces: in the picker's memo each column ends at the same place in every
// line, and a line is not wrapped.
TEST(NumberPickerPrompts, TheIterationTableKeepsItsColumns)
{
    GuiPrompter p;
    const std::vector<std::string> table = {
        "Iteration  Time for this iteration  Total Time   Abs. Error",
        "        1                     0.50        0.50        110.2",
        "       10                    11.25       61.75          4.1",
        "      111                   123.00     1234.00         10.0",
    };
    std::string caption = InvIterationLabel;
    for (const std::string &l : table)
        caption += "\n" + l;
    QFont font;
    QSizeF memoSize;
    QString memo;
    int shownWidth = 0;   // the memo's width for its text, in pixels
    bool scrolls = true;
    QRect frame, area;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TOKBottomDlg *>(QApplication::activeModalWidget());
        if (!d)
            return;
        font = d->Memo1->font();
        memo = d->Memo1->toPlainText();
        memoSize = d->Memo1->document()->size();   // lines and the widest line's width
        shownWidth = d->Memo1->viewport()->width() - 2 * static_cast<int>(d->Memo1->document()->documentMargin());
        scrolls = d->Memo1->horizontalScrollBar()->maximum() > 0;
        frame = d->frameGeometry();
        area = d->screen()->availableGeometry();
        d->CancelBtn->click();
    });
    int n = 0;
    EXPECT_FALSE(p.pickNumber(caption, n, 0, 111));
    ASSERT_EQ(memo.split(QLatin1Char('\n')).size(), 4) << memo.toStdString();
    // One line of text per table line: none wrapped.
    EXPECT_DOUBLE_EQ(memoSize.height(), 4.0);
    // Every column in view, the last (the error the user chooses by) too:
    // the widest line needs no scrolling, and the picker is on the screen.
    const QFontMetricsF fm(font);
    EXPECT_GE(shownWidth, fm.horizontalAdvance(QString::fromStdString(table[0])));
    EXPECT_FALSE(scrolls);
    EXPECT_TRUE(area.contains(frame));
    // The right edge of each column, in pixels, in every line.
    for (std::size_t end : {std::size_t(9), std::size_t(34), std::size_t(46), std::size_t(59)}) {
        const double first = fm.horizontalAdvance(QString::fromStdString(table[0].substr(0, end)));
        for (std::size_t k = 1; k < table.size(); ++k)
            EXPECT_DOUBLE_EQ(fm.horizontalAdvance(QString::fromStdString(table[k].substr(0, end))), first)
                << "column ending at " << end << ", line " << k;
    }
}

TEST(NumberPickerPrompts, PickerFromOneIsTitledAsItsQuestionToo)
{
    GuiPrompter p;
    QString title;
    int step = 0;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        title = d->windowTitle();
        step = d->intStep();
        d->accept();
    });
    int n = 3;
    EXPECT_TRUE(p.pickNumber("Number of channels", n, 1, 10, 3));
    EXPECT_EQ(title.toStdString(), "Number of channels");
    EXPECT_EQ(step, 3);
    EXPECT_EQ(n, 3);
}
