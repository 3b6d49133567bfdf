// Altitudes at the ends of the number range: pasted or typed into the
// electrode table they are interpolated without leaving it (the sections,
// the sounding export), and points whose extension leaves it are refused
// naming the row, leaving every altitude as it was.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "datamodel/Derive.h"
#include "export/orvitrak.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "support/synthetic.h"
#include "support/temp_dir.h"
#include "table/geometry_edits.h"
#include "table/tablecore.h"

namespace {

class AltitudeRangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        ASSERT_TRUE(synth::loadMeasured(synth::schlumberger(16, 5, 1, 5), 3.5f));
        FillAltiText();
        ASSERT_EQ(Vari.nEl_all, 16);
    }
    void TearDown() override { Vari.reset(); }
    // Every other electrode at +3.4e38, the others at -3.4e38.
    static std::string extremeRows()
    {
        std::string t;
        for (long i = 1; i <= 16; ++i)
            t += std::to_string(5 * (i - 1)) + (i % 2 ? " 3.4e38\n" : " -3.4e38\n");
        return t;
    }
    ScriptedPrompter sp;
    PrompterScope scope{&sp};
};

} // namespace

TEST_F(AltitudeRangeTest, AltitudesAtTheEndsOfTheRangeInterpolateToFiniteValues)
{
    std::string refusal;
    ASSERT_EQ(PasteAltitudes(extremeRows(), &refusal), 16);
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(Vari.AltiText[1], "3.4e38");
    EXPECT_EQ(Vari.AltiText[2], "-3.4e38");
    // Half-way between +3.4e38 and -3.4e38 lies 0; a quarter of the way 1.7e38.
    EXPECT_EQ(GetAlti(2.5f), 0.0f);
    EXPECT_FLOAT_EQ(*GetAlti(1.25f), 1.7e38f);
    EXPECT_FLOAT_EQ(*GetAlti(5), -3.4e38f);

    // Typed, the same values are taken.
    std::string message;
    EXPECT_TRUE(SetAltitudeText(3, "-3.4e38", message));
    EXPECT_EQ(message, "");
    EXPECT_EQ(*GetAlti(7.5f), -3.4e38f);
    EXPECT_TRUE(SetAltitudeText(3, "3.4e38", message));

    // The sounding export's profile file: every picket's altitude finite.
    const TempFolder dir("tolvane_alti_");
    sp.files.push_back((dir / "s.dat").string());
    Orviconverter(tOrviInput{"Line", "Date"});
    const std::string profile = textfile::readAll((dir / "s.dpr").string());
    std::string lower = profile;
    for (char &ch : lower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(lower.find("inf"), std::string::npos) << profile.substr(0, 400);
    EXPECT_EQ(sp.texts(), std::vector<std::string>{});
}

TEST_F(AltitudeRangeTest, TopographyExtendedBeyondTheRangeIsRefusedNamingTheRow)
{
    const std::vector<std::string> before = Vari.AltiText;
    const long nTopo = Vari.nTopo;
    // A line through (0, 3.4e38) and (1, -3.4e38) reaches -6.8e38 at x = 1.5:
    // electrode 2 (x = 5) is the first row beyond the range.
    const tTopoPaste r = PasteTopography("0 3.4e38\n1 -3.4e38\n", false);
    EXPECT_FALSE(r.Applied);
    EXPECT_EQ(r.Message, "Row 2 (x = 5): the pasted points give it an altitude beyond the number range; the "
                         "topography and the altitudes were left as they were.");
    EXPECT_EQ(Vari.AltiText, before);
    EXPECT_EQ(Vari.nTopo, nTopo);

    // Three points with the square interpolation: the same.
    const tTopoPaste q = PasteTopography("0 3.4e38\n1 -3.4e38\n2 3.4e38\n", true);
    EXPECT_FALSE(q.Applied);
    EXPECT_EQ(q.Message.rfind("Row 2 (x = 5): ", 0), 0u) << q.Message;
    EXPECT_EQ(Vari.AltiText, before);
}

// Altitudes written as numbers too large for an altitude to hold (1e39,
// single precision ends at 3.4e38) are not passed over without a word: the
// typed one is refused naming the row, the pasted rows are skipped and
// named, the interpolating paste stops at the line and names it. A word
// that is no number at all keeps the table's rule (typed: refused naming
// the row; pasted: skipped).
TEST_F(AltitudeRangeTest, NumbersBeyondTheRangeAreNamedWithTheirRow)
{
    std::string message;
    const std::string range = "is beyond the number range (-3.4E38 to 3.4E38)";
    const struct
    {
        const char *typed;
        std::string told;
    } typed[] = {
        {"1e39", "Row 3: the altitude \"1e39\" " + range + "; it is not taken."},
        {" -4.5E+38 ", "Row 3: the altitude \"-4.5E+38\" " + range + "; it is not taken."},
        {"1e400", "Row 3: the altitude \"1e400\" " + range + "; it is not taken."},
        {"high", std::string(MsgBadAltitude) + "\r\nRow 3: \"high\" is not taken."},
        {"inf", std::string(MsgBadAltitude) + "\r\nRow 3: \"inf\" is not taken."},
    };
    for (const auto &c : typed) {
        EXPECT_FALSE(SetAltitudeText(3, c.typed, message)) << c.typed;
        EXPECT_EQ(message, c.told) << c.typed;
        EXPECT_EQ(Vari.AltiText[3], "0") << c.typed;
    }
    // A tiny number is a number: it rounds to 0.
    EXPECT_TRUE(SetAltitudeText(3, "1e-50", message));
    EXPECT_EQ(message, "");

    // Pasted: rows 2 and 4 keep their altitude and are named, row 5 (no
    // number) keeps it without a word, rows 1 and 3 are taken.
    Vari.AltiText[3] = "0";
    std::string said;
    EXPECT_EQ(PasteAltitudes("0 10\n5 1e39\n10 12\n15 -2e40\n20 x\n", &said), 2);
    EXPECT_EQ(said, "Row 2: the altitude \"1e39\" " + range + "; the row keeps its altitude.\r\n"
                    "Row 4: the altitude \"-2e40\" " + range + "; the row keeps its altitude.");
    EXPECT_EQ(Vari.AltiText[1], "10");
    EXPECT_EQ(Vari.AltiText[2], "0");
    EXPECT_EQ(Vari.AltiText[3], "12");
    EXPECT_EQ(Vari.AltiText[4], "0");
    EXPECT_EQ(PasteAltitudes("0 10\n5 x\n", &said), 1);
    EXPECT_EQ(said, "");

    // The interpolating paste stops at the line, keeping the points before it.
    const tTopoPaste r = PasteTopography("0 10\n50 20\n60 1e39\n75 30\n", false);
    EXPECT_TRUE(r.Applied);
    EXPECT_EQ(r.Points.size(), 2u);
    EXPECT_EQ(r.Message, "Line 3 of the clipboard: \"1e39\" " + range + "; the points from that line on are left out.");
    EXPECT_EQ(Vari.AltiText[16], "25");
    const tTopoPaste q = PasteTopography("0 10\n1e39 20\n", true);
    EXPECT_FALSE(q.Applied);
    EXPECT_EQ(q.Message, "Line 2 of the clipboard: \"1e39\" " + range +
                             "; the points from that line on are left out. Fewer than two points are left: nothing "
                             "was pasted.");
}
