// The load of import/Load without a window: opens and appends through both
// ways of gathering files (the reader path and the Syscal binary path),
// an append that takes nothing, a refused open, the repeats of sequences
// from several files, the designer's new sequence, and what the window is
// told while a load runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "datamodel/QuadroReadings.h"
#include "datamodel/Vari.h"
#include "import/Load.h"
#include "datamodel/SyscalRecords.h"
#include "platform/BinaryIO.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "support/syscal_files.h"
#include "support/synthetic.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// A Wenner line of Res2dInv's usual form: 11 readings, the fourth of them
// with a resistivity of 0 (a bad reading).
Lines wennerFile(const std::string &title)
{
    Lines f = {title, "1", "1", "11", "0", "0"};
    for (int a = 1; a <= 2; ++a)
        for (int x = 0; x + 3 * a <= 9; ++x)
            f.push_back(std::to_string(x) + " " + std::to_string(a) + " " +
                        (a == 1 && x == 3 ? std::string("0") : std::to_string(100 + 10 * x)));
    f.insert(f.end(), {"0", "0", "0", "0", "0"});
    return f;
}

const std::vector<tDispositif> kQuads = {synth::syscalQuad(1, 4, 2, 3, 31.4f), synth::syscalQuad(2, 5, 3, 4, 31.4f),
                                         synth::syscalQuad(3, 6, 4, 5, 31.4f)};

// What the window was told, in order.
class RecordingView : public tLoadView
{
public:
    std::vector<std::string> events;
    void starting() override { events.push_back("starting"); }
    void showing(const tLoadStep &s) override
    {
        if (s.caption)
            events.push_back("caption " + s.caption->text);
        if (s.fileText)
            events.push_back("file " + s.fileText->text);
        if (s.listChanged)
            events.push_back("list " + std::to_string(Vari.FileList.size()));
    }
    void taken(const tLoadResult &r) override
    {
        events.push_back("taken " + (r.caption ? r.caption->text : std::string("(as before)")) + " | " +
                         (r.fileText ? r.fileText->text : std::string("(as before)")));
    }
    void derived() override
    {
        // The tables are built; the active subset is chosen after.
        events.push_back("derived " + std::to_string(Vari.nEl_all) + " electrodes, active " +
                         std::to_string(Vari.IndexList));
    }
};

class LoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        dir_ = TempFolder("tolvane_load_");
        Vari.PathToExe = dir_.string();
        syscal::writeTemplate((dir_ / "tolvane.bin").string());
    }
    void TearDown() override
    {
        Vari.reset();
    }

    std::string text(const std::string &name, const Lines &lines)
    {
        std::string all;
        for (const std::string &l : lines)
            all += l + "\r\n";
        textfile::writeAll(path(name), all);
        return path(name);
    }
    std::string bytes(const std::string &name, const std::vector<std::uint8_t> &b)
    {
        BinaryWriter w;
        if (!b.empty())
            w.bytes(b.data(), b.size());
        w.save(path(name));
        return path(name);
    }
    std::string path(const std::string &name) const { return (dir_ / name).string(); }
    std::string folder() const { return dir_.string() + "/"; }

    tLoadResult load(tLoadMode mode, int index, const std::vector<std::string> &files, tLoadView *view = nullptr)
    {
        tLoadRequest request;
        request.mode = mode;
        request.entry = &openEntry(index);
        request.files = files;
        request.prompter = &sp;
        return loadDataSet(request, view);
    }

    TempFolder dir_;
    ScriptedPrompter sp;
};

// One way of gathering files: two good files of an entry and a file its
// reader refuses.
struct Path
{
    const char *what;
    int index;
    std::vector<std::string> good;
    std::string bad;
    std::string caption;      // after a good open
    std::string fileShown;    // the file the header's panel shows after it
    long readings, subsets, bad_;
};

