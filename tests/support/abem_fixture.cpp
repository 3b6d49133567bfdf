/*
 * Gives each ABEM reader test a clean global data set and its own temporary folder, which also
 * serves as the program folder and holds the template header. Files are written there as text;
 * read calls one filter entry's reader directly, while load goes through the program's open or
 * append path. expectEmpty checks that a failed read left nothing behind.
 */
#include "support/abem_fixture.h"

#include "datamodel/ArrayType.h"
#include "import/Readers.h"
#include "datamodel/SyscalRecords.h"
#include "platform/TextFile.h"
#include "support/loads.h"

namespace synth {

void AbemReaderTest::SetUp()
{
    Vari.reset();
    dir_ = TempFolder("tolvane_abem_");
    // PathToExe points at the test's folder so the readers find the tolvane.bin template written
    // there.
    Vari.PathToExe = dir_.string();
    syscal::writeTemplate((dir_ / "tolvane.bin").string());
}

void AbemReaderTest::TearDown()
{
    Vari.reset();
}

std::string AbemReaderTest::write(const std::string &name, const std::string &text)
{
    const std::string p = (dir_ / name).string();
    textfile::writeAll(p, text);
    return p;
}

bool AbemReaderTest::read(int index, const std::string &path, std::uint8_t nFilesOld)
{
    tReadRequest req;
    req.fileName = path;
    req.files = {path};
    req.nFilesOld = nFilesOld;
    return runReader(openEntry(index), req);
}

bool AbemReaderTest::load(int index, const std::string &path, bool append)
{
    const tLoadResult r = testload::files(index, {path}, append);
    const bool taken = testload::takeOf(r, path) == tLoadMerge::Taken;
    // A file that was taken but whose load still failed means the derived tables were not built;
    // this fails the test and shows the last message.
    EXPECT_FALSE(taken && r.failed) << "the derived tables of the data taken: " << sp.last();
    return taken;
}

void AbemReaderTest::expectEmpty() const
{
    EXPECT_EQ(Vari.Status, 0.0f);
    EXPECT_EQ(Vari.Ndata, 0);
    EXPECT_TRUE(Vari.Data.empty());
    EXPECT_TRUE(Vari.Quadro.empty());
    // Slots 1 to 10 of the TmpQuadro scratch table must be back to their default quadripole.
    for (long i = 1; i <= 10; ++i)
        EXPECT_EQ(TmpQuadro[i], tDispositif()) << "TmpQuadro " << i;
}

} // namespace synth
