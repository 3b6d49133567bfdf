#include "sequences/ui/SortCommands.h"

#include <QAction>

#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "mainwindow/Main.h"
#include "sequences/ui/OptimizeForm.h"
#include "sequences/ui/SequenceCommands.h"

void aSyscalProExecute(TMain &m, QObject *Sender)
{
    if (Vari.Status != 2)
        return;
    runSequenceWriter(m, [&m, Sender] {
        // The window lives for this sort only, freed however it ends.
        TOptimizeForm form(m);
        form.hide();
        form.key_MNB = Sender != nullptr;
        form.key_ABlengths = Sender != nullptr && Sender == m.ABlength1;
        Vari.KeySwitcher = Sender == nullptr;
        Vari.KeySwitcher2 = false;
        const tSortResult r = form.Sort();
        form.hide();
        return r.Write;
    });
    emit views().tableShow();
}

void ABlength1Click(TMain &m, QObject *Sender) { aSyscalProExecute(m, Sender); }

void aSwitcherExecute(TMain &m) { aSyscalProExecute(m, nullptr); }

void connectSortCommands(TMain &m)
{
    TMain *pm = &m;
    struct Entry
    {
        QAction *action;
        const char *hint;
        void (*run)(TMain &);
    };
    const Entry entries[] = {
        {m.aSyscalPro, "Optimize SEQ for SyscalPro (MNB in reverse oder))",
         [](TMain &t) { aSyscalProExecute(t, t.aSyscalPro); }},
        {m.ABlength1, "Sort AB length first", [](TMain &t) { ABlength1Click(t, t.ABlength1); }},
        {m.aSwitcher, "Optimize SEQ current electrodes", [](TMain &t) { aSwitcherExecute(t); }},
    };
    for (const Entry &e : entries) {
        if (!e.action)
            continue;
        auto run = e.run;
        QObject::connect(e.action, &QAction::triggered, pm, [pm, run] { run(*pm); });
        TMain::markAvailable(e.action);
        setActionHint(e.action, e.hint);
    }
}