class LoadPaths : public LoadTest
{
protected:
    std::vector<Path> paths()
    {
        const std::string a = text("a.dat", wennerFile("line a")), b = text("b.dat", wennerFile("line b"));
        const std::string s1 = bytes("line1.001", synth::syscalBytes(6, kQuads, true));
        const std::string s2 = bytes("line2.002", synth::syscalBytes(6, kQuads, true));
        return {
            // The reader path shows the first file taken; the 0 resistivity of
            // each file is a bad reading.
            {"reader path", iRes2dInv, {a, b}, text("broken.dat", {"x", "y"}), "Read Res2Dinv format", a, 22, 2, 2},
            // The Syscal path shows the last one.
            {"Syscal path", iSyscalData, {s1, s2}, bytes("bad.003", std::vector<std::uint8_t>(40, 'x')),
             "Convert from Electre format", s2, 6, 2, 0},
        };
    }
};

TEST_F(LoadPaths, AnOpenTakesEveryFileAndMakesTheLastSubsetActive)
{
    for (const Path &p : paths()) {
        SCOPED_TRACE(p.what);
        Vari.reset();
        Vari.PathToExe = dir_.string();
        sp.clear();
        const tLoadResult r = load(tLoadMode::Open, p.index, p.good);
        ASSERT_TRUE(r.loaded()) << sp.last();
        EXPECT_TRUE(sp.shown.empty()) << sp.last();
        EXPECT_FALSE(r.restored);
        EXPECT_TRUE(r.refused().empty());
        ASSERT_TRUE(r.caption);
        EXPECT_EQ(r.caption->text, p.caption);
        ASSERT_TRUE(r.fileText);
        EXPECT_EQ(r.fileText->text, p.fileShown);
        EXPECT_TRUE(r.fileText->path);
        EXPECT_EQ(Vari.Ndata, p.readings);
        ASSERT_EQ(Vari.nFiles, p.subsets);
        EXPECT_EQ(Vari.FileList, (std::vector<std::string>{fs::path(p.good[0]).filename().string() + " - " + folder(),
                                                           fs::path(p.good[1]).filename().string() + " - " + folder()}));
        // The second file's readings follow the first's.
        EXPECT_EQ(Vari.DataList[2].nData1, Vari.DataList[1].NdataLst + 1);
        EXPECT_EQ(Vari.DataList[2].NdataLst, p.readings);
        // The last subset is the active one, its header in Config.
        EXPECT_EQ(Vari.IndexList, p.subsets - 1);
        EXPECT_EQ(Vari.Config.nQuadripole, Vari.ConfigList[p.subsets].nQuadripole);
        EXPECT_EQ(r.badReadings, p.bad_);
        EXPECT_EQ(Vari.NBadData, p.bad_);
        EXPECT_GT(Vari.nEl_all, 0);
    }
}

TEST_F(LoadPaths, AnAppendThatTakesNothingPutsTheDataSetBack)
{
    for (const Path &p : paths()) {
        SCOPED_TRACE(p.what);
        Vari.reset();
        Vari.PathToExe = dir_.string();
        ASSERT_TRUE(load(tLoadMode::Open, p.index, {p.good[0]}).loaded()) << sp.last();
        const tLoadedSet before = Vari.loaded();
        const std::vector<std::string> items = Vari.FileList;
        sp.clear();
        const tLoadResult r = load(tLoadMode::Append, p.index, {p.bad});
        EXPECT_FALSE(sp.texts().empty());   // the reader's refusal
        ASSERT_TRUE(r.loaded());
        EXPECT_TRUE(r.restored);
        EXPECT_EQ(r.refused(), std::vector<std::string>{p.bad});
        // The window shows again what it showed.
        EXPECT_FALSE(r.caption);
        EXPECT_FALSE(r.fileText);
        EXPECT_TRUE(Vari.loaded() == before);
        EXPECT_EQ(Vari.FileList, items);
        EXPECT_EQ(Vari.IndexList, 0);
    }
}

