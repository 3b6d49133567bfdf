// The new-sequence designer without its window: the quadripoles, electrodes,
// factors, names, item texts and counts a choice gives, and Show's build of
// the data set with its refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "datamodel/Derive.h"
#include "datamodel/Messages.h"
#include "datamodel/Vari.h"
#include "datamodel/SyscalRecords.h"
#include "platform/Prompter.h"
#include "sequences/designer.h"
#include "designer_choice.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The geometric factor of a record from the positions of its electrodes
// (x = (e - 1) a on one line; absent electrodes dropped).
double physicalK(const tDispositif &q, double a)
{
    auto inv = [](int p, int e) { return (p && e) ? 1.0 / std::abs(p - e) : 0.0; };
    const double d = inv(q.eA, q.eM) - inv(q.eA, q.eN) - inv(q.eB, q.eM) + inv(q.eB, q.eN);
    return kTwoPi * a / d;
}

struct Rec { int A, B, M, N; };

std::vector<Rec> records(const tNewSequence &s)
{
    std::vector<Rec> out;
    for (const tDispositif &q : s.quadro)
        out.push_back({q.eA, q.eB, q.eM, q.eN});
    return out;
}

std::string show(const std::vector<Rec> &r)
{
    std::ostringstream o;
    for (const Rec &x : r)
        o << "(" << x.A << " " << x.B << " " << x.M << " " << x.N << ")";
    return o.str();
}

// Records from s = from..to with electrodes given per s.
template <class F>
std::vector<Rec> run(int from, int to, F f)
{
    std::vector<Rec> out;
    for (int s = from; s <= to; ++s)
        out.push_back(f(s));
    return out;
}

std::vector<std::string> tokens(const std::string &s)
{
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string t; in >> t;)
        out.push_back(t);
    return out;
}

const tTextWidth kCharWidth = [](const std::string &s) { return static_cast<int>(s.size()); };

} // namespace

