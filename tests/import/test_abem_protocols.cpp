// ABEM protocol readers (ORG and XML) and the protocol finish they share;
// an ORG protocol through the Lund writer and back.
// Every fixture is written here line by line in the protocol layouts.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "datamodel/ArrayType.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "import/abem_org.h"
#include "sequences/SaveDialog.h"
#include "sequences/abem_lund.h"
#include "support/abem_fixture.h"

namespace {

using synth::AbemReaderTest;
// 2 pi as a float; a Wenner quadripole of spacing a has K = 2 pi a.
constexpr float TwoPi = 6.283185307179586f;

using Quads = std::vector<std::array<int, 4>>;

// Collects A, B, M, N of quadripoles 1 to Quadro.high(), in table order.
Quads quadsOf()
{
    Quads out;
    for (long i = 1; i <= Vari.Quadro.high(); ++i) {
        const tDispositif &d = Vari.Quadro[i];
        out.push_back({d.eA, d.eB, d.eM, d.eN});
    }
    return out;
}

// One ORG record line in the writer's layout: numbers right-aligned in two
// characters, one blank between.
std::string rec(const std::vector<int> &n)
{
    // Example: {1, 4, 2, 3} gives " 1  4  2  3"; 10 and -3 are already two characters and get no
    // padding, and 100 is wider than two.
    std::string s;
    for (std::size_t i = 0; i < n.size(); ++i) {
        std::string t = std::to_string(n[i]);
        if (t.size() < 2)
            t = " " + t;
        s += (i ? " " : "") + t;
    }
    return s;
}

// Adds nothing to AbemReaderTest; it only groups the ORG tests.
class OrgReader : public AbemReaderTest
{
};

TEST_F(OrgReader, OneChannelGivesTheSequenceOnElectrodesOneMetreApart)
{
    const std::string p = write("wenner.org", crlf({"1 Wenner (AMNB)", "4x21.adr", rec({1, 4, 2, 3}),
                                                    rec({2, 5, 3, 4}), rec({3, 6, 4, 5}), rec({1, 7, 3, 5})}));
    ASSERT_TRUE(read(iSeqEra, p));
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    EXPECT_EQ(Vari.nChannel, 1);
    // Status 2 is what every successful read in this file leaves.
    EXPECT_EQ(Vari.Status, 2.0f);
    EXPECT_EQ(Vari.Ndata, 4);
    EXPECT_EQ(quadsOf(), (Quads{{1, 4, 2, 3}, {2, 5, 3, 4}, {3, 6, 4, 5}, {1, 7, 3, 5}}));
    // nElectrod is the highest electrode number; electrode e stands at e - 1 m, so 1 is at 0 m.
    EXPECT_EQ(Vari.Config.nElectrod, 7);
    for (int e = 1; e <= 7; ++e)
        EXPECT_EQ(Vari.Electrode[e].x, static_cast<float>(e - 1));
    // A Wenner quadripole of spacing 1 m: K = 2 pi a.
    EXPECT_NEAR(Vari.Quadro[1].K, TwoPi, 1e-4);
    // Quadripole 4 {1, 7, 3, 5} puts A at 0, M at 2, N at 4 and B at 6 m: a Wenner of spacing 2,
    // so K = 4 pi.
    EXPECT_NEAR(Vari.Quadro[4].K, 2 * TwoPi, 1e-4);
    // Author is "0RG", a blank and the first record line as written.
    EXPECT_EQ(Vari.Sign.Author.str(), "0RG  1  4  2  3");
    // Comment holds the file path, cut to its last 47 characters when longer.
    EXPECT_EQ(Vari.Sign.Comment.str(), p.size() > 47 ? p.substr(p.size() - 47) : p);
    EXPECT_EQ(Vari.Sign.Etat, 768);
    EXPECT_EQ(Vari.Config.Area, 0.0f);
    EXPECT_EQ(Vari.KeyArray, 3);
    EXPECT_EQ(Vari.Config.titre.str(), Titres[3]);
    EXPECT_EQ(Vari.nFiles, 1);
    EXPECT_EQ(Vari.nLastFiles, 1);
    EXPECT_EQ(Vari.DataList[1].NdataLst, 4);
    for (long i = 1; i <= 4; ++i) {
        // A protocol has no measured values, so every record starts with erNoValue.
        EXPECT_EQ(Vari.Data[i].er, erNoValue);
        EXPECT_EQ(Vari.Data[i].KeyArr1, 3);
    }
}

TEST_F(OrgReader, CommentOfANonAsciiFolderIsLatinOne)
{
    // The folder name is written in UTF-8 and one of its characters takes two bytes.
    const std::string folder = "M\xC3\xA4rz"; // UTF-8, as the file system names it
    std::filesystem::create_directories(dir_ / folder);
    const std::string p = write(folder + "/w.org", crlf({"1 Wenner (AMNB)", "4x21.adr", rec({1, 4, 2, 3})}));
    ASSERT_TRUE(read(iSeqEra, p)) << sp.last();
    const std::string c = Vari.Sign.Comment.str();
    // The comment holds that character as one Latin-1 byte, so its last 10 bytes are the folder
    // and the file name.
    EXPECT_EQ(c.substr(c.size() - 10), "M\xE4rz/w.org");
}

TEST_F(OrgReader, FourChannelsWithUnusedPairsAndLinesThatAreNoRecords)
{
    // The first record has 10 numbers, A and B then four M N pairs, which gives four channels.
    // Each pair "0 0" gives no quadripole, so record 1 gives three and record 2 gives one.
    const std::string p = write(
        "dd.org", crlf({"5 dipole-dipole (ABMN)", "4X16.ADR", rec({1, 2, 3, 4, 4, 5, 5, 6, 0, 0}),
                        rec({2, 3, 4, 5, 0, 0, 0, 0, 0, 0}),
                        rec({3, 4, 0, 0, 0, 0, 0, 0, 0, 0}),   // every pair "0 0": nothing
                        "end of protocol",                      // not a record: passed over
                        rec({7}),                               // ends after A: passed over
                        rec({3, 4, 5, 6, 6, 7}) + "  ", rec({7, 8, 0, 0}) + " 99 99"}));
    // The lines that are no records are passed over without a message.
    ASSERT_TRUE(read(iSeqEra, p)) << sp.last();
    EXPECT_EQ(Vari.nChannel, 4);
    // The last record is short: its missing pairs come from the next line,
    // whose rest is passed over.
    EXPECT_EQ(quadsOf(), (Quads{{1, 2, 3, 4}, {1, 2, 4, 5}, {1, 2, 5, 6}, {2, 3, 4, 5}, {3, 4, 5, 6}, {3, 4, 6, 7},
                                {3, 4, 7, 8}}));
    // "0RG " and line 3 take 34 characters: the operator keeps the last 31.
    EXPECT_EQ(Vari.Sign.Author.str(), "G  1  2  3  4  4  5  5  6  0  0");
    EXPECT_EQ(Vari.Status, 2.0f);
}

// A protocol as the ABEM Lund writer lays it out: line 1 the ABEM code and
// the array name, line 2 the spread file, then one record per quadripole,
// with several channels followed by (nChannel - 1) unused pairs "0 0".
std::string writerLayout(const Quads &q, int nChannel)
{
    std::vector<std::string> l = {"15 Asymmetrical (AMN)", nChannel == 1 ? "4x21.adr" : "4X16.ADR"};
    for (const auto &d : q) {
        std::string r = rec({d[0], d[1], d[2], d[3]});
        for (int c = 1; c < nChannel; ++c)
            r += " 0 0";
        l.push_back(r);
    }
    return crlf(l);
}

TEST_F(OrgReader, ProtocolInTheWritersLayoutReadsBackToItsQuadripolesAndChannels)
{
    // Dipole-dipole, pole-dipole with its current electrode in the A
    // column, and pole-pole; electrode numbers of two figures and more.
    const Quads q = {{1, 2, 3, 4}, {10, 11, 13, 14}, {3, 0, 4, 5}, {21, 0, 19, 18}, {1, 0, 5, 0}, {2, 30, 12, 20},
                     {100, 99, 98, 97}};
    for (int nChannel : {1, 4, 8, 10, 12}) {
        // Each channel count starts from an empty model and an empty prompter, so no earlier read
        // counts.
        Vari.reset();
        sp.clear();
        ASSERT_TRUE(read(iSeqEra, write("w.org", writerLayout(q, nChannel)))) << nChannel << ": " << sp.last();
        EXPECT_EQ(quadsOf(), q) << nChannel;
        EXPECT_EQ(Vari.nChannel, nChannel);
        EXPECT_EQ(Vari.Config.nElectrod, 100);
        EXPECT_TRUE(sp.shown.empty()) << sp.last();
    }
}

TEST_F(OrgReader, CurrentDipoleWithOnePotentialElectrodeKeepsBothCurrentElectrodes)
{
    // A at 0 m, B at 2 m, M at 3 m, N not used: K = 2 pi / (1/3 - 1/1).
    const std::string p = write("rec.org", crlf({"6 pole-dipole", "4x21.adr", rec({1, 3, 4, 0})}));
    ASSERT_TRUE(read(iSeqEra, p)) << sp.last();
    EXPECT_EQ(quadsOf(), (Quads{{1, 3, 4, 0}}));
    EXPECT_NEAR(Vari.Quadro[1].K, TwoPi / (1.0f / 3 - 1.0f), 1e-4);
    const tData1 &r = Vari.Data[1];
    EXPECT_EQ(r.nElectrodes, 3);
    // The stored record takes the potential electrode as the pole (A = 3 m) and the two current
    // electrodes as M and N (0 and 2 m), the same three positions.
    EXPECT_EQ(r.xA, 3.0f);   // the potential electrode as the pole
    EXPECT_EQ(r.xM, 0.0f);
    EXPECT_EQ(r.xN, 2.0f);
    EXPECT_EQ(r.KeyArr1, 5);
}

TEST_F(OrgReader, RefusalsSayWhatIsWrongAndLeaveNothing)
{
    // Electrode numbers cycle through 90 values and stay below the limit, so only the count of
    // 6001 refuses the file.
    std::vector<std::string> many = {"1 Wenner", "4x21.adr"};
    for (int i = 0; i < 6001; ++i)
        many.push_back(rec({1 + i % 90, 4 + i % 90, 2 + i % 90, 3 + i % 90}));
    struct Case { const char *name; std::string text; std::string message; };
    const Case cases[] = {
        {"two lines", crlf({"1 Wenner", "4x21.adr"}), "Bad ABEM protocol file\r\nThe file ends before its first record (line 3)"},
        {"line 3 empty", crlf({"1 Wenner", "4x21.adr", "", rec({1, 4, 2, 3})}),
         "Bad ABEM protocol file\r\nLine 3 holds no record A B M N: \"\""},
        {"line 3 short", crlf({"1 Wenner", "4x21.adr", "1 4 2"}),
         "Bad ABEM protocol file\r\nLine 3 holds no record A B M N: \"1 4 2\""},
        {"no current electrode", crlf({"4 pole-pole", "x.adr", rec({1, 4, 2, 3}), rec({0, 0, 3, 4})}),
         "Quadripole 2 (line 4): 0 0 3 4\r\nNo current electrode"},
        {"negative", crlf({"1 Wenner", "x.adr", rec({1, 2, -3, 4})}),
         "Quadripole 1 (line 3): 1 2 -3 4\r\nNegative electrode number"},
        {"coincident", crlf({"1 Wenner", "x.adr", rec({1, 2, 2, 3})}),
         "Quadripole 1 (line 3): 1 2 2 3\r\nElectrode 2 is used twice"},
        {"electrode above nElMax", crlf({"1 Wenner", "x.adr", rec({1, 2001, 2, 3})}),
         "Too many electrodes in data.\r\nMaximal number - 2000"},
        {"6001 quadripoles", crlf(many), "Too many quadripoles in the protocol file\r\nMaximal number is 6000"},
        {"all pairs unused", crlf({"1 Wenner", "x.adr", rec({1, 2, 0, 0}), rec({3, 4, 0, 0})}),
         "No quadripoles in the protocol file"},
    };
    for (const Case &c : cases) {
        sp.clear();
        // Set before each refusal and checked after it: a refused read leaves nChannel as it was.
        Vari.nChannel = 9;
        EXPECT_FALSE(read(iSeqEra, write("bad.org", c.text))) << c.name;
        ASSERT_EQ(sp.shown.size(), 1u) << c.name;
        EXPECT_EQ(sp.shown[0].text, c.message) << c.name;
        EXPECT_EQ(sp.shown[0].kind, Prompter::Error) << c.name;
        // A refusal leaves no quadripoles or data behind.
        expectEmpty();
        EXPECT_EQ(Vari.nChannel, 9) << c.name; // kept from the last good read
    }
    // 6000 quadripoles fill the table exactly and read.
    many.resize(2 + 6000);
    sp.clear();
    EXPECT_TRUE(read(iSeqEra, write("full.org", crlf(many)))) << sp.last();
    EXPECT_EQ(Vari.Ndata, 6000);
}

TEST_F(OrgReader, GetNchannelCountsWords)
{
    // GetNchannel counts A, B and the M N pairs after them: 4 words is one channel, and each 2
    // more words one more channel.
    EXPECT_EQ(GetNchannel(" 1  4  2  3"), 1);
    // 10 words: (10 - 2) / 2 = 4.
    EXPECT_EQ(GetNchannel("1 2 3 4 5 6 7 8 9 10"), 4);
    // Tab, comma and semicolon separate words as a blank does: 6 words, 2 channels.
    EXPECT_EQ(GetNchannel("1\t2,3;4 5 6"), 2);
    // An odd word count rounds down: (5 - 2) / 2 = 1.
    EXPECT_EQ(GetNchannel("1 2 3 4 5"), 1);
    // Fewer than 4 words, or none, is no record: -1.
    EXPECT_EQ(GetNchannel("1 2 3"), -1);
    EXPECT_EQ(GetNchannel(""), -1);
}

// ------------------------------------------------------------------ XML

class XmlReader : public AbemReaderTest
{
protected:
    std::string xml(const std::string &body, const std::string &decl = "<?xml version=\"1.0\"?>")
    {
        return write("p.xml", decl + "\n" + body + "\n");
    }
};

TEST_F(XmlReader, OneTxWithThreeRxGivesThreeQuadripoles)
{
    const std::string desc(60, 'd');
    // Each Rx under a Tx is one quadripole with that Tx as A B, in document order.
    const std::string p = xml("<Protocol><SpreadFile>4x21</SpreadFile><Description>" + desc +
                              "</Description><Sequence><Measure><Tx>1 4</Tx><Rx>2 3</Rx><Rx>5 6</Rx><Rx>6 7</Rx>"
                              "</Measure><Measure><Tx>2 5</Tx><Rx>3 4</Rx></Measure></Sequence></Protocol>");
    ASSERT_TRUE(read(iProtocolABEM, p)) << sp.last();
    EXPECT_TRUE(sp.shown.empty());
    EXPECT_EQ(quadsOf(), (Quads{{1, 4, 2, 3}, {1, 4, 5, 6}, {1, 4, 6, 7}, {2, 5, 3, 4}}));
    EXPECT_EQ(Vari.Status, 2.0f);
    EXPECT_EQ(Vari.Config.nElectrod, 7);
    EXPECT_EQ(Vari.Electrode[7].x, 6.0f);
    // Author takes the SpreadFile text, Comment the first 47 characters of the Description.
    EXPECT_EQ(Vari.Sign.Author.str(), "4x21");
    EXPECT_EQ(Vari.Sign.Comment.str(), std::string(47, 'd'));
    EXPECT_EQ(Vari.Sign.Etat, 768);
    EXPECT_EQ(Vari.nLastFiles, Vari.nFiles);
}

TEST_F(XmlReader, IndentedFileWithCommentsAndItsDeclaredEncodingReads)
{
    // Comments, a processing instruction, CR LF breaks, blanks around values and a comma in Tx are
    // all accepted; the Description is Latin-1, as the declaration says.
    const std::string p = write("ind.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                                           "<!-- written by hand -->\r\n"
                                           "<Protocol>\r\n"
                                           "  <?app hint?>\r\n"
                                           "  <Description>Profil \xE9t\xE9</Description>\r\n"
                                           "  <SpreadFile>" + std::string(32, 's') + "</SpreadFile>\r\n"
                                           "  <Sequence>\r\n"
                                           "    <!-- first injection -->\r\n"
                                           "    <Measure>\r\n"
                                           "      <Tx> 1, 4 </Tx>\r\n"
                                           "      <Rx>\r\n        2 3\r\n      </Rx>\r\n"
                                           "    </Measure>\r\n"
                                           "  </Sequence>\r\n"
                                           "</Protocol>\r\n");
    ASSERT_TRUE(read(iProtocolABEM, p)) << sp.last();
    EXPECT_EQ(quadsOf(), (Quads{{1, 4, 2, 3}}));
    // The Description bytes are kept as they are, with no conversion.
    EXPECT_EQ(Vari.Sign.Comment.str(), "Profil \xE9t\xE9");
    EXPECT_EQ(Vari.Sign.Author.str(), "ABEM"); // 32 characters are too many
}

TEST_F(XmlReader, TheFirstSequenceDecidesAndOnlyItsQuadripolesStay)
{
    const std::string one = "<Sequence><Measure><Tx>1 4</Tx><Rx>2 3</Rx></Measure></Sequence>";
    const std::string two = "<Sequence><Measure><Tx>5 8</Tx><Rx>6 7</Rx><Rx>9 10</Rx></Measure></Sequence>";
    const std::string bad = "<Sequence><Measure><Tx>5</Tx></Measure></Sequence>";
    // With two good Sequences only the first is read: the electrodes of the second never appear,
    // and nElectrod stays 4.
    ASSERT_TRUE(read(iProtocolABEM, xml("<Protocol>" + one + two + "</Protocol>")));
    EXPECT_EQ(quadsOf(), (Quads{{1, 4, 2, 3}}));
    EXPECT_EQ(Vari.Config.nElectrod, 4);

    // A later Sequence that fails is told, the first still decides.
    sp.clear();
    ASSERT_TRUE(read(iProtocolABEM, xml("<Protocol>" + one + bad + "</Protocol>")));
    EXPECT_EQ(quadsOf(), (Quads{{1, 4, 2, 3}}));
    // The failing later Sequence still reports its error as a message, but the read succeeds.
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Error by read Tx values: \"5\""});

    // A failing first Sequence fails the read.
    Vari.reset();
    sp.clear();
    EXPECT_FALSE(read(iProtocolABEM, xml("<Protocol>" + bad + one + "</Protocol>")));
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Error by read Tx values: \"5\""});
    expectEmpty();
}

