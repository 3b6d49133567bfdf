/*
 * Holds the writers' shared state and checks, all read from Vari. GetDataNumbers maps each
 * quadripole number of the last load to the reading that carries it. startSequenceWriter decides
 * from the sender and Status whether a writer may go on, and makes the last subset active first.
 * commitShift passes straight to Res2dApplyShift.
 */
#include "sequences/SeqCommon.h"

#include "datamodel/Derive.h"
#include "datamodel/Edits.h"
#include "platform/Prompter.h"

Arr1<std::int32_t> DataNumbers;
std::int32_t nQuadroAll = 0;

// With nFiles 5 and nLastFiles 2 the last load is subsets 4 and 5, so F is 4.
long firstOfLastLoad() { return static_cast<long>(Vari.nFiles) + 1 - Vari.nLastFiles; }

void GetDataNumbers()
{
    if (DataNumbers.size() != static_cast<std::size_t>(nMax))
        DataNumbers.resize(nMax);
    const long F = firstOfLastLoad(), L = Vari.nFiles;
    nQuadroAll = 0;
    // With no subsets or inconsistent counts, nQuadroAll stays 0 and DataNumbers keeps its old
    // contents.
    if (L < 1 || F < 1 || F > L)
        return;
    const long first = Vari.DataList[F].nData1, last = Vari.DataList[L].NdataLst;
    // The last load's readings run from first to last inclusive: readings 101..160 give 60.
    nQuadroAll = static_cast<std::int32_t>(last - first + 1);
    if (nQuadroAll < 0)
        nQuadroAll = 0;
    for (long q = 1; q <= nQuadroAll; ++q)
        DataNumbers[q] = 0;
    // When two readings carry the same quadripole number, the later reading wins.
    for (long n = first; n <= last; ++n)
        DataNumbers[Vari.Data[n].nDatai] = static_cast<std::int32_t>(n);
    // Each number in 1..nQuadroAll that no reading carries shows its own error box.
    for (long q = 1; q <= nQuadroAll; ++q)
        if (DataNumbers[q] == 0)
            prompter().message("Error in Quadro Numbers.", Prompter::Error);
}

void selectLastSubset()
{
    // The active list index of the last subset is nFiles - 1 here; ListBoxChange runs only when
    // another subset is active.
    if (Vari.nFiles >= 1 && Vari.IndexList != static_cast<long>(Vari.nFiles) - 1)
        ListBoxChange(static_cast<long>(Vari.nFiles) - 1);
}

bool startSequenceWriter(tSeqSender sender)
{
    // Calls from code skip both the status check and the subset switch.
    if (sender == tSeqSender::Code)
        return true;
    // The main window's pole-dipole conversion writes the converted
    // quadripoles of measured data too.
    const bool measuredQuadripoles = sender == tSeqSender::MainWindow && Vari.Status > 2 && Vari.Status < 5;
    if (Vari.Status != 2 && !measuredQuadripoles)
        return false;
    // The switch happens only when earlier loads left subsets before the last load.
    if (Vari.nFiles > Vari.nLastFiles)
        selectLastSubset();
    return true;
}

bool commitShift() { return Res2dApplyShift(); }
