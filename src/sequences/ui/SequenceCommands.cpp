#include "sequences/ui/SequenceCommands.h"

#include "datamodel/Notify.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

#include <optional>

#include "mainwindow/GuiPrompter.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainInternal.h"
#include "platform/Prompter.h"
#include "sequences/SaveDialog.h"
#include "sequences/abem_lund.h"
#include "sequences/electre_text_writer.h"
#include "sequences/merge_seq.h"
#include "sequences/scala_s2d.h"
#include "sequences/syscal_writer.h"
#include "sequences/ui/ShortLongDlg.h"

using mainwindow::ls;
using mainwindow::pathBytes;
using mainwindow::pathText;
using mainwindow::qs;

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
        if (!save)
            return inner_.chooseFile(title, filter, save, initial);
        dlg_.setWindowTitle(qs(title));
        dlg_.setNameFilters(qs(filter).split(QStringLiteral(";;")));
        dlg_.setDefaultSuffix(qs(SaveDialog3.DefaultExt));
        if (!initial.empty())
            dlg_.selectFile(pathText(initial));
        if (dlg_.exec() != QDialog::Accepted || dlg_.selectedFiles().isEmpty())
            return std::nullopt;
        return pathBytes(dlg_.selectedFiles().first());
    }

private:
    Prompter &inner_;
    QFileDialog &dlg_;
};

QPointer<QToolButton> ToolABEMButton;

void setToolAction(TMain &m, QAction *a)
{
    if (QToolButton *b = toolABEM(m))
        b->setDefaultAction(a);
}

} // namespace

void setActionHint(QAction *a, const char *hint)
{
    if (!a)
        return;
    const QString h = QString::fromLatin1(hint);
    const qsizetype bar = h.indexOf(QLatin1Char('|'));
    a->setToolTip(bar < 0 ? h : h.left(bar));
    a->setStatusTip(bar < 0 ? h : h.mid(bar + 1));
}

void ReciprocalSEQ1Click(TMain &m)
{
    TMain::enableIf(m.Electre1, Electre1Enabled(m.aSave->isEnabled()));
    TMain::enableIf(m.ElecreII1, m.aElecreII->isEnabled());
}

QFileDialog *saveDialog3(TMain &m)
{
    auto *dlg = m.findChild<QFileDialog *>(QStringLiteral("SaveDialog3"));
    if (!dlg) {
        dlg = new QFileDialog(&m);
        dlg->setObjectName(QStringLiteral("SaveDialog3"));
        dlg->setOption(QFileDialog::DontUseNativeDialog, true);
        dlg->setAcceptMode(QFileDialog::AcceptSave);
        dlg->setFileMode(QFileDialog::AnyFile);
    }
    return dlg;
}

QToolButton *toolABEM(TMain &m)
{
    if (!ToolABEMButton || ToolABEMButton->window() != &m)
        ToolABEMButton = m.findChild<QToolButton *>(QStringLiteral("ToolABEM"));
    return ToolABEMButton;
}

void runSequenceWriter(TMain &m, const std::function<tSeqWriteResult()> &writer)
{
    mainwindow::runGuarded(&m, [&] {
        // The window's own prompter gets the shared save dialog; a prompter
        // that a test installed answers by itself.
        std::optional<SaveDialogPrompter> wrap;
        std::optional<PrompterScope> scope;
        if (dynamic_cast<GuiPrompter *>(&prompter())) {
            wrap.emplace(prompter(), *saveDialog3(m));
            scope.emplace(&*wrap);
        }
        const tSeqWriteResult r = writer();
        if (r.ShiftApplied)
            m.ResetShiftText();
        if (r.Written) {
            m.SyncListBox();
            m.FormShow();
        }
    });
}

