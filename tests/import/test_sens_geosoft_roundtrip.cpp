// Files written by the SensInv2D and Geosoft writers read back by their
// readers: the same positions, array codes, subsets and values.

#include <algorithm>
#include <cmath>

#include "datamodel/ArrayType.h"
#include "export/geosoft.h"
#include "export/sensinv2d.h"
#include "import/geosoft_data.h"
#include "import/sens2dinv_data.h"
#include "import/sens_geosoft_fixture.h"
#include "support/synthetic.h"

namespace {

using synth::pd;
using synth::pp;
using synth::q4;

// Copy of the global Vari fields that each round trip compares. It is taken before Vari is reset,
// because the read-back refills those same fields.
struct Loaded
{
    tData Data;
    long Ndata = 0;
    std::uint8_t nFiles = 0;
    FArr<tDataList, 1, nFilesMax> DataList;
};

// Copies Data, Ndata, nFiles and DataList out of Vari in the member order of Loaded. Call it after
// loading and before the writer runs, since the test resets Vari before the read.
Loaded snapshot() { return {Vari.Data, Vari.Ndata, Vari.nFiles, Vari.DataList}; }

// Compares the subset table read back with the snapshot. Subsets are numbered from 1 to nFiles.
// The ASSERT on the count stops the test before the loop could index a subset that one side lacks.
void expectSubsets(const Loaded &a)
{
    ASSERT_EQ(Vari.nFiles, a.nFiles);
    for (long k = 1; k <= a.nFiles; ++k) {
        EXPECT_EQ(Vari.DataList[k].nData1, a.DataList[k].nData1) << k;
        EXPECT_EQ(Vari.DataList[k].NdataLst, a.DataList[k].NdataLst) << k;
        EXPECT_EQ(Vari.DataList[k].KeyArray1, a.DataList[k].KeyArray1) << k;
    }
}

// Relative tolerance: the check passes while |got - want| <= rel * |want|. For example, want 100
// and rel 5e-5 allow 0.005, so 99.997 passes. A want of 0 passes only on an exact match.
void expectNear(double got, double want, double rel, const char *what, long n)
{
    EXPECT_LE(std::fabs(got - want), rel * std::fabs(want)) << what << " of reading " << n << ": " << got << " for "
                                                           << want;
}

} // namespace

class SensGeosoftRoundTrip : public SensGeosoftFiles
{
};

TEST_F(SensGeosoftRoundTrip, SensInv2DSetReadsBackToTheApparentResistivities)
{
    // Wenner, pole-pole, forward and reverse pole-dipole, with and without
    // the asymmetric option; and a dipole-dipole subset whose current
    // electrodes are given right to left (B is written first).
    const std::vector<synth::Reading> set = {
        q4(0, 15, 5, 10, 100), q4(5, 20, 10, 15, 123.45f), q4(0, 30, 10, 20, 87.5f), pp(0, 5, 250),
        pp(5, 15, 1234.5f),    pd(0, 5, 10, 42.25f),       pd(5, 10, 15, 0.5f),     pd(25, 20, 15, 33),
        pd(25, 15, 10, 18000.5f)};
    // The dipole-dipole readings with A to the right of B, so the writer must put B first.
    const std::vector<synth::Reading> reversed = {q4(5, 0, 10, 15, 100), q4(10, 5, 15, 20, 71.25f)};
    // Each reading set is written once with KeyNW on and once with it off, and is read back from a
    // fresh Vari each time.
    for (const auto *readings : {&set, &reversed}) {
        for (bool nw : {true, false}) {
            SCOPED_TRACE(nw);
            Vari.reset();
            // The 5 given here is the Status that the read-back must report.
            ASSERT_TRUE(synth::loadMeasured(*readings, 5));
            // Set after loading and before the snapshot and the write, so the writer sees the
            // option.
            Vari.KeyNW = nw;
            const Loaded before = snapshot();
            // The mixed set loads as four subsets; the right-to-left dipole-dipole set loads as
            // one.
            ASSERT_EQ(before.nFiles, readings == &set ? 4 : 1);
            // The writer is given the .gem name, and the readings are read back from the .imp file
            // next to it.
            ASSERT_TRUE(sbSensClick(path("set.gem")).Written);

            // Clears everything loaded, so the values checked below can only come from the file.
            Vari.reset();
            ASSERT_TRUE(read(iSens2DInv, path("set.imp"))) << sp.last();
            // A clean read shows no prompt at all.
            EXPECT_TRUE(sp.shown.empty()) << sp.last();
            EXPECT_EQ(Vari.Status, 5.0f);
            ASSERT_EQ(Vari.Ndata, before.Ndata);
            expectSubsets(before);
            for (long n = 1; n <= Vari.Ndata; ++n) {
                const tData1 &a = before.Data[n], &b = Vari.Data[n];
                // The current electrodes in the order written (the left one first).
                EXPECT_FLOAT_EQ(std::min(b.xA, b.xB), std::min(a.xA, a.xB)) << n;
                EXPECT_FLOAT_EQ(std::max(b.xA, b.xB), std::max(a.xA, a.xB)) << n;
                EXPECT_FLOAT_EQ(b.xM, a.xM) << n;
                EXPECT_FLOAT_EQ(b.xN, a.xN) << n;
                EXPECT_EQ(b.nElectrodes, a.nElectrodes) << n;
                EXPECT_EQ(b.KeyArr1, a.KeyArr1) << n;
                // The resistances carry five significant figures: at most half a
                // unit of the fifth figure, 5e-5 of the value (100 reads back as 99.997).
                expectNear(b.Rho_A, a.Rho_A, 5e-5, "Rho_A", n);
            }
        }
    }
}

