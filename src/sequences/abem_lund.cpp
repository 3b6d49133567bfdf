/*
 * Writes the ABEM Lund files from the readings of the last load. Abem_orgExecute first checks that
 * each reading's quadripole number is in Quadro, then asks for the file name, then asks the
 * installed asker for spread, channels and UP/DWN. The ORG text and, when chosen, the UP and DWN
 * texts are built with TextWriter and put into one safewrite::FileSet that is committed together.
 * On the way it changes Quadro (A/B exchange, KeyK), Vari.nChannel and ShortLongChoice.
 */
#include "sequences/abem_lund.h"

#include <set>

#include "datamodel/Derive.h"
#include "platform/SafeWrite.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "sequences/SaveDialog.h"

// The 0-based table is copied into the 1-based FArr, so Keys[i] is the code of array code i.
const FArr<std::uint8_t, 1, 11> Keys = [] {
    FArr<std::uint8_t, 1, 11> k;
    const std::uint8_t v[11] = {4, 10, 1, 6, 6, 5, 2, 2, 15, 15, 15};
    for (long i = 1; i <= 11; ++i)
        k[i] = v[i - 1];
    return k;
}();

const std::array<const char *, 8> ShortLongSpreads = {"Short32", "Long32", "2x21", "4x21",
                                                      "2x21RemoteC2", "4x21RemoteC2", "2x32", "4x16"};
const std::array<int, 5> ShortLongChannels = {1, 4, 8, 10, 12};

tShortLong ShortLongChoice;

namespace {
tShortLongAsker shortLongAsker;

// Right-aligns in two characters: 7 gives " 7", 12 gives "12", and 123 stays "123".
std::string pad2(long v)
{
    std::string s = std::to_string(v);
    return s.size() < 2 ? std::string(2 - s.size(), ' ') + s : s;
}
} // namespace

void setShortLongAsker(tShortLongAsker asker) { shortLongAsker = std::move(asker); }

int channelItem(int nChannel)
{
    for (std::size_t i = 0; i < ShortLongChannels.size(); ++i)
        if (ShortLongChannels[i] == nChannel)
            return static_cast<int>(i);
    // A count not in the list, such as 6, falls back to item 0 (one channel).
    return 0;
}

int AbemCode()
{
    int code = Keys[Vari.KeyArray];
    if (Vari.nFiles > 1) {
        // This changes the active subset before the subset codes are read.
        selectLastSubset();
        std::set<int> codes;
        for (long k = 1; k <= Vari.nFiles; ++k)
            codes.insert(Keys[Vari.DataList[k].KeyArray1]);
        // Codes 10, 15, 10 make the set {10, 15} and give 15; a single distinct code is taken from
        // subset 1; any other mix gives 11.
        if (codes == std::set<int>{10, 15})
            code = 15;
        else if (codes.size() == 1)
            code = Keys[Vari.DataList[1].KeyArray1];
        else
            code = 11;
    }
    return code;
}

long RollAlongShift(const std::string &spread, int nChannel, long nElectrod)
{
    // With 64 electrodes: "Short32" or any multi-channel count gives 32, "Long32" with one channel
    // gives 16.
    if (nChannel > 1 || (!spread.empty() && spread[0] == 'S'))
        return nElectrod / 2;
    return nElectrod / 4;
}

bool GoesUp(const tDispositif &d, long dx, long nElectrod)
{
    for (long e : {long(d.eA), long(d.eB), long(d.eM), long(d.eN)})
        if (e > 0 && e + dx > nElectrod)
            return true;
    return false;
}

bool GoesDown(const tDispositif &d, long dx)
{
    for (long e : {long(d.eA), long(d.eB), long(d.eM), long(d.eN)})
        if (e > 0 && e - dx < 1)
            return true;
    return false;
}

std::string AbemRecord(const tDispositif &d, int nChannel)
{
    // Electrodes 1, 2, 3, 4 with 4 channels give " 1  2  3  4 0 0 0 0 0 0".
    std::string s = pad2(d.eA) + " " + pad2(d.eB) + " " + pad2(d.eM) + " " + pad2(d.eN);
    for (int c = 1; c < nChannel; ++c)
        s += " 0 0";
    return s;
}

