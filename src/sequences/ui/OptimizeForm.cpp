/*
 * The sort window takes a copy of the quadripoles when constructed and frees it when destroyed,
 * and it is the global OptimizeForm for its lifetime. Sort shows the count, lets a visible window
 * repaint, runs the base sort, and re-opens a written file through the main window.
 */
#include "sequences/ui/OptimizeForm.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <QProgressBar>
#include <QVBoxLayout>

#include "import/Readers.h"
#include "ui/MainLink.h"

TOptimizeForm *OptimizeForm = nullptr;

TOptimizeForm::TOptimizeForm(MainLink &main) : QWidget(&main.widget(), Qt::Window), main_(main)
{
    setObjectName(QStringLiteral("OptimizeForm"));
    setWindowTitle(QStringLiteral("Optimize sequence for SysCal-Pro"));
    auto *lay = new QVBoxLayout(this);
    Label = new QLabel(this);
    Label->setObjectName(QStringLiteral("Label"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    lay->addWidget(Label);
    lay->addWidget(ProgressBar);
    setMinimumWidth(320);
    takeCopy();
    OptimizeForm = this;
}

TOptimizeForm::~TOptimizeForm()
{
    if (OptimizeForm == this)
        OptimizeForm = nullptr;
    freeCopy();
}

tSortResult TOptimizeForm::Sort()
{
    Label->setText(QStringLiteral("The number of quadripoles - ") + QString::number(nDataIni));
    // Excluding user input lets the label repaint without letting the user start another command
    // during the sort.
    if (isVisible())
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const tSortResult r = tQuadroSort::Sort();
    if (r.Write.Written)
        main_.reopenWritten(r.Write.FileName, iSeqElectreII, main_.Amn2mnB);
    return r;
}
