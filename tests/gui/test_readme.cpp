// The README against the program it describes: what it does (not "so
// far"), the two set-up commands, when "Filtering" and the pole-dipole
// conversions are offered, and its "Not built yet" line: every command of
// the main window's menus is built.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <string>
#include <vector>

#include "platform/TextFile.h"
#include "support/gui_open.h"

namespace {

class ReadmeTest : public GuiOpenTest
{
protected:
    ReadmeTest() : GuiOpenTest("tolvane_readme_") {}

    static std::string readme() { return textfile::readAll(std::string(TOLVANE_TEST_DATA) + "/../../README.md"); }

    // The README's bullet that begins with start, its lines joined by one blank.
    static std::string bullet(const std::string &text, const std::string &start)
    {
        const std::size_t at = text.find("\n- " + start);
        if (at == std::string::npos)
            return {};
        std::string out;
        std::size_t p = at + 1;
        do {
            const std::size_t e = text.find('\n', p);
            std::string line = text.substr(p, e - p);
            line.erase(0, line.find_first_not_of(' '));
            out += (out.empty() ? "" : " ") + line;
            p = e == std::string::npos ? text.size() : e + 1;
        } while (p < text.size() && text.compare(p, 2, "  ") == 0);
        return out;
    }

    static void actionsOf(QMenu *m, std::vector<QAction *> &out)
    {
        for (QAction *a : m->actions()) {
            if (a->isSeparator())
                continue;
            if (a->menu())
                actionsOf(a->menu(), out);
            else
                out.push_back(a);
        }
    }
};

} // namespace

TEST_F(ReadmeTest, SaysWhatTheProgramDoes)
{
    const std::string t = readme();
    ASSERT_FALSE(t.empty());
    EXPECT_NE(t.find("\n## What it does\n"), std::string::npos);
    EXPECT_EQ(t.find("so far"), std::string::npos);
    // The set-up commands.
    EXPECT_NE(t.find("\n    bash scripts/run.sh\n"), std::string::npos);
    EXPECT_NE(t.find("\n    bash scripts/test.sh\n"), std::string::npos);
    // When the commands that depend on the data are offered.
    const std::string filtering = bullet(t, "Filters a subset");
    EXPECT_NE(filtering.find("\"Filtering\", offered for every kind of measured data"), std::string::npos) << filtering;
    EXPECT_NE(filtering.find("not for sequences"), std::string::npos) << filtering;
    const std::string exchange = bullet(t, "Edits the loaded data");
    EXPECT_NE(exchange.find("\"Amn2mnB\" by positions, offered for one subset"), std::string::npos) << exchange;
    EXPECT_NE(exchange.find("\"AMN->MNB\" by electrode numbers, offered for one subset"), std::string::npos)
        << exchange;
}

TEST_F(ReadmeTest, EveryCommandOfTheMenusIsBuilt)
{
    const std::string t = readme();
    ASSERT_NE(t.find("Not built yet: nothing; every command of the menus is built"), std::string::npos);
    std::vector<QAction *> actions;
    for (QAction *top : main_->menuBar()->actions())
        if (top->menu())
            actionsOf(top->menu(), actions);
    ASSERT_GT(actions.size(), 50u);
    for (const QAction *a : actions)
        EXPECT_TRUE(TMain::isAvailable(a)) << a->text().toStdString();
}
