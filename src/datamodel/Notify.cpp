#include "datamodel/Notify.h"

namespace {
DataSetViews none;
DataSetViews *current = &none;
} // namespace

DataSetViews &views() { return *current; }

void setViews(DataSetViews *v) { current = v ? v : &none; }
