// Start-up and settings file of the main window (tolvane.ini: defaults,
// values read back, the order of the keys written, read-only files), and
// the open dispatcher run on small Syscal files: open, append, a failed
// append, Cancel, a missing reader, and the recent folders.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileDevice>
#include <QLabel>
#include <QListWidget>
#include <QMenu>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/IPwindows.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "mainwindow/Main.h"
#include "platform/BinaryIO.h"
#include "platform/IniFile.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "support/main_ui.h"
#include "support/syscal_files.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using synth::syscalBytes;
using synth::syscalQuad;

// Three quadrupoles are written into every Syscal file here, so one open gives Ndata 3, one append
// makes it 6 and two appends make it 9.
const std::vector<tDispositif> kQuads = {syscalQuad(1, 4, 2, 3, 31.4f), syscalQuad(2, 5, 3, 4, 31.4f),
                                         syscalQuad(1, 6, 3, 4, 120.f)};

// Each test gets fresh globals, a temporary folder that stands as the program folder (so
// tolvane.ini lives there), a main window with its open dispatcher ready, and a scripted prompter
// that records messages instead of showing them.
class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Vari and IPOptions are globals shared by every test, so they are reset before the window
        // is built to keep one test's settings out of the next test's defaults.
        Vari.reset();
        IPOptions = tIPOptions();
        dir_ = TempFolder("tolvane_startup_");
        // ini() and the default dialog folder both come from PathToExe, which here is the
        // temporary folder.
        Vari.PathToExe = dir_.string();
        main_ = std::make_unique<TMain>();
        // OpenBtnClick needs the dispatcher, which is set up once here for every test.
        main_->InitOpenDispatcher();
        // From here on, messages and answers go through sp; TearDown drops this scope before the
        // window, the reverse of the order here.
        scope_ = std::make_unique<PrompterScope>(&sp);
    }
    void TearDown() override
    {
        scope_.reset();
        main_.reset();
        // Clearing the globals again leaves no loaded data behind for the next test.
        Vari.reset();
    }

    std::string ini() const { return (dir_ / "tolvane.ini").string(); }
    void writeIni(const std::string &text) { textfile::writeAll(ini(), text); }
    // The bytes are written under a path relative to the temporary folder, and any missing folders
    // are made first (for example "site1/line1.001" creates site1); the full path is returned for
    // choose().
    std::string file(const std::string &rel, const std::vector<std::uint8_t> &bytes)
    {
        fs::path p = dir_ / rel;
        fs::create_directories(p.parent_path());
        BinaryWriter w;
        w.bytes(bytes.data(), bytes.size());
        w.save(p.string());
        return p.string();
    }
    // The next dialog answers with these files and filter index.
    void choose(std::vector<std::string> files, int index)
    {
        // Stands in for the real dialog. It fills OpenFiles, OpenFileName (the first file, or
        // empty) and OpenFilterIndex as an accepted dialog would, and returns false for an empty
        // list, which is how Cancel is played.
        main_->OpenDialogRunner = [this, files, index] {
            main_->OpenFiles.clear();
            for (const auto &f : files)
                main_->OpenFiles << QString::fromStdString(f);
            main_->OpenFileName = main_->OpenFiles.value(0);
            main_->OpenFilterIndex = index;
            return !files.empty();
        };
    }
    QStringList listItems() const
    {
        QStringList out;
        // ui<> looks the list widget up by its object name on each call.
        for (int i = 0; i < ui<QListWidget>(*main_, "ListBox")->count(); ++i)
            out << ui<QListWidget>(*main_, "ListBox")->item(i)->text();
        return out;
    }
    QStringList menuCaptions(QMenu *m) const
    {
        QStringList out;
        for (QAction *a : m->actions())
            out << a->text();
        return out;
    }

    TempFolder dir_;
    std::unique_ptr<TMain> main_;
    ScriptedPrompter sp;
    std::unique_ptr<PrompterScope> scope_;
};

