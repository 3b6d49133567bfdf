// SensInv2D sets (OpenSens2dInvFile): the input holds the value file, the
// electrode file (".gem") and the configuration file (".sen") split at the
// separator line; each input is opened as each of the three kinds of value
// file (".ui", ".ars", ".imp").
#include "FuzzSupport.h"
#include "import/Readers.h"

TOLVANE_FUZZ_HARNESS(sens2dinv)
{
    const std::vector<std::string> files = fuzz::splitFiles(data, size);
    auto part = [&](std::size_t i) { return i < files.size() ? files[i] : std::string(); };
    for (const char *ext : {".ui", ".ars", ".imp"}) {
        fuzz::BytePrompter p(data, size);
        const std::string values = fuzz::writeFile(std::string("set") + ext, part(0));
        fuzz::writeFile("set.gem", part(1));
        fuzz::writeFile("set.sen", part(2));
        fuzz::openAndCheck(iSens2DInv, values, p);
        fuzz::resetAll();
    }
    return 0;
}