TEST_F(LoadPaths, ARefusedOpenLeavesTheDataSetEmpty)
{
    for (const Path &p : paths()) {
        SCOPED_TRACE(p.what);
        Vari.reset();
        Vari.PathToExe = dir_.string();
        ASSERT_TRUE(load(tLoadMode::Open, p.index, p.good).loaded()) << sp.last();
        sp.clear();
        RecordingView view;
        const tLoadResult r = load(tLoadMode::Open, p.index, {p.bad}, &view);
        EXPECT_FALSE(sp.texts().empty());   // the reader's refusal
        EXPECT_TRUE(r.failed);
        EXPECT_FALSE(r.loaded());
        EXPECT_EQ(r.refused(), std::vector<std::string>{p.bad});
        // The Syscal path names the file that ended the open (the list is hidden).
        EXPECT_EQ(r.endedBy, p.index == iSyscalData ? p.bad : std::string());
        EXPECT_EQ(Vari.Status, 0.0f);
        EXPECT_EQ(Vari.Ndata, 0);
        EXPECT_TRUE(Vari.Data.empty());
        EXPECT_EQ(Vari.nFiles, 0);
        EXPECT_TRUE(Vari.FileList.empty());
        // Nothing was taken, nothing derived.
        for (const std::string &e : view.events) {
            EXPECT_NE(e.rfind("taken", 0), 0u) << e;
            EXPECT_NE(e.rfind("derived", 0), 0u) << e;
        }
    }
}

TEST_F(LoadTest, SequencesOfSeveralFilesMarkTheRepeatsOfTheLaterOnes)
{
    // The second file repeats the last two Wenner quadripoles of the first;
    // its third has a spacing of its own.
    const std::vector<tDispositif> second = {kQuads[1], kQuads[2], synth::syscalQuad(1, 10, 4, 7, 1)};
    const std::string a = bytes("a.seq", synth::syscalBytes(10, kQuads, false));
    const std::string b = bytes("b.seq", synth::syscalBytes(10, second, false));
    const tLoadResult r = load(tLoadMode::Open, iSyscalSeq, {a, b});
    ASSERT_TRUE(r.loaded()) << sp.last();
    ASSERT_EQ(Vari.Status, 2);
    ASSERT_EQ(Vari.nFiles, 2);
    EXPECT_EQ(Vari.FileList, (std::vector<std::string>{"a.seq - " + folder(), "b.seq - " + folder()}));
    EXPECT_EQ(Vari.nDouble, 2);
    std::vector<int> marks;
    for (long i = 1; i <= Vari.Ndata; ++i)
        marks.push_back(Vari.Data[i].er);
    EXPECT_EQ(marks, (std::vector<int>{255, 255, 255, 254, 254, 255}));
    // The repeats are good readings, and the data set can be edited.
    EXPECT_EQ(Vari.NBadData, 0);
    EXPECT_FALSE(Vari.ReadOnly);

    // One file alone has no repeats to mark.
    ASSERT_TRUE(load(tLoadMode::Open, iSyscalSeq, {b}).loaded());
    EXPECT_EQ(Vari.nDouble, 0);
    for (long i = 1; i <= Vari.Ndata; ++i)
        EXPECT_EQ(Vari.Data[i].er, 255) << i;
}

