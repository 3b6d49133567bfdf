// The sequence writers (the Syscal writer for a sequence and for a data
// file saved back under its own name, merged and reciprocal sequences
// too) under a full disk, in a read-only folder, in a folder that cannot be
// written holding files that can, and onto a name that is a folder: every
// old file keeps its bytes (the Syscal backup and the companion files of a
// set too), no temporary file is left, and the message names the file and
// says the existing file was kept. Then the Syscal backup through a failed
// save, a second one and a good one, and through each step of a save that
// can fail.

#include "datamodel/SyscalRecords.h"
#include "platform/BinaryIO.h"
#include "platform/SafeWrite.h"
#include "sequences/abem_lund.h"
#include "sequences/electre_text_writer.h"
#include "sequences/kesmir.h"
#include "sequences/merge_seq.h"
#include "sequences/scala_s2d.h"
#include "sequences/switch_box.h"
#include "sequences/syscal_writer.h"
#include "seq_support.h"
#include "support/write_conditions.h"

using namespace seqtest;
using namespace writecond;

namespace {

const std::string Old = "the user's old file\r\n";

std::vector<tDispositif> wennerQuads(int nEl)
{
    std::vector<tDispositif> q;
    for (int a = 1; 3 * a < nEl; ++a)
        for (int i = 1; i + 3 * a <= nEl; ++i)
            q.push_back(Q(i, i + 3 * a, i + a, i + 2 * a, 6.2832f * 5 * static_cast<float>(a)));
    return q;
}

// A switch-box sequence: three sets of 13 electrodes, the middle set from X = 0.
void loadSwitchBox()
{
    std::vector<tDispositif> q;
    for (int i = 14; i + 3 <= 26; ++i)
        q.push_back(Q(i, i + 3, i + 1, i + 2, 1));
    q.push_back(Q(5, 0, 15, 16, 1));
    loadInMemory(39, 5, q, "/tmp/sw.seq");
    for (long e = 1; e <= Vari.Config.nElectrod; ++e)
        Vari.Electrode[e].x -= 65;
}

// A Syscal data file of a Wenner line (ten electrodes, a reading for each
// quadripole), made in `folder` and opened from there.
void loadSyscalData(const std::string &folder)
{
    loadInMemory(10, 5, wennerQuads(10), folder + "/w.seq");
    std::vector<std::uint8_t> b;
    std::string error;
    Vari.Sign.TypeDoc = syscal::TypeDocSequence;   // the sequence's bytes, as its save writes them
    ASSERT_TRUE(SyscalBytes(tSeqSender::Code, 0, b, error)) << error;
    BinaryWriter w;
    w.bytes(b.data(), b.size());
    for (long i = 1; i <= Vari.Config.nQuadripole; ++i)
        syscal::writeViePP(w, tViePP{100.0f * static_cast<float>(i), 50, 0, {}});
    std::vector<std::uint8_t> d = w.data();
    d[146] = 0;   // TypeDoc 256: a data file
    d[147] = 1;
    BinaryWriter data;
    data.bytes(d.data(), d.size());
    data.save(folder + "/p.001");
    Vari.reset();
    ASSERT_TRUE(openSyscal({folder + "/p.001"})) << dynamic_cast<ScriptedPrompter &>(prompter()).last();
    ASSERT_EQ(Vari.Status, 3);
}

class WritersKeepFiles : public SeqTest
{
protected:
    void TearDown() override
    {
        setShortLongAsker(nullptr);
        SeqTest::TearDown();
    }
};

// The same under each case of write_conditions.h.
class SequenceWritersKeepFiles : public WritersKeepFiles, public ::testing::WithParamInterface<tCase>
{
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Cases, SequenceWritersKeepFiles, ::testing::ValuesIn(AllCases), caseName);

TEST_P(SequenceWritersKeepFiles, EverySequenceWriterLeavesTheOldFiles)
{
    WRITECOND_SKIP_IF_UNAVAILABLE(GetParam());
    auto sequence = [] { loadInMemory(10, 5, wennerQuads(10), "/tmp/w.seq"); };
    // Two loads of a sequence, 0..45 m and 50..95 m, for the merge.
    auto twoSequences = [this] {
        loadInMemory(10, 5, wennerQuads(10), dir.file("a.seq"));
        answer(dir.file("a.seq"));
        ASSERT_TRUE(SaveSBClick(tSeqSender::Code).Written);
        for (long i = 1; i <= 10; ++i)
            Vari.Electrode[i].x += 50;
        answer(dir.file("b.seq"));
        ASSERT_TRUE(SaveSBClick(tSeqSender::Code).Written);
        Vari.reset();
        ASSERT_TRUE(openSyscal({dir.file("a.seq")}));
        ASSERT_TRUE(openSyscal({dir.file("b.seq")}, true));
    };
    const std::vector<tWriter> writers = {
        {"Syscal sequence", {{"a.seq", Old}, {"a.~eq", "the old backup"}}, "a.seq",
         [&](const Place &p) {
             answer(p.file("a.seq"));
             SaveSBClick(tSeqSender::Action);
         },
         {}, "a.seq", sequence},
        {"Syscal data file under its own name", {{"p.001", Old}, {"p.~01", "the old backup"}}, "p.001",
         [&](const Place &p) {
             Vari.FileName = p.file("p.001");
             SaveSBClick(tSeqSender::Action);
         },
         {}, "p.001", [this] { loadSyscalData(dir.file("")); }},
        {"Merge SEQ", {{"merged.seq", Old}, {"merged.~eq", "the old backup"}}, "merged.seq",
         [&](const Place &p) {
             answer(p.file("merged.seq"));
             MergeSEQClick(false, p.folder());
         },
         {}, "merged.seq", twoSequences},
        {"Merge TXT", {{"merged.txt", Old}}, "merged.txt",
         [&](const Place &p) {
             answer(p.file("merged.txt"));
             MergeSEQClick(true, p.folder());
         },
         {}, "merged.txt", twoSequences},
        {"Reciprocal SEQ, Syscal", {{"r.seq", Old}, {"r.~eq", "the old backup"}}, "r.seq",
         [&](const Place &p) {
             answer(p.file("r.seq"));
             Electre1Click();
         },
         {}, "r.seq", sequence},
        {"Reciprocal SEQ, Electre II", {{"r.txt", Old}}, "r.txt",
         [&](const Place &p) {
             answer(p.file("r.txt"));
             ElecreIIClick();
         },
         {}, "r.txt", sequence},
        {"Electre II text", {{"e.txt", Old}}, "e.txt",
         [&](const Place &p) {
             answer(p.file("e.txt"));
             aElecreIIExecute(tSeqSender::Action);
         },
         {}, "e.txt", sequence},
        {"Scala-48 s2d", {{"s.s2d", Old}}, "s.s2d",
         [&](const Place &p) {
             answer(p.file("s.s2d"));
             as2dExecute(tSeqSender::Action);
         },
         {}, "s.s2d", sequence},
        {"ABEM ORG with UP and DWN", {{"p.org", Old}, {"p.up", "old up"}, {"p.dwn", "old dwn"}}, "p.dwn",
         [&](const Place &p) {
             setShortLongAsker([](tShortLong &c) { c = {0, 0, true}; });   // "Short32", UP and DWN
             answer(p.file("p.org"));
             Abem_orgExecute();
         },
         {}, "p.org", sequence},
        {"switch-box files", {{"sw.swi", Old}, {"sw_sw.dat", "old table"}}, "sw_sw.dat",
         [&](const Place &p) { writeSwitchBoxFiles(p.file("sw.txt")); }, {}, "sw.swi", loadSwitchBox},
        {"station layout", {{"kesmir.txt", Old}, {"tresna.xml", "old xml"}}, "tresna.xml",
         [&](const Place &p) {
             KesmirFolderScope folder(p.folder());
             SaveXML_Kesmir();
         },
         {}, "kesmir.txt", [] { loadInMemory(24, 2, {Q(1, 2, 3, 4)}, "/tmp/k.seq"); }},
    };
    expectWritersKeepFiles(writers, sp, GetParam());
}

TEST_F(WritersKeepFiles, SyscalBackupSurvivesAFailedSaveAndASecondOne)
{
    loadInMemory(10, 5, wennerQuads(10), dir.file("w.seq"));
    const std::string seq = dir.file("a.seq"), backup = dir.file("a.~eq");
    textfile::writeAll(seq, "good file");
    textfile::writeAll(backup, "good backup");
    const std::string diskFull =
        "Cannot write file \"" + seq + "\": the disk is full. The existing file was kept.";

    // Two saves that fail: neither the file nor its backup is touched.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        safewrite::InjectedFault full;
        full.bytesLeft = 100;
        safewrite::InjectFault in(full);
        answer(seq);
        try {
            SaveSBClick(tSeqSender::Action);
            ADD_FAILURE() << "no error";
        } catch (const IoError &e) {
            EXPECT_EQ(std::string(e.what()), diskFull);
        }
        EXPECT_EQ(textfile::readAll(seq), "good file");
        EXPECT_EQ(textfile::readAll(backup), "good backup");
    }

