/*
 * Tests for MappedFile, a read-only view of a file's bytes through data() and size(). They cover
 * plain content, an empty file, a missing file (which throws), and a file truncated while mapped.
 * The truncated file must read as zeros past its new end and set changedWhileRead() rather than
 * crash. A last test reads a 24 MB file twice while calling releaseBehind(), sampling the
 * process's resident file pages to check that only part of the file stays in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/MappedFile.h"
#include "support/temp_dir.h"

namespace {

std::string writeFile(const std::filesystem::path &dir, const std::string &bytes)
{
    const std::string path = (dir / "export.txt").string();
    // The stream is a temporary, so it is flushed and closed before the path is returned and
    // mapped.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace

TEST(MappedFile, GivesTheFileBytes)
{
    const TempFolder dir("mapped");
    const std::string bytes = "Spa.1,Spa.2\r\n1,2\r\n";
    MappedFile f(writeFile(dir, bytes));
    EXPECT_EQ(std::string(f.data(), f.size()), bytes);
    EXPECT_FALSE(f.changedWhileRead());
}

TEST(MappedFile, AFileThatShrinksWhileReadIsReportedNotACrash)
{
    const TempFolder dir("mapped");
    const std::string bytes(3 * 65536, 'x');
    const std::string path = writeFile(dir, bytes);
    MappedFile f(path);
    // The system may give no mapping, and the truncation check only means something on a real one.
    if (!f.mapped())
        GTEST_SKIP() << "the system gave no mapping";
    // The file shrinks to 100 bytes after mapping while size() keeps the mapped length, so reads
    // past byte 100 reach pages with no file data behind them.
    ASSERT_EQ(::truncate(path.c_str(), 100), 0);
    long xs = 0, zeros = 0;
    for (std::size_t i = 0; i < f.size(); ++i)
        (f.data()[i] == 'x' ? xs : zeros) += 1;
    EXPECT_GE(xs, 100);
    EXPECT_GT(zeros, 0);
    EXPECT_TRUE(f.changedWhileRead());
}

TEST(MappedFile, AnEmptyOrMissingFile)
{
    const TempFolder dir("mapped");
    MappedFile empty(writeFile(dir, ""));
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_FALSE(empty.changedWhileRead());
    EXPECT_THROW(MappedFile((dir / "none.txt").string()), std::exception);
}

namespace {

// The file-backed pages this process holds, MB.
double residentFileMB()
{
    // Reads the RssFile entry, given in kB, from the Linux status file, and returns 0 when the
    // entry is absent.
    std::ifstream in("/proc/self/status");
    std::string key;
    double kb = 0;
    while (in >> key)
        if (key == "RssFile:" && in >> kb)
            return kb / 1024;
    return 0;
}

} // namespace

// A reader passing through a large file gives its pages back behind it:
// the bytes read in a second pass are still the file's, and the pass holds
// only a few MB of the 24 MB at any time.
TEST(MappedFile, PagesGivenBackBehindAReaderComeBackWhenReadAgain)
{
    const TempFolder dir("mapped");
    std::string bytes(24u << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
    const std::string path = writeFile(dir, bytes);
    {
        MappedFile f(path);
        if (!f.mapped())
            GTEST_SKIP() << "the system gave no mapping";
        const double before = residentFileMB();
        double most = 0;
        for (int pass = 0; pass < 2; ++pass) {
            std::size_t wrong = 0;
            // Moves 512 bytes at a time, releasing the pages behind each position before checking
            // the byte there.
            for (std::size_t i = 0; i < f.size(); i += 512) {
                f.releaseBehind(f.data() + i);
                wrong += f.data()[i] != bytes[i];
                // Memory is sampled once per MiB, relative to the level before the passes began.
                if (i % (1u << 20) == 0)
                    most = std::max(most, residentFileMB() - before);
            }
            EXPECT_EQ(wrong, 0u) << "pass " << pass;
        }
        EXPECT_EQ(std::string(f.data(), 64), bytes.substr(0, 64)); // behind both passes
        // At every sample, less than half of the 24 MB file may be resident.
        EXPECT_LT(most, 12.0);
        EXPECT_FALSE(f.changedWhileRead());
    }
    // Runs after the mapping's scope has ended.
    std::filesystem::remove(path);
}
