// The Syscal binary writer, read back through the Syscal reader: sequences,
// deleted readings, data files with their marks and backups, reciprocals,
// merged sequences, and the refusals and failures that change nothing.

#include "datamodel/SyscalRecords.h"
#include "platform/BinaryIO.h"
#include "sequences/merge_seq.h"
#include "sequences/syscal_writer.h"
#include "seq_support.h"

using namespace seqtest;

namespace {

// Builds Wenner quadripoles for every spacing a with 3a < nEl, with A i, B i + 3a, M i + a, N i +
// 2a and K = 2 pi 5 a. For 10 electrodes, a = 1, 2, 3 gives 7 + 4 + 1 = 12 quadripoles.
std::vector<tDispositif> wennerQuads(int nEl)
{
    std::vector<tDispositif> q;
    for (int a = 1; 3 * a < nEl; ++a)
        for (int i = 1; i + 3 * a <= nEl; ++i)
            q.push_back(Q(i, i + 3 * a, i + a, i + 2 * a, 6.2832f * 5 * static_cast<float>(a)));
    return q;
}

// The raw header counts of a Syscal file.
std::pair<int, int> counts(const std::string &path)
{
    // The reader is sequential, so the sign must be read before the config holding the two counts.
    BinaryReader r = BinaryReader::fromFile(path);
    tSign s;
    tConfig c;
    syscal::readSign(r, s);
    syscal::readConfig(r, c);
    return {c.nElectrod, c.nQuadripole};
}

} // namespace

TEST_F(SeqTest, SequenceRoundTrip)
{
    const std::vector<tDispositif> quads = wennerQuads(10);
    loadInMemory(10, 5, quads, dir.file("w.seq"));
    answer(dir.file("out.seq"));
    const tSeqWriteResult r = SaveSBClick(tSeqSender::Action);
    ASSERT_TRUE(r.Written);
    // The title is the file name without its extension, in capitals: out.seq gives "OUT".
    EXPECT_EQ(r.Title, "OUT");
    EXPECT_EQ(Vari.Config.titre.str(), "OUT");
    EXPECT_EQ(Vari.FileName, dir.file("out.seq"));
    EXPECT_EQ(Vari.FileList.back(), loadItemText(dir.file("out.seq")));
    EXPECT_EQ(SaveDialog3.Filter, "") << "the dialog's settings are put back";

    Vari.reset();
    ASSERT_TRUE(openSyscal({dir.file("out.seq")}));
    // A sequence file reads back as TypeDoc 768 with Status 2.
    EXPECT_EQ(Vari.Sign.TypeDoc, 768);
    EXPECT_EQ(Vari.Status, 2);
    ASSERT_EQ(Vari.Config.nElectrod, 10);
    for (long i = 1; i <= 10; ++i)
        EXPECT_FLOAT_EQ(Vari.Electrode[i].x, 5.0f * static_cast<float>(i - 1));
    ASSERT_EQ(Vari.Config.nQuadripole, static_cast<long>(quads.size()));
    for (long q = 1; q <= Vari.Config.nQuadripole; ++q)
        EXPECT_EQ(Vari.Quadro[q], quads[static_cast<std::size_t>(q - 1)]) << q;
    EXPECT_EQ(Vari.Config.titre.str(), "OUT");
}

