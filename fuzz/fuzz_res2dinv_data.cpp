// Res2dInv data files in all their forms (OpenRes2dInvFile), opened as a load.
#include "FuzzSupport.h"
#include "import/Readers.h"

TOLVANE_FUZZ_HARNESS(res2dinv_data) { return fuzz::runOneFile(iRes2dInv, "in.dat", data, size); }
