#pragma once
// A temporary folder with the template header, and loads through the
// program's load, for the tests of the Scala-48 and ZZ readers.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "datamodel/BadReadings.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "datamodel/SyscalRecords.h"
#include "platform/BinaryIO.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "support/loads.h"
#include "support/temp_dir.h"

namespace readtest {

namespace fs = std::filesystem;

class ReaderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        dir_ = TempFolder("tolvane_scalazz_");
        Vari.PathToExe = dir_.string();
        syscal::writeTemplate((dir_ / "tolvane.bin").string());
    }
    void TearDown() override
    {
        Vari.reset();
    }

    std::string path(const std::string &name) const { return (dir_ / name).string(); }
    std::string binFile(const std::string &name, const std::vector<std::uint8_t> &bytes) const
    {
        BinaryWriter w;
        if (!bytes.empty())
            w.bytes(bytes.data(), bytes.size());
        w.save(path(name));
        return path(name);
    }
    std::string textFile(const std::string &name, const std::string &text) const
    {
        textfile::writeAll(path(name), text);
        return path(name);
    }

    // One file through the entry's reader, alone (no merge).
    bool readOne(int index, const std::string &file, std::uint8_t nFilesOld = 0)
    {
        tReadRequest req;
        req.fileName = file;
        req.files = {file};
        req.nFilesOld = nFilesOld;
        return runReader(openEntry(index), req);
    }

    // Opens (append false) or appends the files through the program's
    // load. False when the load ends with nothing to show.
    bool load(int index, const std::vector<std::string> &files, bool append = false)
    {
        return testload::files(index, files, append).loaded();
    }

    // The data set is empty as after a failed read.
    void expectEmpty(const std::string &what) const
    {
        EXPECT_EQ(Vari.Ndata, 0) << what;
        EXPECT_EQ(Vari.Status, 0.0f) << what;
        EXPECT_TRUE(Vari.Data.empty()) << what;
    }

    TempFolder dir_;
    ScriptedPrompter sp;
    PrompterScope scope_{&sp};
};

} // namespace readtest
