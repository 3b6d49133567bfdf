// Every fuzz harness replayed on its inputs: the minimised inputs of the
// faults the fuzzer found (tests/data/fuzz/<harness>/), an empty input, and,
// when TOLVANE_FUZZ_REPLAY_SEEDS names the seed folder the suite's
// seed-export mode wrote, the seeds of each harness. A harness's checks
// (a consistent data set, or exactly one message and an empty data set)
// must hold for every input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "datamodel/SyscalRecords.h"
#include "datamodel/Vari.h"
#include "platform/MappedFile.h"
#include "support/fuzz_scratch.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> filesIn(const fs::path &dir)
{
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return out;
    for (const auto &e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() != ".md")
            out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string bytesOf(const fs::path &p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class FuzzReplay : public FuzzScratchTest
{
protected:
    FuzzReplay() : FuzzScratchTest("tolvane_fuzz_replay_") {}

    // Runs the harness on one input; a violated check is a failure naming it.
    void replay(const fuzz::Harness &h, const std::string &what, const std::string &bytes)
    {
        try {
            h.entry(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
        } catch (const fuzz::Violation &v) {
            ADD_FAILURE() << h.name << ": " << what << "\n" << v.what;
            fuzz::resetAll();
        }
    }

};

TEST_F(FuzzReplay, EveryHarnessOnItsInputs)
{
    ASSERT_FALSE(fuzz::harnesses().empty());
    const char *seeds = std::getenv("TOLVANE_FUZZ_REPLAY_SEEDS");
    for (const fuzz::Harness &h : fuzz::harnesses()) {
        replay(h, "empty input", "");
        for (const fs::path &p : filesIn(fs::path(TOLVANE_TEST_DATA) / "fuzz" / h.name))
            replay(h, p.string(), bytesOf(p));
        if (seeds && *seeds) {
            const std::vector<fs::path> list = filesIn(fs::path(seeds) / h.name);
            EXPECT_FALSE(list.empty()) << h.name << ": no seeds in " << seeds;
            for (const fs::path &p : list)
                replay(h, p.string(), bytesOf(p));
        }
    }
}

} // namespace
