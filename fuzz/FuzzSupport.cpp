#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <QCoreApplication>

#include "datamodel/Derive.h"
#include "datamodel/FiniteCheck.h"
#include "datamodel/IPwindows.h"
#include "datamodel/Vari.h"
#include "import/Load.h"
#include "import/Readers.h"
#include "datamodel/SyscalRecords.h"
#include "platform/MappedFile.h"

namespace fuzz {

namespace fs = std::filesystem;

// ------------------------------------------------------------ the files

std::vector<std::string> splitFiles(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::string sep = FileSeparator;
    std::vector<std::string> out;
    std::size_t from = 0, lineStart = 0;
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        const std::size_t next = lineEnd == std::string::npos ? text.size() + 1 : lineEnd + 1;
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        std::size_t contentEnd = lineEnd;
        if (contentEnd > lineStart && text[contentEnd - 1] == '\r')
            --contentEnd;
        if (text.compare(lineStart, contentEnd - lineStart, sep) == 0 && contentEnd - lineStart == sep.size()) {
            // The line end before the separator belongs to it.
            std::size_t end = lineStart;
            if (end > from && text[end - 1] == '\n')
                --end;
            if (end > from && text[end - 1] == '\r')
                --end;
            out.push_back(text.substr(from, end - from));
            from = std::min(next, text.size());
        }
        lineStart = next;
    }
    out.push_back(text.substr(from));
    return out;
}

std::string joinFiles(const std::vector<std::string> &files)
{
    std::string out;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i > 0)
            out += std::string("\n") + FileSeparator + "\n";
        out += files[i];
    }
    return out;
}

// ------------------------------------------------------------ the prompter

BytePrompter::BytePrompter(const std::uint8_t *data, std::size_t size) : data_(data), size_(size)
{
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 1099511628211ull;
    hash_ = h;
}

std::uint8_t BytePrompter::next()
{
    // The hash first, so that a small change of the file changes the
    // answers, then the input's bytes from its end backwards.
    std::uint8_t b;
    if (at_ < 8)
        b = static_cast<std::uint8_t>(hash_ >> (8 * at_));
    else if (size_ > 0)
        b = data_[size_ - 1 - (at_ - 8) % size_];
    else
        b = 0;
    ++at_;
    return b;
}

void BytePrompter::message(const std::string &text, Kind)
{
    ++messages;
    shown.push_back(text);
}

int BytePrompter::question(const std::string &text, int buttons, Kind)
{
    ++questions;
    shown.push_back(text);
    std::vector<int> offered;
    for (int b = 1; b <= NoToAll; b <<= 1)
        if (buttons & b)
            offered.push_back(b);
    if (offered.empty())
        return Ok;
    const int a = offered[next() % offered.size()];
    if (a == Cancel || a == Abort || a == No || a == NoToAll)
        stopped = true;
    return a;
}

std::optional<std::string> BytePrompter::chooseFile(const std::string &title, const std::string &, bool,
                                                    const std::string &)
{
    ++questions;
    shown.push_back(title);
    // Mostly the next file of the input; now and then Cancel.
    if (offered.empty() || next() % 8 == 0) {
        stopped = true;
        return std::nullopt;
    }
    std::string f = offered.front();
    offered.erase(offered.begin());
    return f;
}

bool BytePrompter::pickNumber(const std::string &caption, int &n, int lo, int hi, int step)
{
    ++questions;
    shown.push_back(caption);
    const std::uint8_t b = next();
    if (b % 8 == 0) {
        stopped = true;
        return false;
    }
    if (b % 8 == 1)
        return true; // the number offered
    // A number the picker's arrows reach: lo and its steps up to hi.
    const long by = step > 0 ? step : 1;
    const long span = (static_cast<long>(hi) - lo) / by + 1;
    if (span <= 0)
        return true;
    const long r = (static_cast<long>(next()) << 8 | next()) % span;
    n = static_cast<int>(lo + r * by);
    return true;
}

// ------------------------------------------------------------ scratch folder

namespace {
std::string scratch;
std::string context; // what the reader left, for the report of a violation
}

const std::string &scratchDir() { return scratch; }

std::string writeFile(const std::string &name, const std::string &bytes)
{
    const std::string path = scratch + "/" + name;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (!f)
        fail("cannot write the input file " + path);
    return path;
}

