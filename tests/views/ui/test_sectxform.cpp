// The sections windows filled with the sections of small data sets: the
// hand-over of grids and their release, the show rules of the tool bar,
// the two columns and their collapse, "&Options", the IP time sections
// window's check list and switch, and the pictures of the windows.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QToolButton>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <memory>
#include <vector>

#include "datamodel/DerivedSections.h"
#include "datamodel/Grid.h"
#include "export/ui/Res2dInvCommands.h"
#include "datamodel/IPwindows.h"
#include "datamodel/Notify.h"
#include "ui/GuiPrompter.h"
#include "mainwindow/Main.h"
#include "platform/Prompter.h"
#include "support/pictures.h"
#include "support/screen_child.h"
#include "support/synthetic.h"
#include "table/ui/IPchartForm.h"
#include "table/ui/TableForm.h"
#include "views/Map2.h"
#include "views/SectionOptions.h"
#include "views/ui/SectXform.h"
#include "views/ui/SectForm.h"
#include "views/ui/LevelsForm.h"
#include "views/ui/SectionOptionDlg.h"
#include "ui/WindowPlace.h"

namespace {

// Grabs the widget after the pending events have run, so the picture shows the laid-out and
// painted state. The inner call needs the leading `::`: an unqualified call from inside this
// anonymous namespace would find only this overload, which takes a widget, and would not compile
// against the global one that takes the grabbed pixmap.
void savePicture(QWidget *w, const QString &name)
{
    // Without this the grab can catch a window whose layout or paint requests are still queued,
    // for example just after show() or resize().
    QApplication::processEvents();
    ::savePicture(w->grab(), name + QStringLiteral(".png"));
}

// Two subsets on 24 electrodes 5 m apart (Wenner and dipole-dipole) with a
// smoothly varying resistivity and chargeability; with nIP windows per
// reading (decaying with time) when nIP > 0.
void loadTwoSubsetsWithIP(int nIP)
{
    // The two arrays are built apart and joined below into one reading list, so that loadMeasured
    // gets both at once; the tests then treat the Wenner readings as subset 1 and the
    // dipole-dipole readings as subset 2.
    auto r1 = synth::wenner(24, 5, 6);
    auto r2 = synth::dipoleDipole(24, 5, 1, 5);
    for (auto *r : {&r1, &r2})
        for (auto &q : *r) {
            // Resistivity swings between 20 and 180 (100 times 1 minus or plus 0.8), and
            // chargeability between 5 and 15, along the sum of the A and M positions.
            q.rho = 100 * (1 + 0.8f * std::sin((q.xA + q.xM) / 20));
            q.eta = 10 + 5 * std::cos((q.xA + q.xM) / 15);
        }
    // The dipole-dipole readings are appended after the Wenner ones, and the later tests rely on
    // that order for subsets 1 and 2.
    r1.insert(r1.end(), r2.begin(), r2.end());
    // A fatal assertion here leaves only this helper; the calling test goes on with whatever was
    // loaded.
    ASSERT_TRUE(synth::loadMeasured(r1, 3.5f));
    // KeyIP is set even when nIP is 0, so tests that want data without IP clear it again after the
    // call.
    Vari.KeyIP = 1;
    Vari.nIPtimes = nIP;
    // Centre times 30, 60, ... ms; a fast and a slow decay whose share
    // varies along the profile.
    for (long i = 1; i <= nIP; ++i)
        IPtimes[i] = 30.0f * static_cast<float>(i);
    // Readings and IP windows are both counted from 1. With nIP 6 the centre times run 30, 60,
    // ..., 180 ms.
    for (long k = 1; k <= Vari.Ndata; ++k) {
        const tData1 &d = Vari.Data[k];
        // The share of the fast decay stays between 0.2 and 0.8. For example, with share 0.5 at t
        // = 30 ms the window holds Eta_A times (0.5 x 0.472 + 0.5 x 0.928), that is 0.70 Eta_A.
        const float fast = 0.5f + 0.3f * std::sin((d.xA + d.xM) / 25);
        for (long i = 1; i <= nIP; ++i) {
            const float t = IPtimes[i];
            // `d` refers to the same record, so this writes the windows of the reading whose Eta_A
            // and positions were just read.
            Vari.Data[k].IPtime[i] = d.Eta_A * (fast * std::exp(-t / 40) + (1 - fast) * std::exp(-t / 400));
        }
    }
}

// The grids of list item `item` (resistivity or chargeability of IP window w).
struct tBuilt
{
    // Each build starts from two new grids; CreateOrvi_prof fills the section grid and its raw
    // grid.
    pProf Prof = newProf(), Raw = newProf();
    // Electrode spacings and pickets of the section; their counts are kept in nAB and nVES.
    tABf AB{}, MN{};
    tPK PK{};
    long nAB = 0, nVES = 0;
    // The array code of the subset, copied from the data list when the grid is built.
    int KeyArray = 0;
};

// `item` counts from 0, while DataList counts from 1. `ip` asks for chargeability instead of
// resistivity, and `window` names the IP window, with 0 for the plain chargeability.
tBuilt buildGrid(int item, bool ip = false, long window = 0)
{
    tBuilt b;
    b.KeyArray = Vari.DataList[item + 1].KeyArray1;
    CreateOrvi_prof(*b.Prof, *b.Raw, b.KeyArray, item, b.AB, b.MN, b.PK, b.nAB, b.nVES, false, ip, window,
                    smResist);
    return b;
}

// Hands the grids to the window. The counts narrow from long to int, and nVES is passed before
// nAB; the test of the hand-over shows that on success the caller's blocks are replaced by new
// ones.
void add(TSectXform *w, const QString &title, tBuilt &b, tSectType type, int nfile)
{
    w->AddSection(title, b.Prof, b.Raw, b.AB, b.MN, b.PK, static_cast<int>(b.nVES), static_cast<int>(b.nAB), type,
                  nfile, false, b.KeyArray);
}

class SectXformTest : public ::testing::Test
{
protected:
    // Each test starts from cleared globals: the data, the section options and the colour scale.
    void SetUp() override
    {
        Vari.reset();
        resetSectionOptions();
        ResetColorScale();
        // The scripted prompter answers any question a form asks during the test.
        scope_ = std::make_unique<PrompterScope>(&sp);
        // The forms below take the main window as parent, so they are destroyed together with it
        // when main_ is reset.
        main_ = std::make_unique<TMain>();
        Main = main_.get();
        SectionOptionDlg = new TSectionOptionDlg(main_.get());
        SectXform = new TSectXform(main_.get());
        SmallSectXform = new TSmallSectXform(main_.get());
        SmallSectX_IPform = new TSmallSectX_IPform(main_.get());
        ChooseForm = new TChooseForm(main_.get());
        // The pair of sections remembered for the difference starts as sections 1 and 2; the
        // chooser test expects that pair to remain after a choice of sections 1 and 2.
        nA = 1;
        nB = 2;
    }
    void TearDown() override
    {
        // The hooks are cleared first, since their lambdas capture locals of the test that has
        // just ended.
        setChooseAnswer({});
        setRes2dInvSaveAsker({});
        // The windows go while the scripted prompter is still installed; scope_ is reset only
        // after them.
        main_.reset();
        scope_.reset();
        Vari.reset();
        resetSectionOptions();
        ResetColorScale();
    }

    // Fills w with the resistivity and chargeability sections of both subsets.
    void fillBoth(TSectXform *w)
    {
        // Sections end up in the order Subset 1, IP 1, Subset 2, IP 2, so sections 1 and 3 hold
        // resistivity and sections 2 and 4 hold chargeability.
        for (int item = 0; item < 2; ++item) {
            tBuilt r = buildGrid(item);
            add(w, QStringLiteral("Subset %1").arg(item + 1), r, Rok, item + 1);
            tBuilt i = buildGrid(item, true);
            add(w, QStringLiteral("IP %1").arg(item + 1), i, Ip, item + 1);
        }
    }

    // Declared before scope_, so the prompter outlives the scope that points to it, even without
    // the explicit reset in TearDown.
    ScriptedPrompter sp;
    std::unique_ptr<PrompterScope> scope_;
    std::unique_ptr<TMain> main_;
};

} // namespace

