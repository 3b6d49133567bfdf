// Electre II text sequences: hand-checked files (tabs, CR LF), the long
// protocol, the worksheet, the reciprocal, deleted readings, and every file
// read back by a small parser of the format.

#include <array>
#include <cmath>
#include <sstream>

#include "datamodel/NumberFormat.h"

#include "datamodel/SyscalRecords.h"
#include "sequences/electre_text_writer.h"
#include "sequences/merge_seq.h"
#include "seq_support.h"

using namespace seqtest;

namespace {

// An Electre II text read back: electrode x by number, quadripoles by line.
struct ParsedElectre
{
    // Number and x of each electrode line, in file order; the y and z fields are only checked to
    // be 0.
    std::vector<std::pair<long, float>> electrodes;
    std::vector<std::vector<long>> quads; // number, A, B, M, N
    // Every line that starts with '#', kept whole; their count tells the electrode section from
    // the quadripole section.
    std::vector<std::string> headings;
};

// Reads the text in two sections: lines before the second '#' heading are electrode lines (number,
// x, then 0 and 0), and every line after it is a quadripole of five integers. Problems are
// reported as gtest failures rather than thrown, so a test sees all of them and still gets
// whatever could be read.
ParsedElectre parseElectre(const std::string &text)
{
    ParsedElectre p;
    // Only the first line break is checked: the first '\n' must come right after a '\r'. With no
    // '\n' at all both finds give npos, npos + 1 wraps to 0, and the check fails, so empty text is
    // reported too.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "lines end with CR LF";
    bool inQuads = false;
    for (const std::string &line : textfile::splitLines(text)) {
        if (!line.empty() && line[0] == '#') {
            p.headings.push_back(line);
            // The switch happens at the second heading and stays on, so any later heading is kept
            // but does not change the section.
            inQuads = p.headings.size() >= 2;
            continue;
        }
        // Stream extraction skips any whitespace, so the tab after the number and the spaces
        // between x, y and z are read alike.
        std::istringstream in(line);
        if (!inQuads) {
            long i;
            std::string x, y, z;
            in >> i >> x >> y >> z;
            // x is extracted as text and converted by StrToReal, so a value it cannot read is
            // reported together with its whole line.
            float fx = 0;
            EXPECT_TRUE(StrToReal(x, fx)) << line;
            EXPECT_EQ(y, "0");
            EXPECT_EQ(z, "0");
            p.electrodes.push_back({i, fx});
        } else {
            // Reading into long fields means a missing or non-numeric field sets the fail flag
            // checked below.
            std::vector<long> v(5);
            for (long &e : v)
                in >> e;
            EXPECT_FALSE(in.fail()) << line;
            p.quads.push_back(v);
        }
    }
    return p;
}

// Three quadripoles with B = 0 (written as 1 0 2 3, 1 0 3 4 and 2 0 3 4 in the first test), shared
// by several tests; the second one's K, 94.2, comes back in the worksheet test.
const std::vector<tDispositif> PoleDipole = {Q(1, 0, 2, 3, 31.4f), Q(1, 0, 3, 4, 94.2f), Q(2, 0, 3, 4, 31.4f)};

} // namespace

