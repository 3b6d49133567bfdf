#include "datamodel/Merge.h"

#include <algorithm>
#include <optional>

#include "datamodel/Messages.h"
#include "platform/Prompter.h"

bool KeyNoData = false;

std::string loadItemText(const std::string &fileName)
{
    std::string dir, name, ext;
    FSplit(fileName, dir, name, ext);
    return name + ext + " - " + dir;
}

// What an append keeps so that a failed append leaves the user's data set
// as it was: the whole loaded part of the data set except its readings,
// which wait in OldData while the files are read (those beyond Ndata, if
// any, are kept here).
struct tLoadMerge::Before
{
    tLoadedSet set;
    long nKept = 0;                 // readings that wait in OldData
    std::vector<tData1> tail;       // readings beyond them
    std::vector<std::string> Items;
    bool keyNoData = false;
};

// The subset tables of the subsets gathered so far, and the header and
// electrodes as they were before the file (a refused file is undone).
struct tLoadMerge::Tables
{
    std::vector<std::string> Items;
    FArr<tDataList, 1, nFilesMax> DataList;
    FArr<tConfig, 1, nFilesMax> ConfigList;
    FArr<tSign, 1, nFilesMax> SignList;
    tSign Sign;
    tConfig Config;
    tElectrod Electrode;
    std::uint8_t KeyArray = 0;
    tIPWindows IP;
};

void resetLoadViewState()
{
    tVariState &v = Vari;
    v.KeyIP = 0;
    v.nIPtimes = 0;
    v.IPMode = false;
    v.KeySP = false;
    v.smMode = smResist;
    // A loaded inversion model belongs to the readings it was read for.
    v.KeyRo = false;
    v.KeyResponse = false;
    clearInversionModel();
}

void clearInversionModel()
{
    tVariState &v = Vari;
    v.KeyRo = false;
    v.nL = 0;
    v.H.fill(0);
    v.Ro.resize(0, 0);
    v.Eta.resize(0, 0);
    v.Ro_Time.clear();
}

tLoadMerge::tLoadMerge(std::vector<std::string> &items) : Items(items) {}

tLoadMerge::~tLoadMerge() = default;

void tLoadMerge::saveBefore()
{
    auto b = std::make_unique<Before>();
    tVariState &v = Vari;
    // The copy without the readings: they are moved aside, not copied.
    tData readings = std::move(v.Data);
    v.Data.clear();
    b->set = v.loaded();
    v.Data = std::move(readings);
    b->Items = Items;
    b->keyNoData = KeyNoData;
    before_ = std::move(b);
}

void tLoadMerge::putBack()
{
    if (!before_)
        return;
    Before &b = *before_;
    tVariState &v = Vari;
    // The earlier readings are the first b.nKept of those gathered.
    tData readings = std::move(v.OldData);
    v.OldData.clear();
    readings.vec().resize(static_cast<std::size_t>(b.nKept));
    readings.vec().insert(readings.vec().end(), b.tail.begin(), b.tail.end());
    v.loaded() = std::move(b.set);
    v.Data = std::move(readings);
    v.NOldData = 0;
    Items = std::move(b.Items);
    KeyNoData = b.keyNoData;
    nFilesOld = v.nFiles;
    Restored = true;
    before_.reset();
}

void tLoadMerge::emptyDataSet()
{
    tVariState &v = Vari;
    // Nothing of an earlier data set stays: electrodes, spacings, headers
    // and subset tables go with the readings.
    v.loaded() = tLoadedSet{};
    v.IP = v.IPStart;
    v.OldData.clear();
    v.NOldData = 0;
    nFilesOld = 0;
    Items.clear();
    KeyNoData = false;
}

