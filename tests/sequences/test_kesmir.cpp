// The station-layout export: small sequences with their hand-checked
// listing lines and XML texts (the XML parsed back, element texts trimmed),
// the reordering of the quadripoles with the readings following them, the
// edits of the data set, and the refusals that leave no file and the data
// set as it was.

#include <QDomDocument>
#include <QFile>

#include <map>
#include <set>

#include "platform/RangeError.h"
#include "sequences/kesmir.h"
#include "seq_support.h"
#include "support/temp_dir.h"

using namespace seqtest;

namespace {

// The direct text of an element (its child elements left out), trimmed.
std::string ownText(const QDomElement &e)
{
    // Only text nodes directly under e are joined; for <Injection>1<Tx>…</Tx></Injection> the
    // result is "1".
    QString s;
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isText())
            s += n.toText().data();
    return s.trimmed().toStdString();
}

std::vector<std::string> childNames(const QDomElement &e)
{
    // Tag names in document order, so tests check both presence and order.
    std::vector<std::string> out;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        out.push_back(c.tagName().toStdString());
    return out;
}

// One line per injection: "n | A B (StationAB) | M N (StationMN; Moduls) | ...".
std::vector<std::string> describeXml(const std::string &bytes)
{
    // Besides building the lines, it checks the frame every case shares: root Protocol with Cables
    // then Sequence, Cables holding Number 3 and Length 24, and each Injection starting with Tx
    // followed only by Rx elements. An Rx becomes "M N (StationMN; Moduls)", for example "3 4 (1
    // 1; 1-3 1-4)".
    QDomDocument doc;
    // setContent's result is tested through its conversion to bool, and the bytes are printed on
    // failure.
    const auto parsed = doc.setContent(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    EXPECT_TRUE(static_cast<bool>(parsed)) << bytes;
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.tagName().toStdString(), "Protocol");
    EXPECT_EQ(childNames(root), (std::vector<std::string>{"Cables", "Sequence"}));
    const QDomElement cables = root.firstChildElement("Cables");
    EXPECT_EQ(childNames(cables), (std::vector<std::string>{"Number", "Length"}));
    // Both values are expected in every case here, whether the line has 24 or 72 electrodes.
    EXPECT_EQ(ownText(cables.firstChildElement("Number")), "3");
    EXPECT_EQ(ownText(cables.firstChildElement("Length")), "24");
    std::vector<std::string> out;
    const QDomElement seq = root.firstChildElement("Sequence");
    for (QDomElement inj = seq.firstChildElement(); !inj.isNull(); inj = inj.nextSiblingElement()) {
        EXPECT_EQ(inj.tagName().toStdString(), "Injection");
        std::string line = ownText(inj);
        const std::vector<std::string> names = childNames(inj);
        EXPECT_FALSE(names.empty());
        EXPECT_EQ(names.front(), "Tx");
        for (QDomElement c = inj.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            if (c.tagName() == "Tx") {
                EXPECT_EQ(childNames(c), std::vector<std::string>{"StationAB"});
                line += " | " + ownText(c) + " (" + ownText(c.firstChildElement("StationAB")) + ")";
            } else {
                EXPECT_EQ(c.tagName().toStdString(), "Rx");
                EXPECT_EQ(childNames(c), (std::vector<std::string>{"StationMN", "Moduls"}));
                line += " | " + ownText(c) + " (" + ownText(c.firstChildElement("StationMN")) + "; " +
                        ownText(c.firstChildElement("Moduls")) + ")";
            }
        }
        out.push_back(line);
    }
    return out;
}

// Deletes the reading of quadripole q (the delete toggle).
void deleteReadingOf(long q)
{
    // Every reading that names q is toggled; being an XOR, a second call restores er.
    for (long r = 1; r <= Vari.Ndata; ++r)
        if (Vari.Data[r].nDatai == q)
            Vari.Data[r].er ^= 253;
}

// Exports into a fresh temporary folder per test, through the KesmirFolderScope held in seam.
class KesmirTest : public SeqTest
{
protected:
    TempFolder folder{"tolvane_kesmir_"};
    std::unique_ptr<KesmirFolderScope> seam;

