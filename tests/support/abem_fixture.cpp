#include "support/abem_fixture.h"

#include <unistd.h>

#include "datamodel/ArrayType.h"
#include "datamodel/Derive.h"
#include "datamodel/Merge.h"
#include "import/Readers.h"
#include "datamodel/SyscalRecords.h"
#include "platform/TextFile.h"

namespace fs = std::filesystem;

namespace synth {

void AbemReaderTest::SetUp()
{
    Vari.reset();
    dir_ = fs::temp_directory_path() / ("tolvane_abem_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Vari.PathToExe = dir_.string();
    syscal::writeTemplate((dir_ / "tolvane.bin").string());
}

void AbemReaderTest::TearDown()
{
    std::error_code ec;
    fs::remove_all(dir_, ec);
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
    tLoadMerge m;
    m.begin(append);
    m.beforeFile();
    tReadRequest req;
    req.fileName = Vari.FileName = path;
    req.files = {path};
    req.nFilesOld = static_cast<std::uint8_t>(m.nFilesOld);
    runReader(openEntry(index), req);
    const tLoadMerge::Take t = m.takeReaderFile(path);
    m.endReader();
    if (Vari.Status != 0) {
        // What the dispatcher does after a load (the model part).
        EXPECT_TRUE(MakeAll());
        Vari.nDouble = 0;
        if (Vari.Status == 2 && Vari.nFiles > 1) {
            MarkEquailPoints();
            Vari.ReadOnly = false;
        }
        Vari.IndexList = -1;
        ListBoxChange(static_cast<long>(Vari.nFiles) - 1);
        CalcBadPoints();
    }
    return t == tLoadMerge::Taken;
}

void AbemReaderTest::expectEmpty() const
{
    EXPECT_EQ(Vari.Status, 0.0f);
    EXPECT_EQ(Vari.Ndata, 0);
    EXPECT_TRUE(Vari.Data.empty());
    EXPECT_TRUE(Vari.Quadro.empty());
    for (long i = 1; i <= 10; ++i)
        EXPECT_EQ(TmpQuadro[i], tDispositif()) << "TmpQuadro " << i;
}

} // namespace synth
