// Gathering the files of one load into the data set (open, append, the
// Syscal path, data built in memory): subset ranges, list items, the nMax
// limit, and what is left after a file or an append fails.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamodel/ArrayType.h"
#include "datamodel/Derive.h"
#include "datamodel/IPwindows.h"
#include "datamodel/Merge.h"
#include "datamodel/Messages.h"
#include "datamodel/Vari.h"
#include "platform/Prompter.h"

namespace {

// What a reader leaves for one file: n readings whose Rho_A is base + i,
// one subset per entry of codes (readings split evenly), written after
// nFilesOld as the reader-path contract says.
void fakeReader(long nFilesOld, long n, float base, std::vector<int> codes = {6}, float status = 3)
{
    tVariState &v = Vari;
    v.Data.resize(n);
    for (long i = 1; i <= n; ++i) {
        v.Data[i] = tData1();
        v.Data[i].Rho_A = base + static_cast<float>(i);
        v.Data[i].KeyArr1 = static_cast<std::uint8_t>(codes.front());
    }
    v.Ndata = n;
    const long per = codes.empty() ? 0 : n / static_cast<long>(codes.size());
    for (std::size_t q = 0; q < codes.size(); ++q) {
        long k = nFilesOld + 1 + static_cast<long>(q);
        v.DataList[k] = {static_cast<std::int32_t>(q * per + 1),
                         static_cast<std::int32_t>(q + 1 == codes.size() ? n : (q + 1) * per),
                         static_cast<std::uint8_t>(codes[q])};
        v.FileList.push_back(Arrays[codes[q]]);
    }
    v.nFiles = static_cast<std::uint8_t>(codes.size());
    v.Status = status;
}

// What ReadFile leaves for a Syscal file: n readings (complete records),
// count quadripoles in its header.
void fakeSyscal(long n, float base, int code = 3, float status = 3, long count = -1)
{
    tVariState &v = Vari;
    v.Data.resize(n);
    for (long i = 1; i <= n; ++i) {
        v.Data[i] = tData1();
        v.Data[i].Rho_A = base + static_cast<float>(i);
        v.Data[i].KeyArr1 = static_cast<std::uint8_t>(code);
    }
    v.Ndata = n;
    v.Config.nQuadripole = static_cast<std::int16_t>(count < 0 ? n : count);
    v.Config.titre.set("SEQ" + std::to_string(static_cast<int>(base)));
    v.KeyArray = static_cast<std::uint8_t>(code);
    v.Quadro.resize(n);
    v.Status = status;
}

class MergeTest : public ::testing::Test
{
protected:
    void SetUp() override { Vari.reset(); }
    void TearDown() override { Vari.reset(); }

    // Subset k's readings are base+1.. in order; returns the bases seen.
    void expectSubset(long k, long first, long last, int code)
    {
        EXPECT_EQ(Vari.DataList[k].nData1, first) << "subset " << k;
        EXPECT_EQ(Vari.DataList[k].NdataLst, last) << "subset " << k;
        EXPECT_EQ(Vari.DataList[k].KeyArray1, code) << "subset " << k;
    }

    // Opens two reader-path files: a.dat (10 readings, codes 6 and 2) and b.dat (4, code 4).
    void openTwoReaderFiles()
    {
        tLoadMerge m;
        m.begin(false);
        m.beforeFile();
        fakeReader(m.nFilesOld, 10, 100, {6, 2});
        EXPECT_EQ(m.takeReaderFile("/data/x/a.dat"), tLoadMerge::Taken);
        m.beforeFile();
        fakeReader(m.nFilesOld, 4, 200, {4}, 3.5f);
        EXPECT_EQ(m.takeReaderFile("/data/y/b.dat"), tLoadMerge::Taken);
        m.endReader();
    }

