// The SensInv2D, Res2dMod and Geosoft commands of the main window: their
// save dialogs, what they put back into the windows, their actions, and
// the written files opened again through Load > Open.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QInputDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include "datamodel/Derive.h"
#include "datamodel/IPwindows.h"
#include "datamodel/SyscalRecords.h"
#include "export/ui/Res2dInvCommands.h"
#include "export/ui/SensGeosoftCommands.h"
#include "import/Readers.h"
#include "mainwindow/Main.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "support/main_ui.h"
#include "support/synthetic.h"

namespace {

// Records every save dialog asked for.
class DialogPrompter : public ScriptedPrompter
{
public:
    // Each chooseFile call is recorded before deferring to ScriptedPrompter's queued answer, so
    // the title, filter and initial name can be checked even when the answer is Cancel.
    struct Asked { std::string title, filter, initial; bool save; };
    std::vector<Asked> asked;
    std::optional<std::string> chooseFile(const std::string &title, const std::string &filter, bool save,
                                          const std::string &initial) override
    {
        asked.push_back({title, filter, initial, save});
        return ScriptedPrompter::chooseFile(title, filter, save, initial);
    }
};

// The window and its commands sit over three Wenner readings with Vdata 12.5 n and Idata 250. They
// use the configuration title "LINE7", which suggests "_LINE7" for SensInv2D, and the open file
// /field/line7.amp, from which the Geosoft name is derived.
class SensGeosoftCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        resetIPwindows();
        // The template is written into that folder before the window is built and any command
        // runs.
        Vari.PathToExe = dir.path().toStdString(); // the template header the Geosoft reader loads
        syscal::writeTemplate(file("tolvane.bin"));
        scope_ = std::make_unique<PrompterScope>(&sp);
        w = std::make_unique<TMain>();
        // The open dispatcher is started so that aOpen can pick a reader by filter index in the
        // round-trip test.
        w->InitOpenDispatcher();
        connectSensGeosoftCommands(*w);
        ASSERT_TRUE(synth::loadMeasured({synth::q4(0, 15, 5, 10, 100), synth::q4(5, 20, 10, 15, 110),
                                         synth::q4(10, 25, 15, 20, 120)},
                                        3.5f));
        // Readings are indexed from 1 to Ndata.
        for (long n = 1; n <= Vari.Ndata; ++n) {
            Vari.Data[n].Vdata = 12.5f * static_cast<float>(n);
            Vari.Data[n].Idata = 250;
        }
        Vari.Config.titre.set("LINE7");
        Vari.FileName = "/field/line7.amp";
        w->OpenFileName = QStringLiteral("/field/line7.amp");
    }
    void TearDown() override
    {
        // One test installs its own capturing Res2dInv asker, so it is unset here for every test.
        setRes2dInvSaveAsker({});
        w.reset();
        scope_.reset();
        Vari.reset();
        resetIPwindows();
    }
    std::string file(const char *n) const { return dir.filePath(QString::fromLatin1(n)).toStdString(); }
    // answer queues a path and cancel queues nullopt; chooseFile uses them in the order they were
    // queued, one per dialog.
    void answer(const char *n) { sp.files.push_back(file(n)); }
    void cancel() { sp.files.push_back(std::nullopt); }

    QTemporaryDir dir;
    DialogPrompter sp;
    std::unique_ptr<PrompterScope> scope_;
    std::unique_ptr<TMain> w;
};

} // namespace

// The first call gets Cancel and writes nothing; the second writes set.gem, set.sen and set.imp.
// Electrodes 0..25 m make six .gem lines, and the three Wenner readings make three .sen lines
// (numbers 1..6 from the sorted positions).
TEST_F(SensGeosoftCommandsTest, SensInv2DSetUnderTheChosenName)
{
    cancel();
    sensInv2dSaveAction(*w);
    answer("set"); // no extension: ".gem" is added
    sensInv2dSaveAction(*w);
    ASSERT_EQ(sp.asked.size(), 2u);
    for (const auto &a : sp.asked) {
        EXPECT_EQ(a.title, "Output for SensInv2D");
        EXPECT_EQ(a.filter, "SensInv2d (*.gem)");
        EXPECT_EQ(a.initial, "_LINE7");
        EXPECT_TRUE(a.save);
    }
    EXPECT_EQ(textfile::readLines(file("set.gem")).size(), 6u);
    EXPECT_EQ(textfile::readLines(file("set.sen")),
              (std::vector<std::string>{"4 1 -4 2 3", "4 2 -5 3 4", "4 3 -6 4 5"}));
    EXPECT_EQ(textfile::readLines(file("set.imp")).size(), 3u);
    EXPECT_TRUE(sp.texts().empty());
}

