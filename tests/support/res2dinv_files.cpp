/*
 * Writes Res2dInv test files into a scratch folder and loads one through the program's load.
 */
#include "support/res2dinv_files.h"

#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "platform/TextFile.h"
#include "support/loads.h"

namespace r2d {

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
    // A load that reports success but leaves no readings in the data set still counts as false.
    return testload::files(iRes2dInv, {file}, append).loaded() && Vari.Ndata > 0;
}

} // namespace r2d