    ScriptedPrompter sp;
    PrompterScope scope{&sp};
};

TEST_F(MergeTest, ItemTextIsNameDashFolderWithSeparator)
{
    EXPECT_EQ(loadItemText("/data/site 1/line7.001"), "line7.001 - /data/site 1/");
    EXPECT_EQ(loadItemText("C:\\survey\\l1.seq"), "l1.seq - C:\\survey\\");
}

TEST_F(MergeTest, ReaderFilesAreMergedWithShiftedRangesAndFileItems)
{
    openTwoReaderFiles();
    ASSERT_EQ(Vari.Ndata, 14);
    ASSERT_EQ(Vari.nFiles, 3);
    expectSubset(1, 1, 5, 6);
    expectSubset(2, 6, 10, 2);
    expectSubset(3, 11, 14, 4);
    EXPECT_FLOAT_EQ(Vari.Data[10].Rho_A, 110);
    EXPECT_FLOAT_EQ(Vari.Data[11].Rho_A, 201);
    EXPECT_EQ(Vari.FileList, (std::vector<std::string>{"a.dat - /data/x/", "a.dat - /data/x/", "b.dat - /data/y/"}));
    EXPECT_EQ(Vari.Status, 3.5f);
    EXPECT_TRUE(KeyNoData);
    EXPECT_TRUE(sp.shown.empty());
}

TEST_F(MergeTest, RefusedFileKeepsWhatEarlierFilesGave)
{
    // The second file's reader refuses it (and, as a failing reader may,
    // empties the subset tables): the first file stays, with its status.
    tLoadMerge m;
    m.begin(false);
    m.beforeFile();
    fakeReader(m.nFilesOld, 6, 100, {6}, 3.5f);
    m.takeReaderFile("/d/a.dat");
    m.beforeFile();
    clearDataSet();
    Vari.FileList.push_back("partial");
    EXPECT_EQ(m.takeReaderFile("/d/b.dat"), tLoadMerge::Nothing);
    m.endReader();
    EXPECT_EQ(Vari.Ndata, 6);
    EXPECT_EQ(Vari.nFiles, 1);
    EXPECT_EQ(Vari.Status, 3.5f);
    expectSubset(1, 1, 6, 6);
    EXPECT_EQ(Vari.FileList, std::vector<std::string>{"a.dat - /d/"});
}

TEST_F(MergeTest, AppendBeyondNmaxKeepsLoadedDataAndAddsNoItem)
{
    openTwoReaderFiles();
    tLoadMerge m;
    m.begin(true);
    m.beforeFile();
    fakeReader(m.nFilesOld, nMax - 13, 500);
    EXPECT_EQ(m.takeReaderFile("/d/big.dat"), tLoadMerge::TooMany);
    m.endReader();
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Too many data points\r\nMaximal data point number is 200000"});
    EXPECT_EQ(Vari.Ndata, 14);
    EXPECT_EQ(Vari.nFiles, 3);
    EXPECT_EQ(Vari.FileList.size(), 3u);
    EXPECT_EQ(Vari.Status, 3.5f);
    EXPECT_FLOAT_EQ(Vari.Data[14].Rho_A, 204);
    expectSubset(3, 11, 14, 4);
}

TEST_F(MergeTest, SyscalFilesBecomeOneSubsetEachShortFileCountsCompleteReadings)
{
    tLoadMerge m;
    m.begin(false);
    auto toRead = m.syscalItems({"/s/l1.seq", "/s/l2.seq"});
    ASSERT_EQ(toRead.size(), 2u);
    EXPECT_TRUE(Vari.ReadOnly);
    EXPECT_EQ(Vari.nFiles, 2);
    m.beforeFile();
    fakeSyscal(5, 100, 3, 2);
    m.takeSyscalFile(false);
    EXPECT_TRUE(Vari.Quadro.empty());   // released before the next file
    m.beforeFile();
    fakeSyscal(3, 200, 3, 2, 8);         // header says 8, three complete readings
    m.takeSyscalFile(true);
    m.endSyscal();
    ASSERT_EQ(Vari.Ndata, 8);
    expectSubset(1, 1, 5, 3);
    expectSubset(2, 6, 8, 3);
    EXPECT_EQ(Vari.ConfigList[2].nQuadripole, 3);
    EXPECT_EQ(Vari.Quadro.size(), 3u);   // the last file's quadripoles stay
    EXPECT_EQ(Vari.FileList, (std::vector<std::string>{"l1.seq - /s/", "l2.seq - /s/"}));
    EXPECT_EQ(Vari.SignList[2].Comment, Vari.Sign.Comment);
}

TEST_F(MergeTest, DerivedTablesOfMergedSequencesAreConsistent)
{
    // Two sequences read from two files: after the merge the derivation
    // indexes every reading within the tables, and the repeated
    // quadripoles of the second are marked.
    auto seqFile = [](float base) {
        fakeSyscal(3, base, 2, 2);
        const float pos[3][4] = {{0, 30, 10, 20}, {10, 40, 20, 30}, {0, 60, 20, 40}};
        for (long i = 1; i <= 3; ++i) {
            tData1 &d = Vari.Data[i];
            d.xA = pos[i - 1][0];
            d.xB = pos[i - 1][1];
            d.xM = pos[i - 1][2];
            d.xN = pos[i - 1][3];
            d.xi = (d.xA + d.xB) / 2;
            d.ri = (d.xB - d.xA) / 2;
            d.MN_i = d.xN - d.xM;
            d.nElectrodes = 4;
            d.er = erNoValue;
        }
    };
    tLoadMerge m;
    m.begin(false);
    m.syscalItems({"/s/a.seq", "/s/b.seq"});
    m.beforeFile();
    seqFile(0);
    m.takeSyscalFile(false);
    m.beforeFile();
    seqFile(10);
    m.takeSyscalFile(true);
    m.endSyscal();
    Vari.nLastFiles = 1;
    ASSERT_TRUE(MakeAll());
    MarkEquailPoints();
    EXPECT_EQ(Vari.nVES, 3);
    for (long k = 1; k <= Vari.Ndata; ++k) {
        EXPECT_GE(Vari.Data[k].nPKi, 1);
        EXPECT_LE(Vari.Data[k].nPKi, Vari.nVES);
        EXPECT_LE(Vari.Data[k].nABi, Vari.nAB);
    }
    EXPECT_EQ(Vari.nDouble, 3);
    EXPECT_EQ(Vari.Data[4].er, erRepeat);
    EXPECT_EQ(Vari.Data[1].er, erNoValue);
}

TEST_F(MergeTest, SyscalAppendWithARefusedFileKeepsTheGoodFilesAndNamesTheRefusedOne)
{
    openTwoReaderFiles();
    Vari.KeyIP = 1;
    Vari.nIPtimes = 5;
    std::vector<std::string> items = Vari.FileList;

    tLoadMerge m;
    m.begin(true);
    EXPECT_EQ(Vari.KeyIP, 0);   // view state reset for the new load
    m.syscalItems({"/s/ok.001", "/s/bad.001", "/s/ok2.001"});
    m.beforeFile();
    fakeSyscal(4, 300);
    EXPECT_EQ(m.takeSyscalFile(false), tLoadMerge::Taken);
    m.beforeFile();
    Vari.Status = 0;            // ReadFile refused the second file
    Vari.Ndata = 0;
    Vari.Data.clear();
    Vari.Config.titre.set("GARBAGE");
    EXPECT_EQ(m.failSyscal("/s/bad.001"), tLoadMerge::Skipped);
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"File \"/s/bad.001\" cannot be read and is not appended"});
    EXPECT_EQ(Vari.Config.titre.str(), "SEQ300");   // the header of the last file taken
    EXPECT_EQ(Vari.Quadro.size(), 4u);              // and its quadripoles
    m.beforeFile();
    fakeSyscal(2, 400);
    EXPECT_EQ(m.takeSyscalFile(true), tLoadMerge::Taken);
    m.endSyscal();

    EXPECT_FALSE(m.restored());
    ASSERT_EQ(Vari.Ndata, 20);
    EXPECT_EQ(Vari.nFiles, 5);
    EXPECT_FLOAT_EQ(Vari.Data[14].Rho_A, 204);
    EXPECT_FLOAT_EQ(Vari.Data[18].Rho_A, 304);
    EXPECT_FLOAT_EQ(Vari.Data[20].Rho_A, 402);
    expectSubset(3, 11, 14, 4);
    expectSubset(4, 15, 18, 3);
    expectSubset(5, 19, 20, 3);
    items.push_back("ok.001 - /s/");
    items.push_back("ok2.001 - /s/");
    EXPECT_EQ(Vari.FileList, items);
}

