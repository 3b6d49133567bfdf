// Syscal binary reader, header records and the template header file.
// Every fixture is written here field by field with BinaryWriter, with the
// offsets checked as it goes, so the reader is tested against the layout
// and not against its own encoder.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "datamodel/Derive.h"
#include "datamodel/SyscalRecords.h"
#include "datamodel/Vari.h"
#include "import/syscal_binary.h"
#include "platform/BinaryIO.h"
#include "platform/Prompter.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Float value of 2 pi, used to build the Wenner geometric factors.
constexpr float TwoPi = 6.283185307179586f;

struct El { float x; };
// One quadripole record: electrode numbers a, b, m and n counted from 1, with 0 for an electrode
// not used; keyK is the array key and K is the geometric factor.
struct Q { std::int16_t a, b, m, n, keyK; float K; };
// One reading record: voltage, current, the quality mark err, and four raw values that are written
// only when typeDoc is not 768.
struct R { float V, I; std::int16_t err; std::int16_t pp[4]; };

// One Syscal file as the test writes it.
struct SyscalFile
{
    std::string title = "Line 7";
    std::string author = "operator";
    std::string comment = "test profile";
    std::uint8_t flag = 0;
    std::uint16_t typeDoc = 256;
    // When set, this count is written in place of the real size of el, so a test can make the
    // header disagree with the records.
    std::optional<std::int16_t> nElectrod;   // default: the size of el
    std::optional<std::int16_t> nQuadripole; // default: the size of q
    std::vector<El> el;
    std::vector<Q> q;
    std::vector<R> r;              // written unless empty

    // Builds the file as a 156-byte document record, a 32-byte configuration record, 20 bytes per
    // electrode, 16 bytes per quadripole and one record per reading. The EXPECT_EQ checks on
    // w.size() catch a field written at the wrong offset.
    std::vector<std::uint8_t> bytes() const
    {
        BinaryWriter w;
        // Writes s cut or zero-padded to exactly n bytes. A string of exactly n characters
        // therefore leaves no closing zero, which the test at the end of this file relies on.
        auto chars = [&w](const std::string &s, std::size_t n) {
            std::string t = s;
            t.resize(n, '\0');
            w.bytes(t.data(), n);
        };
        // Document record, 156 bytes.
        chars("_DOC_", 5);
        chars(title, 20);
        w.u8(0xEE);                  // padding at 25: must be ignored
        EXPECT_EQ(w.size(), 26u);
        w.i16(3);                    // Version
        w.i32(111);                  // DateCr
        w.i32(-1);                   // Fill1
        w.i32(222);                  // DateMd
        w.i32(0);                    // Fill2
        w.i32(4096);                 // Taille
        EXPECT_EQ(w.size(), 48u);
        chars(author, 32);
        chars(comment, 48);
        EXPECT_EQ(w.size(), 128u);
        w.u8(flag);
        w.zeros(3);
        w.i32(-512);                 // AlphaK at 132
        chars("pipo", 10);
        EXPECT_EQ(w.size(), 146u);
        w.u16(typeDoc);
        w.u16(7);                    // TypeVue
        w.u16(768);                  // Etat
        w.u8(9);                     // b at 152
        w.zeros(3);
        EXPECT_EQ(w.size(), 156u);
        // Configuration record, 32 bytes.
        w.u8(2);                     // MinStack
        w.u8(5);                     // Error
        // At 156: MinStack and Error take 1 byte each, then nElectrod, Temps, MaxStack, a fill and
        // nQuadripole take 2 bytes each, which puts nQuadripole at offset 166.
        w.i16(nElectrod.value_or(static_cast<std::int16_t>(el.size())));
        w.i16(250);                  // Temps
        w.i16(8);                    // MaxStack
        w.i16(0);                    // fill
        w.i16(nQuadripole.value_or(static_cast<std::int16_t>(q.size())));
        chars("SEQ1", 10);
        w.zeros(2);
        EXPECT_EQ(w.size(), 156u + 24u);
        w.f32(12.5f);                // Area
        w.f32(3.0f);                 // Line
        EXPECT_EQ(w.size(), 188u);
        // Electrodes, 20 bytes each.
        std::int16_t k = 0;
        for (const El &e : el) {
            // Electrodes are numbered from 1, and z is 100 + x, so electrode 4 at x 15 must read
            // back with z 115.
            w.i16(++k);
            w.zeros(2);
            w.f32(e.x);
            w.f32(0.5f);             // y
            w.f32(100.0f + e.x);     // z
            w.i16(0);
            w.zeros(2);
        }
        // Quadripoles, 16 bytes each.
        for (const Q &d : q) {
            w.i16(d.a);
            w.i16(d.b);
            w.i16(d.m);
            w.i16(d.n);
            w.i16(d.keyK);
            w.zeros(2);
            w.f32(d.K);
        }
        // Readings, 20 bytes (12 when TypeDoc is 768).
        for (const R &v : r) {
            w.f32(v.V);
            w.f32(v.I);
            w.i16(v.err);
            // With typeDoc 768 a reading is 12 bytes (V, I, err and 2 zero bytes). Otherwise the
            // four raw values are also written, making it 20 bytes.
            if (typeDoc == 768) {
                w.zeros(2);
            } else {
                for (std::int16_t p : v.pp)
                    w.i16(p);
                w.zeros(2);
            }
        }
        return w.data();
    }
};