TEST_F(SeqTest, DeletedReadingsLeftOutOfTheFileOnly)
{
    std::vector<tDispositif> quads;
    for (int i = 1; i <= 20; ++i)
        quads.push_back(Q(i, i + 3, i + 1, i + 2, static_cast<float>(i)));
    loadInMemory(23, 1, quads, dir.file("t.seq"));
    // Readings 4 and 9 are marked deleted, so the save leaves them out of the file while the
    // loaded 20 stay.
    for (long n : {4L, 9L})
        Vari.Data[n].er = toggleDelete(Vari.Data[n].er);
    answer(dir.file("t18.seq"));
    ASSERT_TRUE(SaveSBClick(tSeqSender::Action).Written);
    EXPECT_EQ(Vari.Config.nQuadripole, 20);
    EXPECT_EQ(counts(dir.file("t18.seq")).second, 18);
    // The expected size is a 188-byte header, 20 bytes per electrode and 16 per written
    // quadripole, with no reading records for a sequence.
    EXPECT_EQ(fs::file_size(dir.file("t18.seq")), 188u + 23u * 20u + 18u * 16u);

    Vari.reset();
    ASSERT_TRUE(openSyscal({dir.file("t18.seq")}));
    ASSERT_EQ(Vari.Config.nQuadripole, 18);
    // The kept K values run 1, 2, 3, 5, 6, 7, 8, 10, so the fourth is 5 and the eighth is 10.
    EXPECT_EQ(Vari.Quadro[4].K, 5.0f);   // 1, 2, 3, 5, ...
    EXPECT_EQ(Vari.Quadro[8].K, 10.0f);
}

TEST_F(SeqTest, ReciprocalReadsBackWithDipolesExchanged)
{
    loadInMemory(4, 5, {Q(1, 2, 3, 4, 12.5f), Q(1, 0, 2, 3, 31.4f)}, dir.file("r.seq"));
    answer(dir.file("rec.seq"));
    ASSERT_TRUE(Electre1Click().Written);
    // The reciprocal flag is off again once the save returns.
    EXPECT_FALSE(Vari.KeySaveReciprocal);
    EXPECT_EQ(Vari.Quadro[1], Q(1, 2, 3, 4, 12.5f));
    Vari.reset();
    ASSERT_TRUE(openSyscal({dir.file("rec.seq")}));
    // Reading back exchanges the dipoles: Q(1, 2, 3, 4) becomes A 3, B 4, M 1, N 2. For the
    // pole-dipole Q(1, 0, 2, 3), the absent B 0 moves to N, giving Q(2, 3, 1, 0).
    EXPECT_EQ(Vari.Quadro[1], Q(3, 4, 1, 2, 12.5f));
    EXPECT_EQ(Vari.Quadro[2], Q(2, 3, 1, 0, 31.4f));
}