// Every kind on 13 electrodes 5 m apart, one line checked: the records in
// their order, their factors, the electrode table and the name.
TEST(DesignerSequence, RecordsKindByKind)
{
    struct Case {
        const char *what;
        tNewSeqChoice c;
        std::vector<Rec> want;
        double k0;          // K of the first record
        const char *name;
    };
    auto sw = [](int offset, int side) {
        tNewSeqChoice c = only(akSwitcherShort, 1, 0);
        c.Offset = offset;
        c.Side = side;
        return c;
    };
    auto concat = [](std::vector<Rec> x, const std::vector<Rec> &y) {
        x.insert(x.end(), y.begin(), y.end());
        return x;
    };
    tNewSeqChoice grad = only(akFastGradient, 1, 0);
    grad.Checked[1].fill(false);
    const std::vector<Case> cases = {
        {"pole-dipole 5/5", only(akPoleDipole, 1, 0),
         run(2, 12, [](int s) { return Rec{s - 1, 0, s, s + 1}; }), 62.83185, "new_amn"},
        {"half-Wenner AM 2 MN 1", only(akHalfWenner, 0, 1),
         run(3, 12, [](int s) { return Rec{s - 2, 0, s, s + 1}; }), 188.4956, "new_hw"},
        {"Wenner-alpha AM 3 MN 3", only(akWennerAlpha, 0, 2),
         run(5, 8, [](int s) { return Rec{s - 4, s + 5, s - 1, s + 2}; }), 94.24778, "new_wa"},
        {"Wenner-beta AM 1 MN 1", only(akWennerBeta, 0, 0),
         run(2, 11, [](int s) { return Rec{s - 1, s, s + 2, s + 1}; }), 94.24778, "new_wb"},
        {"Wenner-beta AM 2 MN 1 (odd item)", only(akWennerBeta, 0, 1),
         run(3, 10, [](int s) { return Rec{s - 2, s - 1, s + 3, s + 2}; }), 942.4778, "new_wb"},
        {"Schlumberger AM 3 MN 3", only(akSchlumberger, 2, 0),
         run(5, 8, [](int s) { return Rec{s - 4, s + 5, s - 1, s + 2}; }), 94.24778, "new_amnb"},
        {"dipole-dipole MN 1", only(akDipoleDipole, 1, 0),
         run(1, 10, [](int s) { return Rec{s, s + 1, s + 3, s + 2}; }), 94.24778, "new_abmn"},
        {"dipole-dipole MN 3", only(akDipoleDipole, 2, 0),
         run(5, 8, [](int s) { return Rec{s - 4, s - 1, s + 5, s + 2}; }), 282.7433, "new_abmn"},
        {"switcher AMN", only(akSwitcherAMN, 1, 0),
         run(1, 12, [](int s) { return Rec{s + 12, 0, s + 13, s + 14}; }), 62.83185, "COMx64"},
        {"switcher-short offset 0 side 1",
         sw(0, 1),
         concat(run(1, 4, [](int s) { return Rec{s + 2, 13, s + 1, s}; }),
                run(2, 7, [](int s) { return Rec{s - 1, 13, s, s + 1}; })),
         kTwoPi * 5 / (1.0 - 0.5 - 1.0 / 11 + 1.0 / 12), "COMx64_sh"},
        {"switcher-short offset 0 side 2",
         sw(0, 2),
         concat(run(5, 11, [](int s) { return Rec{s + 2, 1, s + 1, s}; }),
                run(8, 12, [](int s) { return Rec{s - 1, 1, s, s + 1}; })),
         kTwoPi * 5 / (1.0 - 0.5 - 1.0 / 5 + 1.0 / 4), "COMx64_sh"},
        {"switcher-short offset 2 side 2",
         sw(2, 2),
         concat(run(5, 12, [](int s) { return Rec{s + 15, 12, s + 14, s + 13}; }),
                run(8, 12, [](int s) { return Rec{s + 12, 12, s + 13, s + 14}; })),
         kTwoPi * 5 / (1.0 - 0.5 - 1.0 / 7 + 1.0 / 6), "COMx64_sh"},
        {"fast gradient", grad,
         run(1, 8, [](int s) { return Rec{1, 13, s + 3, s + 4}; }),
         kTwoPi * 5 / (1.0 / 3 - 1.0 / 4 - 1.0 / 9 + 1.0 / 8), "Grad13"},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.what);
        const tNewSequence s = makeSequence(t.c);
        EXPECT_EQ(show(records(s)), show(t.want));
        EXPECT_EQ(s.name, t.name);
        EXPECT_EQ(sequenceName(t.c), t.name);
        ASSERT_FALSE(s.quadro.empty());
        EXPECT_NEAR(s.quadro.front().K, t.k0, 1e-3 * t.k0);
        for (const tDispositif &q : s.quadro) {
            EXPECT_EQ(q.KeyK, 1);
            EXPECT_NEAR(q.K, physicalK(q, 5), 1e-4 * std::abs(q.K));
            EXPECT_GT(q.K, 0);
        }
        // The count shown is the records made.
        EXPECT_EQ(GetNquadro(t.c), static_cast<long>(s.quadro.size()));
        // Electrodes: one line 5 m apart, three sets around the origin with
        // the switch box.
        const int nAll = t.c.KeySwitcher() ? 39 : 13;
        ASSERT_EQ(static_cast<int>(s.electrodes.size()), nAll);
        const float x0 = t.c.KeySwitcher() ? -65.f : 0.f;
        for (int j = 1; j <= nAll; ++j) {
            EXPECT_FLOAT_EQ(s.electrodes[j - 1].x, x0 + 5.f * (j - 1));
            EXPECT_EQ(s.electrodes[j - 1].y, 0.f);
            EXPECT_EQ(s.electrodes[j - 1].z, 0.f);
        }
        for (const tDispositif &q : s.quadro)
            for (int e : {int(q.eA), int(q.eB), int(q.eM), int(q.eN)})
                EXPECT_TRUE(e >= 0 && e <= nAll) << e;
    }
}

