// ABEM Lund protocols: the ORG file with one and four channels, the code
// rule over subsets, pole-dipole records, and the roll-along UP and DWN
// files; every file read back by a small parser.

#include <sstream>

#include "sequences/abem_lund.h"
#include "seq_support.h"

using namespace seqtest;

namespace {

// The two header lines of an ORG file and, for each further line, its whitespace-separated
// integers in order.
struct ParsedOrg
{
    std::string line1, line2;
    std::vector<std::vector<long>> records;
};

// Reads the whole file, expects it to end with CRLF, takes the first two lines as the header and
// parses each remaining line into longs until a token fails; a line with no numbers adds an empty
// record.
ParsedOrg parseOrg(const std::string &path)
{
    ParsedOrg p;
    const std::string text = textfile::readAll(path);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    const auto lines = textfile::splitLines(text);
    EXPECT_GE(lines.size(), 2u);
    p.line1 = lines[0];
    p.line2 = lines[1];
    for (std::size_t i = 2; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        std::vector<long> v;
        long e;
        while (in >> e)
            v.push_back(e);
        p.records.push_back(v);
    }
    return p;
}

// Replaces the channel dialog: the asker records the channel it was shown, then overwrites the
// choice with `choice`, so each test picks the protocol without a window.
class AbemTest : public SeqTest
{
protected:
    void SetUp() override
    {
        SeqTest::SetUp();
        ShortLongChoice = tShortLong();
        // The lambda captures this, so TearDown removes it before the fixture goes away.
        setShortLongAsker([this](tShortLong &c) {
            shownChannel = c.Channel;
            c = choice;
        });
    }
    void TearDown() override
    {
        setShortLongAsker(nullptr);
        SeqTest::TearDown();
    }
    tShortLong choice;
    // Stays -1 when the dialog is never asked, which the cancel and refusal tests check.
    int shownChannel = -1;
};

} // namespace

TEST_F(AbemTest, OneChannelForwardPoleDipole)
{
    loadInMemory(4, 5, {Q(1, 0, 2, 3), Q(1, 0, 3, 4), Q(2, 0, 3, 4)}, dir.file("pd.seq"));
    // With one channel the deleted record Q(1,0,3,4) is left out of the ORG: only the first and
    // third records appear below.
    Vari.Data[2].er = toggleDelete(Vari.Data[2].er);
    choice = {3, 0, false}; // "4x21", one channel
    answer(dir.file("pd.org"));
    ASSERT_TRUE(Abem_orgExecute().Written);
    EXPECT_EQ(textfile::readAll(dir.file("pd.org")),
              crlf({"6 forward pole-dipole (AMN)", "4x21.adr", " 1  0  2  3", " 2  0  3  4"}));
    EXPECT_FALSE(fs::exists(dir.file("pd.up")));
    EXPECT_EQ(Vari.nChannel, 1);
}

TEST_F(AbemTest, FourChannelsPadEveryRecordAndMarkTheQuadripoles)
{
    loadInMemory(4, 5, {Q(1, 0, 2, 3), Q(1, 0, 3, 4)}, dir.file("m.seq"));
    Vari.Data[2].er = toggleDelete(Vari.Data[2].er); // written all the same
    // Eight channels make the dialog open on channel 2; choosing four channels then sets nChannel
    // to 4.
    Vari.nChannel = 8;
    choice = {0, 1, false}; // four channels
    answer(dir.file("m.org"));
    ASSERT_TRUE(Abem_orgExecute().Written);
    EXPECT_EQ(shownChannel, 2) << "the channel group starts from nChannel 8";
    EXPECT_EQ(textfile::readAll(dir.file("m.org")),
              crlf({"6 forward pole-dipole (AMN)", "4X16.ADR", " 1  0  2  3 0 0 0 0 0 0",
                    " 1  0  3  4 0 0 0 0 0 0"}));
    // A four-channel record is the four electrodes followed by six zeros, ten numbers in all.
    EXPECT_EQ(parseOrg(dir.file("m.org")).records[0].size(), 10u);
    EXPECT_EQ(Vari.nChannel, 4);
    EXPECT_EQ(ShortLongChoice.Channel, 1) << "the dialog keeps its choices";
    for (long q = 1; q <= 2; ++q)
        EXPECT_EQ(Vari.Quadro[q].KeyK, 1);
}

TEST_F(AbemTest, ReversePoleDipoleCurrentElectrodeInTheAColumn)
{
    // A at 0 with B at 41 or 40 gives KeyArray 5; the current electrode is written in the A column
    // (41 0 2 1), and the loaded Quadro is swapped to match.
    loadInMemory(41, 1, {Q(0, 41, 2, 1), Q(0, 40, 2, 1)}, dir.file("r.seq"));
    ASSERT_EQ(Vari.KeyArray, 5);
    answer(dir.file("r.org"));
    ASSERT_TRUE(Abem_orgExecute().Written);
    const ParsedOrg p = parseOrg(dir.file("r.org"));
    EXPECT_EQ(p.line1, "6 reverse pole-dipole (MNB)");
    EXPECT_EQ(p.records[0], (std::vector<long>{41, 0, 2, 1}));
    EXPECT_EQ(Vari.Quadro[1].eA, 41);
    EXPECT_EQ(Vari.Quadro[1].eB, 0);
}

