#pragma once
// Loading sequences as the open dispatcher does (model part), temporary
// folders and small readers of the written files, for the writer tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "datamodel/ArrayType.h"
#include "datamodel/Derive.h"
#include "datamodel/Merge.h"
#include "datamodel/QuadroReadings.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "import/syscal_binary.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "sequences/SaveDialog.h"
#include "support/crlf.h"
#include "support/synthetic.h"

namespace seqtest {

namespace fs = std::filesystem;

inline tDispositif Q(int a, int b, int m, int n, float K = 1) { return {static_cast<std::int16_t>(a), static_cast<std::int16_t>(b), static_cast<std::int16_t>(m), static_cast<std::int16_t>(n), 1, K}; }

// What the dispatcher does after every load (the model part).
inline void afterLoad()
{
    ASSERT_TRUE(MakeAll());
    Vari.nDouble = 0;
    if (Vari.Status == 2 && Vari.nFiles > 1) {
        MarkEquailPoints();
        Vari.ReadOnly = false;
    }
    Vari.IndexList = -1;
    ListBoxChange(static_cast<long>(Vari.nFiles) - 1);
    CalcBadPoints();
}

// A sequence made in memory (as the sequence designer hands it over).
inline void loadInMemory(int nEl, float step, const std::vector<tDispositif> &quads, const std::string &name = "/tmp/s.seq")
{
    synth::fillSequence(nEl, step, quads);
    Vari.Sign.Signature.set("_DOC_");
    Vari.FileName = name;
    ASSERT_TRUE(Analyze(false));
    tLoadMerge m;
    m.beginInMemory(true);
    m.takeSyscalFile(true);
    m.endSyscal();
    afterLoad();
}

// Opens (or appends) Syscal binary files through the reader.
inline bool openSyscal(const std::vector<std::string> &files, bool append = false)
{
    tLoadMerge m;
    m.begin(append);
    const std::vector<std::string> toRead = m.syscalItems(files);
    for (std::size_t i = 0; i < toRead.size(); ++i) {
        Vari.FileName = toRead[i];
        m.beforeFile();
        Vari.Status = 0;
        tReadRequest req;
        req.fileName = toRead[i];
        req.files = files;
        if (!runReader(openEntry(iSyscalSeq), req) || Vari.Status == 0) {
            if (m.failSyscal(toRead[i]) == tLoadMerge::Skipped)
                continue;
            return false;
        }
        m.takeSyscalFile(i + 1 == toRead.size());
    }
    m.endSyscal();
    if (Vari.Status == 0)
        return false;
    afterLoad();
    return true;
}

// A fresh folder per test.
class TempDir
{
public:
    TempDir()
    {
        static int k = 0;
        path_ = fs::temp_directory_path() / ("tolvane_seq_" + std::to_string(::getpid()) + "_" + std::to_string(++k));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { std::error_code ec; fs::remove_all(path_, ec); }
    std::string file(const std::string &name) const { return (path_ / name).string(); }

private:
    fs::path path_;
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
