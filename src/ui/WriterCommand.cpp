/*
 * Runs a sequence writer inside gui::runGuarded and gives it a prompter that sends save-file
 * requests to one shared non-native QFileDialog, a named child of the main window. All other
 * prompts go unchanged to the wrapped prompter. After the writer returns, its result flags decide
 * which parts of the main window are refreshed.
 */
#include "ui/WriterCommand.h"

#include <QDialog>
#include <QFileDialog>
#include <QWidget>
#include <QStringList>

#include <optional>

#include "platform/Prompter.h"
#include "sequences/SaveDialog.h"
#include "ui/GuiCommon.h"
#include "ui/GuiPrompter.h"
#include "ui/MainLink.h"

using gui::pathBytes;
using gui::pathText;
using gui::qs;

namespace {

// The window's prompter with the save chooser of SaveDialog3.
class SaveDialogPrompter : public Prompter
{
public:
    SaveDialogPrompter(Prompter &inner, QFileDialog &dlg) : inner_(inner), dlg_(dlg) {}
    void message(const std::string &text, Kind kind) override { inner_.message(text, kind); }
    void messageUtf8(const std::string &text, Kind kind) override { inner_.messageUtf8(text, kind); }
    int question(const std::string &text, int buttons, Kind kind) override
    {
        return inner_.question(text, buttons, kind);
    }
    bool pickNumber(const std::string &caption, int &n, int lo, int hi, int step) override
    {
        return inner_.pickNumber(caption, n, lo, hi, step);
    }
    std::optional<std::string> chooseFile(const std::string &title, const std::string &filter, bool save,
                                          const std::string &initial) override
    {
        // Only save requests use the shared dialog; open requests stay with the wrapped prompter.
        if (!save)
            return inner_.chooseFile(title, filter, save, initial);
        dlg_.setWindowTitle(qs(title));
        dlg_.setNameFilters(qs(filter).split(QStringLiteral(";;")));
        dlg_.setDefaultSuffix(qs(SaveDialog3.DefaultExt));
        // The dialog is reused, so an empty initial name leaves whatever it selected last.
        if (!initial.empty())
            dlg_.selectFile(pathText(initial));
        // Cancelling, or accepting with no file, gives no path.
        if (dlg_.exec() != QDialog::Accepted || dlg_.selectedFiles().isEmpty())
            return std::nullopt;
        return pathBytes(dlg_.selectedFiles().first());
    }

private:
    Prompter &inner_;
    QFileDialog &dlg_;
};

} // namespace

QFileDialog *saveDialog3(MainLink &m)
{
    // Found by object name, so every command shares one dialog and its last folder and filter.
    auto *dlg = m.widget().findChild<QFileDialog *>(QStringLiteral("SaveDialog3"));
    if (!dlg) {
        dlg = new QFileDialog(&m.widget());
        dlg->setObjectName(QStringLiteral("SaveDialog3"));
        dlg->setOption(QFileDialog::DontUseNativeDialog, true);
        dlg->setAcceptMode(QFileDialog::AcceptSave);
        dlg->setFileMode(QFileDialog::AnyFile);
    }
    return dlg;
}

void runSequenceWriter(MainLink &m, const std::function<tSeqWriteResult()> &writer)
{
    gui::runGuarded(&m.widget(), [&] {
        // The window's own prompter gets the shared save dialog; a prompter
        // that a test installed answers by itself.
        std::optional<SaveDialogPrompter> wrap;
        std::optional<PrompterScope> scope;
        // Only the window's own GUI prompter is wrapped.
        if (dynamic_cast<GuiPrompter *>(&prompter())) {
            wrap.emplace(prompter(), *saveDialog3(m));
            // Declared after wrap, so the scope ends before the wrapper it installed is destroyed.
            scope.emplace(&*wrap);
        }
        const tSeqWriteResult r = writer();
        // Each refresh runs only for what the writer reports: the shift edit when a shift was
        // applied, and the file list and header when a file was written.
        if (r.ShiftApplied)
            m.ResetShiftText();
        if (r.Written) {
            m.SyncListBox();
            m.FormShow();
        }
    });
}
