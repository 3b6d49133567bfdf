// The files the windows write, through their own commands, under a full
// disk, in a read-only folder, in a folder that cannot be written holding
// a file that can, and onto a name that is a folder: the settings file at
// the close, a level file of the section options and the section window's
// "Save data". Every old file keeps its bytes, no temporary file is left,
// and the message says what failed and that the existing file was kept.
// Also the settings file's recent folders that are no folders.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "datamodel/Derive.h"
#include "datamodel/Grid.h"
#include "datamodel/NumberFormat.h"
#include "datamodel/Vari.h"
#include "mainwindow/Main.h"
#include "platform/Prompter.h"
#include "platform/SafeWrite.h"
#include "platform/TextFile.h"
#include "support/synthetic.h"
#include "support/temp_dir.h"
#include "support/write_conditions.h"
#include "table/geometry_edits.h"
#include "views/Map2.h"
#include "views/SectionOptions.h"
#include "views/ui/PseudoForm.h"
#include "views/ui/SectionOptionDlg.h"

using namespace writecond;

namespace {

const std::string Old = "the user's old file\r\n";

class WindowWritersKeepFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        resetSectionOptions();
        ResetColorScale();
        main_ = std::make_unique<TMain>();
    }
    void TearDown() override
    {
        main_.reset();
        Vari.reset();
        resetSectionOptions();
        ResetColorScale();
    }
    ScriptedPrompter sp;
    PrompterScope scope{&sp};
    std::unique_ptr<TMain> main_;

    // A Wenner line whose electrodes stand alternately at the largest and
    // the smallest altitude a single holds, pasted into the electrode table.
    void loadWithAltitudesAtTheEndsOfTheRange()
    {
        ASSERT_TRUE(synth::loadMeasured(synth::wenner(16, 5, 4), 3.5f));
        FillAltiText();
        std::string pasted;
        for (long i = 1; i <= Vari.nEl_all; ++i)
            pasted += "0 " + std::string(i % 2 ? "3.4e38" : "-3.4e38") + "\n";
        ASSERT_EQ(PasteAltitudes(pasted), Vari.nEl_all);
    }
};

// The same under each case of write_conditions.h.
class WindowWritersUnder : public WindowWritersKeepFiles, public ::testing::WithParamInterface<tCase>
{
};

// A section window given the section of a Wenner line.
struct tSection
{
    QWidget host;
    TPseudoForm *form = nullptr;
    // `lastPicket`: where the last picket is put (0: where the grid has it).
    explicit tSection(float lastPicket = 0)
    {
        new QVBoxLayout(&host);
        form = new TPseudoForm(&host);
        form->DockInto(&host);
        host.layout()->addWidget(form);
        host.resize(600, 300);
        pProf prof = newProf(), raw = newProf();
        tABf AB{}, MN{};
        tPK PK{};
        long nAB = 0, nVES = 0;
        const int code = Vari.DataList[1].KeyArray1;
        CreateOrvi_prof(*prof, *raw, code, 0, AB, MN, PK, nAB, nVES, false, false, 0, smResist);
        if (lastPicket != 0)
            PK[nVES] = lastPicket;
        form->InitProf(prof, raw, static_cast<int>(nVES), static_cast<int>(nAB), AB, MN, PK, Rok, 1, false, code,
                       false);
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Cases, WindowWritersUnder, ::testing::ValuesIn(AllCases), caseName);

TEST_P(WindowWritersUnder, TheSettingsFileAtTheCloseIsKept)
{
    WRITECOND_SKIP_IF_UNAVAILABLE(GetParam());
    tWriter w{"settings file", {{"tolvane.ini", "[Version]\r\nnVersion=5\r\n\r\n"}}, "tolvane.ini",
              [&](const Place &p) {
                  Vari.PathToExe = p.folder();
                  main_->SaveIniFile();
              },
              [](tCondition c, const Place &p) {
                  const std::string f = p.file("tolvane.ini");
                  switch (c) {
                  case tCondition::FullDisk:
                      return "The settings could not be saved: the file " + f +
                             " cannot be written (the disk is full). The existing file was kept.";
                  case tCondition::ReadOnlyFolder: return f + " is Read-Only file";   // the file itself is read-only
                  case tCondition::UnwritableFolder:
                      return "The settings could not be saved: the file " + f +
                             " cannot be written (no file can be made in its folder \"" + p.folder() +
                             "\" (permission denied)). The existing file was kept.";
                  case tCondition::TargetIsFolder:
                      return "The settings could not be saved: the file " + f +
                             " cannot be written (a folder has this name; nothing was written).";
                  }
                  return std::string();
              },
              "tolvane.ini", {}};
    expectWriterKeepsFiles(w, sp, GetParam());
}

// The main window's sections and every other window's go into the file in
// one write: a disk with room for the main window's part but not the whole
// leaves the old file, not a file with the main window's part new.
TEST_F(WindowWritersKeepFiles, TheSettingsFileIsWrittenWholeOrNotAtAll)
{
    const TempFolder dir("tolvane_ini_");
    const std::string ini = (dir / "tolvane.ini").string();
    const std::string old = "[Version]\r\nnVersion=5\r\n\r\n[Median]\r\nTypeWindow1d=0\r\nWindow1d=21\r\n\r\n";
    Vari.PathToExe = dir.string();
    main_->SaveIniFile();
    const std::string whole = textfile::readAll(ini);
    ASSERT_NE(whole.find("[Median]"), std::string::npos);
    ASSERT_NE(whole.find("[SectionOptions]"), std::string::npos);
    textfile::writeAll(ini, old);
    {
        safewrite::InjectFault full({.bytesLeft = static_cast<long long>(whole.size()) - 1});
        main_->SaveIniFile();
    }
    EXPECT_EQ(textfile::readAll(ini), old);
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"The settings could not be saved: the file " + ini +
                                                   " cannot be written (the disk is full). The existing file was "
                                                   "kept."});
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"tolvane.ini"}) << "no temporary file is left";

    // With room, the whole file: the main window's part, then the others'.
    sp.clear();
    main_->SaveIniFile();
    EXPECT_TRUE(sp.texts().empty());
    const std::string now = textfile::readAll(ini);
    EXPECT_EQ(now, whole);
    EXPECT_LT(now.find("[Version]"), now.find("[Median]"));
}