// 376 lines = title + 5 header lines + 72 arrays of 5 lines + 4 + 6 closing lines. The title joins
// the comment lines with a blank, and the dialog has no initial name.
TEST_F(SensGeosoftCommandsTest, Res2dModTemplateTakesTheCommentLines)
{
    ui<QPlainTextEdit>(*w, "Memo1")->setPlainText(QStringLiteral("Model\nsecond line"));
    answer("t");
    res2dModSaveAction(*w);
    ASSERT_EQ(sp.asked.size(), 1u);
    EXPECT_EQ(sp.asked[0].title, "TXT format for Res2dMod");
    EXPECT_EQ(sp.asked[0].initial, "");
    const auto lines = textfile::readLines(file("t.txt"));
    ASSERT_EQ(lines.size(), 376u);
    EXPECT_EQ(lines[0], "Res2Dmod (txt). Model second line");
}

// Unlike Res2dInv, Cancel here leaves the shift, the edit and the comment as they were. Only a
// written file applies the shift and fills the comment.
TEST_F(SensGeosoftCommandsTest, GeosoftShiftAndCommentOnlyWhenAFileIsWritten)
{
    ui<QPlainTextEdit>(*w, "Memo1")->setPlainText(QString());
    Vari.ShiftX = 2;
    ui<QLineEdit>(*w, "ShiftE")->setText(QStringLiteral("2"));
    Vari.ShiftX = 2;
    cancel();
    geosoftSaveAction(*w);
    ASSERT_EQ(sp.asked.size(), 1u);
    EXPECT_EQ(sp.asked[0].title, "Output for GEOSOFT");
    EXPECT_EQ(sp.asked[0].filter, "GEOSOFT (*.dat)");
    // "gs" is put before the open file's base name, in its folder.
    EXPECT_EQ(sp.asked[0].initial, "/field/gsline7.dat");
    // Cancel: nothing changes.
    EXPECT_EQ(Vari.ShiftX, 2.0f);
    EXPECT_EQ(ui<QLineEdit>(*w, "ShiftE")->text(), QStringLiteral("2"));
    EXPECT_EQ(ui<QPlainTextEdit>(*w, "Memo1")->toPlainText(), QString());

    answer("gs");
    geosoftSaveAction(*w);
    EXPECT_EQ(Vari.ShiftX, 0.0f);
    EXPECT_EQ(ui<QLineEdit>(*w, "ShiftE")->text(), QStringLiteral("0"));
    EXPECT_FLOAT_EQ(Vari.El_All[1], 2);
    EXPECT_EQ(ui<QPlainTextEdit>(*w, "Memo1")->toPlainText(), QStringLiteral("/field/line7.amp"));
    const auto lines = textfile::readLines(file("gs.dat"));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "/field/line7.amp");
    EXPECT_EQ(lines[1], "LINE:L0N ARRAY:DPDP DIPOLE:5 UNITS:M");
    // The first reading, A 0 B 15 M 5 N 10, shifted by 2 gives 2 17 7 12. It is followed by V 12.5
    // and the current 250 written as 0.25.
    EXPECT_EQ(lines[3], "2 17 7 12 12.5 0.25");
}