// Wenner geometric factor 2 pi a; a spacing of 5 gives about 31.42.
float wennerK(float a) { return TwoPi * a; }

// Wenner alpha, electrodes 0, 5, ... 30: two readings of spacing 5 and one
// of spacing 10, the last using electrode 7 only.
SyscalFile wennerData()
{
    SyscalFile f;
    // Seven electrodes at 0, 5, ... 30, numbered 1 to 7 in the file.
    for (int i = 0; i < 7; ++i)
        f.el.push_back({5.0f * i});
    // Quadripole 1 puts A, M, N and B on electrodes 1, 2, 3 and 4, which are at 0, 5, 10 and 15.
    // Quadripole 3 puts them on electrodes 1, 3, 5 and 7, which are at 0, 10, 20 and 30, for
    // spacing 10.
    f.q = {{1, 4, 2, 3, 1, wennerK(5)}, {2, 5, 3, 4, 1, wennerK(5)}, {1, 7, 3, 5, 1, wennerK(10)}};
    // Reading 1 gives V/I = 2 with mark 7. Reading 2 gives V/I = -2. Reading 3 has zero current.
    f.r = {{100.0f, 50.0f, 7, {1, 2, 3, 4}}, {-20.0f, 10.0f, 0, {0, 0, 0, 0}}, {5.0f, 0.0f, 3, {0, 0, 0, 0}}};
    return f;
}

class SyscalBinary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        // Each test gets its own temporary folder for the files it writes.
        dir_ = TempFolder("tolvane_syscal_");
    }
    void TearDown() override
    {
        Vari.reset();
    }

    std::string write(const std::string &name, const std::vector<std::uint8_t> &b)
    {
        std::string path = (dir_ / name).string();
        BinaryWriter w;
        w.bytes(b.data(), b.size());
        w.save(path);
        return path;
    }
    // The reader takes the file named in Vari.FileName. The tests show that the extension picks
    // the kind of file: .seq reads as a sequence with Status 2, and .001 reads as data with Status
    // 3.
    void read(const std::string &name, const std::vector<std::uint8_t> &b)
    {
        Vari.FileName = write(name, b);
        ReadFile();
    }
    // A failed read: no readings and nothing allocated left behind.
    void expectEmpty()
    {
        EXPECT_EQ(Vari.Status, 0.0f);
        EXPECT_EQ(Vari.Ndata, 0);
        EXPECT_TRUE(Vari.Quadro.empty());
        EXPECT_TRUE(Vari.viePP.empty());
    }

    TempFolder dir_;
    // Records the messages the reader shows instead of displaying them.
    ScriptedPrompter sp;
    // Declared after sp, so sp already exists when the scope is built with its address.
    PrompterScope scope{&sp};
};

