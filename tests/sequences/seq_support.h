#pragma once
// Loading sequences through the program's load, temporary
// folders and small readers of the written files, for the writer tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "datamodel/ArrayType.h"
#include "datamodel/Derive.h"
#include "datamodel/QuadroReadings.h"
#include "datamodel/Vari.h"
#include "import/Load.h"
#include "import/Readers.h"
#include "import/syscal_binary.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "sequences/SaveDialog.h"
#include "support/crlf.h"
#include "support/loads.h"
#include "support/synthetic.h"
#include "support/temp_dir.h"

namespace seqtest {

namespace fs = std::filesystem;

inline tDispositif Q(int a, int b, int m, int n, float K = 1) { return {static_cast<std::int16_t>(a), static_cast<std::int16_t>(b), static_cast<std::int16_t>(m), static_cast<std::int16_t>(n), 1, K}; }

// A sequence made in memory, handed over as the sequence designer hands
// it to the load (its Show).
inline void loadInMemory(int nEl, float step, const std::vector<tDispositif> &quads, const std::string &name = "/tmp/s.seq")
{
    synth::fillSequence(nEl, step, quads);
    Vari.Sign.Signature.set("_DOC_");
    Vari.FileName = name;
    ASSERT_TRUE(Analyze(false));
    tLoadRequest request;
    request.mode = tLoadMode::NewSequence;
    ASSERT_TRUE(loadDataSet(request).loaded());
}

// Opens (or appends) Syscal binary files through the program's load.
inline bool openSyscal(const std::vector<std::string> &files, bool append = false)
{
    return testload::files(iSyscalSeq, files, append).loaded();
}

// A fresh folder per test, removed with the test.
class TempDir
{
public:
    std::string file(const std::string &name) const { return (path_ / name).string(); }

private:
    TempFolder path_{"tolvane_seq_"};
};

inline std::vector<std::uint8_t> bytesOf(const std::string &path)
{
    const std::string s = textfile::readAll(path);
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

class SeqTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        SaveDialog3 = tSaveDialog();
    }
    void TearDown() override { Vari.reset(); }

    // Answers the next save dialog with this file.
    void answer(const std::string &f) { sp.files.push_back(f); }
    std::vector<std::string> texts() const { return sp.texts(); }

    ScriptedPrompter sp;
    PrompterScope scope{&sp};
    TempDir dir;
};

} // namespace seqtest
