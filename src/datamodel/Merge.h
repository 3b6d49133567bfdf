#pragma once
// Gathering the readings of every file of one load into the data set: the
// model side of the open dispatcher. A load opens (the data set is
// replaced) or appends (the files are added after the loaded readings);
// every file read becomes one or more subsets with an item in the list of
// loaded files. The windows (dialog, captions, refreshes) stay in the main
// window; everything here works on the global data set `Vari` and on the
// list of items it is given, so it is tested without windows.
//
// Order of calls for one load:
//   begin(append)                                  before the first file
//   reader path, per file:  beforeFile(), the reader runs, then takeReaderFile(name)
//                           endReader()            after the last file
//   Syscal path:            syscalItems(files)     list items and subset count
//                           per file: beforeFile(), ReadFile, then takeSyscalFile(last),
//                           or failSyscal(file) when ReadFile left Status 0
//                           endSyscal()
//   in-memory data (sequence designer, table window): beginInMemory(...),
//                           takeSyscalFile(true), endSyscal()

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/Vari.h"

// The list item of a file: its name, " - " and its folder with the
// trailing separator ("a.seq - /data/site/").
std::string loadItemText(const std::string &fileName);

// The view state of the previous data that every load resets: IP and SP
// flags, IP mode, section mode 0 and the inversion model (clearInversionModel).
void resetLoadViewState();
// No inversion model loaded: KeyRo false, nL 0, the depths, Ro, Eta and
// Ro_Time emptied, so a model read for earlier data is never written for
// new ones.
void clearInversionModel();

class tLoadMerge
{
public:
    enum Take { Taken, Nothing, TooMany };

    // items: the list of loaded files, one entry per subset (item k - 1 for
    // subset k); it is kept in step with Vari.nFiles.
    explicit tLoadMerge(std::vector<std::string> &items = Vari.FileList);
    ~tLoadMerge();
    tLoadMerge(const tLoadMerge &) = delete;
    tLoadMerge &operator=(const tLoadMerge &) = delete;

    // Before the first file of an open (append false) or an append: resets
    // the view state (IP, SP, section mode), clears the inversion model
    // (KeyRo and the model itself), the topography, the borehole mark
    // KeyBoreHoleData and the remote-electrode correction mark
    // KeyForCorrection, moves the loaded readings aside (append) or drops
    // them (open), releases the previous file's own arrays and sets Status
    // 0. An append keeps a copy of the whole loaded part of the data set
    // (tLoadedSet) to put it back when nothing new is taken.
    void begin(bool append);

    // Data built in memory: the readings in Vari.Data become the one subset
    // of the data set; the inversion model is cleared. newSequence (the sequence designer):
    // the list gets one item, the title of Config, Status becomes 2 and
    // KeyBoreHoleData and KeyForCorrection are cleared; otherwise (the table
    // window) the first item and the status stay.
    void beginInMemory(bool newSequence);

    // Before each file's reader runs: keeps the subset tables and list
    // items gathered so far, which the take and fail calls put back (a
    // reader that fails may empty them).
    void beforeFile();

    // ---------------------------------------------------- reader path
    // After the reader of one file ran with nFilesOld: merges its readings
    // and names its subsets after the file; a file that gave nothing or
    // would go beyond nMax (message) is dropped with the list items its
    // reader added.
    Take takeReaderFile(const std::string &fileName);
    // After the last file: the merged readings become the data set; an
    // append that took nothing puts the earlier data set back.
    void endReader();

    // ---------------------------------------------------- Syscal path
    // Adds one item per file (at most as many as the subset limit allows;
    // a message names the files left out), sets nFiles and returns the
    // files to read, subset nFilesOld + 1 first.
    std::vector<std::string> syscalItems(const std::vector<std::string> &files);
    // After ReadFile read the next file (Status not 0): merges its readings
    // (those of complete records only) as subset nFilesOld + 1. A file
    // without readings makes no subset (its item goes). A file that would
    // take the data set beyond nMax is cut to what fits, with a message;
    // then stopped() is true and no further file is to be read.
    Take takeSyscalFile(bool last);
    // ReadFile could not read fileName. An open ends with the data set
    // empty (Emptied). An append drops that file alone (Skipped: its item
    // goes, a message names it) and the load goes on: the earlier data set
    // and the files taken stay; when no file of the append is taken,
    // endSyscal puts the earlier data set back.
    enum Fail { Skipped, Emptied };
    Fail failSyscal(const std::string &fileName);
    void endSyscal();

    bool stopped() const { return Stopped; }
    bool appending() const { return Append; }
    // The subsets gathered so far.
    long filesGathered() const { return nFilesOld; }
    // True when the data set was put back as it was before the append.
    bool restored() const { return Restored; }

    long nFilesOld = 0;    // subsets gathered so far
    float StatusOld = 0;   // status to fall back to when a file yields nothing

private:
    struct Before;
    struct Tables;
    void saveBefore();
    void restoreTables(bool keepReaderItems);
    void putBack();
    void dropNewData();
    void emptyDataSet();

    std::vector<std::string> &Items;
    bool Append = false;
    bool Stopped = false;
    bool Restored = false;
    std::unique_ptr<Before> before_;
    std::unique_ptr<Tables> tables_;
    // The quadripoles and raw readings of the last Syscal file taken (the
    // data set keeps them when a later file is refused).
    tQuadro lastQuadro_;
    t_ViePP lastVie_;
};

// Set when Vari.Data holds the merged readings of a load (not a reader's own
// array); the release before the next load then leaves it alone.
extern bool KeyNoData;
