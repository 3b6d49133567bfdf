/*
 * Bridges the platform Prompter interface to Qt dialogs: messages and questions become QMessageBox
 * runs, file and folder choice become non-native QFileDialogs, and number choice goes to the
 * iteration picker or QInputDialog. Every dialog is parented through parentWidget(), which prefers
 * an open modal window, then the window set by the innermost PromptOwnerScope, then the prompter's
 * own parent or the active window. Button masks cross the boundary through the kButtons table in
 * both directions. Text from the core is read as Latin-1, except messageUtf8; file names go
 * through gui::pathText and gui::pathBytes.
 */
#include "ui/GuiPrompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>

#include <memory>
#include <vector>

#include "ui/GuiCommon.h"
#include "ui/MainLink.h"
#include "ui/OKBottomDlg.h"
#include "ui/WindowPlace.h"

namespace {

QString q(const std::string &s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }

QMessageBox::Icon icon(Prompter::Kind k)
{
    switch (k) {
    case Prompter::Warning: return QMessageBox::Warning;
    case Prompter::Error: return QMessageBox::Critical;
    case Prompter::Confirmation: return QMessageBox::Question;
    default: return QMessageBox::Information;
    }
}

QString title(Prompter::Kind k)
{
    switch (k) {
    case Prompter::Warning: return QStringLiteral("Warning");
    case Prompter::Error: return QStringLiteral("Error");
    case Prompter::Confirmation: return QStringLiteral("Confirm");
    default: return QStringLiteral("Information");
    }
}

// Both Prompter::YesToAll and Prompter::All map to QMessageBox::YesToAll, so a Qt answer cannot
// tell them apart. fromQt returns the first match, YesToAll, and question() turns it back into All
// when only All was offered.
const struct { int ours; QMessageBox::StandardButton qt; } kButtons[] = {
    {Prompter::Ok, QMessageBox::Ok},         {Prompter::Cancel, QMessageBox::Cancel},
    {Prompter::Yes, QMessageBox::Yes},       {Prompter::No, QMessageBox::No},
    {Prompter::Abort, QMessageBox::Abort},   {Prompter::Retry, QMessageBox::Retry},
    {Prompter::Ignore, QMessageBox::Ignore}, {Prompter::YesToAll, QMessageBox::YesToAll},
    {Prompter::All, QMessageBox::YesToAll},  {Prompter::NoToAll, QMessageBox::NoToAll},
};

} // namespace

// ORs the Qt flag of each Prompter bit that is set; bits with no row in the table are dropped, so
// a mask of only those gives 0.
int GuiPrompter::toQt(int buttons)
{
    int r = 0;
    for (const auto &b : kButtons)
        if (buttons & b.ours)
            r |= b.qt;
    return r;
}

// A Qt button with no row in the table answers Cancel.
int GuiPrompter::fromQt(int qtButton)
{
    for (const auto &b : kButtons)
        if (qtButton == b.qt)
            return b.ours;
    return Cancel;
}

namespace {

// A QPointer clears itself when its window is destroyed, so a command window that has closed is
// never handed out as a parent.
QPointer<QWidget> &commandWindow()
{
    static QPointer<QWidget> w;
    return w;
}

} // namespace

// Saves the previous owner and restores it in the destructor, so nested scopes unwind in order.
// Passing null clears the owner for the scope's lifetime.
PromptOwnerScope::PromptOwnerScope(QWidget *from) : previous_(commandWindow())
{
    commandWindow() = from ? from->window() : nullptr;
}

PromptOwnerScope::~PromptOwnerScope() { commandWindow() = previous_; }

QWidget *GuiPrompter::parentWidget() const
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *w = commandWindow())
        return w;
    return parent_ ? parent_ : QApplication::activeWindow();
}