    void SetUp() override
    {
        SeqTest::SetUp();
        // Made after the base set-up and dropped before the base tear-down, so the scope lies
        // within the base fixture's lifetime.
        seam = std::make_unique<KesmirFolderScope>(folder.string());
    }
    void TearDown() override
    {
        seam.reset();
        SeqTest::TearDown();
    }
    // kesmir.txt is the listing and tresna.xml the XML, both in the folder seam points the export
    // at.
    std::string listing() const { return textfile::readAll((folder / "kesmir.txt").string()); }
    std::string xml() const { return textfile::readAll((folder / "tresna.xml").string()); }
    // True if either output file exists, for the refusals that must leave none.
    bool anyFile() const { return fs::exists(folder / "kesmir.txt") || fs::exists(folder / "tresna.xml"); }

    // Each reading's quadripole before the export, by reading number.
    std::map<long, tDispositif> quadOfReadings() const
    {
        // Copied by value before the export, because the export reorders Quadro and renumbers each
        // reading's nDatai.
        std::map<long, tDispositif> m;
        for (long r = 1; r <= Vari.Ndata; ++r)
            m[r] = Vari.Quadro[Vari.Data[r].nDatai];
        return m;
    }
};

// One row of SmallSequencesGiveTheirListingAndXml: the input quadripoles and deletions, and the
// expected listing, XML lines and Quadro order.
struct LayoutCase
{
    const char *what;
    int nEl;
    std::vector<tDispositif> quads;
    std::vector<long> deleted;          // quadripole numbers whose reading is deleted
    std::vector<std::string> listing;   // the listing's lines
    std::vector<std::string> xml;       // the injections, as describeXml gives them
    std::vector<tDispositif> after;     // Quadro afterwards (A, B, M, N; K checked apart)
};