TEST_F(StartupTest, NoSettingsFileGivesTheDefaults)
{
    // No tolvane.ini exists in the folder, so every value below is a default and no message is
    // recorded.
    main_->ReadIniFile();
    TMain &m = *main_;
    // With nothing stored, the dialog folder falls back to PathToExe.
    EXPECT_EQ(m.OpenInitialDir.toStdString(), dir_.string());
    EXPECT_EQ(m.OpenFilterIndex, 0);
    EXPECT_EQ(Vari.Options.Min_IP, -100.0f);
    EXPECT_EQ(Vari.Options.Max_IP, 100.0f);
    EXPECT_EQ(Vari.Options.Min_Ro, 0.0f);
    EXPECT_EQ(Vari.Options.Max_Ro, 1e6f);
    EXPECT_TRUE(m.PD_MN->isChecked());
    EXPECT_TRUE(m.Poledipolefromassym1->isChecked());
    EXPECT_TRUE(m.aKsp1->isChecked());
    EXPECT_EQ(Vari.Options.Ksp, 1);
    EXPECT_EQ(Vari.GSline, "L0N");
    EXPECT_TRUE(m.HistoryList.isEmpty());
    // An empty history leaves the recent-folders menu disabled.
    EXPECT_FALSE(m.MRUD->isEnabled());
    EXPECT_EQ(Vari.KeyTopo, 2);
    EXPECT_TRUE(m.TopoKey2->isChecked());
    EXPECT_TRUE(m.msec1->isChecked());
    EXPECT_EQ(m.SegmLengthIndex, 0);
    EXPECT_EQ(m.SegmLength, 16);
    EXPECT_TRUE(sp.shown.empty());
}

