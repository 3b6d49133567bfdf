#include "export/borehole_table.h"

std::string BoreholeTableText() { return {}; }
long SaveBoreholeTable(const std::string &) { return 0; }
std::string BoreholeTableName(const std::string &) { return {}; }
