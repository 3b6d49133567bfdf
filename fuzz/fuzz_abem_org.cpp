// ABEM ORG/UP/DWN protocols (ReadFile_ORG), opened as a load.
#include "FuzzSupport.h"
#include "import/Readers.h"

TOLVANE_FUZZ_HARNESS(abem_org) { return fuzz::runOneFile(iSeqEra, "in.org", data, size); }
