#pragma once
// Fixture of the SensInv2D and Geosoft reader tests: a folder of files the
// tests write, the template header, and reads through the reader table as
// the open dialog runs them (alone, or as an append).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "datamodel/Derive.h"
#include "datamodel/IPwindows.h"
#include "datamodel/Merge.h"
#include "import/Readers.h"
#include "datamodel/SyscalRecords.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "support/loads.h"

class SensGeosoftFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        clearDataSet();
        resetIPwindows();
        dir = TempFolder("tolvane_sgr_");
        syscal::writeTemplate((dir / "tolvane.bin").string());
        Vari.PathToExe = dir.string();
    }
    void TearDown() override
    {
        Vari.reset();
        resetIPwindows();
    }
    std::string path(const std::string &name) const { return (dir / name).string(); }
    // Writes the lines, each ended by CR LF.
    std::string file(const std::string &name, const std::vector<std::string> &lines) const
    {
        textfile::writeLines(path(name), lines);
        return path(name);
    }
    // One read of the reader of filter entry `index`.
    bool read(int index, const std::string &name)
    {
        tReadRequest req;
        req.fileName = name;
        req.files = {name};
        Vari.FileName = name;
        return runReader(openEntry(index), req);
    }
    // The file appended to the loaded data set through the program's load.
    tLoadMerge::Take append(int index, const std::string &name)
    {
        return testload::takeOf(testload::files(index, {name}, true), name);
    }

    ScriptedPrompter sp;
    PrompterScope scope{&sp};
    TempFolder dir;
};
