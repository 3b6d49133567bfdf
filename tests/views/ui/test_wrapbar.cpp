// The wrapping tool bar: its tools stand in the order they were added, go
// on in a further row where the bar is narrow, and all lie within the bar
// whatever its width; a hidden action's tool takes no room and a separator
// never starts a row.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

#include "support/settle.h"
#include "views/ui/WrapBar.h"

TEST(WrapBar, ToolsWrapIntoRowsAndStayWithinTheBar)
{
    QWidget page;
    auto *lay = new QVBoxLayout(&page);
    auto *bar = new TWrapBar(&page);
    lay->addWidget(bar);
    lay->addWidget(new QLabel(QStringLiteral("below"), &page), 1);
    std::vector<QAction *> tools;
    for (const char *t : {"Alt", "Lin", "Sq"})
        tools.push_back(bar->addAction(QString::fromLatin1(t)));
    QAction *sep = bar->addSeparator();
    auto *combo = new QComboBox(bar);
    combo->addItem(QStringLiteral("1.0"));
    QAction *comboAction = bar->addWidget(combo);
    auto *own = new QToolButton(bar);
    own->setText(QStringLiteral("Copy VES"));
    QAction *ownAction = bar->addWidget(own);
    for (const char *t : {"Model", "Del", "Del MN", "Broken"})
        tools.push_back(bar->addAction(QString::fromLatin1(t)));
    EXPECT_EQ(bar->widgetForAction(comboAction), combo);
    EXPECT_EQ(bar->widgetForAction(ownAction), own);
    EXPECT_TRUE(own->autoRaise());

    page.show();
    int rowsBefore = 0;
    for (int width : {1200, 400, 200, 120}) {
        SCOPED_TRACE(width);
        page.resize(width, 400);
        settle();
        // Every tool within the bar, in the order of the actions: each one
        // right of the one before or in a lower row.
        QWidget *before = nullptr;
        std::vector<int> rowTops;
        for (QAction *a : bar->actions()) {
            QWidget *t = bar->widgetForAction(a);
            ASSERT_NE(t, nullptr);
            if (a == sep)
                continue;
            EXPECT_TRUE(t->isVisible());
            EXPECT_TRUE(bar->rect().contains(t->geometry()))
                << a->text().toStdString() << " at " << t->geometry().x() << "," << t->geometry().y();
            if (before) {
                const bool right = t->geometry().left() > before->geometry().right() &&
                                   t->geometry().top() < before->geometry().bottom();
                const bool lower = t->geometry().top() > before->geometry().bottom();
                EXPECT_TRUE(right || lower) << a->text().toStdString();
            }
            if (rowTops.empty() || t->geometry().top() > before->geometry().bottom())
                rowTops.push_back(t->geometry().top());
            before = t;
        }
        const int rows = static_cast<int>(rowTops.size());
        if (width == 1200) {
            EXPECT_EQ(rows, 1);
        } else {
            EXPECT_GE(rows, rowsBefore) << "narrower, not fewer rows";
        }
        if (width <= 200) {
            EXPECT_GT(rows, 1);
        }
        rowsBefore = rows;
        // The page gives the bar the height its rows need.
        EXPECT_EQ(bar->height(), bar->heightForWidth(bar->width()));
    }

    // A hidden action's tool is hidden and the others close up.
    page.resize(1200, 400);
    settle();
    const int at = bar->widgetForAction(tools[4])->x();
    ownAction->setVisible(false);
    settle();
    EXPECT_FALSE(own->isVisible());
    EXPECT_LT(bar->widgetForAction(tools[3])->x(), at);
    ownAction->setVisible(true);
    settle();
    EXPECT_TRUE(own->isVisible());
}

TEST(WrapBar, ASeparatorDoesNotStartARow)
{
    QWidget page;
    auto *lay = new QVBoxLayout(&page);
    auto *bar = new TWrapBar(&page);
    lay->addWidget(bar);
    lay->setContentsMargins(0, 0, 0, 0);
    QAction *first = bar->addAction(QStringLiteral("Recalculate"));
    QAction *sep = bar->addSeparator();
    QAction *second = bar->addAction(QStringLiteral("Recalculate"));
    page.show();
    // Room for one tool a row, not for the separator beside it: the
    // separator would stand at the second row's start and is left out.
    page.resize(bar->widgetForAction(first)->sizeHint().width() + 2 + 3, 200);
    settle();
    const QWidget *a = bar->widgetForAction(first), *b = bar->widgetForAction(second);
    ASSERT_GT(b->y(), a->geometry().bottom());
    EXPECT_EQ(b->x(), a->x());
    EXPECT_TRUE(bar->widgetForAction(sep)->geometry().isEmpty());
}