TEST_F(SyscalBinary, DataFileGivesPositionsArrayCodeResistivityAndMarks)
{
    SyscalFile f = wennerData();
    f.flag = 1; // absolute values
    read("line7.001", f.bytes());

    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    // A data file reports Status 3; the sequence tests below report 2.
    EXPECT_EQ(Vari.Status, 3.0f);
    ASSERT_EQ(Vari.Ndata, 3);
    EXPECT_EQ(Vari.Config.nQuadripole, 3);
    EXPECT_EQ(Vari.KeyArray, 3);

    // Header fields at their offsets.
    EXPECT_EQ(Vari.Sign.title.str(), "Line 7");
    EXPECT_EQ(Vari.Sign.Version, 3);
    EXPECT_EQ(Vari.Sign.DateCr, 111);
    EXPECT_EQ(Vari.Sign.Fill1, -1);
    EXPECT_EQ(Vari.Sign.DateMd, 222);
    EXPECT_EQ(Vari.Sign.Taille, 4096);
    EXPECT_EQ(Vari.Sign.Author.str(), "operator");
    EXPECT_EQ(Vari.Sign.Comment.str(), "test profile");
    EXPECT_EQ(Vari.Sign.Flag, 1);
    EXPECT_EQ(Vari.Sign.AlphaK, -512);
    EXPECT_EQ(Vari.Sign.pipo.str(), "pipo");
    EXPECT_EQ(Vari.Sign.TypeDoc, 256);
    EXPECT_EQ(Vari.Sign.TypeVue, 7);
    EXPECT_EQ(Vari.Sign.Etat, 768);
    EXPECT_EQ(Vari.Sign.b, 9);
    EXPECT_EQ(Vari.Config.MinStack, 2);
    EXPECT_EQ(Vari.Config.Error, 5);
    EXPECT_EQ(Vari.Config.nElectrod, 7);
    EXPECT_EQ(Vari.Config.Temps, 250);
    EXPECT_EQ(Vari.Config.MaxStack, 8);
    EXPECT_EQ(Vari.Config.titre.str(), "SEQ1");
    EXPECT_EQ(Vari.Config.Area, 12.5f);
    EXPECT_EQ(Vari.Config.Line, 3.0f);

    // Electrodes and quadripoles.
    EXPECT_EQ(Vari.Electrode[4].numb, 4);
    EXPECT_EQ(Vari.Electrode[4].x, 15.0f);
    EXPECT_EQ(Vari.Electrode[4].y, 0.5f);
    EXPECT_EQ(Vari.Electrode[4].z, 115.0f);
    ASSERT_EQ(Vari.Quadro.size(), 3u);
    // Quadro is indexed from 1, so this is the third quadripole, whose B is electrode 7.
    EXPECT_EQ(Vari.Quadro[3].eB, 7);
    EXPECT_EQ(Vari.Quadro[3].K, wennerK(10));

    // Raw readings keep their pp values.
    ASSERT_EQ(Vari.viePP.size(), 3u);
    // Raw values are indexed from 1 and keep the {1, 2, 3, 4} written for reading 1.
    EXPECT_EQ(Vari.viePP[1].pp[1], 1);
    EXPECT_EQ(Vari.viePP[1].pp[4], 4);

    const tData1 &d1 = Vari.Data[1];
    EXPECT_EQ(d1.KeyArr1, 3);
    EXPECT_FLOAT_EQ(d1.xA, 0);
    EXPECT_FLOAT_EQ(d1.xM, 5);
    EXPECT_FLOAT_EQ(d1.xN, 10);
    EXPECT_FLOAT_EQ(d1.xB, 15);
    // For A 0 and B 15, xi is their midpoint 7.5. ri and MN_i are both 5.
    EXPECT_FLOAT_EQ(d1.xi, 7.5f);
    EXPECT_FLOAT_EQ(d1.ri, 5);
    EXPECT_FLOAT_EQ(d1.MN_i, 5);
    EXPECT_EQ(d1.nDatai, 1);
    EXPECT_EQ(d1.er, 7);
    // Rho_A = V / I * K, here 100 / 50 * 2 pi * 5.
    EXPECT_FLOAT_EQ(d1.Rho_A, 100.0f / 50.0f * wennerK(5));
    EXPECT_FLOAT_EQ(d1.Vdata, 100);
    EXPECT_FLOAT_EQ(d1.Idata, 50);

    // A negative voltage, taken as an absolute value (Flag 1).
    EXPECT_FLOAT_EQ(Vari.Data[2].Rho_A, 2.0f * wennerK(5));
    EXPECT_EQ(Vari.Data[2].er, 0);
    // Quadripole 3 runs from 0 to 30: midpoint 15, and ri 10.
    EXPECT_FLOAT_EQ(Vari.Data[3].ri, 10);
    EXPECT_FLOAT_EQ(Vari.Data[3].xi, 15);

    // No current: a bad reading.
    EXPECT_EQ(Vari.Data[3].er, 100);
    EXPECT_EQ(Vari.Data[3].Rho_A, -1);
    EXPECT_EQ(Vari.Data[3].Idata, -1);
    EXPECT_EQ(Vari.Data[3].Vdata, -1);

    // The quadripoles use electrodes 1, 2, 3, 4, 5 and 7, which are six distinct positions.
    EXPECT_EQ(Vari.nEl_all, 6); // electrode 6 is not used
}

TEST_F(SyscalBinary, NegativeResistivityWithoutAbsoluteFlagIsBad)
{
    SyscalFile f = wennerData();
    read("line7.002", f.bytes());
    ASSERT_EQ(Vari.Status, 3.0f);
    // Without Flag 1 the negative resistivity is kept as it is and marked 100.
    EXPECT_LT(Vari.Data[2].Rho_A, 0);
    EXPECT_EQ(Vari.Data[2].er, 100);
}

TEST_F(SyscalBinary, SequenceInAnyCaseOfExtension)
{
    // The .seq extension is matched in any letter case.
    for (const char *name : {"s.seq", "s.SEQ", "s.Seq"}) {
        SCOPED_TRACE(name);
        Vari.reset();
        SyscalFile f = wennerData();
        // A sequence has no readings: every datum gets mark 255 and its Rho_A set to the geometric
        // factor K of its quadripole.
        f.typeDoc = 768;
        f.r.clear();
        read(name, f.bytes());
        EXPECT_TRUE(sp.shown.empty()) << sp.last();
        EXPECT_EQ(Vari.Status, 2.0f);
        ASSERT_EQ(Vari.Ndata, 3);
        EXPECT_TRUE(Vari.viePP.empty());
        EXPECT_EQ(Vari.Sign.TypeDoc, 768);
        for (long k = 1; k <= 3; ++k) {
            EXPECT_EQ(Vari.Data[k].er, 255);
            EXPECT_EQ(Vari.Data[k].Rho_A, Vari.Quadro[k].K);
        }
        EXPECT_FLOAT_EQ(Vari.Data[3].Rho_A, wennerK(10));
    }
}