const std::vector<LayoutCase> &layoutCases()
{
    // Built once. A listing line is the quoted A-B pair followed, per station, by a receiver count
    // and the quoted M-N pairs; with 48 or 72 electrodes there is one group per station, and a
    // pair spanning stations shows LeftMin or RightNin for its far electrode. Five pairs on 1-2
    // give two injections, with four receivers and then one. In "after", 1 2 10 12 moves behind 1
    // 2 13 14, deleted quadripoles 2 and 4 move behind the placed ones, and 1 4 2 3 becomes 1 4 3
    // 2.
    static const std::vector<LayoutCase> cases = {
        {"each kind of pair on one station", 24,
         {Q(1, 2, 3, 4), Q(1, 4, 2, 3), Q(5, 6, 1, 3), Q(5, 7, 2, 4)},
         {},
         {"\" 1-2 \"\t1\t\" 3-4  \"\t", "\" 1-4 \"\t1\t\" 3-2  \"\t", "\" 5-6 \"\t2\t\" 1-0 3-0  \"\t",
          "\" 5-7 \"\t2\t\" 0-2 0-4  \"\t"},
         {"1 | 1 2 (1-1 1-2) | 3 4 (1 1; 1-3 1-4)", "2 | 1 4 (1-1 1-4) | 3 2 (1 1; 1-3 1-2)",
          "3 | 5 6 (1-5 1-6) | 1 3 (1 1; 1-1 1-3)", "4 | 5 7 (1-5 1-7) | 2 4 (1 2; 1-2 1-4)"},
         {Q(1, 2, 3, 4), Q(1, 4, 3, 2), Q(5, 6, 1, 3), Q(5, 7, 2, 4)}},
        {"more pairs than receivers: a second injection with the same Tx", 24,
         {Q(1, 2, 3, 4), Q(1, 2, 5, 6), Q(1, 2, 7, 8), Q(1, 2, 9, 10), Q(1, 2, 11, 12)},
         {},
         {"\" 1-2 \"\t4\t\" 3-4 5-6 7-8 9-10  \"\t", "\" 1-2 \"\t1\t\" 11-12  \"\t"},
         {"1 | 1 2 (1-1 1-2) | 3 4 (1 1; 1-3 1-4) | 5 6 (1 2; 1-5 1-6) | 7 8 (1 3; 1-7 1-8) | 9 10 (1 4; 1-9 1-10)",
          "2 | 1 2 (1-1 1-2) | 11 12 (1 1; 1-11 1-12)"},
         {Q(1, 2, 3, 4), Q(1, 2, 5, 6), Q(1, 2, 7, 8), Q(1, 2, 9, 10), Q(1, 2, 11, 12)}},
        {"an even pair finds one receiver left: carried behind the one that fits", 24,
         {Q(1, 2, 3, 4), Q(1, 2, 5, 7), Q(1, 2, 10, 12), Q(1, 2, 13, 14)},
         {},
         {"\" 1-2 \"\t4\t\" 3-4 5-0 7-0 13-14  \"\t", "\" 1-2 \"\t2\t\" 0-10 0-12  \"\t"},
         {"1 | 1 2 (1-1 1-2) | 3 4 (1 1; 1-3 1-4) | 5 7 (1 2; 1-5 1-7) | 13 14 (1 4; 1-13 1-14)",
          "2 | 1 2 (1-1 1-2) | 10 12 (1 2; 1-10 1-12)"},
         {Q(1, 2, 3, 4), Q(1, 2, 5, 7), Q(1, 2, 13, 14), Q(1, 2, 10, 12)}},
        {"A = 0 first in an injection, in both injections of its block", 24,
         {Q(0, 7, 1, 2), Q(0, 7, 3, 4), Q(0, 7, 5, 6), Q(0, 7, 9, 10), Q(0, 7, 11, 12)},
         {},
         {"\" 7-0 \"\t4\t\" 1-2 3-4 5-6 9-10  \"\t", "\" 7-0 \"\t1\t\" 11-12  \"\t"},
         {"1 | 7 0 (1-7 0-0) | 1 2 (1 1; 1-1 1-2) | 3 4 (1 2; 1-3 1-4) | 5 6 (1 3; 1-5 1-6) | 9 10 (1 4; 1-9 1-10)",
          "2 | 7 0 (1-7 0-0) | 11 12 (1 1; 1-11 1-12)"},
         {Q(7, 0, 1, 2), Q(0, 7, 3, 4), Q(0, 7, 5, 6), Q(0, 7, 9, 10), Q(7, 0, 11, 12)}},
        {"two stations: electrode 25 is number 1 of station 2; routing from either side", 48,
         {Q(1, 2, 25, 26), Q(3, 4, 5, 30), Q(3, 4, 7, 32)},
         {},
         {"\" 1-2 \"\t0\t\"  \"\t1\t\" 1-2  \"\t",
          "\" 3-4 \"\t1\t\" 5-RightNin  \"\t1\t\" LeftMin-8  \"\t"},
         {"1 | 1 2 (1-1 1-2) | 25 26 (2 1; 2-1 2-2)",
          "2 | 3 4 (1-3 1-4) | 5 30 (1 1; 1-5 2-6) | 7 32 (2 1; 1-7 2-8)"},
         {Q(1, 2, 25, 26), Q(3, 4, 5, 30), Q(3, 4, 7, 32)}},
        {"three stations: N brought from station 3 over station 2", 72,
         {Q(1, 2, 5, 50)},
         {},
         {"\" 1-2 \"\t1\t\" 5-RightNin  \"\t0\t\"  \"\t0\t\"  \"\t"},
         {"1 | 1 2 (1-1 1-2) | 5 50 (1 1; 1-5 3-2)"},
         {Q(1, 2, 5, 50)}},
        {"three stations: a pair between two full stations goes to the middle one", 72,
         {Q(1, 2, 3, 4), Q(1, 2, 5, 6), Q(1, 2, 7, 8), Q(1, 2, 9, 10), Q(1, 2, 49, 50), Q(1, 2, 51, 52),
          Q(1, 2, 53, 54), Q(1, 2, 55, 56), Q(1, 2, 11, 58)},
         {},
         {"\" 1-2 \"\t4\t\" 3-4 5-6 7-8 9-10  \"\t1\t\" LeftMin-RightNin  \"\t4\t\" 1-2 3-4 5-6 7-8  \"\t"},
         {"1 | 1 2 (1-1 1-2) | 3 4 (1 1; 1-3 1-4) | 5 6 (1 2; 1-5 1-6) | 7 8 (1 3; 1-7 1-8) | 9 10 (1 4; 1-9 1-10)"
          " | 49 50 (3 1; 3-1 3-2) | 51 52 (3 2; 3-3 3-4) | 53 54 (3 3; 3-5 3-6) | 55 56 (3 4; 3-7 3-8)"
          " | 11 58 (2 1; 1-11 3-10)"},
         {Q(1, 2, 3, 4), Q(1, 2, 5, 6), Q(1, 2, 7, 8), Q(1, 2, 9, 10), Q(1, 2, 49, 50), Q(1, 2, 51, 52),
          Q(1, 2, 53, 54), Q(1, 2, 55, 56), Q(1, 2, 11, 58)}},
        {"a bus line taken: the pair waits for the next injection", 72,
         {Q(1, 2, 5, 50), Q(1, 2, 7, 52), Q(1, 2, 9, 54), Q(1, 2, 11, 12)},
         {},
         {"\" 1-2 \"\t2\t\" 5-RightNin 11-12  \"\t0\t\"  \"\t1\t\" LeftMin-4  \"\t",
          "\" 1-2 \"\t1\t\" 9-RightNin  \"\t0\t\"  \"\t0\t\"  \"\t"},
         {"1 | 1 2 (1-1 1-2) | 5 50 (1 1; 1-5 3-2) | 7 52 (3 1; 1-7 3-4) | 11 12 (1 2; 1-11 1-12)",
          "2 | 1 2 (1-1 1-2) | 9 54 (1 1; 1-9 3-6)"},
         {Q(1, 2, 5, 50), Q(1, 2, 7, 52), Q(1, 2, 11, 12), Q(1, 2, 9, 54)}},
        {"deleted readings: absent from the XML, behind the placed quadripoles", 24,
         {Q(1, 2, 3, 4), Q(1, 2, 5, 6), Q(1, 2, 7, 8), Q(3, 4, 1, 2), Q(3, 4, 5, 6)},
         {2, 4},
         {"\" 1-2 \"\t2\t\" 3-4 7-8  \"\t", "\" 3-4 \"\t1\t\" 5-6  \"\t"},
         {"1 | 1 2 (1-1 1-2) | 3 4 (1 1; 1-3 1-4) | 7 8 (1 2; 1-7 1-8)", "2 | 3 4 (1-3 1-4) | 5 6 (1 1; 1-5 1-6)"},
         {Q(1, 2, 3, 4), Q(1, 2, 7, 8), Q(1, 2, 5, 6), Q(3, 4, 1, 2), Q(3, 4, 5, 6)}},
    };
    return cases;
}

} // namespace

