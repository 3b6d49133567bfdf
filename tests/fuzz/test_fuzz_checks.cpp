// The harnesses' own checks: a load that succeeds holds only finite
// numbers, an error of a read that is not a refusal is a finding even when
// the read ends in a message, and the readers take their files from the
// heap under the harnesses. And the hand-written seeds of real files'
// shapes read alike with either line end.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "datamodel/FiniteCheck.h"
#include "datamodel/IPwindows.h"
#include "datamodel/SyscalRecords.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "platform/MappedFile.h"
#include "platform/RangeError.h"
#include "support/fuzz_scratch.h"

namespace {

namespace fs = std::filesystem;

const float Inf = std::numeric_limits<float>::infinity();
const float NaN = std::numeric_limits<float>::quiet_NaN();

// Four Wenner readings, a = 2 m.
const char *const Wenner = "Wenner line\r\n2\r\n1\r\n4\r\n0\r\n0\r\n"
                           "0 2 100\r\n2 2 110\r\n4 2 120\r\n6 2 130\r\n0\r\n0\r\n0\r\n0\r\n";

// A Prosys export and its Electre II sequence for the Syscal-Pro entry.
const char *const ProsysExport = "Spa.1\tSpa.2\tSpa.3\tSpa.4\tRho\r\n0\t15\t5\t10\t100\r\n";

class FuzzChecks : public FuzzScratchTest
{
protected:
    FuzzChecks() : FuzzScratchTest("tolvane_fuzz_checks_") {}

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
};

// Throws from the file choice of the Syscal-Pro entry, inside the read.
class ThrowingPrompter : public fuzz::BytePrompter
{
public:
    explicit ThrowingPrompter(std::function<void()> t) : BytePrompter(nullptr, 0), throw_(std::move(t)) {}
    std::optional<std::string> chooseFile(const std::string &, const std::string &, bool,
                                          const std::string &) override
    {
        throw_();
        return std::nullopt;
    }

private:
    std::function<void()> throw_;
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

TEST_F(FuzzChecks, ALoadOfAnotherStatusOrOfReadingsWithoutTwoToFourElectrodesFailsNamingIt)
{
    fuzz::BytePrompter p(nullptr, 0);
    ASSERT_TRUE(fuzz::openAndCheck(iRes2dInv, fuzz::writeFile("w.dat", Wenner), p));
    ASSERT_EQ(Vari.Ndata, 4);
    const struct
    {
        std::function<void()> spoil;
        std::string named;
    } cases[] = {
        {[] { Vari.Status = 1; }, "status 1 after a load"},
        {[] { Vari.Status = 4; }, "status 4 after a load"},
        {[] { Vari.Data[2].nElectrodes = 1; }, "reading 2 with 1 electrodes"},
        {[] { Vari.Data[4].nElectrodes = 5; }, "reading 4 with 5 electrodes"},
    };
    for (const auto &c : cases) {
        const tLoadedSet before = Vari.loaded();
        c.spoil();
        const std::string v = violation([&] { fuzz::checkConsistent(p); });
        EXPECT_EQ(v.substr(0, v.find('\n')), c.named);
        Vari.loaded() = before;
    }
    for (const float status : {2.0f, 3.0f, 3.5f, 5.0f}) {
        Vari.Status = status;
        EXPECT_EQ(violation([&] { fuzz::checkConsistent(p); }), "") << status;
    }
}

TEST_F(FuzzChecks, ARefusalThatLeavesQuadripolesFailsNamingThem)
{
    fuzz::BytePrompter p(nullptr, 0);
    EXPECT_FALSE(fuzz::openAndCheck(iRes2dInv, fuzz::writeFile("bad.dat", "Wenner line\r\nx\r\n"), p));
    EXPECT_EQ(violation([&] { fuzz::checkRefused(p); }), "");
    Vari.Quadro.resize(2);
    const std::string v = violation([&] { fuzz::checkRefused(p); });
    EXPECT_EQ(v.substr(0, v.find('\n')), "a failed read left quadripoles");
}

TEST_F(FuzzChecks, AnInternalErrorOfTheReadIsAFindingNotARefusal)
{
    const std::string exportFile = fuzz::writeFile("in.txt", ProsysExport);
    const struct
    {
        const char *what;
        std::function<void()> raise;
        std::string text;
    } faults[] = {
        {"a checked index", [] { throw RangeError("Range check error (index 7 outside 1..6)"); },
         "Range check error (index 7 outside 1..6)"},
        {"a count", [] { throw RangeError("Integer overflow"); }, "Integer overflow"},
        {"an allocation", [] { throw std::bad_alloc(); }, std::bad_alloc().what()},
        {"a container", [] { throw std::out_of_range("vector::_M_range_check"); }, "vector::_M_range_check"},
    };
    for (const auto &f : faults) {
        ThrowingPrompter p(f.raise);
        const std::string v = violation([&] { fuzz::openAndCheck(iDataSyscalPro, exportFile, p); });
        EXPECT_EQ(v.substr(0, v.find('\n')), "an internal error of the read: " + f.text) << f.what;
        // The user saw the error's text, and nothing was loaded.
        ASSERT_EQ(p.shown.size(), 1u) << f.what;
        EXPECT_EQ(p.shown[0], f.text) << f.what;
        EXPECT_EQ(Vari.Ndata, 0) << f.what;
        fuzz::resetAll();
    }
    // A refusal is the reader's answer to its file: no finding.
    ThrowingPrompter refusing([] { refuseRead("Bad ProSys TXT format. No data found."); });
    EXPECT_EQ(violation([&] { fuzz::openAndCheck(iDataSyscalPro, exportFile, refusing); }), "");
    EXPECT_EQ(refusing.shown, std::vector<std::string>{"Bad ProSys TXT format. No data found."});
    EXPECT_EQ(Vari.Ndata, 0);
    // Neither is a load that succeeds after the choice.
    fuzz::resetAll();
    ThrowingPrompter cancelling([] {});
    EXPECT_EQ(violation([&] { fuzz::openAndCheck(iDataSyscalPro, exportFile, cancelling); }), "");
    EXPECT_EQ(Vari.Ndata, 1);
}

TEST_F(FuzzChecks, UnderTheHarnessesAFileComesFromTheHeapWithItsBytes)
{
    // 64 KB: a file the Prosys reader would map.
    std::string bytes = ProsysExport;
    while (bytes.size() < 65536)
        bytes += "0\t15\t5\t10\t100\r\n";
    const std::string path = fuzz::writeFile("big.txt", bytes);
    {
        MappedFile f(path);
        EXPECT_FALSE(f.mapped());
        EXPECT_EQ(std::string(f.data(), f.size()), bytes);
        EXPECT_FALSE(f.changedWhileRead());
    }
    {
        MappedFile empty(fuzz::writeFile("empty.txt", ""));
        EXPECT_FALSE(empty.mapped());
        EXPECT_EQ(empty.size(), 0u);
    }
    EXPECT_THROW(MappedFile((dir_ / "none.txt").string()), std::exception);
    // Outside the harnesses the file is mapped again where the system allows.
    MappedFile::setHeapCopies(false);
    MappedFile f(path);
    EXPECT_EQ(std::string(f.data(), f.size()), bytes);
#if defined(__linux__)
    EXPECT_TRUE(f.mapped());
#endif
}

namespace {

std::string bytesOf(const fs::path &p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// What a load left: the data set, the IP windows and what the user was shown.
struct Outcome
{
    bool ok = false;
    tLoadedSet set;
    tIPwindow windows, times;
    std::vector<std::string> shown;
};

} // namespace

TEST_F(FuzzChecks, EachRealWorldSeedReadsTheSameWithLfAndCrLfLineEnds)
{
    // The hand-written seeds of real files' shapes, each as <shape>-lf.<ext>
    // and <shape>-crlf.<ext>, opened through their harness's entry.
    const struct
    {
        const char *harness;
        int entry;
        const char *file;
    } harnesses[] = {{"prosys_text", iDataProsys, "in.txt"},
                     {"abem_txt", iDataABEM, "in.txt"},
                     {"abem_amp", iDataEra, "in.amp"},
                     {"res2dinv_data", iRes2dInv, "in.dat"}};
    auto open = [&](int entry, const char *name, const std::string &bytes) {
        const std::vector<std::string> files =
            fuzz::splitFiles(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
        fuzz::BytePrompter p(nullptr, 0); // the same answers for both
        const std::string f = fuzz::writeFile(name, files[0]);
        if (files.size() > 1)
            p.offered.push_back(fuzz::writeFile("seq.txt", files[1]));
        Outcome o;
        o.ok = fuzz::openAndCheck(files.size() > 1 ? iDataSyscalPro : entry, f, p);
        o.set = Vari.loaded();
        o.windows = IPwindow;
        o.times = IPtimes;
        o.shown = p.shown;
        fuzz::resetAll();
        return o;
    };
    for (const auto &h : harnesses) {
        int pairs = 0;
        for (const auto &e : fs::directory_iterator(fs::path(TOLVANE_TEST_DATA) / "fuzz" / h.harness)) {
            const std::string name = e.path().filename().string();
            const std::size_t at = name.rfind("-lf.");
            if (at == std::string::npos)
                continue;
            const fs::path twin = e.path().parent_path() / (name.substr(0, at) + "-crlf." + name.substr(at + 4));
            ASSERT_TRUE(fs::exists(twin)) << twin;
            const std::string lf = bytesOf(e.path()), crlf = bytesOf(twin);
            ASSERT_EQ(lf.find('\r'), std::string::npos) << name;
            std::string toCrLf;
            for (char c : lf)
                toCrLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            ASSERT_EQ(crlf, toCrLf) << twin << " is not " << name << " with CR LF line ends";
            Outcome a, b;
            ASSERT_NO_THROW(a = open(h.entry, h.file, lf)) << name;
            ASSERT_NO_THROW(b = open(h.entry, h.file, crlf)) << twin;
            EXPECT_EQ(a.ok, b.ok) << name;
            EXPECT_EQ(a.shown, b.shown) << name;
            EXPECT_TRUE(a.set == b.set) << name << ": the data sets differ";
            EXPECT_TRUE(a.windows == b.windows && a.times == b.times) << name << ": the IP windows differ";
            ++pairs;
        }
        EXPECT_GE(pairs, 2) << h.harness << ": real-world seeds in LF and CR LF";
    }
}