TEST(AbemCodes, RuleOverSubsets)
{
    struct Case { std::vector<int> arrayCodes; int expected; };
    // Array codes 2 -> 10, 9 -> 15, 3 -> 1, 4 -> 6, 6 -> 5.
    const std::vector<Case> cases = {
        {{2, 9}, 15}, {{9, 2, 10}, 15}, {{3, 4}, 11}, {{6, 6}, 5}, {{2, 9, 3}, 11}, {{4}, 6}};
    for (const Case &c : cases) {
        // Each case starts from a reset Vari, so the lists of one case do not leak into the next;
        // the subset lists are filled from index 1.
        Vari.reset();
        Vari.nFiles = static_cast<std::uint8_t>(c.arrayCodes.size());
        for (std::size_t k = 0; k < c.arrayCodes.size(); ++k) {
            Vari.DataList[static_cast<long>(k) + 1].KeyArray1 = static_cast<std::uint8_t>(c.arrayCodes[k]);
            Vari.ConfigList[static_cast<long>(k) + 1] = Vari.Config;
        }
        // KeyArray and IndexList describe the last subset, as after a load of several files.
        Vari.KeyArray = static_cast<std::uint8_t>(c.arrayCodes.back());
        Vari.IndexList = static_cast<long>(c.arrayCodes.size()) - 1;
        EXPECT_EQ(AbemCode(), c.expected) << c.arrayCodes.size() << " subsets";
    }
    Vari.reset();
}

TEST_F(AbemTest, RollAlongShort32)
{
    loadInMemory(32, 1, {Q(1, 2, 3, 4), Q(20, 21, 22, 23), Q(10, 11, 20, 21), Q(9, 10, 11, 12)}, dir.file("ra.seq"));
    // For 32 electrodes, Short32 with one channel shifts by 16; 4x21 shifts by 8, or by 16 with
    // four channels.
    EXPECT_EQ(RollAlongShift("Short32", 1, 32), 16);
    EXPECT_EQ(RollAlongShift("4x21", 1, 32), 8);
    EXPECT_EQ(RollAlongShift("4x21", 4, 32), 16);
    choice = {0, 0, true}; // "Short32", one channel, UP & DWN
    answer(dir.file("ra.org"));
    ASSERT_TRUE(Abem_orgExecute().Written);
    const ParsedOrg up = parseOrg(dir.file("ra.up")), dwn = parseOrg(dir.file("ra.dwn"));
    EXPECT_EQ(up.line1, "5 dipole-dipole (ABMN)");
    EXPECT_EQ(up.line2, "Short32.adr");
    EXPECT_EQ(dwn.line1, up.line1);
    // With shift 16, UP holds the records with an electrode above 16 and DWN those with one at or
    // below 16, so (10 11 20 21) lands in both and (1 2 3 4) only in DWN.
    EXPECT_EQ(up.records, (std::vector<std::vector<long>>{{20, 21, 22, 23}, {10, 11, 20, 21}}));
    EXPECT_EQ(dwn.records, (std::vector<std::vector<long>>{{1, 2, 3, 4}, {10, 11, 20, 21}, {9, 10, 11, 12}}));
}

TEST_F(AbemTest, RollAlongTakesTheLastSubsetThroughItsReadings)
{
    // One load of two subsets: the last one does not start Quadro.
    loadInMemory(32, 1, {Q(1, 2, 3, 4), Q(2, 3, 4, 5), Q(20, 21, 22, 23), Q(25, 26, 27, 28)}, dir.file("two.seq"));
    // Splits the one load into two subsets; the roll-along files come from the last subset, whose
    // readings 3 and 4 all lie above 16, so DWN stays empty while the ORG keeps all four.
    Vari.DataList[1] = {1, 2, 3};
    Vari.DataList[2] = {3, 4, 3};
    Vari.ConfigList[2] = Vari.ConfigList[1];
    Vari.SignList[2] = Vari.SignList[1];
    Vari.FileList.push_back("two.seq - " + dir.file(""));
    Vari.nFiles = 2;
    Vari.nLastFiles = 2;
    choice = {0, 0, true};
    answer(dir.file("two.org"));
    ASSERT_TRUE(Abem_orgExecute().Written);
    EXPECT_EQ(parseOrg(dir.file("two.org")).records.size(), 4u);
    EXPECT_EQ(parseOrg(dir.file("two.up")).records,
              (std::vector<std::vector<long>>{{20, 21, 22, 23}, {25, 26, 27, 28}}));
    EXPECT_TRUE(parseOrg(dir.file("two.dwn")).records.empty());
}

TEST_F(AbemTest, CancelWritesNothingAndPutsTheDialogBack)
{
    loadInMemory(4, 5, {Q(1, 0, 2, 3)}, dir.file("c.seq"));
    // No file is queued, so the save dialog is cancelled; the preset fields must come back
    // unchanged and the channel dialog is never asked.
    SaveDialog3 = {"t", "Res2Dinv files|*.dat", "dat", "x.dat"};
    EXPECT_FALSE(Abem_orgExecute().Written);
    EXPECT_EQ(SaveDialog3.Filter, "Res2Dinv files|*.dat");
    EXPECT_EQ(SaveDialog3.DefaultExt, "dat");
    EXPECT_EQ(SaveDialog3.FileName, "x.dat");
    EXPECT_EQ(shownChannel, -1);
}

TEST_F(AbemTest, DataWithoutQuadripolesAreRefusedBeforeTheDialog)
{
    ASSERT_TRUE(synth::loadMeasured(synth::wenner(8, 5, 2)));
    // Measured Wenner data carry no quadripoles, so the export refuses with a message, and the
    // queued file is still unused because no save dialog was opened.
    ASSERT_TRUE(Vari.Quadro.size() == 0);
    answer(dir.file("x.org"));
    EXPECT_FALSE(Abem_orgExecute().Written);
    EXPECT_EQ(texts(), std::vector<std::string>{"The loaded data hold no quadripoles for a Lund protocol"});
    EXPECT_EQ(sp.files.size(), 1u) << "no dialog";
    EXPECT_FALSE(fs::exists(dir.file("x.org")));
}
