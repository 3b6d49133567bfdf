#include "table/ui/InvResultsPage.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "datamodel/Notify.h"
#include "datamodel/NumberFormat.h"
#include "datamodel/Vari.h"
#include "mainwindow/Main.h"

namespace {

QString qs(const std::string &s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }

QString depthText(float x) { return qs(RealToStrFig(x, 0)); }

} // namespace

TInvResultsPage::TInvResultsPage(QTabWidget *pages) : QWidget(pages), pages_(pages)
{
    setObjectName(QStringLiteral("InvResultsSheet"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    Bar = new QToolBar(this);
    auto tool = [this](const char *text, const char *hint) {
        QAction *a = Bar->addAction(QString::fromLatin1(text));
        a->setToolTip(QString::fromLatin1(hint));
        a->setStatusTip(QString::fromLatin1(hint));
        // The table exports provide these commands.
        TMain::markNotAvailable(a);
        return a;
    };
    CopyRes2 = tool("Copy", "Copy results for selected depth");
    ExcellBt = tool("Excel", "Copy all to Excel");
    CopyDiff = tool("Diff", "Copy difference");
    CopyDiffExcell = tool("Diff Excel", "Copy difference in Excel");
    CopyMeanModel = tool("Mean", "Copy mean model");
    lay->addWidget(Bar);

    DepthesGroup = new QGroupBox(QStringLiteral("Depths from INV file"), this);
    grid_ = new QGridLayout(DepthesGroup);
    grid_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    DepthButtons = new QButtonGroup(this);
    DepthButtons->setExclusive(true);
    connect(DepthButtons, &QButtonGroup::idClicked, this, [this](int) { DepthChosen(); });
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(DepthesGroup);
    lay->addWidget(scroll, 1);

    pages_->addTab(this, QStringLiteral("INV results"));
    setPageVisible(false);

    connect(&views(), &DataSetViews::inversionModelLoaded, this, [this] { ShowResultSheet(); });
    connect(&views(), &DataSetViews::dataSetReplaced, this,
            [this] { setPageVisible(Vari.Status == 5 && Vari.KeyRo); });
}

void TInvResultsPage::setPageVisible(bool on) { pages_->setTabVisible(pages_->indexOf(this), on); }

bool TInvResultsPage::pageVisible() const { return pages_->isTabVisible(pages_->indexOf(this)); }

void TInvResultsPage::ShowResultSheet()
{
    setPageVisible(true);
    CopyRes2->setEnabled(false);
    for (QAbstractButton *b : DepthButtons->buttons()) {
        DepthButtons->removeButton(b);
        delete b;
    }
    const long nL = std::min<long>(Vari.nL, nLmax);
    for (long j = 1; j <= nL; ++j) {
        const QString top = depthText(Vari.H[j - 1]);
        const QString text = top + QStringLiteral("-") + (j < nL ? depthText(Vari.H[j]) : QStringLiteral("inf"));
        auto *b = new QRadioButton(text, DepthesGroup);
        DepthButtons->addButton(b, static_cast<int>(j - 1));
        grid_->addWidget(b, static_cast<int>((j - 1) / 3), static_cast<int>((j - 1) % 3));
    }
}

void TInvResultsPage::DepthChosen() { TMain::enableIf(CopyRes2, true); }