TEST_F(StartupTest, StoredValuesAreTakenAndWrittenBackInOrder)
{
    // The lines end in CRLF. The [Median] section belongs to no key read here and must still be in
    // the file after the save.
    std::string text = "[Median]\r\nWidth=5\r\n[OpenDialog]\r\nInitialDir=/data/survey\r\nFilterIdex=2\r\nRes2dInvExt=.txt\r\n"
                       "[IP]\r\nMin_IP=-20\r\nMax_IP=80\r\n[Ro]\r\nMin_Ro=1500\r\nMax_Ro=5000\r\n"
                       "[Options]\r\nModel_refinement=0\r\nSave_decay=1\r\nDatapoints_On_Off=0\r\nPoleDipole=1\r\n"
                       "Assym=3\r\nInterpolation=100\r\n[HistoryList]\r\nHistoryCount=8\r\n";
    // Each H entry names a folder that is actually created, because entries that are not folders
    // are left out.
    for (int i = 0; i < 8; ++i) {   // recent folders that are there
        fs::create_directories(dir_ / ("f" + std::to_string(i)));
        text += "H" + std::to_string(i) + "=" + (dir_ / ("f" + std::to_string(i))).string() + "\r\n";
    }
    text += "[Geosoft]\r\nLine=L12\r\n[Res2dInv]\r\nKeyTopo=1\r\nIPcaption=ms\r\n[MultiNode]\r\nIndex=4\r\n"
            "[IPProOptions]\r\nTimeIndex=3\r\nTypeIndex=1\r\n";
    writeIni(text);
    main_->ReadIniFile();
    TMain &m = *main_;
    EXPECT_EQ(m.OpenInitialDir, QStringLiteral("/data/survey"));
    EXPECT_EQ(m.OpenFilterIndex, 2);
    EXPECT_EQ(Vari.Res2dInvExt, ".txt");
    // A stored Res2dInvExt of ".txt" changes both the Res2dInv open filter text and the save
    // filter.
    EXPECT_TRUE(m.OpenFilterTexts()[3].startsWith(QStringLiteral("Res2dInv format (*.txt *.inv)")));
    EXPECT_EQ(m.Res2dSaveFilter, QStringLiteral("Res2dinv (*.txt)|*.txt"));
    // Min_Ro is stored at a thousand times its value: 1500 in the file gives 1.5, while Min_IP is
    // taken as it stands.
    EXPECT_FLOAT_EQ(Vari.Options.Min_Ro, 1.5f);
    EXPECT_EQ(Vari.Options.Min_IP, -20.0f);
    EXPECT_FALSE(m.Modelrefinement1->isChecked());
    EXPECT_TRUE(m.RemoveIPdecay1->isChecked());
    EXPECT_FALSE(m.DatapointsOnOff1->isChecked());
    // PoleDipole=1 selects PD_Center, Assym=3 gives ForcePD1 with KeyNW and without KeyGradient,
    // and Interpolation=100 selects aKsp100 with Ksp 100.
    EXPECT_TRUE(m.PD_Center->isChecked());
    EXPECT_TRUE(m.ForcePD1->isChecked());
    EXPECT_TRUE(Vari.KeyNW);
    EXPECT_FALSE(Vari.KeyGradient);
    EXPECT_TRUE(m.aKsp100->isChecked());
    EXPECT_FALSE(m.aKsp1->isChecked());
    EXPECT_EQ(Vari.Options.Ksp, 100);
    // Eight stored folders: the first seven are offered, the eighth dropped.
    EXPECT_EQ(m.HistoryList.size(), 7);
    EXPECT_EQ(menuCaptions(m.MRUD).size(), 7);
    // Menu captions carry an accelerator number, "&1 ", before the folder path.
    EXPECT_EQ(menuCaptions(m.MRUD).first(), QString::fromStdString("&1 " + (dir_ / "f0").string()));
    EXPECT_TRUE(m.MRUD->isEnabled());
    EXPECT_EQ(Vari.GSline, "L12");
    EXPECT_TRUE(m.TopoKey1->isChecked());
    EXPECT_TRUE(m.mVV1->isChecked());
    EXPECT_EQ(m.mVV1->text(), QStringLiteral("ms"));
    // MultiNode Index=4 becomes SegmLengthIndex 4.
    EXPECT_EQ(m.SegmLengthIndex, 4);
    EXPECT_EQ(m.SegmLength, 0);   // "Off"
    EXPECT_EQ(IPOptions.TimeIndex, 3);
    EXPECT_EQ(IPOptions.TypeIndex, 1);

    // With the same factor of a thousand, 0.0004 becomes 0.4 and is stored as the integer 0.
    Vari.Options.Min_Ro = 0.0004f;   // written as 0
    Vari.Options.Max_IP = 82.5f;     // halves to the even neighbour
    // IniFile then reads the saved file back so the order of keys within each section can be
    // compared.
    main_->SaveIniFile();
    IniFile back(ini());
    // Keys in the order they are written. Only seven folders were kept, so HistoryCount is 7 and
    // H7 is gone; [Median] and [IPProOptions] are not in this list but are checked as values
    // below.
    const std::vector<std::pair<std::string, std::vector<std::string>>> order = {
        {"Version", {"nVersion"}},
        {"OpenDialog", {"InitialDir", "FilterIdex", "Res2dInvExt"}},
        {"IP", {"Min_IP", "Max_IP"}},
        {"Ro", {"Min_Ro", "Max_Ro"}},
        {"Options", {"Model_refinement", "Save_decay", "Datapoints_On_Off", "PoleDipole", "Assym", "Interpolation"}},
        {"HistoryList", {"HistoryCount", "H0", "H1", "H2", "H3", "H4", "H5", "H6"}},
        {"Geosoft", {"Line"}},
        {"Res2dInv", {"KeyTopo", "IPcaption"}},
        {"MultiNode", {"Index"}},
    };
    // keys() is compared as a whole sequence, so a missing key, an extra key and a swapped key all
    // fail; the section name is printed with the failure.
    for (const auto &[section, keys] : order)
        EXPECT_EQ(back.keys(section), keys) << section;
    const std::string t = back.text();
    EXPECT_LT(t.find("[HistoryList]"), t.find("[Geosoft]"));
    // The main window's sections come first; other windows' sections stay.
    EXPECT_LT(t.find("[MultiNode]"), t.find("[Median]"));
    EXPECT_EQ(back.readString("Median", "Width", ""), "5");
    EXPECT_LT(t.find("[Geosoft]"), t.find("[Res2dInv]"));
    // A [Version] section is written even though the file read had none.
    EXPECT_EQ(back.readString("Version", "nVersion", ""), "5");
    EXPECT_EQ(back.readString("Ro", "Min_Ro", ""), "0");
    EXPECT_EQ(back.readString("IP", "Max_IP", ""), "82");
    EXPECT_EQ(back.readString("Options", "PoleDipole", ""), "1");
    EXPECT_EQ(back.readString("Options", "Assym", ""), "3");
    EXPECT_EQ(back.readString("Options", "Save_decay", ""), "1");
    EXPECT_EQ(back.readString("Res2dInv", "IPcaption", ""), "ms");
    EXPECT_EQ(back.readString("HistoryList", "HistoryCount", ""), "7");
    EXPECT_EQ(back.readString("OpenDialog", "Res2dInvExt", ""), ".txt");
    EXPECT_EQ(back.readString("IPProOptions", "TimeIndex", ""), "3");
}