TEST_F(KesmirTest, SmallSequencesGiveTheirListingAndXml)
{
    for (const LayoutCase &c : layoutCases()) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty data set in the shared Vari.
        Vari.reset();
        std::vector<tDispositif> quads = c.quads;
        for (std::size_t k = 0; k < quads.size(); ++k)
            quads[k].K = static_cast<float>(k + 1); // tells the quadripoles apart
        loadInMemory(c.nEl, 2, quads, dir.file("s.seq"));
        for (long q : c.deleted)
            deleteReadingOf(q);
        const std::map<long, tDispositif> before = quadOfReadings();
        const tLoadedSet loadedBefore = Vari.loaded();

        // The export writes both files into the fixture's folder.
        ASSERT_TRUE(SaveXML_Kesmir());
        EXPECT_TRUE(texts().empty()) << "no message on success";
        EXPECT_EQ(listing(), crlf(c.listing));
        // The XML is compared after parsing, so only element order and trimmed texts matter, not
        // layout whitespace.
        EXPECT_EQ(describeXml(xml()), c.xml);

        // The new order, and every reading still at its own quadripole (with
        // the edits: A := B for a single current electrode first in an
        // injection; M and N exchanged with K negated).
        ASSERT_EQ(Vari.Quadro.high(), static_cast<long>(c.after.size()));
        for (long q = 1; q <= Vari.Quadro.high(); ++q) {
            const tDispositif &d = Vari.Quadro[q], &e = c.after[static_cast<std::size_t>(q - 1)];
            EXPECT_EQ(std::vector<int>({d.eA, d.eB, d.eM, d.eN}), std::vector<int>({e.eA, e.eB, e.eM, e.eN})) << q;
        }
        // Collects the quadripole of each reading; a shared quadripole would make the set smaller
        // than the map.
        std::set<long> used;
        for (const auto &[r, old] : before) {
            const tDispositif &now = Vari.Quadro[Vari.Data[r].nDatai];
            used.insert(Vari.Data[r].nDatai);
            // An exchange is recognised by M and N swapped, distinct, and the old M even: Q(1, 4,
            // 2, 3) with K 2 becomes 1 4 3 2 with K −2.
            const bool exchanged = now.eM == old.eN && now.eN == old.eM && old.eM != old.eN && old.eM % 2 == 0;
            EXPECT_EQ(now.K, exchanged ? -old.K : old.K) << "reading " << r;
            EXPECT_EQ(exchanged ? now.eN : now.eM, old.eM) << "reading " << r;
            // A is unchanged, or an A of 0 has taken B's electrode with B set to 0, as Q(0, 7, 1,
            // 2) becomes 7 0 1 2.
            EXPECT_TRUE(now.eA == old.eA || (old.eA == 0 && now.eA == old.eB && now.eB == 0)) << "reading " << r;
        }
        EXPECT_EQ(used.size(), before.size()) << "one quadripole per reading";
        // Nothing else of the data set changes; nothing is marked modified.
        tLoadedSet expected = loadedBefore;
        expected.Quadro = Vari.Quadro;
        for (long r = 1; r <= Vari.Ndata; ++r)
            expected.Data[r].nDatai = Vari.Data[r].nDatai;
        EXPECT_TRUE(Vari.loaded() == expected);
    }
}