TEST_F(LoadTest, TheDesignersSequenceBecomesTheOneSubset)
{
    ASSERT_TRUE(load(tLoadMode::Open, iRes2dInv, {text("a.dat", wennerFile("line a"))}).loaded()) << sp.last();
    synth::fillSequence(6, 5, kQuads);
    Vari.Sign.Signature.set("_DOC_");
    Vari.Config.titre.set("Wenner 6");
    ASSERT_TRUE(Analyze(false));
    tLoadRequest request;
    request.mode = tLoadMode::NewSequence;
    const tLoadResult r = loadDataSet(request);
    ASSERT_TRUE(r.loaded()) << sp.last();
    ASSERT_TRUE(r.caption);
    EXPECT_EQ(r.caption->text, "New SEQ file");
    ASSERT_TRUE(r.fileText);
    EXPECT_EQ(r.fileText->text, "Wenner 6");
    EXPECT_FALSE(r.fileText->path);
    EXPECT_EQ(Vari.Status, 2);
    EXPECT_EQ(Vari.nFiles, 1);
    EXPECT_EQ(Vari.Ndata, 3);
    EXPECT_EQ(Vari.FileList, std::vector<std::string>{"Wenner 6"});
    EXPECT_EQ(Vari.IndexList, 0);
}

TEST_F(LoadTest, TheWindowIsToldEachStepInOrder)
{
    const std::string a = text("a.dat", wennerFile("line a"));
    const std::string bad = text("broken.dat", {"x", "y"});
    RecordingView view;
    const tLoadResult r = load(tLoadMode::Open, iRes2dInv, {bad, a}, &view);
    ASSERT_TRUE(r.loaded()) << sp.last();
    EXPECT_EQ(view.events, (std::vector<std::string>{
                               "caption Input file reading ...",
                               "starting",
                               "caption Reading from broken.dat",
                               "caption Reading from a.dat",
                               "list 1",
                               // The first file taken is the one the panel shows.
                               "taken Read Res2Dinv format | " + a,
                               "derived 10 electrodes, active -1",
                               "list 1",
                           }));
    EXPECT_EQ(r.refused(), std::vector<std::string>{bad});
    EXPECT_EQ(Vari.IndexList, 0);
}

TEST_F(LoadTest, AnEntryWithoutAReaderChangesNothing)
{
    ASSERT_TRUE(load(tLoadMode::Open, iRes2dInv, {text("a.dat", wennerFile("line a"))}).loaded()) << sp.last();
    const tLoadedSet before = Vari.loaded();
    const tOpenEntry none{iRes2dInv, "Res2dInv format", "*.dat", "Read Res2Dinv format", tReadPath::Reader, nullptr};
    tLoadRequest request;
    request.entry = &none;
    request.files = {path("a.dat")};
    request.prompter = &sp;
    sp.clear();
    RecordingView view;
    const tLoadResult r = loadDataSet(request, &view);
    EXPECT_TRUE(r.notAvailable);
    EXPECT_FALSE(r.loaded());
    EXPECT_EQ(sp.texts(), std::vector<std::string>{readerNotAvailableText(none)});
    EXPECT_TRUE(view.events.empty());
    EXPECT_TRUE(Vari.loaded() == before);
}

TEST_F(LoadTest, AnotherResDInvExtensionIsOfferedAsTheDefault)
{
    const std::string question = "Would like You to change\n\rdefault Res2dInv data file extention\n\r.DAT to .TXT";
    struct Case
    {
        const char *file;
        std::vector<int> answers;
        std::vector<std::string> asked;
        std::string extension;   // the default after the load
    };
    const std::vector<Case> cases = {
        {"w.txt", {Prompter::Yes}, {question}, ".txt"},
        {"w.txt", {Prompter::No}, {question}, ".dat"},
        {"w.DAT", {}, {}, ".dat"},   // the default in capitals
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.answers.empty() ? "" : c.answers[0] == Prompter::Yes ? " Yes" : " No"));
        Vari.reset();
        sp.clear();
        sp.answers.assign(c.answers.begin(), c.answers.end());
        const tLoadResult r = load(tLoadMode::Open, iRes2dInv, {text(c.file, wennerFile("line"))});
        EXPECT_TRUE(r.loaded()) << sp.last();
        EXPECT_EQ(sp.texts(), c.asked);
        EXPECT_EQ(r.res2dInvExtChanged, c.extension != ".dat");
        EXPECT_EQ(Vari.Res2dInvExt, c.extension);
    }
}

} // namespace
