// The main window's edit commands on files opened through the open
// dispatcher: the "&Exchange" menu's enabling and the folded-cable caption,
// "Amn2mnB" with its open and save dialogs, "AMN->MNB" and its re-open,
// the header's line counters, "Extract duplication" with the small
// sections window and "Extract array" of one subset.

#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "datamodel/BadReadings.h"
#include "datamodel/Vari.h"
#include "export/ui/Res2dInvCommands.h"
#include "import/Readers.h"
#include "platform/BinaryIO.h"
#include "platform/TextFile.h"
#include "support/gui_open.h"
#include "support/main_ui.h"
#include "support/sequence_quads.h"
#include "support/syscal_files.h"
#include "table/ui/TableForm.h"
#include "table/ui/TableFormModels.h"
#include "views/ui/SectXform.h"

namespace {

using Lines = std::vector<std::string>;

// Forward pole-dipole quadripoles (A, M, N; B unused) on nEl electrodes,
// n = 1..maxN.
std::vector<tDispositif> poleDipole(int nEl, int maxN)
{
    std::vector<tDispositif> q;
    for (int n = 1; n <= maxN; ++n)
        for (int a = 1; a + n + 1 <= nEl; ++a)
            q.push_back(synth::syscalQuad(a, 0, a + n, a + n + 1, 10.0f * static_cast<float>(n)));
    return q;
}

// A Res2dInv file: Wenner readings "x a rho" (type 1) or forward
// pole-dipole readings "x a n rho" (type 6) on electrodes 0..nEl - 1, each
// reading written `times` times.
Lines res2dinv(const std::string &title, bool poleDipole, int nEl, int times = 1)
{
    Lines body;
    for (int a = 1; a <= 3; ++a)
        for (int x = 0; x + 3 * a <= nEl - 1; ++x)
            for (int t = 0; t < times; ++t) {
                const std::string rho = std::to_string(100 + 10 * x + 30 * a + t);
                body.push_back(poleDipole ? std::to_string(x) + " 1 " + std::to_string(a) + " " + rho
                                          : std::to_string(x) + " " + std::to_string(a) + " " + rho);
            }
    Lines f = {title, "1", poleDipole ? "6" : "1", std::to_string(body.size()), "0", "0"};
    f.insert(f.end(), body.begin(), body.end());
    f.insert(f.end(), {"0", "0", "0", "0", "0", "0"});
    return f;
}

class ExchangeCommandsTest : public GuiOpenTest
{
protected:
    ExchangeCommandsTest() : GuiOpenTest("tolvane_exch_") {}
    void TearDown() override
    {
        setRes2dInvSaveAsker(nullptr);
        GuiOpenTest::TearDown();
    }