TEST_F(SyscalBinary, ShortReadingRecordsWhenTypeDocIs768)
{
    SyscalFile f = wennerData();
    f.typeDoc = 768;
    std::vector<std::uint8_t> b = f.bytes();
    // 188 bytes of header, 7 electrodes of 20 bytes, 3 quadripoles of 16 bytes and 3 short
    // readings of 12 bytes make 412 bytes.
    EXPECT_EQ(b.size(), 188u + 7 * 20 + 3 * 16 + 3 * 12);
    read("line7.003", b);
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    EXPECT_EQ(Vari.Status, 3.0f);
    ASSERT_EQ(Vari.Ndata, 3);
    // The data file keeps the 12-byte readings, but the header TypeDoc reads back as 256.
    EXPECT_EQ(Vari.Sign.TypeDoc, 256);
    EXPECT_EQ(Vari.viePP[1].err, 7);
    EXPECT_EQ(Vari.viePP[1].pp[1], 0);
    EXPECT_FLOAT_EQ(Vari.Data[1].Rho_A, 2.0f * wennerK(5));
    EXPECT_EQ(Vari.Data[3].er, 100);
}

TEST_F(SyscalBinary, FileCutInsideReadingsKeepsCompleteReadings)
{
    SyscalFile f = wennerData();
    std::vector<std::uint8_t> b = f.bytes();
    // Removing 20 bytes drops reading 3, and removing 13 more leaves reading 2 with 7 of its 20
    // bytes, so only reading 1 is whole.
    b.resize(b.size() - 20 - 13); // reading 3 gone, reading 2 cut
    read("line7.004", b);
    // The message gives the number of complete readings and, in brackets, the number of
    // quadripoles in the header.
    ASSERT_EQ(sp.texts(), std::vector<std::string>{"Short file 1 (3)"});
    EXPECT_EQ(Vari.Status, 3.0f);
    ASSERT_EQ(Vari.Ndata, 1);
    // The quadripole count and tables shrink to the readings kept, so they stay the same length as
    // Data.
    EXPECT_EQ(Vari.Config.nQuadripole, 1);
    EXPECT_EQ(Vari.Quadro.size(), 1u);
    EXPECT_EQ(Vari.viePP.size(), 1u);
    EXPECT_FLOAT_EQ(Vari.Data[1].Rho_A, 2.0f * wennerK(5));
    // The derived tables hold only the reading kept.
    EXPECT_EQ(Vari.nVES, 1);
    EXPECT_EQ(Vari.nAB, 1);
    // Reading 1 uses electrodes 1 to 4, and the fourth of these is at 15.
    EXPECT_EQ(Vari.nEl_all, 4);
    EXPECT_FLOAT_EQ(Vari.El_All[4], 15);
}

TEST_F(SyscalBinary, ShortFileWithReadingDroppedGivesConsistentTables)
{
    // Reading 3 (the only one of spacing 10 and the only one on electrode 7)
    // is cut: its spacing, position and electrode must not be in the tables.
    SyscalFile f = wennerData();
    std::vector<std::uint8_t> b = f.bytes();
    // Cutting one byte leaves readings 1 and 2 whole.
    b.resize(b.size() - 1);
    read("line7.005", b);
    ASSERT_EQ(sp.texts(), std::vector<std::string>{"Short file 2 (3)"});
    ASSERT_EQ(Vari.Ndata, 2);
    EXPECT_EQ(Vari.Config.nQuadripole, 2);
    // Both readings kept have A to B spanning 15, which gives one AB value. Their midpoints of 7.5
    // and 12.5 give two VES points, and together they use electrodes 1 to 5.
    EXPECT_EQ(Vari.nAB, 1);
    EXPECT_EQ(Vari.nVES, 2);
    EXPECT_EQ(Vari.nEl_all, 5);
    for (long k = 1; k <= Vari.Ndata; ++k) {
        // Each reading's indexes into the derived tables must stay within the table sizes.
        EXPECT_LE(Vari.Data[k].nPKi, Vari.nVES);
        EXPECT_LE(Vari.Data[k].nABi, Vari.nAB);
    }
}

TEST_F(SyscalBinary, FileWithoutAnyCompleteReadingFails)
{
    SyscalFile f = wennerData();
    // A data file with no readings at all has zero complete readings, and its read fails.
    f.r.clear();
    read("line7.006", f.bytes());
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Short file 0 (3)"});
    expectEmpty();
    EXPECT_TRUE(Vari.Data.empty());
}