TEST_F(SeqTest, DataFileResavedWithItsMarksAndABackup)
{
    // A data file: write a sequence, then its readings by hand.
    loadInMemory(10, 5, wennerQuads(10), dir.file("w.seq"));
    answer(dir.file("w.seq"));
    // Writes the plain sequence bytes, and the loop below appends one reading record per
    // quadripole to make a data file.
    ASSERT_TRUE(SaveSBClick(tSeqSender::Code).Written);
    std::vector<std::uint8_t> b = bytesOf(dir.file("w.seq"));
    const long nq = Vari.Config.nQuadripole;
    BinaryWriter w;
    w.bytes(b.data(), b.size());
    for (long i = 1; i <= nq; ++i) {
        tViePP v;
        v.V = 100.0f * static_cast<float>(i);
        v.i = 50;
        v.err = 0;
        v.pp[1] = static_cast<std::int16_t>(i);
        syscal::writeViePP(w, v);
    }
    // TypeDoc 256: a data file with 20-byte readings.
    std::vector<std::uint8_t> d = w.data();
    // Bytes 146 and 147 hold TypeDoc low byte first, so 0 and 1 make 256.
    d[146] = 0;
    d[147] = 1;
    BinaryWriter w2;
    w2.bytes(d.data(), d.size());
    w2.save(dir.file("p.001"));

    Vari.reset();
    ASSERT_TRUE(openSyscal({dir.file("p.001")}));
    ASSERT_EQ(Vari.Status, 3);
    Vari.Data[3].er = toggleDelete(Vari.Data[3].er);
    const std::uint8_t mark = Vari.Data[3].er;
    // A deleted reading carries a mark of 253 or above, and this mark is what must survive the
    // resave.
    ASSERT_GE(mark, 253);
    ASSERT_TRUE(SaveSBClick(tSeqSender::Action).Written) << "a data file needs no dialog";
    EXPECT_TRUE(sp.files.empty());
    // Saving a data file under its own name first moves the existing bytes to the backup, whose
    // extension has its first character replaced by ~ (.001 becomes .~01).
    EXPECT_EQ(bytesOf(dir.file("p.~01")), d) << "the previous file is the backup";

    Vari.reset();
    ASSERT_TRUE(openSyscal({dir.file("p.001")}));
    ASSERT_EQ(Vari.Config.nQuadripole, nq);
    EXPECT_EQ(Vari.viePP[3].err, mark) << "the delete mark reads back as it was written";
    EXPECT_EQ(Vari.Data[3].er, mark);
    EXPECT_TRUE(IsBadValue(3));
    EXPECT_EQ(toggleDelete(Vari.Data[3].er), 0) << "Delete restores the reading's own mark";
    EXPECT_EQ(Vari.viePP[2].err, Vari.Data[2].er);
    EXPECT_EQ(Vari.viePP[5].pp[1], 5) << "the pp values are kept";
    // The raw quality field holds the mark itself.
    const std::vector<std::uint8_t> f = bytesOf(dir.file("p.001"));
    // Offset of the third reading record's byte 8: past the header, 10 electrodes, nq quadripoles
    // and two 20-byte readings. The two bytes are read low byte first.
    const std::size_t at = 188 + 10 * 20 + static_cast<std::size_t>(nq) * 16 + 2 * 20 + 8;
    EXPECT_EQ(f[at] | (f[at + 1] << 8), mark);
}

// Only 3 of the 12 readings exist, and the resave must cut the quadripole count to the readings
// held.
TEST_F(SeqTest, ShortDataFileResavedWithTheReadingsHeld)
{
    loadInMemory(10, 5, wennerQuads(10), dir.file("w.seq"));
    answer(dir.file("w.seq"));
    ASSERT_TRUE(SaveSBClick(tSeqSender::Code).Written);
    std::vector<std::uint8_t> d = bytesOf(dir.file("w.seq"));
    d[146] = 0;
    d[147] = 1;
    BinaryWriter w;
    w.bytes(d.data(), d.size());
    for (int i = 1; i <= 3; ++i) // 3 of 12 reading records
        syscal::writeViePP(w, tViePP{10, 50, 0, {}});
    w.save(dir.file("s.002"));

    Vari.reset();
    ASSERT_TRUE(openSyscal({dir.file("s.002")}));
    ASSERT_EQ(Vari.Ndata, 3);
    sp.clear();
    ASSERT_TRUE(SaveSBClick(tSeqSender::Action).Written);
    EXPECT_EQ(counts(dir.file("s.002")).second, 3);
    // Header, 10 electrodes, and 3 quadripoles plus 3 readings, so the unread 9 quadripoles are
    // gone from the file.
    EXPECT_EQ(fs::file_size(dir.file("s.002")), 188u + 10u * 20u + 3u * 16u + 3u * 20u);
    Vari.reset();
    ASSERT_TRUE(openSyscal({dir.file("s.002")}));
    // Reopening the resaved file raises no message, because its counts now agree.
    EXPECT_TRUE(sp.texts().empty()) << sp.last();
    EXPECT_EQ(Vari.Ndata, 3);
}

