#include "sequences/syscal_writer.h"

#include <sys/stat.h>

#include <string_view>
#include <vector>

#include "datamodel/Derive.h"
#include "datamodel/Notify.h"
#include "datamodel/Merge.h"
#include "datamodel/SyscalRecords.h"
#include "platform/BinaryIO.h"
#include "platform/Prompter.h"
#include "platform/RangeError.h"
#include "platform/SafeWrite.h"
#include "platform/TextEncoding.h"
#include "sequences/SaveDialog.h"

namespace {

bool isSequenceDoc() { return Vari.Sign.TypeDoc == syscal::TypeDocSequence; }

// The quadripole as its reciprocal: current and potential dipoles exchanged.
tDispositif SaveReciprocal(const tDispositif &d)
{
    tDispositif r = d;
    r.eA = d.eM;
    r.eB = d.eN;
    r.eM = d.eA;
    r.eN = d.eB;
    return r;
}

std::string upper(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string tooMany(const char *what, long n)
{
    return std::string("The Syscal file cannot hold ") + std::to_string(n) + " " + what + " (at most " +
           std::to_string(SyscalCountMax) + ")";
}

} // namespace

std::string BackupName(const std::string &fileName)
{
    const std::string ext = ExtractFileExt(fileName);
    if (ext.size() < 2)
        throw RangeError("No backup name for \"" + fileName + "\": its extension has no character after the dot");
    std::string e = ext;
    e[1] = '~';
    return ChangeFileExt(fileName, e);
}

bool SyscalBytes(tSeqSender sender, float shift, std::vector<std::uint8_t> &out, std::string &error)
{
    const bool withSender = sender != tSeqSender::Code;
    const bool sequence = isSequenceDoc();
    const long L = Vari.nFiles;
    const long first = L >= 1 ? Vari.DataList[L].nData1 : 1;
    const long last = L >= 1 ? Vari.DataList[L].NdataLst : 0;

    // What goes into the file: quadripole records (by reading or all) and,
    // for data, reading records.
    std::vector<const tDispositif *> quads;
    std::vector<tViePP> vie;
    if (Vari.Config.nElectrod < 0 || Vari.nEl_all > SyscalCountMax) {
        error = tooMany("electrodes", std::max<long>(Vari.nEl_all, Vari.Config.nElectrod));
        return false;
    }
    if (sequence && withSender) {
        for (long n = first; n <= last; ++n)
            if (!IsBadValue(n))
                quads.push_back(&Vari.Quadro[Vari.Data[n].nDatai]);
    } else if (sequence) {
        const long nq = Vari.Config.nQuadripole;
        for (long q = 1; q <= nq; ++q)
            quads.push_back(&Vari.Quadro[q]);
    } else {
        // Data: the quadripoles and readings held, one reading record each
        // (a file read short holds fewer than its header said).
        long n = std::max<long>(Vari.Config.nQuadripole, 0);
        n = std::min<long>({n, static_cast<long>(Vari.Quadro.size()), static_cast<long>(Vari.viePP.size()),
                            last - first + 1});
        for (long i = 1; i <= n; ++i) {
            quads.push_back(&Vari.Quadro[i]);
            tViePP v = Vari.viePP[i];
            v.err = Vari.Data[first + i - 1].er;
            vie.push_back(v);
        }
    }

    // The configuration record counts the quadripoles in 16 bits.
    if (static_cast<long>(quads.size()) > SyscalCountMax) {
        error = tooMany("quadripoles", static_cast<long>(quads.size()));
        return false;
    }
    tConfig c = Vari.Config;
    c.nQuadripole = static_cast<std::int32_t>(quads.size());
    BinaryWriter w;
    syscal::writeSign(w, Vari.Sign);
    syscal::writeConfig(w, c);
    for (long i = 1; i <= c.nElectrod; ++i) {
        tElectrode e = Vari.Electrode[i];
        e.x += shift;
        syscal::writeElectrode(w, e);
    }
    for (const tDispositif *d : quads)
        syscal::writeQuadro(w, Vari.KeySaveReciprocal ? SaveReciprocal(*d) : *d);
    for (const tViePP &v : vie)
        syscal::writeViePP(w, v);
    out = w.data();
    return true;
}

tSeqWriteResult SaveSBClick(tSeqSender sender, bool deferShift)
{
    tSeqWriteResult res;
    if (Vari.Status < 2 || Vari.ReadOnly)
        return res;
    const bool withSender = sender != tSeqSender::Code;
    if (withSender && Vari.nFiles > 1)
        selectLastSubset();
    const bool sequence = Vari.Status == 2 || isSequenceDoc();

    std::string name = Vari.FileName;
    if (sequence) {
        SaveDialogKeep keep;
        const auto chosen = executeSaveDialog3("Save SysCal SEQ file", ChangeFileExt(Vari.FileName, ".seq"), "SEQ",
                                               "SysCal Sequence files|*.seq");
        if (!chosen)
            return res;
        name = *chosen;
    }

    // The bytes first: a refusal touches no file.
    // A sequence is written with the document type 768, which it keeps once
    // the file is written.
    // Its title (the name without extension, upper-cased) is in the file
    // too; both stay only once the file is written.
    struct HeaderKeep
    {
        std::uint16_t typeDoc = Vari.Sign.TypeDoc;
        tTitre titre = Vari.Config.titre;
        bool done = false;
        ~HeaderKeep()
        {
            if (!done) {
                Vari.Sign.TypeDoc = typeDoc;
                Vari.Config.titre = titre;
            }
        }
    } header;
    if (sequence) {
        Vari.Sign.TypeDoc = syscal::TypeDocSequence;
        std::string dir, base, ext;
        FSplit(name, dir, base, ext);
        const std::string full = base + ext;
        const std::size_t cut = ext.empty() ? std::string::npos : full.find(ext);
        res.Title = upper(full.substr(0, cut));
        setTitre(res.Title);
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    {
        XYExchangeScope xy(Vari.Key_XY_exch);
        if (!SyscalBytes(sender, xy.exchanged() ? 0.0f : Vari.ShiftX, bytes, error)) {
            prompter().message(error, Prompter::Error);
            return {};
        }
    }

    // The new file is written completely beside the old one first; only
    // once it is in place does the old file become the backup (an old
    // backup replaced in the same step). A failure on the way leaves the
    // file and its backup as they were and throws safewrite::WriteError,
    // which says so.
    {
        safewrite::Pending file(name);   // a folder of that name is refused here
        const std::string backup = file.targetExisted() ? BackupName(name) : std::string();
        file.write(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
        // A folder of the backup's name is never removed: no backup then.
        struct stat st{};
        if (file.targetExisted() && ::lstat(backup.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            prompter().message("It is impossibe to create backup file", Prompter::Error);
            file.place();
        } else {
            file.placeWithBackup(backup);
        }
    }
    header.done = true;

    if (sequence) {
        Vari.FileName = name;
        if (withSender && !Vari.FileList.empty())
            Vari.FileList.back() = loadItemText(name);
    }
    res.Written = true;
    res.FileName = name;
    views().setModified(false);
    if (!deferShift)
        res.ShiftApplied = commitShift();
    views().headerRefresh();
    return res;
}
