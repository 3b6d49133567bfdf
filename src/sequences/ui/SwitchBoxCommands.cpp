#include "sequences/ui/SwitchBoxCommands.h"

#include <QAction>

#include <vector>

#include "datamodel/Vari.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainInternal.h"
#include "platform/Prompter.h"
#include "sequences/SaveDialog.h"
#include "sequences/electre_text_writer.h"
#include "sequences/quadro_sort.h"
#include "sequences/switch_box.h"
#include "sequences/ui/OptimizeForm.h"
#include "sequences/ui/SequenceCommands.h"

namespace {

// The switch-box sort in memory, with the sort window shown while it runs
// and freed however the sort ends.
void sortShown(TMain &m)
{
    TOptimizeForm form(m);
    form.show();
    form.Sort();
    form.hide();
}

// What the other path's sort changes, put back after Cancel.
struct SortedState
{
    tQuadro Quadro;
    std::vector<std::int32_t> numbers; // Data[n].nDatai
    std::string FileName;

    SortedState() : Quadro(Vari.Quadro), FileName(Vari.FileName)
    {
        for (long n = 1; n <= std::min<long>(Vari.Ndata, static_cast<long>(Vari.Data.size())); ++n)
            numbers.push_back(Vari.Data[n].nDatai);
    }
    void restore()
    {
        Vari.Quadro = Quadro;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            Vari.Data[static_cast<long>(i) + 1].nDatai = numbers[i];
        Vari.FileName = FileName;
    }
};

tSeqWriteResult switcherRun(TMain &m)
{
    // The electrodes are checked first: a sequence that makes no switch-box
    // line is refused before anything is sorted or written.
    const bool forward = Vari.KeyArray == 4 && Vari.nFiles == 1;
    const std::string refusal = SwitchBoxRefusal(switcherXs(forward));
    if (!refusal.empty()) {
        prompter().messageUtf8(refusal, Prompter::Warning);
        return {};
    }
    const std::string fileBefore = Vari.FileName;
    Vari.KeySwitcher2 = true;
    Vari.FileName = ChangeFileExt(Vari.FileName, ".txt");
    tSeqWriteResult r;
    if (forward) {
        // Forward pole-dipole: saved as it stands (good readings only),
        // re-opened, then sorted in memory.
        Vari.KeySwitcher = true;
        r = aElecreIIExecute(tSeqSender::Action);
        if (!r.Written) {
            Vari.FileName = fileBefore;
            return r;
        }
        reopenWritten(m, r.FileName, m.Switcher1);
        if (Vari.Status != 2)
            return r; // the re-open told what failed
        sortShown(m);
    } else {
        SortedState before;
        before.FileName = fileBefore;
        Vari.KeySwitcher = true;
        sortShown(m);
        Vari.KeySwitcher = false;
        // The sorted quadripoles of the good readings, numbered without gaps.
        const std::vector<tDispositif> good = goodQuadripoles();
        if (good.empty()) {
            before.restore();
            prompter().message("No quadripoles with good readings to save.", Prompter::Warning);
            return r;
        }
        {
            tQuadro list(static_cast<long>(good.size()));
            for (std::size_t i = 0; i < good.size(); ++i)
                list[static_cast<long>(i) + 1] = good[i];
            tQuadroListScope scope(std::move(list));
            r = aElecreIIExecute(tSeqSender::Code);
        }
        if (!r.Written) {
            before.restore();
            return r;
        }
        Vari.FileName = r.FileName;
    }
    if (!writeSwitchBoxFiles(r.FileName))
        return r;
    reopenWritten(m, r.FileName, m.Switcher1);
    prompter().message("Files written:\r\n" + r.FileName + "\r\n" + SwiFileName(r.FileName) + "\r\n" +
                           SwDatFileName(r.FileName),
                       Prompter::Information);
    return r;
}

} // namespace

void Switcher1Click(TMain &m)
{
    if (Vari.Status != 2)
        return;
    runSequenceWriter(m, [&m] { return switcherRun(m); });
}

void ClearElectrodesClick(TMain &m)
{
    if (Vari.Status != 2)
        return;
    mainwindow::runGuarded(&m, [] { ClearElectrodes(); });
}

void connectSwitchBoxCommands(TMain &m)
{
    TMain *pm = &m;
    if (m.Switcher1) {
        QObject::connect(m.Switcher1, &QAction::triggered, pm, [pm] { Switcher1Click(*pm); });
        TMain::markAvailable(m.Switcher1);
        setActionHint(m.Switcher1, "Switcher COMx64 formats");
    }
    if (m.ClearElectrodes) {
        QObject::connect(m.ClearElectrodes, &QAction::triggered, pm, [pm] { ClearElectrodesClick(*pm); });
        TMain::markAvailable(m.ClearElectrodes);
        setActionHint(m.ClearElectrodes, "Remove unused electrodes");
    }
}
