// SensInv2D reader: configuration lines with each kind of value file, the
// refusals with their texts and line numbers, and a refused append.

#include <cmath>

#include "datamodel/Messages.h"
#include "import/sens2dinv_data.h"
#include "import/ReadMessages.h"
#include "import/sens_geosoft_fixture.h"
#include "support/synthetic.h"

namespace {

// Exercises the SensInv2D reader, which joins three files of one base name: a geometry file (.gem:
// electrode number, x, altitude), a configuration file (.sen: electrode count, then electrode
// numbers with B negated) and a value file whose extension sets the kind of value. SensReaderTest
// writes the files through the fixture's file helper, and each test reads the value file and
// compares the readings in Vari with positions, array codes and geometric factors worked out by
// hand in Readings. Refusals are checked by their exact text, their kind and an empty data set,
// and a refused append must leave the loaded data unchanged.
constexpr double TwoPi = 6.283185307179586;

class SensReaderTest : public SensGeosoftFiles
{
protected:
    // Electrodes 1..9 at x = 5 (n - 1), altitude n / 2.
    void geometry(const std::string &base)
    {
        // Line n is n, 5 (n - 1), 0.5 n, so electrode 5 lies at x 20 with altitude 2.5; the
        // trailing empty line has to be accepted.
        std::vector<std::string> g;
        for (int n = 1; n <= 9; ++n)
            g.push_back(std::to_string(n) + " " + std::to_string(5 * (n - 1)) + " " + std::to_string(0.5 * n));
        g.push_back("");
        file(base + ".gem", g);
    }
};

// Expected positions, electrode count, array code (KeyArr1) and geometric factor K for one
// configuration line.
struct Expect
{
    float xA, xB, xM, xN;
    int nEl;
    int code;
    double factor;
};

// The configuration lines "3 5 7 8" (A 5, M 7, N 8), "4 2 -9 4 5" (A 2,
// B 9, M 4, N 5) and "4 3 0 6 0" (pole-pole A 3, M 6): factors
// 2 pi / (1/10 - 1/15), 2 pi / ((1/10 - 1/15) - (1/25 - 1/20)), 2 pi x 15.
const Expect Readings[3] = {
    {20, 20, 30, 35, 3, 4, TwoPi / (1.0 / 10 - 1.0 / 15)},
    {5, 40, 15, 20, 4, 8, TwoPi / ((1.0 / 10 - 1.0 / 15) - (1.0 / 25 - 1.0 / 20))},
    {10, 10, 25, 25, 2, 1, TwoPi * 15},
};

} // namespace

TEST_F(SensReaderTest, ConfigurationLinesWithEachKindOfValueFile)
{
    geometry("s");
    file("s.sen", {"3 5 7 8", "4 2 -9 4 5", "4 3 0 6 0"});
    // The .ui lines separate voltage and current with a space, a semicolon or a comma, and end
    // with an empty line. .imp holds resistances and .ARS apparent resistivities. Status 3.5 goes
    // with voltage and current, and 5 with the other two.
    const struct { const char *ext; std::vector<std::string> values; float status; } kinds[] = {
        {".ui", {"120 50", "30;10", "9,4.5", ""}, 3.5f}, // V / I = 2.4, 3, 2
        {".imp", {"2.4", "3", "2"}, 5},                  // resistances
        {".ARS", {"452.4", "435", "188.5"}, 5},          // apparent resistivities as written
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.ext);
        Vari.reset();
        const std::string name = file(std::string("s") + k.ext, k.values);
        ASSERT_TRUE(read(iSens2DInv, name)) << sp.last();
        EXPECT_TRUE(sp.shown.empty()) << sp.last();
        ASSERT_EQ(Vari.Ndata, 3);
        EXPECT_EQ(Vari.Status, k.status);
        EXPECT_TRUE(Vari.ReadOnly);
        EXPECT_EQ(Vari.Sign.Author.str(), "Sen2dInv");
        EXPECT_EQ(Vari.Sign.Comment.str(), "");
        EXPECT_EQ(Vari.CommentText, name); // the header comment
        EXPECT_EQ(Vari.nFiles, 3); // one subset per array code
        const bool ars = std::string(k.ext) == ".ARS";
        const double resistance[3] = {2.4, 3, 2};
        for (long r = 1; r <= 3; ++r) {
            SCOPED_TRACE(r);
            const tData1 &d = Vari.Data[r];
            const Expect &e = Readings[r - 1];
            EXPECT_FLOAT_EQ(d.xA, e.xA);
            EXPECT_FLOAT_EQ(d.xB, e.xB);
            EXPECT_FLOAT_EQ(d.xM, e.xM);
            EXPECT_FLOAT_EQ(d.xN, e.xN);
            EXPECT_EQ(d.nElectrodes, e.nEl);
            EXPECT_EQ(d.KeyArr1, e.code);
            // For .ARS the file's value is itself the expected result; the other kinds multiply
            // the resistance by K. The .ARS numbers are those products: 2.4 x 60 pi = 452.4, 3 x
            // 600 pi / 13 = 435 and 2 x 30 pi = 188.5.
            const double rho = ars ? std::stod(k.values[static_cast<std::size_t>(r - 1)]) : resistance[r - 1] * e.factor;
            EXPECT_NEAR(d.Rho_A, rho, 1e-5 * rho);
        }
        // Altitudes of the electrodes as second coordinates.
        EXPECT_FLOAT_EQ(Vari.Data[1].ya, 2.5f);
        EXPECT_FLOAT_EQ(Vari.Data[1].ym, 3.5f);
        EXPECT_FLOAT_EQ(Vari.Data[1].yn, 4.0f);
        // Only the .ui file carries voltage and current, and 120 / 50 = 2.4 gives the first Rho_A.
        if (k.status == 3.5f) {
            EXPECT_FLOAT_EQ(Vari.Data[1].Vdata, 120);
            EXPECT_FLOAT_EQ(Vari.Data[1].Idata, 50);
            EXPECT_NEAR(Vari.Data[1].Rho_A, 2.4 * Readings[0].factor, 1e-3);
        }
    }
}

