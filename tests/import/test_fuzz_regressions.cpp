// Inputs the fuzz harnesses found faults with, minimised, opened through the
// program's load: each ends in the reader's message and an empty data
// set. The inputs are under tests/data/fuzz/<harness>/; files read together
// are split at the harnesses' separator line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "datamodel/SyscalRecords.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "platform/Prompter.h"
#include "support/loads.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Case
{
    const char *input;      // under tests/data/fuzz/
    int entry;              // the open dialog's entry
    std::vector<const char *> names;   // the files the input is split into
    std::string message;    // "%0" stands for the path of the first file
    Prompter::Kind kind;
};

class FuzzRegression : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        dir_ = TempFolder("tolvane_fuzzreg_");
        syscal::writeTemplate((dir_ / "tolvane.bin").string());
        Vari.PathToExe = dir_.string();
    }
    void TearDown() override
    {
        Vari.reset();
    }

    // Opens the case's first file through its entry, by the program's load.
    void open(const Case &c)
    {
        std::ifstream in(fs::path(TOLVANE_TEST_DATA) / "fuzz" / c.input, std::ios::binary);
        ASSERT_TRUE(in) << c.input;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::vector<std::string> parts =
            fuzz::splitFiles(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            paths.push_back((dir_ / c.names[i]).string());
            std::ofstream f(paths.back(), std::ios::binary);
            if (i < parts.size())
                f << parts[i];
        }
        testload::files(c.entry, {paths[0]}, false, &sp);
        first_ = paths[0];
    }

    std::string expected(const Case &c) const
    {
        std::string m = c.message;
        const std::size_t at = m.find("%0");
        if (at != std::string::npos)
            m.replace(at, 2, first_);
        return m;
    }

    TempFolder dir_;
    std::string first_;
    ScriptedPrompter sp;
    PrompterScope scope{&sp};
};

TEST_F(FuzzRegression, EachFoundInputEndsInItsMessageAndAnEmptyDataSet)
{
    const std::vector<Case> cases = {
        // A protocol whose only Sequence is empty read as nothing, silently.
        {"abem_xml/empty-sequence.xml", iProtocolABEM, {"p.xml"}, "No quadripoles in the protocol file",
         Prompter::Error},
        // A SensInv2D set with an empty value file read as nothing, silently.
        {"sens2dinv/empty-value-file", iSens2DInv, {"set.imp", "set.gem", "set.sen"}, "No readings in file\r\n%0",
         Prompter::Error},
        // A SensInv2D configuration line with a negative electrode number read
        // before the start of the table of listed electrodes.
        {"sens2dinv/negative-electrode", iSens2DInv, {"set.imp", "set.gem", "set.sen"},
         "Error by reading electrodes\r\nLine number - 1 Electrode - 1", Prompter::Error},
        // A Geosoft block header and column names without a reading were
        // taken as a data set without readings, silently.
        {"geosoft/header-without-readings.dat", iDataGeosoft, {"g.dat"},
         "Bad GEOSOFT IPDATA format.\r\nNo readings are found!", Prompter::Information},
        // A Geosoft column-name row of fewer than four words wrote past the
        // end of the column table.
        {"geosoft/short-column-row.dat", iDataGeosoft, {"g.dat"}, "Voltage column (Vp) is not found",
         Prompter::Information},
        // Syscal sequences whose electrode table holds NaN bytes as y or z
        // loaded with that NaN.
        {"syscal_binary/nan-electrode-y", iSyscalSeq, {"s.seq"},
         "Electrode position is out of range in electrode record 9 of 10", Prompter::Error},
        {"syscal_binary/nan-electrode-z", iSyscalSeq, {"s.seq"},
         "Electrode position is out of range in electrode record 6 of 10", Prompter::Error},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        Vari.reset();
        sp.clear();
        open(c);
        ASSERT_EQ(sp.shown.size(), 1u) << (sp.shown.empty() ? "" : sp.shown[0].text);
        EXPECT_EQ(sp.shown[0].text, expected(c));
        EXPECT_EQ(sp.shown[0].kind, c.kind);
        EXPECT_EQ(Vari.Ndata, 0);
        EXPECT_EQ(Vari.Status, 0.0f);
        EXPECT_TRUE(Vari.Data.empty());
        EXPECT_EQ(Vari.nFiles, 0);
        EXPECT_TRUE(Vari.FileList.empty());
    }
}

} // namespace
