// The table window's copies on the "Electrodes", "Soundings" and "Spacing"
// pages: the tables come from table/tableexports.h and go to the clipboard
// as text; the 3D points are written beside the plan file chosen.
//
// The "Electrodes" page's "Copy VES" (CopyVES) and "Model" (bTimeCopy), the
// soundings chart's copy, the "Spacing" bar's CopySpacing, ToolButton12
// ("Mean") and ToolButton8 ("3D", with its plan file through
// prompter().chooseFile). The VES copy reads the array view's grid. Every
// text goes through copyTableText (TableExportsClip.h).

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <optional>
#include <string>

#include "datamodel/Clip.h"
#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "platform/Prompter.h"
#include "table/tableexports.h"
#include "table/ui/TableExportsClip.h"
#include "table/ui/TableForm.h"
#include "views/ui/SectForm.h"
#include "views/ui/WrapBar.h"

void copyTableText(const std::optional<std::string> &text)
{
    if (!text)
        return;
    pText = *text;
    QApplication::clipboard()->setText(QString::fromLatin1(pText.data(), static_cast<qsizetype>(pText.size())));
}

namespace {

// A hint with a bar: the part before it is the tool tip, the rest the status tip.
template <class W> void setHint(W *w, const char *hint)
{
    const QString h = QString::fromLatin1(hint);
    const qsizetype bar = h.indexOf(QLatin1Char('|'));
    w->setToolTip(bar < 0 ? h : h.left(bar));
    w->setStatusTip(bar < 0 ? h : h.mid(bar + 1));
}

QToolButton *barButton(TWrapBar *bar, const char *name, const char *text, const char *hint)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromLatin1(text));
    setHint(b, hint);
    bar->addWidget(b);
    return b;
}

} // namespace

void TTableForm::CreateExportTools()
{
    CopyVESAction = new QAction(QStringLiteral("Copy VES"), this);
    CopyVESAction->setObjectName(QStringLiteral("CopyVES"));
    setHint(CopyVESAction, "Copy VES curve");
    connect(CopyVESAction, &QAction::triggered, this, [this] { guarded([this] { CopyVESExecute(CopyVESAction); }); });
    CopyVESButton = new QToolButton(ToolBar1);
    CopyVESButton->setObjectName(QStringLiteral("CopyVESButton"));
    CopyVESButton->setDefaultAction(CopyVESAction);
    ToolBar1->addWidget(CopyVESButton);
    bTimeCopy = barButton(ToolBar1, "bTimeCopy", "Model", "Model copy| Copy model parametrs for selected locations");
    bTimeCopy->setEnabled(false);
    connect(bTimeCopy, &QToolButton::clicked, this, [this] { guarded([this] { bTimeCopyClick(); }); });
    connect(&views(), &DataSetViews::inversionModelLoaded, this, [this] { bTimeCopy->setEnabled(Vari.KeyRo); });
}

void TTableForm::CreateSpacingTools()
{
    SpacingBar = new TWrapBar(SpacingSheet);
    SpacingBar->setObjectName(QStringLiteral("SpacingBar"));
    CopySpacing = barButton(SpacingBar, "CopySpacing", "Copy", "Copy app.resistivity for selected spacing");
    ToolButton12 = barButton(SpacingBar, "ToolButton12", "Mean", "Copy mean curve");
    ToolButton8 = barButton(SpacingBar, "ToolButton8", "3D", "Save app. resistivity for 3D presentation");
    connect(CopySpacing, &QToolButton::clicked, this, [this] { guarded([this] { CopySpacingClick(); }); });
    connect(ToolButton12, &QToolButton::clicked, this, [this] { guarded([this] { ToolButton12Click(); }); });
    connect(ToolButton8, &QToolButton::clicked, this, [this] { guarded([this] { ToolButton8Click(); }); });
}

namespace {

// The first and last electrode row (1-based) of the grid's selection, or
// its current row; false when there is neither.
bool selectedElectrodes(QTableView *grid, long &top, long &bottom)
{
    top = 1L << 30;
    bottom = 0;
    for (const QModelIndex &r : grid->selectionModel()->selectedRows()) {
        top = std::min<long>(top, r.row() + 1);
        bottom = std::max<long>(bottom, r.row() + 1);
    }
    if (bottom == 0 && grid->currentIndex().isValid())
        top = bottom = grid->currentIndex().row() + 1;
    return bottom > 0 && bottom <= Vari.nEl_all;
}

} // namespace

void TTableForm::CopyVESExecute(QObject *Sender)
{
    if (!SectForm)
        return;
    float x1 = 0, x2 = 0;
    bool one = true;
    if (Sender == sbVES) {
        const long nD = SectForm->nD;
        if (nD <= 0 || nD > Vari.Ndata)
            return;   // the view has no reading picked
        x1 = x2 = Vari.Data[nD].xi;
    } else {
        long top = 0, bottom = 0;
        if (!selectedElectrodes(Table2Grid, top, bottom))
            return;
        x1 = Vari.El_All[top];
        x2 = Vari.El_All[bottom];
        // One row or two adjacent rows: the location halfway between them.
        one = bottom - top < 2;
    }
    copyTableText(::CopyVESExecute(*SectForm->ProfSec, x1, x2, one));
}

void TTableForm::bTimeCopyClick()
{
    long top = 0, bottom = 0;
    if (!Vari.KeyRo || !selectedElectrodes(Table2Grid, top, bottom))
        return;
    copyTableText(::bTimeCopyClick(Vari.El_All[top], Vari.El_All[bottom]));
}

void TTableForm::CopySpacingClick()
{
    const int k = CheckListBoxSp->currentRow();
    const QListWidgetItem *it = k >= 0 ? CheckListBoxSp->item(k) : nullptr;
    copyTableText(::CopySpacingClick(it ? k : -1, it ? it->text().toLatin1().toStdString() : std::string()));
}

void TTableForm::ToolButton12Click() { copyTableText(::ToolButton12Click()); }

void TTableForm::ToolButton8Click()
{
    const std::optional<std::string> plan = prompter().chooseFile("Open", PlanFilter, false);
    if (!plan || plan->empty())
        return;
    const int k = CheckListBoxSp->currentRow();
    ::ToolButton8Click(*plan, k < CheckListBoxSp->count() ? k : -1);
}