// The save replaces an older backup: "older" is lost, and "old", the previous file, becomes the
// backup.
TEST_F(SeqTest, BackupOfASequence)
{
    loadInMemory(10, 5, wennerQuads(10), dir.file("a.seq"));
    textfile::writeAll(dir.file("a.seq"), "old");
    textfile::writeAll(dir.file("a.~eq"), "older");
    answer(dir.file("a.seq"));
    ASSERT_TRUE(SaveSBClick(tSeqSender::Action).Written);
    EXPECT_EQ(textfile::readAll(dir.file("a.~eq")), "old");
    EXPECT_EQ(counts(dir.file("a.seq")).first, 10);

    // A backup that cannot be deleted (a folder with a file in it): told,
    // and the file is written over.
    fs::remove(dir.file("a.~eq"));
    fs::create_directories(dir.file("a.~eq"));
    textfile::writeAll(dir.file("a.~eq/x"), "x");
    answer(dir.file("a.seq"));
    ASSERT_TRUE(SaveSBClick(tSeqSender::Action).Written);
    EXPECT_EQ(texts(), std::vector<std::string>{"It is impossibe to create backup file"});
    EXPECT_EQ(counts(dir.file("a.seq")).first, 10);

    // BackupName puts ~ in place of the extension's first character; a name with an empty
    // extension is a RangeError.
    EXPECT_EQ(BackupName("/d/x.seq"), "/d/x.~eq");
    EXPECT_EQ(BackupName("/d/x.001"), "/d/x.~01");
    EXPECT_THROW(BackupName("/d/x."), RangeError);
}

// Both the plain and the reciprocal save throw on a missing folder and leave the loaded set and
// the reciprocal flag as they were. The pending shift of 100 stays until a save succeeds.
TEST_F(SeqTest, FailedWriteChangesNothingAndTheNextShiftsOnce)
{
    std::vector<tDispositif> quads = wennerQuads(10);
    loadInMemory(10, 5, quads, dir.file("w.seq"));
    Vari.Data[2].er = toggleDelete(Vari.Data[2].er);
    Vari.ShiftX = 100;
    const tLoadedSet before = Vari.loaded();
    for (int reciprocal = 0; reciprocal < 2; ++reciprocal) {
        answer("/nonexistent-folder/w.seq");
        EXPECT_THROW(reciprocal ? Electre1Click() : SaveSBClick(tSeqSender::Action), IoError);
        EXPECT_TRUE(Vari.loaded() == before);
        EXPECT_FALSE(Vari.KeySaveReciprocal);
    }
    answer(dir.file("ok.seq"));
    const tSeqWriteResult r = SaveSBClick(tSeqSender::Action);
    // The first good save applies the shift: electrode 1 moves from 0 to 100.
    ASSERT_TRUE(r.ShiftApplied);
    EXPECT_EQ(Vari.Config.nQuadripole, static_cast<long>(quads.size()));
    EXPECT_FLOAT_EQ(Vari.Data[1].xA, 100);
    answer(dir.file("ok2.seq"));
    ASSERT_TRUE(SaveSBClick(tSeqSender::Action).Written);
    Vari.reset();
    ASSERT_TRUE(openSyscal({dir.file("ok2.seq")}));
    // The second save does not shift again, so the electrodes run 100 to 145 (0 to 45 plus 100)
    // and not 200 upwards.
    EXPECT_FLOAT_EQ(Vari.Electrode[1].x, 100);
    EXPECT_FLOAT_EQ(Vari.Electrode[10].x, 145);
}

// 32768 is one past the largest 16-bit signed count, so both senders refuse before creating the
// file, with one message naming 32767.
TEST_F(SeqTest, CountsBeyondSixteenBitsAreRefused)
{
    loadInMemory(10, 5, wennerQuads(10), dir.file("w.seq"));
    // A sequence of 32768 quadripoles (as a text reader could load).
    const long n = 32768;
    Vari.Quadro.resize(n, Q(1, 4, 2, 3, 1));
    Vari.Data.resize(n, Vari.Data[1]);
    for (long i = 1; i <= n; ++i)
        Vari.Data[i].nDatai = static_cast<std::int32_t>(i);
    Vari.Ndata = n;
    Vari.Config.nQuadripole = static_cast<std::int32_t>(n);
    Vari.DataList[1] = {1, static_cast<std::int32_t>(n), Vari.KeyArray};
    for (tSeqSender s : {tSeqSender::Action, tSeqSender::Code}) {
        sp.clear();
        answer(dir.file("big.seq"));
        EXPECT_FALSE(SaveSBClick(s).Written);
        EXPECT_FALSE(fs::exists(dir.file("big.seq")));
        ASSERT_EQ(texts().size(), 1u);
        EXPECT_NE(texts()[0].find("32767"), std::string::npos) << texts()[0];
    }
}

