// The harnesses' own checks: a load that succeeds holds only finite
// numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "datamodel/FiniteCheck.h"
#include "datamodel/IPwindows.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "import/syscal_records.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const float Inf = std::numeric_limits<float>::infinity();
const float NaN = std::numeric_limits<float>::quiet_NaN();

// Four Wenner readings, a = 2 m.
const char *const Wenner = "Wenner line\r\n2\r\n1\r\n4\r\n0\r\n0\r\n"
                           "0 2 100\r\n2 2 110\r\n4 2 120\r\n6 2 130\r\n0\r\n0\r\n0\r\n0\r\n";

class FuzzChecks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir_ = uniqueTempDir("tolvane_fuzz_checks_");
        fs::create_directories(dir_);
        syscal::writeTemplate((dir_ / "tolvane.bin").string());
        fuzz::setUp(dir_.string());
        fuzz::resetAll();
    }
    void TearDown() override
    {
        fuzz::resetAll();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The violation's text, or "" when the call kept to the checks.
    static std::string violation(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const fuzz::Violation &v) {
            return v.what;
        }
        return {};
    }

    fs::path dir_;
};

} // namespace

TEST_F(FuzzChecks, ALoadWithANumberThatIsNotFiniteFailsNamingIt)
{
    fuzz::BytePrompter p(nullptr, 0);
    ASSERT_TRUE(fuzz::openAndCheck(iRes2dInv, fuzz::writeFile("w.dat", Wenner), p));
    ASSERT_EQ(Vari.Ndata, 4);
    ASSERT_GE(Vari.nEl_all, 2);
    EXPECT_EQ(firstNotFinite(), "");
    EXPECT_EQ(violation([&] { fuzz::checkConsistent(p); }), "");

    const struct
    {
        const char *what;
        std::function<void()> spoil;
        std::string named;
    } cases[] = {
        {"an infinite position", [] { Vari.Data[2].xM = Inf; }, "reading 2, xM: inf"},
        {"a NaN value", [] { Vari.Data[3].Rho_A = NaN; }, "reading 3, Rho_A: nan"},
        {"a NaN current", [] { Vari.Data[1].Idata = NaN; }, "reading 1, Idata: nan"},
        {"an IP window value", [] { Vari.Data[4].IPtime[3] = -Inf; }, "reading 4, IPtime[3]: -inf"},
        {"an electrode position of the derived table", [] { Vari.El_All[2] = Inf; }, "El_All[2]: inf"},
        {"a datum position", [] { Vari.Pk[1] = NaN; }, "Pk[1]: nan"},
        {"a spacing", [] { Vari.AB[1] = -Inf; }, "AB[1]: -inf"},
        {"the IP windows' delay", [] { IPwindow[0] = NaN; }, "IPwindow[0]: nan"},
    };
    for (const auto &c : cases) {
        const tLoadedSet before = Vari.loaded();
        const tIPwindow windows = IPwindow;
        c.spoil();
        EXPECT_EQ(firstNotFinite(), c.named) << c.what;
        const std::string v = violation([&] { fuzz::checkConsistent(p); });
        EXPECT_EQ(v.substr(0, v.find('\n')), "a number that is not finite: " + c.named) << c.what;
        Vari.loaded() = before;
        IPwindow = windows;
    }
    // Values beyond the readings loaded and the tables' counts are not part
    // of the data set.
    Vari.Pk[Vari.nVES + 1] = Inf;
    Vari.AB[Vari.nAB + 1] = NaN;
    EXPECT_EQ(firstNotFinite(), "");
}
