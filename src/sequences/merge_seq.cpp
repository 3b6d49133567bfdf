/*
 * Builds one merged sequence from the loaded readings, and saves the loaded sequence as its
 * reciprocal. MergeSEQClick swaps in a temporary Config, Quadro and electrode table under
 * MergeKeep, which puts them back when its block closes, on the early return or on an exception
 * alike. Only after that, and only when the file was written, does commitShift run on the restored
 * data set. ReciprocalKeep raises KeySaveReciprocal around exactly one writer call.
 */
#include "sequences/merge_seq.h"

#include <vector>

#include "datamodel/ArrayType.h"
#include "datamodel/Derive.h"
#include "datamodel/Notify.h"
#include "datamodel/SyscalRecords.h"
#include "platform/Prompter.h"
#include "sequences/electre_text_writer.h"
#include "sequences/syscal_writer.h"

namespace {

// What the merge changes for its time and puts back on every path.
struct MergeKeep
{
    tConfig config = Vari.Config;
    // Quadro is taken by move and the rest by copy; the merge refills Vari.Quadro itself at the
    // resize below, and the destructor moves this one back.
    tQuadro quadro = std::move(Vari.Quadro);
    tElectrod electrode = Vari.Electrode;
    Arr1<float> elAll = Vari.El_All;
    long nElAll = Vari.nEl_all;

    MergeKeep() = default;
    MergeKeep(const MergeKeep &) = delete;
    MergeKeep &operator=(const MergeKeep &) = delete;
    // Runs on every exit of the block, so the refusal return and a throwing writer still leave the
    // data set as it was.
    ~MergeKeep()
    {
        Vari.Config = config;
        Vari.Quadro = std::move(quadro);
        Vari.Electrode = std::move(electrode);
        Vari.El_All = std::move(elAll);
        Vari.nEl_all = nElAll;
    }
};

struct ReciprocalKeep
{
    ReciprocalKeep() { Vari.KeySaveReciprocal = true; }
    ~ReciprocalKeep() { Vari.KeySaveReciprocal = false; }
    ReciprocalKeep(const ReciprocalKeep &) = delete;
    ReciprocalKeep &operator=(const ReciprocalKeep &) = delete;
};

} // namespace

tSeqWriteResult MergeSEQClick(bool txt, const std::string &folder)
{
    tSeqWriteResult res;
    {
        MergeKeep keep;
        Vari.Sign.TypeDoc = syscal::TypeDocSequence;
        std::string dir = folder;
        // Adds a separator only when one is missing: "out" gives "out/merged.seq", while an empty
        // folder gives plain "merged.seq".
        if (!dir.empty() && dir.back() != '/' && dir.back() != '\\')
            dir += '/';
        Vari.FileName = dir + "merged.seq";
        setTitre("merged");

        // One electrode line over the sorted positions, unless the table
        // already holds every position.
        bool rebuild = Vari.Config.nElectrod < Vari.nEl_all;
        // Rebuilds when some position in El_All has no electrode at that x. With electrodes at 0,
        // 5 and 10 and El_All {0, 5, 10}, the table is kept, and El_All is rewritten from it.
        for (long i = 1; i <= Vari.nEl_all && !rebuild; ++i) {
            bool found = false;
            for (long e = 1; e <= Vari.Config.nElectrod && !found; ++e)
                found = Vari.El_All[i] == Vari.Electrode[e].x;
            rebuild = !found;
        }
        if (rebuild) {
            Vari.Config.nElectrod = static_cast<std::int16_t>(Vari.nEl_all);
            for (long i = 1; i <= Vari.nEl_all; ++i) {
                tElectrode &e = Vari.Electrode[i];
                e = tElectrode();
                e.numb = static_cast<std::int16_t>(i);
                e.x = Vari.El_All[i];
            }
        } else {
            Vari.nEl_all = Vari.Config.nElectrod;
            for (long i = 1; i <= Vari.nEl_all; ++i)
                Vari.El_All[i] = Vari.Electrode[i].x;
        }

        // The quadripoles: what qualifies, counted as it is made.
        std::vector<tDispositif> made;
        bool unmatched = false;
        for (long n = 1; n <= Vari.Ndata; ++n) {
            const tData1 &r = Vari.Data[n];
            // Bad readings and readings marked as repeats of an earlier subset add no quadripole.
            if (IsBadValue(n) || r.er == erRepeat)
                continue;
            tDispositif d;
            d.KeyK = 1;
            d.K = r.Rho_A;
            d.eA = static_cast<std::int16_t>(GetNel(r.xA));
            d.eM = static_cast<std::int16_t>(GetNel(r.xM));
            // A B at the same position as A is stored as 0, a single current electrode; N against
            // M likewise.
            d.eB = static_cast<std::int16_t>(r.xB == r.xA ? 0 : GetNel(r.xB));
            d.eN = static_cast<std::int16_t>(r.xN == r.xM ? 0 : GetNel(r.xN));
            // An electrode not found on the line gives 0; one message is shown after the loop, and
            // such quadripoles are still written.
            if (d.eA == 0 || d.eM == 0)
                unmatched = true;
            made.push_back(d);
        }
        if (unmatched)
            prompter().message("Error by making Quadro", Prompter::Error);
        // The Syscal file counts its quadripoles in 16 bits; the Electre II
        // text has no such limit.
        if (!txt && static_cast<long>(made.size()) > SyscalCountMax) {
            prompter().message("The merged sequence cannot hold " + std::to_string(made.size()) +
                                   " quadripoles (at most " + std::to_string(SyscalCountMax) + ")",
                               Prompter::Error);
            // Returns before anything is written; MergeKeep restores the state and no shift is
            // committed.
            return res;
        }
        Vari.Config.nQuadripole = static_cast<std::int32_t>(made.size());
        Vari.Quadro.resize(static_cast<long>(made.size()));
        for (std::size_t i = 0; i < made.size(); ++i)
            Vari.Quadro[static_cast<long>(i) + 1] = made[i];

        res = txt ? aElecreIIExecute(tSeqSender::Code, true) : SaveSBClick(tSeqSender::Code, true);
    }
    // The shift goes into the loaded data set, electrode table included.
    if (res.Written)
        res.ShiftApplied = commitShift();
    // The title set for the merge is not reported back to the caller.
    res.Title.clear();
    views().headerRefresh();
    return res;
}

tSeqWriteResult Electre1Click()
{
    ReciprocalKeep keep;
    return SaveSBClick(tSeqSender::Reciprocal);
}

tSeqWriteResult ElecreIIClick()
{
    ReciprocalKeep keep;
    return aElecreIIExecute(tSeqSender::Reciprocal);
}