TEST_F(SeqTest, LastSubsetThatDoesNotStartQuadro)
{
    // One load of two subsets: readings 3 and 4 carry quadripoles 3 and 4.
    loadInMemory(10, 5, {Q(1, 4, 2, 3, 1), Q(2, 5, 3, 4, 2), Q(5, 8, 6, 7, 3), Q(6, 9, 7, 8, 4)}, dir.file("l.seq"));
    // Two subsets of one load: readings 1 to 2 and 3 to 4. The last subset's quadripoles start at
    // 3, not at Quadro[1].
    Vari.DataList[1] = {1, 2, 3};
    Vari.DataList[2] = {3, 4, 3};
    Vari.ConfigList[2] = Vari.ConfigList[1];
    Vari.SignList[2] = Vari.SignList[1];
    Vari.FileList.push_back("l.seq");
    Vari.nFiles = 2;
    Vari.nLastFiles = 2;
    answer(dir.file("last.seq"));
    ASSERT_TRUE(SaveSBClick(tSeqSender::Action).Written);
    Vari.reset();
    ASSERT_TRUE(openSyscal({dir.file("last.seq")}));
    // The saved file holds only the last subset, renumbered from 1, with K 3 and 4.
    ASSERT_EQ(Vari.Config.nQuadripole, 2);
    EXPECT_EQ(Vari.Quadro[1].K, 3.0f);
    EXPECT_EQ(Vari.Quadro[2].K, 4.0f);
}

TEST_F(SeqTest, ReadOnlyAndStatusGuards)
{
    loadInMemory(10, 5, wennerQuads(10), dir.file("w.seq"));
    Vari.ReadOnly = true;
    answer(dir.file("ro.seq"));
    // With ReadOnly set, the save is refused before the dialog, so the queued answer is left
    // unused.
    EXPECT_FALSE(SaveSBClick(tSeqSender::Action).Written);
    EXPECT_EQ(sp.files.size(), 1u) << "no dialog";
    Vari.ReadOnly = false;
    const tLoadedSet before = Vari.loaded();
    // An empty answer queue acts as Cancel: nothing is written and the loaded set is unchanged.
    sp.files.clear(); // Cancel
    EXPECT_FALSE(SaveSBClick(tSeqSender::Action).Written);
    EXPECT_TRUE(Vari.loaded() == before);
}