TEST_F(MergeTest, FailedOpenLeavesTheDataSetEmpty)
{
    openTwoReaderFiles();
    tLoadMerge m;
    m.begin(false);
    m.syscalItems({"/s/bad.001"});
    m.beforeFile();
    Vari.Status = 0;
    EXPECT_EQ(m.failSyscal("/s/bad.001"), tLoadMerge::Emptied);
    EXPECT_EQ(Vari.Ndata, 0);
    EXPECT_EQ(Vari.nFiles, 0);
    EXPECT_EQ(Vari.Status, 0.0f);
    EXPECT_TRUE(Vari.FileList.empty());
    EXPECT_TRUE(Vari.Data.empty());
}

TEST_F(MergeTest, AppendOfReaderFilesThatAllFailKeepsTheEarlierSet)
{
    openTwoReaderFiles();
    tLoadMerge m;
    m.begin(true);
    m.beforeFile();
    clearDataSet();   // a reader that fails and empties the set
    EXPECT_EQ(m.takeReaderFile("/d/bad.dat"), tLoadMerge::Nothing);
    m.endReader();
    EXPECT_TRUE(m.restored());
    EXPECT_EQ(Vari.Ndata, 14);
    EXPECT_EQ(Vari.nFiles, 3);
    EXPECT_EQ(Vari.FileList.size(), 3u);
    expectSubset(2, 6, 10, 2);
}

