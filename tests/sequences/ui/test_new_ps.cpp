// The window "New SEQ file" with the main window, as start-up makes them:
// "&New protocol" shows it over the main window, the lists and labels follow
// the choices, Show hands the sequence to the main window, and the choices
// stay between showings.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "datamodel/SyscalRecords.h"
#include "mainwindow/CommandList.h"
#include "mainwindow/Main.h"
#include "mainwindow/WindowList.h"
#include "import/Readers.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "sequences/designer.h"
#include "sequences/ui/New_PS.h"
#include "table/ui/TableForm.h"
#include "views/ui/GraphForm.h"
#include "views/ui/SectForm.h"
#include "support/main_ui.h"
#include "support/gui_open.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> tokens(const QString &s)
{
    std::istringstream in(s.toStdString());
    std::vector<std::string> out;
    for (std::string t; in >> t;)
        out.push_back(t);
    return out;
}

class NewPSTest : public GuiOpenTest
{
protected:
    NewPSTest() : GuiOpenTest("tolvane_newps_") {}
    void SetUp() override
    {
        GuiOpenTest::SetUp();
        ASSERT_NE(New_PS, nullptr);
        w = New_PS;
    }
    void check(int k, int i, bool on)
    {
        QListWidget *l = k == 0 ? w->CheckListWenner : w->CheckListMN[k];
        l->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    void uncheckAll()
    {
        for (int k = 0; k <= nMN_Max; ++k)
            for (int i = 0; i < nLinesMax; ++i)
                check(k, i, false);
    }
    // Saves a picture of a window when TOLVANE_SCREENSHOTS names a folder.
    static void shot(QWidget *wgt, const char *name)
    {
        const QByteArray d = qgetenv("TOLVANE_SCREENSHOTS");
        if (d.isEmpty())
            return;
        QApplication::processEvents();
        wgt->grab().save(QString::fromLocal8Bit(d) + QStringLiteral("/") + QString::fromLatin1(name));
    }

    TNew_PS *w = nullptr;
};

} // namespace

TEST_F(NewPSTest, StartState)
{
    EXPECT_EQ(w->windowTitle(), "New SEQ file");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(ui<QSpinBox>(*w, "UpDown")->value(), 72);
    EXPECT_EQ(ui<QSpinBox>(*w, "UpDown")->minimum(), 13);
    EXPECT_EQ(ui<QSpinBox>(*w, "UpDown")->maximum(), nElMax);
    EXPECT_EQ(ui<QSpinBox>(*w, "UpDown")->singleStep(), 8);
    EXPECT_EQ(ui<QSpinBox>(*w, "UpDown")->toolTip(), "Number of electrodes");
    EXPECT_EQ(w->ComboBox->currentText(), "5");
    EXPECT_EQ(w->ComboBox->count(), 13);
    EXPECT_EQ(w->ComboBox_Short->count(), 16);
    EXPECT_FALSE(w->ComboBox_Short->isVisibleTo(w));
    EXPECT_EQ(w->ArrayGroup->title(), " &Type of array ");
    EXPECT_TRUE(w->ArrayItems[0]->isChecked());
    EXPECT_EQ(w->ArrayItems[8]->text(), "Switcher-Short");
    // The pages show the MN lengths in metres, the track bars the lengths.
    EXPECT_EQ(w->PageControl->tabText(0), "5");
    EXPECT_EQ(w->PageControl->tabText(6), "105");
    EXPECT_EQ(w->PageControl->tabText(7), "Option");
    EXPECT_EQ(w->TrackList2[2]->objectName(), "TrackBar1");
    EXPECT_EQ(w->TrackList2[7]->objectName(), "Track_7");
    EXPECT_EQ(w->TrackList2[6]->value(), 7);
    // The first list: items 0..7 checked, with their counts on 72 electrodes.
    EXPECT_EQ(tokens(w->CheckListMN[1]->item(0)->text()),
              (std::vector<std::string>{"5/5", "7.5", "(62.8)", "70"}));
    EXPECT_EQ(tokens(w->CheckListMN[1]->item(8)->text()),
              (std::vector<std::string>{"45/5", "47.5", "(2827)"}));
    EXPECT_EQ(w->LabelListMN[1]->text(), "MN=5;  nLines=8");
    EXPECT_EQ(w->CountLabel->text(), QString::fromStdString(countLabel(GetNquadro(w->choice()))));
    EXPECT_EQ(w->Heading->text(), "AM/MN  R=AO  (K_array/a)  Yes/No  N_reading");
    EXPECT_TRUE(w->ShowBtn->isEnabled());
    // The second page marks the lines the first already covers.
    w->PageControl->setCurrentIndex(1);
    EXPECT_EQ(tokens(w->CheckListMN[2]->item(0)->text()),
              (std::vector<std::string>{"15/15", "22.5", "(188)", "Yes"}));
    EXPECT_EQ(tokens(w->CheckListMN[2]->item(5)->text()),
              (std::vector<std::string>{"40/15", "47.5", "(922)"}));
    // Help.
    w->BitBtn3->click();
    EXPECT_EQ(sp.last(), "You could change forward pole-dipole Seq file on reverse one.\n\r\n\r"
                         "Main menu - File - Amn2nmB");
}

