#include "support/res2dinv_files.h"
#include "support/temp_dir.h"

#include <atomic>

#include "datamodel/Derive.h"
#include "datamodel/Merge.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "platform/TextFile.h"

namespace r2d {

ScratchDir::ScratchDir()
{
    dir_ = uniqueTempDir("tolvane_r2d_");
    std::filesystem::create_directories(dir_);
}

ScratchDir::~ScratchDir()
{
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string ScratchDir::write(const std::string &name, const std::vector<std::string> &lines,
                              const std::string &eol) const
{
    std::string text;
    for (const auto &l : lines)
        text += l + eol;
    const std::string p = path(name);
    textfile::writeAll(p, text);
    return p;
}

bool load(const std::string &file, bool append)
{
    tLoadMerge merge(Vari.FileList);
    merge.begin(append);
    tReadRequest req;
    req.fileName = Vari.FileName = file;
    req.files = {file};
    req.nFilesOld = static_cast<std::uint8_t>(merge.nFilesOld);
    merge.beforeFile();
    runReader(openEntry(iRes2dInv), req);
    merge.takeReaderFile(file);
    merge.endReader();
    if (Vari.Status == 0 || Vari.Ndata == 0)
        return false;
    if (!MakeAll())
        return false;
    Vari.IndexList = -1;
    ListBoxChange(Vari.nFiles - 1);
    CalcBadPoints();
    return true;
}

} // namespace r2d