TEST_F(MergeTest, SyscalFileBeyondNmaxIsCutToWhatFitsAndTheLoadStops)
{
    tLoadMerge m;
    m.begin(false);
    Vari.NOldData = 0;
    // Gather nMax - 2 readings first (as earlier files would).
    Vari.OldData.resize(nMax - 2);
    Vari.NOldData = nMax - 2;
    m.syscalItems({"/s/a.001", "/s/b.001"});
    m.beforeFile();
    fakeSyscal(5, 0);
    EXPECT_EQ(m.takeSyscalFile(false), tLoadMerge::Taken);
    EXPECT_TRUE(m.stopped());
    m.endSyscal();
    EXPECT_EQ(sp.texts(), std::vector<std::string>{tooManyDataText()});
    EXPECT_EQ(Vari.Ndata, nMax);
    EXPECT_EQ(Vari.nFiles, 1);
    EXPECT_EQ(Vari.ConfigList[1].nQuadripole, 2);
    expectSubset(1, nMax - 1, nMax, 3);
    EXPECT_EQ(Vari.FileList.size(), 1u);
}

TEST_F(MergeTest, SubsetLimitLeavesLaterSyscalFilesUnread)
{
    tLoadMerge m;
    m.begin(false);
    std::vector<std::string> files;
    for (int i = 0; i < nFilesMax + 2; ++i)
        files.push_back("/s/f" + std::to_string(i) + ".seq");
    EXPECT_EQ(m.syscalItems(files).size(), static_cast<std::size_t>(nFilesMax));
    EXPECT_EQ(Vari.nFiles, nFilesMax);
    ASSERT_EQ(sp.shown.size(), 1u);
}

TEST_F(MergeTest, DataBuiltInMemoryBecomesTheOneSubset)
{
    // Sequence designer: one item (the title), status 2.
    fakeSyscal(6, 0, 8, 1);
    Vari.FileList = {"old 1", "old 2"};
    tLoadMerge m;
    m.beginInMemory(true);
    m.takeSyscalFile(true);
    m.endSyscal();
    EXPECT_EQ(Vari.Status, 2.0f);
    EXPECT_EQ(Vari.Ndata, 6);
    EXPECT_EQ(Vari.nFiles, 1);
    EXPECT_EQ(Vari.FileList, std::vector<std::string>{"SEQ0"});
    expectSubset(1, 1, 6, 8);

    // Table window: the item and the status stay; every reading is kept
    // even when the active header counted fewer.
    Vari.FileList = {"mine - /d/"};
    Vari.Config.nQuadripole = 2;
    Vari.Status = 2;
    tLoadMerge m2;
    m2.beginInMemory(false);
    m2.takeSyscalFile(true);
    m2.endSyscal();
    EXPECT_EQ(Vari.Ndata, 6);
    EXPECT_EQ(Vari.FileList, std::vector<std::string>{"mine - /d/"});
    expectSubset(1, 1, 6, 8);
}

} // namespace

