/*
 * Tests for Spreadsheet, the in-memory workbook saved as .xlsx, and for ShowWorkbook. Helpers
 * build a tSheetTable from nested rows and list the sheet names. The tests cover where AddPage
 * places new sheets, how RenamePage cleans and deduplicates names, a saved workbook read back by
 * openpyxl in a Python child process, and how a failed save or open is reported through the
 * Prompter installed by PrompterScope. ShowWorkbook passes the path to the WorkbookOpener
 * installed by setWorkbookOpener; the test swaps in a recording stub and restores the previous
 * opener at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Prompter.h"
#include "platform/Spreadsheet.h"
#include "support/temp_dir.h"

namespace {

std::vector<std::string> names(const Spreadsheet &b)
{
    std::vector<std::string> n;
    for (const tSheet &s : b.sheets())
        n.push_back(s.Name);
    return n;
}

tSheetTable table(std::vector<std::vector<tSheetCell>> rows)
{
    // The table's size comes from the outer list and its first row, so there must be at least one
    // row and all rows must be the same length; cells are addressed from 1.
    tSheetTable t(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (int r = 1; r <= t.rows(); ++r)
        for (int c = 1; c <= t.cols(); ++c)
            t(r, c) = rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
    return t;
}

TEST(Spreadsheet, NewSheetsGoBeforeTheActiveOne)
{
    Spreadsheet b;
    EXPECT_EQ(names(b), (std::vector<std::string>{"Sheet1"}));
    b.RenamePage("Empty");
    // AddPage inserts before the active sheet and makes the new sheet active, so the following
    // RenamePage and InsertDataExcel act on it.
    b.AddPage();
    b.RenamePage("third");
    b.InsertDataExcel(table({{3.0}}));
    b.AddPage();
    b.RenamePage("second");
    b.AddPage();
    b.RenamePage("first");
    b.InsertDataExcel(table({{std::string("X"), 1.5}}));
    EXPECT_EQ(names(b), (std::vector<std::string>{"first", "second", "third", "Empty"}));
    EXPECT_EQ(b.activeSheet(), 0);
    EXPECT_EQ(b.sheets()[0].Cells, table({{std::string("X"), 1.5}}));
    EXPECT_EQ(b.sheets()[2].Cells, table({{3.0}}));
    // The sheet named second received no data, so its table has zero rows.
    EXPECT_EQ(b.sheets()[1].Cells.rows(), 0);
}

TEST(Spreadsheet, SheetNamesAreMadeValidAndUnique)
{
    struct C
    {
        const char *given, *name;
    };
    Spreadsheet b;
    // The first sheet takes the name 0-2, so the later 0-2 renames collide with it.
    b.RenamePage("0-2");
    for (const C &c : std::vector<C>{{"a/b:c[1]*?\\", "a_b_c_1____"},
                                     {"", "Sheet"},
                                     {"'quoted'", "quoted"},
                                     {"history", "history_"},
                                     {"0123456789012345678901234567890123", "0123456789012345678901234567890"},
                                     {"0-2", "0-2 (2)"},
                                     {"0-2", "0-2 (3)"},
                                     {"0-2 (2)", "0-2 (2) (2)"},
                                     {"0123456789012345678901234567890", "012345678901234567890123456 (2)"}}) {
        // Each case renames a fresh sheet, so the names from earlier cases count as taken.
        b.AddPage();
        EXPECT_EQ(b.RenamePage(c.given), c.name) << c.given;
    }
    // Renaming a sheet to its own name keeps it.
    EXPECT_EQ(b.RenamePage("012345678901234567890123456 (2)"), "012345678901234567890123456 (2)");
}

// The Python of the system, where the Debian package installs its modules.
std::string python()
{
    // Falls back to a PATH lookup when the interpreter is not at that path.
    return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

std::string run(const std::string &cmd)
{
    std::string out;
    // Runs the command through the shell and collects its standard output; if the command cannot
    // be started, the result is an empty string.
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        out += buf;
    pclose(p);
    return out;
}

TEST(Spreadsheet, ASavedWorkbookReadsBackInAnotherProgram)
{
    const TempFolder dir("spreadsheet");
    const std::string file = (dir / "line_inv.xlsx").string();
    Spreadsheet b;
    b.RenamePage("Empty");
    b.AddPage();
    b.RenamePage("5-inf");
    // An empty tSheetCell is saved as a blank cell, which reads back as None.
    b.InsertDataExcel(table({{std::string("X"), std::string("Ro")}, {10.0, 0.25}, {20.0, tSheetCell()}}));
    b.AddPage();
    b.RenamePage("0-5 \xe9");   // a Latin-1 letter
    b.InsertDataExcel(table({{-3.5, std::string("t\xfc")}}));
    ScriptedPrompter prompts;
    PrompterScope scope{&prompts};
    // The scripted prompter lets the test check that a successful save shows no message.
    ASSERT_TRUE(b.SaveAs(file));
    EXPECT_TRUE(prompts.shown.empty());

    const std::string script = (dir / "read.py").string();
    std::ofstream(script) << "import sys, openpyxl\n"
                             "wb = openpyxl.load_workbook(sys.argv[1])\n"
                             "for ws in wb.worksheets:\n"
                             "    print(ws.title)\n"
                             "    for row in ws.iter_rows():\n"
                             "        print(' | '.join(type(c.value).__name__ + ':' + str(c.value) for c in row))\n";
    // Standard error is merged into the output, so an import or load failure shows up in the
    // comparison.
    const std::string out = run(python() + " " + script + " " + file + " 2>&1");
    // Sheets come back in workbook order, newest first. Whole-valued numbers come back as int and
    // the others as float.
    EXPECT_EQ(out, "0-5 \xc3\xa9\n"
                   "float:-3.5 | str:t\xc3\xbc\n"
                   "5-inf\n"
                   "str:X | str:Ro\n"
                   "int:10 | float:0.25\n"
                   "int:20 | NoneType:None\n"
                   "Empty\n");
}

TEST(Spreadsheet, AFailedSaveOrOpenIsTold)
{
    ScriptedPrompter prompts;
    PrompterScope scope{&prompts};
    // A folder under a regular file cannot be made, whoever runs the test.
    const TempFolder dir("spreadsheet");
    std::ofstream((dir / "file.txt").string()) << "x";
    const std::string file = (dir / "file.txt" / "sub.xlsx").string();
    Spreadsheet b;
    EXPECT_FALSE(b.SaveAs(file));
    ASSERT_EQ(prompts.shown.size(), 1u);
    // Only the fixed start with the quoted path is checked; the reason that follows is not pinned.
    EXPECT_EQ(prompts.last().rfind("Cannot write file \"" + file + "\": ", 0), 0u) << prompts.last();

    // A stub opener that records each path it is given and returns a fixed result.
    struct Opener : WorkbookOpener
    {
        std::vector<std::string> *opened;
        bool ok;
        Opener(std::vector<std::string> *o, bool k) : opened(o), ok(k) {}
        bool open(const std::string &f) override
        {
            opened->push_back(f);
            return ok;
        }
    };
    std::vector<std::string> opened;
    // setWorkbookOpener returns the previous opener, which is kept here and reinstalled at the
    // end.
    auto before = setWorkbookOpener(std::make_unique<Opener>(&opened, true));
    prompts.clear();
    EXPECT_TRUE(ShowWorkbook("/d/a_inv.xlsx"));
    EXPECT_TRUE(prompts.shown.empty());
    setWorkbookOpener(std::make_unique<Opener>(&opened, false));
    // When the opener fails, the message gives the saved path and asks the user to open the file
    // by hand; a successful open shows nothing.
    EXPECT_FALSE(ShowWorkbook("/d/b_inv.xlsx"));
    EXPECT_EQ(prompts.last(),
              "The workbook was saved as /d/b_inv.xlsx.\nNo spreadsheet program could open it: open the file with one.");
    // Both calls reached an opener, in the order they were made.
    EXPECT_EQ(opened, (std::vector<std::string>{"/d/a_inv.xlsx", "/d/b_inv.xlsx"}));
    setWorkbookOpener(std::move(before));
}

}   // namespace