TEST_F(SensGeosoftRoundTrip, GeosoftFileReadsBackToTheSameReadings)
{
    // A Wenner and a pole-pole subset (two blocks), three IP windows and SP.
    ASSERT_TRUE(synth::loadMeasured({q4(0, 30, 10, 20), q4(10, 40, 20, 30), q4(0, 15, 5, 10), pp(0, 5), pp(5, 15)},
                                    3.5f));
    // The Wenner readings form one subset and the pole-pole readings form the other.
    ASSERT_EQ(Vari.nFiles, 2);
    Vari.KeyIP = 1;
    Vari.KeySP = true;
    Vari.nIPtimes = 3;
    IPOptions.select(0, 1); // delay 40, windows 40, 80, 160 ms
    // Kept so the windows read from the file can be compared after resetIPwindows clears them.
    const tIPwindow windows = IPwindow;
    for (long n = 1; n <= Vari.Ndata; ++n) {
        tData1 &d = Vari.Data[n];
        // Each value depends on n, so readings read back in the wrong order fail. For example, n =
        // 2 gives Vdata 20.5, Idata 125.5, SPdata 0.5 and IP times 4.5, 7 and 9.5.
        d.Vdata = 10.25f * static_cast<float>(n);
        d.Idata = 123.5f + static_cast<float>(n);
        d.SPdata = -1.5f + static_cast<float>(n);
        for (long j = 1; j <= 3; ++j)
            d.IPtime[j] = 2.5f * static_cast<float>(j) + static_cast<float>(n);
        // Run before the snapshot, so the snapshot holds the values that CalcIPtime derives from
        // the IP times set above.
        CalcIPtime(d, 1, 3);
        // Rho_A is recomputed from the new voltage and current, so the written resistivity agrees
        // with them.
        d.Rho_A = CalcAppResistivity(d.Vdata / d.Idata, d.xA, d.xB, d.xM, d.xN, d.nElectrodes);
    }
    const Loaded before = snapshot();
    tGeosoftInput in;
    // The comment is longer than 47 characters, which lets the checks below see where the header
    // field cuts it.
    in.Comment1 = "Profile 4 north, IP and SP, the second survey of the year 2026";
    ASSERT_TRUE(aGeoSoftExecute(path("gs.dat"), in).Written);

    Vari.reset();
    // Clears the IP windows, so the equality check below depends on the file alone.
    resetIPwindows();
    ASSERT_TRUE(read(iDataGeosoft, path("gs.dat"))) << sp.last();
    EXPECT_TRUE(sp.shown.empty()) << sp.last();
    EXPECT_EQ(Vari.CommentText, in.Comment1); // the header comment
    // Vari.CommentText keeps the whole text, while the Sign comment keeps only its first 47
    // characters.
    EXPECT_EQ(Vari.Sign.Comment.str(), in.Comment1.substr(0, 47));
    EXPECT_EQ(Vari.Status, 3.5f);
    EXPECT_EQ(Vari.nIPtimes, 3);
    EXPECT_TRUE(Vari.KeySP);
    EXPECT_TRUE(IPwindow == windows);
    EXPECT_EQ(IPOptions.TimeIndex, 0);
    EXPECT_EQ(IPOptions.TypeIndex, 1);
    ASSERT_EQ(Vari.Ndata, before.Ndata);
    expectSubsets(before);
    for (long n = 1; n <= Vari.Ndata; ++n) {
        const tData1 &a = before.Data[n], &b = Vari.Data[n];
        EXPECT_FLOAT_EQ(b.xA, a.xA) << n;
        EXPECT_FLOAT_EQ(b.xB, a.xB) << n;
        EXPECT_FLOAT_EQ(b.xM, a.xM) << n;
        EXPECT_FLOAT_EQ(b.xN, a.xN) << n;
        EXPECT_EQ(b.nElectrodes, a.nElectrodes) << n;
        EXPECT_EQ(b.KeyArr1, a.KeyArr1) << n;
        // Voltage, current, SP, the IP times and Eta_A come back within 1e-5 of their value. Rho_A
        // gets the looser 5e-5 of five significant figures.
        expectNear(b.Vdata, a.Vdata, 1e-5, "Vdata", n);
        expectNear(b.Idata, a.Idata, 1e-5, "Idata", n);
        expectNear(b.SPdata, a.SPdata, 1e-5, "SPdata", n);
        for (long j = 1; j <= 3; ++j)
            expectNear(b.IPtime[j], a.IPtime[j], 1e-5, "IPtime", n);
        expectNear(b.Eta_A, a.Eta_A, 1e-5, "Eta_A", n);
        expectNear(b.Rho_A, a.Rho_A, 5e-5, "Rho_A", n);
    }
}
