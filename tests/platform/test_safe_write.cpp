// The one way files are replaced: through the text and binary writers, the
// settings file and the workbook, under a full disk, in a read-only
// folder, in a folder that cannot be written holding a file that can, and
// onto a name that is a folder; files written as a set; and what a good
// write keeps of the old file (its permissions, a link to it).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "platform/BinaryIO.h"
#include "platform/IniFile.h"
#include "platform/Prompter.h"
#include "platform/SafeWrite.h"
#include "platform/Spreadsheet.h"
#include "platform/TextFile.h"
#include "support/temp_dir.h"
#include "support/write_conditions.h"

using namespace writecond;

namespace {

const std::string OldText = "the user's file\r\nline 2\r\n";
const std::string NewText(3000, 'n');   // more than a full disk or the injected limit takes

class SafeWriteTest : public ::testing::Test
{
protected:
    ScriptedPrompter sp;
    PrompterScope scope{&sp};
};

// The same under each case of write_conditions.h.
class SafeWriteUnder : public SafeWriteTest, public ::testing::WithParamInterface<tCase>
{
};

// Every file of the folder by name, with its bytes.
std::map<std::string, std::string> folderListing(const std::filesystem::path &dir)
{
    std::map<std::string, std::string> m;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        m[e.path().filename().string()] = textfile::readAll(e.path().string());
    return m;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Cases, SafeWriteUnder, ::testing::ValuesIn(AllCases), caseName);

TEST_P(SafeWriteUnder, EveryPlatformWriterLeavesTheOldFile)
{
    WRITECOND_SKIP_IF_UNAVAILABLE(GetParam());
    const std::vector<tWriter> writers = {
        {"text file", {{"a.txt", OldText}}, "a.txt",
         [](const Place &p) { textfile::writeAll(p.file("a.txt"), NewText); }, {}, "a.txt", {}},
        {"text lines", {{"a.txt", OldText}}, "a.txt",
         [](const Place &p) { textfile::writeLines(p.file("a.txt"), {NewText, "x"}); }, {}, "a.txt", {}},
        {"binary file", {{"a.bin", OldText}}, "a.bin",
         [](const Place &p) {
             BinaryWriter w;
             w.bytes(NewText.data(), NewText.size());
             w.save(p.file("a.bin"));
         },
         {}, "a.bin", {}},
        {"ini file", {{"t.ini", "[A]\r\nk=1\r\n\r\n"}}, "t.ini",
         [](const Place &p) {
             IniFile ini;
             ini.writeString("A", "k", NewText);
             ini.save(p.file("t.ini"));
         },
         {}, "t.ini", {}},
    };
    expectWritersKeepFiles(writers, sp, GetParam());
}

TEST_P(SafeWriteUnder, TheWorkbookLeavesTheOldFile)
{
    WRITECOND_SKIP_IF_UNAVAILABLE(GetParam());
    Spreadsheet book;
    tSheetTable t(200, 20);
    for (int r = 1; r <= 200; ++r)
        for (int c = 1; c <= 20; ++c)
            t(r, c) = r * 100.0 + c + 0.123456789;   // more than 64 KiB of sheet text
    book.InsertDataExcel(t);
    // Told as every writer tells it: the file quoted, what failed, the old file kept.
    tWriter w{"workbook", {{"r.xlsx", OldText}}, "r.xlsx",
              [&](const Place &p) { EXPECT_FALSE(book.SaveAs(p.file("r.xlsx"))); },
              {}, "r.xlsx", {}};
    expectWriterKeepsFiles(w, sp, GetParam());
}

TEST_F(SafeWriteTest, AGoodWriteReplacesTheFileKeepingItsPermissionsAndLinks)
{
    const TempFolder dir("safewrite_");
    const std::string file = (dir / "a.txt").string(), link = (dir / "link.txt").string();
    textfile::writeAll(file, OldText);
    ::chmod(file.c_str(), 0640);
    std::filesystem::create_symlink("a.txt", link);

    textfile::writeAll(link, "new through the link\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link stays a link";
    EXPECT_EQ(textfile::readAll(file), "new through the link\r\n");
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // A file that was not there is made; nothing else stays in the folder.
    textfile::writeAll((dir / "new.txt").string(), "");
    EXPECT_EQ(textfile::readAll((dir / "new.txt").string()), "");
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "link.txt", "new.txt"}));
}