// A file opened from a folder with a non-ASCII name: the save dialog is
// offered the file system's own path, the comment line gets its Latin-1 text.
TEST_F(SensGeosoftCommandsTest, GeosoftOfAFileInANonAsciiFolder)
{
    ui<QPlainTextEdit>(*w, "Memo1")->setPlainText(QString());
    w->OpenFileName = QString::fromUtf8("/field/M\u00e4rz/line7.amp");
    answer("gs");
    geosoftSaveAction(*w);
    ASSERT_EQ(sp.asked.size(), 1u);
    // The dialog gets the UTF-8 path, while the file's comment line holds the same text as the
    // Latin-1 byte E4 for the a-umlaut.
    EXPECT_EQ(sp.asked[0].initial, "/field/M\xc3\xa4rz/gsline7.dat");
    const auto lines = textfile::readLines(file("gs.dat"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "/field/M\xe4rz/line7.amp");
    EXPECT_EQ(ui<QPlainTextEdit>(*w, "Memo1")->toPlainText(), QString::fromUtf8("/field/M\u00e4rz/line7.amp"));
}

// OK and Cancel are interleaved across commands. The Res2dInv save goes through its own asker
// (both Cancel) and never reaches the prompter, so sp.asked holds only the other five dialogs,
// each with its own title and filter.
TEST_F(SensGeosoftCommandsTest, EveryCommandAsksWithItsOwnDialogAfterOKAndCancel)
{
    std::vector<std::string> res2dTitles;
    setRes2dInvSaveAsker([&](MainLink &, const std::string &title, const std::string &filter, const std::string &suffix,
                             const std::string &) -> std::optional<std::string> {
        res2dTitles.push_back(title + "|" + filter + "|" + suffix);
        return std::nullopt;
    });
    answer("a");
    sensInv2dSaveAction(*w);
    cancel();
    geosoftSaveAction(*w);
    answer("b");
    res2dModSaveAction(*w);
    res2dinvSaveAction(*w, tRes2dMode::Usual);
    cancel();
    sensInv2dSaveAction(*w);
    answer("c");
    geosoftSaveAction(*w);
    res2dinvSaveAction(*w, tRes2dMode::Usual);
    std::vector<std::string> titles;
    for (const auto &a : sp.asked)
        titles.push_back(a.title + "|" + a.filter);
    EXPECT_EQ(titles, (std::vector<std::string>{"Output for SensInv2D|SensInv2d (*.gem)",
                                                "Output for GEOSOFT|GEOSOFT (*.dat)",
                                                "TXT format for Res2dMod|TXT (*.txt)",
                                                "Output for SensInv2D|SensInv2d (*.gem)",
                                                "Output for GEOSOFT|GEOSOFT (*.dat)"}));
    EXPECT_EQ(res2dTitles, (std::vector<std::string>(2, "Usual Res2dInv format|Res2Dinv files (*.dat)|dat")));
    // Only the answered dialogs wrote files, each with its format's extension added: a.gem, b.txt
    // and c.dat.
    EXPECT_TRUE(textfile::fileExists(file("a.gem")));
    EXPECT_TRUE(textfile::fileExists(file("b.txt")));
    EXPECT_TRUE(textfile::fileExists(file("c.dat")));
}

// EnableCommands is rerun for each Status. Geosoft is enabled for 3.5 and 3 but not for 5 or 2,
// and SensInv2D whenever Status > 2.
TEST_F(SensGeosoftCommandsTest, ActionsHintsAndEnabling)
{
    EXPECT_EQ(w->aSens->statusTip(), "Output for SensInv2D");
    EXPECT_EQ(w->aSens->toolTip(), "Output for SensInv2D");
    EXPECT_EQ(w->aGeoSoft->statusTip(), "Save data in GEOSOFT format");
    for (QAction *a : {w->aSens, w->aGeoSoft, w->Res2dmod1})
        EXPECT_TRUE(TMain::isAvailable(a)) << a->text().toStdString();
    // GEOSOFT: data with voltage and current, Syscal binary data (3) too.
    const struct { float status; bool geosoft; } cases[] = {{3.5f, true}, {3, true}, {5, false}, {2, false}};
    for (const auto &c : cases) {
        Vari.Status = c.status;
        w->EnableCommands();
        EXPECT_EQ(w->aGeoSoft->isEnabled(), c.geosoft) << c.status;
        EXPECT_EQ(w->aSens->isEnabled(), c.status > 2) << c.status;
    }
    Vari.Status = 3.5f;
    w->EnableCommands();
    // Each trigger uses the next queued name: x for SensInv2D (checked via x.imp), y for Geosoft,
    // z for Res2dMod.
    answer("x");
    w->aSens->trigger();
    answer("y");
    w->aGeoSoft->trigger();
    answer("z");
    w->Res2dmod1->trigger();
    EXPECT_EQ(sp.asked.size(), 3u);
    EXPECT_TRUE(textfile::fileExists(file("x.imp")));
    EXPECT_TRUE(textfile::fileExists(file("y.dat")));
    EXPECT_TRUE(textfile::fileExists(file("z.txt")));
}

// A round trip: both written files are opened again through aOpen and compared with the readings
// kept in `before`.
TEST_F(SensGeosoftCommandsTest, WrittenFilesOpenAgainThroughLoadOpen)
{
    ui<QPlainTextEdit>(*w, "Memo1")->setPlainText(QStringLiteral("Profile 7"));
    answer("set");
    w->aSens->trigger();
    answer("gsline7");
    w->aGeoSoft->trigger();
    const tData before = Vari.Data;

    // The open dialog is replaced by a runner that sets the file list, the file name and the
    // filter index, which chooses the reader.
    auto open = [&](const std::string &name, int index) {
        w->OpenDialogRunner = [this, name, index] {
            w->OpenFiles = QStringList{QString::fromStdString(name)};
            w->OpenFileName = w->OpenFiles.first();
            w->OpenFilterIndex = index;
            return true;
        };
        w->aOpen->trigger();
    };
    open(file("set.imp"), iSens2DInv);
    EXPECT_TRUE(sp.texts().empty()) << sp.last();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Read SensInv2D format"));
    ASSERT_EQ(Vari.Ndata, 3);
    EXPECT_EQ(Vari.Status, 5.0f);
    ASSERT_EQ(ui<QListWidget>(*w, "ListBox")->count(), 1);
    EXPECT_TRUE(ui<QListWidget>(*w, "ListBox")->item(0)->text().startsWith(QStringLiteral("set.imp - ")));
    EXPECT_EQ(ui<QPlainTextEdit>(*w, "Memo1")->toPlainText(), QString::fromStdString(file("set.imp")));
    for (long n = 1; n <= 3; ++n) {
        EXPECT_FLOAT_EQ(Vari.Data[n].xA, before[n].xA) << n;
        EXPECT_FLOAT_EQ(Vari.Data[n].xN, before[n].xN) << n;
        // The .imp stores rounded resistances (e.g. 3.1831), so Rho_A comes back only within a
        // relative 5e-5.
        EXPECT_NEAR(Vari.Data[n].Rho_A, before[n].Rho_A, 5e-5 * before[n].Rho_A) << n;
    }

    open(file("gsline7.dat"), iDataGeosoft);
    EXPECT_TRUE(sp.texts().empty()) << sp.last();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Read Geosoft IP data"));
    ASSERT_EQ(Vari.Ndata, 3);
    EXPECT_EQ(Vari.Status, 3.5f);
    // The Geosoft file's first line was the "Profile 7" comment, and reading it puts that line
    // back into the comment box.
    EXPECT_EQ(ui<QPlainTextEdit>(*w, "Memo1")->toPlainText(), QStringLiteral("Profile 7"));
    EXPECT_TRUE(w->aGeoSoft->isEnabled());
    for (long n = 1; n <= 3; ++n) {
        EXPECT_FLOAT_EQ(Vari.Data[n].Vdata, before[n].Vdata) << n;
        EXPECT_FLOAT_EQ(Vari.Data[n].Idata, before[n].Idata) << n;
    }

    // The grab is always checked for size; it is saved as a PNG only when TOLVANE_SCREENSHOT_DIR
    // is set.
    w->resize(1000, 560);
    w->show();
    QApplication::processEvents();
    const QImage img = w->grab().toImage();
    EXPECT_EQ(img.size(), w->size());
    const QByteArray shots = qgetenv("TOLVANE_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        img.save(QDir(QString::fromLocal8Bit(shots)).filePath("geosoft_open.png"));
}

TEST_F(SensGeosoftCommandsTest, GeosoftLineNameFromTheOptionsMenu)
{
    // "GEOSOFT LINE": the input box's answer, cut to 60 characters, names
    // the first block; Cancel keeps the name.
    auto answerBox = [](const QString &text, bool ok) {
        // The zero-delay timer fires inside the input dialog's own event loop. It finds the
        // visible QInputDialog, checks its title and label, and accepts or rejects it.
        QTimer::singleShot(0, [text, ok] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QInputDialog *>(top); d && d->isVisible()) {
                    EXPECT_EQ(d->windowTitle(), QStringLiteral("GEOSOFT output"));
                    EXPECT_EQ(d->labelText(), QStringLiteral("Line:"));
                    d->setTextValue(text);
                    ok ? d->accept() : d->reject();
                }
        });
    };
    // 70 characters are accepted, but GSline keeps only the first 60.
    answerBox(QString(70, QLatin1Char('L')), true);
    w->GEOSOFTLINE1->trigger();
    EXPECT_EQ(Vari.GSline, std::string(60, 'L'));
    answerBox(QStringLiteral("L7N"), true);
    w->GEOSOFTLINE1->trigger();
    // The rejected "other" leaves the earlier "L7N" in place, and it then names the LINE field of
    // the written file.
    answerBox(QStringLiteral("other"), false);
    w->GEOSOFTLINE1->trigger();
    EXPECT_EQ(Vari.GSline, "L7N");
    answer("line");
    geosoftSaveAction(*w);
    EXPECT_EQ(textfile::readLines(file("line.dat"))[1], "LINE:L7N ARRAY:DPDP DIPOLE:5 UNITS:M");
}