TEST_F(SyscalBinary, FileCutInsideHeadersOrTablesFails)
{
    // Offset 188 is where the electrode records start, and 328 is where the quadripole records
    // start.
    const std::size_t el = 188, quadro = 188 + 7 * 20;
    struct Case { std::size_t size; std::string text; };
    // Sizes 0, 4 and 100 end inside the 156-byte document record, and 170 ends inside the
    // configuration record (156 to 188). el + 25 ends 5 bytes into electrode 2, and quadro + 47
    // ends one byte short of the end of quadripole 3.
    const std::vector<Case> cases = {
        {0, "Bad input SysCal file"},
        {4, "Bad input SysCal file"},
        {100, "Bad input SysCal file"},
        {170, "Bad input SysCal file\r\nThe file ends inside its configuration record"},
        {el, "Bad input SysCal file\r\nThe file ends inside electrode record 1 of 7"},
        {el + 20 + 5, "Bad input SysCal file\r\nThe file ends inside electrode record 2 of 7"},
        {quadro + 2 * 16 + 15, "Bad input SysCal file\r\nThe file ends inside quadripole record 3 of 3"},
    };
    const std::vector<std::uint8_t> whole = wennerData().bytes();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        Vari.reset();
        sp.clear();
        read("cut.001", std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(c.size)));
        EXPECT_EQ(sp.texts(), std::vector<std::string>{c.text});
        expectEmpty();
    }
}

TEST_F(SyscalBinary, BadCountsAreRefused)
{
    using N = std::optional<std::int16_t>;
    struct Case { N nEl, nQ; std::string text; };
    // The second case has both counts wrong, and only the electrode count is reported. The message
    // for nElMax + 1 gives 2001 against a maximum of 2000.
    const std::vector<Case> cases = {
        {-3, {}, "Bad input SysCal file\r\nWrong number of electrodes -3"},
        {-32768, -1, "Bad input SysCal file\r\nWrong number of electrodes -32768"},
        {{}, -2, "Bad input SysCal file\r\nWrong number of quadripoles -2"},
        {{}, 0, "Bad input SysCal file\r\nNo quadripoles in the file"},
        {static_cast<std::int16_t>(nElMax + 1), {}, "Too many electrodes 2001\r\nMaximal number is 2000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Vari.reset();
        sp.clear();
        SyscalFile f = wennerData();
        f.nElectrod = c.nEl;
        f.nQuadripole = c.nQ;
        read("count.001", f.bytes());
        EXPECT_EQ(sp.texts(), std::vector<std::string>{c.text});
        expectEmpty();
    }
}

TEST_F(SyscalBinary, ExactlyMaximalElectrodeCountIsAccepted)
{
    SyscalFile f = wennerData();
    // Adds electrodes at 5-unit steps until there are exactly nElMax.
    while (f.el.size() < static_cast<std::size_t>(nElMax))
        f.el.push_back({5.0f * static_cast<float>(f.el.size())});
    read("many.seq", f.bytes());
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    EXPECT_EQ(Vari.Status, 2.0f);
    EXPECT_EQ(Vari.Config.nElectrod, nElMax);
}

TEST_F(SyscalBinary, BadQuadripolesRefuseTheFile)
{
    struct Case { Q q; std::string text; };
    // Electrode numbers must lie in 0 to the electrode count, 7. A pair may not have both
    // electrodes at 0. A keyK of 0 gives an undefined array. Each case replaces quadripole 2.
    const std::vector<Case> cases = {
        {{2, 5, 8, 4, 1, 1}, "Bad input SysCal file\r\nElectrode M = 8 of quadripole 2 is outside 0..7"},
        {{-1, 5, 3, 4, 1, 1}, "Bad input SysCal file\r\nElectrode A = -1 of quadripole 2 is outside 0..7"},
        {{2, 5, 3, 32767, 1, 1}, "Bad input SysCal file\r\nElectrode N = 32767 of quadripole 2 is outside 0..7"},
        {{0, 0, 3, 4, 1, 1}, "Bad input SysCal file\r\nQuadripole 2 has no current electrode"},
        {{2, 5, 0, 0, 1, 1}, "Bad input SysCal file\r\nQuadripole 2 has no potential electrode"},
        {{2, 5, 3, 4, 0, 1}, "Undefined array in Syscal data"},
    };
    for (const Case &c : cases) {
        // Each faulty quadripole is tried in both a data file and a sequence file.
        for (const char *name : {"q.001", "q.seq"}) {
            SCOPED_TRACE(c.text + " " + name);
            Vari.reset();
            sp.clear();
            SyscalFile f = wennerData();
            f.q[1] = c.q;
            read(name, f.bytes());
            EXPECT_EQ(sp.texts(), std::vector<std::string>{c.text});
            expectEmpty();
        }
    }
}

TEST_F(SyscalBinary, ValuesThatAreNotFiniteOrOverflowAreRefusedNamingTheirRecord)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { const char *name; std::function<void(SyscalFile &)> change; std::string text; bool sequenceToo; };
    // sequenceToo marks faults in electrodes or quadripoles. Faults in readings are tried only in
    // data files.
    const std::vector<Case> cases = {
        {"electrode at infinity", [&](SyscalFile &f) { f.el[1].x = inf; },
         "Electrode position is out of range in electrode record 2 of 7", true},
        {"factor not a number", [&](SyscalFile &f) { f.q[0].K = nan; },
         "Geometric factor is out of range in quadripole record 1 of 3", true},
        {"datum overflows",
         [](SyscalFile &f) {
             // Each position is a finite float, yet the file is refused with the fault named
             // against quadripole record 1, not an electrode record.
             f.el = {{3e38f}, {3.1e38f}, {3.2e38f}, {3.3e38f}};
             f.q = {{1, 4, 2, 3, 1, wennerK(1e37f)}};
             // One reading, to match the single quadripole.
             f.r.resize(1);
         },
         "Electrode position is out of range in quadripole record 1 of 1", true},
        {"voltage not a number", [&](SyscalFile &f) { f.r[1].V = nan; },
         "Voltage is out of range in reading record 2 of 3", false},
        {"current at infinity", [&](SyscalFile &f) { f.r[0].I = inf; },
         "Current is out of range in reading record 1 of 3", false},
        {"resistivity overflows",
         [](SyscalFile &f) {
             // V / I = 1e36 and K = 1e10 give 1e46, beyond the float range.
             f.q[0].K = 1e10f;
             f.r[0].V = 1e30f;
             f.r[0].I = 1e-6f;
         },
         "Apparent resistivity is out of range in reading record 1 of 3", false},
    };
    for (const Case &c : cases) {
        for (const char *name : {"v.001", "v.seq"}) {
            // A sequence has no readings to damage, so the reading cases skip the .seq name.
            if (!c.sequenceToo && std::string(name) == "v.seq")
                continue;
            SCOPED_TRACE(std::string(c.name) + " " + name);
            Vari.reset();
            sp.clear();
            SyscalFile f = wennerData();
            c.change(f);
            read(name, f.bytes());
            EXPECT_EQ(sp.texts(), std::vector<std::string>{c.text});
            expectEmpty();
        }
    }
}