TEST_F(SafeWriteTest, ANewFileThatCannotBeWrittenSaysWhatFailedAndLeavesNothing)
{
    for (tWay way : {tWay::Real, tWay::Injected}) {
        Place p(tCondition::FullDisk, way);
        if (const std::string why = p.unavailable(); !why.empty()) {
            std::cout << "[ NOTE     ] full disk for real: " << why << "\n";
            continue;
        }
        const std::string told =
            toldText([&] { p.run([&] { textfile::writeAll(p.file("new.txt"), NewText); }); }, sp);
        EXPECT_EQ(told, "Cannot write file \"" + p.file("new.txt") + "\": the disk is full.") << p.how();
        EXPECT_TRUE(p.contents().empty()) << p.how();
    }
}

TEST_F(SafeWriteTest, ASetIsPutInPlaceWholeOrNotAtAll)
{
    const TempFolder dir("safewrite_set_");
    auto f = [&](const char *n) { return (dir / n).string(); };
    textfile::writeAll(f("s.dat"), "old dat");
    textfile::writeAll(f("s.bar"), "old bar");
    auto listing = [&] { return folderListing(dir); };
    const std::map<std::string, std::string> old = {{"s.bar", "old bar"}, {"s.dat", "old dat"}};

    // The second rename fails: the first file, already renamed, is put back
    // and the third (new) one never appears.
    struct Case { int failingRename; std::string file; };
    for (const Case &c : {Case{1, "s.dat"}, Case{2, "s.bar"}, Case{3, "s.dpr"}}) {
        SCOPED_TRACE(c.failingRename);
        safewrite::FileSet set;
        set.add(f("s.dat"), "new dat");
        set.add(f("s.bar"), "new bar");
        set.add(f("s.dpr"), "new dpr");
        safewrite::InjectedFault fault;
        fault.renameFailsAt = c.failingRename;
        safewrite::InjectFault in(fault);
        try {
            set.commit();
            ADD_FAILURE() << "no error";
        } catch (const safewrite::WriteError &e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot write file \"" + f(c.file.c_str()) +
                          "\": it could not be put in place (an input/output error)." +
                          (c.file == "s.dpr" ? "" : " The existing file was kept."));
        }
        EXPECT_EQ(listing(), old);
    }

    safewrite::FileSet set;
    set.add(f("s.dat"), "new dat");
    set.add(f("s.bar"), "new bar");
    set.commit();
    EXPECT_EQ(listing(), (std::map<std::string, std::string>{{"s.bar", "new bar"}, {"s.dat", "new dat"}}));
}

// Where the file system has no hard links (a FAT memory stick), the old
// files of a set are kept as copies while the new ones go in place: a
// rename that fails still puts every old file back, and a copy the disk has
// no room for stops the set before anything is renamed.
TEST_F(SafeWriteTest, ASetWithoutHardLinksIsStillWholeOrNothing)
{
    const TempFolder dir("safewrite_nolinks_");
    auto f = [&](const char *n) { return (dir / n).string(); };
    auto listing = [&] { return folderListing(dir); };
    const std::map<std::string, std::string> old = {{"s.bar", "old bar"}, {"s.dat", "old dat"}};
    struct Case
    {
        const char *what;
        safewrite::InjectedFault fault;
        std::string told;   // "": the set is put in place
    };
    const std::string kept = " The existing file was kept.";
    const Case cases[] = {
        {"the second rename fails", {.renameFailsAt = 2, .linkError = EPERM},
         "Cannot write file \"" + f("s.bar") + "\": it could not be put in place (an input/output error)." + kept},
        {"no room for the copy of the first old file", {.bytesLeft = 3 * 7 + 3, .linkError = EPERM},
         "Cannot write file \"" + f("s.dat") +
             "\": it could not be kept aside while the new files are put in place (the disk is full)." + kept},
        {"no room for the copy of the second old file", {.bytesLeft = 4 * 7 + 3, .linkError = EPERM},
         "Cannot write file \"" + f("s.bar") +
             "\": it could not be kept aside while the new files are put in place (the disk is full)." + kept},
        {"nothing fails", {.linkError = EPERM}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        textfile::writeAll(f("s.dat"), "old dat");
        textfile::writeAll(f("s.bar"), "old bar");
        std::filesystem::remove(f("s.dpr"));
        safewrite::FileSet set;
        set.add(f("s.dat"), "new dat");
        set.add(f("s.bar"), "new bar");
        set.add(f("s.dpr"), "new dpr");
        std::string told;
        {
            safewrite::InjectFault in(c.fault);
            try {
                set.commit();
            } catch (const safewrite::WriteError &e) {
                told = e.what();
            }
        }
        EXPECT_EQ(told, c.told);
        if (c.told.empty())
            EXPECT_EQ(listing(), (std::map<std::string, std::string>{
                                     {"s.bar", "new bar"}, {"s.dat", "new dat"}, {"s.dpr", "new dpr"}}));
        else
            EXPECT_EQ(listing(), old);
    }
}
