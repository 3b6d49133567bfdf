#include "sequences/ui/OptimizeForm.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "import/Readers.h"
#include "mainwindow/Main.h"

TOptimizeForm *OptimizeForm = nullptr;

TOptimizeForm::TOptimizeForm(TMain &main) : QWidget(&main, Qt::Window), main_(main)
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
}

TOptimizeForm::~TOptimizeForm() { freeCopy(); }

tSortResult TOptimizeForm::Sort()
{
    Label->setText(QStringLiteral("The number of quadripoles - ") + QString::number(nDataIni));
    if (isVisible())
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const tSortResult r = tQuadroSort::Sort();
    if (r.Write.Written) {
        const QString name = QFile::decodeName(QByteArray::fromStdString(r.Write.FileName));
        main_.OpenFileName = name;
        main_.OpenFiles = QStringList{name};
        Vari.FileName = r.Write.FileName;
        main_.OpenFilterIndex = iSeqElectreII;
        main_.OpenBtnClick(main_.Amn2mnB);
    }
    return r;
}