TEST_F(SyscalBinary, PolePoleAndPoleDipoleQuadripolesUseZeroForUnusedElectrodes)
{
    SyscalFile f = wennerData();
    // A B of 0 means the electrode is not used, and both quadripoles are read as array key 4.
    f.q = {{1, 0, 3, 4, 1, 1.0f}, {2, 0, 4, 5, 1, 1.0f}};
    f.r.clear();
    read("pd.seq", f.bytes());
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    ASSERT_EQ(Vari.Status, 2.0f);
    EXPECT_EQ(Vari.KeyArray, 4);
    // The unused B takes the position of A.
    EXPECT_FLOAT_EQ(Vari.Data[1].xB, Vari.Data[1].xA);
}

TEST_F(SyscalBinary, BadSignatureIsRefused)
{
    std::vector<std::uint8_t> b = wennerData().bytes();
    // Changes a byte of the leading signature, so the rest of the file is never checked.
    b[1] = 'X';
    read("sig.001", b);
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Bad input SysCal file"});
    expectEmpty();
}

TEST_F(SyscalBinary, MissingAndReadOnlyFilesAreRefused)
{
    Vari.FileName = (dir_ / "none.001").string();
    ReadFile();
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"File \"" + Vari.FileName + "\" not found"});
    expectEmpty();

    sp.clear();
    Vari.FileName = write("ro.001", wennerData().bytes());
    // Clearing every write bit makes the file read-only, and the reader must refuse it.
    fs::permissions(Vari.FileName, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ReadFile();
    EXPECT_EQ(sp.texts(), std::vector<std::string>{Vari.FileName + " is read-only file!\r\n"
                                                   "Clear this attribute for work with this file!"});
    expectEmpty();
    EXPECT_EQ(Vari.Sign.Signature.str(), ""); // refused before it was read
}

TEST_F(SyscalBinary, FailedReadAfterGoodOneLeavesNoReadings)
{
    read("good.001", wennerData().bytes());
    ASSERT_EQ(Vari.Status, 3.0f);
    SyscalFile f = wennerData();
    // Quadripole 3 gets keyK 0, which makes the second read fail only after it has allocated its
    // tables.
    f.q[2].keyK = 0;
    read("bad.001", f.bytes());
    EXPECT_EQ(sp.last(), "Undefined array in Syscal data");
    EXPECT_EQ(Vari.Status, 0.0f);
    EXPECT_EQ(Vari.Ndata, 0);
    EXPECT_TRUE(Vari.Quadro.empty()); // allocated by this read, so released
}

