// Scala-48 data (ReadFile_d2d), opened as a load.
#include "FuzzSupport.h"
#include "import/Readers.h"

TOLVANE_FUZZ_HARNESS(scala_d2d) { return fuzz::runOneFile(id2d, "in.d2d", data, size); }