    std::string writeSequence(const std::string &name, const std::vector<tDispositif> &q, int nEl = 16,
                              bool readings = false)
    {
        BinaryWriter w;
        const auto b = synth::syscalBytes(nEl, q, readings);
        w.bytes(b.data(), b.size());
        w.save(path(name));
        return path(name);
    }
    std::string writeText(const std::string &name, const Lines &lines)
    {
        std::string t;
        for (const std::string &l : lines)
            t += l + "\r\n";
        textfile::writeAll(path(name), t);
        return path(name);
    }
    // The open dialog answers with file under filter index, or Cancel; it
    // notes the title it was shown with.
    void dialogAnswers(std::optional<std::string> file, int index)
    {
        main_->OpenDialogRunner = [this, file, index] {
            titles.push_back(main_->OpenDialogTitle.toStdString());
            if (!file)
                return false;
            main_->OpenFiles = QStringList{QString::fromStdString(*file)};
            main_->OpenFileName = main_->OpenFiles.first();
            main_->OpenFilterIndex = index;
            return true;
        };
    }
    // The Res2dInv save dialog answers with file, or Cancel.
    void res2dSaveAnswers(std::optional<std::string> file)
    {
        setRes2dInvSaveAsker([file](MainLink &, const std::string &, const std::string &, const std::string &,
                                    const std::string &) { return file; });
    }
    void openMenu(QMenu *menu) { emit menu->aboutToShow(); }
    QStringList listItems()
    {
        QStringList out;
        auto *list = ui<QListWidget>(*main_, "ListBox");
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Good readings of spacing line k.
    long goodOnLine(long k)
    {
        long n = 0;
        for (long i = 1; i <= Vari.Ndata; ++i)
            if (Vari.Data[i].nABi == k && !IsBadValue(i))
                ++n;
        return n;
    }

    std::vector<std::string> titles;
};

} // namespace

TEST_F(ExchangeCommandsTest, MenuEnablingAndFoldedCaption)
{
    struct Case
    {
        const char *name;
        std::function<void()> load;
        std::map<std::string, bool> enabled;
        QString folded;
    };
    std::vector<tDispositif> wenner = synth::syscalWenner(16, 3);
    const std::vector<Case> cases = {
        {"pole-dipole sequence",
         [&] { open(writeSequence("pd.seq", poleDipole(16, 3)), iSyscalSeq); },
         {{"A and B", true}, {"M and N", true}, {"Amn2mnB", true}, {"AMN->MNB", true}, {"Remove odd A", true},
          {"Remove even MN", true}, {"Folded cables", true}},
         "Folded cables 2(8)"},
        {"Wenner sequence of 12 electrodes",
         [&] { open(writeSequence("w.seq", synth::syscalWenner(12, 3), 12), iSyscalSeq); },
         {{"A and B", true}, {"M and N", true}, {"Amn2mnB", false}, {"AMN->MNB", false}, {"Remove odd A", false},
          {"Folded cables", true}},
         "Folded cables 2(6)"},
        {"two sequences loaded one after the other",
         [&] {
             open(writeSequence("a.seq", poleDipole(16, 2)), iSyscalSeq);
             chooseInDialog(writeSequence("b.seq", poleDipole(16, 3)), iSyscalSeq);
             main_->OpenBtnClick(main_->aAdd);
             ASSERT_EQ(Vari.nFiles, 2);
             ui<QListWidget>(*main_, "ListBox")->setCurrentRow(-1);
         },
         // The quadripoles are the last load's only: no removals by them.
         {{"A and B", false}, {"Amn2mnB", false}, {"Remove odd A", false}, {"Remove odd MN", false},
          {"Folded cables", false}},
         {}},
        {"forward pole-dipole readings of a Syscal data file",
         [&] { open(writeSequence("pd.003", poleDipole(16, 3), 16, true), iSyscalData); },
         {{"A and B", false}, {"M and N", false}, {"Amn2mnB", true}, {"AMN->MNB", true}, {"Remove odd A", false},
          {"Folded cables", false}},
         {}},
        {"reverse pole-dipole readings of a Syscal data file",
         [&] {
             std::vector<tDispositif> q = poleDipole(16, 3);
             for (tDispositif &d : q) {
                 std::swap(d.eA, d.eB);   // the current electrode in B: reverse pole-dipole
                 d.eA = static_cast<std::int16_t>(17 - d.eB);
                 d.eB = 0;
                 d.eM = static_cast<std::int16_t>(17 - d.eM);
                 d.eN = static_cast<std::int16_t>(17 - d.eN);
             }
             open(writeSequence("mnb.003", q, 16, true), iSyscalData);
         },
         {{"Amn2mnB", true}, {"AMN->MNB", false}, {"Remove odd A", false}},
         {}},
        {"forward pole-dipole data of a Res2dInv file",
         [&] { open(writeText("pd.dat", res2dinv("pd", true, 16)), iRes2dInv); },
         {{"A and B", false}, {"M and N", false}, {"Amn2mnB", true}, {"AMN->MNB", false}, {"Remove odd A", false},
          {"Folded cables", false}},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Vari.reset();
        c.load();
        ASSERT_TRUE(sp.shown.empty()) << sp.last();
        openMenu(main_->mExchange);
        for (QAction *a : main_->mExchange->actions() + main_->mRemove->actions()) {
            QString text = a->text();
            if (text.startsWith(QStringLiteral("Folded cables")))
                text = QStringLiteral("Folded cables");
            const auto it = c.enabled.find(text.toStdString());
            if (it != c.enabled.end()) {
                EXPECT_EQ(a->isEnabled(), it->second) << it->first;
            }
        }
        if (!c.folded.isEmpty()) {
            EXPECT_EQ(main_->Foldedcables11->text(), c.folded);
        }
    }
}

TEST_F(ExchangeCommandsTest, Amn2mnBOpensUnderItsTitleAndStopsWhenCancelled)
{
    const std::string seq = writeSequence("pd.seq", poleDipole(16, 3));
    open(seq, iSyscalSeq);
    const std::vector<Quad> read = loadedQuads();
    titles.clear();

    // The open dialog cancelled: nothing converted, nothing saved.
    dialogAnswers(std::nullopt, iSyscalSeq);
    main_->Amn2mnB->trigger();
    EXPECT_EQ(titles, (std::vector<std::string>{"Open file with AMN sequence"}));
    EXPECT_EQ(main_->OpenDialogTitle, "Open");
    EXPECT_EQ(loadedQuads(), read);
    EXPECT_TRUE(sp.choosers.empty());

    // The file opened, its save cancelled: the quadripoles as read.
    dialogAnswers(seq, iSyscalSeq);
    main_->Amn2mnB->trigger();
    ASSERT_EQ(sp.choosers.size(), 1u);
    EXPECT_EQ(loadedQuads(), read);
    EXPECT_EQ(Vari.KeyArray, 4);

    // Saved: the reverse sequence is read back from the written file.
    dialogAnswers(seq, iSyscalSeq);
    sp.files.push_back(path("mnb.seq"));
    main_->Amn2mnB->trigger();
    EXPECT_EQ(main_->OpenFileName.toStdString(), path("mnb.seq"));
    EXPECT_EQ(main_->OpenFilterIndex, iSyscalSeq);
    EXPECT_EQ(Vari.Status, 2);
    EXPECT_EQ(Vari.KeyArray, 5);
    const std::vector<Quad> mirrored = loadedQuads();
    ASSERT_EQ(mirrored.size(), read.size());
    // Electrode e at 5 (e - 1) m mirrors onto electrode 17 - e; the current
    // electrode stays in A.
    EXPECT_EQ(mirrored.front(), (Quad{16, 0, 15, 14}));
    EXPECT_EQ(main_->OpenDialogTitle, "Open");
}

TEST_F(ExchangeCommandsTest, Amn2mnBOnMeasuredDataWritesAndReopensTheReverseArray)
{
    const std::string file = writeText("pd.dat", res2dinv("pd", true, 16));
    open(file, iRes2dInv);
    ASSERT_EQ(Vari.KeyArray, 4);
    const float x1 = Vari.Data[1].xi;

    // Save cancelled: the data as read.
    dialogAnswers(file, iRes2dInv);
    res2dSaveAnswers(std::nullopt);
    main_->Amn2mnB->trigger();
    EXPECT_EQ(Vari.KeyArray, 4);
    EXPECT_FLOAT_EQ(Vari.Data[1].xi, x1);

    dialogAnswers(file, iRes2dInv);
    res2dSaveAnswers(path("mnb.dat"));
    main_->Amn2mnB->trigger();
    EXPECT_EQ(main_->OpenFileName.toStdString(), path("mnb.dat"));
    EXPECT_EQ(Vari.Status, 5);
    EXPECT_EQ(Vari.KeyArray, 5);
    // The written file: reverse pole-dipole readings (negative n factors).
    const auto lines = textfile::readLines(path("mnb.dat"));
    ASSERT_GT(lines.size(), 7u);
    EXPECT_EQ(lines[2], "6");
    EXPECT_NE(lines[6].find(" -"), std::string::npos) << lines[6];
}

TEST_F(ExchangeCommandsTest, Amn2mnBWarnsForOtherArrays)
{
    open(writeSequence("pd.seq", poleDipole(16, 3)), iSyscalSeq);
    dialogAnswers(writeText("w.dat", res2dinv("w", false, 16)), iRes2dInv);
    main_->Amn2mnB->trigger();
    EXPECT_EQ(sp.last(), "This function works only for AMN array.");
}

TEST_F(ExchangeCommandsTest, AmnToMnbWritesElectreIIAndReopensIt)
{
    open(writeSequence("pd.seq", poleDipole(16, 2)), iSyscalSeq);
    const std::vector<Quad> read = loadedQuads();

    main_->AMN2MNB_new->trigger();   // save cancelled
    EXPECT_EQ(loadedQuads(), read);

    sp.files.push_back(path("mnb.txt"));
    main_->AMN2MNB_new->trigger();
    EXPECT_EQ(main_->OpenFileName.toStdString(), path("mnb.txt"));
    EXPECT_EQ(main_->OpenFilterIndex, iSeqElectreII);
    std::vector<Quad> expected;
    for (const Quad &q : read)
        expected.push_back({17 - q[0], 0, 17 - q[2], 17 - q[3]});
    EXPECT_EQ(fileQuads(path("mnb.txt")), expected);
    EXPECT_EQ(loadedQuads(), expected);
    EXPECT_EQ(Vari.KeyArray, 5);
}

TEST_F(ExchangeCommandsTest, PoleDipoleConversionsOfMeasuredReadings)
{
    // Forward pole-dipole readings measured with a Syscal: the quadripoles
    // of the data file.
    const std::string data = writeSequence("pd.003", poleDipole(16, 2), 16, true);
    open(data, iSyscalData);
    ASSERT_EQ(Vari.Status, 3);
    ASSERT_EQ(Vari.KeyArray, 4);
    const std::vector<Quad> read = loadedQuads();

    // "AMN->MNB": the reverse sequence by electrode numbers, written as an
    // Electre II sequence and opened.
    openMenu(main_->mExchange);
    ASSERT_TRUE(main_->AMN2MNB_new->isEnabled());
    sp.files.push_back(path("mnb.txt"));
    main_->AMN2MNB_new->trigger();
    ASSERT_TRUE(std::filesystem::exists(path("mnb.txt")));
    std::vector<Quad> expected;
    for (const Quad &q : read)
        expected.push_back({17 - q[0], 0, 17 - q[2], 17 - q[3]});
    EXPECT_EQ(fileQuads(path("mnb.txt")), expected);
    EXPECT_EQ(main_->OpenFileName.toStdString(), path("mnb.txt"));
    EXPECT_EQ(Vari.Status, 2);
    EXPECT_EQ(Vari.KeyArray, 5);
    EXPECT_EQ(loadedQuads(), expected);

    // "Amn2mnB": the data file opened again, its quadripoles mirrored and
    // written back into it by the Syscal writer, then read again.
    open(data, iSyscalData);
    openMenu(main_->mExchange);
    ASSERT_TRUE(main_->Amn2mnB->isEnabled());
    dialogAnswers(data, iSyscalData);
    main_->Amn2mnB->trigger();
    EXPECT_EQ(main_->OpenFileName.toStdString(), data);
    EXPECT_EQ(Vari.Status, 3);
    EXPECT_EQ(Vari.KeyArray, 5);
    std::vector<Quad> mirrored;
    for (const Quad &q : read)
        mirrored.push_back({17 - q[0], 0, 17 - q[2], 17 - q[3]});
    EXPECT_EQ(loadedQuads(), mirrored);
}

TEST_F(ExchangeCommandsTest, RemovalsMarkTheReadingsByElectrodeParity)
{
    struct Case
    {
        QAction *item;
        int electrode;   // 0: A, 2: M (the lower middle electrode of M and N)
        bool odd;
    };
    const std::string seq = writeSequence("pd.seq", poleDipole(16, 3));
    for (const Case &c : {Case{main_->RemoveOddA, 0, true}, Case{main_->RemoveEvenA, 0, false},
                          Case{main_->RemoveOddMN, 2, true}, Case{main_->RemoveEvenMN, 2, false}}) {
        SCOPED_TRACE(c.item->text().toStdString());
        open(seq, iSyscalSeq);
        openMenu(main_->mExchange);
        c.item->trigger();
        const std::vector<Quad> q = loadedQuads();
        ASSERT_EQ(static_cast<long>(q.size()), Vari.Ndata);
        for (long i = 1; i <= Vari.Ndata; ++i)
            EXPECT_EQ(IsBadValue(i), (q[i - 1][c.electrode] % 2 == 1) == c.odd) << i;
    }
}

TEST_F(ExchangeCommandsTest, RemovalsJudgeEachReadingByItsOwnQuadripoleInAnyArrayOrder)
{
    // Electrodes 1..8 at x = 0..7; pole-dipole quadripoles 1, 3, 5 and
    // four-electrode ones 2, 4: the load groups the readings by array type,
    // so reading i is not quadripole i.
    const std::vector<Quad> quads = {{1, 0, 2, 3}, {1, 4, 2, 3}, {2, 0, 3, 4}, {2, 5, 3, 4}, {3, 0, 4, 5}};
    Lines file = {"# X Y Z"};
    for (int e = 1; e <= 8; ++e)
        file.push_back(std::to_string(e) + "\t" + std::to_string(e - 1) + " 0 0");
    file.push_back("# A B M N");
    for (std::size_t q = 0; q < quads.size(); ++q)
        file.push_back(std::to_string(q + 1) + "\t" + std::to_string(quads[q][0]) + "\t" +
                       std::to_string(quads[q][1]) + "\t" + std::to_string(quads[q][2]) + "\t" +
                       std::to_string(quads[q][3]));
    const std::string seq = writeText("two_arrays.txt", file);

    // The quadripole (1-based) whose electrodes stand where reading i's do
    // (a pole's reading holds A's place twice).
    auto quadripoleOf = [&quads](long i) {
        const tData1 &r = Vari.Data[i];
        std::set<float> at;
        for (float x : {r.xA, r.xB, r.xM, r.xN})
            if (!isAbsent(x))
                at.insert(x);
        for (std::size_t q = 0; q < quads.size(); ++q) {
            std::set<float> e;
            for (int k : quads[q])
                if (k != 0)
                    e.insert(static_cast<float>(k - 1));
            if (e == at)
                return static_cast<int>(q) + 1;
        }
        return 0;
    };
    struct Case
    {
        QAction *item;
        std::set<int> marked;   // quadripoles whose readings are deleted
    };
    // A: 1, 1, 2, 2, 3; the lower middle of M and N: 2, 2, 3, 3, 4.
    for (const Case &c : {Case{main_->RemoveEvenA, {3, 4}}, Case{main_->RemoveOddA, {1, 2, 5}},
                          Case{main_->RemoveEvenMN, {1, 2, 5}}, Case{main_->RemoveOddMN, {3, 4}}}) {
        SCOPED_TRACE(c.item->text().toStdString());
        open(seq, iSeqElectreII);
        ASSERT_TRUE(sp.shown.empty()) << sp.last();
        ASSERT_EQ(Vari.Ndata, 5);
        ASSERT_EQ(Vari.nFiles, 2);   // two array types
        std::vector<int> order;
        for (long i = 1; i <= Vari.Ndata; ++i)
            order.push_back(quadripoleOf(i));
        ASSERT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{1, 2, 3, 4, 5}));
        ASSERT_NE(order, (std::vector<int>{1, 2, 3, 4, 5}));   // regrouped
        // Offered once no list item is chosen (all readings shown).
        main_->ListBoxExit();
        openMenu(main_->mExchange);
        ASSERT_TRUE(c.item->isEnabled());
        c.item->trigger();
        std::set<int> marked;
        for (long i = 1; i <= Vari.Ndata; ++i)
            if (IsBadValue(i))
                marked.insert(quadripoleOf(i));
        EXPECT_EQ(marked, c.marked);
    }
}

