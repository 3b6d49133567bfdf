/*
 * Implements "Switcher" and "Clear electrodes" on the loaded data set. switcherRun first refuses,
 * through SwitchBoxRefusal, electrodes that make no switch-box line. It then takes one of two
 * paths: save through aElecreIIExecute, re-open and sort; or sort in memory, keep the good
 * quadripoles and save them through a scoped quadripole list. SortedState snapshots what the
 * in-memory sort changes, so that Cancel or an empty result can put it back. Both paths end by
 * writing the switch-box files beside the saved file, re-opening it and listing the three files in
 * one message.
 */
#include "sequences/ui/SwitchBoxCommands.h"

#include <QAction>
#include <QWidget>

#include <vector>

#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "platform/Prompter.h"
#include "sequences/SaveDialog.h"
#include "sequences/electre_text_writer.h"
#include "sequences/quadro_sort.h"
#include "sequences/switch_box.h"
#include "sequences/ui/OptimizeForm.h"
#include "ui/GuiCommon.h"
#include "ui/MainLink.h"
#include "ui/WriterCommand.h"

namespace {

// The switch-box sort in memory, with the sort window shown while it runs
// and freed however the sort ends.
void sortShown(MainLink &m)
{
    // The form lives on the stack, so it is destroyed on return or on an exception thrown by Sort.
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
        // numbers[i] holds the nDatai of reading i + 1. The count is bounded by both Ndata and the
        // size of Data.
        for (long n = 1; n <= std::min<long>(Vari.Ndata, static_cast<long>(Vari.Data.size())); ++n)
            numbers.push_back(Vari.Data[n].nDatai);
    }
    void restore()
    {
        Vari.Quadro = Quadro;
        // Only as many readings as were saved are written back.
        for (std::size_t i = 0; i < numbers.size(); ++i)
            Vari.Data[static_cast<long>(i) + 1].nDatai = numbers[i];
        Vari.FileName = FileName;
    }
};

tSeqWriteResult switcherRun(MainLink &m)
{
    // The electrodes are checked first: a sequence that makes no switch-box
    // line is refused before anything is sorted or written.
    const bool forward = Vari.KeyArray == 4 && Vari.nFiles == 1;
    // The forward flag picks the x's that are checked, so the check matches the path that will
    // write the files.
    const std::string refusal = SwitchBoxRefusal(switcherXs(forward));
    if (!refusal.empty()) {
        prompter().messageUtf8(refusal, Prompter::Warning);
        return {};
    }
    const std::string fileBefore = Vari.FileName;
    Vari.KeySwitcher2 = true;
    // Both paths write under the ".txt" name. fileBefore lets the failure paths put the old name
    // back.
    Vari.FileName = ChangeFileExt(Vari.FileName, ".txt");
    tSeqWriteResult r;
    if (forward) {
        // Forward pole-dipole: saved as it stands (good readings only),
        // re-opened, then sorted in memory.
        Vari.KeySwitcher = true;
        r = aElecreIIExecute(tSeqSender::Action);
        // On the forward path nothing is sorted before this save, so restoring the file name is
        // enough.
        if (!r.Written) {
            Vari.FileName = fileBefore;
            return r;
        }
        m.reopenWritten(r.FileName, iSeqElectreII, m.Switcher1);
        if (Vari.Status != 2)
            return r; // the re-open told what failed
        sortShown(m);
    } else {
        SortedState before;
        // The snapshot took Vari.FileName after it was changed to ".txt", so the name is replaced
        // with fileBefore; restore() then brings back the name the user had.
        before.FileName = fileBefore;
        Vari.KeySwitcher = true;
        sortShown(m);
        Vari.KeySwitcher = false;
        // The sorted quadripoles of the good readings, numbered without gaps.
        const std::vector<tDispositif> good = goodQuadripoles();
        // When every reading is bad, the sort is undone and nothing is written.
        if (good.empty()) {
            before.restore();
            prompter().message("No quadripoles with good readings to save.", Prompter::Warning);
            return r;
        }
        {
            tQuadro list(static_cast<long>(good.size()));
            for (std::size_t i = 0; i < good.size(); ++i)
                list[static_cast<long>(i) + 1] = good[i];
            // The scope holds the good-only list during the write, and the braces end it right
            // after aElecreIIExecute.
            tQuadroListScope scope(std::move(list));
            r = aElecreIIExecute(tSeqSender::Code);
        }
        if (!r.Written) {
            before.restore();
            return r;
        }
        Vari.FileName = r.FileName;
    }
    // When the switch-box files fail, nothing is re-opened and no list is shown.
    if (!writeSwitchBoxFiles(r.FileName))
        return r;
    m.reopenWritten(r.FileName, iSeqElectreII, m.Switcher1);
    prompter().message("Files written:\r\n" + r.FileName + "\r\n" + SwiFileName(r.FileName) + "\r\n" +
                           SwDatFileName(r.FileName),
                       Prompter::Information);
    return r;
}

} // namespace

void Switcher1Click(MainLink &m)
{
    if (Vari.Status != 2)
        return;
    runSequenceWriter(m, [&m] { return switcherRun(m); });
}

void ClearElectrodesClick(MainLink &m)
{
    if (Vari.Status != 2)
        return;
    // runGuarded runs ClearElectrodes with the main widget as the parent for anything it reports.
    gui::runGuarded(&m.widget(), [] { ClearElectrodes(); });
}

void connectSwitchBoxCommands(MainLink &m)
{
    MainLink *pm = &m;
    if (m.Switcher1) {
        QObject::connect(m.Switcher1, &QAction::triggered, &pm->widget(), [pm] { Switcher1Click(*pm); });
        MainLink::markAvailable(m.Switcher1);
        setActionHint(m.Switcher1, "Switcher COMx64 formats");
    }
    if (m.ClearElectrodes) {
        QObject::connect(m.ClearElectrodes, &QAction::triggered, &pm->widget(), [pm] { ClearElectrodesClick(*pm); });
        MainLink::markAvailable(m.ClearElectrodes);
        setActionHint(m.ClearElectrodes, "Remove unused electrodes");
    }
}