void setUp(const std::string &exeDir)
{
    Vari.PathToExe = exeDir;
    // Files a reader would map come from the heap, sized to their bytes.
    MappedFile::setHeapCopies(true);
    if (scratch.empty()) {
        // In memory where the system has such a folder: every input is written.
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        scratch = (base / ("tolvane_fuzz_" + std::to_string(::getpid()))).string();
        fs::create_directories(scratch);
    }
}

void initializeFuzzer(int *argc, char ***argv)
{
    // Kept to the end of the process and never destroyed: its destruction
    // after libFuzzer's exit would outlive the arguments it was given.
    static QCoreApplication *app = new QCoreApplication(*argc, *argv);
    (void)app;
    const std::string dir = QCoreApplication::applicationDirPath().toStdString();
    if (!fs::exists(dir + "/tolvane.bin")) {
        std::fprintf(stderr, "tolvane.bin is missing beside the harness (%s)\n", dir.c_str());
        std::abort();
    }
    setUp(dir);
    resetAll();
    // The scratch folder goes with the process.
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(scratch, ec);
    });
}

// ------------------------------------------------------------ failures

void fail(const std::string &what, const BytePrompter *p)
{
    std::string text = what;
    if (!context.empty())
        text += "\n" + context;
    if (p) {
        text += "\nshown:";
        for (const std::string &s : p->shown)
            text += "\n  [" + s + "]";
    }
#ifdef TOLVANE_FUZZ_REPLAY
    context.clear();
    throw Violation{text};
#else
    std::fprintf(stderr, "\n==== tolvane harness: %s\n", text.c_str());
    std::abort();
#endif
}

// ------------------------------------------------------------ checks

void checkConsistent(const BytePrompter &p)
{
    const tVariState &v = Vari;
    const long n = v.Ndata;
    expect(n >= 1 && n <= nMax, "reading count " + std::to_string(n) + " outside 1..nMax", &p);
    if (!(v.Status == 2 || v.Status == 3 || v.Status == 3.5f || v.Status == 5)) {
        char status[32];
        std::snprintf(status, sizeof status, "%g", static_cast<double>(v.Status));
        fail(std::string("status ") + status + " after a load", &p);
    }
    expect(static_cast<long>(v.Data.size()) >= n, "fewer readings in Data than Ndata", &p);
    expect(v.nFiles >= 1 && v.nFiles <= nFilesMax, "subset count " + std::to_string(v.nFiles), &p);
    expect(static_cast<long>(v.FileList.size()) == v.nFiles,
           "list items " + std::to_string(v.FileList.size()) + " for " + std::to_string(v.nFiles) + " subsets", &p);
    long expectFirst = 1;
    for (long k = 1; k <= v.nFiles; ++k) {
        const tDataList &d = v.DataList[k];
        expect(d.nData1 == expectFirst,
               "subset " + std::to_string(k) + " starts at " + std::to_string(d.nData1) + ", not " +
                   std::to_string(expectFirst),
               &p);
        expect(d.NdataLst >= d.nData1 && d.NdataLst <= n,
               "subset " + std::to_string(k) + " ends at " + std::to_string(d.NdataLst), &p);
        expectFirst = d.NdataLst + 1;
    }
    expect(expectFirst == n + 1, "the subsets do not cover the readings", &p);
    expect(v.nEl_all >= 0 && v.nEl_all <= nElMax, "electrode positions " + std::to_string(v.nEl_all), &p);
    expect(v.nVES >= 0 && v.nVES <= nVesMax, "datum positions " + std::to_string(v.nVES), &p);
    expect(v.nAB >= 0 && v.nAB <= nABmax, "spacing pairs " + std::to_string(v.nAB), &p);
    expect(v.nTopo >= 0 && v.nTopo <= nElMax, "topography points " + std::to_string(v.nTopo), &p);
    expect(v.nIPtimes >= 0 && v.nIPtimes <= nTimeMax, "IP windows " + std::to_string(v.nIPtimes), &p);
    expect(v.nTimeFiles >= 0 && v.nTimeFiles <= nTimeMax, "time sets " + std::to_string(v.nTimeFiles), &p);
    expect(v.Config.nElectrod >= 0 && v.Config.nElectrod <= nElMax,
           "electrodes " + std::to_string(v.Config.nElectrod), &p);
    for (long i = 1; i <= n; ++i) {
        const tData1 &r = v.Data[i];
        expect(r.KeyArr1 >= 1 && r.KeyArr1 <= nArraysMax,
               "reading " + std::to_string(i) + " array code " + std::to_string(r.KeyArr1), &p);
        if (r.nElectrodes < 2 || r.nElectrodes > 4)
            fail("reading " + std::to_string(i) + " with " + std::to_string(r.nElectrodes) + " electrodes", &p);
        expect(r.nPKi >= 1 && r.nPKi <= v.nVES,
               "reading " + std::to_string(i) + " datum index " + std::to_string(r.nPKi), &p);
        expect(r.nABi >= 1 && r.nABi <= v.nAB,
               "reading " + std::to_string(i) + " spacing index " + std::to_string(r.nABi), &p);
    }
    const std::string notFinite = firstNotFinite();
    expect(notFinite.empty(), "a number that is not finite: " + notFinite, &p);
}