TEST_F(XmlReader, RefusalsWithTheirTexts)
{
    // Wraps measures in one Sequence so that each case tests what a Sequence may hold.
    auto seq = [](const std::string &inner) { return "<Protocol><Sequence>" + inner + "</Sequence></Protocol>"; };
    struct Case { const char *name; std::string body; const char *message; Prompter::Kind kind; };
    // A file that is not a protocol, or a bad node or value, gives an Information message; a bad
    // quadripole or too many electrodes gives an Error.
    const Case cases[] = {
        {"spread file", "<Spead><Cable>1</Cable></Spead>", "This is spread file", Prompter::Information},
        {"other root", "<Other><a>1</a></Other>", "Not Protocolfile", Prompter::Information},
        {"empty protocol", "<Protocol>  <!-- nothing --> </Protocol>", "Not Protocolfile", Prompter::Information},
        {"empty spread root", "<Spead/>", "Not Protocolfile", Prompter::Information},
        {"empty measure", seq("<Measure/>"), "Empty XML node \"\" is found instead \"Measure\"", Prompter::Information},
        {"text in sequence", seq("stray"), "Empty XML node \"stray\" is found instead \"Measure\"",
         Prompter::Information},
        {"empty tx", seq("<Measure><Tx/></Measure>"), "Empty XML node \"\" is found instead \"Measure\"",
         Prompter::Information},
        {"not a measure", seq("<Meas><Tx>1 2</Tx></Meas>"), "XML node \"Meas\" is found instead \"Measure\"",
         Prompter::Information},
        {"tx with element", seq("<Measure><Tx><v>1 2</v></Tx></Measure>"),
         "Not empty XML node \"v\" is found instead \"Tx/Rx\" values", Prompter::Information},
        {"one tx number", seq("<Measure><Tx>1</Tx><Rx>2 3</Rx></Measure>"), "Error by read Tx values: \"1\"",
         Prompter::Information},
        {"rx words", seq("<Measure><Tx>1 4</Tx><Rx>a b</Rx></Measure>"), "Error by read Rx values: \"a b\"",
         Prompter::Information},
        {"rx 2 x 3", seq("<Measure><Tx>1 4</Tx><Rx>2 x 3</Rx></Measure>"), "Error by read Rx values: \"2 x 3\"",
         Prompter::Information},
        {"rx above 32767", seq("<Measure><Tx>1 4</Tx><Rx>2 40000</Rx></Measure>"),
         "Error by read Rx values: \"2 40000\"", Prompter::Information},
        {"rx before tx", seq("<Measure><Rx>2 3</Rx><Tx>1 4</Tx></Measure>"),
         "Quadripole 1 (line 2): 0 0 2 3\r\nNo current electrode", Prompter::Error},
        {"coincident", seq("<Measure><Tx>1 4</Tx><Rx>4 3</Rx></Measure>"),
         "Quadripole 1 (line 2): 1 4 4 3\r\nElectrode 4 is used twice", Prompter::Error},
        {"electrode 2001", seq("<Measure><Tx>1 2001</Tx><Rx>2 3</Rx></Measure>"),
         "Too many electrodes in data.\r\nMaximal number - 2000", Prompter::Error},
    };
    for (const Case &c : cases) {
        sp.clear();
        EXPECT_FALSE(read(iProtocolABEM, xml(c.body))) << c.name;
        ASSERT_EQ(sp.shown.size(), 1u) << c.name;
        EXPECT_EQ(sp.shown[0].text, c.message) << c.name;
        EXPECT_EQ(sp.shown[0].kind, c.kind) << c.name;
        expectEmpty();
    }
    // A protocol whose Sequence holds nothing: no quadripoles, and a message
    // that says so.
    sp.clear();
    // A Sequence with nothing in it gives no quadripoles, even with a SpreadFile after it.
    EXPECT_FALSE(read(iProtocolABEM, xml("<Protocol><Sequence></Sequence><SpreadFile>x</SpreadFile></Protocol>")));
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"No quadripoles in the protocol file"});
    expectEmpty();
    // A document the parser refuses names the place.
    sp.clear();
    EXPECT_FALSE(read(iProtocolABEM, xml("<Protocol><Sequence></Protocol>")));
    ASSERT_EQ(sp.shown.size(), 1u);
    EXPECT_EQ(sp.shown[0].text.rfind("XML error in line 2, column ", 0), 0u) << sp.shown[0].text;
    expectEmpty();
}