TEST_F(SectXformTest, TheWindowsAndTheirControls)
{
    EXPECT_EQ(SectXform->windowTitle(), "Pseudo-sections");
    EXPECT_EQ(SectXform->font().family(), "Arial");
    EXPECT_EQ(SectXform->font().pixelSize(), 14);
    EXPECT_EQ(SectXform->ActionOption->text(), "&Options");
    EXPECT_EQ(SectXform->ActionClose->text(), "&Close");
    EXPECT_EQ(SectXform->ToolButtonCloseAll->text(), "Close all");
    EXPECT_EQ(SectXform->ToolButton27->text(), "Copy");
    EXPECT_EQ(SectXform->ActionDif->text(), "D-transf");
    EXPECT_FALSE(SectXform->ActionDif->isVisible());
    EXPECT_TRUE(SectXform->PanelAMNB->isHidden());
    EXPECT_EQ(SectXform->AMNBbt->text(), "AmnB");
    EXPECT_EQ(SectXform->MeanBox->text(), "Mean only");
    EXPECT_TRUE(SectXform->MeanBox->isChecked());
    // The section commands and buttons are indexed from 1 up to MaxNsect inclusive; each command
    // carries its own index as data.
    for (int i = 1; i <= TSectXform::MaxNsect; ++i) {
        EXPECT_EQ(SectXform->Actions[i]->data().toInt(), i);
        EXPECT_FALSE(SectXform->Actions[i]->isVisible());
        ASSERT_NE(SectXform->Buttons[i], nullptr);
    }
    // Only the large window has KeyFont set; the small one keeps its own Times New Roman panel
    // font.
    EXPECT_TRUE(SectXform->KeyFont);
    EXPECT_FALSE(SmallSectXform->KeyFont);
    EXPECT_TRUE(SmallSectXform->Panel1->isHidden());
    EXPECT_EQ(SmallSectXform->Panel->font().family(), "Times New Roman");
    EXPECT_EQ(SmallSectX_IPform->windowTitle(), "IP time sections");
    EXPECT_EQ(SmallSectX_IPform->btCloseAll->text(), "Close all");
    EXPECT_EQ(SmallSectX_IPform->btShowAll->text(), "Show all");
    EXPECT_EQ(SmallSectX_IPform->Button3->text(), "Copy BMP");
    EXPECT_EQ(SmallSectX_IPform->Button3->toolTip(), "Copy image to clipboard");
    EXPECT_EQ(SmallSectX_IPform->TypeGroupe->title(), "Sections type");
    EXPECT_EQ(SmallSectX_IPform->TypeIPt->text(), "IP(t)");
    EXPECT_EQ(SmallSectX_IPform->TypeExp->text(), "Exp1+Exp2");
    EXPECT_TRUE(SmallSectX_IPform->TypeIPt->isChecked());
    EXPECT_EQ(ChooseForm->windowTitle(), "Lists for difference calculation");
    EXPECT_EQ(ChooseForm->Label1->text(), "The first pseudosection");
    EXPECT_EQ(ChooseForm->Label2->text(), "The second pseudosection");
    EXPECT_EQ(ChooseForm->OKBtn->text(), "OK");
    EXPECT_EQ(ChooseForm->CancelBtn->text(), "Cancel");
}

TEST_F(SectXformTest, HandOverAndReleaseOfTheGrids)
{
    // Clears KeyIP again, since the loader sets it even with no IP windows.
    loadTwoSubsetsWithIP(0);
    Vari.KeyIP = 0;
    tBuilt b = buildGrid(0);
    // The addresses are kept before the hand-over so they can be compared with what the section
    // holds afterwards.
    tProf *prof = b.Prof.get(), *raw = b.Raw.get();
    add(SectXform, QStringLiteral("Wenner"), b, Rok, 1);
    ASSERT_EQ(SectXform->nWindows, 1);
    TPseudoForm *s = SectXform->Pseudos[1];
    EXPECT_EQ(s->ProfSect.get(), prof);
    EXPECT_EQ(s->ProfS_Raw.get(), raw);
    // After a successful hand-over the caller holds new, non-null grids rather than the ones it
    // passed, so its tBuilt can be reused.
    ASSERT_NE(b.Prof, nullptr);
    ASSERT_NE(b.Raw, nullptr);
    EXPECT_NE(b.Prof.get(), prof);
    EXPECT_NE(b.Raw.get(), raw);
    EXPECT_EQ(s->windowTitle(), "Wenner");
    EXPECT_EQ(s->PaintBox->toolTip(), "Wenner");
    // The section is bound to command 1, which becomes visible and checked and takes the section's
    // title.
    EXPECT_EQ(s->ConnectAction, SectXform->Actions[1]);
    EXPECT_EQ(s->parentWidget(), SectXform->Panel);
    EXPECT_TRUE(SectXform->Actions[1]->isVisible());
    EXPECT_TRUE(SectXform->Actions[1]->isChecked());
    EXPECT_EQ(SectXform->Actions[1]->text(), "Wenner");
    EXPECT_EQ(s->nVESsect, b.nVES);

    // Up to twenty; the 21st is refused and the caller keeps its blocks.
    for (int i = 2; i <= 20; ++i) {
        // Nineteen more sections alternate between subsets 2 and 1, filling all twenty places.
        tBuilt c = buildGrid(i % 2);
        add(SectXform, QStringLiteral("S%1").arg(i), c, Rok, 1 + i % 2);
    }
    ASSERT_EQ(SectXform->nWindows, 20);
    tBuilt last = buildGrid(1);
    prof = last.Prof.get();
    raw = last.Raw.get();
    // The refused section leaves the caller's grid addresses as they were, so `last` still owns
    // its blocks.
    add(SectXform, QStringLiteral("S21"), last, Rok, 2);
    EXPECT_EQ(SectXform->nWindows, 20);
    EXPECT_EQ(last.Prof.get(), prof);
    EXPECT_EQ(last.Raw.get(), raw);

    // Closing releases every section (the sanitizer build sees each block
    // freed once); the next section is section 1 again.
    tCloseAction action = tCloseAction::None;
    // A null sender with action None empties the window from code.
    SectXform->FormClose(nullptr, action);
    EXPECT_EQ(SectXform->nWindows, 0);
    for (int i = 1; i <= 20; ++i) {
        EXPECT_EQ(SectXform->Pseudos[i], nullptr);
        EXPECT_FALSE(SectXform->Actions[i]->isVisible());
    }
    // No section form stays in the panel once the window is emptied.
    EXPECT_TRUE(SectXform->Panel->findChildren<TPseudoForm *>().isEmpty());
    // `last` is reused here, so the new section 1 must hold the very grid that was refused before.
    add(SectXform, QStringLiteral("Again"), last, Rok, 2);
    EXPECT_EQ(SectXform->nWindows, 1);
    EXPECT_EQ(SectXform->Pseudos[1]->ProfSect.get(), prof);
    EXPECT_EQ(SectXform->Actions[1]->text(), "Again");
    EXPECT_FALSE(SectXform->Actions[2]->isVisible());
}

TEST_F(SectXformTest, ClosingUnchecksTheCommandsThatShowTheWindows)
{
    loadTwoSubsetsWithIP(6);
    // The global is set for the program's code, and the unique_ptr owns the form; the test resets
    // both at its end.
    TableForm = new TTableForm;
    std::unique_ptr<TTableForm> table(TableForm);
    ASSERT_NE(Main->aManySmall, nullptr);
    // The command is made checkable so its checked state can carry meaning.
    Main->aManySmall->setCheckable(true);
    Main->aManySmall->setChecked(true);
    tBuilt b = buildGrid(0);
    add(SmallSectXform, QStringLiteral("Wenner"), b, Rok, 1);
    // Emptied from code: the command stays checked.
    tCloseAction action = tCloseAction::None;
    // Passing Main as the sender counts as emptying from code, so the command keeps its check.
    SmallSectXform->FormClose(Main, action);
    EXPECT_EQ(SmallSectXform->nWindows, 0);
    EXPECT_TRUE(Main->aManySmall->isChecked());
    // Closed by the user: unchecked. (The window is the only one shown
    // here: closing it must not end the application's event loops.)
    const bool quitOnLast = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    SmallSectXform->show();
    SmallSectXform->close();
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLast);
    EXPECT_FALSE(Main->aManySmall->isChecked());

    // The table's "Show IP times sections" reaches the IP window, which
    // empties its check list and unchecks the command when it closes.
    EXPECT_TRUE(views().followed(&DataSetViews::ipTimesSectionsRequested));
    TableForm->aIPtimesShow->setChecked(true);
    tBuilt i = buildGrid(0, true, 1);
    add(SmallSectX_IPform, QStringLiteral("IP window 1"), i, IPtimeSect, NoSubset);
    ASSERT_EQ(SmallSectX_IPform->CheckListBox->count(), 1);
    EXPECT_EQ(SmallSectX_IPform->CheckListBox->item(0)->text(), "IP window 1");
    // Sending "off" empties the window, clears its check list, unchecks the table's command and
    // hides the window.
    emit views().ipTimesSectionsRequested(false);
    EXPECT_EQ(SmallSectX_IPform->nWindows, 0);
    EXPECT_EQ(SmallSectX_IPform->CheckListBox->count(), 0);
    EXPECT_FALSE(TableForm->aIPtimesShow->isChecked());
    EXPECT_FALSE(SmallSectX_IPform->isVisible());

    // The command stays disabled while nobody fills the window; "on" empties
    // the window and asks for one section per IP window.
    ASSERT_TRUE(Vari.KeyIP && Vari.nIPtimes > 0);
    // No receiver for sectionsFillRequested is connected yet, so the command stays disabled.
    TableForm->LinksChanged();
    EXPECT_FALSE(TableForm->aIPtimesShow->isEnabled());
    std::vector<std::pair<QObject *, bool>> asked;
    // `filler` is the context object of the connection, which therefore ends when it goes out of
    // scope at the end of the test.
    QObject filler;
    QObject::connect(&views(), &DataSetViews::sectionsFillRequested, &filler,
                     [&](QObject *w, bool modal, bool topo, bool ipTimes) {
                         EXPECT_FALSE(modal);
                         EXPECT_FALSE(topo);
                         asked.emplace_back(w, ipTimes);
                     });
    // With a receiver in place the command becomes enabled.
    TableForm->LinksChanged();
    EXPECT_TRUE(TableForm->aIPtimesShow->isEnabled());
    tBuilt j = buildGrid(0, true, 1);
    // A section is added before the trigger, to show that "on" empties the window before asking
    // for it to be filled.
    add(SmallSectX_IPform, QStringLiteral("IP window 1"), j, IPtimeSect, NoSubset);
    TableForm->aIPtimesShow->trigger();
    // Exactly one request is made, for the IP window with ipTimes set; the filler adds nothing,
    // which is why the window has no sections afterwards.
    EXPECT_EQ(asked, (std::vector<std::pair<QObject *, bool>>{{SmallSectX_IPform, true}}));
    EXPECT_EQ(SmallSectX_IPform->nWindows, 0); // emptied before the filling
    EXPECT_TRUE(TableForm->aIPtimesShow->isChecked());
    EXPECT_TRUE(SmallSectX_IPform->isVisible());
    TableForm->aIPtimesShow->trigger();
    EXPECT_FALSE(TableForm->aIPtimesShow->isChecked());
    EXPECT_FALSE(SmallSectX_IPform->isVisible());
    // The form is freed and the global is cleared, so no later code reaches the freed form through
    // it.
    table.reset();
    TableForm = nullptr;
}