namespace {

// A loaded data set with the parts a load replaces filled in beyond the
// readings: derived tables, topography, an inversion model, time sets,
// altitude texts, the borehole mark.
void dressLoadedSet()
{
    tVariState &v = Vari;
    v.nEl_all = 3;
    v.El_All[1] = 0;
    v.El_All[2] = 10;
    v.El_All[3] = 20;
    v.AltiText = {" Alt", "1.5", "2", ""};
    v.nVES = 2;
    v.Pk[1] = 5;
    v.Pk[2] = 15;
    v.nTopo = 2;
    v.xTopo[1] = 0;
    v.xTopo[2] = 20;
    v.AltiTopo[2] = 3;
    v.KeyRo = true;
    v.nL = 2;
    v.H[1] = 1.5f;
    v.Ro.resize(2, 2, 7.0f);
    v.Eta.resize(2, 2, 0.5f);
    v.nTime = 2;
    v.Times[1] = 10;
    v.KeyBoreHoleData = true;
    v.KeyForCorrection = true;
    v.Electrode[1].x = -4;
    v.Sign.Author.set("someone");
    v.NBadData = 1;
}

// A reader that gets part of the way through a file and then refuses it:
// it has written over what it touched.
void scribbleAndRefuse()
{
    tVariState &v = Vari;
    v.nEl_all = 1;
    v.El_All[1] = 99;
    v.AltiText = {" Alt", "9"};
    v.Pk[1] = -1;
    v.nL = 9;
    v.Ro.resize(1, 1, 1.0f);
    v.Times[1] = 0;
    v.Electrode[1].x = 99;
    v.Sign.Author.set("garbage");
    v.Config.titre.set("garbage");
    // The file's window list, read before its readings failed.
    IPwindow[0] = 500;
    IPwindow[1] = 250;
    IPOptions.MakeUserTime();
    v.Data.resize(2);
    v.Ndata = 0;
    v.Status = 0;
}

class FailedAppend : public MergeTest, public ::testing::WithParamInterface<int>
{
protected:
    // 0: Syscal data file, 1: two sequences, 2: data built in memory.
    void loadFirst(int kind)
    {
        if (kind == 2) {
            fakeSyscal(6, 0, 8, 1);
            tLoadMerge m;
            m.beginInMemory(true);
            m.takeSyscalFile(true);
            m.endSyscal();
        } else {
            tLoadMerge m;
            m.begin(false);
            const long files = kind == 0 ? 1 : 2;
            m.syscalItems(kind == 0 ? std::vector<std::string>{"/s/a.001"}
                                    : std::vector<std::string>{"/s/a.seq", "/s/b.seq"});
            for (long f = 1; f <= files; ++f) {
                m.beforeFile();
                fakeSyscal(5, 100.0f * static_cast<float>(f), 3, kind == 0 ? 3.0f : 2.0f);
                m.takeSyscalFile(f == files);
            }
            m.endSyscal();
        }
        ASSERT_GT(Vari.Ndata, 0);
        dressLoadedSet();
    }
};

TEST_P(FailedAppend, SyscalAppendWhoseFilesAreAllRefusedLeavesTheDataSetAsItWas)
{
    loadFirst(GetParam());
    const tLoadedSet before = Vari.loaded();
    const bool keyNoData = KeyNoData;
    tLoadMerge m;
    m.begin(true);
    m.syscalItems({"/s/bad1.001", "/s/bad2.001"});
    for (const char *f : {"/s/bad1.001", "/s/bad2.001"}) {
        m.beforeFile();
        scribbleAndRefuse();
        EXPECT_EQ(m.failSyscal(f), tLoadMerge::Skipped);
    }
    m.endSyscal();
    EXPECT_TRUE(m.restored());
    EXPECT_TRUE(Vari.loaded() == before);
    EXPECT_EQ(KeyNoData, keyNoData);
    EXPECT_EQ(sp.shown.size(), 2u);
}

TEST_P(FailedAppend, ReaderAppendThatTakesNothingLeavesTheDataSetAsItWas)
{
    loadFirst(GetParam());
    const tLoadedSet before = Vari.loaded();
    tLoadMerge m;
    m.begin(true);
    m.beforeFile();
    scribbleAndRefuse();
    Vari.FileList.push_back("partial");
    EXPECT_EQ(m.takeReaderFile("/d/bad.dat"), tLoadMerge::Nothing);
    m.endReader();
    EXPECT_TRUE(m.restored());
    EXPECT_TRUE(Vari.loaded() == before);
}

std::string kindName(const ::testing::TestParamInfo<int> &info)
{
    return info.param == 0 ? "SyscalData" : info.param == 1 ? "Sequences" : "InMemory";
}

INSTANTIATE_TEST_SUITE_P(Kinds, FailedAppend, ::testing::Values(0, 1, 2), kindName);

TEST_F(MergeTest, LoadsClearTheModelTheTopographyAndTheBoreholeMarksAndOnOpenTheWindows)
{
    // windowsKept: the IP windows of the loaded data stay (false: the
    // chosen preset, 1 s Arithmetic, takes their place).
    struct Case { const char *name; int mode; bool modelAfter, boreholeAfter, windowsKept; };
    // mode 0 open, 1 append, 2 sequence designer, 3 table window.
    const Case cases[] = {
        {"open", 0, false, false, false},
        {"append", 1, false, false, true},
        {"designer", 2, false, false, false},
        {"table", 3, false, true, true},
    };
    for (const Case &c : cases) {
        Vari.reset();
        IPOptions.select(1, 0); // chosen in the IP parameters dialog
        keepIPWindowsForOpen();
        openTwoReaderFiles();
        dressLoadedSet();
        Vari.Ro_Time.resize(1); // a time-lapse model
        Vari.Ro_Time[1].resize(2, 2, 3.0f);
        // The loaded file's windows: delay 30 ms, 15 and 45 ms.
        IPwindow[0] = 30;
        IPwindow[1] = 15;
        IPwindow[2] = 45;
        Vari.nIPtimes = 2;
        IPOptions.MakeUserTime();
        tLoadMerge m;
        if (c.mode <= 1) {
            m.begin(c.mode == 1);
            EXPECT_EQ(Vari.nTopo, 0) << c.name;
        } else {
            m.beginInMemory(c.mode == 2);
        }
        EXPECT_EQ(Vari.KeyRo, c.modelAfter) << c.name;
        // The model itself goes too: nothing of it is written for the new data.
        EXPECT_EQ(Vari.nL, 0) << c.name;
        EXPECT_EQ(Vari.H[1], 0.0f) << c.name;
        EXPECT_EQ(Vari.Ro.rows(), 0) << c.name;
        EXPECT_EQ(Vari.Eta.rows(), 0) << c.name;
        EXPECT_EQ(Vari.Ro_Time.high(), 0) << c.name;
        EXPECT_EQ(Vari.KeyBoreHoleData, c.boreholeAfter) << c.name;
        EXPECT_EQ(Vari.KeyForCorrection, c.boreholeAfter) << c.name;
        EXPECT_EQ(IPwindow[0], c.windowsKept ? 30.0f : 120.0f) << c.name;
        EXPECT_EQ(IPwindow[2], c.windowsKept ? 45.0f : 40.0f) << c.name;
        EXPECT_EQ(IPtimes[2], c.windowsKept ? 30.0f + 15 + 22.5f : 120.0f + 40 + 20) << c.name;
        EXPECT_EQ(IPOptions.TimeIndex, c.windowsKept ? IPTimeUser : 1) << c.name;
        EXPECT_EQ(AllWindow[IPTimeUser][0][2], c.windowsKept ? 45.0f : 0.0f) << c.name;
    }
}

TEST_F(MergeTest, ResetClearsTheGlobalsOfTheDataSet)
{
    ArraysSet.set(3);
    KeyNoData = true;
    KeyMultinodes = true;
    TmpQuadro[5].eA = 7;
    IPOptions.TimeIndex = 4;
    IPwindow[1] = 123;
    dressLoadedSet();
    Vari.reset();
    EXPECT_FALSE(ArraysSet.any());
    EXPECT_FALSE(KeyNoData);
    EXPECT_FALSE(KeyMultinodes);
    EXPECT_EQ(TmpQuadro[5].eA, 0);
    EXPECT_EQ(IPOptions.TimeIndex, 2);
    EXPECT_NE(IPwindow[1], 123.0f);
    EXPECT_TRUE(Vari.loaded() == tLoadedSet());
}

} // namespace
