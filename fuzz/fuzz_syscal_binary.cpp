// Syscal binary data files and sequences (ReadFile): each input is opened
// once as a sequence (".seq") and once as a data file (".000"), the short
// reading form (TypeDoc 768) included.
#include "FuzzSupport.h"
#include "import/Readers.h"

TOLVANE_FUZZ_HARNESS(syscal_binary)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    for (const auto &[index, name] : {std::pair{iSyscalSeq, "in.seq"}, std::pair{iSyscalData, "in.000"}}) {
        fuzz::BytePrompter p(data, size);
        fuzz::openAndCheck(index, fuzz::writeFile(name, bytes), p);
        fuzz::resetAll();
    }
    return 0;
}
