#pragma once
// The readers of the open dialog, in one table: its 15 filter entries in
// the dialog's order, each with its text, pattern, the main window's
// caption after a good read, the way its files are gathered, and its
// reader. A reader is a core function that reads one file into the data
// set and reports success; it gets a small request and never a window.
//
// Adding a reader: a new file in src/import/ with the reader function
// (bool Name(const tReadRequest &)), its header included in Readers.cpp and
// its name written into its entry of the table there.
//
// A reader fills the data set as the reader path expects (readings in Data,
// their subsets after request.nFilesOld, status and data flags) and answers
// true; on bad input it calls refuseRead(message) (texts several readers
// share: ReadMessages.h; those of the data set's limits:
// datamodel/Messages.h), and guardedRead shows the message and leaves no
// readings (Ndata 0, Status 0), the file closed as the stack unwinds.
// Anything a reader allocates beyond Data is released by a guard object of
// its own (ReadState in syscal_binary.cpp). A reader that can read the whole
// file before it writes the data set does so (res2dinv_data.cpp reads into a
// FileContents, then commits once), so a refused open or append leaves
// nothing behind. The readers never finish the load themselves: gathering,
// derivation, repeats, the active subset and the bad count are import/Load's,
// for every caller.
//
// A reader that needs a second file asks prompter().chooseFile(title, filter,
// false, initial); filters are written "Text|*.a;*.b" (pairs joined by "|"),
// which GuiPrompter::qtFilter turns into Qt's. The Syscal-Pro entry asks so
// for its Electre II sequence ("Read original sequence"). Tests go to
// tests/import/, the format's fuzz harness is one file in fuzz/
// (FuzzSupport.h).

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class Prompter;

// What a reader is given for one file.
struct tReadRequest
{
    std::string fileName;             // the file to read (also in Vari.FileName)
    std::vector<std::string> files;   // every file of the load, in the dialog's order
    std::uint8_t nFilesOld = 0;       // subsets gathered before this file
    bool absValues = false;           // the main window's "Abs. values" box
    Prompter *prompter = nullptr;     // where its messages go (nullptr: the installed one)
};

using tReaderFn = bool (*)(const tReadRequest &);

// Syscal: one subset per file, a refused file ends an open (the Syscal
// binary reader). Reader: the reader makes the subsets of its file after
// nFilesOld, a refused file is skipped.
enum class tReadPath { Syscal, Reader };

struct tOpenEntry
{
    int index;              // the dialog's filter index, 1..15
    const char *text;       // entry text
    const char *pattern;    // its patterns, separated by ";"
    const char *caption;    // main window caption after a good read (nullptr: unchanged)
    tReadPath path;
    tReaderFn reader;       // nullptr: the reader is not part of the program yet
};

inline constexpr int nOpenEntries = 15;

// Named filter indexes.
enum : int {
    iSyscalData = 1, iSyscalSeq = 2, iSens2DInv = 3, iRes2dInv = 4, iDataEra = 5, iSeqEra = 6, iDataProsys = 7,
    iSeqElectreII = 8, iDataSyscalPro = 9, iDataGeosoft = 10, iDataABEM = 11, iProtocolABEM = 12, iZZres = 13,
    is2d = 14, id2d = 15
};

const std::array<tOpenEntry, nOpenEntries> &openEntries();
// The entry of a filter index; an index outside 1..15 gives entry 1.
const tOpenEntry &openEntry(int index);

// The entry's patterns; those of "Res2dInv format" follow the extension of
// Res2dInv data files ("*" + res2dInvExt + "; *.inv").
std::string openEntryPattern(const tOpenEntry &e, const std::string &res2dInvExt);
// The entry as the dialog shows it: "Syscal data (*.0* *.mod)".
std::string openFilterText(const tOpenEntry &e, const std::string &res2dInvExt);
// The message of an entry without a reader.
std::string readerNotAvailableText(const tOpenEntry &e);

// The one way out of a reader on bad input: refuseRead(message) throws it,
// guardedRead catches it. An empty message: the user has been told already.
class tReadRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
[[noreturn]] void refuseRead(const std::string &message);

// Runs the body of one read. A refusal, or any other error of the read
// (std::exception), is shown in an error box with its text (unless it is
// empty), and the read
// leaves no readings (Ndata 0, Status 0, Data released; whatever the body
// allocated is released by its own guards as the exception passes). The
// file is closed by then. True when the body ran to its end.
bool guardedRead(const std::function<void()> &body);

// The errors guardedRead caught that were not refusals: a checked index or
// a count out of range ("Range check error", "Integer overflow"), a failed
// allocation, a container's exception, an I/O failure. Each is a fault of
// the program rather than of the file; the fuzz harnesses report them.
struct tReadFaults
{
    long count = 0;
    std::string last; // the text of the last one
};
tReadFaults &readFaults();

// Calls the entry's reader for one file under guardedRead (req.prompter
// installed for the call). False when the read failed or the entry has no
// reader.
bool runReader(const tOpenEntry &e, const tReadRequest &req);
