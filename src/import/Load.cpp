#include "import/Load.h"

#include <cctype>
#include <optional>

#include "datamodel/BadReadings.h"
#include "datamodel/Derive.h"
#include "datamodel/Vari.h"
#include "platform/Prompter.h"

namespace {

const char *const CaptionReading = "Input file reading ...";
const char *const CaptionSyscal = "Convert from Electre format";
const char *const CaptionNewSequence = "New SEQ file";

tShownText program(const char *text) { return {text, false}; }
tShownText fileName(const std::string &path) { return {path, true}; }

// The file's extension with its dot, lower case ("" without one).
std::string lowerExtension(const std::string &path)
{
    std::string dir, name, ext;
    FSplit(path, dir, name, ext);
    for (char &c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A Res2dInv data file with another extension than the default (and not
// an inversion result): the user is asked whether it becomes the default.
bool askRes2dInvExtension(const std::string &file)
{
    const std::string ext = lowerExtension(file);
    if (ext == ".inv" || ext.size() <= 1 || ext == Vari.Res2dInvExt)
        return false;
    const std::string q = "Would like You to change\n\rdefault Res2dInv data file extention\n\r" +
                          upper(Vari.Res2dInvExt) + " to " + upper(ext);
    if (prompter().question(q, Prompter::Yes | Prompter::No) != Prompter::Yes)
        return false;
    Vari.Res2dInvExt = ext.substr(0, 8);
    return true;
}

class Loader
{
public:
    Loader(const tLoadRequest &rq, tLoadView &view, tLoadResult &out) : rq_(rq), view_(view), out_(out) {}

    void files();
    void inMemory();
    void finish(bool derive);

private:
    void readerPath(tLoadMerge &merge, tReadRequest &request);
    void syscalPath(tLoadMerge &merge, tReadRequest &request);
    void list()
    {
        tLoadStep s;
        s.listChanged = true;
        view_.showing(s);
    }
    // After the last file: the list shown as it now stands; false (the load
    // failed) when the data set is left empty.
    bool standing()
    {
        list();
        if (Vari.Status != 0)
            return true;
        out_.failed = true;
        return false;
    }

    const tLoadRequest &rq_;
    const tOpenEntry *entry_ = nullptr;   // the entry whose reader reads the files
    tLoadView &view_;
    tLoadResult &out_;
};

void Loader::files()
{
    const tOpenEntry &entry = rq_.entry ? *rq_.entry : openEntry(iSyscalData);
    entry_ = &entry;
    Vari.nTimeFiles = 0;
    if (!entry.reader) {
        // Nothing is changed: the loaded data stay.
        prompter().message(readerNotAvailableText(entry), Prompter::Warning);
        out_.notAvailable = true;
        return;
    }
    tLoadStep s;
    s.caption = program(CaptionReading);
    view_.showing(s);
    view_.starting();

    tLoadMerge merge(Vari.FileList);
    merge.begin(rq_.mode == tLoadMode::Append);
    Vari.ReadOnly = rq_.readOnly;

    tReadRequest request;
    request.files = rq_.files;
    request.absValues = rq_.absValues;
    request.prompter = rq_.prompter;
    if (entry.path == tReadPath::Reader)
        readerPath(merge, request);
    else
        syscalPath(merge, request);
    if (out_.failed)
        return;
    view_.taken(out_);
    finish(true);
}

void Loader::readerPath(tLoadMerge &merge, tReadRequest &request)
{
    const tOpenEntry &entry = *entry_;
    const std::string &first = rq_.files.front();
    if (entry.index == iRes2dInv)
        out_.res2dInvExtChanged = askRes2dInvExtension(first);
    int n = 0;
    std::string firstTaken;   // the first file of this load whose readings were taken
    for (const std::string &f : rq_.files) {
        if (++n > kLoadFilesMax)
            break;
        request.fileName = Vari.FileName = f;
        request.nFilesOld = static_cast<std::uint8_t>(merge.nFilesOld);
        std::string dir, name, ext;
        FSplit(f, dir, name, ext);
        tLoadStep s;
        s.caption = fileName("Reading from " + name + ext);
        view_.showing(s);
        merge.beforeFile();
        runReader(entry, request);   // a refused file is skipped, the next one read
        const tLoadMerge::Take take = merge.takeReaderFile(f);
        out_.files.push_back({f, take});
        if (take == tLoadMerge::Taken && firstTaken.empty())
            firstTaken = f;
    }
    merge.endReader();
    if (!standing())
        return;
    out_.restored = merge.restored();
    if (!out_.restored) {
        // A refused append shows the data loaded before as they were shown.
        if (entry.caption)
            out_.caption = program(entry.caption);
        out_.fileText = fileName(firstTaken.empty() ? first : firstTaken);
    }
}

void Loader::syscalPath(tLoadMerge &merge, tReadRequest &request)
{
    const tOpenEntry &entry = *entry_;
    // Syscal binary files: one subset per file.
    tLoadStep start;
    start.caption = program(CaptionSyscal);
    view_.showing(start);
    const std::vector<std::string> toRead = merge.syscalItems(request.files);
    list();
    std::string shown;       // the file the panel shows
    std::string lastTaken;   // the last file of this load whose readings were taken
    for (std::size_t i = 0; i < toRead.size(); ++i) {
        request.fileName = Vari.FileName = toRead[i];
        request.nFilesOld = static_cast<std::uint8_t>(merge.nFilesOld);
        tLoadStep s;
        s.fileText = fileName(shown = toRead[i]);
        view_.showing(s);
        merge.beforeFile();
        Vari.Status = 0;
        if (!runReader(entry, request) || Vari.Status == 0) {
            out_.files.push_back({toRead[i], tLoadMerge::Nothing});
            if (merge.failSyscal(toRead[i]) == tLoadMerge::Skipped)
                continue;   // an append goes on without the refused file
            list();
            out_.failed = true;
            out_.endedBy = toRead[i];
            return;
        }
        const tLoadMerge::Take take = merge.takeSyscalFile(i + 1 == toRead.size());
        out_.files.push_back({toRead[i], take});
        if (take == tLoadMerge::Taken)
            lastTaken = toRead[i];
        if (merge.stopped())
            break;   // the data set is full: the load ends with what fits
    }
    merge.endSyscal();
    if (!standing())
        return;
    out_.restored = merge.restored();
    if (!out_.restored) {
        out_.caption = program(CaptionSyscal);
        if (!lastTaken.empty() || !shown.empty())
            out_.fileText = fileName(lastTaken.empty() ? shown : lastTaken);
    }
}

void Loader::inMemory()
{
    // Data built in memory (sequence designer) or changed in the table window.
    const bool newSequence = rq_.mode == tLoadMode::NewSequence;
    Vari.nTimeFiles = 0;
    view_.starting();
    tLoadMerge merge(Vari.FileList);
    merge.beginInMemory(newSequence);
    const tShownText title{Vari.Config.titre.str(), false};
    tLoadStep s;
    s.caption = program(CaptionReading);
    s.fileText = title;
    view_.showing(s);
    merge.takeSyscalFile(true);
    merge.endSyscal();
    if (!standing())
        return;
    // The designer's new sequence, or the data that were loaded, changed.
    if (newSequence)
        out_.caption = program(CaptionNewSequence);
    out_.fileText = title;
    view_.taken(out_);
    finish(true);
}

void Loader::finish(bool derive)
{
    tVariState &v = Vari;
    if (derive) {
        if (!MakeAll()) {
            // The derivation failed (message shown): the data set is empty.
            list();
            out_.failed = true;
            return;
        }
        v.nDouble = 0;
        if (v.Status == 2 && v.nFiles > 1) {
            MarkEquailPoints();
            v.ReadOnly = false;
        }
        view_.derived();
        // An inversion result of Res2dInv: its data were read, now its model and response.
        if (v.Status == 5 && rq_.entry && rq_.entry->index == iRes2dInv && !rq_.files.empty()) {
            const std::string ext = lowerExtension(rq_.files.front());
            if (ext.size() > 1 && ext[1] == 'i')
                out_.inversion = OpenRes2dInv_Inv(rq_.files.front(), false, false);
        }
    }
    // The last subset becomes the active one.
    list();
    if (v.nFiles > 0) {
        v.IndexList = -1;
        ListBoxChange(static_cast<long>(v.nFiles) - 1);
    }
    CalcBadPoints();
    out_.badReadings = v.NBadData;
}

} // namespace

std::vector<std::string> tLoadResult::refused() const
{
    std::vector<std::string> out;
    for (const tLoadedFile &f : files)
        if (f.take != tLoadMerge::Taken)
            out.push_back(f.name);
    return out;
}

tLoadResult loadDataSet(const tLoadRequest &request, tLoadView *view)
{
    std::optional<PrompterScope> scope;
    if (request.prompter)
        scope.emplace(request.prompter);
    tLoadView none;
    tLoadResult out;
    Loader loader(request, view ? *view : none, out);
    switch (request.mode) {
    case tLoadMode::Open:
    case tLoadMode::Append:
    case tLoadMode::Reopen:
        if (request.files.empty()) {
            // Nothing chosen: the data set stays as it is.
            Vari.nTimeFiles = 0;
            loader.finish(false);
        } else {
            loader.files();
        }
        break;
    case tLoadMode::NewSequence:
    case tLoadMode::Changed:
        loader.inMemory();
        break;
    case tLoadMode::Refresh:
        loader.finish(true);
        break;
    case tLoadMode::Unchanged:
        Vari.nTimeFiles = 0;
        loader.finish(false);
        break;
    }
    return out;
}