TEST_F(SectXformTest, UncheckingLevelsFromFileBringsTheAutomaticRangeBack)
{
    loadTwoSubsetsWithIP(0);
    fillBoth(SectXform);
    SectXform->show();
    // ScaleIndex 0 keeps the depth axis linear, so the pictures compared below differ only in the
    // range.
    Vari.Options.ScaleIndex = 0; // the depth axis stays linear
    // The data's range over both resistivity sections, as a fill shares it.
    TPseudoForm *r1 = SectXform->Pseudos[1], *r2 = SectXform->Pseudos[3];
    ASSERT_EQ(r1->fSecType, Rok);
    ASSERT_EQ(r2->fSecType, Rok);
    // The shared range takes the lower minimum and the higher maximum; for example, minima 21 and
    // 25 with maxima 150 and 170 give 21 to 170.
    const float lo = std::min(r1->MinRD, r2->MinRD), hi = std::max(r1->MaxRD, r2->MaxRD);
    // Setting MinR, MaxR and KeyInit by hand puts both sections in the state a fill with a shared
    // range leaves.
    for (TPseudoForm *s : {r1, r2}) {
        s->MinR = lo;
        s->MaxR = hi;
        s->KeyInit = true;
    }
    auto answer = [](bool uncheck) {
        // The answer is queued with a zero timer so that it runs inside the modal loop that
        // ActionOptionExecute starts; a direct call would run before the dialog exists.
        QTimer::singleShot(0, [uncheck] {
            auto *d = qobject_cast<TSectionOptionDlg *>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "the options dialog is not shown";
                return;
            }
            if (uncheck) {
                // A failed ASSERT here leaves only the lambda; the dialog then stays open until
                // some other event closes it.
                ASSERT_TRUE(d->FileBox->isChecked());
                d->FileBox->click();
            }
            d->OKBtn->click();
        });
    };
    // OK without a file's range: the data's range stays, as the picture shows it.
    answer(false);
    SectXform->ActionOptionExecute();
    EXPECT_FLOAT_EQ(r1->MinR, lo);
    // The picture with the data's range is kept, to compare later pictures against it.
    const QImage automatic = r1->PaintBox->grab().toImage();

    // OK with a file's range: the sections take it.
    SectGlobals.Min = 20;
    SectGlobals.max = 400;
    SectControls.FileBox = true;
    answer(false);
    SectXform->ActionOptionExecute();
    for (TPseudoForm *s : {r1, r2}) {
        EXPECT_FLOAT_EQ(s->MinR, 20);
        EXPECT_FLOAT_EQ(s->MaxR, 400);
    }
    EXPECT_NE(r1->PaintBox->grab().toImage(), automatic);

    // Unchecked, OK: the data's range and its picture again.
    answer(true);
    SectXform->ActionOptionExecute();
    // Clicking the checked box turns the global FileBox off as well.
    EXPECT_FALSE(SectControls.FileBox);
    for (TPseudoForm *s : {r1, r2}) {
        EXPECT_FLOAT_EQ(s->MinR, lo);
        EXPECT_FLOAT_EQ(s->MaxR, hi);
    }
    // Back on the data's range, the picture must match the first one pixel for pixel.
    EXPECT_EQ(r1->PaintBox->grab().toImage(), automatic);
}

TEST_F(SectXformTest, ShowRulesOfDTransfAndTheCombination)
{
    // One row per case: the number of sections, whether the data has IP, the array codes of
    // subsets 1 and 2, whether "D-transf" and the combination panel show, and the expected
    // captions.
    struct tCase
    {
        int sections;
        bool ip;
        int code1, code2;
        bool dif, amnb;
        const char *caption, *meanCaption;
    };
    // For example, codes 4 and 5 in either order, or 10 and 9, give "A&MNB" with "Mean &only", and
    // codes 1 and 1 give "&Mean" with "Geom. mean &only". Two sections with IP get neither
    // command, while three sections, with or without IP, show only "D-transf".
    const tCase cases[] = {
        {1, false, 4, 5, false, false, "", ""},
        {2, false, 4, 5, true, true, "A&MNB", "Mean &only"},
        {2, false, 5, 4, true, true, "A&MNB", "Mean &only"},
        {2, false, 1, 1, true, true, "&Mean", "Geom. mean &only"},
        {2, false, 1, 3, true, false, "", ""},      // pairs that do not combine get no command
        {2, false, 4, 9, true, false, "", ""},
        {2, false, 10, 9, true, true, "A&MNB", "Mean &only"},
        {2, true, 4, 5, false, false, "", ""},
        {3, true, 1, 3, true, false, "", ""},
        {3, false, 4, 5, true, false, "", ""},
    };
    loadTwoSubsetsWithIP(0);
    for (const tCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sections << " sections, ip " << c.ip << ", codes " << c.code1 << " "
                                        << c.code2);
        // Each case starts from an empty window, so the section counts do not pile up across
        // cases.
        tCloseAction action = tCloseAction::None;
        SectXform->FormClose(nullptr, action);
        Vari.KeyIP = c.ip ? 1 : 0;
        for (int k = 0; k < c.sections; ++k) {
            tBuilt b = buildGrid(k % 2);
            add(SectXform, QStringLiteral("S%1").arg(k + 1), b, Rok, 1 + k % 2);
        }
        // The codes are written after the sections are added and before FormShow, so FormShow
        // reads these values rather than the ones built into the grids.
        Vari.DataList[1].KeyArray1 = static_cast<std::uint8_t>(c.code1);
        Vari.DataList[2].KeyArray1 = static_cast<std::uint8_t>(c.code2);
        SectXform->FormShow();
        EXPECT_EQ(SectXform->ActionDif->isVisible(), c.dif);
        EXPECT_EQ(!SectXform->PanelAMNB->isHidden(), c.amnb);
        if (c.amnb) {
            EXPECT_EQ(SectXform->ActionAmnB->text(), c.caption);
            EXPECT_EQ(SectXform->MeanBox->text(), c.meanCaption);
        }
        // No combined section exists right after a show.
        EXPECT_EQ(SectXform->nAmnBwindow, 0);
    }
}