TEST_F(SensReaderTest, RefusalsNameTheLine)
{
    // A valid set of four electrodes 5 m apart and one four-electrode line; each case replaces one
    // of the three files.
    const std::vector<std::string> gem = {"1 0 0", "2 5 0", "3 10 0", "4 15 0"};
    const std::vector<std::string> sen = {"4 1 -4 2 3"};
    const std::vector<std::string> ui = {"10 2"};
    const std::string CrLf = "\r\n";
    // Geometry messages count lines from 0, while configuration and value messages count them from
    // 1.
    const std::string electrodes = "Error by reading electrodes" + CrLf + "Line number - 1 Electrode - ";
    const std::string calc = "Error by calcualtion of app. resistivity" + CrLf + "Line number - ";
    const struct {
        std::vector<std::string> gem, sen, values;
        std::string message;
    } cases[] = {
        {{"a 0 0"}, sen, ui, "Error by reading the number of electrode coordinate" + CrLf + "Line number - 0"},
        {{"1 0 0", "2001 5 0"}, sen, ui,
         "Bad the number of electrode 2001" + CrLf + "Line number - 1" + CrLf + "Maximal number - 2000"},
        {{"1 0 0", "0 5 0"}, sen, ui,
         "Bad the number of electrode 0" + CrLf + "Line number - 1" + CrLf + "Maximal number - 2000"},
        {{"1 x 0"}, sen, ui, "Error by reading X coordinate" + CrLf + "Electrode number - 0"},
        {{"1 0 0", "2 5"}, sen, ui, "Error by reading Z coordinate" + CrLf + "Electrode number - 1"},
        {gem, {"x 1 -4 2 3"}, ui, "Error by reading the number of electrodes" + CrLf + "Line number - 1"},
        {gem, {"5 1 -4 2 3"}, ui,
         "Bad a number of electrode 5" + CrLf + "Line number - 1" + CrLf + "This version supports 3 or 4 electrodes"},
        {gem, {"4 1 -4 b 3"}, ui, electrodes + "3"},
        {gem, {"4 1 4 2 3"}, ui, electrodes + "2"},     // B not negated
        {gem, {"4 1 -4 2 2001"}, ui, electrodes + "4"}, // outside the electrode table
        {gem, {"3 1 2 7"}, ui, electrodes + "4"},       // not in the geometry file
        {gem, {"4 1 -4 2"}, ui, electrodes + "4"},      // word missing
        {gem, sen, {"10 2", "20 2"},                    // configuration file shorter
         "Error by reading the number of electrodes" + CrLf + "Line number - 2"},
        {gem, sen, {"abc 2"}, "Error by reading data" + CrLf + "Line number - 1"},
        {gem, sen, {"10"}, "Error by reading data current" + CrLf + "Line number - 1"},
        {gem, sen, {"10 0"}, calc + "1"},               // no current
        {gem, {"4 1 -4 2 3", "4 2 -2 3 4"}, {"10 2", "5 1"}, calc + "2"}, // ka = kb
        {gem, {"4 1 -4 0 0"}, ui, calc + "1"},          // no potential electrode
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        Vari.reset();
        sp.clear();
        file("r.gem", c.gem);
        file("r.sen", c.sen);
        const std::string name = file("r.ui", c.values);
        EXPECT_FALSE(read(iSens2DInv, name));
        EXPECT_EQ(sp.texts(), std::vector<std::string>{c.message});
        ASSERT_FALSE(sp.shown.empty());
        // Refusals are shown as errors, unlike the too-many-data notice further on, which is shown
        // as information.
        EXPECT_EQ(sp.shown[0].kind, Prompter::Error);
        EXPECT_EQ(Vari.Ndata, 0);
        // A refused read leaves no readings and a status of 0.
        EXPECT_EQ(Vari.Status, 0.0f);
    }
}