namespace {

void showMessage(const QString &text, Prompter::Kind kind, QWidget *parent)
{
    // Uses the application's display name as the caption when one is set, and the kind's title
    // otherwise; question() always uses the kind's title.
    QMessageBox box(icon(kind), QApplication::applicationDisplayName().isEmpty() ? title(kind)
                                                                                : QApplication::applicationDisplayName(),
                    text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

void GuiPrompter::message(const std::string &text, Kind kind) { showMessage(q(text), kind, parentWidget()); }

void GuiPrompter::messageUtf8(const std::string &text, Kind kind)
{
    showMessage(QString::fromUtf8(text.data(), static_cast<int>(text.size())), kind, parentWidget());
}

int GuiPrompter::question(const std::string &text, int buttons, Kind kind)
{
    int qb = toQt(buttons);
    // A mask with no Qt buttons still shows an OK button, so the box can be closed.
    if (!qb)
        qb = QMessageBox::Ok;
    QMessageBox box(icon(kind), title(kind), q(text), QMessageBox::StandardButtons(qb), parentWidget());
    int r = box.exec();
    int ours = fromQt(r);
    if (ours == YesToAll && !(buttons & YesToAll) && (buttons & All))
        ours = All;
    // Closing the box with Escape / the window button without a Cancel
    // button answers the last button offered (No, Abort...) rather than one
    // that was not offered.
    if (!(buttons & ours)) {
        // Example: buttons = Yes|No and the box is closed without a choice, so fromQt gives some
        // button that was not offered; No is offered, so question() returns No. If none of these
        // five is offered either, the unoffered value is returned as it is.
        for (int b : {No, Abort, Ignore, NoToAll, Ok})
            if (buttons & b)
                return b;
    }
    return ours;
}

QString GuiPrompter::qtFilter(const std::string &filter)
{
    // "Text|*.a;*.b|Other|*.c" -> "Text (*.a *.b);;Other (*.c)"; a filter
    // without "|" is taken as Qt's own.
    const QString f = q(filter);
    if (!f.contains(QLatin1Char('|')))
        return f;
    const QStringList parts = f.split(QLatin1Char('|'));
    QStringList out;
    // Labels and patterns alternate, so a trailing label with no pattern part is dropped.
    // "Text|*.a; *.b|Other" yields only "Text (*.a *.b)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        out << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

std::optional<std::string> GuiPrompter::chooseFile(const std::string &t, const std::string &filter, bool save,
                                                   const std::string &initial)
{
    return choose(t, filter, save, initial, nullptr);
}

std::optional<std::string> GuiPrompter::chooseFileFiltered(const std::string &t, const std::string &filter, bool save,
                                                           int &filterIndex, const std::string &initial)
{
    return choose(t, filter, save, initial, &filterIndex);
}

std::optional<std::string> GuiPrompter::chooseFolder(const std::string &t, const std::string &initial)
{
    const QString start = gui::pathText(initial);
    const QString f = QFileDialog::getExistingDirectory(parentWidget(), q(t), start,
                                                        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // A cancelled dialog returns an empty string, reported as no choice.
    if (f.isEmpty())
        return std::nullopt;
    return gui::pathBytes(f);
}

std::optional<std::string> GuiPrompter::choose(const std::string &t, const std::string &filter, bool save,
                                               const std::string &initial, int *filterIndex)
{
    // File names are the file system's bytes in the core.
    const QString start = gui::pathText(initial);
    const QString filters = qtFilter(filter);
    const QStringList entries = filters.split(QStringLiteral(";;"));
    QString f;
    if (save) {
        // filterIndex is 1-based. QStringList::value gives an empty string for an index out of
        // range, so 0 or a too-large index preselects nothing.
        QString chosen = filterIndex ? entries.value(*filterIndex - 1) : QString();
        f = QFileDialog::getSaveFileName(parentWidget(), q(t), start, filters, filterIndex ? &chosen : nullptr,
                                         QFileDialog::DontUseNativeDialog);
        // The index is updated only when a file was chosen and the chosen filter's text is one of
        // the entries; otherwise the caller's value stays.
        if (filterIndex && !f.isEmpty() && entries.indexOf(chosen) >= 0)
            *filterIndex = static_cast<int>(entries.indexOf(chosen)) + 1;
    } else {
        // The main window's second open dialog, kept between uses (the
        // readers' questions for a further file).
        QWidget *owner = mainWidget() ? mainWidget() : parentWidget();
        // Without any owner, the dialog is held here and deleted on return, so only a dialog with
        // a parent survives between uses.
        std::unique_ptr<QFileDialog> own;
        QFileDialog *dlg = owner ? owner->findChild<QFileDialog *>(QStringLiteral("OpenDialog2"),
                                                                   Qt::FindDirectChildrenOnly)
                                 : nullptr;
        if (!dlg) {
            dlg = new QFileDialog(owner);
            if (!owner)
                own.reset(dlg);
            dlg->setObjectName(QStringLiteral("OpenDialog2"));
            dlg->setOption(QFileDialog::DontUseNativeDialog, true);
            dlg->setAcceptMode(QFileDialog::AcceptOpen);
            dlg->setFileMode(QFileDialog::ExistingFile);
        }
        dlg->setWindowTitle(q(t));
        dlg->setNameFilters(entries);
        // An index outside 1..entries.size() leaves the dialog's last selected filter in place.
        if (filterIndex && *filterIndex >= 1 && *filterIndex <= entries.size())
            dlg->selectNameFilter(entries.value(*filterIndex - 1));
        if (!start.isEmpty()) {
            const QFileInfo fi(start);
            // A starting file opens its folder with the file name preselected; a starting folder
            // opens that folder with no name selected.
            dlg->setDirectory(fi.isDir() ? start : fi.absolutePath());
            dlg->selectFile(fi.isDir() ? QString() : fi.fileName());
        } else {
            // Without a start, the name left from the previous use is cleared while the folder
            // stays as it was.
            dlg->selectFile(QString());
        }
        // Over the window that asks (a modal one, such as the section
        // options), not under the main window.
        const DialogOverScope over(dlg, parentWidget());
        if (dlg->exec() == QDialog::Accepted && !dlg->selectedFiles().isEmpty()) {
            f = dlg->selectedFiles().first();
            // The entry chosen, found by its text.
            if (filterIndex) {
                const QString sel = dlg->selectedNameFilter();
                const long at = entries.indexOf(sel);
                if (at >= 0)
                    *filterIndex = static_cast<int>(at) + 1;
            }
        }
    }
    if (f.isEmpty())
        return std::nullopt;
    return gui::pathBytes(f);
}

bool GuiPrompter::pickNumber(const std::string &caption, int &n, int lo, int hi, int step)
{
    std::string label = caption, memo;
    std::size_t nl = caption.find('\n');
    if (nl != std::string::npos) {
        label = caption.substr(0, nl);
        memo = caption.substr(nl + 1);
    }
    // Only a range starting at 0 uses the iteration picker, which clamps to 0..hi itself. It
    // reuses the global OKBottomDlg when one exists; otherwise it builds a temporary dialog,
    // deleted on return. Any other range goes to QInputDialog.
    if (lo == 0) {
        std::unique_ptr<TOKBottomDlg> own;
        TOKBottomDlg *dlg = OKBottomDlg;
        if (!dlg) {
            own = std::make_unique<TOKBottomDlg>(parentWidget());
            dlg = own.get();
        }
        // The memo is filled before Show so that Prepare can size the dialog to its lines. With no
        // memo text, the memo keeps its old text but is hidden.
        if (!memo.empty())
            dlg->Memo1->setPlainText(q(memo));
        int v = n;
        bool ok = dlg->Show(v, hi, step, label, !memo.empty());
        if (ok)
            n = v;
        return ok;
    }
    bool ok = false;
    // Titled as the question it asks.
    int v = QInputDialog::getInt(parentWidget(), q(label), q(label), n, lo, hi, step, &ok);
    if (ok)
        n = v;
    return ok;
}
