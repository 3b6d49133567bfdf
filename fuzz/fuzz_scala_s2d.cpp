// Scala-48 protocols (ReadFile_s2d), opened as a load.
#include "FuzzSupport.h"
#include "import/Readers.h"

TOLVANE_FUZZ_HARNESS(scala_s2d) { return fuzz::runOneFile(is2d, "in.s2d", data, size); }