void connectSequenceCommands(TMain &m)
{
    TMain *pm = &m;
    auto hook = [pm](QAction *a, std::function<tSeqWriteResult()> f) {
        if (!a)
            return;
        QObject::connect(a, &QAction::triggered, pm, [pm, f = std::move(f)] { runSequenceWriter(*pm, f); });
        TMain::markAvailable(a);
    };
    hook(m.aSave, [] { return SaveSBClick(tSeqSender::Action); });
    hook(m.aElecreII, [] { return aElecreIIExecute(tSeqSender::Action); });
    hook(m.MakeLongProtocol1, [] { return aElecreIIExecute(tSeqSender::LongProtocol); });
    hook(m.Worksheet1, [] { return aElecreIIExecute(tSeqSender::Worksheet); });
    hook(m.aABEM_org, [pm] {
        setToolAction(*pm, pm->aABEM_org);
        return Abem_orgExecute();
    });
    hook(m.as2d, [pm] {
        setToolAction(*pm, pm->as2d);
        return as2dExecute(tSeqSender::Action);
    });
    auto merge = [pm](bool txt) {
        if (Vari.nFiles > 1 && pm->SelectedItem() >= 0)
            pm->FormMouseDown();
        return MergeSEQClick(txt, pathBytes(pm->OpenInitialDir));
    };
    hook(m.MergeSEQ1, [merge] { return merge(false); });
    hook(m.MergeTXT1, [merge] { return merge(true); });
    hook(m.Electre1, [] { return Electre1Click(); });
    hook(m.ElecreII1, [] { return ElecreIIClick(); });

    // The writers of sequences only (no Syscal data, no protocol choice)
    // act on a loaded sequence alone.
    auto followData = [pm] {
        for (QAction *a : {pm->as2d, pm->MakeLongProtocol1, pm->Worksheet1})
            TMain::enableIf(a, Vari.Status == 2);
    };
    followData();
    QObject::connect(&views(), &DataSetViews::dataSetReplaced, pm, followData);

    // "Reciprocal SEQ": its items by the writers' state when it opens.
    if (m.ReciprocalSEQ1)
        QObject::connect(m.ReciprocalSEQ1, &QMenu::aboutToShow, pm, [pm] { ReciprocalSEQ1Click(*pm); });

    // The writers' hints.
    setActionHint(m.aSave, "Save SysCal SEQ file");
    setActionHint(m.aElecreII, "Save text sequence|Save text sequence for ElectreII");
    setActionHint(m.MakeLongProtocol1, "Make protocol with ODD number only (ABEM 4x21)");
    setActionHint(m.aABEM_org, "Save Lund protocol| Save Lund protocol file (ABEM), [org,up,dwn]");
    setActionHint(m.as2d, "s2d for SibER-48");
    setActionHint(m.MergeSEQ1, "Elecre (seq)");
    setActionHint(m.MergeTXT1, "ElecreII (txt)");
    if (m.mMergeSEQ)
        setActionHint(m.mMergeSEQ->menuAction(), "Save SEQ|Merge several SEQ files into one large one");
    if (m.ReciprocalSEQ1)
        setActionHint(m.ReciprocalSEQ1->menuAction(), "Save reciprocal array");

    // ToolABEM in the tool bar where "Lund protocol (ABEM)" stood.
    if (m.ToolBar1 && m.aABEM_org && !toolABEM(m)) {
        auto *b = new QToolButton(m.ToolBar1);
        b->setObjectName(QStringLiteral("ToolABEM"));
        b->setDefaultAction(m.aABEM_org);
        b->setToolButtonStyle(m.ToolBar1->toolButtonStyle());
        b->setIconSize(m.ToolBar1->iconSize());
        m.ToolBar1->insertWidget(m.aABEM_org, b);
        m.ToolBar1->removeAction(m.aABEM_org);
        ToolABEMButton = b;
    }

    // The "Long or short" dialog of the ABEM writer.
    setShortLongAsker([](tShortLong &c) {
        if (ShortLongDlg)
            ShortLongDlg->Ask(c);
    });
}