TEST_F(SectXformTest, TwoColumnsForIPDataAndTheirCollapse)
{
    loadTwoSubsetsWithIP(0);
    // The size is set before the fill, so both columns lay out at this width once shown.
    SectXform->resize(1000, 700);
    fillBoth(SectXform);
    SectXform->show();
    QApplication::processEvents();
    ASSERT_EQ(SectXform->nWindows, 4);
    EXPECT_EQ(SectXform->Pseudos[1]->parentWidget(), SectXform->Panel);
    // Chargeability sections go to the right column, Panel_IP, and resistivity sections to the
    // left one.
    EXPECT_EQ(SectXform->Pseudos[2]->parentWidget(), SectXform->Panel_IP);
    EXPECT_EQ(SectXform->Pseudos[3]->parentWidget(), SectXform->Panel);
    EXPECT_EQ(SectXform->Pseudos[4]->parentWidget(), SectXform->Panel_IP);
    EXPECT_TRUE(SectXform->Panel_IP->isVisible());
    const int w = SectXform->Splitter1->width();
    // Each column takes about half the splitter, within 3 pixels.
    EXPECT_NEAR(SectXform->Panel->width(), w / 2, 3);
    EXPECT_NEAR(SectXform->Panel_IP->width(), w / 2, 3);
    // Stacked top to bottom.
    EXPECT_LT(SectXform->Pseudos[1]->geometry().bottom(), SectXform->Pseudos[3]->geometry().top());
    EXPECT_EQ(SectXform->Pseudos[1]->x(), SectXform->Pseudos[3]->x());
    savePicture(SectXform, QStringLiteral("sectxform_two_columns"));

    // The picture of the window below the tool bar.
    EXPECT_EQ(SectXform->SectionsPicture().width(), w);
    EXPECT_FALSE(SectXform->IPCollapsed());

    // Panel_IP narrowed below 32 pixels collapses to the right edge.
    SectXform->Splitter1->setSizes({w - 20 - 3, 20});
    // The resize handler is called directly, so the collapse happens without waiting for the
    // event.
    SectXform->Panel_IPResize();
    EXPECT_EQ(SectXform->Splitter1->sizes().value(1), 0);
    EXPECT_TRUE(SectXform->IPCollapsed());
    // When collapsed, the picture loses the width of the splitter handle.
    EXPECT_EQ(SectXform->SectionsPicture().width(), w - SectXform->Splitter1->handleWidth());
    SectXform->resize(1100, 700);
    QApplication::processEvents();
    // Widening the window does not bring the collapsed column back.
    EXPECT_EQ(SectXform->Splitter1->sizes().value(1), 0);   // stays collapsed

    // A section button hides and shows its section.
    SectXform->Actions[2]->trigger();
    EXPECT_TRUE(SectXform->Pseudos[2]->isHidden());
    EXPECT_FALSE(SectXform->Actions[2]->isChecked());
    SectXform->Actions[2]->trigger();
    EXPECT_FALSE(SectXform->Pseudos[2]->isHidden());
    EXPECT_EQ(SectXform->Pseudos[2]->parentWidget(), SectXform->Panel_IP);
    // "Close all" hides every section and unchecks its command, but the forms remain.
    SectXform->sbCloseAllClick();
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(SectXform->Pseudos[i]->isHidden());
        EXPECT_FALSE(SectXform->Actions[i]->isChecked());
    }
}

TEST_F(SectXformTest, OneColumnWithoutIPOrForIPWindowSections)
{
    // Data without IP: a plain difference of chargeability goes to the
    // visible panel.
    loadTwoSubsetsWithIP(0);
    // Without IP, even a chargeability difference goes to the left panel, and the IP column stays
    // hidden.
    Vari.KeyIP = 0;
    tBuilt b = buildGrid(0);
    add(SectXform, QStringLiteral("D"), b, Dif_IP, 1);
    EXPECT_EQ(SectXform->Pseudos[1]->parentWidget(), SectXform->Panel);
    EXPECT_TRUE(SectXform->Panel_IP->isHidden());
    tCloseAction action = tCloseAction::None;
    SectXform->FormClose(nullptr, action);

    // IP data with one subset: one column.
    Vari.KeyIP = 1;
    // With a single subset, IP data is shown in one column.
    Vari.nFiles = 1;
    tBuilt i = buildGrid(0, true);
    add(SectXform, QStringLiteral("IP"), i, Ip, 1);
    EXPECT_EQ(SectXform->Pseudos[1]->parentWidget(), SectXform->Panel);
    EXPECT_TRUE(SectXform->Panel_IP->isHidden());
    SectXform->FormClose(nullptr, action);

    // IP window sections: one column even with two subsets.
    Vari.nFiles = 2;
    tBuilt t = buildGrid(0, true, 1);
    add(SectXform, QStringLiteral("IP window 1"), t, IPtimeSect, NoSubset);
    tBuilt t2 = buildGrid(0, true);
    add(SectXform, QStringLiteral("IP"), t2, Ip, NoSubset);
    EXPECT_EQ(SectXform->Pseudos[2]->parentWidget(), SectXform->Panel);
    EXPECT_TRUE(SectXform->Panel_IP->isHidden());
}

TEST_F(SectXformTest, OptionsApplyTheRangesAndTheFontToEverySection)
{
    loadTwoSubsetsWithIP(0);
    fillBoth(SectXform);
    // The presets are a resistivity range of 20 to 400, an IP maximum of 33 with IPbox off, and
    // levels taken from the file.
    SectGlobals.Min = 20;
    SectGlobals.max = 400;
    SectGlobals.maxIP = 33;
    SectControls.IPbox = false;
    SectControls.FileBox = true;
    // ScaleIndex 1 must turn on the logarithmic scale (KeyLog) of every section.
    Vari.Options.ScaleIndex = 1;
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPixelSize(17);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TSectionOptionDlg *>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "the options dialog is not shown";
            return;
        }
        shown = true;
        // The font is written straight to the global, the same state the dialog's font button
        // leaves.
        SectControls.Font = chosen;   // as the font button leaves it
        d->OKBtn->click();
    });
    SectXform->ActionOptionExecute();
    ASSERT_TRUE(shown);
    for (int i = 1; i <= 4; ++i) {
        TPseudoForm *s = SectXform->Pseudos[i];
        SCOPED_TRACE(s->windowTitle().toStdString());
        EXPECT_TRUE(s->KeyLog);
        if (s->KeyIP) {
            // IP sections take 3 to 33, and the others take the file's 20 to 400.
            EXPECT_FLOAT_EQ(s->MinR, 3);
            EXPECT_FLOAT_EQ(s->MaxR, 33);
        } else {
            EXPECT_FLOAT_EQ(s->MinR, 20);
            EXPECT_FLOAT_EQ(s->MaxR, 400);
        }
        EXPECT_EQ(s->Font.family(), "DejaVu Serif");
        EXPECT_EQ(s->Font.pixelSize(), 17);
        EXPECT_EQ(s->PaintBox->font().pixelSize(), 17);
    }
    // The panel's font follows the chosen size as well.
    EXPECT_EQ(SectXform->Panel->font().pixelSize(), 17);

    // Cancel changes nothing.
    SectGlobals.maxIP = 50;
    QTimer::singleShot(0, [&] {
        if (auto *d = qobject_cast<TSectionOptionDlg *>(QApplication::activeModalWidget()))
            d->CancelBtn->click();
    });
    SectXform->ActionOptionExecute();
    EXPECT_FLOAT_EQ(SectXform->Pseudos[2]->MaxR, 33);
}