TEST_P(WindowWritersUnder, ALevelFileAndSectionDataAreKept)
{
    WRITECOND_SKIP_IF_UNAVAILABLE(GetParam());
    ASSERT_TRUE(synth::loadMeasured(synth::wenner(16, 5, 4), 3.5f));
    FillAltiText();
    TSectionOptionDlg dlg;
    tSection section;
    const std::vector<tWriter> writers = {
        {"level file", {{"r.lvl", Old}}, "r.lvl",
         [&](const Place &p) {
             sp.files.push_back(p.file("r.lvl"));
             dlg.SaveBt->click();
         },
         {}, "r.lvl", {}},
        {"section data", {{"s.dat", Old}}, "s.dat",
         [&](const Place &p) {
             sp.files.push_back(p.file("s.dat"));
             section.form->Savedata1Click();
         },
         {}, "s.dat", {}},
    };
    expectWritersKeepFiles(writers, sp, GetParam());
}

TEST_F(WindowWritersKeepFiles, SectionDataWithAltitudesAtTheEndsOfTheRangeAreFinite)
{
    ASSERT_NO_FATAL_FAILURE(loadWithAltitudesAtTheEndsOfTheRange());
    tSection section;
    const TempFolder dir("tolvane_sectdata_");
    sp.files.push_back((dir / "s.dat").string());
    section.form->Savedata1Click();
    EXPECT_EQ(sp.texts(), std::vector<std::string>{});
    const std::string text = textfile::readAll((dir / "s.dat").string());
    EXPECT_EQ(text, section.form->SaveDataText());
    std::string lower = text;
    for (char &ch : lower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(lower.find("inf"), std::string::npos) << text.substr(0, 300);
    EXPECT_GT(textfile::splitLines(text).size(), 1u);
}

// A picket beyond the last electrode takes the last segment's altitudes
// extended; where that leaves the number range, "Save data" refuses
// before it asks for a file, and nothing is written.
TEST_F(WindowWritersKeepFiles, SectionDataWithAnAltitudeBeyondTheRangeAreNotSaved)
{
    ASSERT_NO_FATAL_FAILURE(loadWithAltitudesAtTheEndsOfTheRange());
    const float beyond = Vari.El_All[Vari.nEl_all] + 100;
    ASSERT_FALSE(std::isfinite(*GetAlti(beyond)));
    tSection section(beyond);
    section.form->Savedata1Click();
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"The altitude at picket " + RealToStrFig(beyond, 2) +
                                                   " is beyond the number range: the data were not saved."});
    EXPECT_TRUE(sp.choosers.empty()) << "no file is asked for";
}

TEST_F(WindowWritersKeepFiles, RecentFoldersThatAreNoFoldersAreNotOffered)
{
    const TempFolder dir("tolvane_recent_");
    std::filesystem::create_directories(dir / "a");
    std::filesystem::create_directories(dir / "d");
    textfile::writeAll((dir / "b.txt").string(), "a file");
    const std::string a = (dir / "a").string(), d = (dir / "d").string();
    textfile::writeAll((dir / "tolvane.ini").string(),
                       "[HistoryList]\r\nHistoryCount=4\r\nH0=" + a + "\r\nH1=" + (dir / "b.txt").string() +
                           "\r\nH2=" + (dir / "gone").string() + "\r\nH3=" + d + "\r\n");
    Vari.PathToExe = dir.string();
    main_->ReadIniFile();
    EXPECT_EQ(main_->HistoryList, (QStringList{QString::fromStdString(a), QString::fromStdString(d)}));
    QStringList captions;
    for (QAction *act : main_->MRUD->actions())
        captions << act->text();
    EXPECT_EQ(captions, (QStringList{QString::fromStdString("&1 " + a), QString::fromStdString("&2 " + d)}));
}