// ------------------------------------------------------------ header records

TEST_F(SyscalBinary, HeaderRecordsDecodeAndEncodeAsInverses)
{
    // The test's own bytes (padding zero) decode field by field and encode
    // back to the same bytes.
    std::vector<std::uint8_t> b = wennerData().bytes();
    // Encoding writes the padding as zero, so the input bytes must have zero there too for the
    // comparison to hold.
    b[25] = 0; // the fixture's non-zero padding byte
    // Only the two header records, 188 bytes, are decoded.
    BinaryReader r(std::vector<std::uint8_t>(b.begin(), b.begin() + 188));
    tSign s;
    tConfig c;
    syscal::readSign(r, s);
    // readSign must consume exactly the document record and leave the reader at the configuration
    // record.
    EXPECT_EQ(r.pos(), syscal::SignSize);
    syscal::readConfig(r, c);
    EXPECT_EQ(r.pos(), syscal::HeaderSize);
    BinaryWriter w;
    syscal::writeSign(w, s);
    EXPECT_EQ(w.size(), syscal::SignSize);
    syscal::writeConfig(w, c);
    EXPECT_EQ(w.data(), std::vector<std::uint8_t>(b.begin(), b.begin() + 188));

    // Extreme values survive encode then decode.
    tSign s2;
    s2.Signature.set("_DOC_");
    // Every title character is used, with no room left for a closing zero.
    s2.title.set("12345678901234567890");
    s2.Version = -32768;
    // The int32 and int16 fields are set to their limits, and Flag and TypeDoc to the largest
    // unsigned values.
    s2.DateCr = INT32_MIN;
    s2.Taille = INT32_MAX;
    s2.Author.set(std::string(32, '\xE9'));
    s2.Comment.set(std::string(48, 'c'));
    s2.Flag = 255;
    s2.AlphaK = -1;
    s2.TypeDoc = 65535;
    s2.Etat = 768;
    s2.b = 200;
    tConfig c2;
    c2.MinStack = 255;
    c2.nElectrod = 2000;
    c2.nQuadripole = 32767;
    c2.titre.set("ABCDEFGHIJ");
    c2.Area = -1e16f;
    c2.Line = 0.1f;
    BinaryWriter w2;
    syscal::writeSign(w2, s2);
    syscal::writeConfig(w2, c2);
    BinaryReader r2(w2.data());
    tSign s3;
    tConfig c3;
    syscal::readSign(r2, s3);
    syscal::readConfig(r2, c3);
    EXPECT_TRUE(syscal::sameSign(s2, s3));
    EXPECT_TRUE(syscal::sameConfig(c2, c3));
}

TEST_F(SyscalBinary, TemplateRoundTripGivesDefaults)
{
    // The template is looked up in Vari.PathToExe, given here without a closing slash; the last
    // test gives it with one.
    Vari.PathToExe = dir_.string();
    syscal::writeTemplate((dir_ / "tolvane.bin").string());
    // The template holds only the two header records, with no electrodes or quadripoles.
    EXPECT_EQ(fs::file_size(dir_ / "tolvane.bin"), 188u);
    Vari.Status = 0;
    ASSERT_TRUE(ReadTolvane_bin());
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    EXPECT_TRUE(syscal::sameSign(Vari.Sign, syscal::templateSign()));
    // The config loaded differs from the template only in nElectrod, which becomes 40.
    tConfig c = syscal::templateConfig();
    c.nElectrod = 40;
    EXPECT_TRUE(syscal::sameConfig(Vari.Config, c));
    EXPECT_EQ(Vari.Sign.Signature.str(), "_DOC_");
    EXPECT_NE(Vari.Sign.TypeDoc, 768); // neither a sequence ...
    EXPECT_NE(Vari.Sign.TypeDoc, 256); // ... nor raw Syscal readings
    EXPECT_EQ(Vari.Config.nQuadripole, 0);
    // A loaded template sets Status to 2.
    EXPECT_EQ(Vari.Status, 2.0f);
}

#ifdef TOLVANE_TEMPLATE_BIN
TEST_F(SyscalBinary, BuiltTemplateFileHoldsTheDefaults)
{
    // Compiled only when the build defines the path of the built template file.
    BinaryReader r = BinaryReader::fromFile(TOLVANE_TEMPLATE_BIN);
    EXPECT_EQ(r.size(), 188u);
    tSign s;
    tConfig c;
    syscal::readSign(r, s);
    syscal::readConfig(r, c);
    EXPECT_TRUE(syscal::sameSign(s, syscal::templateSign()));
    EXPECT_TRUE(syscal::sameConfig(c, syscal::templateConfig()));
}
#endif

