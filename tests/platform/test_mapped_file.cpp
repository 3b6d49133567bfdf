#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/MappedFile.h"
#include "support/temp_dir.h"

namespace {

std::string makeDir()
{
    const auto dir = uniqueTempDir("mapped");
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string writeFile(const std::string &dir, const std::string &bytes)
{
    const std::string path = dir + "/export.txt";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace

TEST(MappedFile, GivesTheFileBytes)
{
    const std::string dir = makeDir();
    const std::string bytes = "Spa.1,Spa.2\r\n1,2\r\n";
    MappedFile f(writeFile(dir, bytes));
    EXPECT_EQ(std::string(f.data(), f.size()), bytes);
    EXPECT_FALSE(f.changedWhileRead());
}

TEST(MappedFile, AFileThatShrinksWhileReadIsReportedNotACrash)
{
    const std::string dir = makeDir();
    const std::string bytes(3 * 65536, 'x');
    const std::string path = writeFile(dir, bytes);
    MappedFile f(path);
    if (!f.mapped())
        GTEST_SKIP() << "the system gave no mapping";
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
    const std::string dir = makeDir();
    MappedFile empty(writeFile(dir, ""));
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_FALSE(empty.changedWhileRead());
    EXPECT_THROW(MappedFile(dir + "/none.txt"), std::exception);
}
