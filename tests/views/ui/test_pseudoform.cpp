// The pseudo-section window hosted in a plain window, with a section built
// from a small measured data set: its menu commands, the click that shows
// the section's subset, "Save data", the clipboard, and the filter
// variant's picket pick and boundary lines.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QResizeEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "datamodel/Grid.h"
#include "datamodel/NumberFormat.h"
#include "mainwindow/Main.h"
#include "platform/Prompter.h"
#include "support/gui_open.h"
#include "support/main_ui.h"
#include "support/pictures.h"
#include "support/screen_child.h"
#include "table/ui/TableForm.h"
#include "views/ui/SectForm.h"
#include "ui/WindowPlace.h"
#include "support/synthetic.h"
#include "views/Map2.h"
#include "views/SectionOptions.h"
#include "views/ui/LevelsForm.h"
#include "views/ui/PseudoForm.h"
#include "views/ui/SectionOptionDlg.h"
#include "support/temp_dir.h"

namespace {

QString qs(const std::string &s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }

// Two subsets on 24 electrodes 5 m apart: Wenner and dipole-dipole, with a
// smoothly varying resistivity.
void loadTwoSubsets()
{
    auto r1 = synth::wenner(24, 5, 6);
    auto r2 = synth::dipoleDipole(24, 5, 1, 5);
    for (auto *r : {&r1, &r2})
        for (auto &q : *r)
            q.rho = 100 * (1 + 0.8f * std::sin((q.xA + q.xM) / 20));
    r1.insert(r1.end(), r2.begin(), r2.end());
    ASSERT_TRUE(synth::loadMeasured(r1, 3.5f));
}

// The grids of list item `item` handed over to a window as a sections
// window does.
struct tBuilt
{
    pProf Prof = newProf(), Raw = newProf();
    tABf AB{}, MN{};
    tPK PK{};
    long nAB = 0, nVES = 0;
    int KeyArray = 0;
};

tBuilt buildGrid(int item)
{
    tBuilt b;
    b.KeyArray = Vari.DataList[item + 1].KeyArray1;
    CreateOrvi_prof(*b.Prof, *b.Raw, b.KeyArray, item, b.AB, b.MN, b.PK, b.nAB, b.nVES, false, false, 0, smResist);
    return b;
}

// Electrode altitudes as the table window holds them: a hill and a valley.
void setAltitudes()
{
    Vari.AltiText.assign(static_cast<std::size_t>(Vari.nEl_all) + 1, std::string());
    Vari.AltiText[0] = " Alt";
    for (long i = 1; i <= Vari.nEl_all; ++i)
        Vari.AltiText[static_cast<std::size_t>(i)] =
            RealToStrFig(100 + 12 * std::sin(Vari.El_All[i] / 18.0f), 1);
}

// Pixels that are neither white nor the window's background.
int painted(const QImage &img, const QRect &r)
{
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                ++n;
    return n;
}

class PseudoFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        resetSectionOptions();
        ResetColorScale();
        scope_ = std::make_unique<PrompterScope>(&sp);
        main_ = std::make_unique<TMain>();
        LevelsForm = new TLevelsForm(main_.get());
        loadTwoSubsets();
        main_->SyncListBox();
        host_ = std::make_unique<QWidget>();
        host_->resize(720, 360);
        new QVBoxLayout(host_.get());
        host_->layout()->setContentsMargins(0, 0, 0, 0);
    }
    void TearDown() override
    {
        SegmentFilterLink = nullptr;
        host_.reset();
        main_.reset();
        scope_.reset();
        Vari.reset();
        resetSectionOptions();
        ResetColorScale();
    }

    // A window docked in the host, given the section of list item `item`.
    template <class T = TPseudoForm>
    T *makeForm()
    {
        auto *f = new T(host_.get());
        f->DockInto(host_.get());
        host_->layout()->addWidget(f);
        f->setWindowTitle(QStringLiteral("Wenner"));
        host_->show();
        f->show();
        QApplication::processEvents();
        return f;
    }
    void give(TPseudoForm *f, int item, tSectType type = Rok, bool topo = false)
    {
        tBuilt b = buildGrid(item);
        ASSERT_GE(b.nVES, 5);
        ASSERT_GE(b.nAB, 3);
        f->InitProf(b.Prof, b.Raw, static_cast<int>(b.nVES), static_cast<int>(b.nAB), b.AB, b.MN, b.PK, type,
                    item + 1, topo, b.KeyArray, false);
    }
    static QImage picture(TPseudoForm *f)
    {
        f->PaintBoxPaint();
        return f->Picture.copy();
    }
    // Answers the levels dialog once it is up.
    void answerLevels(const QString &min, const QString &max, bool log, bool ok)
    {
        QTimer::singleShot(0, [this, min, max, log, ok] {
            auto *d = qobject_cast<TLevelsForm *>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "the levels dialog is not shown";
                return;
            }
            shownMin_ = d->MinEdit->text();
            shownMax_ = d->MaxEdit->text();
            shownLog_ = d->LogCheckBox->isChecked();
            d->MinEdit->setText(min);
            d->MaxEdit->setText(max);
            d->LogCheckBox->setChecked(log);
            (ok ? d->OKBtn : d->CancelBtn)->click();
            // A refused OK leaves the dialog open: the user cancels it then.
            refusedOpen_ = ok && d->isVisible();
            if (refusedOpen_)
                d->CancelBtn->click();
        });
    }

    ScriptedPrompter sp;
    std::unique_ptr<PrompterScope> scope_;
    std::unique_ptr<TMain> main_;
    std::unique_ptr<QWidget> host_;
    QString shownMin_, shownMax_;
    bool shownLog_ = false;
    bool refusedOpen_ = false;
};

} // namespace

