/*
 * Holds the open dialog's table of readers and the functions built on it: lookup by filter index,
 * the pattern and filter text the dialog shows, and the guarded call of a reader. runReader
 * installs the request's prompter for the call, records the input file through tapInputFiles, and
 * runs the reader inside guardedRead. guardedRead turns a thrown refusal or other std::exception
 * into an error box and empties the data set. Only the non-refusal errors are counted in the
 * shared readFaults record.
 */
#include "import/Readers.h"

#include <optional>

#include "datamodel/Vari.h"
#include "import/abem_amp.h"
#include "import/abem_org.h"
#include "import/abem_txt.h"
#include "import/abem_xml.h"
#include "import/electre_text.h"
#include "import/geosoft_data.h"
#include "import/prosys_text.h"
#include "import/res2dinv_data.h"
#include "import/scala48.h"
#include "import/sens2dinv_data.h"
#include "import/syscal_binary.h"
#include "import/zz_inp.h"
#include "platform/InputTap.h"
#include "platform/Prompter.h"

namespace {

// The order must follow the filter indexes, because openEntry maps index i to element i-1; each
// entry's first field is therefore its position plus one.
const std::array<tOpenEntry, nOpenEntries> kEntries = {{
    {iSyscalData, "Syscal data", "*.0*; *.mod", nullptr, tReadPath::Syscal, ReadFile},
    {iSyscalSeq, "Syscal sequences", "*.seq", nullptr, tReadPath::Syscal, ReadFile},
    {iSens2DInv, "Sens2Dinv", "*.ars;*.imp;*.ui", "Read SensInv2D format", tReadPath::Reader, OpenSens2dInvFile},
    {iRes2dInv, "Res2dInv format", "*.dat; *.inv", "Read Res2Dinv format", tReadPath::Reader, OpenRes2dInvFile},
    {iDataEra, "ABEM data (AMP format)", "*.amp", "Read AMP file (ABEM) data", tReadPath::Reader, ReadFile_AMP},
    {iSeqEra, "ABEM protocol (ORG)", "*.org;*.up;*.dwn", "Read ERA-MAX protocol", tReadPath::Reader, ReadFile_ORG},
    {iDataProsys, "Data from Prosys (Vavu Zizedavazev)", "*.txt;*.csv", "Read SysCal ProSys TXT format", tReadPath::Reader,
     ReadFile_Prosys},
    {iSeqElectreII, "SEQ from Electre II (Vavu Zizedavazev)", "*.txt", "Read ElectreII sequence in TXT format",
     tReadPath::Reader, ReadFile_TXTSEQ},
    {iDataSyscalPro, "Data from Syscal-Pro  (Prosys) ", "*.txt;*.csv", "Read SysCal ProSys TXT format", tReadPath::Reader,
     ReadFile_SyscalPro},
    {iDataGeosoft, "Data in Geosoft IPDATA format", "*.dat", "Read Geosoft IP data", tReadPath::Reader,
     ReadFile_Geosoft},
    {iDataABEM, "Data from ABEM (txt)", "*.txt", "Read ABEM TXT format", tReadPath::Reader, ReadFile_TXTABEM},
    {iProtocolABEM, "Protocol from ABEM (XML)", "*.xml", "Read ABEM XML protocol", tReadPath::Reader,
     ReadFile_XMLABEM},
    {iZZres, "ZZ resistivity Imaging", "*.inp", "Read ZZ INP format", tReadPath::Reader, ReadFile_ZZ},
    {is2d, "Scala48 protocol", "*.s2d", "Read Siber 48 protocol", tReadPath::Reader, ReadFile_s2d},
    {id2d, "Scala48 data", "*.d2d", "Read Siber 48 data", tReadPath::Reader, ReadFile_d2d},
}};

// Applies Str_Real to a copy and returns it; openFilterText uses it on each pattern piece and on
// the entry text.
std::string trimmed(std::string s)
{
    Str_Real(s);
    return s;
}

} // namespace

const std::array<tOpenEntry, nOpenEntries> &openEntries() { return kEntries; }

const tOpenEntry &openEntry(int index)
{
    // An index outside 1..15, such as 0 or 16, falls back to the first entry instead of failing.
    return index >= 1 && index <= nOpenEntries ? kEntries[static_cast<std::size_t>(index - 1)] : kEntries[0];
}

std::string openEntryPattern(const tOpenEntry &e, const std::string &res2dInvExt)
{
    // For example, with res2dInvExt ".dat" this gives "*.dat; *.inv".
    if (e.index == iRes2dInv)
        return "*" + res2dInvExt + "; *.inv";
    return e.pattern;
}

std::string openFilterText(const tOpenEntry &e, const std::string &res2dInvExt)
{
    const std::string pattern = openEntryPattern(e, res2dInvExt);
    std::string parts;
    std::size_t from = 0;
    // The loop runs while from <= size so the piece after the last ';' is handled too; find then
    // gives npos, to becomes size, and from = size + 1 ends the loop. Trace: "*.txt;*.csv" yields
    // "*.txt" and "*.csv", so the text ends in "(*.txt *.csv)".
    while (from <= pattern.size()) {
        std::size_t to = pattern.find(';', from);
        if (to == std::string::npos)
            to = pattern.size();
        const std::string p = trimmed(pattern.substr(from, to - from));
        // Empty pieces, from ";;", a trailing ';' or an empty pattern, are skipped so the list
        // gets no doubled spaces.
        if (!p.empty())
            parts += (parts.empty() ? "" : " ") + p;
        from = to + 1;
    }
    return trimmed(e.text) + " (" + parts + ")";
}

std::string readerNotAvailableText(const tOpenEntry &e)
{
    return "Reading \"" + std::string(e.text) + "\" files is not available in this version";
}

void refuseRead(const std::string &message) { throw tReadRefused(message); }

tReadFaults &readFaults()
{
    // A function-local static: one tally for the whole program, created on first use and never
    // reset here.
    static tReadFaults faults;
    return faults;
}

bool guardedRead(const std::function<void()> &body)
{
    try {
        body();
        return true;
    } catch (const tReadRefused &e) {
        const std::string text = e.what();
        if (!text.empty())
            prompter().message(text, Prompter::Error);
    } catch (const std::exception &e) {
        const std::string text = e.what();
        ++readFaults().count;
        readFaults().last = text;
        if (!text.empty())
            prompter().message(text, Prompter::Error);
    }
    // Reached only after one of the catches, so every failed read leaves Data empty, Ndata 0 and
    // Status 0.
    Vari.Data.clear();
    Vari.Ndata = 0;
    Vari.Status = 0;
    return false;
}

bool runReader(const tOpenEntry &e, const tReadRequest &req)
{
    // With no reader there is no prompter scope and no tap; the caller just gets false.
    if (!e.reader)
        return false;
    // Held in an optional so the scope exists only when the request names a prompter; it lasts
    // until runReader returns, covering the reader's messages and guardedRead's error box.
    std::optional<PrompterScope> scope;
    if (req.prompter)
        scope.emplace(req.prompter);
    // The tap key is "open" plus the filter index, for example "open5".
    tapInputFiles("open" + std::to_string(e.index), {req.fileName});
    bool ok = false;
    // guardedRead's true means only that no exception escaped; ok carries the reader's own answer,
    // and both must hold for success.
    if (!guardedRead([&] { ok = e.reader(req); }))
        return false;
    return ok;
}
