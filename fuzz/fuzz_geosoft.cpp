// Geosoft IPDATA (ReadFile_Geosoft), opened as a load.
#include "FuzzSupport.h"
#include "import/Readers.h"

TOLVANE_FUZZ_HARNESS(geosoft) { return fuzz::runOneFile(iDataGeosoft, "in.dat", data, size); }