TEST_F(KesmirTest, TheCoreFunctionNeedsNoDataSet)
{
    // The exchanged pair, a deleted one and a third: injections, order and
    // texts from the quadripoles and their flags alone.
    tKesmirInput in;
    // StationLayout works on a tKesmirInput alone: Bad flags each quadripole, here the second,
    // without any reading.
    in.nElectrod = 24;
    in.Quads = {Q(1, 2, 2, 3, 20), Q(1, 2, 5, 6, 10), Q(1, 2, 7, 8, 30)};
    in.Bad = {false, true, false};
    const tKesmirLayout out = StationLayout(in);
    ASSERT_EQ(out.Injections.size(), 1u);
    // One injection from A 1 and B 2 receives both good pairs.
    EXPECT_EQ(out.Injections[0].A, 1);
    EXPECT_EQ(out.Injections[0].B, 2);
    ASSERT_EQ(out.Injections[0].Rx.size(), 2u);
    EXPECT_EQ(out.Injections[0].Rx[0].M, 3);
    EXPECT_EQ(out.Injections[0].Rx[0].N, 2);
    // WorkRX 2: the 7 8 pair is the injection's second receiver.
    EXPECT_EQ(out.Injections[0].Rx[1].WorkRX, 2);
    // Order lists old 0-based positions in the new order: the placed 0 and 2 first, the bad 1
    // last; Quads follows the same order.
    EXPECT_EQ(out.Order, (std::vector<long>{0, 2, 1}));
    ASSERT_EQ(out.Quads.size(), 3u);
    // The first pair had an even M of 2, so M and N are exchanged and K is negated.
    EXPECT_EQ(out.Quads[0], Q(1, 2, 3, 2, -20));
    EXPECT_EQ(out.Quads[2], Q(1, 2, 5, 6, 10));
    EXPECT_EQ(out.Listing, crlf({"\" 1-2 \"\t2\t\" 3-2 7-8  \"\t"}));
    EXPECT_EQ(describeXml(out.Xml),
              std::vector<std::string>{"1 | 1 2 (1-1 1-2) | 3 2 (1 1; 1-3 1-2) | 7 8 (1 2; 1-7 1-8)"});
    // The receiver of the exchanged pair carries the sign -1.
    EXPECT_EQ(Station[1].RxSign[1], -1);
    EXPECT_EQ(Station[1].RxSign[2], 1);
}

