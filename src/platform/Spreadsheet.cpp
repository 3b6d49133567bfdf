/*
 * Holds a workbook in memory and writes it as .xlsx. tSheetTable stores a rows × columns block in
 * row-major order with checked 1-based access. Spreadsheet keeps an ordered list of named sheets
 * and an active index, which AddPage, RenamePage and InsertDataExcel act on. SaveAs writes the
 * sheets through libxlsxwriter into a safewrite::Pending's temporary file, and the file is placed
 * over the target only after the workbook has closed without error. Failures become a warning
 * through prompter() and a false result. Opening a saved file goes through a replaceable
 * process-wide opener, which by default always fails.
 */
#include "platform/Spreadsheet.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>

#include <xlsxwriter.h>

#include "platform/Prompter.h"
#include "platform/RangeError.h"
#include "platform/SafeWrite.h"
#include "platform/TextEncoding.h"

void tSheetTable::resize(int rows, int cols)
{
    // Negative sizes become 0. Every cell is reset to empty, so the old contents are dropped
    // rather than kept in place.
    rows_ = std::max(rows, 0);
    cols_ = std::max(cols, 0);
    cells_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), tSheetCell());
}

tSheetCell &tSheetTable::operator()(int r, int c)
{
    if (r < 1 || r > rows_ || c < 1 || c > cols_)
        throw RangeError("sheet cell (" + std::to_string(r) + ", " + std::to_string(c) + ") outside " +
                         std::to_string(rows_) + " x " + std::to_string(cols_));
    // Row-major with 1-based indices: in a 3-column table, cell (2, 1) is element 1 × 3 + 0 = 3.
    return cells_[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(c - 1)];
}

const tSheetCell &tSheetTable::operator()(int r, int c) const
{
    // Reuses the checked non-const access, which only reads here.
    return const_cast<tSheetTable &>(*this)(r, c);
}

// ------------------------------------------------------------- workbook