// A dialog opened from a sections window belongs to that window, so that
// the window system keeps the sections window (the modal one above all)
// under it instead of bringing the main window over it; the program's
// dialogs go back to the main window afterwards.
TEST_F(SectXformTest, DialogsOpenedFromASectionsWindowStandOverIt)
{
    loadTwoSubsetsWithIP(0);
    // The levels dialog is one of the program's dialogs; the cases below expect it to be parented
    // to the main window again after use.
    LevelsForm = new TLevelsForm(main_.get());
    // The real GUI prompter replaces the scripted one for as long as this scope lasts, so that
    // file dialogs are actually created.
    GuiPrompter gui(main_.get());
    PrompterScope guiScope(&gui);
    main_->show();
    // The large window is made modal so the test checks that dialogs stand over a modal sections
    // window.
    SectXform->setWindowModality(Qt::ApplicationModal);
    fillBoth(SectXform);
    SectXform->show();
    tBuilt small = buildGrid(0);
    add(SmallSectXform, QStringLiteral("Small"), small, Rok, 1);
    SmallSectXform->show();
    QApplication::processEvents();

    struct Seen
    {
        QString title;
        QWidget *owner = nullptr;
        QWindow *transient = nullptr;
    };
    // Notes the dialog that opens next and closes it.
    auto note = [](Seen &seen) {
        QTimer::singleShot(0, [&seen] {
            QWidget *d = QApplication::activeModalWidget();
            if (!d)
                return;
            seen.title = d->windowTitle();
            // The owner is the top-level window of the dialog's parent, which is the sections
            // window and not a panel inside it.
            seen.owner = d->parentWidget() ? d->parentWidget()->window() : nullptr;
            // The transient parent is what the window system uses to keep the dialog over its
            // host.
            seen.transient = d->windowHandle() ? d->windowHandle()->transientParent() : nullptr;
            if (auto *dlg = qobject_cast<QDialog *>(d))
                dlg->reject();
        });
    };
    struct Case
    {
        const char *title;
        TSectXform *host;
        std::function<void()> open;
        // A null `dialog` marks a dialog made for the command; the others are shared forms whose
        // parent is checked after use.
        QWidget *dialog;   // the program's dialog (nullptr: made for the command)
    };
    const Case cases[] = {
        {"Dialog", SectXform, [] { SectXform->Pseudos[1]->Editlevels1->trigger(); }, LevelsForm},
        {"Section options", SectXform, [] { SectXform->ActionOption->trigger(); }, SectionOptionDlg},
        {"Lists for difference calculation", SectXform, [] { SectXform->ActionDif->trigger(); }, ChooseForm},
        {"Save data", SectXform, [] { SectXform->Pseudos[2]->Savedata1->trigger(); }, nullptr},
        {"Save data", SmallSectXform, [] { SmallSectXform->Pseudos[1]->Savedata1->trigger(); }, nullptr},
        {"Dialog", SmallSectXform, [] { SmallSectXform->Pseudos[1]->Editlevels1->trigger(); }, LevelsForm},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.title) + " from " + c.host->objectName().toStdString());
        // Once the cases turn to the small window, the modal large window is hidden and made
        // non-modal, since it would otherwise block the small window.
        if (c.host != SectXform && SectXform->isVisible()) {
            // The modal window closed: the small window can be used again.
            SectXform->hide();
            SectXform->setWindowModality(Qt::NonModal);
            QApplication::processEvents();
        }
        Seen seen;
        note(seen);
        c.open();
        EXPECT_EQ(seen.title.toStdString(), c.title);
        EXPECT_EQ(seen.owner, c.host);
        ASSERT_NE(c.host->windowHandle(), nullptr);
        EXPECT_EQ(seen.transient, c.host->windowHandle());
        // Shared dialogs go back to the main window once closed.
        if (c.dialog) {
            EXPECT_EQ(c.dialog->parentWidget(), main_.get());
        }
    }
}

// A docked section floats from its menu as a window of its own, out of its
// column, and docks back at the bottom of the column it belongs in.
// A file dialog of the section options opened from the modal sections
// window stands over the options dialog, not under the main window.
TEST_F(SectXformTest, TheOptionsFileDialogsStandOverTheOptions)
{
    loadTwoSubsetsWithIP(0);
    GuiPrompter gui(main_.get());
    PrompterScope guiScope(&gui);
    main_->show();
    SectXform->setWindowModality(Qt::ApplicationModal);
    fillBoth(SectXform);
    SectXform->show();
    QApplication::processEvents();
    QString title;
    QWidget *owner = nullptr;
    // The outer timer runs inside the options dialog. The inner timer is queued before the Load
    // click, so it runs inside the file dialog opened by that click and notes and rejects it.
    // Cancel then closes the options dialog.
    QTimer::singleShot(0, [&] {
        auto *options = qobject_cast<TSectionOptionDlg *>(QApplication::activeModalWidget());
        if (!options)
            return;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            title = d->windowTitle();
            owner = d->parentWidget() ? d->parentWidget()->window() : nullptr;
            d->reject();
        });
        options->LoadBt->click();
        options->CancelBtn->click();
    });
    SectXform->ActionOption->trigger();
    EXPECT_EQ(title.toStdString(), "Load levels");
    // The file dialog belongs to the options dialog and not to the main window.
    EXPECT_EQ(owner, SectionOptionDlg);
    // The large window is hidden and made non-modal again before the fixture tears down.
    SectXform->hide();
    SectXform->setWindowModality(Qt::NonModal);
}

TEST_F(SectXformTest, ADockedSectionFloatsAndDocksBack)
{
    loadTwoSubsetsWithIP(0);
    main_->show();
    fillBoth(SectXform);   // resistivity left, chargeability right
    SectXform->show();
    QApplication::processEvents();
    struct Case
    {
        int section;
        QSplitter *column;
    };
    // Section 1 sits in the left column and section 2 in the right one.
    const Case cases[] = {{1, SectXform->Panel}, {2, SectXform->Panel_IP}};
    for (const Case &c : cases) {
        TPseudoForm *s = SectXform->Pseudos[c.section];
        SCOPED_TRACE(s->windowTitle().toStdString());
        ASSERT_EQ(s->parentWidget(), c.column);
        // Building the menu decides which of Float and Dock is shown: only Float while docked, and
        // only Dock while floating.
        s->PopupMenuPopup();
        EXPECT_TRUE(s->Float1->isVisible());
        EXPECT_FALSE(s->Dock1->isVisible());
        // The column's count is kept, to check that floating removes one widget and docking
        // restores it.
        const int inColumn = c.column->count();

        s->Float1->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(s->isWindow());
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(c.column->indexOf(s), -1);
        EXPECT_EQ(c.column->count(), inColumn - 1);
        // Floating does not hide the section, so its command stays checked.
        EXPECT_TRUE(SectXform->Actions[c.section]->isChecked());
        // The floating window must lie within the work area of the screen.
        EXPECT_TRUE(AvailableArea(s).contains(s->frameGeometry()));
        // The section left behind fills the column.
        for (int k = 0; k < c.column->count(); ++k)
            EXPECT_GT(c.column->widget(k)->height(), 0);
        s->PopupMenuPopup();
        EXPECT_FALSE(s->Float1->isVisible());
        EXPECT_TRUE(s->Dock1->isVisible());

        s->Dock1->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(s->isWindow());
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(s->parentWidget(), c.column);
        // Docking puts the section back as the last widget of its column.
        EXPECT_EQ(c.column->indexOf(s), c.column->count() - 1);
        EXPECT_EQ(c.column->count(), inColumn);
        // After docking, all the sections in the column share its height within 1 pixel.
        const QList<int> heights = c.column->sizes();
        for (int h : heights)
            EXPECT_NEAR(h, heights.front(), 1);
        EXPECT_GT(s->height(), 0);
    }
    SectXform->hide();
}

TEST_F(SectXformTest, IPWindowCheckListShowAllAndCloseAll)
{
    loadTwoSubsetsWithIP(6);
    TSmallSectX_IPform *w = SmallSectX_IPform;
    for (int k = 1; k <= 6; ++k) {
        tBuilt b = buildGrid(0, true, k);
        add(w, QStringLiteral("IP window %1").arg(k), b, IPtimeSect, NoSubset);
    }
    ASSERT_EQ(w->CheckListBox->count(), 6);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(w->CheckListBox->item(k)->checkState(), Qt::Checked);
    // Check-list rows count from 0 and sections from 1, so row 2 controls section 3.
    w->CheckListBox->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(w->Pseudos[3]->isHidden());
    EXPECT_FALSE(w->Actions[3]->isChecked());
    EXPECT_FALSE(w->Pseudos[2]->isHidden());
    // "Close all" hides every section and unchecks every row; "Show all" reverses both and keeps
    // each section in the panel.
    w->btCloseAllClick();
    for (int k = 1; k <= 6; ++k) {
        EXPECT_TRUE(w->Pseudos[k]->isHidden());
        EXPECT_EQ(w->CheckListBox->item(k - 1)->checkState(), Qt::Unchecked);
    }
    w->btShowAllClick();
    for (int k = 1; k <= 6; ++k) {
        EXPECT_FALSE(w->Pseudos[k]->isHidden());
        EXPECT_EQ(w->Pseudos[k]->parentWidget(), w->Panel);
        EXPECT_EQ(w->CheckListBox->item(k - 1)->checkState(), Qt::Checked);
    }
    // "Copy BMP": the area of Panel.
    w->resize(900, 900);
    w->show();
    QApplication::processEvents();
    w->Button3Click();
    // The copied image has exactly the size of Panel.
    EXPECT_EQ(QApplication::clipboard()->image().size(), w->Panel->size());
}

TEST_F(SectXformTest, ExpSwitchNeedsFiveIPWindows)
{
    // With 4 IP windows the type group is disabled; with 5 or 8 it is enabled, and in each case
    // IP(t) stays selected.
    for (int n : {4, 5, 8}) {
        SCOPED_TRACE(n);
        Vari.nIPtimes = n;
        SmallSectX_IPform->FormShow();
        EXPECT_EQ(SmallSectX_IPform->TypeGroupe->isEnabled(), n > 4);
        EXPECT_TRUE(SmallSectX_IPform->TypeIPt->isChecked());
    }
}