TEST_F(StartupTest, ValuesOutOfRangeFallBackWithoutFailing)
{
    // Each key holds something unusable: text where a number belongs, a number too large, a
    // negative count or index, an extension with wildcard characters, or an index past the last
    // item.
    writeIni("[OpenDialog]\r\nFilterIdex=99\r\nRes2dInvExt=*;x\r\n[IP]\r\nMin_IP=abc\r\nMax_IP=99999999999\r\n"
             "[Options]\r\nPoleDipole=-1\r\nAssym=70000\r\nInterpolation=300\r\nDatapoints_On_Off=yes\r\n"
             "[HistoryList]\r\nHistoryCount=-5\r\n[Res2dInv]\r\nKeyTopo=7\r\nIPcaption=&mV/V\r\n"
             "[MultiNode]\r\nIndex=9\r\n[IPProOptions]\r\nTimeIndex=99\r\nTypeIndex=-3\r\n");
    main_->ReadIniFile();
    TMain &m = *main_;
    EXPECT_EQ(m.OpenFilterIndex, 0);
    // "*;x" is refused as an extension, and ".dat" is kept.
    EXPECT_EQ(Vari.Res2dInvExt, ".dat");
    EXPECT_EQ(Vari.Options.Min_IP, -100.0f);
    EXPECT_EQ(Vari.Options.Max_IP, 100.0f);
    EXPECT_TRUE(m.PD_MN->isChecked());
    EXPECT_TRUE(m.Poledipolefromassym1->isChecked());
    EXPECT_TRUE(m.aKsp1->isChecked());
    EXPECT_EQ(Vari.Options.Ksp, 1);
    EXPECT_TRUE(m.DatapointsOnOff1->isChecked());
    EXPECT_TRUE(m.HistoryList.isEmpty());
    EXPECT_EQ(Vari.KeyTopo, 2);
    EXPECT_TRUE(m.mVV1->isChecked());
    EXPECT_EQ(m.mVV1->text(), QStringLiteral("mV/V"));
    EXPECT_EQ(m.SegmLengthIndex, 0);
    EXPECT_EQ(m.SegmLength, 16);
    // The out-of-range TimeIndex of 99 and TypeIndex of -3 end as 2 and 0.
    EXPECT_EQ(IPOptions.TimeIndex, 2);
    EXPECT_EQ(IPOptions.TypeIndex, 0);
}

TEST_F(StartupTest, ReadOnlyAtStartIsClearedReadOnlyDuringTheRunIsNotWritten)
{
    writeIni("[Geosoft]\r\nLine=L5\r\n");
    // Leaving only owner_read removes write permission before the read.
    fs::permissions(ini(), fs::perms::owner_read);
    main_->ReadIniFile();
    EXPECT_EQ(Vari.GSline, "L5");
    // Reading the file gives write permission back.
    EXPECT_NE(fs::status(ini()).permissions() & fs::perms::owner_write, fs::perms::none);

    const std::string before = textfile::readAll(ini());
    // Removing write permission after the read plays a file made read-only while the program runs.
    fs::permissions(ini(), fs::perms::owner_write, fs::perm_options::remove);
    main_->SaveIniFile();
    // The message is compared word for word, and the file must keep its bytes from before the
    // save.
    EXPECT_EQ(sp.texts(), std::vector<std::string>{ini() + " is Read-Only file"});
    EXPECT_EQ(textfile::readAll(ini()), before);
}

