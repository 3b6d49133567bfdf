// Prosys text exports and Syscal-Pro exports with their Electre II
// sequence (ReadFile_TXTBIN). An input without a separator line is opened
// with the Syscal-Pro flag off; with one, the first file is the export, the
// second the sequence that the file choice offers, and the flag is on.
#include "FuzzSupport.h"
#include "import/Readers.h"

TOLVANE_FUZZ_HARNESS(prosys_text)
{
    const std::vector<std::string> files = fuzz::splitFiles(data, size);
    fuzz::BytePrompter p(data, size);
    const std::string exportFile = fuzz::writeFile("in.txt", files[0]);
    if (files.size() > 1)
        p.offered.push_back(fuzz::writeFile("seq.txt", files[1]));
    fuzz::openAndCheck(files.size() > 1 ? iDataSyscalPro : iDataProsys, exportFile, p);
    fuzz::resetAll();
    return 0;
}