TEST_F(NewPSTest, NewProtocolShowsItOverTheMainWindow)
{
    main_->show();   // placed at its first show: then moved and sized by the user
    main_->setGeometry(40, 50, 900, 640);
    EXPECT_TRUE(main_->aNew_HS->isEnabled());
    main_->aNew_HS->trigger();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->pos(), main_->pos());
    EXPECT_EQ(w->size(), main_->size());
}

TEST_F(NewPSTest, ShowLoadsTheSequenceIntoTheMainWindow)
{
    main_->show();
    main_->aNew_HS->trigger();
    ui<QSpinBox>(*w, "UpDown")->setValue(13);
    uncheckAll();
    check(1, 0, true);
    EXPECT_EQ(w->CountLabel->text(), "nQuadropoles=11");
    EXPECT_EQ(tokens(w->CheckListMN[1]->item(0)->text()),
              (std::vector<std::string>{"5/5", "7.5", "(62.8)", "11"}));
    shot(w, "designer_pole_dipole.png");
    w->ShowBtn->click();
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    EXPECT_EQ(Vari.Status, 2);
    EXPECT_EQ(Vari.Ndata, 11);
    EXPECT_EQ(Vari.nFiles, 1);
    EXPECT_EQ(Vari.ConfigList[1].nQuadripole, 11);
    EXPECT_EQ(Vari.FileName, (dir_ / "new_amn.seq").string());
    ASSERT_EQ(ui<QListWidget>(*main_, "ListBox")->count(), 1);
    EXPECT_EQ(ui<QListWidget>(*main_, "ListBox")->item(0)->text(), "new_amn");
    EXPECT_EQ(ui<QLabel>(*main_, "QuadripolesL")->text(), "11");
    EXPECT_EQ(ui<QLabel>(*main_, "ElectrodesL")->text(), "13");
    EXPECT_FALSE(w->ShowBtn->isEnabled());
    EXPECT_EQ(w->CancelBtn->text(), "OK");
    shot(main_.get(), "main_after_show.png");
    if (TableForm)
        shot(TableForm, "table_after_show.png");
    if (SectForm) {
        SectForm->show();
        shot(SectForm, "arrayview_after_show.png");
    }

    EXPECT_EQ(main_->windowTitle(), "New SEQ file");

    // Closed: the main window's caption no longer names the designer.
    // Shown again: the choices stay, offered as a fresh design (Show
    // enabled, Cancel to leave).
    w->CancelBtn->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(main_->windowTitle(), TMain::ProgramCaption());
    main_->aNew_HS->trigger();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ui<QSpinBox>(*w, "UpDown")->value(), 13);
    EXPECT_EQ(w->CheckListMN[1]->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(w->CheckListMN[1]->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(w->CancelBtn->text(), "Cancel");
    EXPECT_TRUE(w->ShowBtn->isEnabled());
    EXPECT_EQ(w->CountLabel->text(), "nQuadropoles=11");
    check(1, 1, true);
    EXPECT_EQ(w->CancelBtn->text(), "Cancel");
    EXPECT_TRUE(w->ShowBtn->isEnabled());

    // Show, then a file opened while the designer is still open: closing
    // it leaves the caption of that file's reader.
    w->ShowBtn->click();
    ASSERT_EQ(main_->windowTitle(), "New SEQ file");
    std::string seq = "# X Y Z\r\n";
    for (int i = 1; i <= 8; ++i)
        seq += std::to_string(i) + "\t" + std::to_string(i - 1) + " 0 0\r\n";
    seq += "# A B M N\r\n1\t1\t0\t2\t3\r\n2\t2\t0\t3\t4\r\n";
    textfile::writeAll(path("seq.txt"), seq);
    open(path("seq.txt"), iSeqElectreII);
    ASSERT_TRUE(sp.shown.empty()) << sp.last();
    EXPECT_EQ(main_->windowTitle(), "Read ElectreII sequence in TXT format");
    w->CancelBtn->click();
    EXPECT_EQ(main_->windowTitle(), "Read ElectreII sequence in TXT format");
}

// A track bar moved after the last count: Show builds what the lists say
// now, and the count is the records made.
TEST_F(NewPSTest, ShowAfterATrackBarMove)
{
    ui<QSpinBox>(*w, "UpDown")->setValue(21);
    uncheckAll();
    check(2, 0, true);   // MN 3, AM 3
    check(2, 3, true);
    const long before = GetNquadro(w->choice());
    w->PageControl->setCurrentWidget(w->OptionPage);
    w->TrackList2[2]->setValue(3);   // MN 7
    EXPECT_EQ(w->ListMN[2], 7);
    EXPECT_EQ(w->PageControl->tabText(1), "35");
    const tNewSeqChoice c = w->choice();
    const long now = GetNquadro(c);
    ASSERT_NE(now, before);
    w->ShowBtn->click();
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    EXPECT_EQ(Vari.Config.nQuadripole, now);
    EXPECT_EQ(Vari.Ndata, now);
    EXPECT_EQ(Vari.Quadro[1].eN - Vari.Quadro[1].eM, 7);
}

TEST_F(NewPSTest, KindsShowTheirPanels)
{
    w->ArrayItems[akWennerBeta]->setChecked(true);
    EXPECT_TRUE(w->CheckListWenner->isVisibleTo(w));
    EXPECT_FALSE(w->PageControl->isVisibleTo(w));
    EXPECT_EQ(w->Heading->text(), "AM/MN  R=a   (K_array/a)  Yes/No  N_reading");
    EXPECT_EQ(tokens(w->CheckListWenner->item(0)->text()).front(), "5/5");

    w->ArrayItems[akSwitcherShort]->setChecked(true);
    EXPECT_TRUE(w->ComboBox_Short->isVisibleTo(w));
    EXPECT_TRUE(w->ArrayRG->isVisibleTo(w));
    EXPECT_TRUE(w->PageControl->isVisibleTo(w));
    // With the switch box the line takes three sets of electrodes.
    w->ComboBox_Short->setCurrentIndex(2);
    w->show();
    shot(w, "designer_switcher_short.png");
    w->PageControl->setCurrentWidget(w->OptionPage);
    shot(w, "designer_option_page.png");
    w->ArrayItems[akWennerBeta]->setChecked(true);
    shot(w, "designer_wenner_beta.png");
    w->ArrayItems[akSwitcherShort]->setChecked(true);
    EXPECT_EQ(ui<QSpinBox>(*w, "UpDown")->maximum(), nElMax / 3);
    w->ComboBox_Short->setCurrentIndex(0);
    EXPECT_EQ(ui<QSpinBox>(*w, "UpDown")->maximum(), nElMax);

    // Fast gradient: its own count, whatever the hidden Wenner list holds.
    ui<QSpinBox>(*w, "UpDown")->setValue(13);
    w->ArrayItems[akFastGradient]->setChecked(true);
    for (int j = 0; j < nLinesMax; ++j)
        check(0, j, false);
    EXPECT_FALSE(w->RightPanel->isVisibleTo(w));
    EXPECT_EQ(w->CountLabel->text(), "nQuadropoles=8");
    EXPECT_TRUE(w->ShowBtn->isEnabled());
    w->ShowBtn->click();
    EXPECT_EQ(Vari.Ndata, 8);
    EXPECT_EQ(ui<QListWidget>(*main_, "ListBox")->item(0)->text(), "Grad13");

    // No line checked: nothing to build.
    w->ArrayItems[akPoleDipole]->setChecked(true);
    uncheckAll();
    EXPECT_EQ(w->CountLabel->text(), "nQuadropoles=0");
    EXPECT_FALSE(w->ShowBtn->isEnabled());
}

// A spacing text that is no positive number changes nothing.
TEST_F(NewPSTest, Multiplier)
{
    w->ComboBox->setEditText("2.5");
    EXPECT_EQ(w->a, 2.5f);
    EXPECT_EQ(w->PageControl->tabText(1), "7.5");
    EXPECT_EQ(tokens(w->CheckListMN[1]->item(0)->text()).front(), "2.5/2.5");
    for (int i = 0; i < nLinesMax; ++i)
        EXPECT_EQ(w->CheckListMN[1]->item(i)->checkState(), i <= 7 ? Qt::Checked : Qt::Unchecked) << i;
    for (const char *bad : {"abc", "0", "-3", ""}) {
        w->ComboBox->setEditText(bad);
        EXPECT_EQ(w->a, 2.5f) << bad;
    }
}