void tLoadMerge::begin(bool append)
{
    tVariState &v = Vari;
    Append = append;
    Stopped = false;
    Restored = false;
    before_.reset();
    v.nTimeFiles = 0;
    v.IndexList = -1;  // the subset made active after the load is chosen anew
    if (Append)
        saveBefore();
    resetLoadViewState();
    // Every load, an append too, starts without borehole geometry and
    // without the remote-electrode correction.
    v.KeyBoreHoleData = false;
    v.KeyForCorrection = false;
    if (Append) {
        nFilesOld = v.nFiles;
        v.NOldData = std::min<long>(v.Ndata, static_cast<long>(v.Data.size()));
        v.OldData = std::move(v.Data);
        auto &old = v.OldData.vec();
        before_->nKept = v.NOldData;
        before_->tail.assign(old.begin() + v.NOldData, old.end());
        old.resize(static_cast<std::size_t>(v.NOldData));
        v.Data.clear();
        v.Ndata = 0;
    } else {
        // Whatever the data loaded before brought, an open starts from the
        // chosen IP preset; a reader with windows of its own replaces them.
        v.IP = v.IPStart;
        v.CommentText.clear();
        Items.clear();
        v.NOldData = 0;
        nFilesOld = 0;
        v.OldData.clear();
        v.Data.clear();
        v.Ndata = 0;
        v.nFiles = 0;
    }
    // The previous file's own arrays.
    v.Quadro.clear();
    v.viePP.clear();
    KeyNoData = false;
    StatusOld = nFilesOld > 0 ? v.Status : 0;
    v.Status = 0;
    v.ShiftX = 0;
    v.nTopo = 0;
}

void tLoadMerge::beginInMemory(bool newSequence)
{
    tVariState &v = Vari;
    Append = false;
    Stopped = false;
    Restored = false;
    before_.reset();
    v.nTimeFiles = 0;
    v.IndexList = -1;
    v.KeyResponse = false;
    clearInversionModel();
    if (newSequence) {
        v.KeyBoreHoleData = false;
        v.KeyForCorrection = false;
        v.IP = v.IPStart; // a new sequence, like an open, starts from the chosen IP preset
    }
    v.NOldData = 0;
    v.OldData.clear();
    nFilesOld = 0;
    v.nFiles = 1;
    if (newSequence) {
        Items.assign(1, v.Config.titre.str());
    } else {
        if (Items.empty())
            Items.push_back(v.Config.titre.str());
        Items.resize(1);
    }
    v.ReadOnly = false;
    KeyNoData = false;
    StatusOld = v.Status;
    if (newSequence)
        v.Status = 2;
    // All readings built in memory make the one subset.
    v.Ndata = std::clamp<long>(v.Ndata, 0, static_cast<long>(v.Data.size()));
    v.Config.nQuadripole = checkedCast<std::int32_t>(v.Ndata);
}

void tLoadMerge::beforeFile()
{
    auto t = std::make_unique<Tables>();
    t->Items = Items;
    t->DataList = Vari.DataList;
    t->ConfigList = Vari.ConfigList;
    t->SignList = Vari.SignList;
    t->Sign = Vari.Sign;
    t->Config = Vari.Config;
    t->Electrode = Vari.Electrode;
    t->KeyArray = Vari.KeyArray;
    t->IP = Vari.IP;
    tables_ = std::move(t);
}

void tLoadMerge::restoreTables(bool keepReaderItems)
{
    if (!tables_)
        return;
    tVariState &v = Vari;
    for (long k = 1; k <= nFilesOld && k <= nFilesMax; ++k) {
        v.DataList[k] = tables_->DataList[k];
        v.ConfigList[k] = tables_->ConfigList[k];
        v.SignList[k] = tables_->SignList[k];
    }
    std::vector<std::string> items = tables_->Items;
    if (keepReaderItems) {
        items.resize(static_cast<std::size_t>(nFilesOld));
        if (Items.size() > items.size())
            items.insert(items.end(), Items.begin() + static_cast<long>(items.size()), Items.end());
    }
    Items = std::move(items);
    tables_.reset();
}

// ---------------------------------------------------------- reader path

void tLoadMerge::dropNewData()
{
    tVariState &v = Vari;
    v.Data.clear();
    v.Ndata = 0;
    if (Items.size() > static_cast<std::size_t>(nFilesOld))
        Items.resize(static_cast<std::size_t>(nFilesOld));
}