TEST_F(SeqTest, MergeOfTwoAppendedSequences)
{
    // 0..35 m and 40..75 m, 5 m apart.
    std::vector<tDispositif> q = {Q(1, 4, 2, 3, 15.7f), Q(5, 8, 6, 7, 15.7f), Q(1, 0, 2, 3, 31.4f)};
    loadInMemory(8, 5, q, dir.file("a.seq"));
    answer(dir.file("a.seq"));
    ASSERT_TRUE(SaveSBClick(tSeqSender::Code).Written);
    // The second load is the same sequence moved 40 m, so its electrodes run 40 to 75.
    for (long i = 1; i <= 8; ++i)
        Vari.Electrode[i].x += 40;
    answer(dir.file("b.seq"));
    ASSERT_TRUE(SaveSBClick(tSeqSender::Code).Written);

    Vari.reset();
    ASSERT_TRUE(openSyscal({dir.file("a.seq")}));
    ASSERT_TRUE(openSyscal({dir.file("b.seq")}, true));
    ASSERT_EQ(Vari.nFiles, 2);
    ASSERT_EQ(Vari.Ndata, 6);
    // Eight electrodes from each load.
    ASSERT_EQ(Vari.nEl_all, 16);
    const tLoadedSet before = Vari.loaded();

    answer(dir.file("merged.seq"));
    const tSeqWriteResult r = MergeSEQClick(false, dir.file(""));
    ASSERT_TRUE(r.Written);
    EXPECT_TRUE(texts().empty()) << texts()[0];
    // The loaded data are as before (the document type of a sequence and
    // the file name aside).
    tLoadedSet after = Vari.loaded();
    // Merging changes only the file name and the document type of the loaded set, so these are
    // copied over before the comparison.
    after.FileName = before.FileName;
    after.Sign.TypeDoc = before.Sign.TypeDoc;
    EXPECT_TRUE(after == before);
    EXPECT_EQ(Vari.Quadro[3], Q(1, 0, 2, 3, 31.4f)) << "the last sequence points at its own electrodes";
    EXPECT_FLOAT_EQ(Vari.Electrode[1].x, 40);

    Vari.reset();
    ASSERT_TRUE(openSyscal({dir.file("merged.seq")}));
    // The merged file holds 16 electrodes, 0 to 75 m, 5 m apart.
    ASSERT_EQ(Vari.Config.nElectrod, 16);
    for (long i = 1; i <= 16; ++i)
        EXPECT_FLOAT_EQ(Vari.Electrode[i].x, 5.0f * static_cast<float>(i - 1));
    ASSERT_EQ(Vari.Config.nQuadripole, 6);
    EXPECT_EQ(Vari.Quadro[1], Q(1, 4, 2, 3, 15.7f));
    // The second load's electrode numbers are raised by 8: Q(1, 4, 2, 3) becomes Q(9, 12, 10, 11).
    // An absent B stays 0, as in Q(9, 0, 10, 11).
    EXPECT_EQ(Vari.Quadro[4], Q(9, 12, 10, 11, 15.7f));
    EXPECT_EQ(Vari.Quadro[6], Q(9, 0, 10, 11, 31.4f));
}

TEST_F(SeqTest, MergeSkipsRepeatsAndDeletedRepeats)
{
    std::vector<tDispositif> q = {Q(1, 4, 2, 3, 1), Q(2, 5, 3, 4, 2), Q(3, 6, 4, 5, 3)};
    loadInMemory(6, 5, q, dir.file("a.seq"));
    answer(dir.file("a.seq"));
    ASSERT_TRUE(SaveSBClick(tSeqSender::Code).Written);
    Vari.reset();
    ASSERT_TRUE(openSyscal({dir.file("a.seq")}));
    ASSERT_TRUE(openSyscal({dir.file("a.seq")}, true));
    // Loading the same file twice marks all three second-load readings as repeats.
    ASSERT_EQ(Vari.nDouble, 3);
    long repeats = 0;
    for (long n = 4; n <= 6; ++n)
        repeats += Vari.Data[n].er == erRepeat;
    ASSERT_EQ(repeats, 3);
    // The user deletes a repeat and a first-load entry.
    Vari.Data[5].er = toggleDelete(Vari.Data[5].er);
    Vari.Data[1].er = toggleDelete(Vari.Data[1].er);
    CalcBadPoints();
    answer(dir.file("m.txt"));
    const tSeqWriteResult r = MergeSEQClick(true, dir.file(""));
    ASSERT_TRUE(r.Written);
    const auto lines = textfile::readLines(dir.file("m.txt"));
    ASSERT_EQ(lines.back(), "2\t3\t6\t4\t5");
    EXPECT_EQ(lines[lines.size() - 3], "# A B M N");
    // The text merge leaves the loaded quadripole count at 3.
    EXPECT_EQ(Vari.Config.nQuadripole, 3);
}
