// Switch-box files of designer sequences checked by hand (numbers counted
// from the electrode at X = 0, positions, datum point, AO and K), the
// refusals of electrodes that make no switch-box line, and "Clear
// electrodes" on loaded sequences.

#include <string>
#include <vector>

#include "sequences/designer.h"
#include "sequences/switch_box.h"
#include "sequences/syscal_writer.h"
#include "designer_choice.h"
#include "seq_support.h"

using namespace seqtest;

namespace {

std::vector<float> xsOf(const tNewSequence &s)
{
    std::vector<float> x;
    for (const tElectrode &e : s.electrodes)
        x.push_back(e.x);
    return x;
}

std::vector<std::string> linesOf(const std::string &text)
{
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    return textfile::splitLines(text);
}

// Electrodes (j - 1 - shiftEl) * a for j = 1..count.
std::vector<float> line(int count, int shiftEl, float a = 5)
{
    std::vector<float> x;
    for (int j = 1; j <= count; ++j)
        x.push_back(static_cast<float>(j - 1 - shiftEl) * a);
    return x;
}

} // namespace

// 13 electrodes per set, 5 m apart (electrode 14 at X = 0, o = 13), AM 10,
// MN 1: the quadripole A 5, B 0, M 15, N 16 is written -8, 0, 2, 3.
TEST(SwitchBoxFiles, ThirteenPerSetPoleDipole)
{
    const tNewSequence s = makeSequence(only(akSwitcherAMN, 1, 9));
    ASSERT_EQ(s.electrodes.size(), 39u);
    ASSERT_EQ(s.quadro.size(), 12u);
    const std::vector<float> x = xsOf(s);
    ASSERT_EQ(SwitchReference(x), 14);
    EXPECT_EQ(SwitchBoxRefusal(x), "");
    const tSwitchBoxTexts t = SwitchBoxTexts(x, s.quadro, 14);

    EXPECT_EQ(t.Swi, crlf({"# X Y Z",    "1\t0 0 0",          "2\t5 0 0",         "3\t10 0 0",
                           "4\t15 0 0",  "5\t20 0 0",         "6\t25 0 0",        "7\t30 0 0",
                           "8\t35 0 0",  "9\t40 0 0",         "10\t45 0 0",       "11\t50 0 0",
                           "12\t55 0 0", "13\t60 0 0",        "# A B M N",        "1\t-9\t0\t1\t2",
                           "2\t-8\t0\t2\t3", "3\t-7\t0\t3\t4", "4\t-6\t0\t4\t5",  "5\t-5\t0\t5\t6",
                           "6\t-4\t0\t6\t7", "7\t-3\t0\t7\t8", "8\t-2\t0\t8\t9",  "9\t-1\t0\t9\t10",
                           "10\t0\t0\t10\t11", "11\t1\t0\t11\t12", "12\t2\t0\t12\t13"}));

    // K = 2 pi 5 (10 x 11) / 1 = 3455.75, in the display form 3456; AO from
    // A (no B) = 52.5.
    const std::vector<std::string> dat = linesOf(t.Dat);
    ASSERT_EQ(dat.size(), 14u);
    EXPECT_EQ(dat[0], "#\t_nb\t_na\t_nM\t_nN\tSpa.2\tSpa.1\tSpa.3\tSpa.4\t_pk\t_ao\t_k");
    EXPECT_EQ(dat[1], "#\tnB\tnA\tnM\tnN\txB\txA\txM\txN\tPK\tAO\tK");
    EXPECT_EQ(dat[2], "1\t-9\t0\t1\t2\t-50.0\t99999.99\t0.0\t5.0\t2.50\t52.5\t3456");
    EXPECT_EQ(dat[3], "2\t-8\t0\t2\t3\t-45.0\t99999.99\t5.0\t10.0\t7.50\t52.5\t3456");
    EXPECT_EQ(dat[13], "12\t2\t0\t12\t13\t5.0\t99999.99\t55.0\t60.0\t57.50\t52.5\t3456");
}

