#pragma once
// A workbook built in memory and written as an .xlsx file: sheets in order,
// each holding one block of cells from A1, numbers kept as numbers. The
// calls follow a spreadsheet program driven from outside: a new workbook has
// one active sheet, a new sheet goes before the active one and becomes
// active, renaming and inserting act on the active sheet. Sheet names are
// made valid (no []:*?/\, at most 31 characters, not empty) and unique
// (letter case ignored). A saved workbook is shown by opening the file with
// the desktop's application for it, through an opener the GUI installs and
// tests replace. A failed save or open is told through prompter(), with the
// file's name.
//
// SaveAs writes through libxlsxwriter (Latin-1 texts as UTF-8); the program
// installs DesktopWorkbookOpener at start-up (mainwindow/Startup.cpp), tests
// install their own opener, so no test starts a program. A test reads a saved
// file back with python3-openpyxl.

#include <memory>
#include <string>
#include <variant>
#include <vector>

// One cell: empty, a number or a text (Latin-1 bytes).
using tSheetCell = std::variant<std::monostate, double, std::string>;

// A block of cells, rows x columns, both counted from 1.
class tSheetTable
{
public:
    tSheetTable() = default;
    tSheetTable(int rows, int cols) { resize(rows, cols); }
    void resize(int rows, int cols);
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    tSheetCell &operator()(int r, int c);
    const tSheetCell &operator()(int r, int c) const;
    bool operator==(const tSheetTable &) const = default;

private:
    int rows_ = 0, cols_ = 0;
    std::vector<tSheetCell> cells_;
};

struct tSheet
{
    std::string Name;
    tSheetTable Cells;
};

class Spreadsheet
{
public:
    // A workbook of one sheet, "Sheet1", active.
    Spreadsheet();

    // The active sheet gets the name, made valid and unique; the name given
    // is returned.
    std::string RenamePage(const std::string &name);
    // A new sheet before the active one; it becomes the active one.
    void AddPage();
    // The table into the active sheet from A1 (what was there is replaced).
    void InsertDataExcel(const tSheetTable &aDataExcel);
    // Writes the workbook as .xlsx; false after telling the user that the
    // file could not be written.
    bool SaveAs(const std::string &fileName);

    const std::vector<tSheet> &sheets() const { return sheets_; }
    int activeSheet() const { return active_; }   // index into sheets()

    // A name made valid for a sheet (not yet made unique).
    static std::string ValidSheetName(const std::string &name);

private:
    std::vector<tSheet> sheets_;
    int active_ = 0;
};

// Opens a saved file with the desktop's default application.
class WorkbookOpener
{
public:
    virtual ~WorkbookOpener() = default;
    virtual bool open(const std::string &fileName) = 0;
};
// The opener in use (one that opens nothing and fails until one is set);
// setWorkbookOpener returns the one it replaces.
WorkbookOpener &workbookOpener();
std::unique_ptr<WorkbookOpener> setWorkbookOpener(std::unique_ptr<WorkbookOpener> o);
// Opens the file through the opener; false after telling the user.
bool ShowWorkbook(const std::string &fileName);