TEST_F(PseudoFormTest, StateAtCreationAndTheMenu)
{
    QFont owner(QStringLiteral("Sans"));
    owner.setPixelSize(13);
    host_->setFont(owner);
    auto *f = new TPseudoForm(host_.get());
    EXPECT_TRUE(f->Floating());
    EXPECT_EQ(f->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(f->KeyInit);
    EXPECT_TRUE(f->KeyEmpty);
    EXPECT_TRUE(f->KeyLogR);
    EXPECT_FALSE(f->KeyLog);
    EXPECT_EQ(f->KeyPost, tPost::Map);
    EXPECT_EQ(f->KeyValue, tValue::No);
    EXPECT_FLOAT_EQ(f->DepthCoeff, 2.5f);
    EXPECT_EQ(f->numbFile, NoSubset);
    EXPECT_EQ(f->Font.pixelSize(), 13);

    QStringList items;
    for (QAction *a : f->PopupMenu->actions())
        if (!a->isSeparator())
            items << a->text();
    EXPECT_EQ(items, QStringList({"&Copy", "Save data", "Edit levels", "Map", "Post", "Map && Post", "Values ...",
                                  "Float", "Dock"}));
    QStringList values;
    for (QAction *a : f->Values1->actions())
        values << a->text();
    EXPECT_EQ(values, QStringList({"Auto", "2 ", "1", "No"}));
    EXPECT_EQ(f->Copy1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    EXPECT_TRUE(f->Map1->isChecked());
    EXPECT_TRUE(f->No1->isChecked());
    f->PopupMenuPopup();
    EXPECT_FALSE(f->Values1->menuAction()->isEnabled());

    // Docked it is a child of the panel; floating again a tool window.
    f->DockInto(host_.get());
    EXPECT_FALSE(f->Floating());
    EXPECT_EQ(f->parentWidget(), host_.get());
    f->Float();
    EXPECT_TRUE(f->Floating());
    EXPECT_EQ(f->Owner(), host_.get());
}

TEST_F(PseudoFormTest, ShowAndCloseFollowTheHostsAction)
{
    auto *f = makeForm();
    QAction act(QStringLiteral("Wenner"));
    act.setCheckable(true);
    f->ConnectAction = &act;
    f->hide();
    f->show();
    EXPECT_TRUE(act.isChecked());
    QPointer<TPseudoForm> alive(f);
    f->close();
    EXPECT_FALSE(act.isChecked());
    EXPECT_FALSE(f->isVisible());
    QApplication::processEvents();
    EXPECT_TRUE(alive); // hidden, not freed
}

TEST_F(PseudoFormTest, TheSectionIsPaintedAndTheRebuildFlagFollowsResizes)
{
    auto *f = makeForm();
    EXPECT_EQ(painted(picture(f), f->Picture.rect()), 0); // no section yet: blank
    give(f, 0);
    EXPECT_FALSE(f->KeyEmpty);
    EXPECT_EQ(f->numbFile, 1);
    EXPECT_TRUE(f->KeyInit);
    const QImage a = picture(f);
    EXPECT_FALSE(f->KeyInit);
    EXPECT_GT(painted(a, a.rect()), a.width() * a.height() / 4);
    // A paint without the flag gives the same picture.
    EXPECT_EQ(picture(f), a);
    QResizeEvent e(QSize(600, 300), f->size());
    QApplication::sendEvent(f, &e);
    EXPECT_TRUE(f->KeyInit);
    host_->resize(600, 300);
    QApplication::processEvents();
    const QImage b = picture(f);
    EXPECT_EQ(b.size(), f->PaintBox->size());
    EXPECT_NE(b.size(), a.size());
    EXPECT_GT(painted(b, b.rect()), b.width() * b.height() / 4);

    // A turned profile stays turned through resizes.
    SectGlobals.KeyReverse = true;
    f->Repaint();
    const QImage turned = picture(f);
    EXPECT_LT(f->ScaleX, 0);
    EXPECT_GT(f->GetXcoord(f->Pksect[1]), f->GetXcoord(f->Pksect[f->nVESsect]));
    for (QSize sz : {QSize(650, 320), QSize(700, 340)}) {
        host_->resize(sz);
        QApplication::processEvents();
        picture(f);
        EXPECT_LT(f->ScaleX, 0);
        EXPECT_FLOAT_EQ(f->X0, f->MaxX);
        EXPECT_GT(f->GetXcoord(f->Pksect[1]), f->GetXcoord(f->Pksect[f->nVESsect]));
    }
    EXPECT_NE(turned, b);
    SectGlobals.KeyReverse = false;
}

TEST_F(PseudoFormTest, EditLevelsTakesAValidRangeOnly)
{
    auto *f = makeForm();
    give(f, 0);
    const QImage before = picture(f);
    const float minR = f->MinR, maxR = f->MaxR;

    // A minimum not below the maximum changes nothing: OK says why and the
    // dialog stays open until it is cancelled.
    answerLevels(QStringLiteral("50"), QStringLiteral("10"), true, true);
    f->Editlevels1Click();
    EXPECT_EQ(shownMin_, qs(RealToStrFig(minR, 0)));
    EXPECT_EQ(shownMax_, qs(RealToStrFig(maxR, 0)));
    EXPECT_TRUE(shownLog_);
    EXPECT_TRUE(refusedOpen_);
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"The minimum (50) is not below the maximum (10): the colour levels "
                                                    "need a minimum below the maximum. Enter one, or Cancel to keep "
                                                    "the levels."});
    EXPECT_EQ(f->MinR, minR);
    EXPECT_EQ(f->MaxR, maxR);
    EXPECT_TRUE(f->KeyLogR);
    EXPECT_EQ(picture(f), before);
    sp.clear();
    answerLevels(QStringLiteral("20"), QStringLiteral("20"), true, true);
    f->Editlevels1Click();
    EXPECT_TRUE(refusedOpen_);
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"The minimum (20) is not below the maximum (20): the colour levels "
                                                    "need a minimum below the maximum. Enter one, or Cancel to keep "
                                                    "the levels."});
    EXPECT_EQ(f->MinR, minR);
    EXPECT_EQ(picture(f), before);
    sp.clear();

    // Cancel keeps the range.
    answerLevels(QStringLiteral("30"), QStringLiteral("300"), true, false);
    f->Editlevels1Click();
    EXPECT_EQ(f->MinR, minR);
    EXPECT_EQ(f->MaxR, maxR);

    // A valid range: new bands and a new legend.
    answerLevels(QStringLiteral("30"), QStringLiteral("300"), true, true);
    f->Editlevels1Click();
    EXPECT_FLOAT_EQ(f->MinR, 30);
    EXPECT_FLOAT_EQ(f->MaxR, 300);
    EXPECT_TRUE(f->KeyLogR);
    const QImage after = picture(f);
    const QRect legend(f->Area.Right + 1, 0, after.width() - f->Area.Right - 1, after.height());
    ASSERT_GT(legend.width(), 10);
    EXPECT_NE(after.copy(legend), before.copy(legend));

    // "Logarithm" with a minimum of 0: linear levels over the range entered.
    answerLevels(QStringLiteral("0"), QStringLiteral("250"), true, true);
    f->Editlevels1Click();
    EXPECT_FALSE(f->KeyLogR);
    EXPECT_FLOAT_EQ(f->MinR, 0);
    EXPECT_FLOAT_EQ(f->MaxR, 250);
    EXPECT_EQ(f->fSecType, Rok);
    EXPECT_NE(picture(f), after);
}

