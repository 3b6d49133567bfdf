// Every fuzz harness replayed on its inputs: the hand-written inputs and
// the minimised inputs of the faults the fuzzer found
// (tests/data/fuzz/<harness>/), cut and garbled copies of them, an empty
// input, and, when TOLVANE_FUZZ_REPLAY_SEEDS names the seed folder the
// suite's seed-export mode wrote, the seeds of each harness. A harness's
// checks (a consistent data set, or a message and an empty data set, and
// the harness's own) must hold for every input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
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

// Cut and garbled copies of the hand-written inputs: cut after each byte,
// each byte in turn replaced by one the readers give a meaning (a NUL, a
// separator, a sign, a digit, a line end, a byte beyond ASCII), and three
// bytes at once replaced at places of a fixed sequence. Inputs of more
// than 2 KB (many readings, there for what they hold together) are
// replayed whole only.
TEST_F(FuzzReplay, EveryHarnessOnCutAndGarbledCopiesOfItsInputs)
{
    const char garbage[] = {'\0', 'x', '\t', '-', '<', '9', '\n', '\xff', ',', ';', ' ', '.', 'e', '#', '\r'};
    for (const fuzz::Harness &h : fuzz::harnesses()) {
        for (const fs::path &p : filesIn(fs::path(TOLVANE_TEST_DATA) / "fuzz" / h.name)) {
            const std::string good = bytesOf(p);
            if (good.empty() || good.size() > 2048)
                continue;
            for (std::size_t n = 0; n < good.size(); ++n)
                replay(h, p.string() + " cut after " + std::to_string(n) + " bytes", good.substr(0, n));
            for (std::size_t i = 0; i < good.size(); ++i) {
                std::string g = good;
                g[i] = garbage[i % sizeof garbage];
                replay(h, p.string() + " with byte " + std::to_string(i) + " garbled", g);
            }
            std::mt19937 rng(5);
            std::uniform_int_distribution<std::size_t> at(0, good.size() - 1), by(0, sizeof garbage - 1);
            for (int c = 0; c < 60; ++c) {
                std::string g = good;
                std::string where;
                for (int k = 0; k < 3; ++k) {
                    const std::size_t i = at(rng);
                    g[i] = garbage[by(rng)];
                    where += (k ? ", " : "") + std::to_string(i);
                }
                replay(h, p.string() + " with bytes " + where + " garbled", g);
            }
        }
    }
}

} // namespace