// Pages from the last to the first, items from 59 down to 0, centres
// ascending; Step 2 measures every second centre.
TEST(DesignerSequence, OrderAndStep)
{
    tNewSeqChoice c = only(akPoleDipole, 1, 0);
    c.Checked[1][1] = true;   // AM 2 MN 1
    c.Checked[2][0] = true;   // AM 3 MN 3
    const tNewSequence s = makeSequence(c);
    std::vector<Rec> want = run(5, 11, [](int x) { return Rec{x - 4, 0, x - 1, x + 2}; });
    for (Rec r : run(3, 12, [](int x) { return Rec{x - 2, 0, x, x + 1}; }))
        want.push_back(r);
    for (Rec r : run(2, 12, [](int x) { return Rec{x - 1, 0, x, x + 1}; }))
        want.push_back(r);
    EXPECT_EQ(show(records(s)), show(want));

    // Step 2: six centres X = 1.5, 3.5, ..., 11.5 on 13 electrodes.
    tNewSeqChoice c2 = only(akSwitcherAMN, 1, 0);
    c2.Step = 2;
    EXPECT_EQ(show(records(makeSequence(c2))),
              show(run(1, 6, [](int x) { return Rec{2 * x - 2 + 13, 0, 2 * x - 1 + 13, 2 * x + 13}; })));
    tNewSeqChoice c3 = only(akPoleDipole, 1, 0);
    c3.Step = 2;
    EXPECT_EQ(GetNquadro(c3), 5);
}

TEST(DesignerSequence, FastGradient)
{
    struct Case { int nEl, mng, count, first, last; };
    for (const Case &t : {Case{13, 1, 8, 4, 12}, Case{41, 2, 12, 11, 35}, Case{72, 4, 10, 17, 57}}) {
        SCOPED_TRACE(t.nEl);
        tNewSeqChoice c = only(akFastGradient, 1, 0, t.nEl);
        const tFastGradient g = fastGradient(t.nEl);
        EXPECT_EQ(g.MNGradient, t.mng);
        EXPECT_EQ(g.count, t.count);
        const tNewSequence s = makeSequence(c);
        ASSERT_EQ(static_cast<int>(s.quadro.size()), t.count);
        EXPECT_EQ(s.quadro.front().eM, t.first);
        EXPECT_EQ(s.quadro.back().eN, t.last);
        for (const tDispositif &q : s.quadro) {
            EXPECT_EQ(q.eA, 1);
            EXPECT_EQ(q.eB, t.nEl);
            EXPECT_EQ(q.eN - q.eM, t.mng);
        }
    }
    // The count, the enabling of Show and the capacity test take the fast
    // gradient's own count, whatever the hidden Wenner list holds.
    tNewSeqChoice c = only(akFastGradient, 1, 0);
    c.WennerChecked.fill(false);
    EXPECT_EQ(GetNquadro(c), 8);
    EXPECT_TRUE(canBuild(c, GetNquadro(c)));
}

// Placements whose electrode falls outside the line are dropped from the
// count and the sequence alike.
TEST(DesignerSequence, PlacementsOutsideTheLineDropped)
{
    // "Switcher - AMN" with an AM longer than the first set of 13.
    struct Case { int item; long count; };
    for (const Case &t : {Case{13, 11}, Case{20, 4}, Case{24, 0}, Case{59, 0}}) {
        SCOPED_TRACE(t.item);
        const tNewSeqChoice c = only(akSwitcherAMN, 1, t.item);
        const tNewSequence s = makeSequence(c);
        EXPECT_EQ(static_cast<long>(s.quadro.size()), t.count);
        EXPECT_EQ(GetNquadro(c), t.count);
        for (const tDispositif &q : s.quadro) {
            EXPECT_GE(q.eA, 1);
            EXPECT_LE(q.eN, 39);
        }
    }
    // "Switcher-Short" with an offset above the electrode count: the remote
    // electrode would lie outside the three sets.
    for (int side : {1, 2})
        for (int offset : {13, 14, 15}) {
            SCOPED_TRACE(std::to_string(side) + " " + std::to_string(offset));
            tNewSeqChoice c = only(akSwitcherShort, 1, 0);
            c.Offset = offset;
            c.Side = side;
            const tNewSequence s = makeSequence(c);
            EXPECT_EQ(GetNquadro(c), static_cast<long>(s.quadro.size()));
            if (offset > 13)
                EXPECT_TRUE(s.quadro.empty());
            else
                EXPECT_FALSE(s.quadro.empty());
            for (const tDispositif &q : s.quadro)
                for (int e : {int(q.eA), int(q.eB), int(q.eM), int(q.eN)})
                    EXPECT_TRUE(e >= 1 && e <= 39) << e;
        }
}