namespace {

// Measured cells (above the empty mark) of a grid.
int measured(const tProf &g, long nVES, long nAB)
{
    // Cells are indexed from 1, by picket first and then by spacing; a cell counts only when it
    // lies above EmptyCellLimit.
    int n = 0;
    for (long i = 1; i <= nVES; ++i)
        for (long j = 1; j <= nAB; ++j)
            if (g(i, j) > EmptyCellLimit)
                ++n;
    return n;
}

} // namespace

TEST_F(SectXformTest, DifferenceThroughTheChooser)
{
    loadTwoSubsetsWithIP(0);
    fillBoth(SectXform);   // Subset 1, IP 1, Subset 2, IP 2
    QStringList first, second;
    int preset1 = -1, preset2 = -1;
    bool cancel = true;
    // The hook stands in for the chooser's dialog: it records both lists and the preselected rows,
    // then either cancels or picks rows 0 and 1.
    setChooseAnswer([&](TChooseForm &c) {
        first.clear();
        second.clear();
        for (int i = 0; i < c.ListBox1->count(); ++i)
            first << c.ListBox1->item(i)->text();
        for (int i = 0; i < c.ListBox2->count(); ++i)
            second << c.ListBox2->item(i)->text();
        preset1 = c.ListBox1->currentRow();
        preset2 = c.ListBox2->currentRow();
        if (cancel)
            return false;
        c.ListBox1->setCurrentRow(0);   // Subset 1
        c.ListBox2->setCurrentRow(1);   // IP 1
        return true;
    });
    // Cancel: nothing changes.
    SectXform->ActionDifExecute();
    EXPECT_EQ(first, QStringList({"Subset 1", "IP 1", "Subset 2", "IP 2"}));
    EXPECT_EQ(second, first);
    EXPECT_EQ(preset1, 0);
    // The second list preselects row 2, section 3, while the first preselects row 0.
    EXPECT_EQ(preset2, 2);   // section 3 with IP data
    EXPECT_EQ(SectXform->nWindows, 4);

    // Resistivity minus chargeability of one subset: plain differences.
    cancel = false;
    // With DifBox off, the plain difference is built, and its scale runs from minus to plus
    // DifRange, here -40 to 40.
    SectControls.DifBox = false;
    SectControls.DifRange = 40;
    SectXform->ActionDifExecute();
    ASSERT_EQ(SectXform->nWindows, 5);
    EXPECT_EQ(nA, 1);
    EXPECT_EQ(nB, 2);
    TPseudoForm *d = SectXform->Pseudos[5];
    const TPseudoForm *a = SectXform->Pseudos[1], *b = SectXform->Pseudos[2];
    EXPECT_EQ(d->windowTitle(), "D");
    // Resistivity minus chargeability gives a Dif_IP section titled "D", whose tooltips name both
    // sections.
    EXPECT_EQ(d->fSecType, Dif_IP);
    EXPECT_EQ(d->toolTip(), "Subset 1-IP 1");
    EXPECT_EQ(d->PaintBox->toolTip(), "Subset 1 - IP 1");
    EXPECT_FLOAT_EQ(d->MinR, -40);
    EXPECT_FLOAT_EQ(d->MaxR, 40);
    ASSERT_EQ(d->nVESsect, a->nVESsect);
    ASSERT_EQ(d->nABsect, a->nABsect);
    // Only cells where both grids are above -100 are compared. The tolerance is one thousandth of
    // the first value; for example, x = 150 and y = 10 must give 140 within 0.15.
    int checked = 0;
    for (long i = 1; i <= a->nVESsect; ++i)
        for (long j = 1; j <= a->nABsect; ++j) {
            const float x = (*a->ProfS_Raw)(i, j), y = (*b->ProfS_Raw)(i, j);
            if (x > -100 && y > -100) {
                EXPECT_NEAR((*d->ProfS_Raw)(i, j), x - y, 1e-3f * std::abs(x)) << i << " " << j;
                ++checked;
            }
        }
    // More than 20 compared cells show that the sections actually overlap.
    EXPECT_GT(checked, 20);

    // Two resistivity sections of one subset: 100 ln(a/a) = 0 everywhere.
    setChooseAnswer([](TChooseForm &c) {
        // Choosing section 3 twice with DifBox on gives a Dif section of 100 ln(a/a), that is 0 in
        // every measured cell.
        c.ListBox1->setCurrentRow(2);
        c.ListBox2->setCurrentRow(2);
        return true;
    });
    SectControls.DifBox = true;
    SectXform->ActionDifExecute();
    ASSERT_EQ(SectXform->nWindows, 6);
    const TPseudoForm *z = SectXform->Pseudos[6];
    EXPECT_EQ(z->fSecType, Dif);
    EXPECT_EQ(z->PaintBox->toolTip(), "Subset 2 - Subset 2");
    int zeros = 0;
    for (long i = 1; i <= z->nVESsect; ++i)
        for (long j = 1; j <= z->nABsect; ++j)
            if ((*z->ProfS_Raw)(i, j) > EmptyCellLimit) {
                EXPECT_NEAR((*z->ProfS_Raw)(i, j), 0, 1e-4f);
                ++zeros;
            }
    EXPECT_GT(zeros, 20);
    SectXform->show();
    SectXform->resize(1000, 900);
    savePicture(SectXform, QStringLiteral("sectxform_difference"));

    // Two sections after a larger window: the remembered 3 and 6 give way
    // to the two present, without the chooser.
    ASSERT_EQ(nA, 3);
    nB = 6;
    tCloseAction action = tCloseAction::None;
    SectXform->FormClose(nullptr, action);
    Vari.KeyIP = 0;
    for (int item = 0; item < 2; ++item) {
        tBuilt r = buildGrid(item);
        add(SectXform, QStringLiteral("Subset %1").arg(item + 1), r, Rok, item + 1);
    }
    // With exactly two sections the chooser must not be asked, so the hook reports a failure if it
    // is called.
    setChooseAnswer([](TChooseForm &) {
        ADD_FAILURE() << "the chooser is shown for two sections";
        return false;
    });
    SectXform->ActionDifExecute();
    ASSERT_EQ(SectXform->nWindows, 3);
    // The difference goes to section 3 and subtracts section 2 from section 1.
    EXPECT_EQ(SectXform->Pseudos[3]->PaintBox->toolTip(), "Subset 1 - Subset 2");
}

TEST_F(SectXformTest, TheChooserWindow)
{
    loadTwoSubsetsWithIP(0);
    fillBoth(SectXform);
    // FormShow fills both lists from the four sections and preselects rows 0 and 2, as the chooser
    // of the difference test also saw.
    ChooseForm->FormShow();
    EXPECT_EQ(ChooseForm->ListBox1->count(), 4);
    EXPECT_EQ(ChooseForm->ListBox1->currentRow(), 0);
    EXPECT_EQ(ChooseForm->ListBox2->currentRow(), 2);
    ChooseForm->show();
    savePicture(ChooseForm, QStringLiteral("chooseform"));
    ChooseForm->CancelBtn->click();
    EXPECT_EQ(ChooseForm->result(), QDialog::Rejected);
}

