#pragma once
// The progress window of the results workbooks, "ExcelForm": on top of the
// other windows, centred on the screen, a progress bar across its top, the
// text "Copy to  Excell all results.." and the file being written. Each
// workbook command starts a new workbook (FormCreate), fills its sheets
// through RenamePage, AddPage and InsertDataExcel, saves it (SaveAs) and
// hides the window; the saved file is then opened with the desktop's
// application for it (platform/Spreadsheet.h, ShowWorkbook).

#include <QWidget>

#include <memory>
#include <string>

#include "platform/Spreadsheet.h"

class QLabel;
class QProgressBar;

class TExcellForm : public QWidget
{
    Q_OBJECT

public:
    explicit TExcellForm(QWidget *parent = nullptr);
    ~TExcellForm() override;

    // A new workbook of one sheet.
    void FormCreate();
    void RenamePage(const std::string &name);
    void AddPage();
    void InsertDataExcel(const tSheetTable &aDataExcel);
    // False after the user was told that the file could not be written.
    bool SaveAs(const std::string &fileName);
    // The workbook being built (none before FormCreate).
    const Spreadsheet *workbook() const { return book_.get(); }

    // Shows the window centred on the screen with the bar at 0 of max.
    void Start(int max, const std::string &fileName);
    void Step(int position);

    QProgressBar *ProgressBar1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;

private:
    std::unique_ptr<Spreadsheet> book_;
};

// The opener of saved workbooks in the program: the desktop's default
// application (installed at start-up; tests install their own).
class DesktopWorkbookOpener : public WorkbookOpener
{
public:
    bool open(const std::string &fileName) override;
};

extern TExcellForm *ExcellForm;