TEST_F(KesmirTest, XmlDeclarationIndentationAndTextBeforeChildren)
{
    loadInMemory(24, 2, {Q(0, 7, 1, 2)}, dir.file("s.seq"));
    ASSERT_TRUE(SaveXML_Kesmir());
    const std::string x = xml();
    // rfind with position 0 can only match at the start, so this is a prefix test for the
    // declaration and its newline.
    EXPECT_EQ(x.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n", 0), 0u) << x;
    EXPECT_NE(x.find("\n  <Cables>"), std::string::npos) << x;
    // The injection number and the Tx text sit directly before their child elements, with no
    // whitespace in between.
    EXPECT_NE(x.find("<Injection>1<Tx>7 0<StationAB>1-7 0-0</StationAB>"), std::string::npos) << x;
    EXPECT_NE(x.find("<Rx>1 2<StationMN>1 1</StationMN>"), std::string::npos) << x;
}

TEST_F(KesmirTest, OlderFilesAreReplaced)
{
    // Larger old files: the whole new content is compared, so none of the old bytes may remain.
    textfile::writeAll((folder / "kesmir.txt").string(), std::string(5000, 'x'));
    textfile::writeAll((folder / "tresna.xml").string(), std::string(5000, 'y'));
    loadInMemory(24, 2, {Q(1, 2, 3, 4)}, dir.file("s.seq"));
    ASSERT_TRUE(SaveXML_Kesmir());
    EXPECT_EQ(listing(), crlf({"\" 1-2 \"\t1\t\" 3-4  \"\t"}));
    EXPECT_EQ(describeXml(xml()), std::vector<std::string>{"1 | 1 2 (1-1 1-2) | 3 4 (1 1; 1-3 1-4)"});
}

TEST_F(KesmirTest, AnUnwritableFolderIsNamedAndChangesNothing)
{
    loadInMemory(24, 2, {Q(1, 2, 2, 3)}, dir.file("s.seq"));
    const tLoadedSet before = Vari.loaded();
    const std::string missing = (folder / "no such folder").string();
    // A second scope made later points the export at a folder that does not exist, for the rest of
    // the test.
    KesmirFolderScope elsewhere(missing);
    try {
        SaveXML_Kesmir();
        ADD_FAILURE() << "no error";
    } catch (const IoError &e) {
        // The message must contain the listing's full path in the missing folder.
        EXPECT_NE(std::string(e.what()).find(missing + "/kesmir.txt"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(Vari.loaded() == before);
}

TEST_F(KesmirTest, RefusalsLeaveNoFileAndTheDataSetUnchanged)
{
    struct Refusal
    {
        const char *what;
        std::function<void()> make;
        std::string message;
    };
    // Each refusal returns false with exactly this one message. 121 electrodes exceeds the 120
    // that five stations of 24 serve, as electrode 120 is electrode 24 of station 5 in
    // StationNumbersAndNames.
    const std::vector<Refusal> refusals = {
        {"nothing loaded", [] {}, "The station layout cannot be written: no sequence is loaded."},
        {"more than 120 electrodes", [this] { loadInMemory(121, 1, {Q(1, 2, 3, 4)}, dir.file("s.seq")); },
         "The station layout cannot be written: the sequence has 121 electrodes, the stations serve at most 120."},
        {"N absent",
         [this] { loadInMemory(24, 1, {Q(1, 2, 3, 4), Q(1, 2, 3, 0)}, dir.file("s.seq")); },
         "The station layout cannot be written: quadripole 2 (A 1, B 2, M 3, N 0) lacks a potential electrode."},
        {"M absent",
         [this] {
             loadInMemory(24, 1, {Q(1, 0, 3, 4)}, dir.file("s.seq"));
             // Set on Quadro after loading, so the export itself meets the 0.
             Vari.Quadro[1].eM = 0;
         },
         "The station layout cannot be written: quadripole 1 (A 1, B 0, M 0, N 4) lacks a potential electrode."},
        {"an electrode beyond the line",
         [this] {
             loadInMemory(24, 1, {Q(1, 2, 3, 4), Q(1, 2, 5, 6)}, dir.file("s.seq"));
             // 121 lies outside 1..24 of this line, the range the message gives.
             Vari.Quadro[2].eN = 121;
         },
         "The station layout cannot be written: quadripole 2 (A 1, B 2, M 5, N 121) names an electrode outside "
         "1..24."},
        {"a negative electrode",
         [this] {
             loadInMemory(24, 1, {Q(1, 2, 3, 4)}, dir.file("s.seq"));
             Vari.Quadro[1].eM = -3;
         },
         "The station layout cannot be written: quadripole 1 (A 1, B 2, M -3, N 4) names an electrode outside "
         "1..24."},
        {"a quadripole without its reading",
         [this] {
             loadInMemory(24, 1, {Q(1, 2, 3, 4), Q(1, 2, 5, 6)}, dir.file("s.seq"));
             // Every reading now names quadripole 1, so quadripole 2 is left without one.
             for (long r = 1; r <= Vari.Ndata; ++r)
                 Vari.Data[r].nDatai = 1;
         },
         "The station layout cannot be written: quadripole 2 has no reading."},
        {"measured data, not a sequence",
         [this] {
             loadInMemory(24, 1, {Q(1, 2, 3, 4)}, dir.file("s.seq"));
             // Status 3 is refused with the same message as an empty data set.
             Vari.Status = 3;
         },
         "The station layout cannot be written: no sequence is loaded."},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.what);
        // Reset and a cleared prompter per refusal, so texts() holds only this refusal's message.
        Vari.reset();
        sp.clear();
        r.make();
        // Taken after make, so the refusal is compared with the state it started from.
        const tLoadedSet before = Vari.loaded();
        EXPECT_FALSE(SaveXML_Kesmir());
        EXPECT_EQ(texts(), std::vector<std::string>{r.message});
        // Neither of the two files may be left behind.
        EXPECT_FALSE(anyFile());
        EXPECT_TRUE(Vari.loaded() == before);
    }
}

TEST_F(KesmirTest, StationNumbersAndNames)
{
    // Each row is electrode, station and number on the station, with 24 per station: 25 is station
    // 2 electrode 1, 50 is station 3 electrode 2, and 0 gives 0 and 0.
    const std::vector<std::array<int, 3>> cases = {
        {0, 0, 0}, {1, 1, 1}, {24, 1, 24}, {25, 2, 1}, {48, 2, 24}, {50, 3, 2}, {120, 5, 24}};
    for (const auto &[n, s, e] : cases) {
        EXPECT_EQ(GetNstation(n), s) << n;
        EXPECT_EQ(GetElectrodeNumber(n), e) << n;
    }
    // These names appear in the listing for pairs split across stations, as in 5-RightNin.
    EXPECT_EQ(INOUTtxt[aLeftMin], "LeftMin");
    EXPECT_EQ(INOUTtxt[aRightNin], "RightNin");
    EXPECT_EQ(INOUTtxt[aBin], "Bin");
    Station[3].Receiver[2] = 7;
    Station[3].KeyLeftIn[1] = true;
    // ClearStation makes station 3 equal a default tStation, except that every RxSign is 1.
    ClearStation(3);
    tStation clear;
    clear.RxSign.fill(1);
    EXPECT_TRUE(Station[3] == clear);
}
