// The Res2dInv inversion-result reader on small hand-written results: the
// iteration choice, the model sampled at the datum positions, the response
// and synthetic data, and the refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "datamodel/Derive.h"
#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "import/res2dinv_inv.h"
#include "platform/Prompter.h"
#include "support/res2dinv_files.h"

namespace {

using Lines = std::vector<std::string>;

// Takes a by value and appends b, so the fixtures can compose the header, readings and Trailer
// without changing the shared constants.
Lines cat(Lines a, const Lines &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Appended after the readings of every data file built here, including the pole-dipole and
// time-lapse sets.
const Lines Trailer = {"0", "0", "0", "0", "0", "0"};
// Shared because the first test expects this header copied verbatim into the picker text.
const char *const Table = "Iteration  Time for this iteration  Total Time   Abs. Error";

// Wenner readings x 10..12 (a 1) and x 10 (a 2): datum positions 11.5, 12.5, 13, 13.5.
Lines wennerFile(bool ip)
{
    // The IP variant adds three header lines and a fourth column to each reading. The Refusals
    // test shows that such a data set then needs a chargeability for every model block.
    if (ip)
        return cat({"w", "1", "1", "4", "0", "1", "Chargeability", "mV/V", "0.12,1", "10 1 100 1", "11 1 110 2",
                    "12 1 120 3", "10 2 130 4"},
                   Trailer);
    return cat({"w", "1", "1", "4", "0", "0", "10 1 100", "11 1 110", "12 1 120", "10 2 130"}, Trailer);
}

// An inversion result: two layers, the first with three blocks (boundaries
// 2.5 and 3 m from the line start, values 100, 400, 50; chargeability 2, 6,
// 10), the second one block of 77 (chargeability 5); iteration 2 has 1000 in
// place of 100. Response lines as given.
struct InvFixture
{
    // Array number written as the third line of the result; 6 matches the pole-dipole set, and 5
    // is refused when the calculated data are read.
    long type = 1;
    bool ip = false;
    // Without the table, the picker lists the numbers 1 to 3 and "Unknown INV format" instead.
    bool table = true;
    // One line per reading in file order; each value is the field value plus 1, so Data[4] gets
    // 131 against a field 130.
    Lines response = {"10 1 101", "11 1 111", "12 1 121", "10 2 131"};
    std::string nLayers = "2";
    // Block count and layer depth, read back as H[1] = 1.5; the Refusals cases vary both.
    std::string layer1 = "3 1.5";
};

Lines invFile(const InvFixture &s)
{
    // Builds one model line: an optional right boundary, the resistivity, then the chargeability
    // only for IP. An empty x marks the last block of a layer, e.g. block("", 50, 10) gives just
    // "50.000000" without IP.
    auto block = [&](const std::string &x, float ro, float eta) {
        std::string l = x.empty() ? "" : x + " ";
        l += std::to_string(ro);
        if (s.ip)
            l += " " + std::to_string(eta);
        return l;
    };
    // Title, "1", array type, the layer marker and the layer count, in that order.
    Lines f = {"Result of w", "1", std::to_string(s.type), "NUMBER OF LAYERS", s.nLayers};
    // The blank line ends the table; the expected picker text stops at "5.1".
    if (s.table)
        f = cat(f, {Table, "1  0.50  0.50  10.2", "2  0.40  0.90  5.1", ""});
    // Both iterations are identical except the first block value, so choosing 2 shows up as Ro(1,
    // 1) = 1000. Each holds three label lines, the layer-1 spec, three block lines, a blank line,
    // a one-block second layer, a blank line, then the response header and lines.
    for (int it = 1; it <= 2; ++it) {
        const float first = it == 1 ? 100.0f : 1000.0f;
        f = cat(f, {"ITERATION " + std::to_string(it), "Model resistivity values", "Layer blocks", s.layer1,
                    block("2.5", first, 2), block("3", 400, 6), block("", 50, 10), "", "1", block("", 77, 5), "",
                    s.ip ? "CALCULATED APPARENT RESISTIVITY AND IP" : "CALCULATED APPARENT RESISTIVITY"});
        f = cat(f, s.response);
    }
    f.push_back("End");
    return f;
}

class Res2dInvInvTest : public ::testing::Test
{
protected:
    // Vari is shared global state, so it is reset on both sides of every test to keep one test's
    // model and readings out of the next.
    void SetUp() override { Vari.reset(); clearDataSet(); }
    void TearDown() override { Vari.reset(); }

    // Must run before read: the reader samples the model at the loaded datum positions and matches
    // response lines to the loaded readings.
    void loadData(const Lines &data) { ASSERT_TRUE(r2d::load(dir.write("w.dat", data))) << sp.last(); }
    // Writes the fixture to w.inv and opens it by name; the second argument false skips the file
    // chooser, which the last fixture test shows is used when it is true.
    tInvResult read(const InvFixture &s, bool synthetic = false)
    {
        return OpenRes2dInv_Inv(dir.write("w.inv", invFile(s)), false, synthetic);
    }

    // Declared before scope, so the scope that installs it is built after it and destroyed before
    // it.
    ScriptedPrompter sp;
    PrompterScope scope{&sp};
    r2d::ScratchDir dir;
};

} // namespace

TEST_F(Res2dInvInvTest, IterationChoiceModelAndResponse)
{
    loadData(wennerFile(false));
    ASSERT_EQ(Vari.nVES, 4);
    int listed = 0;
    // Counts the signal; one successful read must emit it exactly once.
    auto link = QObject::connect(&views(), &DataSetViews::inversionModelLoaded, [&] { ++listed; });
    // The picker's answer: iteration 1.
    sp.numbers = {1};
    const tInvResult r = read(InvFixture{});
    QObject::disconnect(link);
    EXPECT_TRUE(r.modelRead);
    EXPECT_TRUE(r.responseRead);
    EXPECT_EQ(listed, 1);
    // The picker: its label, the iteration table in its memo.
    ASSERT_FALSE(sp.shown.empty());
    EXPECT_EQ(sp.shown[0].text, std::string("Select the number of iteration or 0\n") + Table +
                                    "\n1  0.50  0.50  10.2\n2  0.40  0.90  5.1");
    EXPECT_EQ(Vari.NumbIter, 1);
    EXPECT_TRUE(Vari.KeyRo);
    EXPECT_TRUE(Vari.KeyResponse);
    EXPECT_EQ(Vari.nL, 2);
    EXPECT_FLOAT_EQ(Vari.H[0], 0);
    EXPECT_FLOAT_EQ(Vari.H[1], 1.5f);
    // The boundaries start before the first electrode (10): moved by 10, to
    // 12.5 and 13. On a boundary the geometric mean.
    const float pk[] = {11.5f, 12.5f, 13, 13.5f};
    // At 12.5 the boundary joins 100 and 400, giving sqrt(100 * 400) = 200; at 13 it joins 400 and
    // 50, giving about 141.4.
    const float ro[] = {100, 200, std::sqrt(400.0f * 50.0f), 50};
    for (long p = 1; p <= 4; ++p) {
        EXPECT_FLOAT_EQ(Vari.Pk[p], pk[p - 1]);
        EXPECT_FLOAT_EQ(Vari.Ro(p, 1), ro[p - 1]) << p;
        EXPECT_FLOAT_EQ(Vari.Ro(p, 2), 77) << p;   // one block holds everywhere
    }
    // Data is indexed from 1, so Data[2] takes the second response line, 111.
    EXPECT_FLOAT_EQ(Vari.Data[2].Rho_A_Synth, 111);
    EXPECT_FLOAT_EQ(Vari.Data[4].Rho_A_Synth, 131);
    EXPECT_FLOAT_EQ(Vari.Data[4].Rho_A, 130);   // the field data stay
    // The comment gains a second line after CRLF; the failing-response test shows it stays "w"
    // when the response is not read.
    EXPECT_EQ(Vari.CommentText, "w\r\n2D Syntetic data from Res2Dinv ");

    // Iteration 2; then Cancel: nothing read, the model of before stays.
    sp.clear();
    sp.numbers = {2};
    read(InvFixture{});
    EXPECT_FLOAT_EQ(Vari.Ro(1, 1), 1000);
    sp.clear();
    // nullopt answers the picker with Cancel, which also resets NumbIter to 0.
    sp.numbers = {std::nullopt};
    const tInvResult c = read(InvFixture{});
    EXPECT_FALSE(c.modelRead);
    EXPECT_EQ(Vari.NumbIter, 0);
    EXPECT_FLOAT_EQ(Vari.Ro(1, 1), 1000);
    // Only the picker is shown on Cancel; no message follows it.
    EXPECT_EQ(sp.shown.size(), 1u);
}

TEST_F(Res2dInvInvTest, WithoutTableThePickerSaysTheFormatIsUnknown)
{
    loadData(wennerFile(false));
    InvFixture s;
    s.table = false;
    sp.numbers = {2};
    EXPECT_TRUE(read(s).modelRead);
    // Two iterations: the numbers 1 to 3 and the line in the memo.
    EXPECT_EQ(sp.shown.at(0).text, "Select the number of iteration or 0\n1\n2\n3\nUnknown INV format");
    // No iteration at all: nothing, no message.
    sp.clear();
    // A header with no ITERATION line yields no model and shows nothing.
    EXPECT_FALSE(OpenRes2dInv_Inv(dir.write("none.inv", {"t", "1", "1", "NUMBER OF LAYERS", "2"}), false, false)
                     .modelRead);
    EXPECT_TRUE(sp.shown.empty());
}

TEST_F(Res2dInvInvTest, ChargeabilityTakesTheArithmeticMean)
{
    loadData(wennerFile(true));
    InvFixture s;
    s.ip = true;
    s.response = {"10 1 101 1.5", "11 1 111 2.5", "12 1 121 3.5", "10 2 131 4.5"};
    sp.numbers = {1};
    ASSERT_TRUE(read(s).responseRead) << sp.last();
    EXPECT_FLOAT_EQ(Vari.Eta(2, 1), 4);    // (2 + 6) / 2 at 12.5
    EXPECT_FLOAT_EQ(Vari.Eta(3, 1), 8);    // (6 + 10) / 2 at 13
    EXPECT_FLOAT_EQ(Vari.Ro(2, 1), 200);
    // The second layer has one block, so its chargeability 5 holds at every position.
    EXPECT_FLOAT_EQ(Vari.Eta(1, 2), 5);
    EXPECT_FLOAT_EQ(Vari.Data[3].Rho_A_Synth, 121);
    // The fourth response column becomes the synthetic chargeability.
    EXPECT_FLOAT_EQ(Vari.Data[3].Eta_A_Synth, 3.5f);
}

TEST_F(Res2dInvInvTest, ResponseFollowsTheReadingsAfterAPoleDipoleReorder)
{
    // Forward readings come first in the data set: file lines 2, 4, 1, 3.
    loadData(cat({"pd", "1", "6", "4", "0", "0", "10 1 -1 100", "15 1 1 101", "11 1 -2 102", "16 1 2 103"}, Trailer));
    // Data[1] holds 101, the second file line, which confirms the reorder.
    ASSERT_FLOAT_EQ(Vari.Data[1].Rho_A, 101);
    InvFixture s;
    s.type = 6;
    s.response = {"10 1 -1 1001", "15 1 1 1002", "11 1 -2 1003", "16 1 2 1004"};
    sp.numbers = {1};
    ASSERT_TRUE(read(s).responseRead) << sp.last();
    // Each response value is 1000 plus its file line number, so the match with nDatai shows that
    // the response goes to the reading that line came from, not to the same slot.
    for (long i = 1; i <= 4; ++i)
        EXPECT_FLOAT_EQ(Vari.Data[i].Rho_A_Synth, 1000.0f + static_cast<float>(Vari.Data[i].nDatai)) << i;
}

TEST_F(Res2dInvInvTest, SyntheticDataAndNoise)
{
    // 2000 readings of x 10..109, a 1 and 2.
    Lines data = {"w", "1", "1", "2000", "0", "0"};
    Lines response;
    for (int i = 0; i < 2000; ++i) {
        // x cycles over 10..109 and a flips between 1 and 2 every 100 readings; the field value is
        // 100 and the response 50 + i % 7. The many readings let the noise be checked by its mean
        // and spread.
        const std::string l = std::to_string(10 + i % 100) + " " + std::to_string(1 + (i / 100) % 2) + " ";
        data.push_back(l + "100");
        response.push_back(l + std::to_string(50 + i % 7));
    }
    loadData(cat(data, Trailer));
    InvFixture s;
    s.response = response;
    sp.numbers = {1};
    ASSERT_TRUE(read(s).responseRead);
    EXPECT_EQ(Vari.NumbIter, 1);
    // steps records the increment of each number picker shown.
    EXPECT_EQ(sp.steps, std::vector<int>{1}); // the iteration picker by 1

    // "Synthetic curves" with noise 0: the response exactly, without asking the iteration again.
    sp.clear();
    sp.numbers = {0};
    tInvResult r = read(s, true);
    ASSERT_TRUE(r.synthetic);
    EXPECT_EQ(sp.shown.size(), 1u);
    EXPECT_EQ(sp.shown[0].text, "Select level of noice (%)");
    EXPECT_EQ(sp.steps, std::vector<int>{2}); // the noise picker steps by 2 %
    for (long i = 1; i <= 2000; ++i)
        ASSERT_FLOAT_EQ(Vari.Data[i].Rho_A, static_cast<float>(50 + (i - 1) % 7)) << i;
    // After synthetic data are made, no response is kept as such.
    EXPECT_FALSE(Vari.KeyResponse);

    // 4 %: around the response with a spread of 4 % of it.
    sp.clear();
    sp.numbers = {4};
    r = read(s, true);
    double sum = 0, sq = 0;
    for (long i = 1; i <= 2000; ++i) {
        // Relative deviation from the response; 4 % noise should give a mean near 0 and a spread
        // near 0.04.
        const double rel = Vari.Data[i].Rho_A / (50.0 + (i - 1) % 7) - 1;
        sum += rel;
        sq += rel * rel;
    }
    const double mean = sum / 2000, sd = std::sqrt(sq / 2000 - mean * mean);
    EXPECT_NEAR(mean, 0, 0.004);
    EXPECT_NEAR(sd, 0.04, 0.004);
}

TEST_F(Res2dInvInvTest, FailingResponseLeavesEveryReadingUnchanged)
{
    loadData(wennerFile(false));
    const tData before = Vari.Data;
    InvFixture s;
    // The third line's value is not a number; the message counts lines from 1.
    s.response = {"10 1 101", "11 1 111", "12 1 x", "10 2 131"};
    sp.numbers = {1};
    const tInvResult r = read(s);
    EXPECT_TRUE(r.modelRead);
    EXPECT_FALSE(r.responseRead);
    EXPECT_EQ(sp.last(), "Can not read\r\napp. resistivity 3");
    // The whole data set is compared, so no synthetic value may be written before the failing
    // line.
    EXPECT_TRUE(Vari.Data == before);
    EXPECT_TRUE(Vari.KeyRo);   // the model stays
    EXPECT_EQ(Vari.CommentText, "w");
    // And as synthetic data.
    sp.clear();
    sp.numbers = {1};
    read(s, true);
    EXPECT_TRUE(Vari.Data == before);
}

TEST_F(Res2dInvInvTest, Refusals)
{
    struct Case { const char *what; InvFixture s; std::string text; bool model; };
    // Starts from the default fixture and applies one change, so each case differs in a single
    // field.
    auto fixture = [](auto f) { InvFixture s; f(s); return s; };
    const Case cases[] = {
        {"layers 1", fixture([](InvFixture &s) { s.nLayers = "1"; }), "Can not read\r\nNumber of layers", false},
        {"layers 53", fixture([](InvFixture &s) { s.nLayers = "53"; }), "Can not read\r\nNumber of layers", false},
        {"blocks 801", fixture([](InvFixture &s) { s.layer1 = "801 1.5"; }), "Can not read\r\nNumber of blocks for layer 1",
         false},
        {"blocks 0", fixture([](InvFixture &s) { s.layer1 = "0 1.5"; }), "Can not read\r\nNumber of blocks for layer 1",
         false},
        {"depth", fixture([](InvFixture &s) { s.layer1 = "3 -1"; }), "Can not read\r\nThe depth of  layer 1", false},
        // Four blocks: the third block line has its boundary but no value.
        {"block ro", fixture([](InvFixture &s) { s.layer1 = "4 1.5"; }), "Can not read\r\nRo of block 3 for layer 1", false},
        {"array 5", fixture([](InvFixture &s) { s.type = 5; }), "Can not read calculated data\r\nfor array N 5", true},
        {"response header", fixture([](InvFixture &s) { s.ip = true; }),
         "Can not find\r\n\"CALCULATED APPARENT RESISTIVITY\"", true},
    };
    for (const Case &c : cases) {
        // Reset and reload per case, since a refused model must leave KeyRo false even after an
        // earlier case set it.
        Vari.reset();
        loadData(wennerFile(false));
        sp.clear();
        sp.numbers = {1};
        const tInvResult r = read(c.s);
        EXPECT_EQ(sp.last(), c.text) << c.what;
        EXPECT_EQ(r.modelRead, c.model) << c.what;
        // KeyRo follows modelRead: array 5 and the missing header fail only after the model is in.
        EXPECT_EQ(Vari.KeyRo, c.model) << c.what;
    }
    // An IP data set reads a chargeability for every block.
    Vari.reset();
    loadData(wennerFile(true));
    sp.clear();
    sp.numbers = {1};
    read(InvFixture{});
    // A non-IP result has no chargeability column, so the first block already fails.
    EXPECT_EQ(sp.last(), "Can not read\r\nIP for block 1 for layer 1");
    EXPECT_FALSE(Vari.KeyRo);
}

TEST_F(Res2dInvInvTest, TimeLapseResults)
{
    // Two time files, each reading with one value per time.
    const Lines data = cat({"tl", "1", "1", "2", "0", "0", "Time sequence data", "N", "2", "u", "h", "S", "1",
                            "10 1 100 200", "11 1 110 210"},
                           Trailer);
    loadData(data);
    ASSERT_EQ(Vari.nTimeFiles, 2);
    // Each block line carries one value per time, e.g. "12 100 200" has boundary 12 and values 100
    // and 200. Each response line carries two values as well.
    Lines inv = {"r", "1", "1", "NUMBER OF LAYERS", "2", "Type of time series inversion (0=simultaneous,1=sequential)",
                 "0", "ITERATION 1", "m", "b", "2 1.5", "12 100 200", "300 400", "", "1", "77 88", "",
                 "CALCULATED APPARENT RESISTIVITY", "10 1 101 201", "11 1 111 211", "End"};
    sp.numbers = {1};
    const tInvResult r = OpenRes2dInv_Inv(dir.write("tl.inv", inv), false, false);
    ASSERT_TRUE(r.responseRead) << sp.last();
    ASSERT_EQ(Vari.Ro_Time.size(), 2u);
    EXPECT_FLOAT_EQ(Vari.Ro_Time[2](1, 1), 200);   // x 11.5 left of 12
    EXPECT_FLOAT_EQ(Vari.Ro_Time[1](2, 1), 300);   // x 12.5
    EXPECT_FLOAT_EQ(Vari.Ro_Time[2](2, 2), 88);
    EXPECT_FLOAT_EQ(Vari.Data[1].Rho_A_Synth, 101);
    // The second time's readings follow the first's, so Data[3] takes the first line's second
    // value.
    EXPECT_FLOAT_EQ(Vari.Data[3].Rho_A_Synth, 201);
    EXPECT_FLOAT_EQ(Vari.Data[4].Rho_A_Synth, 211);

    // Element 6 is the inversion type value; 1 selects sequential, which is refused.
    inv[6] = "1";
    sp.clear();
    sp.numbers = {1};
    OpenRes2dInv_Inv(dir.write("tl.inv", inv), false, false);
    EXPECT_EQ(sp.last(), "This type of time series inversion (sequential) is not support yet");
    // Removes the type label and its value, so the reader reports the label as not found.
    inv.erase(inv.begin() + 5, inv.begin() + 7);
    sp.clear();
    sp.numbers = {1};
    OpenRes2dInv_Inv(dir.write("tl.inv", inv), false, false);
    EXPECT_EQ(sp.last(), "Not found\r\nType of time series inversion");
}

TEST_F(Res2dInvInvTest, NewFileIsChosenAndItsIterationForgotten)
{
    loadData(wennerFile(false));
    const std::string f = dir.write("w.inv", invFile(InvFixture{}));
    // nullopt answers the file chooser with Cancel, and nothing is read.
    sp.files = {std::nullopt};
    EXPECT_FALSE(OpenRes2dInv_Inv("", true, false).modelRead);
    sp.files = {f};
    sp.numbers = {2};
    const tInvResult r = OpenRes2dInv_Inv("", true, false);
    EXPECT_TRUE(r.modelRead);
    EXPECT_EQ(r.fileName, f);
    EXPECT_FLOAT_EQ(Vari.Ro(1, 1), 1000);
    // A file chosen anew resets the stored iteration number, though the model is from iteration 2.
    EXPECT_EQ(Vari.NumbIter, 0);
}

TEST(Res2dInvGetRo, BlocksAndBoundaries)
{
    // v is indexed from 1 with three blocks of 10, 40 and 90; the boundaries are xl[1] = 5 and
    // xl[2] = 10.
    const std::vector<float> v = {0, 10, 40, 90}, xl = {0, 5, 10};
    struct Case { float x; float geo, ari; };
    // 5.005 lies on the boundary at 5 (geometric sqrt(10 * 40) = 20, arithmetic 25), while 4.98
    // and 10.02 do not. At 10: sqrt(40 * 90) = 60 and (40 + 90) / 2 = 65.
    const Case cases[] = {{0, 10, 10}, {4.98f, 10, 10}, {5.005f, 20, 25}, {7, 40, 40}, {10, 60, 65}, {10.02f, 90, 90}};
    for (const Case &c : cases) {
        EXPECT_FLOAT_EQ(GetRo(v, xl, false, c.x), c.geo) << c.x;
        EXPECT_FLOAT_EQ(GetRo(v, xl, true, c.x), c.ari) << c.x;
    }
    // One block with no boundary gives its value at any x.
    EXPECT_FLOAT_EQ(GetRo({0, 7}, {0}, false, 123), 7);
}