TEST_F(XmlReader, TooManyQuadripolesIsRefused)
{
    std::string rx;
    // 6001 Rx under one Tx make 6001 quadripoles, one past the limit.
    for (int i = 0; i < 6001; ++i)
        rx += "<Rx>2 3</Rx>";
    EXPECT_FALSE(read(iProtocolABEM, xml("<Protocol><Sequence><Measure><Tx>1 4</Tx>" + rx +
                                         "</Measure></Sequence></Protocol>")));
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Too many quadripoles in the protocol file\r\nMaximal number is 6000"});
    expectEmpty();
}

} // namespace

// ------------------------------------------------ through the Lund writer

namespace {

class OrgRoundTrip : public AbemReaderTest
{
protected:
    void SetUp() override
    {
        AbemReaderTest::SetUp();
        // Resets the shared dialog state and installs an asker that answers with choice, so the
        // writer runs without a person.
        SaveDialog3 = tSaveDialog();
        ShortLongChoice = tShortLong();
        setShortLongAsker([this](tShortLong &c) { c = choice; });
    }
    void TearDown() override
    {
        // The asker is removed before the base TearDown, because it captures this fixture.
        setShortLongAsker(nullptr);
        AbemReaderTest::TearDown();
    }
    // Set by each test before the writer asks.
    tShortLong choice;
};

TEST_F(OrgRoundTrip, AProtocolWrittenByTheLundWriterReadsBack)
{
    // Wenner, dipole-dipole and forward pole-dipole quadripoles on 24
    // electrodes, read from a protocol, written and read again.
    Quads q;
    // Wenner records for e = 1, 3, ..., 21 (11 of them), dipole-dipole for e = 1, 4, ..., 19 (7),
    // and pole-dipole with B = 0 for e = 1, 5, ..., 17 (5): 23 quadripoles.
    for (int e = 1; e + 3 <= 24; e += 2)
        q.push_back({e, e + 3, e + 1, e + 2});
    for (int e = 1; e + 5 <= 24; e += 3)
        q.push_back({e, e + 1, e + 4, e + 5});
    for (int e = 1; e + 4 <= 24; e += 4)
        q.push_back({e, 0, e + 3, e + 4});
    std::string text = "1 Wenner (AMNB)\r\n4x21.adr\r\n";
    for (const auto &d : q)
        text += rec({d[0], d[1], d[2], d[3]}) + "\r\n";
    // The order of the quadripoles is not compared; sorting makes only the set of them count.
    auto sorted = [](Quads x) {
        std::sort(x.begin(), x.end());
        return x;
    };
    // item picks an entry of {1, 4, 8, 10, 12}, as the check on written shows.
    for (int item : {0, 1, 4}) { // 1, 4 and 12 channels
        Vari.reset();
        sp.clear();
        ASSERT_TRUE(load(iSeqEra, write("in.org", text))) << sp.last();
        ASSERT_EQ(sorted(quadsOf()), sorted(q));
        choice = tShortLong{3, item, false};
        const std::string out = (dir_ / "out.org").string();
        // The output path is queued in sp.files before the writer runs, and the read below opens
        // that same path.
        sp.files.push_back(out);
        ASSERT_TRUE(Abem_orgExecute().Written) << sp.last();
        // After writing, nChannel holds the count the writer used.
        const int written = Vari.nChannel;
        EXPECT_EQ(written, (std::array<int, 5>{1, 4, 8, 10, 12})[static_cast<std::size_t>(item)]);

        Vari.reset();
        // nChannel is 1 before the read, so a count of 4 or 12 afterwards must come from the
        // written file.
        Vari.nChannel = 1;
        ASSERT_TRUE(load(iSeqEra, out)) << item << ": " << sp.last();
        EXPECT_EQ(sorted(quadsOf()), sorted(q)) << item;
        EXPECT_EQ(Vari.nChannel, written);
        EXPECT_EQ(Vari.Status, 2.0f);
    }
}

} // namespace