TEST_F(StartupTest, OpenAndAppendSyscalFilesFillTheListAndTheRecentFolders)
{
    // The same bytes are written into two different folders, so each open records its own folder
    // in the history.
    const std::string a = file("site1/line1.001", syscalBytes(6, kQuads, true));
    const std::string b = file("site2/line2.002", syscalBytes(6, kQuads, true));
    // Filter index 1 selects the Syscal reader in every open of this file.
    choose({a}, 1);
    main_->OpenBtnClick(main_->aOpen);
    // A Syscal data open leaves Status at 3; if it does not, the recorded messages are printed.
    ASSERT_EQ(Vari.Status, 3.0f) << ::testing::PrintToString(sp.texts());
    EXPECT_EQ(Vari.Ndata, 3);
    // A row shows the file name, " - ", then its folder with a trailing "/".
    EXPECT_EQ(listItems(), QStringList{QString::fromStdString("line1.001 - " + (dir_ / "site1").string() + "/")});
    EXPECT_EQ(main_->windowTitle(), QStringLiteral("Convert from Electre format"));
    EXPECT_EQ(main_->HistoryList.first().toStdString(), (dir_ / "site1").string());
    EXPECT_EQ(main_->OpenInitialDir.toStdString(), (dir_ / "site1").string());
    // After one open, the only history entry is the current folder, so there is no other folder to
    // offer and the menu stays disabled.
    EXPECT_FALSE(main_->MRUD->isEnabled());
    EXPECT_TRUE(ui<QLabel>(*main_, "ProfP")->isVisibleTo(main_.get()));

    choose({b}, 1);
    main_->OpenBtnClick(main_->aAdd);
    ASSERT_EQ(Vari.nFiles, 2);
    EXPECT_EQ(Vari.Ndata, 6);
    // Readings are numbered from 1 across files, so the second file's first reading follows the
    // first file's three: 3 + 1 = 4.
    EXPECT_EQ(Vari.DataList[2].nData1, 4);
    EXPECT_EQ(listItems().size(), 2);
    EXPECT_TRUE(listItems()[1].startsWith(QStringLiteral("line2.002 - ")));
    // The appended row becomes the current one, and IndexList follows it as the 0-based row 1.
    EXPECT_EQ(ui<QListWidget>(*main_, "ListBox")->currentRow(), 1);
    EXPECT_EQ(Vari.IndexList, 1);
    // The folder of the latest file heads the list; the menus offer the others.
    EXPECT_EQ(menuCaptions(main_->MRUDPopup),
              QStringList{QString::fromStdString("&1 " + (dir_ / "site1").string())});
    EXPECT_TRUE(main_->MRUD->isEnabled());

    // An append that fails keeps what was loaded.
    const std::string bad = file("site3/bad.003", std::vector<std::uint8_t>(40, 'x'));
    choose({bad}, 1);
    // The recorded messages are cleared so that only this append's messages are compared.
    sp.clear();
    main_->OpenBtnClick(main_->aAdd);
    // The reader's message comes first, then the one that names the file that was not appended.
    EXPECT_EQ(sp.texts(), (std::vector<std::string>{"Bad input SysCal file",
                                                    "File \"" + bad + "\" cannot be read and is not appended"}));
    EXPECT_EQ(Vari.nFiles, 2);
    EXPECT_EQ(Vari.Ndata, 6);
    EXPECT_EQ(listItems().size(), 2);
    EXPECT_EQ(Vari.Status, 3.0f);

    // Cancel changes nothing; a format whose reader is missing says so.
    choose({}, 1);
    main_->OpenBtnClick(main_->aOpen);
    EXPECT_EQ(Vari.Ndata, 6);
    // (The first entry still without a reader, if any.)
    for (const tOpenEntry &e : openEntries()) {
        if (e.reader)
            continue;
        // A valid Syscal file is offered under that entry's index, so the only message can come
        // from the missing reader and not from the file.
        choose({a}, e.index);
        sp.clear();
        main_->OpenBtnClick(main_->aOpen);
        EXPECT_EQ(sp.texts(), std::vector<std::string>{readerNotAvailableText(e)});
        EXPECT_EQ(Vari.Ndata, 6);
        break;
    }
}

TEST_F(StartupTest, SyscalAppendKeepsItsGoodFilesBesideARefusedOne)
{
    const std::string a = file("site1/line1.001", syscalBytes(6, kQuads, true));
    choose({a}, 1);
    main_->OpenBtnClick(main_->aOpen);
    ASSERT_EQ(Vari.Ndata, 3) << ::testing::PrintToString(sp.texts());

    const std::string b = file("site2/line2.002", syscalBytes(6, kQuads, true));
    const std::string bad = file("site2/bad.003", std::vector<std::uint8_t>(40, 'x'));
    const std::string c = file("site2/line4.004", syscalBytes(6, kQuads, true));
    // The bad file stands between two good ones in a single choice.
    choose({b, bad, c}, 1);
    sp.clear();
    main_->OpenBtnClick(main_->aAdd);
    EXPECT_EQ(sp.texts(), (std::vector<std::string>{"Bad input SysCal file",
                                                    "File \"" + bad + "\" cannot be read and is not appended"}));
    // The first file plus b and c make three; the bad file is skipped without stopping c.
    ASSERT_EQ(Vari.nFiles, 3);
    EXPECT_EQ(Vari.Ndata, 9);
    ASSERT_EQ(listItems().size(), 3);
    EXPECT_TRUE(listItems()[1].startsWith(QStringLiteral("line2.002 - ")));
    EXPECT_TRUE(listItems()[2].startsWith(QStringLiteral("line4.004 - ")));
    // c's first reading follows three from each of the two files before it: 3 + 3 + 1 = 7.
    EXPECT_EQ(Vari.DataList[3].nData1, 7);
    EXPECT_EQ(ui<QListWidget>(*main_, "ListBox")->currentRow(), 2);
    EXPECT_EQ(Vari.Status, 3.0f);
}

