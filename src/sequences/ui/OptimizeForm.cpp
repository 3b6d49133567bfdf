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
    OptimizeForm = this;
}

TOptimizeForm::~TOptimizeForm()
{
    if (OptimizeForm == this)
        OptimizeForm = nullptr;
    freeCopy();
}

void reopenWritten(TMain &m, const std::string &file, QObject *sender)
{
    const QString name = QFile::decodeName(QByteArray::fromStdString(file));
    m.OpenFileName = name;
    m.OpenFiles = QStringList{name};
    m.OpenFilterIndex = iSeqElectreII;
    Vari.FileName = file;
    m.OpenBtnClick(sender);
}

tSortResult TOptimizeForm::Sort()
{
    Label->setText(QStringLiteral("The number of quadripoles - ") + QString::number(nDataIni));
    if (isVisible())
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const tSortResult r = tQuadroSort::Sort();
    if (r.Write.Written)
        reopenWritten(main_, r.Write.FileName, main_.Amn2mnB);
    return r;
}