    // The good one: the old file becomes the backup, the file holds what a
    // save of the same sequence under the same name elsewhere holds.
    answer(seq);
    ASSERT_TRUE(SaveSBClick(tSeqSender::Action).Written);
    EXPECT_EQ(textfile::readAll(backup), "good file");
    TempDir other;
    answer(other.file("a.seq"));
    ASSERT_TRUE(SaveSBClick(tSeqSender::Action).Written);
    const std::string written = textfile::readAll(other.file("a.seq"));
    EXPECT_EQ(textfile::readAll(seq), written);
    EXPECT_GT(written.size(), 100u);
    Vari.reset();
    ASSERT_TRUE(openSyscal({seq}));
    EXPECT_EQ(Vari.Config.nElectrod, 10);
    EXPECT_EQ(Vari.Config.nQuadripole, static_cast<long>(wennerQuads(10).size()));
}

TEST_F(WritersKeepFiles, SyscalBackupThatCannotBeMadeOverwritesNothing)
{
    loadInMemory(10, 5, wennerQuads(10), dir.file("w.seq"));
    const std::string seq = dir.file("a.seq"), backup = dir.file("a.~eq");
    auto names = [&] {
        std::vector<std::string> left;
        for (const auto &e : fs::directory_iterator(fs::path(seq).parent_path()))
            left.push_back(e.path().filename().string());
        std::sort(left.begin(), left.end());
        return left;
    };
    // The renames of a save: 1 the new file into its place, 2 the old file
    // (kept under a second name meanwhile) to the backup's name. A file
    // system without hard links keeps the old file as a copy, which a full
    // disk refuses.
    const long newSize = [&] {
        TempDir other;
        answer(other.file("a.seq"));
        EXPECT_TRUE(SaveSBClick(tSeqSender::Action).Written);
        return static_cast<long>(fs::file_size(other.file("a.seq")));
    }();
    struct Case
    {
        const char *what;
        safewrite::InjectedFault fault;
        std::string told;
    };
    const std::string kept = " The existing file was kept.";
    const Case cases[] = {
        {"the rename to the backup fails", {.renameFailsAt = 2},
         "its backup \"" + backup + "\" could not be made (an input/output error)." + kept},
        {"the rename into place fails", {.renameFailsAt = 1},
         "it could not be put in place (an input/output error)." + kept},
        {"no links, and no room for the copy", {.bytesLeft = newSize + 3, .linkError = EPERM},
         "its backup \"" + backup + "\" could not be made (the disk is full)." + kept},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        textfile::writeAll(seq, "good file");
        textfile::writeAll(backup, "good backup");
        {
            safewrite::InjectFault in(c.fault);
            answer(seq);
            try {
                SaveSBClick(tSeqSender::Action);
                ADD_FAILURE() << "no error";
            } catch (const IoError &e) {
                EXPECT_EQ(std::string(e.what()), "Cannot write file \"" + seq + "\": " + c.told);
            }
        }
        EXPECT_EQ(textfile::readAll(seq), "good file");
        EXPECT_EQ(textfile::readAll(backup), "good backup");
        EXPECT_EQ(names(), (std::vector<std::string>{"a.seq", "a.~eq"})) << "no temporary file is left";
    }

    // Without links the backup is a copy of the old file.
    {
        safewrite::InjectFault in({.linkError = EPERM});
        answer(seq);
        ASSERT_TRUE(SaveSBClick(tSeqSender::Action).Written);
    }
    EXPECT_EQ(textfile::readAll(backup), "good file");
    EXPECT_EQ(static_cast<long>(fs::file_size(seq)), newSize);
    EXPECT_EQ(names(), (std::vector<std::string>{"a.seq", "a.~eq"}));

    // A folder with the file's name is refused, naming it.
    textfile::writeAll(backup, "good backup");
    fs::remove(seq);
    fs::create_directories(seq);
    answer(seq);
    try {
        SaveSBClick(tSeqSender::Action);
        ADD_FAILURE() << "no error";
    } catch (const IoError &e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write file \"" + seq + "\": a folder has this name; nothing was written.");
    }
    EXPECT_TRUE(fs::is_directory(seq));
    EXPECT_EQ(textfile::readAll(backup), "good backup") << "the folder is not renamed to the backup";
}