TEST_F(SectXformTest, CombinationOfForwardAndReversePoleDipole)
{
    auto fwd = synth::poleDipole(24, 5, 6, false);
    auto rev = synth::poleDipole(24, 5, 6, true);
    // Forward readings centre on 100 and reverse readings on 120, with the same sine along M, so
    // the two passes differ in their values.
    for (auto &q : fwd)
        q.rho = 100 * (1 + 0.5f * std::sin(q.xM / 15));
    for (auto &q : rev)
        q.rho = 120 * (1 + 0.5f * std::sin(q.xM / 15));
    fwd.insert(fwd.end(), rev.begin(), rev.end());
    ASSERT_TRUE(synth::loadMeasured(fwd, 3.5f));
    ASSERT_EQ(Vari.nFiles, 2);
    const int c1 = Vari.DataList[1].KeyArray1, c2 = Vari.DataList[2].KeyArray1;
    // The two subsets carry array codes 4 and 5, in either order, which is the pair the show rules
    // turn into "A&MNB".
    ASSERT_TRUE((c1 == 4 && c2 == 5) || (c1 == 5 && c2 == 4)) << c1 << " " << c2;
    for (int item = 0; item < 2; ++item) {
        tBuilt r = buildGrid(item);
        add(SectXform, item == 0 ? QStringLiteral("Forward") : QStringLiteral("Reverse"), r, Rok, item + 1);
    }
    SectXform->resize(1000, 900);
    SectXform->show();
    QApplication::processEvents();
    ASSERT_FALSE(SectXform->PanelAMNB->isHidden());
    EXPECT_EQ(SectXform->ActionAmnB->text(), "A&MNB");

    // Built: a third section "AMNB", the command turns into "&Save".
    SectXform->ActionAmnB->trigger();
    ASSERT_EQ(SectXform->nWindows, 3);
    EXPECT_EQ(SectXform->nAmnBwindow, 3);
    EXPECT_EQ(SectXform->nArrays, 2);
    TPseudoForm *s = SectXform->Pseudos[3];
    EXPECT_EQ(s->windowTitle(), "AMNB");
    EXPECT_EQ(s->fSecType, Rok);
    EXPECT_EQ(s->numbFile, NoSubset);
    EXPECT_EQ(SectXform->ActionAmnB->text(), "&Save");
    // The grid's address is kept, to show that the rebuild below reuses the same grid.
    const tProf *grid = s->ProfS_Raw.get();
    const int both = measured(*s->ProfS_Raw, s->nVESsect, s->nABsect);
    EXPECT_GT(both, 10);
    savePicture(SectXform, QStringLiteral("sectxform_amnb"));

    // "Mean only" unchecked: the same section rebuilt, with the cells of
    // one pass alone too.
    SectXform->MeanBox->click();
    EXPECT_FALSE(SectXform->MeanBox->isChecked());
    ASSERT_EQ(SectXform->nWindows, 3);
    EXPECT_EQ(SectXform->Pseudos[3], s);
    EXPECT_EQ(s->ProfS_Raw.get(), grid);
    EXPECT_GT(measured(*s->ProfS_Raw, s->nVESsect, s->nABsect), both);

    // "&Save": the file chosen, under the name "AMNB".
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("amnb.dat")).toStdString();
    std::string suggested;
    // The hook stands in for the save dialog: it records the suggested name and returns a path in
    // the temporary folder.
    setRes2dInvSaveAsker([&](MainLink &, const std::string &, const std::string &, const std::string &,
                             const std::string &sug) -> std::optional<std::string> {
        suggested = sug;
        return file;
    });
    // The second trigger saves instead of building, so the section count stays at 3.
    SectXform->ActionAmnB->trigger();
    EXPECT_EQ(SectXform->nWindows, 3);
    EXPECT_EQ(std::filesystem::path(suggested).filename().string(), "AMNB.dat");
    std::ifstream in(file);
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    // A file of more than 50 bytes shows that the data was actually written.
    EXPECT_GT(text.str().size(), 50u);
    EXPECT_EQ(SectXform->KeyArray, 2);

    // A new show starts without a combined section.
    SectXform->hide();
    // Showing the window again clears the remembered combined section.
    SectXform->show();
    EXPECT_EQ(SectXform->nAmnBwindow, 0);
}

TEST_F(SectXformTest, IPTimeSectionsInBothTypes)
{
    loadTwoSubsetsWithIP(6);
    // A chart form is created for this test's window, and the form is parented to the main window.
    IPchartForm = new TIPchartForm(main_.get());
    TSmallSectX_IPform *w = SmallSectX_IPform;
    for (int k = 1; k <= 6; ++k) {
        tBuilt b = buildGrid(0, true, k);
        add(w, QStringLiteral("IP window %1").arg(k), b, IPtimeSect, NoSubset);
    }
    w->resize(900, 1000);
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(w->TypeGroupe->isEnabled());

    // "IP(t)": the first five rebuilt from the windows, all shown.
    w->TypeGroupeClick(0);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_FALSE(w->Pseudos[k]->isHidden()) << k;
        EXPECT_EQ(w->Pseudos[k]->fSecType, IPtimeSect);
    }
    EXPECT_FALSE(w->CheckListBox->isHidden());
    savePicture(w, QStringLiteral("ip_time_sections"));

    // "Exp1+Exp2": the global chargeability and the four fit sections.
    w->TypeExp->click();
    const char *names[] = {"IP window 1", "Amp1", "Amp2", "T1", "T2"};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(w->Pseudos[k]->windowTitle(), names[k - 1]);
        EXPECT_EQ(w->Pseudos[k]->fSecType, Ip);
        EXPECT_FALSE(w->Pseudos[k]->isHidden());
        EXPECT_GT(measured(*w->Pseudos[k]->ProfS_Raw, w->Pseudos[k]->nVESsect, w->Pseudos[k]->nABsect), 10);
    }
    EXPECT_TRUE(w->Pseudos[6]->isHidden());
    EXPECT_TRUE(w->CheckListBox->isHidden());
    savePicture(w, QStringLiteral("ip_time_sections_exp"));

    // With four sections "Exp1+Exp2" only closes them; "IP(t)" rebuilds the
    // ones present.
    tCloseAction action = tCloseAction::None;
    // The window is emptied and refilled with only four window sections, one fewer than the
    // exponential fit needs.
    w->FormClose(nullptr, action);
    for (int k = 1; k <= 4; ++k) {
        tBuilt b = buildGrid(0, true, k);
        add(w, QStringLiteral("IP window %1").arg(k), b, IPtimeSect, NoSubset);
    }
    // With four sections, Exp1+Exp2 only hides them, and IP(t) shows them again without changing
    // their number.
    w->TypeGroupeClick(1);
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(w->Pseudos[k]->isHidden());
    w->TypeGroupeClick(0);
    for (int k = 1; k <= 4; ++k)
        EXPECT_FALSE(w->Pseudos[k]->isHidden());
    EXPECT_EQ(w->nWindows, 4);
}

// "Exp1+Exp2": each fit section's legend names what it holds, and its
// scale holds no negative amplitude or time, also with signed chargeability
// scales and where the late windows of some readings grow (no slow decay
// there: no time) or hardly decay (very long times beside short ones).
TEST_F(SectXformTest, ExpSectionsNameTheirQuantitiesAndShowNoNegativeTimes)
{
    loadTwoSubsetsWithIP(6);
    // IPplus off gives signed chargeability scales, which the check below must survive.
    SectControls.IPplus = false;
    // The first subset's readings run from nData1 to NdataLst.
    const tDataList first = Vari.DataList[1];
    std::vector<long> growing;
    // Every third reading (n % 3 == 0) grows after window 3 by 20, 40 and 60 percent, so w3 = 2
    // gives 2.4, 2.8 and 3.2. Readings with remainder 1 fall by 0.1 percent per window (1.998,
    // 1.996, 1.994), and the rest keep the loader's decay.
    for (long n = first.nData1; n <= first.NdataLst; ++n) {
        // The loop starts at window 4, so the reference to window 3 reads a value that never
        // changes.
        float &w3 = Vari.Data[n].IPtime[3];
        for (long i = 4; i <= 6; ++i) {
            const float d = static_cast<float>(i - 3);
            if (n % 3 == 0)
                Vari.Data[n].IPtime[i] = w3 * (1 + 0.2f * d);
            else if (n % 3 == 1)
                Vari.Data[n].IPtime[i] = w3 * (1 - 0.001f * d);
        }
        if (n % 3 == 0)
            growing.push_back(n);
    }
    IPchartForm = new TIPchartForm(main_.get());
    TSmallSectX_IPform *w = SmallSectX_IPform;
    for (int k = 1; k <= 6; ++k) {
        tBuilt b = buildGrid(0, true, k);
        add(w, QStringLiteral("IP window %1").arg(k), b, IPtimeSect, NoSubset);
    }
    // List item 0 matches the subset that the grids were built from.
    views().ListItem = 0;
    SectGlobals.KeyTitle = true;
    w->resize(900, 1000);
    w->show();
    // The amplitudes take the unit the chargeability legend shows, else
    // the IP caption's.
    struct C
    {
        const char *ipName, *ipCaption, *amp;
    };
    // In the first case the legend unit "[%]" is taken from the chargeability name. In the second
    // the name has no unit, so the caption "m&V/V" loses its ampersand and gives "[mV/V]".
    for (const C &c : {C{"Etta_a, [%]", "msec", "[%]"}, C{"Chargeability", "m&V/V", "[mV/V]"}}) {
        SCOPED_TRACE(c.ipName);
        SectControls.IPname = c.ipName;
        Vari.Options.IPcaption = c.ipCaption;
        w->TypeExp->click();
        const QString a = QLatin1String(c.amp);
        const QStringList captions{QLatin1String(c.ipName), "Amp1, " + a, "Amp2, " + a, "T1, [ms]", "T2, [ms]"};
        for (int k = 1; k <= 5; ++k) {
            SCOPED_TRACE(k);
            const TPseudoForm *s = w->Pseudos[k];
            EXPECT_EQ(s->LegendCaption(), captions[k - 1]);
            // Sections 2 to 5 hold amplitudes and times, so their scales must not start below 0.
            if (k > 1) {
                EXPECT_GE(s->MinR, 0.0f);
            }
        }
    }
    // The readings without a slow decay have no slow time.
    const TPseudoForm &t2 = *w->Pseudos[5];
    std::size_t found = 0;
    for (long n : growing) {
        const tData1 &r = Vari.Data[n];
        // Each growing reading is located by picket, AB and MN in the T2 grid, and that cell must
        // be empty. `found` must equal the count, so each such reading matches exactly one cell.
        for (int p = 1; p <= t2.nVESsect; ++p)
            for (int l = 1; l <= t2.nABsect; ++l)
                if (Equal(t2.Pksect[p], Vari.Pk[r.nPKi]) && Equal(t2.ABsect[l], Vari.AB[r.nABi]) &&
                    Equal(t2.MNsect[l], Vari.MN[r.nABi])) {
                    EXPECT_TRUE(isEmptyCell((*t2.ProfS_Raw)(p, l))) << n;
                    ++found;
                }
    }
    EXPECT_EQ(found, growing.size());
    savePicture(w, QStringLiteral("ip_time_sections_exp_titles"));

    // "IP(t)": the window sections and their caption again.
    w->TypeIPt->click();
    // Back on IP(t), the sections carry the chargeability caption again.
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(w->Pseudos[k]->LegendCaption(), "Chargeability") << k;
    // The section options changed here are restored before the fixture's own reset.
    resetSectionOptions();
}