TEST_F(SyscalBinary, FailedTemplateLoadLeavesHeaderAndStatus)
{
    Vari.PathToExe = dir_.string() + "/";
    const std::string path = (dir_ / "tolvane.bin").string();
    std::vector<std::uint8_t> good = syscal::templateBytes();
    std::vector<std::uint8_t> badSig = good;
    badSig[0] = '-';
    struct Case { std::vector<std::uint8_t> bytes; bool present; std::string text; };
    // A template cut to 100 bytes is reported as not found, the same as a missing one. A cut
    // inside the configuration record has the path added to its message.
    const std::vector<Case> cases = {
        {{}, false, "File \"" + path + "\" not found"},
        {std::vector<std::uint8_t>(good.begin(), good.begin() + 100), true, "File \"" + path + "\" not found"},
        {badSig, true, "Bad input SysCal file"},
        {std::vector<std::uint8_t>(good.begin(), good.begin() + 170), true,
         "Bad input SysCal file\r\nThe file ends inside its configuration record\r\n" + path},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        sp.clear();
        fs::remove(path);
        if (c.present)
            write("tolvane.bin", c.bytes);
        // Values set before each failed load; each must still be there after it.
        Vari.Sign.title.set("kept");
        Vari.Config.nElectrod = 12;
        Vari.Status = 3.5f;
        EXPECT_FALSE(ReadTolvane_bin());
        EXPECT_EQ(sp.texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(Vari.Sign.title.str(), "kept");
        EXPECT_EQ(Vari.Config.nElectrod, 12);
        EXPECT_EQ(Vari.Status, 3.5f);
    }
}

} // namespace

namespace {

TEST_F(SyscalBinary, DeleteMarksAreKeptAndOtherRawQualityAboveTheBadMarkIsBad)
{
    // A reading deleted in the program is written as 253 xor q (q 0..100)
    // and keeps that mark, so that Delete gives q back; every other mark
    // above 100 is read as bad. Marks up to 100 are kept as they are.
    struct Case { std::int16_t raw; std::uint8_t stored; int restored; float V = 100.0f; };
    const Case cases[] = {
        {0, 0, -1},     {7, 7, -1},     {100, 100, -1}, {101, 100, -1}, {152, 100, -1}, {300, 100, -1},
        {153, 153, 100}, {248, 248, 5}, {249, 249, 4}, {252, 252, 1},   {253, 253, 0},  {254, 254, 3},
        {255, 255, 2},
        // A deleted reading whose resistivity is bad stays deleted, as bad.
        {248, 153, 100, 1e-6f},
    };
    SyscalFile f;
    for (int i = 0; i < 4; ++i)
        f.el.push_back({5.0f * i});
    for (const Case &c : cases) {
        // Every reading uses the same Wenner quadripole on the four electrodes, so only the marks
        // differ.
        f.q.push_back({1, 4, 2, 3, 1, wennerK(5)});
        f.r.push_back({c.V, 50.0f, c.raw, {0, 0, 0, 0}});
    }
    read("marks.001", f.bytes());
    ASSERT_EQ(Vari.Status, 3.0f) << sp.last();
    ASSERT_EQ(Vari.Ndata, static_cast<long>(std::size(cases)));
    for (long k = 1; k <= Vari.Ndata; ++k) {
        const Case &c = cases[k - 1];
        SCOPED_TRACE("raw " + std::to_string(c.raw));
        EXPECT_EQ(Vari.Data[k].er, c.stored);
        // A reading counts as bad exactly when its mark is above Options.ErrE.
        EXPECT_EQ(IsBadValue(Vari.Data[k]), c.stored > Vari.Options.ErrE);
        tData1 toggled = Vari.Data[k];
        // Delete is applied once to a copy of the reading, and the result is compared with the
        // expected mark.
        toggled.er = toggleDelete(toggled.er);
        if (c.restored >= 0) {
            EXPECT_EQ(toggled.er, c.restored) << "Delete restores the mark";
        } else if (c.stored == erBad) {
            EXPECT_TRUE(IsBadValue(toggled)) << "a bad reading stays bad when deleted";
        }
    }
}

TEST_F(SyscalBinary, OperatorAndCommentKeepRoomForTheirClosingZero)
{
    SyscalFile f = wennerData();
    // Texts that fill their whole field are written with no closing zero. The reader keeps one
    // character fewer, 31 and 47.
    f.author = std::string(32, 'A');
    f.comment = std::string(48, 'C');
    read("long.001", f.bytes());
    ASSERT_EQ(Vari.Status, 3.0f) << sp.last();
    EXPECT_EQ(Vari.Sign.Author.str(), std::string(31, 'A'));
    EXPECT_EQ(Vari.Sign.Comment.str(), std::string(47, 'C'));
    // Shorter texts are kept whole.
    f.author = std::string(31, 'a');
    f.comment = "short";
    read("short.001", f.bytes());
    EXPECT_EQ(Vari.Sign.Author.str(), std::string(31, 'a'));
    EXPECT_EQ(Vari.Sign.Comment.str(), "short");
}

} // namespace
