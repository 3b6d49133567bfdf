// Scala-48 s2d protocols, built byte by byte here, and files of the s2d
// writer read back.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "import/scala48.h"
#include "scala_zz_support.h"
#include "sequences/scala_s2d.h"
#include "sequences/seq_support.h"

namespace {

using Rec = std::array<std::uint8_t, 4>; // A, M, N, B as stored

// Builds Scala-48 s2d protocol files byte by byte and checks the sequence reader: records stored
// as A, M, N, B become quadripoles A, B, M, N, the spacing in millimetres places the electrodes,
// and the comment and author are taken from the file's path. S2dFile writes a 335-byte header
// followed by four bytes per record, and S2dTest::write saves them so that load or readOne can
// parse them into Vari. InFolder moves the working folder for one scope so that a relative path
// can be read. The output of s2dBytes is also read back and written again to check that the round
// trip keeps the bytes.
struct S2dFile
{
    // A count that differs from rec.size() tests the limit of the protocol table and the end of
    // the file.
    std::optional<std::uint32_t> n;   // default: the number of records
    // Electrode k lies at (k - 1) times this spacing in metres: 5000 mm puts electrode 6 at 25 m.
    std::uint32_t spacing = 5000;     // mm
    std::vector<Rec> rec;

    std::vector<std::uint8_t> bytes() const
    {
        BinaryWriter w;
        // The s2d sign byte 220, which the d2d reader refuses.
        w.u8(220);
        w.u32(n.value_or(static_cast<std::uint32_t>(rec.size())));
        for (int k = 0; k < 256; ++k)
            w.u8(0x5A);                 // sD2D: not read
        w.u8(1);                        // sArrayType
        w.u8(0);                        // sSeqType
        EXPECT_EQ(w.size(), 263u);
        w.u32(spacing);
        w.u32(7);                       // sFirst
        // Spacing at offset 263, sFirst at 267 and 64 zero bytes reach the first record at 335.
        w.zeros(48 + 16);
        EXPECT_EQ(w.size(), 335u);
        for (const Rec &r : rec)
            w.bytes(r.data(), 4);
        return w.data();
    }
};

class S2dTest : public readtest::ReaderFixture
{
protected:
    std::string write(const S2dFile &f, const std::string &name = "p.s2d") { return binFile(name, f.bytes()); }
};

// The working folder moved for a scope and put back after it.
class InFolder
{
public:
    // Records the current folder before the change so that the destructor can return to it.
    explicit InFolder(const readtest::fs::path &dir) : before_(readtest::fs::current_path())
    {
        readtest::fs::current_path(dir);
    }
    ~InFolder()
    {
        // The error_code form reports a failure in ec instead of throwing, so leaving the scope
        // cannot throw.
        std::error_code ec;
        readtest::fs::current_path(before_, ec);
    }
    // Not copyable, so the folder is put back only once.
    InFolder(const InFolder &) = delete;
    InFolder &operator=(const InFolder &) = delete;

private:
    readtest::fs::path before_;
};

TEST_F(S2dTest, RecordsAreAMNBAndTheSpacingIsInMillimetres)
{
    S2dFile f;
    f.spacing = 5000;
    // Disk order is A, M, N, B: {1, 3, 4, 2} is A 1, B 2, M 3, N 4.
    f.rec = {{1, 3, 4, 2}, {2, 4, 5, 3}, {1, 5, 6, 2}};
    // The file is named from the test's folder, so that the path is 47
    // characters wherever the temporary folder is.
    readtest::fs::create_directories(dir_ / "north_line_survey_of_2026");
    // 26 characters of folder and 21 of file name: exactly 47.
    const std::string file = "north_line_survey_of_2026/profile_north_001.s2d";
    write(f, file);
    // Reading from inside dir_ makes the relative path the name that the reader records.
    const InFolder here(dir_);
    ASSERT_TRUE(load(is2d, {file}));
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    EXPECT_EQ(Vari.Status, 2.0f);
    ASSERT_EQ(Vari.Config.nQuadripole, 3);
    const tDispositif &q = Vari.Quadro[1];
    EXPECT_EQ(q.eA, 1);
    EXPECT_EQ(q.eB, 2);
    EXPECT_EQ(q.eM, 3);
    EXPECT_EQ(q.eN, 4);
    EXPECT_EQ(Vari.Quadro[3].eN, 6);
    EXPECT_EQ(Vari.Config.nElectrod, 6);
    for (int k = 1; k <= 6; ++k)
        EXPECT_FLOAT_EQ(Vari.Electrode[k].x, 5.0f * static_cast<float>(k - 1)) << k;
    // A 1, B 2, M 3, N 4 at 5 m: a dipole-dipole reading, datum 10 m.
    EXPECT_EQ(Vari.Data[1].KeyArr1, 6);
    // 7.5 is the mean of the four positions 0, 5, 10 and 15 m.
    EXPECT_FLOAT_EQ(Vari.Data[1].xi, 7.5f);
    EXPECT_EQ(Vari.Sign.Etat, 768);
    EXPECT_EQ(Vari.Config.Area, 0.0f);
    EXPECT_EQ(Vari.Config.Line, 0.0f);
    EXPECT_EQ(Vari.Config.Error, 0);
    EXPECT_EQ(Vari.nLastFiles, Vari.nFiles);
    // A path of up to 47 characters is the comment whole.
    ASSERT_LE(file.size(), 47u);
    EXPECT_EQ(Vari.Sign.Comment.str(), file);
    // "S2d " plus 47 characters is 51; the author keeps only the last 31, so the prefix is cut
    // off.
    EXPECT_EQ(Vari.Sign.Author.str(), ("S2d " + file).substr(("S2d " + file).size() - 31));
}

TEST_F(S2dTest, CommentAndAuthorOfANonAsciiFolderAreLatinOne)
{
    // The folder name is UTF-8, with ä as C3 A4; the comment and author must hold it as the single
    // Latin-1 byte E4.
    readtest::fs::create_directories(dir_ / "M\xC3\xA4rz");
    S2dFile f;
    f.rec = {{1, 3, 4, 2}};
    ASSERT_TRUE(load(is2d, {write(f, "M\xC3\xA4rz/p.s2d")})) << sp.last();
    const std::string c = Vari.Sign.Comment.str(), a = Vari.Sign.Author.str();
    // The last 10 characters are M, ä, r, z and /p.s2d, one byte each in Latin-1.
    EXPECT_EQ(c.substr(c.size() - 10), "M\xE4rz/p.s2d");
    EXPECT_EQ(a.substr(a.size() - 10), "M\xE4rz/p.s2d");
}

TEST_F(S2dTest, CommentAndAuthorTakeTheEndOfALongPath)
{
    readtest::fs::create_directories(dir_ / "a_rather_long_folder_name_for_the_survey_of_2026");
    const std::string name = "a_rather_long_folder_name_for_the_survey_of_2026/profile_north_03.s2d";
    S2dFile f;
    f.rec = {{1, 3, 4, 2}};
    const std::string file = write(f, name);
    ASSERT_TRUE(readOne(is2d, file));
    // The absolute path is longer than 47 characters, so the comment keeps its last 47 and the
    // author its last 31, as the literal spells out.
    EXPECT_EQ(Vari.Sign.Comment.str(), file.substr(file.size() - 47));
    EXPECT_EQ(Vari.Sign.Author.str(), file.substr(file.size() - 31));
    EXPECT_EQ(Vari.Sign.Author.str(), "ey_of_2026/profile_north_03.s2d");

}

TEST_F(S2dTest, TheWritersFileReadsBackToTheSameQuadripolesAndSpacing)
{
    std::vector<tDispositif> quads;
    // Thirteen dipole-dipole quadripoles, each shifted by one electrode, built from i, i + 3, i +
    // 1 and i + 2 in tDispositif's field order.
    for (int i = 1; i <= 13; ++i)
        quads.push_back({static_cast<std::int16_t>(i), static_cast<std::int16_t>(i + 3),
                         static_cast<std::int16_t>(i + 1), static_cast<std::int16_t>(i + 2), 1, 1});
    quads.push_back({1, 0, 3, 4, 1, 1});   // pole-dipole
    quads.push_back({0, 8, 5, 6, 1, 1});   // reverse pole-dipole
    // Puts a sequence of 16 electrodes at 2.5 m spacing into Vari as if it had been loaded from
    // w.seq.
    seqtest::loadInMemory(16, 2.5f, quads, path("w.seq"));
    Vari.MinSpacing = 2.5f; // as the header shows it
    std::vector<std::uint8_t> written;
    std::string error;
    ASSERT_TRUE(s2dBytes(written, error)) << error;

    Vari.reset();
    ASSERT_TRUE(load(is2d, {binFile("w.s2d", written)}));
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    EXPECT_GE(Vari.nFiles, 3);   // dipole-dipole, forward and reverse pole-dipole
    ASSERT_EQ(GetNumberQuadro(), static_cast<long>(quads.size()));
    // Both the count and the array's upper index must equal the number of quadripoles written.
    ASSERT_EQ(Vari.Quadro.high(), static_cast<long>(quads.size()));
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const tDispositif &q = Vari.Quadro[static_cast<long>(i + 1)];
        EXPECT_EQ(q.eA, quads[i].eA) << i;
        EXPECT_EQ(q.eB, quads[i].eB) << i;
        EXPECT_EQ(q.eM, quads[i].eM) << i;
        EXPECT_EQ(q.eN, quads[i].eN) << i;
    }
    EXPECT_FLOAT_EQ(Vari.Electrode[2].x - Vari.Electrode[1].x, 2.5f);
    // Written again, the same bytes.
    Vari.MinSpacing = Vari.Electrode[2].x - Vari.Electrode[1].x;
    std::vector<std::uint8_t> again;
    ASSERT_TRUE(s2dBytes(again, error)) << error;
    EXPECT_EQ(again, written);
}

