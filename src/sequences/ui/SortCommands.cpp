/*
 * Runs the sequence sort in three modes, chosen by the action that sends it, and wires the three
 * "Sorting" actions to it. Each run goes through runSequenceWriter with a lambda that builds a
 * hidden TOptimizeForm, sets its key flags from the sender, sorts, and returns whether the result
 * was written. After each run the table is redrawn through tableShow.
 */
#include "sequences/ui/SortCommands.h"

#include <QAction>
#include <QWidget>

#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "sequences/ui/OptimizeForm.h"
#include "ui/MainLink.h"
#include "ui/WriterCommand.h"

void aSyscalProExecute(MainLink &m, QObject *Sender)
{
    if (Vari.Status != 2)
        return;
    runSequenceWriter(m, [&m, Sender] {
        // The window lives for this sort only, freed however it ends.
        TOptimizeForm form(m);
        form.hide();
        // Both Syscal-Pro and AB lengths set key_MNB, and only ABlength1 also sets key_ABlengths.
        // A null sender sets Vari.KeySwitcher instead.
        form.key_MNB = Sender != nullptr;
        form.key_ABlengths = Sender != nullptr && Sender == m.ABlength1;
        Vari.KeySwitcher = Sender == nullptr;
        // Cleared on every run because switcherRun sets KeySwitcher2 and leaves it set.
        Vari.KeySwitcher2 = false;
        const tSortResult r = form.Sort();
        form.hide();
        return r.Write;
    });
    emit views().tableShow();
}

void ABlength1Click(MainLink &m, QObject *Sender) { aSyscalProExecute(m, Sender); }

void aSwitcherExecute(MainLink &m) { aSyscalProExecute(m, nullptr); }

void connectSortCommands(MainLink &m)
{
    MainLink *pm = &m;
    struct Entry
    {
        QAction *action;
        const char *hint;
        void (*run)(MainLink &);
    };
    const Entry entries[] = {
        {m.aSyscalPro, "Optimize SEQ for SyscalPro (MNB in reverse oder))",
         [](MainLink &t) { aSyscalProExecute(t, t.aSyscalPro); }},
        {m.ABlength1, "Sort AB length first", [](MainLink &t) { ABlength1Click(t, t.ABlength1); }},
        {m.aSwitcher, "Optimize SEQ current electrodes", [](MainLink &t) { aSwitcherExecute(t); }},
    };
    for (const Entry &e : entries) {
        if (!e.action)
            continue;
        auto run = e.run;
        // The lambda holds only the MainLink pointer and a plain function pointer. The main widget
        // is the context object, so the connection ends with that widget.
        QObject::connect(e.action, &QAction::triggered, &pm->widget(), [pm, run] { run(*pm); });
        MainLink::markAvailable(e.action);
        setActionHint(e.action, e.hint);
    }
}
