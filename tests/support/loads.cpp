/*
 * Runs the program's load for tests, either on files through an entry of the open dialog or on
 * data the test makes. For made data, made() installs the test's function in a function-local
 * slot, loads through a fixed entry whose reader calls that slot, then empties it.
 */
#include "support/loads.h"

namespace testload {

namespace {

MadeReader &current()
{
    static MadeReader reader;
    return reader;
}

// False when no made reader is installed, so the fixed entry refuses any file read outside made().
bool madeReader(const tReadRequest &request) { return current() && current()(request); }

} // namespace

tLoadResult files(int index, const std::vector<std::string> &files, bool append, Prompter *prompter)
{
    tLoadRequest request;
    request.mode = append ? tLoadMode::Append : tLoadMode::Open;
    request.entry = &openEntry(index);
    request.files = files;
    request.prompter = prompter;
    return loadDataSet(request);
}

tLoadMerge::Take takeOf(const tLoadResult &r, const std::string &name)
{
    for (const tLoadedFile &f : r.files)
        if (f.name == name)
            return f.take;
    return tLoadMerge::Nothing;
}

tLoadResult made(const MadeReader &make, const std::string &name, bool append)
{
    static const tOpenEntry entry{0, "Made data", "*", nullptr, tReadPath::Reader, madeReader};
    current() = make;
    tLoadRequest request;
    request.mode = append ? tLoadMode::Append : tLoadMode::Open;
    request.entry = &entry;
    request.files = {name};
    tLoadResult r = loadDataSet(request);
    // Emptied after the load so a later load through the same entry finds no reader and refuses.
    current() = nullptr;
    return r;
}

} // namespace testload
