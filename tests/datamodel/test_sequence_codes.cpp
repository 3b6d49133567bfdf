// A quadripole given by electrode numbers gets from Analyze the array code
// that FindTypeofArray gives a measured reading at the same positions, so
// a sequence keeps its codes when a writer puts it into positions and a
// reader classifies them again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamodel/ArrayType.h"
#include "datamodel/QuadroReadings.h"
#include "datamodel/Vari.h"
#include "support/synthetic.h"

namespace {

struct Case
{
    int a, b, m, n;
    int code;
    const char *what;
};

class SequenceCodes : public ::testing::Test
{
protected:
    void SetUp() override { Vari.reset(); }
    void TearDown() override { Vari.reset(); }
};

} // namespace

TEST_F(SequenceCodes, AnalyzeGivesTheCodeOfFindTypeofArray)
{
    // Electrodes 2.5 m apart.
    const std::vector<Case> cases = {
        {1, 8, 2, 3, 8, "M inside, outer gaps 2.5 and 12.5 (|AN| = 2 |MN| too): asymmetric"},
        {1, 4, 2, 3, 3, "Wenner alpha"},
        {1, 7, 3, 5, 3, "Wenner alpha, AM 5"},
        {1, 8, 4, 5, 2, "Schlumberger"},
        {1, 9, 2, 4, 8, "asymmetric, M next to A"},
        {1, 10, 6, 8, 8, "asymmetric, N next to B"},
        {1, 2, 3, 4, 7, "dipole-dipole of the Wenner-beta spacing"},
        {1, 2, 4, 5, 6, "dipole-dipole"},
        {1, 0, 2, 3, 4, "forward pole-dipole"},
        {5, 0, 2, 3, 5, "reverse pole-dipole"},
        {1, 0, 3, 0, 1, "pole-pole"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + std::to_string(c.a) + "-" + std::to_string(c.b) + "-" +
                     std::to_string(c.m) + "-" + std::to_string(c.n));
        Vari.reset();
        synth::fillSequence(10, 2.5f, {tDispositif{static_cast<std::int16_t>(c.a), static_cast<std::int16_t>(c.b),
                                                   static_cast<std::int16_t>(c.m), static_cast<std::int16_t>(c.n), 1,
                                                   1}});
        ASSERT_TRUE(Analyze(false));
        const tData1 &r = Vari.Data[1];
        EXPECT_EQ(r.KeyArr1, c.code) << "Analyze";

        // The same positions as a measured reading.
        tData1Head m;
        auto x = [](int e) { return Vari.Electrode[e].x; };
        m.xA = x(c.a);
        m.xM = x(c.m);
        m.xB = c.b != 0 ? x(c.b) : m.xA;
        m.xN = c.n != 0 ? x(c.n) : m.xM;
        m.nElectrodes = static_cast<std::uint8_t>((c.b != 0 ? 2 : 1) + (c.n != 0 ? 2 : 1));
        ASSERT_TRUE(FindTypeofArray(m));
        EXPECT_EQ(m.KeyArr1, c.code) << "FindTypeofArray";
    }
}