TEST_F(SeqTest, ElectreIIPoleDipoleSequence)
{
    // Four electrodes 5 apart: the expected x column runs 0.00, 5.00, 10.00, 15.00.
    loadInMemory(4, 5, PoleDipole, dir.file("pd.seq"));
    answer(dir.file("pd.txt"));
    const tSeqWriteResult r = aElecreIIExecute(tSeqSender::Action);
    ASSERT_TRUE(r.Written);
    EXPECT_EQ(r.FileName, dir.file("pd.txt"));
    // Electrode lines put a tab after the number and spaces between x, y and z, with x at two
    // decimals; quadripole lines are tab-separated throughout: number, A, B, M, N.
    EXPECT_EQ(textfile::readAll(r.FileName), crlf({"# X Y Z", "1\t0.00 0 0", "2\t5.00 0 0", "3\t10.00 0 0",
                                                   "4\t15.00 0 0", "# A B M N", "1\t1\t0\t2\t3", "2\t1\t0\t3\t4",
                                                   "3\t2\t0\t3\t4"}));
    const ParsedElectre p = parseElectre(textfile::readAll(r.FileName));
    ASSERT_EQ(p.quads.size(), 3u);
    // Quadro is indexed from 1 while the parsed list starts at 0, hence q - 1.
    for (long q = 1; q <= 3; ++q) {
        EXPECT_EQ(p.quads[q - 1][1], Vari.Quadro[q].eA);
        EXPECT_EQ(p.quads[q - 1][4], Vari.Quadro[q].eN);
    }
    // The dialog proposed the loaded name with ".txt" and got its settings back.
    EXPECT_TRUE(SaveDialog3.Filter.empty());
    EXPECT_TRUE(SaveDialog3.FileName.empty());
}

TEST_F(SeqTest, ElectreIILongProtocol)
{
    struct Case { int nEl; std::vector<tDispositif> quads; std::vector<std::string> expected; };
    // Each electrode e is written as 2e - 1 and n electrodes become 2n - 1: with 3 electrodes, 1 0
    // 2 3 is written as 1 0 3 5 over 5 electrodes; with 4, 1 2 3 4 becomes 1 3 5 7 over 7. A B of
    // 0 stays 0.
    const std::vector<Case> cases = {
        {3, {Q(1, 0, 2, 3)},
         {"# X Y Z", "1\t0.00 0 0", "2\t5.00 0 0", "3\t10.00 0 0", "4\t15.00 0 0", "5\t20.00 0 0", "# A B M N",
          "1\t1\t0\t3\t5"}},
        {4, {Q(1, 2, 3, 4)},
         {"# X Y Z", "1\t0.00 0 0", "2\t5.00 0 0", "3\t10.00 0 0", "4\t15.00 0 0", "5\t20.00 0 0", "6\t25.00 0 0",
          "7\t30.00 0 0", "# A B M N", "1\t1\t3\t5\t7"}},
    };
    for (const Case &c : cases) {
        // Vari is shared state; without the reset the second case would load on top of the first.
        Vari.reset();
        loadInMemory(c.nEl, 5, c.quads, dir.file("l.seq"));
        answer(dir.file("long.txt"));
        ASSERT_TRUE(aElecreIIExecute(tSeqSender::LongProtocol).Written);
        EXPECT_EQ(textfile::readAll(dir.file("long.txt")), crlf(c.expected));
        EXPECT_EQ(Vari.Quadro[1], c.quads[0]) << "Quadro is not changed";
    }
}

TEST_F(SeqTest, ElectreIIWorksheetHeadingAndColumns)
{
    loadInMemory(4, 5, PoleDipole, dir.file("w.seq"));
    answer(dir.file("w.txt"));
    ASSERT_TRUE(aElecreIIExecute(tSeqSender::Worksheet).Written);
    const std::vector<std::string> lines = textfile::readLines(dir.file("w.txt"));
    // Five electrode-section lines (heading and four electrodes), the quadripole heading at index
    // 5, then the three quadripoles.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[5], "#\tnA\tnB\tnM\tnN\tX\tAB/2\tMN\tK");
    // Number, electrodes, then datum x, spacing, MN and K of the reading.
    const tData1 &r = Vari.Data[2];
    // Reading 2 is quadripole 2 (A at 0, M at 10, N at 15); the literal 12.5, 12.5 and 5 agree
    // with the M-N midpoint, its distance from A, and the M-N distance.
    EXPECT_EQ(lines[7], "2\t1\t0\t3\t4\t" + RealToFileStr(r.xi, 2) + "\t" + RealToFileStr(r.ri, 2) + "\t" +
                            RealToFileStr(r.MN_i, 2) + "\t94.2");
    // Both expectations hold only if RealToFileStr with 2 decimals drops trailing zeros, unlike
    // the fixed 0.00 of the electrode x column.
    EXPECT_EQ(lines[7], "2\t1\t0\t3\t4\t12.5\t12.5\t5\t94.2");
}