// Item texts: AM/MN, spacing and factor in metres; " Yes" where the shorter
// MN already covers the line; the count of a checked item.
TEST(DesignerTexts, ItemTextsAndMarks)
{
    tNewSeqChoice c;   // a 5 m, items 0..7 of the first list checked
    c.nEl = 13;
    EXPECT_EQ(GetStr(c, 1, 1), "  5/5     7.5    (62.8)   ");
    EXPECT_EQ(tokens(listItemText(c, 1, 0, false, true, kCharWidth)),
              (std::vector<std::string>{"5/5", "7.5", "(62.8)", "11"}));
    EXPECT_EQ(listItemText(c, 1, 0, false, false, kCharWidth).size(), 120u);

    struct Case {
        int kind, k, i;
        std::vector<std::string> want;   // tokens of the full item text
    };
    const std::vector<Case> cases = {
        {akPoleDipole, 2, 0, {"15/15", "22.5", "(188)", "Yes"}},
        {akPoleDipole, 2, 4, {"35/15", "42.5", "(733)", "Yes"}},
        {akPoleDipole, 2, 5, {"40/15", "47.5", "(922)"}},
        {akPoleDipole, 3, 1, {"30/25", "42.5", "(415)", "Yes"}},
        {akPoleDipole, 3, 2, {"35/25", "47.5", "(528)"}},
        {akPoleDipole, 4, 0, {"35/35", "52.5", "(440)"}},
        {akPoleDipole, 7, 0, {"105/105", "158", "(1319)"}},
        {akDipoleDipole, 2, 0, {"15/15", "15", "(283)", "Yes"}},
        {akDipoleDipole, 2, 1, {"25/15", "20", "(768)", "Yes"}},
        {akDipoleDipole, 2, 2, {"35/15", "25", "(1588)"}},
        {akDipoleDipole, 3, 0, {"25/25", "25", "(471)"}},
        {akDipoleDipole, 6, 0, {"75/75", "75", "(1414)"}},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(std::to_string(t.kind) + " " + std::to_string(t.k) + " " + std::to_string(t.i));
        tNewSeqChoice d;
        d.Kind = t.kind;
        d.nEl = 13;
        const auto yes = YesMarks(d);
        const std::string s =
            listItemText(d, t.k, t.i, yes[t.k][static_cast<std::size_t>(t.i)], true, kCharWidth);
        EXPECT_EQ(tokens(s), t.want) << s;
        EXPECT_GE(s.size(), 180u);
    }
    // The marks of the whole lists for kind 0: list 2 items 0..4, list 3
    // items 0 and 1, nothing further; for kind 5 list 2 items 0 and 1 only.
    auto marked = [](const tNewSeqChoice &x) {
        std::string out;
        const auto yes = YesMarks(x);
        for (int k = 1; k <= nMN_Max; ++k)
            for (int i = 0; i < nLinesMax; ++i)
                if (yes[k][static_cast<std::size_t>(i)])
                    out += std::to_string(k) + ":" + std::to_string(i) + " ";
        return out;
    };
    tNewSeqChoice k0;
    EXPECT_EQ(marked(k0), "2:0 2:1 2:2 2:3 2:4 3:0 3:1 ");
    tNewSeqChoice k5;
    k5.Kind = akDipoleDipole;
    EXPECT_EQ(marked(k5), "2:0 2:1 ");
}

// Each checked item's count (in its text) equals the records made for it.
TEST(DesignerTexts, ItemCountsMatchRecords)
{
    for (int kind : {akPoleDipole, akSchlumberger, akDipoleDipole, akSwitcherAMN, akSwitcherShort})
        for (int k : {1, 2, 4, 7})
            for (int i : {0, 1, 5, 30}) {
                SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(k) + " " + std::to_string(i));
                tNewSeqChoice c = only(kind, k, i, 72);
                c.Offset = kind == akSwitcherShort ? 3 : 0;
                const auto t = tokens(listItemText(c, k, i, false, true, kCharWidth));
                const std::size_t made = makeSequence(c).quadro.size();
                EXPECT_EQ(t.back(), std::to_string(made));
            }
    for (int kind : {akHalfWenner, akWennerAlpha, akWennerBeta})
        for (int j : {0, 1, 2, 7, 40}) {
            tNewSeqChoice c = only(kind, 0, j, 72);
            const auto t = tokens(listItemText(c, 0, j, false, true, kCharWidth));
            EXPECT_EQ(t.back(), std::to_string(makeSequence(c).quadro.size()));
        }
}

