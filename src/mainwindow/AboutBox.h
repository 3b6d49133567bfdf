#pragma once
// The About box: program name, description, version, supporter and mail
// links. Created when needed, shown modally, freed when it closes.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);

    // Targets of the two links.
    static const char *const SupporterUrl;
    static const char *const MailAddress;

    QLabel *ProductName = nullptr;   // "tolvane"
    QPlainTextEdit *Comments = nullptr;
    QLabel *Version = nullptr;       // "Version 5.20d,   30/04/2019"
    QLabel *SupportedBy = nullptr;   // "Supported by:"
    QLabel *LinkLabel1 = nullptr;    // supporter link "VAVU ZIZEDAVAZEV"
    QLabel *LinkLabel2 = nullptr;    // "E-mail: " + address
    QPushButton *OKButton = nullptr;

    // Opens a link through the desktop (browser or mail program); false
    // when the desktop could not open it.
    bool LinkLabel2LinkClick(const QString &link);
    // A click on the box, its labels or its memo closes it.
    void Click();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
};