TEST_F(S2dTest, RefusalsNameTheRecord)
{
    struct Case { const char *name; S2dFile f; std::string text; };
    S2dFile good;
    good.rec = {{1, 3, 4, 2}, {2, 4, 5, 3}};
    // Copies the good file and applies one change, so each case differs from an accepted file in
    // exactly one way.
    auto with = [&good](auto change) {
        S2dFile f = good;
        change(f);
        return f;
    };
    // The messages list electrodes as A, B, M, N: the record {1, 0, 0, 2} prints as 1 2 0 0, and
    // {2, 3, 4, 3} as 2 3 3 4, with electrode 3 as both M and B.
    const Case cases[] = {
        {"count beyond the protocol table", with([](S2dFile &f) { f.n = 6001; }),
         "Bad s2d file\r\nThe header announces 6001 records; at most 6000 can be read"},
        {"count beyond the file", with([](S2dFile &f) { f.n = 3; }),
         "Bad s2d file\r\nThe file ends inside record 3 of 3"},
        {"huge count", with([](S2dFile &f) { f.n = 0xFFFFFFFFu; }),
         "Bad s2d file\r\nThe header announces 4294967295 records; at most 6000 can be read"},
        {"spacing 0", with([](S2dFile &f) { f.spacing = 0; }), "Bad s2d file\r\nThe electrode spacing is 0"},
        {"empty record", with([](S2dFile &f) { f.rec[1] = {0, 0, 0, 0}; }),
         "Quadripole 2 (record 2): 0 0 0 0\r\nNo current electrode"},
        {"no potential electrode", with([](S2dFile &f) { f.rec[0] = {1, 0, 0, 2}; }),
         "Quadripole 1 (record 1): 1 2 0 0\r\nNo potential electrode"},
        {"two electrodes at one place", with([](S2dFile &f) { f.rec[1] = {2, 3, 4, 3}; }),
         "Quadripole 2 (record 2): 2 3 3 4\r\nElectrode 3 is used twice"},
        {"no records", with([](S2dFile &f) { f.rec.clear(); }), "No quadripoles in the protocol file"},
    };
    for (const Case &c : cases) {
        sp.clear();
        Vari.Status = 1;
        EXPECT_FALSE(readOne(is2d, write(c.f))) << c.name;
        EXPECT_EQ(sp.texts(), std::vector<std::string>{c.text}) << c.name;
        expectEmpty(c.name);
        // A refused protocol leaves no quadripoles behind.
        EXPECT_EQ(Vari.Config.nQuadripole, 0) << c.name;
    }
}