TEST_F(ExchangeCommandsTest, FoldedCablesRenumberTheSequenceAndItsElectrodeGrid)
{
    open(writeSequence("fold.seq", poleDipole(8, 2), 8), iSyscalSeq);
    ASSERT_EQ(loadedQuads().front(), (Quad{1, 0, 2, 3}));
    main_->Foldedcables11->trigger();
    // Position p holds cable electrode 1, 8, 2, 7, 3, 6, 4, 5; distances halved.
    const std::vector<Quad> q = loadedQuads();
    EXPECT_EQ(q[1], (Quad{8, 0, 2, 7}));   // positions A 2, M 3, N 4
    auto cell = [](int row, int col) { return TableForm->ElectrodeModel->index(row, col).data().toString(); };
    QStringList numbers;
    for (int p = 0; p < 8; ++p)
        numbers << cell(p, 0).trimmed();
    EXPECT_EQ(numbers.join(QLatin1Char(' ')), "1 8 2 7 3 6 4 5");
    EXPECT_EQ(cell(7, 1), "17.5");
    EXPECT_FLOAT_EQ(Vari.Electrode[5].x, 17.5f);
    EXPECT_TRUE(views().Modified());

    // Seven electrodes would put two on one position: refused.
    open(writeSequence("odd.seq", poleDipole(7, 2), 7), iSyscalSeq);
    const std::vector<Quad> read = loadedQuads();
    sp.clear();
    main_->Foldedcables11->trigger();
    EXPECT_EQ(sp.last().rfind("Folded cables need an even number of electrodes", 0), 0u) << sp.last();
    EXPECT_EQ(loadedQuads(), read);
}

