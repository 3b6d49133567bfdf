#pragma once
// Tests that run the fuzz harnesses: a folder of the test's own with the
// template header, the harnesses' set-up in it, and everything reset (the
// readers' heap copies off) after the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "FuzzSupport.h"
#include "datamodel/SyscalRecords.h"
#include "platform/MappedFile.h"
#include "support/temp_dir.h"

class FuzzScratchTest : public ::testing::Test
{
protected:
    // prefix names the test's folder under the system's temporary folder.
    explicit FuzzScratchTest(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override
    {
        dir_ = TempFolder(prefix_);
        syscal::writeTemplate((dir_ / "tolvane.bin").string());
        fuzz::setUp(dir_.string());
        fuzz::resetAll();
    }
    void TearDown() override
    {
        fuzz::resetAll();
        MappedFile::setHeapCopies(false);
    }

    TempFolder dir_;

private:
    std::string prefix_;
};