TEST_F(S2dTest, CutAnywhereGivesOneMessage)
{
    S2dFile f;
    f.rec = {{1, 3, 4, 2}, {2, 4, 5, 3}};
    const std::vector<std::uint8_t> whole = f.bytes();
    // The whole file is 343 bytes; the cuts fall inside the header, exactly at the first record,
    // inside a record and exactly between the two records.
    const std::size_t cuts[] = {0, 1, 4, 200, 264, 334, 335, 337, 339, 342};
    for (std::size_t at : cuts) {
        sp.clear();
        std::vector<std::uint8_t> b(whole.begin(), whole.begin() + static_cast<long>(at));
        EXPECT_FALSE(readOne(is2d, binFile("cut.s2d", b))) << at;
        ASSERT_EQ(sp.shown.size(), 1u) << at;
        // Only the start of the text is fixed, because the part the file ends inside depends on
        // the cut.
        EXPECT_EQ(sp.shown[0].text.rfind("Bad s2d file\r\nThe file ends inside ", 0), 0u) << sp.last();
        expectEmpty(std::to_string(at));
    }
}

TEST_F(S2dTest, RefusedAppendLeavesTheLoadedSequenceAsItWas)
{
    S2dFile f;
    f.rec = {{1, 3, 4, 2}, {2, 4, 5, 3}};
    ASSERT_TRUE(load(is2d, {write(f, "a.s2d")}));
    const tLoadedSet before = Vari.loaded();
    S2dFile bad = f;
    // A zero spacing is refused after the header has been read.
    bad.spacing = 0;
    load(is2d, {write(bad, "b.s2d")}, true);
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Bad s2d file\r\nThe electrode spacing is 0"});
    EXPECT_TRUE(Vari.loaded() == before);
}

} // namespace