TEST_F(ExchangeCommandsTest, LineCountersDeleteAndRestoreSpacingLines)
{
    open(writeSequence("w.000", synth::syscalWenner(16, 3), 16, true), iSyscalData);
    ASSERT_GE(Vari.Status, 3);
    ASSERT_EQ(Vari.nAB, 3);
    auto *last = ui<QSpinBox>(*main_, "UpDown");
    auto *first = ui<QSpinBox>(*main_, "UpDown2");
    const long line[4] = {0, goodOnLine(1), goodOnLine(2), goodOnLine(3)};

    struct Step
    {
        QSpinBox *counter;
        int value;
        int shown;                // the counter's value afterwards
        std::array<long, 3> good; // good readings of lines 1..3
    };
    const std::vector<Step> steps = {
        {last, 1, 1, {line[1], line[2], 0}},
        {last, 2, 2, {line[1], 0, 0}},
        {last, 1, 1, {line[1], line[2], 0}},
        {last, 4, 1, {line[1], line[2], 0}},   // above nAB: refused
        {first, 2, 2, {0, 0, 0}},
        {first, 3, 2, {0, 0, 0}},              // above nAB - "last lines": refused
        {first, 0, 0, {line[1], line[2], 0}},
    };
    for (std::size_t s = 0; s < steps.size(); ++s) {
        SCOPED_TRACE("step " + std::to_string(s));
        steps[s].counter->setValue(steps[s].value);
        EXPECT_EQ(steps[s].counter->value(), steps[s].shown);
        for (long k = 1; k <= 3; ++k)
            EXPECT_EQ(goodOnLine(k), steps[s].good[k - 1]) << "line " << k;
    }
    EXPECT_EQ(views().DeleteLastLines, 1);

    // Every open starts with both counters at 0 and every line in use.
    open(path("w.000"), iSyscalData);
    EXPECT_EQ(last->value(), 0);
    EXPECT_EQ(first->value(), 0);
    EXPECT_EQ(views().DeleteLastLines, 0);
    EXPECT_EQ(goodOnLine(3), line[3]);
}