namespace {

constexpr std::size_t SheetNameMax = 31;

std::string lower(std::string s)
{
    // Used for case-insensitive name comparisons; bytes are lowered one by one in the C locale's
    // manner.
    for (char &ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// Latin-1 text as UTF-8 for the file.
std::string utf8(const std::string &latin1)
{
    std::string out;
    out.reserve(latin1.size());
    // Each byte from 0x80 up becomes two bytes: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
    for (unsigned char ch : latin1) {
        if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else {
            out += static_cast<char>(0xC0 | (ch >> 6));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        }
    }
    return out;
}

}   // namespace

// The workbook is never without a sheet, so active_ 0 is always a valid index.
Spreadsheet::Spreadsheet() { sheets_.push_back({"Sheet1", {}}); }

std::string Spreadsheet::ValidSheetName(const std::string &name)
{
    std::string s;
    for (char ch : name) {
        const unsigned char u = static_cast<unsigned char>(ch);
        if (std::string_view("[]:*?/\\").find(ch) != std::string_view::npos || u < 0x20)
            s += '_';
        else
            s += ch;
    }
    // An apostrophe may not open or close the name.
    while (!s.empty() && s.front() == '\'')
        s.erase(s.begin());
    while (!s.empty() && s.back() == '\'')
        s.pop_back();
    // Apostrophes are trimmed before the cut to 31 bytes; an empty result becomes "Sheet".
    if (s.size() > SheetNameMax)
        s.resize(SheetNameMax);
    if (s.empty())
        s = "Sheet";
    // The name "history" in any letter case gets an underscore: "History" gives "History_".
    if (lower(s) == "history")
        s += '_';
    return s;
}

std::string Spreadsheet::RenamePage(const std::string &name)
{
    const std::string base = ValidSheetName(name);
    // The active sheet's own name is not counted as taken, so renaming a sheet to its current name
    // keeps it.
    auto taken = [&](const std::string &n) {
        for (std::size_t i = 0; i < sheets_.size(); ++i)
            if (static_cast<int>(i) != active_ && lower(sheets_[i].Name) == lower(n))
                return true;
        return false;
    };
    std::string n = base;
    // Numbers from 2 up, with the base cut so the whole stays within 31 bytes: if "Data" is taken,
    // the name becomes "Data (2)", then "Data (3)".
    for (int k = 2; taken(n); ++k) {
        const std::string tail = " (" + std::to_string(k) + ")";
        n = base.substr(0, std::min(base.size(), SheetNameMax - tail.size())) + tail;
    }
    sheets_[static_cast<std::size_t>(active_)].Name = n;
    return n;
}

void Spreadsheet::AddPage()
{
    // The next free "SheetN", as a spreadsheet program names a new sheet.
    std::string n;
    // The search starts at the sheet count plus one: with "Sheet1" and "Sheet2", "Sheet3" is tried
    // first.
    for (int k = static_cast<int>(sheets_.size()) + 1;; ++k) {
        n = "Sheet" + std::to_string(k);
        bool used = false;
        for (const tSheet &s : sheets_)
            used = used || lower(s.Name) == lower(n);
        if (!used)
            break;
    }
    // Inserting at active_ leaves active_ unchanged, so it now names the new sheet, which stands
    // before the one that was active.
    sheets_.insert(sheets_.begin() + active_, tSheet{n, {}});
}

void Spreadsheet::InsertDataExcel(const tSheetTable &aDataExcel)
{
    sheets_[static_cast<std::size_t>(active_)].Cells = aDataExcel;
}

bool Spreadsheet::SaveAs(const std::string &fileName)
{
    // The library writes the workbook under a temporary name beside the
    // target; only a workbook it closed without error replaces the file.
    // A failure is told as every writer tells it (the file quoted, what
    // failed, whether the existing file was kept).
    std::optional<safewrite::Pending> file;
    // Resetting the optional destroys the Pending, which removes the temporary file before the
    // user is told.
    auto fail = [&](const std::string &why) {
        const bool existed = file ? file->targetExisted() : false;
        file.reset();   // the temporary file goes
        prompter().message(safewrite::WriteError(fileName, why, existed).what(), Prompter::Warning);
        return false;
    };
    try {
        // A target that is a folder, or a folder that takes no new file, is reported with the
        // Pending's own message.
        file.emplace(fileName);
    } catch (const safewrite::WriteError &e) {
        prompter().message(e.what(), Prompter::Warning);
        return false;
    }
    // The library writes under the temporary name, never over the target itself.
    lxw_workbook *wb = workbook_new(file->temporary().c_str());
    if (!wb)
        return fail("the file cannot be created");
    for (const tSheet &s : sheets_) {
        lxw_worksheet *ws = workbook_add_worksheet(wb, utf8(s.Name).c_str());
        if (!ws) {
            // The workbook is closed so its memory is released before giving up.
            workbook_close(wb);
            return fail("a sheet name was refused");
        }
        const tSheetTable &t = s.Cells;
        for (int r = 1; r <= t.rows(); ++r) {
            for (int c = 1; c <= t.cols(); ++c) {
                const tSheetCell &v = t(r, c);
                const auto row = static_cast<lxw_row_t>(r - 1);
                const auto col = static_cast<lxw_col_t>(c - 1);
                // Numbers are written as numbers and non-empty texts as UTF-8; empty cells and
                // empty texts are left blank.
                if (const double *d = std::get_if<double>(&v))
                    worksheet_write_number(ws, row, col, *d, nullptr);
                else if (const std::string *str = std::get_if<std::string>(&v); str && !str->empty())
                    worksheet_write_string(ws, row, col, utf8(*str).c_str(), nullptr);
            }
        }
    }
    // The active sheet is the one the workbook opens at.
    if (lxw_worksheet *ws = workbook_get_worksheet_by_name(wb, utf8(sheets_[static_cast<std::size_t>(active_)].Name).c_str()))
        worksheet_activate(ws);
    // errno is cleared so that a non-zero value after workbook_close comes from that close.
    errno = 0;
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        // The system's reason where the library met one (a full disk).
        const int err = errno;
        std::string why = err != 0 ? safewrite::reasonText(err) : std::string(lxw_strerror(e));
        // Trailing periods go, because WriteError adds its own after the reason.
        while (!why.empty() && why.back() == '.')
            why.pop_back();
        return fail(why);
    }
    try {
        // The file is checked and flushed before the rename over the target; until then the old
        // file is untouched.
        file->writtenElsewhere();
        file->place();
    } catch (const safewrite::WriteError &w) {
        prompter().message(w.what(), Prompter::Warning);
        return false;
    }
    return true;
}

// --------------------------------------------------------------- opener

namespace {
struct NoOpener : WorkbookOpener
{
    // Opens nothing and always fails, so ShowWorkbook falls back to its message.
    bool open(const std::string &) override { return false; }
};
std::unique_ptr<WorkbookOpener> &opener()
{
    // Built on first use; callers always get an opener, never null.
    static std::unique_ptr<WorkbookOpener> o = std::make_unique<NoOpener>();
    return o;
}
}   // namespace

WorkbookOpener &workbookOpener() { return *opener(); }

std::unique_ptr<WorkbookOpener> setWorkbookOpener(std::unique_ptr<WorkbookOpener> o)
{
    // A null opener becomes a NoOpener, so workbookOpener() never dereferences null; the swap
    // hands back the previous opener.
    if (!o)
        o = std::make_unique<NoOpener>();
    std::swap(o, opener());
    return o;
}

bool ShowWorkbook(const std::string &fileName)
{
    if (workbookOpener().open(fileName))
        return true;
    // Saved all the same: where it is, then that nothing opened it.
    std::error_code ec;
    // An absolute name, when one can be made, tells the user where the file is; otherwise the name
    // is shown as given.
    const std::filesystem::path where = std::filesystem::absolute(fileName, ec);
    // lexically_normal drops "." and ".." steps: "/d/./x/../b.xlsx" becomes "/d/b.xlsx".
    const std::string shown = ec ? fileName : where.lexically_normal().string();
    prompter().message("The workbook was saved as " + fileNameText(shown) +
                           ".\nNo spreadsheet program could open it: open the file with one.",
                       Prompter::Warning);
    return false;
}