TEST_F(SensReaderTest, CurrentDipoleWithOnePotentialElectrodeIsTakenReciprocally)
{
    // A 2 (x 5), B 3 (x 10), M 1 (x 0): the reciprocal pole-dipole with the
    // pole at 0 and the dipole 5..10; K = 2 pi / (1/5 - 1/10) = 20 pi.
    geometry("p");
    // The first line gives electrode 1 as M and the second gives it as N; both are read as the
    // same reciprocal pole-dipole.
    file("p.sen", {"4 2 -3 1 0", "4 2 -3 0 1"});
    ASSERT_TRUE(read(iSens2DInv, file("p.imp", {"2", "2"}))) << sp.last();
    ASSERT_EQ(Vari.Ndata, 2);
    for (long r = 1; r <= 2; ++r) {
        SCOPED_TRACE(r);
        const tData1 &d = Vari.Data[r];
        EXPECT_EQ(d.nElectrodes, 3);
        EXPECT_FLOAT_EQ(d.xA, 0);
        EXPECT_FLOAT_EQ(d.xB, 0);
        EXPECT_FLOAT_EQ(d.xM, 5);
        EXPECT_FLOAT_EQ(d.xN, 10);
        EXPECT_FLOAT_EQ(d.MN_i, 5);
        EXPECT_FLOAT_EQ(d.xi, 7.5f);
        EXPECT_FLOAT_EQ(d.ri, 7.5f);
        EXPECT_EQ(d.KeyArr1, 4);
        // The second line names its potential electrode as N: the sign turns.
        EXPECT_NEAR(d.Rho_A, (r == 1 ? 1 : -1) * 2 * 10 * TwoPi, 1e-3);
        // The electrodes' altitudes go with them.
        EXPECT_FLOAT_EQ(d.ya, 0.5f);
        EXPECT_FLOAT_EQ(d.ym, 1.0f);
        EXPECT_FLOAT_EQ(d.yn, 1.5f);
    }
}

