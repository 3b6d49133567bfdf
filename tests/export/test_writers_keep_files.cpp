// The writers for inversion and interpretation programs under a full disk,
// in a read-only folder, in a folder that cannot be written holding files
// that can, and onto a name that is a folder: every old file keeps its
// bytes (the companion files of a set too), no temporary file is left, and
// the message names the file and says the existing file was kept.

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
#include "support/write_conditions.h"

using namespace writecond;

namespace {

const std::string Old = "the user's old file\r\n";

class ExportWritersKeepFiles : public ::testing::Test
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

} // namespace

TEST_F(ExportWritersKeepFiles, EveryExportWriterLeavesTheOldFilesUnderEveryFailure)
{
    const tRes2dInput in{};
    const tWriter writers[] = {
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
    };
    for (const tWriter &w : writers)
        expectWriterKeepsFiles(w, sp);
}
