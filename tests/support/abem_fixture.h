#pragma once
// A test fixture for the ABEM readers: a folder of its own with the
// template header, files written there as text, and reads through the
// open dialog's table (alone, or gathered as the dispatcher gathers them).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "platform/Prompter.h"
#include "support/crlf.h"
#include "support/temp_dir.h"

namespace synth {

class AbemReaderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes text as it stands (line ends included) and gives its path.
    std::string write(const std::string &name, const std::string &text);
    // Runs the reader of filter entry `index` on one file alone.
    bool read(int index, const std::string &path, std::uint8_t nFilesOld = 0);
    // Opens (append false) or appends one file through the program's load.
    // True when it took the file's readings.
    bool load(int index, const std::string &path, bool append = false);

    // A failed read: no readings, nothing of this read left.
    void expectEmpty() const;

    TempFolder dir_;
    ScriptedPrompter sp;
    PrompterScope scope{&sp};
};

} // namespace synth
