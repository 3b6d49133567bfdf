/*
 * Wires the sequence writers to the main window's actions. Each writer runs through
 * runSequenceWriter. The sequence-only writers are enabled only while a sequence is loaded, and
 * "Reciprocal SEQ" updates its items when it opens. A ToolABEM tool button takes the Lund action's
 * place in the tool bar, and the ABEM and s2d writers make themselves its action. The button is
 * found by object name and cached in a guarded pointer.
 */
#include "sequences/ui/SequenceCommands.h"

#include <QAction>
#include <QWidget>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

#include "datamodel/Notify.h"
#include "sequences/abem_lund.h"
#include "sequences/electre_text_writer.h"
#include "sequences/merge_seq.h"
#include "sequences/scala_s2d.h"
#include "sequences/syscal_writer.h"
#include "sequences/ui/ShortLongDlg.h"
#include "ui/GuiCommon.h"
#include "ui/MainLink.h"
#include "ui/WriterCommand.h"

using gui::pathBytes;

namespace {

// A QPointer turns null when the button is deleted, so toolABEM looks it up again instead of using
// a dangling pointer.
QPointer<QToolButton> ToolABEMButton;

// After this, the button shows and triggers the writer last used; it does nothing when there is no
// button.
void setToolAction(MainLink &m, QAction *a)
{
    if (QToolButton *b = toolABEM(m))
        b->setDefaultAction(a);
}

} // namespace

void ReciprocalSEQ1Click(MainLink &m)
{
    // Electre1 follows Electre1Enabled of Save's state, and ElecreII1 follows aElecreII's enabled
    // state.
    MainLink::enableIf(m.Electre1, Electre1Enabled(m.aSave->isEnabled()));
    MainLink::enableIf(m.ElecreII1, m.aElecreII->isEnabled());
}

QToolButton *toolABEM(MainLink &m)
{
    // The button is looked up again when the cache is empty or belongs to another window, so each
    // main window gets its own button.
    if (!ToolABEMButton || ToolABEMButton->window() != &m.widget())
        ToolABEMButton = m.widget().findChild<QToolButton *>(QStringLiteral("ToolABEM"));
    return ToolABEMButton;
}

void connectSequenceCommands(MainLink &m)
{
    MainLink *pm = &m;
    // Missing actions are skipped, which leaves their writer unbound and not marked available.
    auto hook = [pm](QAction *a, std::function<tSeqWriteResult()> f) {
        if (!a)
            return;
        QObject::connect(a, &QAction::triggered, &pm->widget(), [pm, f = std::move(f)] { runSequenceWriter(*pm, f); });
        MainLink::markAvailable(a);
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
    // With several files and an item selected, FormMouseDown runs first, so that selection is in
    // effect before the merge. The merge starts in the open dialog's folder.
    auto merge = [pm](bool txt) {
        if (Vari.nFiles > 1 && pm->SelectedItem() >= 0)
            pm->FormMouseDown();
        return MergeSEQClick(txt, pathBytes(pm->openFolder()));
    };
    hook(m.MergeSEQ1, [merge] { return merge(false); });
    hook(m.MergeTXT1, [merge] { return merge(true); });
    hook(m.Electre1, [] { return Electre1Click(); });
    hook(m.ElecreII1, [] { return ElecreIIClick(); });

    // The writers of sequences only (no Syscal data, no protocol choice)
    // act on a loaded sequence alone.
    auto followData = [pm] {
        for (QAction *a : {pm->as2d, pm->MakeLongProtocol1, pm->Worksheet1})
            MainLink::enableIf(a, Vari.Status == 2);
    };
    followData();
    QObject::connect(&views(), &DataSetViews::dataSetReplaced, &pm->widget(), followData);

    // "Reciprocal SEQ": its items by the writers' state when it opens.
    if (m.ReciprocalSEQ1)
        QObject::connect(m.ReciprocalSEQ1, &QMenu::aboutToShow, &pm->widget(), [pm] { ReciprocalSEQ1Click(*pm); });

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
