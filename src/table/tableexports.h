#pragma once
// The table window's copies: tab-separated clipboard texts (CR LF line
// ends, numbers by RealToStr, good readings only) and the sheet tables of
// the results workbooks, built from the data set and the inversion model.
// A builder that has nothing to copy returns nothing (std::nullopt); the
// window then leaves the clipboard as it is.
//
// The model copies write the extrapolated bottom H[nL] (twice the last top
// for one layer). Workbooks: MakeResultsWorkbook builds every layer into a
// Spreadsheet (sheets "depth 1".."depth nL", "Empty"), WorkbookFileName gives
// "_inv.xlsx" / "_dif2.xlsx". 3D points: ReadPlanText refuses fewer than two
// points and coinciding ends, skips rows at the distance before, stops at a
// line that is not numbers and after 1000 rows with a message; its fuzz
// harness is fuzz/fuzz_plan_file.cpp.

#include <functional>
#include <optional>
#include <string>

#include "datamodel/Vari.h"
#include "platform/Spreadsheet.h"

// The sheet table last built for a workbook.
extern tSheetTable aDataExcel;

// The VES curve of the array view's grid ProfSec (pickets Vari.PkSec, levels
// Vari.ABsec/MNsec). One location: the picket nearest (x1 + x2) / 2; a
// range: per level the mean of the pickets inside x1..x2 (0.01 either side),
// arithmetic in IP mode and in the misfit modes, else geometric over the
// cells above 0. Codes 2, 4, 5 copy AB, MN and the value, others AB and the
// value.
std::optional<std::string> CopyVESExecute(const tProf &ProfSec, float x1, float x2, bool oneLocation);

// Mid-depth of each layer with its resistivity (per time set with time sets)
// at the model position nearest the middle of xTop..xBottom. Needs a model.
// Sets the depth below the last layer H[nL].
std::optional<std::string> bTimeCopyClick(float xTop, float xBottom);

// The depth range of layer j (1..nL): "0-1.5", the last "7-inf".
std::string DepthRangeText(long j);

// Results of layer j (1..nL), for the clipboard ...
std::optional<std::string> CopyRes2Click(long j);
// ... or, for a workbook, into the sheet table (numbers as numbers).
bool CopyRes2Click(long j, tSheetTable &sheet);

// Differences of the time sets 2.. from the first at layer j, in percent,
// for the clipboard or into the sheet table. Needs time sets.
std::optional<std::string> CopyDiffClick(long j);
bool CopyDiffClick(long j, tSheetTable &sheet);

// The spacing table: the spacings (k = -1, none chosen), or the readings of
// spacing k + 1 of the active array (k = the list's item index, itemText
// its text). Needs data (Status >= 2).
std::optional<std::string> CopySpacingClick(int k, const std::string &itemText);

// The mean curve: per spacing the geometric mean of the good readings.
std::optional<std::string> ToolButton12Click();

// The mean model with its spread per layer; openFileName heads it. Not with
// time sets. Sets H[nL].
std::optional<std::string> CopyMeanModelClick(const std::string &openFileName);

// A1 name of a cell; "DEPASSEMENT" outside columns 1..256, rows 1..65536.
std::string CellTostr(int Colonne, int Ligne);

// ------------------------------------------------------------ workbooks

enum class tWorkbookKind { Results, Differences };
// The workbook's file: FileName with its extension replaced by "_inv.xlsx"
// or "_dif2.xlsx".
std::string WorkbookFileName(const std::string &fileName, tWorkbookKind kind);
// Builds the workbook of every layer into book: the active sheet "Empty",
// then for j = nL down to 1 a sheet before it named by the depth range with
// layer j's table. step(j) is called before each layer (the window chooses
// the depth and moves its progress bar).
// False (nothing built) without a model, or for differences without time
// sets.
bool MakeResultsWorkbook(Spreadsheet &book, tWorkbookKind kind,
                         const std::function<void(long j)> &step = {});

// ------------------------------------------------------ 3D presentation

inline constexpr int nPlanMax = 1000;
inline constexpr const char *PlanFilter = "plan|*.pln";

// The plan of the profile line: distance along it and map coordinates.
struct tPlan
{
    FArr<float, 1, nPlanMax> _PK, _X, _Y;
    int nPK = 0;
};
struct tPlanRead
{
    tPlan Plan;
    std::string Message;   // why the plan cannot be used, or a warning (empty when none)
    bool Usable = false;   // at least two rows, ends apart
};
// Reads a plan file's text: first line skipped; each further line the
// distance, two skipped numbers, X and Y; stops at an empty line or one that
// is not numbers, and after nPlanMax rows (with a message). Rows at the
// distance of the row before are left out. Reversed when it runs backwards.
tPlanRead ReadPlanText(const std::string &text);

// Output file of the 3D points: the plan file with its extension replaced by
// Titres[KeyArray] + N + ".dat" (N = spacing item + 1, 0 for none).
std::string PlanOutputName(const std::string &planFile, int N);
// The points of the good readings of the active array, spacing N (all for
// 0), placed on the plan.
std::string PlanPointsText(const tPlan &plan, int N);

struct tExport3D
{
    bool Written = false;
    std::string OutputFile;
};
// The whole 3D export for the chosen plan file and spacing item (-1 none);
// a plan that cannot be used or a file that cannot be written is told
// through prompter().
tExport3D ToolButton8Click(const std::string &planFile, int spacingItem);
