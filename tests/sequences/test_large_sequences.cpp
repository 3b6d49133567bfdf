// Sequences of more quadripoles than a signed 16-bit count holds (within
// nMax): an Electre II file of 33,000 quadripoles loads, sorts and is
// written again as Electre II text; the Syscal writer, whose file counts in
// 16 bits, refuses it naming the limit and writes it once the good readings
// fit.

#include "datamodel/BadReadings.h"
#include "datamodel/SyscalRecords.h"
#include "platform/BinaryIO.h"
#include "sequences/quadro_sort.h"
#include "sequences/syscal_writer.h"
#include "seq_support.h"
#include "support/sequence_quads.h"

using namespace seqtest;

namespace {

constexpr int nEl = 1000;
constexpr long nQuads = 33000;

// Forward pole-dipole lines: A = a, M = a + k, N = a + k + 1, k = 1..40,
// the first nQuads of them.
std::vector<Quad> poleDipoleLines()
{
    std::vector<Quad> out;
    for (int a = 1; a <= nEl && static_cast<long>(out.size()) < nQuads; ++a)
        for (int k = 1; k <= 40 && a + k + 1 <= nEl && static_cast<long>(out.size()) < nQuads; ++k)
            out.push_back({a, 0, a + k, a + k + 1});
    return out;
}

class LargeSequence : public SeqTest
{
protected:
    void SetUp() override
    {
        SeqTest::SetUp();
        Vari.PathToExe = dir.file("");
        syscal::writeTemplate(dir.file("tolvane.bin"));
    }
    // The Electre II file of the lines, opened as the dispatcher opens it.
    void openElectre(const std::vector<Quad> &lines)
    {
        std::string text = "# X Y Z\r\n";
        for (int e = 1; e <= nEl; ++e)
            text += std::to_string(e) + "\t" + std::to_string(5 * (e - 1)) + ".00 0 0\r\n";
        text += "# A B M N\r\n";
        long q = 0;
        for (const Quad &l : lines)
            text += std::to_string(++q) + "\t" + std::to_string(l[0]) + "\t" + std::to_string(l[1]) + "\t" +
                    std::to_string(l[2]) + "\t" + std::to_string(l[3]) + "\r\n";
        const std::string path = dir.file("big.txt");
        textfile::writeAll(path, text);
        const tLoadResult r = testload::files(iSeqElectreII, {path}, false, &sp);
        ASSERT_EQ(testload::takeOf(r, path), tLoadMerge::Taken) << sp.last();
        ASSERT_TRUE(r.loaded()) << sp.last();
    }
    static int syscalCount(const std::string &path)
    {
        BinaryReader r = BinaryReader::fromFile(path);
        tSign s;
        tConfig c;
        syscal::readSign(r, s);
        syscal::readConfig(r, c);
        return c.nQuadripole;
    }
};

} // namespace

TEST_F(LargeSequence, ElectreIIFileOf33000QuadripolesLoadsAndSorts)
{
    const std::vector<Quad> lines = poleDipoleLines();
    ASSERT_EQ(static_cast<long>(lines.size()), nQuads);
    openElectre(lines);
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    EXPECT_EQ(Vari.Status, 2);
    EXPECT_EQ(Vari.Config.nQuadripole, nQuads);
    EXPECT_EQ(Vari.Ndata, nQuads);
    EXPECT_EQ(Vari.DataList[Vari.nFiles].NdataLst, nQuads);
    EXPECT_EQ(loadedQuads(), lines);
    EXPECT_EQ(GetNumberQuadro(), nQuads);

    // "Syscal-Pro": the whole list sorted and written as Electre II text.
    tQuadroSort s;
    s.takeCopy();
    s.key_MNB = true;
    Vari.KeySwitcher = false;
    Vari.KeySwitcher2 = false;
    answer(dir.file("sorted.txt"));
    const tSortResult r = s.Sort();
    ASSERT_TRUE(r.Write.Written) << sp.last();
    const std::vector<Quad> sorted = fileQuads(dir.file("sorted.txt"));
    ASSERT_EQ(static_cast<long>(sorted.size()), nQuads);
    // Current electrodes ascending, within one the midpoints from the highest.
    EXPECT_EQ(sorted.front(), (Quad{1, 0, 41, 42}));
    EXPECT_EQ(sorted[39], (Quad{1, 0, 2, 3}));
    EXPECT_EQ(sorted.back(), (Quad{825, 0, 826, 827})) << "the last current electrode, lowest midpoint";
    EXPECT_EQ(Vari.Config.nQuadripole, nQuads) << "the count is put back after the writer";
}

TEST_F(LargeSequence, SyscalWriterRefusesMoreThanItsFileCountsAndWritesWhatFits)
{
    openElectre(poleDipoleLines());
    ASSERT_EQ(Vari.Config.nQuadripole, nQuads);
    const tLoadedSet before = Vari.loaded();
    for (tSeqSender sender : {tSeqSender::Action, tSeqSender::Code}) {
        sp.clear();
        answer(dir.file("big.seq"));
        EXPECT_FALSE(SaveSBClick(sender).Written);
        EXPECT_FALSE(fs::exists(dir.file("big.seq")));
        EXPECT_EQ(texts(), std::vector<std::string>{"The Syscal file cannot hold 33000 quadripoles (at most 32767)"});
        EXPECT_TRUE(Vari.loaded() == before);
    }

    // Deleted readings are left out of the file of "Elecre": 32767 fit.
    for (long n = 1; n <= nQuads - 32767; ++n)
        Vari.Data[n].er = toggleDelete(Vari.Data[n].er);
    sp.clear();
    answer(dir.file("fits.seq"));
    ASSERT_TRUE(SaveSBClick(tSeqSender::Action).Written) << sp.last();
    EXPECT_EQ(syscalCount(dir.file("fits.seq")), 32767);
    EXPECT_EQ(Vari.Config.nQuadripole, nQuads);
}
