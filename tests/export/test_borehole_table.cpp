#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "datamodel/ArrayType.h"
#include "datamodel/Corrections.h"
#include "datamodel/Derive.h"
#include "export/borehole_table.h"
#include "support/synthetic.h"
#include "support/temp_dir.h"

using synth::pd;
using synth::pp;
using synth::q4;

namespace {

class BoreholeTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vari.reset();
        clearDataSet();
    }
    void TearDown() override { Vari.reset(); }

    // A line from -20 to 20, 5 apart: readings wholly in the borehole, across
    // the top of it and on the surface, and one deleted reading.
    static void loadLine(bool ip)
    {
        auto r = [ip](synth::Reading x, float eta, std::uint8_t er) {
            x.eta = ip ? eta : 0;
            x.er = er;
            return x;
        };
        ASSERT_TRUE(synth::loadMeasured({r(pd(-20, -15, -10), 5.5f, 2), r(pd(-15, -10, -5), 6, 0),
                                         r(pd(-5, 0, 5), 7.25f, 1), r(pd(10, 15, 20, 50), 8, 3)}));
        Vari.KeyIP = ip ? 1 : 0;
        // The second reading is deleted in the table.
        for (long n = 1; n <= Vari.Ndata; ++n)
            if (Vari.Data[n].xA == -15)
                Vari.Data[n].er = static_cast<std::uint8_t>(Vari.Data[n].er ^ erDeleteMask);
        CalcBadPoints();
        ASSERT_EQ(Vari.Data[1].xA, -20); // the readings in the order given
        ASSERT_EQ(Vari.Data[4].xA, 10);
    }
};

// Checked by hand: pd(-20, -15, -10) goes to depths 20, 15, 10 at x 0,
// K 2 pi x 10 becomes 4 pi / (1/5 - 1/10 + 1/35 - 1/30) = 42 pi, Rho_A 210;
// pd(-5, 0, 5): A at depth 5, M and N on the surface at 0 and 5, K becomes
// 4 pi / (2 (1/5 - 1/sqrt(50))) = 107.26, Rho_A 170.71; pd(10, 15, 20)
// stays on the surface with K 20 pi. The resistance is the value before
// over 20 pi (1/(2 pi) x 10 = 1.5915494309, 0.7957747155), here as the
// quotient of the single values held for Rho_A and K.
const char *const lineTable =
    "nEl\txA\tyA\txM\tyM\txN\tyN\tR\tcaption\tRok\tKarray\tQ\tN\r\n"
    "3\t0.00\t20.00\t0.00\t15.00\t0.00\t10.00\t1.5915495189\tBorehole\t210.000\t131.95\t2.0\t1\r\n"
    "3\t0.00\t5.00\t0.00\t0.00\t5.00\t0.00\t1.5915494501\tMixed\t170.711\t107.26\t1.0\t2\r\n"
    "3\t10.00\t0.00\t15.00\t0.00\t20.00\t0.00\t0.7957747296\tSurface\t50.000\t62.83\t3.0\t3\r\n";

const char *const lineTableIP =
    "nEl\txA\tyA\txM\tyM\txN\tyN\tR\tIP\tcaption\tRok\tKarray\tQ\tN\r\n"
    "3\t0.00\t20.00\t0.00\t15.00\t0.00\t10.00\t1.5915495189\t5.500\tBorehole\t210.000\t131.95\t2.0\t1\r\n"
    "3\t0.00\t5.00\t0.00\t0.00\t5.00\t0.00\t1.5915494501\t7.250\tMixed\t170.711\t107.26\t1.0\t2\r\n"
    "3\t10.00\t0.00\t15.00\t0.00\t20.00\t0.00\t0.7957747296\t8.000\tSurface\t50.000\t62.83\t3.0\t3\r\n";

TEST_F(BoreholeTableTest, BoreholeMinusOnALineGivesTheTableCheckedByHand)
{
    struct C
    {
        bool ip;
        const char *table;
    } cases[] = {{false, lineTable}, {true, lineTableIP}};
    for (const C &c : cases) {
        SetUp();
        loadLine(c.ip);
        EXPECT_EQ(BoreholeSideCorrection(true), 0);
        EXPECT_EQ(BoreholeTableText(), c.table) << "IP " << c.ip;
    }
}

TEST_F(BoreholeTableTest, ReadingsBeyondTheValueLimitsAreLeftOut)
{
    loadLine(false);
    BoreholeSideCorrection(true);
    Vari.Options.Max_Ro = 200; // the first reading's 210 is beyond it
    const std::string t = BoreholeTableText();
    EXPECT_EQ(t.find("Borehole"), std::string::npos) << t;
    EXPECT_NE(t.find("\tMixed\t170.711\t107.26\t1.0\t1\r\n"), std::string::npos) << t;
    EXPECT_NE(t.find("\tSurface\t50.000\t62.83\t3.0\t2\r\n"), std::string::npos) << t;
}

TEST_F(BoreholeTableTest, FourAndTwoElectrodeReadingsNameTheirPlacement)
{
    ASSERT_TRUE(synth::loadMeasured({q4(-20, -5, -15, -10), q4(-20, 20, -5, 5), q4(5, 20, 10, 15), pp(-10, 10)}));
    BoreholeSideCorrection(true);
    const std::string t = BoreholeTableText();
    EXPECT_EQ(t.substr(0, t.find('\r')), "nEl\txA\tyA\txB\tyB\txM\tyM\txN\tyN\tR\tcaption\tRok\tKarray\tQ\tN");
    struct C
    {
        const char *start;    // the line's first fields
        const char *placement;
    } cases[] = {
        {"4\t0.00\t20.00\t0.00\t5.00\t0.00\t15.00\t0.00\t10.00\t", "Borehole"},
        {"4\t0.00\t20.00\t20.00\t0.00\t0.00\t5.00\t5.00\t0.00\t", "Mixed"},
        {"4\t5.00\t0.00\t20.00\t0.00\t10.00\t0.00\t15.00\t0.00\t", "Surface"},
        {"4\t0.00\t10.00\t0.00\t10.00\t10.00\t0.00\t10.00\t0.00\t", "Mixed"},
    };
    for (const C &c : cases) {
        const auto at = t.find(std::string("\r\n") + c.start);
        ASSERT_NE(at, std::string::npos) << c.start;
        const std::string line = t.substr(at + 2, t.find('\r', at + 2) - at - 2);
        EXPECT_NE(line.find(std::string("\t") + c.placement + "\t"), std::string::npos) << line;
    }
}

TEST_F(BoreholeTableTest, WrittenFileIsTheTableWhateverTheLocale)
{
    loadLine(false);
    BoreholeSideCorrection(true);
    const std::string oldC = std::setlocale(LC_ALL, nullptr);
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "de_DE.utf8");
    const TempFolder dir("bore_");
    const std::string file = (dir / "line_bore.dat").string();
    const long lines = SaveBoreholeTable(file);
    std::setlocale(LC_ALL, oldC.c_str());
    ASSERT_TRUE(comma) << "no C locale with a decimal comma (run scripts/setup-deps.sh)";
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(text, lineTable);
}

TEST_F(BoreholeTableTest, SuggestedNameEndsInBore)
{
    EXPECT_EQ(BoreholeTableName("/data/line 7.dat"), "/data/line 7_bore.dat");
    EXPECT_EQ(BoreholeTableName("/data/line.v2.bin"), "/data/line.v2_bore.dat");
}

} // namespace