// Rows by hand: B present (AO from B, B's position in its column),
// positions with one decimal and the datum point with two whatever their
// figures, AO and K in the display form, electrodes before the reference.
TEST(SwitchBoxFiles, TableRows)
{
    struct Case
    {
        const char *what;
        std::vector<float> x;
        tDispositif q;
        long reference;
        const char *row;
    };
    const std::vector<Case> cases = {
        // "Switcher-Short", offset 2, side 2: A 20, B 12, M 19, N 18;
        // PK 22.5, AO |22.5 - (-10)| = 32.5, K = 2 pi 5 / (1 - 1/2 - 1/7 + 1/6).
        {"remote B before the line", line(39, 13), Q(20, 12, 19, 18, 59.97566f), 14,
         "1\t7\t-1\t6\t5\t30.0\t-10.0\t25.0\t20.0\t22.50\t32.5\t60"},
        // A dipole-dipole with B in the third set: AO from B.
        {"B in the third set", line(39, 13), Q(20, 30, 15, 16, 123.4f), 14,
         "1\t7\t17\t2\t3\t30.0\t80.0\t5.0\t10.0\t7.50\t72.5\t123"},
        // 0.25 m spacing: one decimal for positions, two for the datum point.
        {"quarter metres", line(39, 13, 0.25f), Q(5, 0, 15, 16, 172.79f), 14,
         "1\t-8\t0\t2\t3\t-2.3\t99999.99\t0.3\t0.5\t0.38\t2.63\t173"},
        // K of four figures: 942.48 is 942 on the screen and in the file.
        {"K 942.48", line(39, 13), Q(14, 0, 15, 16, 942.48f), 14,
         "1\t1\t0\t2\t3\t0.0\t99999.99\t5.0\t10.0\t7.50\t7.5\t942"},
        // The electrode just before the reference is 0 (as an absent one).
        {"electrode o", line(39, 13), Q(13, 0, 14, 15, 62.83f), 14,
         "1\t0\t0\t1\t2\t-5.0\t99999.99\t0.0\t5.0\t2.50\t7.5\t62.8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> dat = linesOf(SwitchBoxTexts(c.x, {c.q}, c.reference).Dat);
        ASSERT_EQ(dat.size(), 3u);
        EXPECT_EQ(dat[2], c.row);
    }
    // An electrode number beyond the electrodes is a range error, not a
    // read past the table.
    EXPECT_THROW(SwitchBoxTexts(line(39, 13), {Q(40, 0, 15, 16)}, 14), RangeError);
}

TEST(SwitchBoxFiles, ReferenceAndRefusals)
{
    const std::string both = std::string(SwitcherNoZeroText) + "\n";
    struct Case
    {
        const char *what;
        std::vector<float> x;
        long reference;
        std::string refusal;
    };
    std::vector<float> nearZero = line(39, 13);
    nearZero[13] = 0.0009f;
    std::vector<float> lastOnly = line(39, 38); // only electrode 39 at X = 0
    const std::vector<Case> cases = {
        {"three sets", line(39, 13), 14, ""},
        {"|x| within 0.001", nearZero, 14, ""},
        {"shifted by 1 m", [] { auto v = line(39, 13); for (float &f : v) f += 1; return v; }(), 0,
         SwitcherNoZeroText},
        {"only the last electrode at 0 (not looked at)", lastOnly, 0, SwitcherNoZeroText},
        {"one set of 13 (not in three sets)", line(13, 0), 1,
         both + "Electrode 1 is at X = 0; the switch box needs electrode 5, the first of its middle set "
                "(13 electrodes, 4 a set), there."},
        {"the origin in the first set", line(39, 5), 6,
         both + "Electrode 6 is at X = 0; the switch box needs electrode 14, the first of its middle set "
                "(39 electrodes, 13 a set), there."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SwitchReference(c.x), c.reference);
        EXPECT_EQ(SwitchBoxRefusal(c.x), c.refusal);
    }
    EXPECT_EQ(std::string(SwitcherNoZeroText), "Для коммутатора Х первого электрода должна быть равна нулю");
    EXPECT_EQ(CorrectedNumber(0, 13), "0");
    EXPECT_EQ(CorrectedNumber(5, 13), "-8");
    EXPECT_EQ(CorrectedNumber(14, 13), "1");
    EXPECT_EQ(CorrectedNumber(39, 13), "26");
    EXPECT_EQ(SwiFileName("/d/COMx64.txt"), "/d/COMx64.swi");
    EXPECT_EQ(SwDatFileName("/d/COMx64.txt"), "/d/COMx64_sw.dat");
    EXPECT_EQ(SwDatFileName("/d.x/seq"), "/d.x/seq_sw.dat");
}

// ------------------------------------------------------------ Clear electrodes

// 10 electrodes, 3 and 10 unused: 8 remain, old 4..9 become 3..8, every
// number above 3 lowered by one; readings, positions and factors as they
// were.
TEST_F(SeqTest, ClearElectrodesInTheMiddleAndAtTheEnd)
{
    const std::vector<tDispositif> quads = {Q(1, 0, 2, 4, 10), Q(2, 0, 4, 5, 11), Q(4, 0, 5, 6, 12),
                                            Q(5, 0, 6, 7, 13), Q(6, 0, 8, 9, 14), Q(1, 0, 7, 8, 15)};
    loadInMemory(10, 5, quads);
    const auto dataBefore = Vari.Data;
    const auto elAllBefore = Vari.El_All;
    const long nElAll = Vari.nEl_all;
    ASSERT_EQ(nElAll, 8);
    std::vector<int> numbBefore;
    for (long i = 1; i <= nElAll; ++i)
        numbBefore.push_back(Vari.numbEl_All[i]);
    ASSERT_EQ(numbBefore, (std::vector<int>{1, 2, 4, 5, 6, 7, 8, 9}));

    EXPECT_EQ(ClearElectrodes(), 2);
    EXPECT_EQ(Vari.Config.nElectrod, 8);
    EXPECT_EQ(Vari.ConfigList[1].nElectrod, 8);
    const std::vector<float> wantX = {0, 5, 15, 20, 25, 30, 35, 40};
    for (long e = 1; e <= 8; ++e) {
        EXPECT_EQ(Vari.Electrode[e].x, wantX[static_cast<std::size_t>(e - 1)]) << e;
        EXPECT_EQ(Vari.Electrode[e].numb, e);
    }
    EXPECT_EQ(Vari.Electrode[9], tElectrode{});
    const std::vector<tDispositif> want = {Q(1, 0, 2, 3, 10), Q(2, 0, 3, 4, 11), Q(3, 0, 4, 5, 12),
                                           Q(4, 0, 5, 6, 13), Q(5, 0, 7, 8, 14), Q(1, 0, 6, 7, 15)};
    for (long q = 1; q <= 6; ++q)
        EXPECT_EQ(Vari.Quadro[q], want[static_cast<std::size_t>(q - 1)]) << q;
    for (long i = 1; i <= nElAll; ++i)
        EXPECT_EQ(Vari.numbEl_All[i], i);
    EXPECT_TRUE(Vari.Data == dataBefore) << "readings untouched";
    EXPECT_TRUE(Vari.El_All == elAllBefore) << "positions untouched";
    // The quadripoles still name the electrodes at their readings' places.
    for (long n = 1; n <= Vari.Ndata; ++n) {
        const tDispositif &d = Vari.Quadro[Vari.Data[n].nDatai];
        EXPECT_EQ(Vari.Electrode[d.eA].x, Vari.Data[n].xA) << n;
        EXPECT_EQ(Vari.Electrode[d.eM].x, Vari.Data[n].xM) << n;
        EXPECT_EQ(Vari.Electrode[d.eN].x, Vari.Data[n].xN) << n;
    }
    // Nothing left to remove.
    EXPECT_EQ(ClearElectrodes(), 0);
}

// Every electrode used: nothing changes, the Syscal save byte for byte the
// same; no sequence: nothing done.
TEST_F(SeqTest, ClearElectrodesAllUsedAndNoSequence)
{
    loadInMemory(6, 2.5f, {Q(1, 0, 2, 3), Q(2, 0, 4, 5), Q(3, 0, 5, 6)}, dir.file("all.seq"));
    // The same name in two folders (the file's title is its name).
    fs::create_directories(dir.file("before"));
    fs::create_directories(dir.file("after"));
    answer(dir.file("before/all.seq"));
    ASSERT_TRUE(SaveSBClick(tSeqSender::Action).Written);
    const tLoadedSet before = Vari.loaded();
    EXPECT_EQ(ClearElectrodes(), 0);
    EXPECT_TRUE(Vari.loaded() == before);
    answer(dir.file("after/all.seq"));
    ASSERT_TRUE(SaveSBClick(tSeqSender::Action).Written);
    EXPECT_EQ(bytesOf(dir.file("after/all.seq")), bytesOf(dir.file("before/all.seq")));

    loadInMemory(6, 2.5f, {Q(1, 0, 2, 3)});
    Vari.Status = 3;
    const tLoadedSet measured = Vari.loaded();
    EXPECT_EQ(ClearElectrodes(), 0);
    EXPECT_TRUE(Vari.loaded() == measured);
}
