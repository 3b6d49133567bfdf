/*
 * Provides the modal number picker used for iteration counts: an edit with up and down steps,
 * bounded to 0..Max, above an optional fixed-width memo. Show runs Prepare (range, step, label,
 * memo visibility, size and centring), executes the dialog, then hands the result to Finish.
 * Position is the value the dialog holds. Typing updates it only with whole numbers in range, the
 * arrow buttons change it by Increment, and accepting clamps whatever the edit shows. The global
 * OKBottomDlg names a shared instance and is cleared by that instance's destructor.
 */
#include "ui/OKBottomDlg.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <limits>

TOKBottomDlg *OKBottomDlg = nullptr;

namespace {
constexpr int MemoLeastWidth = 380;   // the memo's width for short texts
} // namespace

// The global names no window once this one is gone (its owner freed it).
TOKBottomDlg::~TOKBottomDlg()
{
    if (OKBottomDlg == this)
        OKBottomDlg = nullptr;
}

TOKBottomDlg::TOKBottomDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select the number of iteration or 0"));
    setModal(true);
    auto *lay = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Select the number of iteration or 0"), this);
    lay->addWidget(Label1);

    auto *row = new QHBoxLayout;
    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setMaximumWidth(100);
    UpButton = new QToolButton(this);
    UpButton->setArrowType(Qt::UpArrow);
    DownButton = new QToolButton(this);
    DownButton->setArrowType(Qt::DownArrow);
    row->addWidget(Edit1);
    auto *ud = new QVBoxLayout;
    ud->setSpacing(0);
    ud->addWidget(UpButton);
    ud->addWidget(DownButton);
    row->addLayout(ud);
    row->addStretch();
    lay->addLayout(row);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(QStringLiteral("Iteration  Time for this iteration  Total Time   Abs. Error"));
    Memo1->setMinimumSize(MemoLeastWidth, 140);
    // The iteration table lines its columns up with spaces: a fixed-width
    // font, lines not wrapped.
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    lay->addWidget(Memo1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    lay->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { EditChange(); });
    connect(UpButton, &QToolButton::clicked, this, [this] { StepUp(); });
    connect(DownButton, &QToolButton::clicked, this, [this] { StepDown(); });
}

void TOKBottomDlg::setPosition(int p)
{
    // Clamps to 0..Max, with a negative Max treated as 0. Example: Max 5, Position 4, Increment 3;
    // StepUp asks for 7 and gets 5. The edit text is written only when it differs, which avoids a
    // needless textChanged round trip.
    Position = std::clamp(p, 0, std::max(Max, 0));
    QString t = QString::number(Position);
    if (Edit1->text() != t)
        Edit1->setText(t);
}

void TOKBottomDlg::StepUp() { setPosition(Position + Increment); }

void TOKBottomDlg::StepDown() { setPosition(Position - Increment); }

namespace {

// The edit's text as a whole number (a number too large for an int counts
// as that int's limit); false for any other text.
bool wholeNumber(const QString &text, long long &v)
{
    const std::string t = text.trimmed().toStdString();
    // std::from_chars accepts a leading "-" but not "+", so "+3" is rejected.
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        v = !t.empty() && t[0] == '-' ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
        std::size_t digits = t[0] == '-' ? 1 : 0;
        return t.size() > digits && t.find_first_not_of("0123456789", digits) == std::string::npos;
    }
    return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
}

} // namespace

void TOKBottomDlg::EditChange()
{
    long long v = 0;
    if (!wholeNumber(Edit1->text(), v))
        return;
    // Typing that is out of range, such as "12" with Max 10, leaves Position as it was; the text
    // is not corrected until CommitEdit.
    if (v >= 0 && v <= Max && v != Position)
        Position = static_cast<int>(v);
}

void TOKBottomDlg::CommitEdit()
{
    long long v = 0;
    if (wholeNumber(Edit1->text(), v))
        Position = static_cast<int>(std::clamp<long long>(v, 0, std::max(Max, 0)));
    const QString t = QString::number(Position);
    if (Edit1->text() != t)
        Edit1->setText(t);
}

void TOKBottomDlg::accept()
{
    CommitEdit();
    QDialog::accept();
}

void TOKBottomDlg::Prepare(int n, int nMax, int Inc, const std::string &lb, bool KeyMemo)
{
    Memo1->setVisible(KeyMemo);
    Max = std::max(nMax, 0);
    // A step of zero or less becomes 1, so the arrow buttons always move.
    Increment = Inc > 0 ? Inc : 1;
    Position = -1;               // the edit shows the new position in any case
    setPosition(n);
    Label1->setText(QString::fromLatin1(lb.data(), static_cast<int>(lb.size())));
    setWindowTitle(Label1->text()); // titled as the question it asks
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = s ? s->availableGeometry() : QRect();
    if (KeyMemo) {
        // As wide as the memo's longest line (its last column is the one the
        // user chooses by), within the work area; narrower texts keep the
        // memo's least width.
        const QFontMetrics fm(Memo1->font());
        int widest = 0;
        for (const QString &line : Memo1->toPlainText().split(QLatin1Char('\n')))
            widest = std::max(widest, fm.horizontalAdvance(line));
        const int chrome = 2 * Memo1->frameWidth() + 2 * static_cast<int>(Memo1->document()->documentMargin()) +
                           Memo1->verticalScrollBar()->sizeHint().width() + fm.averageCharWidth();
        // Example: with a longest line of 300 px and 40 px of frame, margins, scroll bar and one
        // spare character, 340 is below the least width, so the memo stays 380 wide. The result is
        // then capped by the screen's work area minus the layout margins and 16 px.
        int w = std::max(MemoLeastWidth, widest + chrome);
        if (area.isValid()) {
            const QMargins m = layout()->contentsMargins();
            w = std::min(w, area.width() - m.left() - m.right() - 16);
        }
        Memo1->setMinimumWidth(std::max(w, 1));
    }
    adjustSize();
    // Centres the dialog on the available area of its own screen, or of the primary screen when it
    // has none yet.
    if (area.isValid())
        move(area.center() - rect().center());
}

bool TOKBottomDlg::Show(int &n, int nMax, int Inc, const std::string &lb, bool KeyMemo)
{
    Prepare(n, nMax, Inc, lb, KeyMemo);
    // Any close other than OK, including Escape, counts as a cancel, and Finish receives that
    // outcome.
    bool ok = exec() == QDialog::Accepted;
    n = Finish(ok);
    return ok;
}
