// The writers for inversion and interpretation programs (and the table's
// points for 3D presentation) under a full disk, in a read-only folder, in
// a folder that cannot be written holding files that can, and onto a name
// that is a folder: every old file keeps its bytes (the companion files of
// a set too), no temporary file is left, and the message names the file and
// says the existing file was kept.

#include <gtest/gtest.h>

#include "datamodel/Corrections.h"
#include "datamodel/Vari.h"
#include "export/borehole_table.h"
#include "export/geosoft.h"
#include "export/orvitrak.h"
#include "export/res2dinv.h"
#include "export/sensinv2d.h"
#include "platform/Prompter.h"
#include "support/synthetic.h"
#include "table/tableexports.h"
#include "support/write_conditions.h"

using namespace writecond;
namespace fs = std::filesystem;

namespace {

const std::string Old = "the user's old file\r\n";

class ExportWritersKeepFiles : public ::testing::TestWithParam<tCase>
{
protected:
    void SetUp() override { Vari.reset(); }
    void TearDown() override { Vari.reset(); }
    ScriptedPrompter sp;
    PrompterScope scope{&sp};
};

void wenner() { ASSERT_TRUE(synth::loadMeasured(synth::wenner(16, 5, 4), 3.5f)); }
void schlumberger() { ASSERT_TRUE(synth::loadMeasured(synth::schlumberger(16, 5, 1, 5), 3.5f)); }
void dipoleDipole() { ASSERT_TRUE(synth::loadMeasured(synth::dipoleDipole(12, 5, 1, 4), 3.5f)); }

// Three loads of one Wenner line (four readings each): a time-lapse series,
// and readings repeated from one subset to the next.
void threeTimes()
{
    using synth::q4;
    auto set = [](float rho) {
        return std::vector<synth::Reading>{q4(0, 15, 5, 10, rho), q4(5, 20, 10, 15, rho + 1),
                                           q4(10, 25, 15, 20, rho + 2), q4(0, 30, 10, 20, rho + 3)};
    };
    ASSERT_TRUE(synth::loadMeasured(set(100), 5));
    for (int t = 1; t < 3; ++t)
        ASSERT_TRUE(synth::appendMeasured(set(100 + 10.0f * static_cast<float>(t))));
    Vari.FileList = {"t1.dat - /d/", "t2.dat - /d/", "t3.dat - /d/"};
}

// Pole-pole readings and a plan of the line for the points in 3D.
void polePole() { ASSERT_TRUE(synth::loadMeasured({synth::pp(-5, 5, 100), synth::pp(0, 10, 1000)})); }
const std::string PlanText = "PK - - X Y\r\n0 0 0 1000 2000\r\n20 0 0 1010 2010\r\n";

// A pseudo-section grid of two pickets and two levels (the old grid form).
struct tOldGrid
{
    tProf prof{nVesMax, nABmax, EmptyCell};
    tABf ab{}, mn{};
    tPK pk{};
    tOldGrid()
    {
        pk[1] = 7.5f;
        pk[2] = 12.5f;
        ab[1] = 10;
        ab[2] = 20;
        mn[1] = mn[2] = 4;
        prof(1, 1) = 100;
        prof(1, 2) = 120;
        prof(2, 1) = 110;
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Cases, ExportWritersKeepFiles, ::testing::ValuesIn(AllCases), caseName);

TEST_P(ExportWritersKeepFiles, EveryExportWriterLeavesTheOldFiles)
{
    WRITECOND_SKIP_IF_UNAVAILABLE(GetParam());
    const tRes2dInput in{};
    const tOldGrid grid;
    polePole();
    const std::string points = fs::path(PlanOutputName("line.pln", 0)).filename().string();   // "line" + array + "0.dat"
    const std::vector<tWriter> writers = {
        {"Res2dInv usual form", {{"w.dat", Old}}, "w.dat",
         [&](const Place &p) { Res2d_Converter(p.file("w.dat"), tRes2dMode::Usual, in); }, {}, "w.dat", wenner},
        {"Res2dInv general form", {{"g.dat", Old}}, "g.dat",
         [&](const Place &p) { Res2d_Converter(p.file("g.dat"), tRes2dMode::General, in); }, {}, "g.dat", wenner},
        {"Orvitrak soundings", {{"s.dat", Old}, {"s.bar", "old errors"}, {"s.dpr", "old profile"}}, "s.dpr",
         [&](const Place &p) {
             sp.files.push_back(p.file("s.dat"));
             Orviconverter(tOrviInput{"Line", "Date"});
         },
         {}, "s.dat", schlumberger},
        {"SensInv2D set", {{"d.gem", Old}, {"d.sen", "old sen"}, {"d.imp", "old imp"}}, "d.imp",
         [&](const Place &p) { sbSensClick(p.file("d.gem")); }, {}, "d.gem", dipoleDipole},
        {"Res2dMod template", {{"m.txt", Old}}, "m.txt",
         [&](const Place &p) { Res2dModTXTExecute(p.file("m.txt"), "a", "b"); }, {}, "m.txt", wenner},
        {"Geosoft IPDATA", {{"gs.dat", Old}}, "gs.dat",
         [&](const Place &p) { aGeoSoftExecute(p.file("gs.dat"), tGeosoftInput{}); }, {}, "gs.dat",
         dipoleDipole},
        {"borehole table", {{"b.dat", Old}}, "b.dat",
         [&](const Place &p) { SaveBoreholeTable(p.file("b.dat")); }, {}, "b.dat",
         [] {
             wenner();
             BoreholeSideCorrection(true);
         }},
        {"Res2dInv time-lapse", {{"tl.dat", Old}}, "tl.dat",
         [&](const Place &p) { aTimeLapseExecute(p.file("tl.dat"), in); }, {}, "tl.dat", threeTimes},
        {"Res2dInv one array extracted", {{"x.dat", Old}}, "x.dat",
         [&](const Place &p) { Res2d_Converter(p.file("x.dat"), tRes2dMode::Extract, in, 2); }, {}, "x.dat",
         threeTimes},
        {"Res2dInv borehole", {{"bh.dat", Old}}, "bh.dat",
         [&](const Place &p) { Res2d_Converter(p.file("bh.dat"), tRes2dMode::Borehole, tRes2dInput{"bh", "", 0, 0, 3}); },
         {}, "bh.dat", wenner},
        {"ie2dp", {{"ie.dat", Old}}, "ie.dat", [&](const Place &p) { ie2dpExecute(p.file("ie.dat"), tIe2dp::Plain, in); },
         {}, "ie.dat", wenner},
        {"ie2dp-IP", {{"ip.dat", Old}}, "ip.dat", [&](const Place &p) { ie2dpExecute(p.file("ip.dat"), tIe2dp::IP, in); },
         {}, "ip.dat", wenner},
        {"Res2dInv old grid form", {{"og.dat", Old}}, "og.dat",
         [&](const Place &p) {
             SaveRes2d(grid.prof, grid.ab, grid.mn, grid.pk, 2, 2, 2, p.file("og.dat"), "Line", "A");
         },
         {}, "og.dat", wenner},
        {"control readings", {{"c.dat", Old}}, "c.dat",
         [&](const Place &p) { SaveDoubledClick(p.file("c.dat"), in); }, {}, "c.dat", threeTimes},
        {"points for 3D presentation", {{"line.pln", PlanText}, {points, Old}}, points,
         [&](const Place &p) { EXPECT_FALSE(ToolButton8Click(p.file("line.pln"), -1).Written); }, {}, points,
         polePole},
    };
    expectWritersKeepFiles(writers, sp, GetParam());
}
