// ABEM TXT exports (ReadFile_TXTABEM), opened as a load.
#include "FuzzSupport.h"
#include "import/Readers.h"

TOLVANE_FUZZ_HARNESS(abem_txt) { return fuzz::runOneFile(iDataABEM, "in.txt", data, size); }
