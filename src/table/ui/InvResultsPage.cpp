/*
 * Builds the "INV results" tab: a wrapping tool bar of five copy actions above a scrolling group
 * of exclusive radio buttons, one per inversion layer, three to a row. The page follows the
 * data-set views: a loaded inversion model rebuilds the depth buttons, and a replaced data set
 * shows the page only when Vari.Status is 5 and KeyRo is set. Each copy reads the checked button
 * through ChosenDepth and hands the 1-based depth to the export function of the same name, either
 * as clipboard text or into aDataExcel. Workbook runs those same per-depth copies once per depth
 * to fill an Excel form page by page.
 */
#include "table/ui/InvResultsPage.h"

#include <QAction>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>
#include <functional>
#include <memory>

#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "platform/Prompter.h"
#include "table/tableexports.h"
#include "table/ui/ExcellForm.h"
#include "table/ui/TableExportsClip.h"
#include "views/ui/WrapBar.h"

namespace {

// Converts byte by byte as Latin-1, using the string's size rather than stopping at a zero byte.
QString qs(const std::string &s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }


} // namespace

TInvResultsPage::TInvResultsPage(QTabWidget *pages) : QWidget(pages), pages_(pages)
{
    setObjectName(QStringLiteral("InvResultsSheet"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    Bar = new TWrapBar(this);
    // Every tool action runs its handler inside a try, so an exception from an export becomes an
    // error message instead of leaving the slot.
    auto tool = [this](const char *name, const char *text, const char *hint, std::function<void()> run) {
        QAction *a = Bar->addAction(QString::fromLatin1(text));
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(QString::fromLatin1(hint));
        a->setStatusTip(QString::fromLatin1(hint));
        connect(a, &QAction::triggered, this, [run = std::move(run)] {
            try {
                run();
            } catch (const std::exception &e) {
                prompter().message(e.what(), Prompter::Error);
            }
        });
        return a;
    };
    // The action passes itself as Sender, which sends the result to the clipboard; the lambda
    // reads CopyRes2 when triggered, after it has been assigned.
    CopyRes2 = tool("CopyRes2", "Copy", "Copy results for selected depth", [this] { CopyRes2Click(CopyRes2); });
    ExcellBt = tool("ExcellBt", "Excel", "Copy all to Excel", [this] { ExcellBtClick(); });
    CopyDiff = tool("CopyDiff", "Diff", "Copy difference", [this] { CopyDiffClick(CopyDiff); });
    CopyDiffExcell = tool("CopyDiffExcell", "Diff Excel", "Copy difference in Excel", [this] { CopyDiffExcellClick(); });
    CopyMeanModel = tool("CopyMeanModel", "Mean", "Copy mean model", [this] { CopyMeanModelClick(); });
    // Stays disabled until a depth button is clicked; DepthChosen enables it.
    CopyRes2->setEnabled(false);
    lay->addWidget(Bar);

    DepthesGroup = new QGroupBox(QStringLiteral("Depths from INV file"), this);
    grid_ = new QGridLayout(DepthesGroup);
    grid_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Button ids are the 0-based layer index j-1, which ChosenDepth turns back into the depth.
    DepthButtons = new QButtonGroup(this);
    DepthButtons->setExclusive(true);
    connect(DepthButtons, &QButtonGroup::idClicked, this, [this](int) { DepthChosen(); });
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(DepthesGroup);
    lay->addWidget(scroll, 1);

    pages_->addTab(this, QStringLiteral("INV results"));
    // Hidden until the first inversion model is loaded.
    setPageVisible(false);

    connect(&views(), &DataSetViews::inversionModelLoaded, this, [this] { ShowResultSheet(); });
    connect(&views(), &DataSetViews::dataSetReplaced, this, [this] {
        // Only a data set with Status 5 and KeyRo keeps the page; any other replacement hides it.
        setPageVisible(Vari.Status == 5 && Vari.KeyRo);
        EnableCopies();
    });
}

// indexOf(this) finds the tab's current position at each call, so it stays right when other tabs
// move.
void TInvResultsPage::setPageVisible(bool on) { pages_->setTabVisible(pages_->indexOf(this), on); }

bool TInvResultsPage::pageVisible() const { return pages_->isTabVisible(pages_->indexOf(this)); }

void TInvResultsPage::ShowResultSheet()
{
    setPageVisible(true);
    CopyRes2->setEnabled(false);
    // buttons() returns a copy, so removing from the group while iterating is allowed; deleting
    // each button also takes it out of the grid.
    for (QAbstractButton *b : DepthButtons->buttons()) {
        DepthButtons->removeButton(b);
        delete b;
    }
    // Capped at nLmax; for nL 7 the buttons fill rows 0 to 2, with depth 7 alone at row 2, column
    // 0.
    const long nL = std::min<long>(Vari.nL, nLmax);
    for (long j = 1; j <= nL; ++j) {
        auto *b = new QRadioButton(qs(DepthRangeText(j)), DepthesGroup);
        DepthButtons->addButton(b, static_cast<int>(j - 1));
        grid_->addWidget(b, static_cast<int>((j - 1) / 3), static_cast<int>((j - 1) % 3));
    }
    // The rebuilt buttons are all unchecked, so Copy stays disabled until a depth is picked.
    EnableCopies();
}

void TInvResultsPage::DepthChosen() { CopyRes2->setEnabled(true); }

void TInvResultsPage::EnableCopies()
{
    // With time sets the difference copies are on and the mean-model copy off, and the other way
    // round without them.
    const bool times = Vari.nTimeFiles > 0;
    CopyDiff->setEnabled(times);
    CopyDiffExcell->setEnabled(times);
    CopyMeanModel->setEnabled(!times);
}

long TInvResultsPage::ChosenDepth() const
{
    const int id = DepthButtons->checkedId();
    // checkedId is -1 when nothing is checked; an id at or past nL also counts as no depth. Id 2
    // gives depth 3.
    if (!Vari.KeyRo || id < 0 || id >= Vari.nL)
        return 0;
    return id + 1;
}

bool TInvResultsPage::CopyRes2Click(QObject *Sender)
{
    const long j = ChosenDepth();
    if (j == 0)
        return false;
    // With a Sender the text goes to the clipboard and counts as done; without, the overload fills
    // aDataExcel and its result says whether a table was built, which Workbook uses.
    if (Sender) {
        copyTableText(::CopyRes2Click(j));
        return true;
    }
    return ::CopyRes2Click(j, aDataExcel);
}

bool TInvResultsPage::CopyDiffClick(QObject *Sender)
{
    const long j = ChosenDepth();
    // Differences need at least one time set.
    if (j == 0 || Vari.nTimeFiles <= 0)
        return false;
    if (Sender) {
        copyTableText(::CopyDiffClick(j));
        return true;
    }
    return ::CopyDiffClick(j, aDataExcel);
}

void TInvResultsPage::CopyMeanModelClick()
{
    // The mean model is copied only for data without time sets, matching EnableCopies.
    if (!Vari.KeyRo || Vari.nL < 1 || Vari.nTimeFiles >= 1)
        return;
    copyTableText(::CopyMeanModelClick(views().OpenFileName));
}

void TInvResultsPage::ExcellBtClick() { Workbook(false); }

void TInvResultsPage::CopyDiffExcellClick() { Workbook(true); }

void TInvResultsPage::Workbook(bool differences)
{
    // Capped by the buttons present, so no more sheets are written than depths shown.
    const long nL = std::min<long>(Vari.nL, DepthButtons->buttons().size());
    // Without time sets there are no differences to write.
    if (!Vari.KeyRo || nL < 1 || (differences && Vari.nTimeFiles <= 0))
        return;
    // Uses the shared ExcellForm when there is one, else a temporary form owned here and freed
    // when Workbook returns.
    std::unique_ptr<TExcellForm> own;
    TExcellForm *f = ExcellForm;
    if (!f) {
        own = std::make_unique<TExcellForm>(window());
        f = own.get();
    }
    const std::string file =
        WorkbookFileName(Vari.FileName, differences ? tWorkbookKind::Differences : tWorkbookKind::Results);
    f->FormCreate();
    f->Start(static_cast<int>(nL), file);
    f->RenamePage("Empty");
    // Walks from the deepest depth up; checking button j-1 makes ChosenDepth return j for the
    // copy. With nL 3 the progress steps are 1, 2, 3 for depths 3, 2, 1.
    for (long j = nL; j >= 1; --j) {
        if (QAbstractButton *b = DepthButtons->button(static_cast<int>(j - 1))) {
            b->setChecked(true);
            b->repaint();
        }
        DepthChosen();
        const bool built = differences ? CopyDiffClick(nullptr) : CopyRes2Click(nullptr);
        f->AddPage();
        f->RenamePage(DepthRangeText(j));
        // The page is still added and named when nothing was built, so the workbook keeps one
        // sheet per depth.
        if (built)
            f->InsertDataExcel(aDataExcel);
        f->Step(static_cast<int>(nL - j + 1));
    }
    const bool saved = f->SaveAs(file);
    f->hide();
    // The workbook is opened only when saving succeeded.
    if (saved)
        ShowWorkbook(file);
}
