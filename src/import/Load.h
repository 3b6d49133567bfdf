#pragma once
// One load of data into the data set, for every caller: the Open and
// Append of the open dialog, the re-open of a file just written, the
// sequence designer's new sequence, the data the table window changed, and
// the refresh of the data as they stand. The window that asks for it only
// shows the result (captions, file panel, list, enabling); tests, fuzz
// harnesses and benchmarks load through the same function without a window.
//
// What a load does, in this order:
//   - the files of the open dialog's entry, read one after the other and
//     gathered into the data set (tLoadMerge: an open replaces the data set,
//     an append adds after it and puts it back when it takes nothing);
//   - the derived tables of the whole data set (MakeAll), the repeated
//     quadripoles of sequences from several loads (MarkEquailPoints);
//   - for a Res2dInv inversion-result file, its model and response;
//   - the last subset made the active one, the bad readings counted.
// A load that ends with the data set empty says so in its result; every
// refusal has been told through the prompter by then.

#include <optional>
#include <string>
#include <vector>

#include "datamodel/Merge.h"
#include "import/Readers.h"
#include "import/res2dinv_inv.h"

class Prompter;

enum class tLoadMode {
    Open,         // the files replace the data set
    Append,       // the files are added after the loaded readings
    Reopen,       // a file just written, opened as an open
    NewSequence,  // the sequence designer's sequence in Data, Config and Sign becomes the data set (status 2)
    Changed,      // the data in memory changed (the table window): the one subset, its item and status kept
    Refresh,      // nothing is read: the data as they stand are derived again
    Unchanged     // nothing is read or derived (a cancelled dialog): the active subset and the bad count only
};
// Every mode but Refresh begins by clearing the time-lapse count
// nTimeFiles.

struct tLoadRequest
{
    tLoadMode mode = tLoadMode::Open;
    // The open dialog's entry (openEntry(index)); it picks the reader and
    // the way its files are gathered. In the modes that read no file it
    // only tells, with the first file, whether the data came from a
    // Res2dInv inversion result (whose model is then read again); it may
    // be nullptr there.
    const tOpenEntry *entry = nullptr;
    // The files chosen, in the dialog's order; the first is the dialog's
    // file name (a re-open: the file written). Refresh: the file loaded last.
    std::vector<std::string> files;
    bool readOnly = false;    // the dialog's read-only box
    bool absValues = false;   // the header's "Abs. values" box
    Prompter *prompter = nullptr;   // where the load's messages and questions go (nullptr: the installed one)
};

// A text as the window shows it. Program texts and texts of the data are
// Latin-1; a text that names a file is in the file system's encoding.
struct tShownText
{
    std::string text;
    bool path = false;
};

// What the window shows while a load runs.
struct tLoadStep
{
    std::optional<tShownText> caption;    // the main window's caption
    std::optional<tShownText> fileText;   // the header's file panel
    bool listChanged = false;             // the list of loaded files changed
};

struct tLoadResult;

// The window's part while the load runs; every call is optional.
class tLoadView
{
public:
    virtual ~tLoadView() = default;
    // The entry has a reader: the load begins, the data set is not yet
    // changed (the window resets its view of the previous data).
    virtual void starting() {}
    virtual void showing(const tLoadStep &) {}
    // The files are read (the result so far: which were taken, whether the
    // data set was put back, the caption and file panel to show); the
    // derivation follows. Not called when the reading failed.
    virtual void taken(const tLoadResult &) {}
    // The derived tables of the new data set are built and its repeats
    // marked: the windows take the new data set. The inversion result, the
    // active subset and the bad count follow.
    virtual void derived() {}
};

struct tLoadedFile
{
    std::string name;
    tLoadMerge::Take take = tLoadMerge::Nothing;   // Taken, or why not (Nothing, TooMany)
};

struct tLoadResult
{
    // The entry has no reader: nothing was changed (the message shown).
    bool notAvailable = false;
    // The data set is empty (a refused open, a derivation that failed, a
    // Syscal file that ended an open): the window shows nothing loaded.
    bool failed = false;
    // An append that took nothing: the data set is as it was before, and
    // the window shows again what it showed before.
    bool restored = false;
    // A Syscal file the reader refused that ended the open (the list is
    // hidden); empty otherwise.
    std::string endedBy;
    // The caption and the file panel after the load; nullopt: what they
    // showed before the load.
    std::optional<tShownText> caption;
    std::optional<tShownText> fileText;
    // Every file the load tried to read, in order, and what became of it.
    std::vector<tLoadedFile> files;
    // The user made the file's extension the extension of Res2dInv data
    // files (Vari.Res2dInvExt holds it).
    bool res2dInvExtChanged = false;
    // The inversion result read after the data of a Res2dInv result file.
    tInvResult inversion;
    // The bad readings of the data set after the load (NBadData).
    long badReadings = 0;

    // The files read whose readings were not taken.
    std::vector<std::string> refused() const;
    // The data set holds readings to show.
    bool loaded() const { return !notAvailable && !failed; }
};

// At most this many files are read by one load of the reader path.
inline constexpr int kLoadFilesMax = 255;

// The load itself. view: the window's part (nullptr without a window). An
// open, append or re-open without files is taken as Unchanged.
tLoadResult loadDataSet(const tLoadRequest &request, tLoadView *view = nullptr);
