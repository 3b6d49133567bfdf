/*
 * Drives the section options dialog through its own widgets with gtest and QTest, then checks both
 * the widgets and the globals behind them: SectGlobals, SectControls, SecColors, nFillMax_, Pal
 * and Vari.Options. The fixture resets those globals around every test and makes a temporary
 * folder for level, colour and ini files. It routes prompts to a scripted prompter whose chosen
 * files and filter entries are set ahead and whose shown texts are read back. It also replaces the
 * colour chooser with a queue of answers that records the colour each call opened on. Each test
 * builds on a dialog created after all this is in place and, as the hosts do, shows it without
 * running its own event loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "datamodel/SectionFiles.h"
#include "datamodel/SettingsSections.h"
#include "datamodel/Vari.h"
#include "platform/IniFile.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "support/pictures.h"
#include "support/temp_dir.h"
#include "views/Map2.h"
#include "views/SectionOptions.h"
#include "views/ui/SectionOptionDlg.h"

namespace {

namespace fs = std::filesystem;

// Fixture owning the dialog and its doubles; the dialog member is declared last, so it is
// destroyed before the prompter scope and prompter it may use.
class SectionOptionDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Globals are cleared before each test, so colour counts, ranges or option flags set by an
        // earlier test cannot change the start state checked here.
        Vari.reset();
        resetSectionOptions();
        ResetColorScale();
        // Every file a test writes or chooses lives under this folder and is reached through
        // path().
        dir_ = TempFolder("tolvane_sectopt_");
        // The scope is kept for the whole test so file choosers and messages reach sp; its files,
        // filterEntries, choosers and texts are set and read by the tests.
        scope_ = std::make_unique<PrompterScope>(&sp);
        // Each call records the colour it was opened on, then takes the next queued answer; an
        // empty queue or a nullopt entry acts as a cancelled colour dialog, as in the four answers
        // queued in GradientColoursFromTheButtons.
        TSectionOptionDlg::setColorChooser([this](std::int32_t initial) -> std::optional<std::int32_t> {
            offered.push_back(initial);
            if (colors.empty())
                return std::nullopt;
            auto c = colors.front();
            colors.pop_front();
            return c;
        });
        // Built last, so its constructor sees the reset globals and the installed chooser.
        dlg = std::make_unique<TSectionOptionDlg>();
    }
    void TearDown() override
    {
        // The dialog goes first because destroying it puts the default settings section back,
        // before the choosers are cleared and the globals reset once more.
        dlg.reset();
        TSectionOptionDlg::setColorChooser({});
        TSectionOptionDlg::setFontChooser({});
        scope_.reset();
        Vari.reset();
        resetSectionOptions();
        ResetColorScale();
    }

    std::string path(const std::string &name) const { return (dir_ / name).string(); }
    // Shown as the hosts show it, but without its own event loop.
    void open()
    {
        // processEvents lets the show event run, which is when the dialog loads the scale into its
        // controls (the colour count reads 11 only after this).
        dlg->show();
        QApplication::processEvents();
    }
    // Types into an edit as the user does (every key an edit).
    static void type(QLineEdit *e, const char *text)
    {
        // Selecting all and deleting empties the edit first, so the typed text replaces the old
        // value instead of being added to it.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        // keyClicks sends one key per character, so the edit's change handlers run on every key
        // just as for a user.
        QTest::keyClicks(e, QString::fromLatin1(text));
    }

    TempFolder dir_;
    ScriptedPrompter sp;
    std::unique_ptr<PrompterScope> scope_;
    std::deque<std::optional<std::int32_t>> colors; // the colour dialog's answers
    std::vector<std::int32_t> offered;              // the colours it opened on
    std::unique_ptr<TSectionOptionDlg> dlg;
};

// Shorthand for the colour values the scale stores, used for the expected values below.
std::int32_t rgb(int r, int g, int b) { return RGBcolor(r, g, b); }

} // namespace

TEST_F(SectionOptionDlgTest, ControlsWithTheirCaptionsAndStartState)
{
    EXPECT_EQ(dlg->windowTitle(), "Section options");
    EXPECT_TRUE(dlg->isModal());
    // One row per check box: caption, then the checked and enabled state it must have before the
    // dialog is shown.
    struct Box
    {
        QCheckBox *box;
        const char *caption;
        bool checked, enabled;
    };
    const Box boxes[] = {
        {dlg->ColorScale, "Show &Color Scale", true, true}, {dlg->ShowContours, "Sho&w Contours", false, true},
        {dlg->FileBox, "Levels from file", false, true},    {dlg->UnitedSection, "United sections", true, true},
        {dlg->MFbox, "M-factor", false, true},              {dlg->IPplus, "positive IP", true, true},
        {dlg->MinBox1, "Mininum", false, false},            {dlg->MaxBox1, "Maximum", false, false},
        {dlg->DifBox, "Difference (+/-)", true, true},      {dlg->IPbox, "IP maximum", true, true},
        {dlg->MidBox, "Auto middle color", true, false},    {dlg->LeftAxisB, "&Left axis", true, true},
        {dlg->RightAxisB, "&Right axis", false, true},      {dlg->BottomAxis, "&Bottom axis (pickets)", true, true},
        {dlg->TitleBox, "&Titles", false, true},            {dlg->FileNamesB, "File &names", true, true},
        {dlg->ReverseB, "Turn profile round", false, true},
    };
    for (const Box &b : boxes) {
        EXPECT_EQ(b.box->text(), b.caption);
        // The caption is streamed so a failure names the box it came from.
        EXPECT_EQ(b.box->isChecked(), b.checked) << b.caption;
        EXPECT_EQ(b.box->isEnabled(), b.enabled) << b.caption;
    }
    EXPECT_EQ(dlg->AutoLabel->text(), "Auto");
    EXPECT_EQ(dlg->ScaleGroup->title(), "Scale");
    EXPECT_EQ(dlg->ScaleButtons->button(0)->text(), "Linear");
    EXPECT_EQ(dlg->ScaleButtons->button(1)->text(), "Logarithmic");
    EXPECT_EQ(dlg->ScaleButtons->checkedId(), 1); // the design state, until the settings are read
    EXPECT_EQ(dlg->ScaleGroup->toolTip(), "Close the window to see new scale");
    EXPECT_EQ(dlg->ConturGroup->title(), "The variant of contours selection");
    EXPECT_EQ(dlg->ConturButtons->button(1)->text(), "Min-max");
    EXPECT_EQ(dlg->ConturButtons->checkedId(), 0);
    EXPECT_EQ(dlg->FillColor->title(), "&Fill colors");
    EXPECT_EQ(dlg->FillButtons->button(0)->text(), "Rainbow");
    EXPECT_EQ(dlg->FillButtons->button(1)->text(), "Gradient");
    EXPECT_EQ(dlg->FillButtons->button(2)->text(), "Brasko");
    EXPECT_EQ(dlg->FillButtons->checkedId(), 0);
    EXPECT_EQ(dlg->ColN_ed->text(), "Colors &number");
    EXPECT_EQ(dlg->NumberSpinEdit->minimum(), 4);
    EXPECT_EQ(dlg->NumberSpinEdit->value(), 12);
    EXPECT_EQ(dlg->FontBtn->text(), "F&ont ...");
    EXPECT_EQ(dlg->ReadB->text(), "Read");
    EXPECT_EQ(dlg->AB_2->text(), "R, m");
    EXPECT_EQ(dlg->RokStr->text(), "Rho_a, [OHm m]");
    EXPECT_EQ(dlg->IPname->text(), "mV/V");
    EXPECT_EQ(dlg->Pseudo->text(), "Pseudo cross-section");
    EXPECT_EQ(dlg->PseudoIP->text(), "IP pseudo cross-section");
    EXPECT_EQ(dlg->lbFile->text(), "No file");
    for (QPushButton *b : {dlg->MinButton, dlg->MaxButton, dlg->MidButton})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    // The gradient's minimum and maximum panels start at 0x0F0F0F and 0xF0F0F0; the middle is
    // their average per channel, (15 + 240) / 2 = 127.5, shown as 0x80.
    EXPECT_EQ(dlg->panelColor(1), 0x0F0F0F);
    EXPECT_EQ(dlg->panelColor(2), 0xF0F0F0);
    EXPECT_EQ(dlg->panelColor(3), 0x808080); // the midpoint

    // Slots: bound to their controls, positive only but slot 5, typing checks 6 and 7.
    EXPECT_EQ(dlg->ScaleBox[1].Edit, dlg->EditMin1);
    EXPECT_EQ(dlg->ScaleBox[3].Edit, dlg->EditMin1);
    EXPECT_EQ(dlg->ScaleBox[2].CheckBox, dlg->MaxBox1);
    EXPECT_EQ(dlg->ScaleBox[5].Edit, nullptr);
    EXPECT_FALSE(dlg->ScaleBox[5].KeyPositiveOnly);
    EXPECT_TRUE(dlg->ScaleBox[9].KeyPositiveOnly);
    EXPECT_TRUE(dlg->ScaleBox[6].CheckOnEdit && dlg->ScaleBox[7].CheckOnEdit);
    EXPECT_FALSE(dlg->ScaleBox[8].CheckOnEdit);
    EXPECT_EQ(dlg->ScaleBox[8].CheckBox, dlg->DifBox);
    EXPECT_EQ(dlg->ScaleBox[9].Edit, dlg->EditIP);

    // The print-scale group stays hidden when the dialog shows.
    open();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->PrintGroup->isVisible());
    EXPECT_TRUE(dlg->EditMin1->isVisible());
    // Showing replaces the design value 12 with the scale's own count of 11.
    EXPECT_EQ(dlg->NumberSpinEdit->value(), 11); // the scale's count
    EXPECT_EQ(dlg->EditMin1->text(), "1");
    EXPECT_EQ(dlg->EditMax1->text(), "1000");
    // Vari was reset, so its KeyIP is off and the IP controls stay disabled; the next test sets it
    // to enable them.
    EXPECT_FALSE(dlg->IPbox->isEnabled());       // no chargeability in the data
    EXPECT_FALSE(dlg->EditIP->isEnabled());
    // reject closes without applying anything to SectGlobals.
    dlg->reject();

    // ClearStr trims spaces and tabs at both ends only; the space between 12 and 5 stays.
    EXPECT_EQ(TSectionOptionDlg::ClearStr(" \t 12 5\t "), "12 5");
    EXPECT_EQ(TSectionOptionDlg::ClearStr("\t\t"), "");
}

TEST_F(SectionOptionDlgTest, FitsOnASmallScreenWithItsFrame)
{
    open();
    // The larger of the real frame and the client size plus 16 by 40 is used, so the check still
    // allows for a frame when the platform reports none.
    const QSize s = dlg->frameGeometry().size().expandedTo(dlg->size() + QSize(16, 40));
    // The limits are a 1366 by 768 screen.
    EXPECT_LE(s.width(), 1366) << s.width();
    EXPECT_LE(s.height(), 768) << s.height();
    const QImage shot = dlg->grab().toImage();
    EXPECT_TRUE(savePicture(shot, "section_options_dialog.png"));
    // The preview shows the scale: the last colour at the top, colour 1 at the bottom.
    const QImage preview = dlg->ColorScaleBox->grab().toImage();
    // Row 1 should show colour 11 and the second row from the bottom colour 1, matching the
    // top-down order of the preview.
    EXPECT_EQ(fromQColor(preview.pixelColor(preview.width() / 2, 1)), SecColors[11]);
    EXPECT_EQ(fromQColor(preview.pixelColor(preview.width() / 2, preview.height() - 2)), SecColors[1]);
    dlg->reject();
}

TEST_F(SectionOptionDlgTest, ScaleEditsThenOkOrCancel)
{
    struct Case
    {
        const char *text;
        // Leaving the edit here is emitting editingFinished, which is what checks and reverts the
        // typed text.
        bool leave;  // leaves the edit before closing (else closes straight away)
        bool ok;
        const char *shown;
        float Min;
        bool userRange;
    };
    // Worked cases: "abc", "-5" and "0" are refused on leaving and the edit falls back to "1";
    // "250" left then OK sets Min to 250, while Cancel keeps Min at 1 but leaves "250" shown; when
    // the edit is not left, OK still takes "250", and " 7.5 " is shown trimmed.
    const Case cases[] = {
        {"abc", true, true, "1", 1, true},    {"-5", true, true, "1", 1, true},
        {"0", true, true, "1", 1, true},      {"250", true, true, "250", 250, true},
        {"250", true, false, "250", 1, true}, {"250", false, true, "250", 250, false},
        {"abc", false, true, "1", 1, false},  {" 7.5 ", false, false, "7.5", 1, false},
    };
    for (const Case &k : cases) {
        dlg.reset(); // the old dialog puts the default section back as it goes
        resetSectionOptions();
        dlg = std::make_unique<TSectionOptionDlg>();
        // Starting false lets the check after closing show that the box reaches the globals only
        // on OK.
        SectGlobals.RightAxis = false;
        open();
        dlg->RightAxisB->click(); // a check box the user changes too
        type(dlg->EditMin1, k.text);
        EXPECT_FALSE(dlg->MinBox1->isChecked()) << k.text; // not automatic any more
        EXPECT_EQ(SectGlobals.LastEditing, 1);
        if (k.leave) {
            // Emitting the signal directly stands for leaving the edit, without moving focus.
            emit dlg->EditMin1->editingFinished();
            EXPECT_EQ(dlg->EditMin1->text(), k.shown) << k.text;
            EXPECT_TRUE(dlg->FileBox->isChecked());
            EXPECT_EQ(dlg->FileBox->text(), "Range defined by user");
        }
        if (k.ok)
            dlg->OKBtn->click();
        else
            dlg->CancelBtn->click();
        // Both buttons close the dialog.
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->EditMin1->text(), k.shown) << k.text;
        EXPECT_FLOAT_EQ(SectGlobals.Min, k.Min) << k.text << (k.ok ? " OK" : " Cancel");
        EXPECT_FLOAT_EQ(SectGlobals.max, 1000);
        // RightAxis was clicked on, so it is true exactly when OK was used.
        EXPECT_EQ(SectGlobals.RightAxis, k.ok) << k.text;
        // What the user did stays in the controls either way.
        EXPECT_EQ(SectControls.EditMin1, k.shown);
        EXPECT_TRUE(SectControls.RightAxisB);
        // The user-range flag is set only by leaving the edit with a value, not by closing
        // straight away.
        EXPECT_EQ(SectControls.FileBox, k.userRange) << k.text;
    }
}

TEST_F(SectionOptionDlgTest, DifferenceAndIPSlotsAreAutomaticWhenChecked)
{
    // With KeyIP on, the IP box and edit are enabled and the edit shows maxIP, here 40.
    Vari.KeyIP = 1;
    SectGlobals.maxIP = 40;
    open();
    EXPECT_TRUE(dlg->IPbox->isEnabled());
    EXPECT_EQ(dlg->EditIP->text(), "40");
    type(dlg->EditDif, "30");
    // Typing into a slot's edit unchecks its box, making the slot the user's value.
    EXPECT_FALSE(dlg->DifBox->isChecked()); // the user's value now
    emit dlg->EditDif->editingFinished();
    EXPECT_FALSE(dlg->FileBox->isChecked()); // not the colour range
    type(dlg->EditIP, "15");
    dlg->OKBtn->click();
    EXPECT_FALSE(SectControls.DifBox);
    EXPECT_FLOAT_EQ(SectControls.DifRange, 30);
    // The IP slot was typed into, so its automatic box is unchecked and OK stores 15 in maxIP.
    EXPECT_FALSE(SectControls.IPbox);
    EXPECT_FLOAT_EQ(SectGlobals.maxIP, 15);

    // Checking the box again: automatic; the value stays, since the slot's
    // default 0 is no range, and comes back when the box is unchecked.
    open();
    dlg->DifBox->click();
    EXPECT_TRUE(SectControls.DifBox);
    EXPECT_EQ(dlg->EditDif->text(), "30");
    dlg->DifBox->click();
    EXPECT_FALSE(SectControls.DifBox);
    EXPECT_FLOAT_EQ(SectControls.DifRange, 30);
    // Slot 5 takes any value, its default 0 included.
    dlg->ScaleBox[5].r = 4;
    dlg->ScaleBox[5].CheckBoxChange();
    EXPECT_FLOAT_EQ(dlg->ScaleBox[5].GetR(), 0);
    // A value that is not positive is not taken.
    type(dlg->EditIP, "-3");
    dlg->CancelBtn->click();
    // Cancel drops the refused -3 and the edit shows the stored 15 again.
    EXPECT_EQ(dlg->EditIP->text(), "15");
    EXPECT_FLOAT_EQ(SectGlobals.maxIP, 15);
}

TEST_F(SectionOptionDlgTest, ColourCountDoublesAndHalves)
{
    open();
    // The first, second and last colours are kept to check where doubling places the old colours.
    const std::int32_t first = SecColors[1], second = SecColors[2], last = SecColors[11];
    struct Step
    {
        int steps;
        int count;
    };
    // Up doubles (n -> 2n-1) while n <= 51; down halves while (n-1) div 2 > 9, else drops the last.
    const Step walk[] = {{1, 21}, {1, 41}, {1, 81}, {1, 81}, {-1, 41}, {-1, 21}, {-1, 11}, {-1, 10}, {-1, 9}};
    for (const Step &s : walk) {
        dlg->NumberSpinEdit->stepBy(s.steps);
        EXPECT_EQ(nFillMax_, s.count);
        EXPECT_EQ(dlg->NumberSpinEdit->value(), s.count);
        // After the first doubling the old colours sit at odd indices and each even index holds
        // the colour GetIcolor makes between its neighbours.
        if (s.count == 21 && s.steps > 0) {
            EXPECT_EQ(SecColors[1], first);
            EXPECT_EQ(SecColors[3], second);
            EXPECT_EQ(SecColors[2], GetIcolor(first, second, 2, 1));
            EXPECT_EQ(SecColors[21], last);
        }
    }
    EXPECT_EQ(SecColors[1], first);
    EXPECT_EQ(SecColors[9], MyColors[9]);
    // Palette entries are zero-based and hold only the low 24 bits, so colour 9 is entry 8.
    EXPECT_EQ(Pal.Entries[8], MyColors[9] & 0xFFFFFF); // the palette follows

    // The gradient takes any count and spreads min -> middle -> max over it.
    dlg->FillButtons->button(1)->click();
    EXPECT_TRUE(dlg->MinButton->isEnabled());
    EXPECT_TRUE(dlg->MidBox->isEnabled());
    // In gradient mode one step adds one colour, 9 to 10, instead of doubling.
    dlg->NumberSpinEdit->stepBy(1);
    EXPECT_EQ(nFillMax_, 10);
    EXPECT_EQ(SecColors[1], rgb(15, 15, 15));
    EXPECT_EQ(SecColors[10], rgb(240, 240, 240));
    dlg->NumberSpinEdit->stepBy(-1);
    EXPECT_EQ(nFillMax_, 9);
    // With 9 colours the middle one is index 5, the 128 grey between the two ends.
    EXPECT_EQ(SecColors[5], rgb(128, 128, 128));

    // Brasko, then Reset: the built-in scales and their counts.
    dlg->FillButtons->button(2)->click();
    // Brasko brings its own count of 17, shown in the spin box, and turns off the gradient
    // buttons.
    EXPECT_EQ(nFillMax_, 17);
    EXPECT_EQ(dlg->NumberSpinEdit->value(), 17);
    EXPECT_FALSE(dlg->MinButton->isEnabled());
    // Reset goes back to the 11-colour Rainbow scale.
    dlg->ResetB->click();
    EXPECT_EQ(nFillMax_, 11);
    EXPECT_EQ(dlg->FillButtons->checkedId(), 0);
    dlg->PaleB->click();
    EXPECT_EQ(SecColors[1], rgb(85, 85, 85));
    dlg->reject();
}

TEST_F(SectionOptionDlgTest, GradientColoursFromTheButtons)
{
    open();
    dlg->FillButtons->button(1)->click();
    // The answers are masked to 24 bits, the form in which the chooser is offered colours; the
    // fourth answer stands for a cancelled dialog.
    colors = {rgb(0, 0, 255) & 0xFFFFFF, rgb(255, 0, 0) & 0xFFFFFF, rgb(0, 255, 0) & 0xFFFFFF, std::nullopt};
    dlg->MinButton->click();
    // The minimum button opens the chooser on the minimum panel's colour.
    EXPECT_EQ(offered.back(), 0x0F0F0F);
    dlg->MaxButton->click();
    EXPECT_EQ(SecColors[1], rgb(0, 0, 255));
    EXPECT_EQ(SecColors[11], rgb(255, 0, 0));
    // Blue at 1 and red at 11 give the automatic middle at index 6, each channel halfway: (0 +
    // 255) / 2 as 128.
    EXPECT_EQ(SecColors[6], rgb(128, 0, 128)); // the automatic middle
    // A middle colour of one's own: "Auto middle color" is unchecked.
    QTest::mouseClick(dlg->MidPanel, Qt::LeftButton);
    EXPECT_FALSE(dlg->MidBox->isChecked());
    EXPECT_EQ(SecColors[6], rgb(0, 255, 0));
    // A cancelled colour dialog changes nothing.
    dlg->MinButton->click();
    EXPECT_EQ(SecColors[1], rgb(0, 0, 255));
    // Checking the box again brings back the computed middle.
    dlg->MidBox->click();
    EXPECT_EQ(SecColors[6], rgb(128, 0, 128));
    dlg->reject();
}

TEST_F(SectionOptionDlgTest, APreviewClickChoosesAColourIndex)
{
    open();
    const int h = dlg->ColorScaleBox->height();
    // At least 110 pixels gives each of the 11 bands 10 or more, so every chosen y falls inside
    // the band expected for it.
    ASSERT_GE(h, 110);
    struct Case
    {
        int y;
        long index;
    };
    // 11 bands from the top: colour 11 first.
    const Case cases[] = {{1, 11}, {h / 11 + 2, 10}, {h / 2, 6}, {h - 2, 1}};
    // Each click gets a distinct grey, 0x101010 higher each time, so colour 11 gets 0x101010 and
    // colour 1 gets 0x404040.
    std::int32_t c = 0x101010;
    for (const Case &k : cases) {
        colors = {c};
        const std::int32_t before = SecColors[k.index];
        QTest::mouseClick(dlg->ColorScaleBox, Qt::LeftButton, {}, QPoint(5, k.y));
        ASSERT_FALSE(offered.empty());
        EXPECT_EQ(offered.back(), before & 0xFFFFFF) << k.y;
        // The stored colour has 0x02000000 set on top of the chosen value, while the palette entry
        // holds the value unchanged.
        EXPECT_EQ(SecColors[k.index], c | 0x02000000) << k.y;
        EXPECT_EQ(Pal.Entries[static_cast<std::size_t>(k.index - 1)], c) << k.y;
        c += 0x101010;
    }
    // The right button does nothing.
    offered.clear();
    QTest::mouseClick(dlg->ColorScaleBox, Qt::RightButton, {}, QPoint(5, 3));
    EXPECT_TRUE(offered.empty());
    // Repainting first makes the grab show the colours just chosen.
    dlg->ColorScaleBox->repaint();
    const QImage preview = dlg->ColorScaleBox->grab().toImage();
    EXPECT_EQ(fromQColor(preview.pixelColor(3, 1)) & 0xFFFFFF, 0x101010);
    EXPECT_EQ(fromQColor(preview.pixelColor(3, h - 2)) & 0xFFFFFF, 0x404040);
    dlg->reject();
}

TEST_F(SectionOptionDlgTest, LevelFilesSavedAndLoaded)
{
    open();
    // Leaving the edit with 2.5 makes the range user-defined and sets Min, which the save writes.
    type(dlg->EditMin1, "2.5");
    emit dlg->EditMin1->editingFinished();
    // The scripted name has no extension; the save adds .lvl.
    sp.files = {path("range")};
    dlg->SaveBt->click();
    ASSERT_EQ(sp.choosers.size(), 1u);
    EXPECT_EQ(sp.choosers[0].filter, "Levels file|*.lvl");
    EXPECT_TRUE(sp.choosers[0].save);
    // A level file is an empty line, then minimum and maximum in exponent notation, each line
    // ended by CRLF.
    EXPECT_EQ(textfile::readAll(path("range.lvl")), "\r\n 2.50000000000000E+0000\r\n 1.00000000000000E+0003\r\n");
    EXPECT_EQ(dlg->lbFile->text().toStdString(), path("range.lvl"));
    EXPECT_EQ(SectControls.LevelFileName, path("range.lvl"));
    EXPECT_TRUE(dlg->FileBox->isChecked());
    dlg->reject();

    // Loading: the file is proposed, its range goes into Min, max and the edits.
    textfile::writeAll(path("other.lvl"), "\n 4.00000000000000E+0000\n 4.00000000000000E+0002\n");
    dlg.reset();
    resetSectionOptions();
    dlg = std::make_unique<TSectionOptionDlg>();
    // Preset so the check on the chooser's initial value can show the current level file is
    // proposed.
    SectControls.LevelFileName = path("range.lvl");
    open();
    sp.clear();
    sp.files = {path("other.lvl")};
    dlg->LoadBt->click();
    ASSERT_EQ(sp.choosers.size(), 1u);
    EXPECT_EQ(sp.choosers[0].initial, path("range.lvl"));
    EXPECT_FALSE(sp.choosers[0].save);
    EXPECT_FLOAT_EQ(SectGlobals.Min, 4);
    EXPECT_FLOAT_EQ(SectGlobals.max, 400);
    EXPECT_EQ(dlg->EditMin1->text(), "4");
    EXPECT_EQ(dlg->EditMax1->text(), "400");
    EXPECT_TRUE(dlg->FileBox->isChecked());
    // Loading sets the caption back from "Range defined by user" to "Levels from file".
    EXPECT_EQ(dlg->FileBox->text(), "Levels from file");
    EXPECT_EQ(SectControls.LevelFileName, path("other.lvl"));
    EXPECT_TRUE(sp.texts().empty());

    // Refused: bounds of 0 or below, no numbers, no file. Nothing changes.
    textfile::writeAll(path("zero.lvl"), "\n0\n400\n");
    textfile::writeAll(path("text.lvl"), "\nlow\nhigh\n");
    for (const std::string &f : {path("zero.lvl"), path("text.lvl"), path("missing.lvl")}) {
        sp.clear();
        sp.files = {f};
        dlg->LoadBt->click();
        ASSERT_EQ(sp.texts().size(), 1u) << f;
        // Each message names the refused file.
        EXPECT_NE(sp.texts()[0].find(f), std::string::npos) << sp.texts()[0];
        EXPECT_FLOAT_EQ(SectGlobals.Min, 4);
        EXPECT_FLOAT_EQ(SectGlobals.max, 400);
        EXPECT_EQ(dlg->EditMin1->text(), "4");
        EXPECT_EQ(SectControls.LevelFileName, path("other.lvl"));
    }
    EXPECT_EQ(sp.texts()[0].find("Invalid numeric input"), std::string::npos); // a missing file says so
    // Cancel of the file dialog: nothing.
    sp.clear();
    dlg->LoadBt->click();
    EXPECT_TRUE(sp.texts().empty());
    dlg->reject();
}

TEST_F(SectionOptionDlgTest, ColourFilesThroughRead)
{
    // Four colours, written with a '#' prefix, with no prefix, and with a '$' prefix.
    textfile::writeAll(path("hex.clr"), "4\r\n#0000FF\r\n00FF00\r\n$FF0000\r\n123456\r\n");
    textfile::writeAll(path("surfer.clr"), "ColorMap 1 1\n0 0 0 0\n100 100 200 40\n");
    textfile::writeAll(path("bad.clr"), "3\n1\n2\n3\n");
    open();
    dlg->FillButtons->button(1)->click();
    ASSERT_TRUE(dlg->MinButton->isEnabled());

    sp.files = {path("hex.clr")};
    // Filter entries count from 1 in the order of the filter string: 1 Surfer, 2 HEX, 3 DEC.
    sp.filterEntries = {2};
    dlg->ReadB->click();
    ASSERT_EQ(sp.choosers.size(), 1u);
    EXPECT_EQ(sp.choosers[0].filter,
              "Colors file of Surfer|*.clr|Colors RGB file (HEX)|*.clr|Colors RGB file (DEC)|*.clr");
    EXPECT_TRUE(sp.texts().empty());
    EXPECT_EQ(nFillMax_, 4);
    EXPECT_EQ(dlg->NumberSpinEdit->value(), 4);
    EXPECT_EQ(SecColors[1], 0x020000FF);
    EXPECT_EQ(SecColors[4], 0x02123456);
    EXPECT_EQ(Pal.Entries[0], 0x0000FF);
    // Reading a file selects the first fill button and turns off the gradient buttons.
    EXPECT_EQ(dlg->FillButtons->checkedId(), 0);
    EXPECT_FALSE(dlg->MinButton->isEnabled());

    // The Surfer map is resampled to the current count; the first entry is offered first.
    dlg->NumberSpinEdit->stepBy(1); // 4 -> 7 colours
    ASSERT_EQ(nFillMax_, 7);
    sp.files = {path("surfer.clr")};
    dlg->ReadB->click();
    EXPECT_TRUE(sp.texts().empty());
    EXPECT_EQ(nFillMax_, 7);
    EXPECT_EQ(SecColors[1], rgb(0, 0, 0));
    // The map runs from position 0 (black) to 100; colour 4 of 7 is halfway, so each channel is
    // half of 100, 200 and 40.
    EXPECT_EQ(SecColors[4], rgb(50, 100, 20));
    EXPECT_EQ(SecColors[7], rgb(100, 200, 40));

    // A refused file: its message, the scale as it was.
    sp.files = {path("bad.clr")};
    sp.filterEntries = {3};
    dlg->ReadB->click();
    // The file lists three colours, below the minimum of 4 the message gives.
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Bad CLR file\nA HEX or DEC colour file gives the number of "
                                                    "its colours, 4 to 100, on its first line and one colour on "
                                                    "each line after it."});
    EXPECT_EQ(nFillMax_, 7);
    EXPECT_EQ(SecColors[7], rgb(100, 200, 40));
    sp.clear();
    sp.files = {path("hex.clr")};
    sp.filterEntries = {1}; // a HEX file read as a Surfer map
    dlg->ReadB->click();
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Bad first line in Surfer CLR file"});
    EXPECT_EQ(nFillMax_, 7);
    // A line that does not read among the first stops refuses the map.
    textfile::writeAll(path("surfer-bad.clr"), "ColorMap\n0 0 0 0\nxx\n100 255 255 255\n");
    sp.clear();
    sp.files = {path("surfer-bad.clr")};
    sp.filterEntries = {1};
    dlg->ReadB->click();
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Bad colors line in Surfer CLR file"});
    EXPECT_EQ(nFillMax_, 7);
    EXPECT_EQ(SecColors[4], rgb(50, 100, 20));
    dlg->reject();
}

TEST_F(SectionOptionDlgTest, FontAndSettingsThroughTheRegisteredSection)
{
    // The stub checks the initial font's 11-pixel size and answers 12-point Serif.
    TSectionOptionDlg::setFontChooser([](const QFont &initial) -> std::optional<QFont> {
        EXPECT_EQ(initial.pixelSize(), 11);
        QFont f(QStringLiteral("Serif"));
        f.setPointSize(12); // 16 pixels at 96 dots per inch
        return f;
    });
    dlg->FontBtn->click();
    EXPECT_EQ(SectControls.Font.pixelSize(), 16);
    EXPECT_EQ(SectControls.Font.family(), "Serif");

    // The dialog's section replaces the default one and reads into its controls.
    const std::string ini = path("tolvane.ini");
    textfile::writeAll(ini, "[SectionOptions]\r\nRightAxis=1\r\nAB_2=Depth\r\nScaleIndex=1\r\nRo_Min=3\r\n"
                            "FontHeight=-13\r\nLevelsInFileB=1\r\n");
    // Reading the ini file fills the dialog's controls, since the dialog's section has replaced
    // the default one.
    readSettingsSections(ini);
    EXPECT_TRUE(dlg->RightAxisB->isChecked());
    EXPECT_EQ(dlg->AB_2->text(), "Depth");
    EXPECT_EQ(dlg->ScaleButtons->checkedId(), 1);
    EXPECT_EQ(dlg->EditMin1->text(), "3");
    EXPECT_TRUE(dlg->FileBox->isChecked());
    EXPECT_FLOAT_EQ(SectGlobals.Min, 3);
    EXPECT_TRUE(SectGlobals.RightAxis);
    // The stored FontHeight of -13 becomes a 13-pixel font.
    EXPECT_EQ(SectControls.Font.pixelSize(), 13);

    dlg->ScaleButtons->button(0)->click();
    dlg->MFbox->click();
    // The scale and M-factor clicks reach Vari.Options at once, without OK.
    EXPECT_EQ(Vari.Options.ScaleIndex, 0);
    EXPECT_TRUE(Vari.Options.MFbox);
    type(dlg->Pseudo, "Section");
    saveSettingsSections(ini);
    IniFile back(ini);
    EXPECT_EQ(back.readString("SectionOptions", "Pseudo", ""), "Section");
    EXPECT_EQ(back.readInteger("SectionOptions", "ScaleIndex", -1), 0);
    EXPECT_EQ(back.readInteger("SectionOptions", "FontHeight", 0), -13);
    // The section is written with 17 keys, PositiveIP last.
    EXPECT_EQ(back.keys("SectionOptions").size(), 17u);
    EXPECT_EQ(back.keys("SectionOptions").back(), "PositiveIP");

    // Gone with the dialog: the default section keeps the file's keys again.
    dlg.reset();
    textfile::writeAll(ini, "[SectionOptions]\r\nAB_2=Kept\r\n");
    readSettingsSections(ini);
    saveSettingsSections(ini);
    EXPECT_EQ(IniFile(ini).readString("SectionOptions", "AB_2", ""), "Kept");
    EXPECT_EQ(SectControls.AB_2, "Depth"); // the default entry does not touch the options
}