TEST_F(SeqTest, ElectreIIReciprocalLeavesQuadroAndClearsTheFlag)
{
    loadInMemory(4, 5, {Q(1, 2, 3, 4, 7.5f)}, dir.file("r.seq"));
    answer(dir.file("r.txt"));
    ASSERT_TRUE(ElecreIIClick().Written);
    // The reciprocal puts M and N in the current pair's place and A and B in the potential pair's:
    // 1 2 3 4 is written as 3 4 1 2 after the number.
    EXPECT_EQ(textfile::readLines(dir.file("r.txt")).back(), "1\t3\t4\t1\t2");
    EXPECT_EQ(Vari.Quadro[1], Q(1, 2, 3, 4, 7.5f));
    EXPECT_FALSE(Vari.KeySaveReciprocal);

    // Cleared also when the write fails.
    answer("/nonexistent-folder/r.txt");
    // The missing folder makes the write throw IoError; the flag must still be false after the
    // exception.
    EXPECT_THROW(ElecreIIClick(), IoError);
    EXPECT_FALSE(Vari.KeySaveReciprocal);
}

TEST_F(SeqTest, ElectreIIDeletedReadingsNumberedWithoutGaps)
{
    std::vector<tDispositif> quads;
    // Nine quadripoles i 0 i+1 i+2 on eleven electrodes, so each A equals its quadripole number
    // and shows which ones were left out.
    for (int i = 1; i <= 9; ++i)
        quads.push_back(Q(i, 0, i + 1, i + 2));
    loadInMemory(11, 1, quads, dir.file("d.seq"));
    // toggleDelete on er marks readings 3 and 7 as deleted.
    for (long n : {3L, 7L})
        Vari.Data[n].er = toggleDelete(Vari.Data[n].er);
    answer(dir.file("d.txt"));
    ASSERT_TRUE(aElecreIIExecute(tSeqSender::Action).Written);
    const ParsedElectre p = parseElectre(textfile::readAll(dir.file("d.txt")));
    ASSERT_EQ(p.quads.size(), 7u);
    // Quadripoles 3 and 7 are skipped, but the written numbers run 1..7 without gaps.
    const long expectedA[7] = {1, 2, 4, 5, 6, 8, 9};
    for (long k = 0; k < 7; ++k) {
        EXPECT_EQ(p.quads[k][0], k + 1);
        EXPECT_EQ(p.quads[k][1], expectedA[k]);
    }
    // Called from code, all quadripoles are written.
    answer(dir.file("all.txt"));
    // The Code sender ignores the deletion marks: all nine are written.
    ASSERT_TRUE(aElecreIIExecute(tSeqSender::Code).Written);
    EXPECT_EQ(parseElectre(textfile::readAll(dir.file("all.txt"))).quads.size(), 9u);
}

TEST_F(SeqTest, ElectreIICancelAndStatusGuardChangeNothing)
{
    loadInMemory(4, 5, PoleDipole, dir.file("c.seq"));
    Vari.ShiftX = 10;
    const tLoadedSet before = Vari.loaded();
    // No answer: the dialog is cancelled.
    EXPECT_FALSE(aElecreIIExecute(tSeqSender::Action).Written);
    EXPECT_TRUE(Vari.loaded() == before);
    // Data (Status 3) are not written from the menu.
    Vari.Status = 3;
    answer(dir.file("x.txt"));
    EXPECT_FALSE(aElecreIIExecute(tSeqSender::Action).Written);
    // No file is created, so the refusal comes before any file is opened.
    EXPECT_FALSE(fs::exists(dir.file("x.txt")));
}

