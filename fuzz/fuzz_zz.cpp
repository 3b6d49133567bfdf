// ZZ files (ReadFile_ZZ), opened as a load.
#include "FuzzSupport.h"
#include "import/Readers.h"

TOLVANE_FUZZ_HARNESS(zz) { return fuzz::runOneFile(iZZres, "in.inp", data, size); }