TEST_F(SensReaderTest, ComputedValuesThatOverflowAreRefusedNamingTheLine)
{
    const std::vector<std::string> small = {"1 0 0", "2 5 0", "3 10 0", "4 15 0"};
    // Coordinates close to the float maximum, so that a datum point or spacing derived from them
    // leaves the single range.
    const std::vector<std::string> huge = {"1 3e38 0", "2 3.1e38 0", "3 3.2e38 0", "4 3.3e38 0"};
    const struct {
        std::vector<std::string> gem, sen, values;
        const char *ext;
        std::string message;
    } cases[] = {
        // 3e38 ohm with K = 2 pi / (1/10 - 1/15): beyond the single range.
        {small, {"3 1 3 4", "3 1 3 4"}, {"2", "3e38"}, ".imp", outOfRangeText("Apparent resistivity", 2)},
        // The datum point of electrodes near the single range's end.
        {huge, {"4 1 -2 3 4"}, {"100"}, ".ars", outOfRangeText("Datum point or spacing", 1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        Vari.reset();
        sp.clear();
        file("o.gem", c.gem);
        file("o.sen", c.sen);
        EXPECT_FALSE(read(iSens2DInv, file(std::string("o") + c.ext, c.values)));
        EXPECT_EQ(sp.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(Vari.Ndata, 0);
    }
}

TEST_F(SensReaderTest, HeaderCommentOfANonAsciiFolderIsLatinOne)
{
    // The folder name is UTF-8, and CommentText must hold the path with ä as the Latin-1 byte E4.
    std::filesystem::create_directories(dir / "M\xC3\xA4rz");
    geometry("M\xC3\xA4rz/s");
    file("M\xC3\xA4rz/s.sen", {"3 5 7 8"});
    ASSERT_TRUE(read(iSens2DInv, file("M\xC3\xA4rz/s.imp", {"2.4"}))) << sp.last();
    EXPECT_EQ(Vari.CommentText, (dir / "M\xE4rz").string() + "/s.imp");
}

TEST_F(SensReaderTest, MissingFilesOfTheSet)
{
    // The not-found text ends in \n\r, in that order, before the path.
    const std::string notFound = std::string("File is not found") + "\n\r";
    const std::string ui = file("m.ui", {"10 2"});
    // With only the value file present, the .gem file is reported first, and the .sen file once
    // the geometry exists.
    EXPECT_FALSE(read(iSens2DInv, ui));
    EXPECT_EQ(sp.last(), notFound + path("m.gem"));
    file("m.gem", {"1 0 0", "2 5 0", "3 10 0", "4 15 0"});
    EXPECT_FALSE(read(iSens2DInv, ui));
    EXPECT_EQ(sp.last(), notFound + path("m.sen"));
    file("m.sen", {"4 1 -4 2 3"});
    // A value file that does not exist is itself the file named.
    EXPECT_FALSE(read(iSens2DInv, path("m.imp")));
    EXPECT_EQ(sp.last(), notFound + path("m.imp"));
    // One message per failed read, with none left over.
    EXPECT_EQ(sp.shown.size(), 3u);
    EXPECT_TRUE(read(iSens2DInv, ui)) << sp.last();
    EXPECT_EQ(Vari.Ndata, 1);
}

TEST_F(SensReaderTest, TooManyValueLines)
{
    file("big.gem", {"1 0 0", "2 5 0"});
    file("big.sen", {"4 1 0 2 0"});
    // nMax + 1 value lines, each a resistance of 1: one more than the data set holds.
    const std::string name = file("big.imp", std::vector<std::string>(static_cast<std::size_t>(nMax) + 1, "1"));
    EXPECT_FALSE(read(iSens2DInv, name));
    EXPECT_EQ(sp.texts(), std::vector<std::string>{tooManyDataText()});
    // Unlike the other refusals this one is shown as information, yet nothing is kept.
    EXPECT_EQ(sp.shown[0].kind, Prompter::Information);
    EXPECT_EQ(Vari.Ndata, 0);
}

TEST_F(SensReaderTest, RefusedAppendLeavesTheLoadedData)
{
    // Two synthetic four-electrode readings with status 3.5 and one file entry make up the data
    // already loaded.
    ASSERT_TRUE(synth::loadMeasured({synth::q4(0, 15, 5, 10, 100), synth::q4(5, 20, 10, 15, 110)}, 3.5f));
    Vari.FileList = {"a.dat - /d/"};
    const tLoadedSet before = Vari.loaded();
    // The geometry moves electrodes 1..4 before the configuration is refused.
    file("x.gem", {"1 100 1", "2 105 1", "3 110 1", "4 115 1"});
    file("x.sen", {"4 1 -4 2 3", "4 1 4 2 3"});
    const std::string name = file("x.ui", {"10 2", "10 2"});
    EXPECT_EQ(append(iSens2DInv, name), tLoadMerge::Nothing);
    EXPECT_EQ(sp.texts(), std::vector<std::string>{"Error by reading electrodes\r\nLine number - 2 Electrode - 2"});
    EXPECT_TRUE(Vari.loaded() == before);

    // The same set, mended, is taken as a further subset.
    file("x.sen", {"4 1 -4 2 3", "4 1 -4 2 3"});
    // The geometry has moved electrode 1 to x 100, so the first new reading, Data[3], has its A at
    // 100.
    EXPECT_EQ(append(iSens2DInv, name), tLoadMerge::Taken);
    EXPECT_EQ(Vari.Ndata, 4);
    EXPECT_FLOAT_EQ(Vari.Data[3].xA, 100);
}