TEST_F(ExchangeCommandsTest, ExtractDuplicationMakesSubsetsAndShowsThem)
{
    for (int times : {2, 3}) {
        SCOPED_TRACE(times);
        if (SmallSectXform && SmallSectXform->isVisible())
            main_->aManySmallExecute();
        open(writeText("rep.dat", res2dinv("rep", false, 16, times)), iRes2dInv);
        ASSERT_EQ(Vari.nFiles, 1);
        const long each = Vari.Ndata / times;
        const QString item = listItems().value(0);
        openMenu(main_->mLoad);
        main_->Extractdoublepoints->trigger();
        ASSERT_EQ(Vari.nFiles, times);
        for (long k = 1; k <= times; ++k)
            EXPECT_EQ(Vari.DataList[k].NdataLst - Vari.DataList[k].nData1 + 1, each) << k;
        // The new subsets' items: "R-" and the item they were taken from
        // (with the array's title where two items would read alike).
        const QStringList items = listItems();
        ASSERT_EQ(items.size(), times);
        EXPECT_TRUE(items[0].startsWith(item)) << items[0].toStdString();
        for (int k = 1; k < times; ++k)
            EXPECT_TRUE(items[k].startsWith(QStringLiteral("R-") + item)) << items[k].toStdString();
        ASSERT_NE(SmallSectXform, nullptr);
        EXPECT_TRUE(SmallSectXform->isVisible());
        EXPECT_EQ(SmallSectXform->nWindows, times);
    }
}