void checkRefused(const BytePrompter &p)
{
    const tVariState &v = Vari;
    expect(v.Ndata == 0 && v.Status == 0 && v.Data.empty(), "a failed read left readings", &p);
    expect(v.nFiles == 0 && v.FileList.empty(), "a failed read left subsets", &p);
    expect(v.Quadro.empty(), "a failed read left quadripoles", &p);
    // The refusal's message; a load the user stopped may end without one.
    // (A reader may have warned before it refused: a short file, a count
    // cut to the capacity, a hint on IP columns, a sequence that failed
    // before its export.)
    if (!p.stopped)
        expect(p.messages >= 1, "a failed read without a message", &p);
}

bool openAndCheck(int index, const std::string &file, BytePrompter &p)
{
    tLoadRequest request;
    request.mode = tLoadMode::Open;
    request.entry = &openEntry(index);
    request.files = {file};
    request.absValues = p.next() & 1;
    request.prompter = &p;
    bool ok = false;
    std::string after; // what the load did, for the report of a violation
    const long faultsBefore = readFaults().count;
    try {
        const tLoadResult r = loadDataSet(request);
        ok = r.loaded();
        static const char *const takes[] = {"taken", "nothing taken", "too many readings"};
        for (const tLoadedFile &f : r.files)
            after += f.name + ": " + takes[f.take] + "; ";
        after += std::string(r.failed ? "failed" : "loaded") + ", Ndata " + std::to_string(Vari.Ndata) + ", Status " +
                 std::to_string(Vari.Status) + ", subsets " + std::to_string(Vari.nFiles);
    } catch (const std::exception &x) {
        fail(std::string("an error escaped the load: ") + x.what(), &p);
    }
    context = after;
    // An error that the read turned into a message without being a refusal
    // is a fault of the program, whatever the load did next.
    expect(readFaults().count == faultsBefore, "an internal error of the read: " + readFaults().last, &p);
    if (ok) {
        checkConsistent(p);
        // Status 3, measured data of a Syscal file, comes from those only.
        expect(Vari.Status != 3 || request.entry->path == tReadPath::Syscal, std::string("status 3 from ") + request.entry->text, &p);
    } else {
        checkRefused(p);
    }
    context.clear();
    return ok;
}

void resetAll()
{
    // No load step writes the scratch grids of the pseudo-sections: they
    // are taken out of the reset, which would empty them for each input.
    pProf a = std::move(Vari.ProfTMP), b = std::move(Vari.ProfTmp_2);
    pDataNumb n = std::move(Vari.DataNumb);
    Vari.reset();
    clearDataSet();
    Vari.ProfTMP = std::move(a);
    Vari.ProfTmp_2 = std::move(b);
    Vari.DataNumb = std::move(n);
}

// ------------------------------------------------------------ registry

std::vector<Harness> &harnesses()
{
    static std::vector<Harness> list;
    return list;
}

Register::Register(const char *name, Entry entry) { harnesses().push_back({name, entry}); }

} // namespace fuzz

namespace fuzz {

int runOneFile(int index, const char *fileName, const std::uint8_t *data, std::size_t size)
{
    BytePrompter p(data, size);
    const std::string f = writeFile(fileName, std::string(reinterpret_cast<const char *>(data), size));
    openAndCheck(index, f, p);
    resetAll();
    return 0;
}

} // namespace fuzz
