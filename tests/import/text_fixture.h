#pragma once
// A temporary folder with the template header, the scripted prompter and
// small text files written by the test, for the text readers' tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "datamodel/SyscalRecords.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "support/temp_dir.h"

// A scripted prompter that also records what the file chooser was asked.
class RecordingPrompter : public ScriptedPrompter
{
public:
    struct Choice { std::string title, filter, initial; bool save; };
    std::vector<Choice> choices;
    std::optional<std::string> chooseFile(const std::string &title, const std::string &filter, bool save,
                                          const std::string &initial = {}) override
    {
        choices.push_back({title, filter, initial, save});
        return ScriptedPrompter::chooseFile(title, filter, save, initial);
    }
};

class TextReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        dir_ = TempFolder("tolvane_text_");
        Vari.PathToExe = dir_.string();
        syscal::writeTemplate((dir_ / "tolvane.bin").string());
    }
    void TearDown() override
    {
        Vari.reset();
    }

    // Writes the lines joined by `eol` (a line end after the last one too).
    std::string write(const std::string &name, const std::vector<std::string> &lines, const std::string &eol = "\r\n")
    {
        std::string text;
        for (const std::string &l : lines)
            text += l + eol;
        return writeText(name, text);
    }
    std::string writeText(const std::string &name, const std::string &text)
    {
        const std::string path = (dir_ / name).string();
        textfile::writeAll(path, text);
        return path;
    }

    // Reads a file through the entry of the open dialog.
    bool read(int entry, const std::string &path, bool absValues = false, std::uint8_t nFilesOld = 0)
    {
        tReadRequest req;
        req.fileName = path;
        req.files = {path};
        req.absValues = absValues;
        req.nFilesOld = nFilesOld;
        req.prompter = &sp;
        return runReader(openEntry(entry), req);
    }

    // The data set after a refused read.
    void expectEmpty(const std::string &what)
    {
        EXPECT_EQ(Vari.Ndata, 0) << what;
        EXPECT_EQ(Vari.Status, 0.0f) << what;
        EXPECT_TRUE(Vari.Data.empty()) << what;
        EXPECT_TRUE(Vari.Quadro.empty()) << what;
    }

    TempFolder dir_;
    RecordingPrompter sp;
    PrompterScope scope{&sp};
};