// The factor shown for a Wenner-beta line is the K of the records it makes
// (the placement rearranges the dipoles); at 5 m, item 1 (AM 2, MN 1) makes
// records of K 942.
TEST(DesignerTexts, WennerBetaItemsShowTheRecordsFactor)
{
    for (int j : {0, 1, 2, 3, 6, 7, 20, 21}) {
        SCOPED_TRACE("item " + std::to_string(j));
        tNewSeqChoice c = only(akWennerBeta, 0, j, 72);
        const tNewSequence seq = makeSequence(c);
        ASSERT_FALSE(seq.quadro.empty());
        for (const tDispositif &q : seq.quadro)
            ASSERT_EQ(q.K, seq.quadro.front().K) << "one line, one factor";
        const auto t = tokens(GetStr(c, static_cast<float>(j + 1), static_cast<float>(2 * (j / 2) + 1)));
        ASSERT_EQ(t.size(), 3u);
        EXPECT_EQ(t[2], "(" + RealToStr(seq.quadro.front().K) + ")");
    }
    tNewSeqChoice c = only(akWennerBeta, 0, 1, 72);
    EXPECT_EQ(tokens(GetStr(c, 2, 1))[2], "(942)");
    EXPECT_NEAR(makeSequence(c).quadro.front().K, 942.48, 0.01);
}

TEST(DesignerTexts, LabelsAndTags)
{
    tNewSeqChoice c;
    EXPECT_EQ(dipoleLabel(c, 1), "MN=5;  nLines=8");
    EXPECT_EQ(dipoleLabel(c, 7), "MN=105;  nLines=0");
    EXPECT_EQ(pageCaption(c, 2), "15");
    EXPECT_EQ(countLabel(11), "nQuadropoles=11");
    c.ListMN[3] = 11;
    EXPECT_EQ(GetTag(c, 1), 1);
    EXPECT_EQ(GetTag(c, 3), 3);
    EXPECT_EQ(GetTag(c, 5), 11);
    EXPECT_EQ(GetTag(c, 21), 21);
    EXPECT_EQ(GetTag(c, 27), 0);
    EXPECT_EQ(GetTag(c, 0), 0);
    EXPECT_EQ(helpText(), "You could change forward pole-dipole Seq file on reverse one.\n\r\n\r"
                          "Main menu - File - Amn2nmB");
    EXPECT_EQ(listHeading(akWennerBeta), "AM/MN  R=a   (K_array/a)  Yes/No  N_reading");
    EXPECT_EQ(listHeading(akSwitcherShort), "AM/MN  R=AO  (K_array/a)  Yes/No  N_reading");
    EXPECT_EQ(listHeading(akDipoleDipole), "AM/MN  R=00'/2  (K_array/a)  Yes/No  N_reading");
}

namespace {

class DesignerBuild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        dir_ = TempFolder("tolvane_designer_");
        Vari.PathToExe = dir_.string();
        syscal::writeTemplate((dir_ / "tolvane.bin").string());
        scope_ = std::make_unique<PrompterScope>(&sp);
    }
    void TearDown() override
    {
        scope_.reset();
        Vari.reset();
    }
    ScriptedPrompter sp;
    TempFolder dir_;
    std::unique_ptr<PrompterScope> scope_;
};

} // namespace

TEST_F(DesignerBuild, PutsTheSequenceIntoTheDataSet)
{
    ASSERT_TRUE(buildNewSequence(only(akPoleDipole, 1, 0), "/data/site"));
    EXPECT_TRUE(sp.shown.empty());
    EXPECT_EQ(Vari.Status, 2);
    EXPECT_EQ(Vari.Sign.Signature.str(), "_DOC_");
    EXPECT_EQ(Vari.Sign.TypeDoc, 768);
    EXPECT_EQ(Vari.Config.titre.str(), "new_amn");
    EXPECT_EQ(Vari.FileName, (fs::path("/data/site") / "new_amn.seq").string());
    EXPECT_EQ(Vari.Config.nElectrod, 13);
    EXPECT_EQ(Vari.Config.nQuadripole, 11);
    EXPECT_EQ(Vari.Ndata, 11);
    EXPECT_EQ(Vari.Electrode[13].x, 60.f);
    for (long i = 1; i <= 11; ++i) {
        EXPECT_EQ(Vari.Quadro[i].eM, i + 1);
        EXPECT_NEAR(Vari.Data[i].Rho_A, 62.832, 1e-3);
        EXPECT_EQ(Vari.Data[i].KeyArr1, 4);
        EXPECT_EQ(Vari.Data[i].er, erNoValue);
    }
    // Without a folder the name alone.
    ASSERT_TRUE(buildNewSequence(only(akFastGradient, 0, 0), ""));
    EXPECT_EQ(Vari.FileName, "Grad13.seq");
    EXPECT_EQ(Vari.Config.nQuadripole, 8);
    EXPECT_EQ(Vari.Config.titre.str(), "Grad13");
}