TEST_F(SectXformTest, SmallWindowBesideTheArrayView)
{
    loadTwoSubsetsWithIP(0);
    // The command is made checkable so that showing the small window can check it.
    Main->aManySmall->setCheckable(true);
    fillBoth(SmallSectXform);
    SmallSectXform->resize(450, 700);
    SmallSectXform->show();
    QApplication::processEvents();
    EXPECT_TRUE(Main->aManySmall->isChecked());
    // The small window's sections take its Times New Roman font.
    EXPECT_EQ(SmallSectXform->Pseudos[1]->Font.family(), "Times New Roman");
    savePicture(SmallSectXform, QStringLiteral("small_sections"));
}

// ------------------------------------------------------------ placement

namespace {

// When this variable is set, the process is the child run on the emulated screen and does the
// checks itself.
constexpr const char *PlaceChildKey = "TOLVANE_SECTX_PLACE_CHILD";

using screenchild::rectText;

} // namespace

// Beside the start windows on a 1366 x 768 screen (a child run): the large
// window over the array view's plot, the small windows at the right of the
// narrowed view with its top and height; none covers another window's
// controls.
TEST(SectXformPlace, TheWindowsCoverNoOtherWindowsControls)
{
    // In the child, the start windows are laid out and each sections window is placed among them.
    if (qEnvironmentVariableIsSet(PlaceChildKey)) {
        screenchild::StartWindows w;
        TMain *main = w.main.get();
        TSectForm *view = w.view.get();
        TTableForm *table = w.table.get();
        const QRect area = AvailableArea(main);
        // The view's plot panel in screen coordinates, the area the large window may take.
        const QRect panel(view->Panel->mapToGlobal(QPoint(0, 0)), view->Panel->size());

        auto *large = new TSectXform(main);
        large->show();
        QApplication::processEvents();
        const QRect p = large->frameGeometry();
        EXPECT_TRUE(area.contains(p)) << rectText(p).toStdString();
        EXPECT_FALSE(p.intersects(main->frameGeometry())) << rectText(p).toStdString();
        EXPECT_FALSE(p.intersects(table->frameGeometry())) << rectText(p).toStdString();
        EXPECT_FALSE(p.intersects(panel)) << rectText(p).toStdString();
        EXPECT_GE(large->width(), 400);
        // At least 150 pixels of height, since the plot of the view is all the free room there is.
        EXPECT_GE(large->height(), 150);   // the view's plot is all the free room
        large->hide();

        const QRect viewBefore = view->frameGeometry();
        auto *small = new TSmallSectXform(main);
        small->show();
        QApplication::processEvents();
        const QRect s = small->frameGeometry();
        const QRect v = view->frameGeometry();
        EXPECT_TRUE(area.contains(s)) << rectText(s).toStdString();
        EXPECT_FALSE(s.intersects(main->frameGeometry())) << rectText(s).toStdString();
        EXPECT_FALSE(s.intersects(table->frameGeometry())) << rectText(s).toStdString();
        EXPECT_FALSE(s.intersects(v)) << rectText(s).toStdString() << " view " << rectText(v).toStdString();
        // The small window keeps the top and height that the view had before it was shown.
        EXPECT_EQ(s.top(), viewBefore.top());
        EXPECT_EQ(s.height(), viewBefore.height());
        // About a third of the work area's width; a 1366-wide area gives about 455 pixels.
        EXPECT_NEAR(s.width(), area.width() / 3, 2);
        // The view is narrowed to make room.
        EXPECT_LT(v.width(), viewBefore.width());
        return;
    }
    // The parent process runs this same test as a child on a 1366 x 768 screen and expects the
    // child to pass.
    screenchild::expectPassesOnScreen(QSize(1366, 768), "SectXformPlace.TheWindowsCoverNoOtherWindowsControls", PlaceChildKey);
}

namespace {

constexpr const char *RoomChildKey = "TOLVANE_SECTX_ROOM_CHILD";

// The IP time sections window and the modal "Pseudo-sections" beside the
// start windows on the screen of this run.
void checkRoom()
{
    screenchild::StartWindows w;
    TMain *main = w.main.get();
    TSectForm *view = w.view.get();
    TTableForm *table = w.table.get();
    // The data page is made current so the reading grid has a real position on screen.
    table->PageControl->setCurrentWidget(table->DataSheet);
    QApplication::processEvents();
    const QRect area = AvailableArea(main);
    const QRect viewBefore = FrameRect(view);
    const int gridTop = table->StringGrid->mapToGlobal(QPoint(0, 0)).y();

    // "IP time sections": the small window's column, from 10 pixels below
    // the top of the table's reading grid down to the array view's bottom;
    // the view makes room for it.
    auto *ip = new TSmallSectX_IPform(main);
    ip->show();
    QApplication::processEvents();
    QRect f = FrameRect(ip);
    EXPECT_TRUE(area.contains(f)) << rectText(f).toStdString();
    // The top edge lies 10 pixels below the top of the reading grid.
    EXPECT_EQ(f.top(), gridTop + 10) << rectText(f).toStdString();
    EXPECT_EQ(f.bottom(), viewBefore.bottom()) << rectText(f).toStdString();
    EXPECT_EQ(f.right(), area.right());
    EXPECT_NEAR(f.width(), area.width() / 3, 2);
    EXPECT_FALSE(f.intersects(FrameRect(view))) << rectText(FrameRect(view)).toStdString();
    EXPECT_GT(f.height(), area.height() / 2);
    ip->hide();
    QApplication::processEvents();
    // Hiding the IP window gives the view its right edge back, at the edge of the work area.
    EXPECT_EQ(FrameRect(view).right(), area.right());

    // With the small window shown it takes that window's column, and again
    // at its next showing.
    auto *small = new TSmallSectXform(main);
    small->show();
    QApplication::processEvents();
    // The check is made on two showings, since the window must take the small window's column
    // again the second time it is shown.
    for (int showing = 1; showing <= 2; ++showing) {
        ip->show();
        QApplication::processEvents();
        f = FrameRect(ip);
        const QRect s = FrameRect(small);
        EXPECT_EQ(f.left(), s.left()) << showing;
        EXPECT_EQ(f.width(), s.width()) << showing;
        EXPECT_EQ(f.top(), gridTop + 10) << showing;
        EXPECT_EQ(f.bottom(), s.bottom()) << showing;
        ip->hide();
        QApplication::processEvents();
    }
    small->hide();

    // The modal "Pseudo-sections" takes nine tenths of the work area, in
    // its middle.
    auto *large = new TSectXform(main);
    large->setWindowModality(Qt::ApplicationModal);
    large->show();
    QApplication::processEvents();
    const QRect l = FrameRect(large);
    EXPECT_TRUE(area.contains(l)) << rectText(l).toStdString();
    // Nine tenths of each side, centred; for example, a 1366 x 728 area gives about 1229 x 655.
    EXPECT_NEAR(l.width(), area.width() * 9 / 10, 2) << rectText(l).toStdString();
    EXPECT_NEAR(l.height(), area.height() * 9 / 10, 2) << rectText(l).toStdString();
    EXPECT_NEAR(l.center().x(), area.center().x(), 2);
    EXPECT_NEAR(l.center().y(), area.center().y(), 2);
    large->hide();
}

} // namespace

TEST(SectXformPlace, IPTimeSectionsAndTheModalWindowTakeTheirRoom)
{
    if (qEnvironmentVariableIsSet(RoomChildKey)) {
        checkRoom();
        return;
    }
    // The same checks run in a child for each of the two screen sizes.
    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080)})
        screenchild::expectPassesOnScreen(screen, "SectXformPlace.IPTimeSectionsAndTheModalWindowTakeTheirRoom",
                                          RoomChildKey);
}