TEST_F(StartupTest, TwoSequencesOpenedAtOnceMarkRepeatsAndStayWritable)
{
    // Written with the last argument false and opened with filter index 2, these files load as
    // sequences, so Status is 2 and not 3. The extension is given in both lower and upper case.
    const std::string a = file("s/one.seq", syscalBytes(6, kQuads, false));
    const std::string b = file("s/two.SEQ", syscalBytes(6, kQuads, false));
    choose({a, b}, 2);
    main_->OpenBtnClick(main_->aOpen);
    ASSERT_EQ(Vari.Status, 2.0f) << ::testing::PrintToString(sp.texts());
    ASSERT_EQ(Vari.nFiles, 2);
    EXPECT_EQ(listItems().size(), 2);
    EXPECT_FALSE(Vari.ReadOnly);
    // Both files hold the same three quadrupoles, so the second file's three are counted as
    // repeats, and Data[4], its first reading, is marked erRepeat.
    EXPECT_EQ(Vari.nDouble, 3);
    EXPECT_EQ(Vari.Data[4].er, erRepeat);
}

TEST_F(StartupTest, RecentFoldersKeepEightLatestFirstWithoutRepeats)
{
    // Folders d1..d9 that are there (an entry that is no folder is not offered).
    auto d = [&](int i) { return QString::fromStdString((dir_ / ("d" + std::to_string(i))).string()); };
    for (int i = 1; i <= 9; ++i)
        fs::create_directories(dir_ / ("d" + std::to_string(i)));
    // MakeReopenMenu is given a file path and records that file's folder.
    for (int i = 1; i <= 9; ++i)
        main_->MakeReopenMenu(d(i) + QStringLiteral("/f.seq"));
    // Nine folders were recorded, but the list keeps eight, newest first, so d1 falls out.
    EXPECT_EQ(main_->HistoryList.size(), 8);
    EXPECT_EQ(main_->HistoryList.first(), d(9));
    EXPECT_FALSE(main_->HistoryList.contains(d(1)));
    // Recording d5 again moves it to the front instead of adding a second entry.
    main_->MakeReopenMenu(d(5) + QStringLiteral("/g.001"));
    EXPECT_EQ(main_->HistoryList.first(), d(5));
    EXPECT_EQ(main_->HistoryList.count(d(5)), 1);
    // The list is d5, d9, d8, d7, d6, d4, d3, d2; the menus leave out the head, so seven remain
    // and the first is d9.
    EXPECT_EQ(menuCaptions(main_->MRUD).size(), 7);
    EXPECT_EQ(menuCaptions(main_->MRUDPopup).first(), QStringLiteral("&1 ") + d(9));

    // A recent folder opens the dialog in that folder.
    QString shownIn;
    // The runner records the folder the dialog would open in and returns false, so nothing is
    // loaded.
    main_->OpenDialogRunner = [&] {
        shownIn = main_->OpenInitialDir;
        return false;
    };
    // The second action is "&2 " followed by d8, the third entry of the list.
    main_->MRUD->actions().at(1)->trigger();
    EXPECT_EQ(shownIn, d(8));

    // A folder that has gone since is left out when the menu is built again.
    fs::remove_all(dir_ / "d8");
    // With d8 gone, the rebuilt list is d5, d9, d7, d6, d4, d3, d2: six in the menu, and d7 moves
    // up to "&2 ".
    main_->MakeReopenMenu(d(5) + QStringLiteral("/g.001"));
    EXPECT_FALSE(main_->HistoryList.contains(d(8)));
    EXPECT_EQ(menuCaptions(main_->MRUD).size(), 6);
    EXPECT_EQ(menuCaptions(main_->MRUDPopup).at(1), QStringLiteral("&2 ") + d(7));
}

} // namespace