tSeqWriteResult Abem_orgExecute()
{
    tSeqWriteResult res;
    int code = AbemCode();
    {
        // Every reading of the last load must carry a loaded quadripole.
        const long F = firstOfLastLoad(), L = Vari.nFiles;
        bool ok = L >= 1 && F >= 1 && F <= L;
        // The loop stops at the first reading whose quadripole number is out of range, and is
        // skipped when the subset bounds are inconsistent.
        for (long n = ok ? Vari.DataList[F].nData1 : 1; ok && n <= Vari.DataList[L].NdataLst; ++n)
            ok = Vari.Quadro.inRange(Vari.Data[n].nDatai);
        if (!ok) {
            prompter().message("The loaded data hold no quadripoles for a Lund protocol", Prompter::Error);
            // The check fails before the dialog is shown, so no setting has changed yet.
            return res;
        }
    }

    // From here on, every return puts the dialog's settings back.
    SaveDialogKeep keep;
    const auto name = executeSaveDialog3("Save Lund protocol", ChangeFileExt(Vari.FileName, ".org"), "org",
                                           "ABEM org file|*.org");
    // On Cancel nothing in the data set has changed and Written stays false.
    if (!name)
        return res;

    const std::string line1Rest = std::string(" ") + Arrays[Vari.KeyArray];
    // The asker starts from the last choices, with the channel item taken from the current channel
    // count; without an asker they pass through unchanged.
    tShortLong choice = ShortLongChoice;
    choice.Channel = channelItem(Vari.nChannel);
    if (shortLongAsker)
        shortLongAsker(choice);
    ShortLongChoice = choice;
    // at() throws when the asker leaves an item index outside the lists.
    const int nChannel = ShortLongChannels.at(static_cast<std::size_t>(choice.Channel));
    Vari.nChannel = static_cast<std::uint8_t>(nChannel);
    const std::string spread = ShortLongSpreads.at(static_cast<std::size_t>(choice.Spread));
    // With several channels the spread line is "4X16.ADR" whatever spread was chosen.
    const std::string line2 = nChannel == 1 ? spread + ".adr" : std::string("4X16.ADR");

    const long F = firstOfLastLoad(), L = Vari.nFiles;
    const long first = Vari.DataList[F].nData1, last = Vari.DataList[L].NdataLst;

    // A single current electrode always stands in the A column.
    for (long n = first; n <= last; ++n)
        if (!IsBadValue(n)) {
            tDispositif &d = Vari.Quadro[Vari.Data[n].nDatai];
            // This exchange is made in the data set itself, before the files are built.
            if (d.eA == 0) {
                d.eA = d.eB;
                d.eB = 0;
            }
        }

    TextWriter org;
    org.line(std::to_string(code) + line1Rest);
    org.line(line2);
    // One channel leaves out bad readings; several channels write a record for every reading.
    if (nChannel == 1) {
        for (long n = first; n <= last; ++n)
            if (!IsBadValue(n))
                org.line(AbemRecord(Vari.Quadro[Vari.Data[n].nDatai], 1));
    } else {
        for (long n = first; n <= last; ++n)
            org.line(AbemRecord(Vari.Quadro[Vari.Data[n].nDatai], nChannel));
    }
    // The ORG file and its UP and DWN files are one set: written together,
    // put in place only when every one of them is complete.
    safewrite::FileSet set;
    set.add(*name, org.text());

    if (choice.SaveUpDwn) {
        const long nEl = Vari.Config.nElectrod;
        const long dx = RollAlongShift(spread, nChannel, nEl);
        TextWriter up, dwn;
        // The UP and DWN headers use the code of the active array (the last subset after
        // AbemCode), not the combined code of the ORG file.
        const std::string head1 = std::to_string(Keys[Vari.KeyArray]) + line1Rest;
        for (TextWriter *w : {&up, &dwn}) {
            w->line(head1);
            w->line(line2);
        }
        // The candidates: the quadripoles of the last subset, by its readings.
        const long s1 = Vari.DataList[L].nData1, s2 = Vari.DataList[L].NdataLst;
        for (long n = s1; n <= s2; ++n) {
            const tDispositif &d = Vari.Quadro[Vari.Data[n].nDatai];
            if (GoesUp(d, dx, nEl))
                up.line(AbemRecord(d, nChannel));
            if (GoesDown(d, dx))
                dwn.line(AbemRecord(d, nChannel));
        }
        set.add(ChangeFileExt(*name, ".up"), up.text());
        set.add(ChangeFileExt(*name, ".dwn"), dwn.text());
    }
    set.commit();
    // KeyK is set only after commit returns.
    if (nChannel > 1)
        for (long n = first; n <= last; ++n)
            Vari.Quadro[Vari.Data[n].nDatai].KeyK = 1;
    res.Written = true;
    res.FileName = *name;
    return res;
}