TEST_F(ExchangeCommandsTest, ExtractDuplicationItemsNameTheirArray)
{
    // Forward and reverse pole-dipole readings of one file, the forward ones
    // measured twice: the file's items are told apart by their arrays'
    // titles, and so is the item of the repeats.
    Lines body;
    for (int n : {-2, -1, 1, 2})
        for (int x = 3; x + 3 <= 12; ++x)
            for (int t = 0; t < (n > 0 ? 2 : 1); ++t)
                body.push_back(std::to_string(x) + " 1 " + std::to_string(n) + " " + std::to_string(100 + x + t));
    Lines f = {"pd", "1", "6", std::to_string(body.size()), "0", "0"};
    f.insert(f.end(), body.begin(), body.end());
    f.insert(f.end(), {"0", "0", "0", "0", "0", "0"});
    open(writeText("line.dat", f), iRes2dInv);
    ASSERT_TRUE(sp.shown.empty()) << sp.last();
    ASSERT_EQ(Vari.nFiles, 2);
    const QString item = QStringLiteral("line.dat - ") + QString::fromStdString(dir_.string()) + QStringLiteral("/");
    ASSERT_EQ(listItems().join('|').toStdString(), (item + " (AMN)|" + item + " (MNB)").toStdString());

    openMenu(main_->mLoad);
    main_->Extractdoublepoints->trigger();
    ASSERT_EQ(Vari.nFiles, 3);
    EXPECT_EQ(listItems().join('|').toStdString(),
              (item + " (AMN)|R-" + item + " (AMN)|" + item + " (MNB)").toStdString());
}

