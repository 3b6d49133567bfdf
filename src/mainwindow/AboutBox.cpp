/*
 * Builds the modal About dialog in code: a large blue title, a read-only memo listing the input
 * and output formats, a supporter label, two link labels, an OK button and a version line. Both
 * links are routed to LinkLabel2LinkClick, which asks the desktop to open them. A mouse press on
 * the dialog itself, on the memo's viewport, or on the title, supporter or version label closes
 * the box through Click. The link labels keep their clicks for the links.
 */
#include "mainwindow/AboutBox.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

const char *const TAboutBox::SupporterUrl = "https://www.vavu-zizedavazev.example/";
const char *const TAboutBox::MailAddress = "support@tolvane.example";

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("About"));
    setModal(true);
    auto *lay = new QVBoxLayout(this);

    ProductName = new QLabel(QStringLiteral("tolvane"), this);
    QFont f = ProductName->font();
    // The title font is twice the default size plus 4 points, e.g. 9 points become 22.
    f.setPointSize(f.pointSize() * 2 + 4);
    f.setBold(true);
    f.setItalic(true);
    ProductName->setFont(f);
    ProductName->setStyleSheet(QStringLiteral("color: blue;"));
    lay->addWidget(ProductName);

    Comments = new QPlainTextEdit(this);
    Comments->setReadOnly(true);
    Comments->setFrameShape(QFrame::NoFrame);
    Comments->setPlainText(QStringLiteral("       MULTI-ELECTRODE DATA  PROCESSING\n"
                                          "Input:     Syscal (seq & data,txt),\n"
                                          "               Prosys(txt), Res2Dinv(dat & inv),\n"
                                          "               ABEM (amp,org), Terrameter(txt, XML)\n"
                                          "               SibER 48(s2d, d2d), ZZ resistivity(inp)\n"
                                          "Output:  Syscal (seq, txt, data), \n"
                                          "               Res2Dinv(dat),  SensInv2d, Geosoft\n"
                                          "               Orvitrak (dtg & dat, res), ABEM (org)\n"
                                          "               SibER 48(s2d)"));
    // The memo takes the window's colour as its base, so it reads as part of the dialog rather
    // than as an edit field.
    QPalette pal = Comments->palette();
    pal.setColor(QPalette::Base, palette().color(QPalette::Window));
    Comments->setPalette(pal);
    Comments->setMinimumSize(360, 160);
    // The filter goes on the viewport, which is the widget that receives the memo's mouse presses.
    Comments->viewport()->installEventFilter(this);
    lay->addWidget(Comments);

    SupportedBy = new QLabel(QStringLiteral("Supported by:"), this);
    lay->addWidget(SupportedBy);
    LinkLabel1 = new QLabel(QStringLiteral("<a href=\"%1\">VAVU ZIZEDAVAZEV</a>").arg(QString::fromLatin1(SupporterUrl)), this);
    LinkLabel2 = new QLabel(QStringLiteral("E-mail: <a href=\"mailto:%1\">%1</a>").arg(QString::fromLatin1(MailAddress)), this);
    for (QLabel *l : {LinkLabel1, LinkLabel2}) {
        l->setTextFormat(Qt::RichText);
        // The handler opens the links instead of the label, so both labels go through the same
        // call.
        l->setOpenExternalLinks(false);
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        connect(l, &QLabel::linkActivated, this, [this](const QString &link) { LinkLabel2LinkClick(link); });
        lay->addWidget(l);
    }

    auto *row = new QHBoxLayout;
    row->addStretch();
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(OKButton);
    row->addStretch();
    lay->addLayout(row);

    Version = new QLabel(QStringLiteral("Version 5.20d,   30/04/2019"), this);
    Version->setAlignment(Qt::AlignCenter);
    lay->addWidget(Version);

    // The link labels get no filter, so a click on them opens the link rather than closing the
    // box.
    for (QLabel *l : {ProductName, SupportedBy, Version})
        l->installEventFilter(this);

    // The size is fixed to what the layout needs, then the box is centred on the primary screen's
    // available area; with no primary screen it keeps its default place.
    adjustSize();
    setFixedSize(size());
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

bool TAboutBox::LinkLabel2LinkClick(const QString &link) { return QDesktopServices::openUrl(QUrl(link)); }

void TAboutBox::Click() { accept(); }

void TAboutBox::mousePressEvent(QMouseEvent *e)
{
    Click();
    e->accept();
}

bool TAboutBox::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        Click();
        // The press is consumed, so the watched widget does not also handle it once the box is
        // accepted.
        return true;
    }
    return QDialog::eventFilter(o, e);
}