tLoadMerge::Take tLoadMerge::takeReaderFile(const std::string &fileName)
{
    tVariState &v = Vari;
    // A file that is not taken leaves the IP windows as they were before it.
    std::optional<tIPWindows> ipBefore;
    if (tables_)
        ipBefore = tables_->IP;
    auto refuseWindows = [&] {
        if (ipBefore)
            v.IP = *ipBefore;
    };
    restoreTables(true);
    long n = std::clamp<long>(v.Ndata, 0, static_cast<long>(v.Data.size()));
    long files = v.nFiles;
    if (n > 0 && v.NOldData + n > nMax) {
        if (nFilesOld + 1 <= nFilesMax)
            v.ConfigList[nFilesOld + 1].nQuadripole = 0;
        dropNewData();
        refuseWindows();
        v.Status = StatusOld;
        prompter().message(tooManyDataText(), Prompter::Error);
        return TooMany;
    }
    if (n <= 0 || files <= 0 || nFilesOld + files > nFilesMax) {
        if (n > 0 && nFilesOld + files > nFilesMax)
            prompter().message("Too many subsets: at most " + std::to_string(nFilesMax) + " can be loaded",
                               Prompter::Error);
        dropNewData();
        refuseWindows();
        v.Status = StatusOld;
        return Nothing;
    }
    auto &old = v.OldData.vec();
    if (old.empty()) {
        // The first file's readings are taken over, not copied.
        old = std::move(v.Data.vec());
        old.resize(static_cast<std::size_t>(n));
    } else {
        old.insert(old.end(), v.Data.vec().begin(), v.Data.vec().begin() + n);
    }
    Items.resize(static_cast<std::size_t>(nFilesOld + files));
    const std::string item = loadItemText(fileName);
    for (long k = nFilesOld + 1; k <= nFilesOld + files; ++k) {
        bool readerLabel = v.nTimeFiles > 0 && k - nFilesOld > v.nTime;
        if (!readerLabel || Items[static_cast<std::size_t>(k - 1)].empty())
            Items[static_cast<std::size_t>(k - 1)] = item;
        v.DataList[k].nData1 += static_cast<std::int32_t>(v.NOldData);
        v.DataList[k].NdataLst += static_cast<std::int32_t>(v.NOldData);
    }
    nFilesOld += files;
    v.NOldData += n;
    v.Data.clear();
    v.Ndata = 0;
    // A later file that gives nothing falls back to what this one gave.
    StatusOld = v.Status;
    return Taken;
}

void tLoadMerge::endReader()
{
    tVariState &v = Vari;
    if (Append && before_ && v.NOldData == before_->nKept) {
        putBack();
        return;
    }
    before_.reset();
    // Electrode delete marks (the vector itself: Arr1<bool>'s operator[]
    // cannot hand out a bool reference).
    auto &marks = v.KeyEl_All.vec();
    for (long i = 1; i <= v.nEl_all && i <= v.KeyEl_All.high(); ++i)
        marks[static_cast<std::size_t>(i - 1)] = false;
    v.Data = std::move(v.OldData);
    v.OldData.clear();
    v.Ndata = v.NOldData;
    v.nFiles = static_cast<std::uint8_t>(nFilesOld);
    Items.resize(static_cast<std::size_t>(nFilesOld));
    if (v.Ndata == 0) {
        emptyDataSet();
        return;
    }
    KeyNoData = true;
}

// ---------------------------------------------------------- Syscal path

std::vector<std::string> tLoadMerge::syscalItems(const std::vector<std::string> &files)
{
    tVariState &v = Vari;
    Items.resize(static_cast<std::size_t>(nFilesOld));
    long room = std::max<long>(0, nFilesMax - nFilesOld);
    std::vector<std::string> toRead(files.begin(), files.begin() + std::min<long>(room, static_cast<long>(files.size())));
    if (toRead.size() < files.size())
        prompter().message("Too many files: at most " + std::to_string(nFilesMax) +
                               " subsets can be loaded; the files after the " + std::to_string(nFilesMax) +
                               "th are not read",
                           Prompter::Warning);
    for (const auto &f : toRead)
        Items.push_back(loadItemText(f));
    v.nFiles = static_cast<std::uint8_t>(Items.size());
    if (files.size() > 1)
        v.ReadOnly = true;
    return toRead;
}