TEST_F(ExchangeCommandsTest, ExtractArrayWritesTheChosenSubsetOnly)
{
    chooseInDialog(std::vector{writeText("a.dat", res2dinv("a", false, 16)),
                               writeText("b.dat", res2dinv("b", false, 10))},
                   iRes2dInv);
    main_->OpenBtnClick(main_->aOpen);
    ASSERT_EQ(Vari.nFiles, 2);
    const long ndata = Vari.Ndata;
    const tDataList firstEntry = Vari.DataList[1];
    const long firstCount = firstEntry.NdataLst - firstEntry.nData1 + 1;
    const float firstRho = Vari.Data[1].Rho_A;
    ui<QListWidget>(*main_, "ListBox")->setCurrentRow(0);

    for (const bool save : {false, true}) {
        SCOPED_TRACE(save);
        res2dSaveAnswers(save ? std::optional<std::string>(path("one.dat")) : std::nullopt);
        openMenu(main_->mSave);
        ASSERT_TRUE(main_->Extract1->isEnabled());
        main_->Extract1->trigger();
        EXPECT_EQ(std::filesystem::exists(path("one.dat")), save);
        EXPECT_EQ(Vari.nFiles, 2);
        EXPECT_EQ(Vari.Ndata, ndata);
        EXPECT_EQ(Vari.DataList[1], firstEntry);
        EXPECT_FLOAT_EQ(Vari.Data[1].Rho_A, firstRho);
    }
    const auto lines = textfile::readLines(path("one.dat"));
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[3], std::to_string(firstCount));
}