TEST_F(SeqTest, QuadripoleWithoutReadingIsToldAndLeftOut)
{
    loadInMemory(4, 5, PoleDipole, dir.file("g.seq"));
    // Readings 2 and 3 now both name quadripole 2, and none names 3.
    Vari.Data[3].nDatai = 2; // quadripole 3 has no reading any more
    answer(dir.file("g.txt"));
    ASSERT_TRUE(aElecreIIExecute(tSeqSender::Action).Written);
    // The export still succeeds: one message is shown and the quadripole without a reading is left
    // out.
    EXPECT_EQ(texts(), std::vector<std::string>{"Error in Quadro Numbers."});
    // DataNumbers, indexed by quadripole, holds 3 for quadripole 2 (the later of its two readings)
    // and 0 for quadripole 3; only quadripoles 1 and 2 reach the file.
    EXPECT_EQ(DataNumbers[2], 3);
    EXPECT_EQ(DataNumbers[3], 0);
    EXPECT_EQ(parseElectre(textfile::readAll(dir.file("g.txt"))).quads.size(), 2u);
}

TEST_F(SeqTest, PendingShiftWrittenOnceAndAppliedOnlyAfterAWrite)
{
    loadInMemory(4, 5, PoleDipole, dir.file("s.seq"));
    // A shift of 100: x 0 and 15 are expected as 100 and 115 in the file.
    Vari.ShiftX = 100;
    const tLoadedSet before = Vari.loaded();
    answer("/nonexistent-folder/s.txt");
    // The failing write throws before anything is applied, so the pending shift is still there for
    // the next attempt.
    EXPECT_THROW(aElecreIIExecute(tSeqSender::Action), IoError);
    EXPECT_TRUE(Vari.loaded() == before) << "a failed write changes nothing";

    answer(dir.file("s.txt"));
    const tSeqWriteResult r = aElecreIIExecute(tSeqSender::Action);
    ASSERT_TRUE(r.Written);
    EXPECT_TRUE(r.ShiftApplied);
    const ParsedElectre p = parseElectre(textfile::readAll(dir.file("s.txt")));
    EXPECT_FLOAT_EQ(p.electrodes[0].second, 100);
    EXPECT_FLOAT_EQ(p.electrodes[3].second, 115);
    // The whole data set carries the shift now, readings included.
    EXPECT_EQ(Vari.ShiftX, 0);
    EXPECT_FLOAT_EQ(Vari.Electrode[1].x, 100);
    EXPECT_FLOAT_EQ(Vari.El_All[1], 100);
    EXPECT_FLOAT_EQ(Vari.Data[1].xA, 100);
    // The next write does not shift again.
    answer(dir.file("s2.txt"));
    ASSERT_TRUE(aElecreIIExecute(tSeqSender::Action).Written);
    // Still 100, not 200: the shift was moved into the data and ShiftX was zeroed.
    EXPECT_FLOAT_EQ(parseElectre(textfile::readAll(dir.file("s2.txt"))).electrodes[0].second, 100);
}

