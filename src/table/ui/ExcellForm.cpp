#include "table/ui/ExcellForm.h"

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

TExcellForm *ExcellForm = nullptr;

TExcellForm::TExcellForm(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    if (!ExcellForm)
        ExcellForm = this;
    setObjectName(QStringLiteral("ExcellForm"));
    setWindowTitle(QStringLiteral("ExcelForm"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 8, 8);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    lay->addWidget(ProgressBar1);
    auto text = [&](QLabel *&l, const char *name, const QString &t) {
        l = new QLabel(t, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setContentsMargins(8, 0, 0, 0);
        lay->addWidget(l);
    };
    text(Label1, "Label1", QStringLiteral("Copy to  Excell all results.."));
    text(Label2, "Label2", QString());
    resize(360, 90);
}

TExcellForm::~TExcellForm()
{
    if (ExcellForm == this)
        ExcellForm = nullptr;
}

void TExcellForm::FormCreate() { book_ = std::make_unique<Spreadsheet>(); }

void TExcellForm::RenamePage(const std::string &name)
{
    if (book_)
        book_->RenamePage(name);
}

void TExcellForm::AddPage()
{
    if (book_)
        book_->AddPage();
}

void TExcellForm::InsertDataExcel(const tSheetTable &aDataExcel)
{
    if (book_)
        book_->InsertDataExcel(aDataExcel);
}

bool TExcellForm::SaveAs(const std::string &fileName) { return book_ && book_->SaveAs(fileName); }

void TExcellForm::Start(int max, const std::string &fileName)
{
    ProgressBar1->setRange(0, std::max(max, 1));
    ProgressBar1->setValue(0);
    Label2->setText(QStringLiteral("File: ") + QString::fromLatin1(fileName.data(), static_cast<qsizetype>(fileName.size())));
    adjustSize();
    if (const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    show();
    raise();
}

void TExcellForm::Step(int position)
{
    ProgressBar1->setValue(position);
    ProgressBar1->repaint();
}

bool DesktopWorkbookOpener::open(const std::string &fileName)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(fileName))));
}