tLoadMerge::Take tLoadMerge::takeSyscalFile(bool last)
{
    tVariState &v = Vari;
    restoreTables(false);
    const long L = nFilesOld + 1;
    // Only complete reading records count: a short file gives fewer
    // readings than its header has quadripoles.
    long count = std::max<long>(0, v.Config.nQuadripole);
    count = std::min(count, std::clamp<long>(v.Ndata, 0, static_cast<long>(v.Data.size())));
    if (v.NOldData + count > nMax) {
        count = nMax - v.NOldData;
        Stopped = true;
        prompter().message(tooManyDataText(), Prompter::Error);
    }
    Take result = Taken;
    if (count > 0 && L <= nFilesMax) {
        auto &old = v.OldData.vec();
        old.insert(old.end(), v.Data.vec().begin(), v.Data.vec().begin() + count);
        v.Config.nQuadripole = static_cast<std::int32_t>(count);
        v.DataList[L].nData1 = static_cast<std::int32_t>(v.NOldData + 1);
        v.DataList[L].NdataLst = static_cast<std::int32_t>(v.NOldData + count);
        v.DataList[L].KeyArray1 = v.KeyArray;
        v.SignList[L] = v.Sign;
        v.ConfigList[L] = v.Config;
        v.NOldData += count;
        nFilesOld = L;
        StatusOld = v.Status;
    } else {
        // Nothing of this file is taken: it makes no subset, and its item
        // goes (the items of the files still to read move up).
        result = Stopped ? TooMany : Nothing;
        if (!Stopped)
            v.Status = StatusOld;
        if (Items.size() > static_cast<std::size_t>(nFilesOld))
            Items.erase(Items.begin() + nFilesOld);
    }
    if (Stopped)
        Items.resize(static_cast<std::size_t>(nFilesOld));
    v.nFiles = static_cast<std::uint8_t>(std::min<std::size_t>(Items.size(), nFilesMax));
    v.Data.clear();
    v.Ndata = 0;
    if (!last && !Stopped) {
        // The next file brings its own quadripoles and raw readings; these
        // stay at hand in case that file is refused.
        if (result == Taken) {
            lastQuadro_ = std::move(v.Quadro);
            lastVie_ = std::move(v.viePP);
        }
        v.Quadro.clear();
        v.viePP.clear();
    }
    return result;
}

tLoadMerge::Fail tLoadMerge::failSyscal(const std::string &fileName)
{
    tVariState &v = Vari;
    if (!Append || !before_) {
        emptyDataSet();
        return Emptied;
    }
    // This file alone is dropped: the header, electrodes and subset tables
    // as they were before it, its item gone, the last file taken current.
    if (tables_) {
        v.Sign = tables_->Sign;
        v.Config = tables_->Config;
        v.Electrode = tables_->Electrode;
        v.KeyArray = tables_->KeyArray;
    }
    restoreTables(false);
    if (Items.size() > static_cast<std::size_t>(nFilesOld))
        Items.erase(Items.begin() + nFilesOld);
    v.nFiles = static_cast<std::uint8_t>(std::min<std::size_t>(Items.size(), nFilesMax));
    v.Data.clear();
    v.Ndata = 0;
    v.Quadro = lastQuadro_;
    v.viePP = lastVie_;
    v.Status = StatusOld;
    prompter().message("File \"" + fileName + "\" cannot be read and is not appended", Prompter::Error);
    return Skipped;
}

void tLoadMerge::endSyscal()
{
    tVariState &v = Vari;
    if (Append && before_ && v.NOldData == before_->nKept) {
        putBack();
        return;
    }
    before_.reset();
    v.Data = std::move(v.OldData);
    v.OldData.clear();
    v.Ndata = v.NOldData;
    v.nFiles = static_cast<std::uint8_t>(nFilesOld);
    Items.resize(static_cast<std::size_t>(nFilesOld));
    if (v.Ndata == 0 && v.Status == 0) {
        emptyDataSet();
        return;
    }
    KeyNoData = true;
}