TEST_F(SeqTest, ElectreIIFileReadsBackToTheSameSequence)
{
    // Wenner, dipole-dipole, Schlumberger, forward and reverse pole-dipole,
    // pole-pole quadripoles on electrodes 2.5 m apart.
    const float step = 2.5f;
    // K = 2π / (1/AM − 1/BM − 1/AN + 1/BN), leaving out the B or N terms when B or N is 0. For
    // Wenner 1 4 2 3 at 2.5 m, AM 2.5, BM 5, AN 5 and BN 2.5 give g = 0.4 − 0.2 − 0.2 + 0.4 = 0.4
    // and K ≈ 15.71; pole-pole 1 0 3 0 gives g = 1/5 and K ≈ 31.42.
    auto geometricK = [step](int a, int b, int m, int n) {
        auto x = [step](int e) { return (e - 1) * step; };
        double g = 1 / std::fabs(x(m) - x(a));
        if (b != 0)
            g -= 1 / std::fabs(x(m) - x(b));
        if (n != 0) {
            g -= 1 / std::fabs(x(n) - x(a));
            if (b != 0)
                g += 1 / std::fabs(x(n) - x(b));
        }
        return static_cast<float>(2 * 3.141592653589793 / g);
    };
    std::vector<tDispositif> quads;
    for (const auto &e : std::vector<std::array<int, 4>>{{1, 4, 2, 3}, {2, 5, 3, 4}, {1, 2, 3, 4}, {2, 3, 5, 6},
                                                          {1, 8, 4, 5}, {1, 0, 2, 3}, {2, 0, 4, 5}, {6, 0, 5, 4},
                                                          {8, 0, 6, 5}, {1, 0, 3, 0}, {2, 0, 6, 0}})
        quads.push_back(Q(e[0], e[1], e[2], e[3], geometricK(e[0], e[1], e[2], e[3])));
    loadInMemory(8, step, quads, dir.file("rt.seq"));
    // Saved before the reset; element e - 1 is compared with electrode e below.
    const std::vector<tElectrode> electrodes(Vari.Electrode.begin(), Vari.Electrode.begin() + 8);
    // Indexed by quadripole number (slot 0 unused), so each reading's KeyArr1 can be checked
    // against its quadripole after the read-back, whatever the reading order.
    std::vector<int> codes(quads.size() + 1, 0);
    for (long i = 1; i <= Vari.Ndata; ++i)
        codes[static_cast<std::size_t>(Vari.Data[i].nDatai)] = Vari.Data[i].KeyArr1;

    answer(dir.file("rt.txt"));
    ASSERT_TRUE(aElecreIIExecute(tSeqSender::Action).Written);

    // Reset, so everything checked below comes from the file alone.
    Vari.reset();
    const std::string folder = fs::path(dir.file("rt.txt")).parent_path().string();
    Vari.PathToExe = folder;
    // The reader runs with PathToExe set to the file's folder, which now holds a tolvane.bin
    // written by writeTemplate.
    syscal::writeTemplate(folder + "/tolvane.bin");
    tReadRequest req;
    req.fileName = dir.file("rt.txt");
    req.files = {req.fileName};
    req.prompter = &sp;
    // sp.last() shows the prompter's last message if the read fails; on success no message at all
    // is expected.
    ASSERT_TRUE(runReader(openEntry(iSeqElectreII), req)) << sp.last();
    EXPECT_TRUE(texts().empty());

    ASSERT_EQ(Vari.Config.nElectrod, 8);
    for (long e = 1; e <= 8; ++e) {
        EXPECT_EQ(Vari.Electrode[e].numb, electrodes[static_cast<std::size_t>(e - 1)].numb);
        EXPECT_FLOAT_EQ(Vari.Electrode[e].x, electrodes[static_cast<std::size_t>(e - 1)].x) << "electrode " << e;
    }
    ASSERT_EQ(Vari.Config.nQuadripole, static_cast<int>(quads.size()));
    ASSERT_EQ(Vari.Ndata, static_cast<long>(quads.size()));
    for (long q = 1; q <= static_cast<long>(quads.size()); ++q) {
        const tDispositif &got = Vari.Quadro[q], &want = quads[static_cast<std::size_t>(q - 1)];
        EXPECT_EQ((std::array<int, 4>{got.eA, got.eB, got.eM, got.eN}),
                  (std::array<int, 4>{want.eA, want.eB, want.eM, want.eN}))
            << "quadripole " << q;
        // K is not in the file (quadripole lines hold only number, A, B, M, N), so the reader
        // works it out anew; it must match geometricK within 1e-4 of its size.
        EXPECT_NEAR(got.K, want.K, 1e-4f * std::fabs(want.K)) << "quadripole " << q;
    }
    for (long i = 1; i <= Vari.Ndata; ++i) {
        const tData1 &r = Vari.Data[i];
        EXPECT_EQ(r.KeyArr1, codes[static_cast<std::size_t>(r.nDatai)]) << "quadripole " << r.nDatai;
        // Each reading's Rho_A is expected to equal its quadripole's K within the same tolerance.
        EXPECT_NEAR(r.Rho_A, quads[static_cast<std::size_t>(r.nDatai - 1)].K,
                    1e-4f * std::fabs(quads[static_cast<std::size_t>(r.nDatai - 1)].K));
    }
}
