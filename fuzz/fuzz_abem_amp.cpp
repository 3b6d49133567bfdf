// ABEM AMP data (ReadFile_AMP), opened as a load.
#include "FuzzSupport.h"
#include "import/Readers.h"

TOLVANE_FUZZ_HARNESS(abem_amp) { return fuzz::runOneFile(iDataEra, "in.amp", data, size); }
