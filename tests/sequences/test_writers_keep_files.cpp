// The sequence writers under a full disk, in a read-only folder, in a
// folder that cannot be written holding files that can, and onto a name
// that is a folder: every old file keeps its bytes (the Syscal backup and
// the companion files of a set too), no temporary file is left, and the
// message names the file and says the existing file was kept. Then the
// Syscal backup through a failed save, a second one and a good one.

#include "platform/SafeWrite.h"
#include "sequences/abem_lund.h"
#include "sequences/electre_text_writer.h"
#include "sequences/kesmir.h"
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

class WritersKeepFiles : public SeqTest
{
protected:
    void TearDown() override
    {
        setShortLongAsker(nullptr);
        SeqTest::TearDown();
    }
};

} // namespace

TEST_F(WritersKeepFiles, EverySequenceWriterLeavesTheOldFilesUnderEveryFailure)
{
    auto sequence = [] { loadInMemory(10, 5, wennerQuads(10), "/tmp/w.seq"); };
    std::unique_ptr<KesmirFolderScope> kesmirFolder;
    const tWriter writers[] = {
        {"Syscal sequence", {{"a.seq", Old}, {"a.~eq", "the old backup"}}, "a.seq",
         [&](const Place &p) {
             answer(p.file("a.seq"));
             SaveSBClick(tSeqSender::Action);
         },
         {}, "a.seq", sequence},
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
    for (const tWriter &w : writers)
        expectWriterKeepsFiles(w, sp);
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

    // The good one: the old file becomes the backup.
    answer(seq);
    ASSERT_TRUE(SaveSBClick(tSeqSender::Action).Written);
    EXPECT_EQ(textfile::readAll(backup), "good file");
    Vari.reset();
    ASSERT_TRUE(openSyscal({seq}));
    EXPECT_EQ(Vari.Config.nElectrod, 10);
    EXPECT_EQ(Vari.Config.nQuadripole, static_cast<long>(wennerQuads(10).size()));
}

TEST_F(WritersKeepFiles, SyscalBackupThatCannotBeMadeOverwritesNothing)
{
    loadInMemory(10, 5, wennerQuads(10), dir.file("w.seq"));
    const std::string seq = dir.file("a.seq"), backup = dir.file("a.~eq");
    textfile::writeAll(seq, "good file");
    textfile::writeAll(backup, "good backup");
    // The rename of the file to its backup fails (the first rename of the save).
    {
        safewrite::InjectedFault f;
        f.renameFailsAt = 1;
        safewrite::InjectFault in(f);
        answer(seq);
        try {
            SaveSBClick(tSeqSender::Action);
            ADD_FAILURE() << "no error";
        } catch (const IoError &e) {
            EXPECT_EQ(std::string(e.what()), "Cannot write file \"" + seq + "\": its backup \"" + backup +
                                                 "\" could not be made (an input/output error). The existing "
                                                 "file was kept.");
        }
    }
    EXPECT_EQ(textfile::readAll(seq), "good file");
    EXPECT_EQ(textfile::readAll(backup), "good backup");
    std::vector<std::string> left;
    for (const auto &e : fs::directory_iterator(fs::path(seq).parent_path()))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a.seq", "a.~eq"})) << "no temporary file is left";

    // A folder with the file's name is refused, naming it.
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
