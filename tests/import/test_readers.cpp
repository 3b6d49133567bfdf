// The reader table of the open dialog and the one failure path of a read.

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

#include <set>
#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "import/ReadHelpers.h"
#include "import/Readers.h"
#include "platform/Prompter.h"
#include "platform/RangeError.h"

namespace {

class ReadersTest : public ::testing::Test
{
protected:
    void SetUp() override { Vari.reset(); }
    void TearDown() override { Vari.reset(); }
    ScriptedPrompter sp;
    PrompterScope scope{&sp};
};

TEST_F(ReadersTest, EntriesAreTheDialogsFifteenInItsOrder)
{
    struct Row { const char *filter; const char *caption; bool syscal; };
    const Row rows[nOpenEntries] = {
        {"Syscal data (*.0* *.mod)", nullptr, true},
        {"Syscal sequences (*.seq)", nullptr, true},
        {"Sens2Dinv (*.ars *.imp *.ui)", "Read SensInv2D format", false},
        {"Res2dInv format (*.dat *.inv)", "Read Res2Dinv format", false},
        {"ABEM data (AMP format) (*.amp)", "Read AMP file (ABEM) data", false},
        {"ABEM protocol (ORG) (*.org *.up *.dwn)", "Read ERA-MAX protocol", false},
        {"Data from Prosys (Vavu Zizedavazev) (*.txt *.csv)", "Read SysCal ProSys TXT format", false},
        {"SEQ from Electre II (Vavu Zizedavazev) (*.txt)", "Read ElectreII sequence in TXT format", false},
        {"Data from Syscal-Pro  (Prosys) (*.txt *.csv)", "Read SysCal ProSys TXT format", false},
        {"Data in Geosoft IPDATA format (*.dat)", "Read Geosoft IP data", false},
        {"Data from ABEM (txt) (*.txt)", "Read ABEM TXT format", false},
        {"Protocol from ABEM (XML) (*.xml)", "Read ABEM XML protocol", false},
        {"ZZ resistivity Imaging (*.inp)", "Read ZZ INP format", false},
        {"Scala48 protocol (*.s2d)", "Read Siber 48 protocol", false},
        {"Scala48 data (*.d2d)", "Read Siber 48 data", false},
    };
    for (int i = 1; i <= nOpenEntries; ++i) {
        const tOpenEntry &e = openEntry(i);
        const Row &r = rows[i - 1];
        EXPECT_EQ(e.index, i);
        EXPECT_EQ(openFilterText(e, ".dat"), r.filter) << "entry " << i;
        EXPECT_EQ(e.caption ? std::string(e.caption) : std::string("-"), r.caption ? r.caption : "-") << i;
        EXPECT_EQ(e.path == tReadPath::Syscal, r.syscal) << "entry " << i;
        // The entries whose reader is part of the program so far.
        const std::set<int> withReader = {iSyscalData, iSyscalSeq, iRes2dInv,      iDataEra,       iSeqEra,
                                          iDataABEM,   iProtocolABEM, iDataProsys, iSeqElectreII, iDataSyscalPro,
                                          iSens2DInv,  iDataGeosoft, iZZres, is2d, id2d};
        EXPECT_EQ(e.reader != nullptr, withReader.count(i) == 1) << "entry " << i;
    }
    // The Res2dInv entry follows the extension of Res2dInv data files.
    EXPECT_EQ(openFilterText(openEntry(iRes2dInv), ".txt"), "Res2dInv format (*.txt *.inv)");
    EXPECT_EQ(openEntryPattern(openEntry(iRes2dInv), ".txt"), "*.txt; *.inv");
    EXPECT_EQ(openEntryPattern(openEntry(iSeqEra), ".txt"), "*.org;*.up;*.dwn");
    // An index outside the dialog's range is the first entry.
    EXPECT_EQ(openEntry(0).index, 1);
    EXPECT_EQ(openEntry(16).index, 1);
}

TEST_F(ReadersTest, EntryWithoutReaderSaysSoAndLeavesTheDataSetAlone)
{
    Vari.Ndata = 3;
    Vari.Data.resize(3);
    Vari.Data[2].Rho_A = 42;
    Vari.Status = 3;
    Vari.FileList = {"a.001 - /d/"};
    const tLoadedSet before = Vari.loaded();
    // An entry as the table holds one whose reader is not there.
    tOpenEntry zz = openEntry(iZZres);
    zz.reader = nullptr;
    EXPECT_EQ(readerNotAvailableText(zz), "Reading \"ZZ resistivity Imaging\" files is not available in this version");
    tReadRequest req;
    req.fileName = "/d/x.inp";
    EXPECT_FALSE(runReader(zz, req));
    EXPECT_TRUE(Vari.loaded() == before);
    EXPECT_TRUE(sp.shown.empty());
}

TEST_F(ReadersTest, RefusalAndUnexpectedErrorsGiveTheirMessageAndNoReadings)
{
    struct Case { const char *name; void (*body)(); const char *text; };
    const Case cases[] = {
        {"refusal", [] { refuseRead("Bad input SysCal file"); }, "Bad input SysCal file"},
        {"range error", [] { throw RangeError("Range check error (index 7 outside 1..3)"); },
         "Range check error (index 7 outside 1..3)"},
        {"told already", [] { refuseRead(""); }, nullptr},
        {"not finite", [] { requireFinite({1.0f, std::numeric_limits<float>::infinity()}, "Electrode position", 12); },
         "Electrode position is out of range in line 12"},
        {"not a number", [] { requireFinite({std::nanf("")}, "Geometric factor", 3); },
         "Geometric factor is out of range in line 3"},
    };
    for (const Case &c : cases) {
        sp.clear();
        Vari.Status = 1;
        bool ran = false;
        const bool ok = guardedRead([&] {
            Vari.Data.resize(4);
            Vari.Ndata = 4;
            Vari.Status = 3;
            ran = true;
            c.body();
        });
        EXPECT_TRUE(ran);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(Vari.Ndata, 0) << c.name;
        EXPECT_EQ(Vari.Status, 0.0f) << c.name;
        EXPECT_TRUE(Vari.Data.empty()) << c.name;
        if (c.text) {
            ASSERT_EQ(sp.shown.size(), 1u) << c.name;
            EXPECT_EQ(sp.shown[0].text, c.text);
            EXPECT_EQ(sp.shown[0].kind, Prompter::Error);
        } else {
            EXPECT_TRUE(sp.shown.empty()) << c.name;
        }
    }
    // A body that ends normally keeps what it read.
    sp.clear();
    EXPECT_TRUE(guardedRead([] { Vari.Ndata = 2; }));
    EXPECT_EQ(Vari.Ndata, 2);
    EXPECT_TRUE(sp.shown.empty());
}

TEST_F(ReadersTest, AReadingThatIsNotFiniteIsNamedByItsFirstSuchValue)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    struct Case { const char *name; void (*set)(tData1Head &, float); const char *what; };
    const Case cases[] = {
        {"B", [](tData1Head &r, float x) { r.xB = x; }, "Electrode position"},
        {"datum", [](tData1Head &r, float x) { r.xi = x; }, "Electrode position"},
        {"MN", [](tData1Head &r, float x) { r.MN_i = x; }, "Electrode spacing"},
        {"resistivity", [](tData1Head &r, float x) { r.Rho_A = x; }, "Apparent resistivity"},
        {"voltage", [](tData1Head &r, float x) { r.Vdata = x; }, "Voltage"},
        {"current", [](tData1Head &r, float x) { r.Idata = x; }, "Current"},
        {"chargeability", [](tData1Head &r, float x) { r.Eta_A = x; }, "Chargeability"},
    };
    tData1Head good;
    good.xA = -3e38f;
    good.xB = AbsentCoord;
    good.Rho_A = 3e38f;
    EXPECT_TRUE(finiteReading(good));
    EXPECT_EQ(notFiniteInReading(good), nullptr);
    for (const Case &c : cases)
        for (float x : {inf, -inf, nan}) {
            tData1Head r = good;
            c.set(r, x);
            EXPECT_FALSE(finiteReading(r)) << c.name << " " << x;
            ASSERT_NE(notFiniteInReading(r), nullptr) << c.name << " " << x;
            EXPECT_EQ(std::string(notFiniteInReading(r)), c.what) << c.name << " " << x;
        }
    // The message names the first in that order, and the line.
    tData1Head r = good;
    r.Eta_A = nan;
    r.ri = inf;
    sp.clear();
    EXPECT_FALSE(guardedRead([&] { requireFiniteReading(r, 17); }));
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Electrode spacing is out of range in line 17"});
}

TEST_F(ReadersTest, ReaderMessagesGoToTheRequestsPrompter)
{
    // The Syscal entry reads a missing file: the message goes to the
    // prompter of the request, and the read reports failure.
    ScriptedPrompter mine;
    tReadRequest req;
    req.fileName = "/nonexistent/dir/line.001";
    req.prompter = &mine;
    EXPECT_FALSE(runReader(openEntry(iSyscalData), req));
    EXPECT_EQ(mine.texts(), std::vector<std::string>{"File \"/nonexistent/dir/line.001\" not found"});
    EXPECT_TRUE(sp.shown.empty());
    EXPECT_EQ(Vari.FileName, req.fileName);
    EXPECT_EQ(Vari.Status, 0.0f);
}

} // namespace