// A design of more quadripoles than a signed 16-bit count holds, within
// nMax: 1000 electrodes, every item of the page "1 x a" (AM 1..60),
// 998 - i centres for item i.
TEST_F(DesignerBuild, MoreThan32767QuadripolesWithinNMax)
{
    tNewSeqChoice c = only(akPoleDipole, 1, 0, 1000);
    c.Checked[1].fill(true);
    ASSERT_EQ(GetNquadro(c), 58110);
    EXPECT_TRUE(canBuild(c, 58110));
    ASSERT_TRUE(buildNewSequence(c, ""));
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    EXPECT_EQ(Vari.Config.nQuadripole, 58110);
    EXPECT_EQ(Vari.Ndata, 58110);
    EXPECT_EQ(Vari.Config.nElectrod, 1000);
    // Page 1 from item 59 down: the first record has AM 60, the last AM 1.
    EXPECT_EQ(Vari.Quadro[1].eA, 1);
    EXPECT_EQ(Vari.Quadro[1].eM, 61);
    EXPECT_EQ(Vari.Quadro[58110].eA, 998);
    EXPECT_EQ(Vari.Quadro[58110].eM, 999);
    EXPECT_EQ(Vari.Quadro[58110].eN, 1000);
    EXPECT_EQ(Vari.Data[58110].nDatai, 58110);
}

// Refusals come before anything is cleared: the loaded data stay.
TEST_F(DesignerBuild, RefusalsKeepTheLoadedData)
{
    ASSERT_TRUE(buildNewSequence(only(akPoleDipole, 1, 0), ""));
    const tLoadedSet before = Vari.loaded();

    struct Case { const char *what; tNewSeqChoice c; std::string message; };
    tNewSeqChoice manyEl = only(akSwitcherAMN, 1, 0, nElMax / 3 + 1);
    tNewSeqChoice manyEl2 = only(akSwitcherShort, 1, 0, nElMax / 3 + 1);
    manyEl2.Offset = 1;
    tNewSeqChoice tooMany = only(akPoleDipole, 1, 0, nElMax);   // more than nMax
    for (auto &l : tooMany.Checked)
        l.fill(true);
    const std::vector<Case> cases = {
        {"switch box above nElMax div 3", manyEl, tooManyElectrodesText(3 * (nElMax / 3 + 1))},
        {"switcher-short with offset", manyEl2, tooManyElectrodesText(3 * (nElMax / 3 + 1))},
        {"count above nMax", tooMany, "Too many qadripoles"},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.what);
        sp.shown.clear();
        EXPECT_FALSE(canBuild(t.c, GetNquadro(t.c)));
        EXPECT_FALSE(buildNewSequence(t.c, ""));
        ASSERT_EQ(sp.shown.size(), 1u);
        EXPECT_EQ(sp.shown[0].text, t.message);
        EXPECT_TRUE(Vari.loaded() == before);
    }
    // Within the limit the switch box builds.
    ASSERT_TRUE(buildNewSequence(only(akSwitcherAMN, 1, 0, nElMax / 3), ""));
    EXPECT_EQ(Vari.Config.nElectrod, 3 * (nElMax / 3));

    // A missing template: its message, the data kept.
    const tLoadedSet before2 = Vari.loaded();
    fs::remove(dir_ / "tolvane.bin");
    sp.shown.clear();
    EXPECT_FALSE(buildNewSequence(only(akPoleDipole, 1, 0), ""));
    ASSERT_EQ(sp.shown.size(), 1u);
    EXPECT_NE(sp.shown[0].text.find("not found"), std::string::npos);
    EXPECT_TRUE(Vari.loaded() == before2);
}
