// ABEM XML protocols (ReadFile_XMLABEM), opened as a load.
#include "FuzzSupport.h"
#include "import/Readers.h"

TOLVANE_FUZZ_HARNESS(abem_xml) { return fuzz::runOneFile(iProtocolABEM, "in.xml", data, size); }