TEST_F(PseudoFormTest, AClickShowsTheSectionsSubset)
{
    auto *f = makeForm();
    give(f, 0);
    ASSERT_EQ(ui<QListWidget>(*main_, "ListBox")->count(), 2);
    ASSERT_EQ(Vari.IndexList, 1); // the last subset is active after a load
    QTest::mouseClick(f->PaintBox, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(Vari.IndexList, 0);
    EXPECT_EQ(main_->SelectedItem(), 0);

    // A section without a subset of its own: nothing.
    main_->ShowData(2);
    ASSERT_EQ(Vari.IndexList, 1);
    f->numbFile = NoSubset;
    QTest::mouseDClick(f->PaintBox, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(Vari.IndexList, 1);
    // The right button only opens the menu.
    f->numbFile = 1;
    QTest::mouseClick(f->PaintBox, Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_EQ(Vari.IndexList, 1);
}

TEST_F(PseudoFormTest, SaveDataWritesTheGoldenSoftwareFile)
{
    auto *f = makeForm();
    give(f, 0);
    const TempFolder dir("pseudoform_");
    // A name without an extension gets ".DAT".
    sp.files.push_back((dir / "wenner").string());
    f->Savedata1Click();
    std::ifstream in(dir / "wenner.DAT", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    EXPECT_EQ(text, f->SaveDataText());
    ASSERT_EQ(text.rfind("X\tPs.Z\tAlti\tP\tLog(P)\r\n", 0), 0u) << text.substr(0, 60);
    // One line per measured cell, pickets outer, levels inner.
    int cells = 0;
    std::string first;
    for (int i = 1; i <= f->nVESsect; ++i)
        for (int j = 1; j <= f->nABsect; ++j)
            if (!isEmptyCell((*f->ProfS_Raw)(i, j))) {
                if (!cells++)
                    first = RealToStrFig(f->Pksect[i], 2) + "\t" + RealToStrFig(f->ABsect[j], 2) + "\t";
            }
    long lines = 0;
    for (char c : text)
        lines += c == '\n';
    EXPECT_EQ(lines, cells + 1);
    const std::size_t second = text.find("\r\n") + 2;
    EXPECT_EQ(text.substr(second, first.size()), first);
    EXPECT_TRUE(sp.shown.empty());

    // Cancel writes nothing; a file that cannot be written is a message.
    f->Savedata1Click();
    sp.files.push_back((dir / "no such folder" / "x.dat").string());
    f->Savedata1Click();
    ASSERT_EQ(sp.shown.size(), 1u);
    EXPECT_EQ(sp.shown[0].kind, Prompter::Error);
    EXPECT_NE(sp.last().find("x.dat"), std::string::npos) << sp.last();
}

TEST_F(PseudoFormTest, PostingModesAndTheirCheckMarks)
{
    auto *f = makeForm();
    give(f, 0);
    const QImage map = picture(f);
    struct Case
    {
        QAction *item;
        tPost post;
        bool valuesEnabled;
    };
    const Case cases[] = {{f->Post1, tPost::Post, true}, {f->MapPost1, tPost::MapPost, true},
                          {f->Map1, tPost::Map, false}};
    QImage previous = map;
    for (const Case &c : cases) {
        c.item->trigger();
        EXPECT_EQ(f->KeyPost, c.post);
        EXPECT_TRUE(f->KeyInit);
        f->PopupMenuPopup();
        EXPECT_TRUE(c.item->isChecked());
        EXPECT_EQ(f->Values1->menuAction()->isEnabled(), c.valuesEnabled);
        const QImage now = picture(f);
        EXPECT_NE(now, previous) << c.item->text().toStdString();
        previous = now;
    }
    EXPECT_EQ(previous, map); // back to the map alone
    EXPECT_FALSE(f->Post1->isChecked());

    f->MapPost1->trigger();
    QImage shown = picture(f);
    struct ValueCase
    {
        QAction *item;
        tValue value;
    };
    for (const ValueCase &c : {ValueCase{f->Auto1, tValue::Auto}, ValueCase{f->N21, tValue::t2},
                               ValueCase{f->N11, tValue::t1}, ValueCase{f->No1, tValue::No}}) {
        c.item->trigger();
        EXPECT_EQ(f->KeyValue, c.value);
        EXPECT_TRUE(c.item->isChecked());
        const QImage now = picture(f);
        EXPECT_NE(now, shown) << c.item->text().toStdString();
        shown = now;
    }
}

TEST_F(PseudoFormTest, CtrlInsCopiesThePicture)
{
    auto *f = makeForm();
    give(f, 0);
    QApplication::clipboard()->clear();
    QTest::keyClick(f, Qt::Key_Insert, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());
    QTest::keyClick(f, Qt::Key_Insert, Qt::ControlModifier);
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    const QImage expected = f->PaintBox->grab().toImage();
    EXPECT_EQ(copied.size(), expected.size());
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    EXPECT_GT(painted(copied, copied.rect()), copied.width() * copied.height() / 4);
}

namespace {

// The resistivity filter as the filter variant sees it.
class TestFilterLink : public tSegmentFilterLink
{
public:
    bool MeanWindow() const override { return mean; }
    void Add_Avr(int c) override { added.push_back(c); }
    int nAvr() const override { return static_cast<int>(bounds.size()); }
    int iAvr(int i) const override { return bounds.at(static_cast<std::size_t>(i - 1)); }
    int FilterHeight() const override { return height; }
    QWidget *SectionsPanel(int tag) const override { return tag > 3 ? panel : panel1; }
    bool Owns(const QWidget *) const override { return owns; }

    bool mean = false, owns = true;
    std::vector<int> added, bounds;
    int height = 60;
    QWidget *panel = nullptr, *panel1 = nullptr;
};

} // namespace

TEST_F(PseudoFormTest, TheFilterVariantPicksPicketsAndDrawsBoundaries)
{
    Vari.IPMode = false;
    auto *f = makeForm<TPseudoMForm>();
    tBuilt b = buildGrid(0);
    f->InitProf(b.Prof, b.Raw, static_cast<int>(b.nVES), static_cast<int>(b.nAB), b.AB, b.MN, b.PK, true);
    EXPECT_TRUE(f->KeyLogR);
    EXPECT_FALSE(f->KeyIP);
    EXPECT_EQ(f->numbFile, NoSubset);
    EXPECT_FALSE(f->KeyUseTopo);
    EXPECT_FLOAT_EQ(f->MinX, f->MinXD);
    EXPECT_FLOAT_EQ(f->MaxR, f->MaxRD);
    const QImage plain = picture(f);
    // Midway between pickets 3 and 4: the pick is picket 4.
    const int x = (f->GetXcoord(f->Pksect[3]) + f->GetXcoord(f->Pksect[4])) / 2;

    // Without a filter: no pick, no lines.
    QTest::mouseClick(f->PaintBox, Qt::LeftButton, {}, QPoint(x, 80));
    EXPECT_EQ(f->PaintBox->grab().toImage().convertToFormat(QImage::Format_RGB32),
              plain.convertToFormat(QImage::Format_RGB32));

    TestFilterLink link;
    SegmentFilterLink = &link;
    QTest::mouseClick(f->PaintBox, Qt::LeftButton, {}, QPoint(x, 80));
    QTest::mouseClick(f->PaintBox, Qt::RightButton, {}, QPoint(x, 80));
    EXPECT_EQ(link.added, std::vector<int>{4});
    // Not for windows with a tag above 3, nor for sections that are not
    // the filter's own, nor in "meanwindow" mode.
    f->Tag = 4;
    QTest::mouseClick(f->PaintBox, Qt::LeftButton, {}, QPoint(x, 80));
    f->Tag = 1;
    link.owns = false;
    QTest::mouseClick(f->PaintBox, Qt::LeftButton, {}, QPoint(x, 80));
    link.owns = true;
    link.mean = true;
    QTest::mouseClick(f->PaintBox, Qt::LeftButton, {}, QPoint(x, 80));
    EXPECT_EQ(link.added, std::vector<int>{4});
    link.mean = false;

    // The boundaries iAvr[1..nAvr - 1]: black one-pixel lines from the
    // top down to the filter window's height; the last one (the end of the
    // profile) is not drawn.
    ASSERT_GE(f->nVESsect, 12);
    link.bounds = {5, 9, f->nVESsect};
    const QImage shown = f->PaintBox->grab().toImage();
    const int xb = f->GetXcoord(f->Pksect[5]);
    for (int y = 0; y < link.height; ++y) {
        ASSERT_EQ(shown.pixel(xb, y) & 0xFFFFFF, 0u) << y;
        ASSERT_EQ(shown.pixel(f->GetXcoord(f->Pksect[9]), y) & 0xFFFFFF, 0u) << y;
    }
    EXPECT_NE(shown.pixel(xb - 1, link.height / 2) & 0xFFFFFF, 0u);
    EXPECT_NE(shown.pixel(xb + 1, link.height / 2) & 0xFFFFFF, 0u);
    int blackBelow = 0;
    for (int y = link.height; y < shown.height(); ++y)
        blackBelow += (shown.pixel(xb, y) & 0xFFFFFF) == 0;
    EXPECT_LT(blackBelow, shown.height() - link.height);
    int changedColumns = 0;
    const QImage p = plain.convertToFormat(QImage::Format_RGB32), s = shown.convertToFormat(QImage::Format_RGB32);
    for (int xx = 0; xx < s.width(); ++xx)
        for (int y = 0; y < link.height; ++y)
            if (s.pixel(xx, y) != p.pixel(xx, y)) {
                ++changedColumns;
                break;
            }
    EXPECT_EQ(changedColumns, 2);
    savePicture(shown, "pseudoform_filter_boundaries.png");
}

TEST_F(PseudoFormTest, TheFilterVariantInChargeabilityMode)
{
    Vari.IPMode = true;
    auto *f = makeForm<TPseudoMForm>();
    tBuilt b = buildGrid(0);
    f->InitProf(b.Prof, b.Raw, static_cast<int>(b.nVES), static_cast<int>(b.nAB), b.AB, b.MN, b.PK, false);
    EXPECT_FALSE(f->KeyLogR);
    EXPECT_TRUE(f->KeyIP);
    EXPECT_FLOAT_EQ(f->MinR, f->MinRD);
    EXPECT_FLOAT_EQ(f->MaxR, f->MaxRD);
}

TEST_F(PseudoFormTest, DroppedNowhereTheFilterWindowFloatsOverItsPanel)
{
    auto *f = makeForm<TPseudoMForm>();
    QWidget panel(host_.get()), panel1(host_.get());
    panel.setGeometry(10, 20, 300, 120);
    panel1.setGeometry(10, 150, 320, 140);
    TestFilterLink link;
    link.panel = &panel;
    link.panel1 = &panel1;
    SegmentFilterLink = &link;
    f->FormEndDock(host_.get()); // dropped on a target: stays docked
    EXPECT_FALSE(f->Floating());
    f->Tag = 2;
    f->FormEndDock(nullptr);
    ASSERT_TRUE(f->Floating());
    EXPECT_EQ(f->geometry(), QRect(panel1.mapToGlobal(QPoint(0, 0)), panel1.size()));
    f->DockInto(host_.get());
    f->Tag = 5;
    f->FormEndDock(nullptr);
    EXPECT_EQ(f->geometry(), QRect(panel.mapToGlobal(QPoint(0, 0)), panel.size()));
}

namespace {
class PseudoFormStart : public GuiOpenTest
{
protected:
    PseudoFormStart() : GuiOpenTest("pseudoform_") {}
};
} // namespace

// The start-up list makes the two unused instances, owned by the main
// window, hidden, and freed with it.
TEST_F(PseudoFormStart, TheUnusedInstancesAreCreatedAndFreedWithTheMainWindow)
{
    ASSERT_NE(PseudoForm, nullptr);
    ASSERT_NE(PseudoMForm, nullptr);
    EXPECT_EQ(PseudoForm->Owner(), main_.get());
    EXPECT_EQ(PseudoMForm->Owner(), main_.get());
    EXPECT_FALSE(PseudoForm->isVisible());
    EXPECT_FALSE(PseudoMForm->isVisible());
    EXPECT_EQ(PseudoForm->numbFile, NoSubset);
    main_.reset();
    EXPECT_EQ(PseudoForm, nullptr);
    EXPECT_EQ(PseudoMForm, nullptr);
}

// ------------------------------------------------------------ pictures

namespace {

int blackPixels(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == 0;
    return n;
}

// The first row from the top of the plot in column x that holds a band
// colour (neither white nor black).
int firstBand(const QImage &img, int x, int top, int bottom)
{
    for (int y = top; y <= bottom; ++y) {
        const QRgb c = img.pixel(x, y) & 0xFFFFFF;
        if (c != 0xFFFFFF && c != 0)
            return y;
    }
    return bottom + 1;
}

bool blackNear(const QImage &img, int x, int y, int d)
{
    for (int yy = y - d; yy <= y + d; ++yy)
        if (yy >= 0 && yy < img.height() && (img.pixel(x, yy) & 0xFFFFFF) == 0)
            return true;
    return false;
}

} // namespace

// The window with default options, with contours, in "Map && Post" mode,
// the levels dialog and the section options dialog, saved for a person to
// look at.
TEST_F(PseudoFormTest, PicturesOfTheWindowAndTheLevelsDialog)
{
    auto *f = makeForm();
    give(f, 0);
    const QImage plain = f->grab().toImage();
    EXPECT_TRUE(savePicture(plain, "pseudoform_default.png"));
    EXPECT_GT(painted(plain, plain.rect()), plain.width() * plain.height() / 3);

    SectControls.ShowContours = true;
    f->Repaint();
    const QImage contours = f->grab().toImage();
    EXPECT_TRUE(savePicture(contours, "pseudoform_contours.png"));
    EXPECT_GT(blackPixels(contours), blackPixels(plain) + 200);
    SectControls.ShowContours = false;

    f->MapPost1->trigger();
    f->Auto1->trigger();
    const QImage post = f->grab().toImage();
    EXPECT_TRUE(savePicture(post, "pseudoform_mappost.png"));
    EXPECT_GT(blackPixels(post), blackPixels(plain) + 200);

    LevelsForm->LogCheckBox->setChecked(f->KeyLogR);
    LevelsForm->MinEdit->setText(qs(RealToStrFig(f->MinR, 0)));
    LevelsForm->MaxEdit->setText(qs(RealToStrFig(f->MaxR, 0)));
    LevelsForm->show();
    QApplication::processEvents();
    EXPECT_TRUE(savePicture(LevelsForm->grab().toImage(), "levels_dialog.png"));
    LevelsForm->hide();

    TSectionOptionDlg options(main_.get());
    options.show();
    QApplication::processEvents();
    const QImage opt = options.grab().toImage();
    EXPECT_TRUE(savePicture(opt, "section_options_dialog.png"));
    options.hide();
}

// Under topography the section is drawn by OpenGL: on a platform without
// it the test runs again in a child on the X display (xvfb-run) when there
// is one.
TEST_F(PseudoFormTest, PictureUnderTopography)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "no X display for OpenGL";
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=PseudoFormTest.PictureUnderTopography")});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString out = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
        return;
    }
    setAltitudes();
    auto *f = makeForm();
    give(f, 0, Rok, true);
    ASSERT_TRUE(f->KeyUseTopo);
    const QImage img = f->grab().toImage();
    EXPECT_TRUE(savePicture(img, "pseudoform_topography.png"));
    EXPECT_TRUE(sp.shown.empty()) << sp.last(); // OpenGL did not fail
    // The surface line over the bands, and the top of the bands following
    // it: highest at the hill, lowest in the valley.
    int hill = 1, valley = 1;
    for (int i = 1; i <= f->nVESsect; ++i) {
        if (f->AltiSect[i] > f->AltiSect[hill])
            hill = i;
        if (f->AltiSect[i] < f->AltiSect[valley])
            valley = i;
    }
    ASSERT_GT(f->AltiSect[hill] - f->AltiSect[valley], 10);
    const int top = f->Area.Top + 1, bottom = f->Area.Bottom - 2;
    const int xHill = f->GetXcoord(f->Pksect[hill]), xValley = f->GetXcoord(f->Pksect[valley]);
    EXPECT_TRUE(blackNear(img, xHill, f->Getycoord(f->AltiSect[hill]), 2));
    EXPECT_TRUE(blackNear(img, xValley, f->Getycoord(f->AltiSect[valley]), 2));
    const int yHill = firstBand(img, xHill, top, bottom), yValley = firstBand(img, xValley, top, bottom);
    EXPECT_GT(yHill, f->Getycoord(f->AltiSect[hill]));
    EXPECT_GT(yValley - yHill, 50) << yHill << " " << yValley;
}

// ------------------------------------------------------------ placement

namespace {

constexpr const char *PlaceChildKey = "TOLVANE_PSEUDO_PLACE_CHILD";

using screenchild::rectText;

} // namespace

// Shown floating beside the start windows, the window lies on the screen
// over the array view's plot, clear of the main window, the table and the
// view's status panel. Checked in a child run on a 1366 x 768 screen.
TEST(PseudoFormPlace, FloatingItCoversNoOtherWindowsControls)
{
    if (qEnvironmentVariableIsSet(PlaceChildKey)) {
        screenchild::StartWindows w;
        TMain *main = w.main.get();
        TSectForm *view = w.view.get();
        TTableForm *table = w.table.get();
        auto *f = new TPseudoForm(main);
        f->show();
        QApplication::processEvents();
        const QRect area = AvailableArea(main);
        const QRect p = f->frameGeometry();
        const QRect plot(view->PaintBox->mapToGlobal(QPoint(0, 0)), view->PaintBox->size());
        const QRect panel(view->Panel->mapToGlobal(QPoint(0, 0)), view->Panel->size());
        EXPECT_TRUE(area.contains(p)) << rectText(p).toStdString();
        EXPECT_FALSE(p.intersects(main->frameGeometry())) << rectText(p).toStdString();
        EXPECT_FALSE(p.intersects(table->frameGeometry())) << rectText(p).toStdString();
        EXPECT_FALSE(p.intersects(panel)) << rectText(p).toStdString();
        EXPECT_TRUE(plot.contains(p)) << rectText(p).toStdString() << " in " << rectText(plot).toStdString();
        EXPECT_GE(f->width(), 300);
        EXPECT_GE(f->height(), 100);
        // Shown again after the user moved it: it stays where it was put.
        f->hide();
        f->move(p.topLeft() + QPoint(-50, 0));
        const QPoint moved = f->pos();
        f->show();
        QApplication::processEvents();
        EXPECT_EQ(f->pos(), moved);
        return;
    }
    screenchild::expectPassesOnScreen(QSize(1366, 768), "PseudoFormPlace.FloatingItCoversNoOtherWindowsControls", PlaceChildKey);
}
