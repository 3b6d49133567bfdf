// Electre II text sequences (ReadFile_TXTSEQ), opened as a load.
#include "FuzzSupport.h"
#include "import/Readers.h"

TOLVANE_FUZZ_HARNESS(electre_text) { return fuzz::runOneFile(iSeqElectreII, "in.txt", data, size); }
