/*
 * Sets the Modified mark with its signal, puts per-data-set view state back, and returns the
 * single notifier.
 */
#include "datamodel/Notify.h"

void DataSetViews::setModified(bool on)
{
    modified_ = on;
    emit modifiedChanged(on);
}

void DataSetViews::resetForNewData()
{
    SelectedReading = 0;
    Kmin = Kmax = 1;
    LevelCount = 0;
    ArrayViewReading = 0;
    // Written directly, so this reset emits no modifiedChanged.
    modified_ = false;
}

DataSetViews &views()
{
    // Made on the first call; every later call returns the same object.
    static DataSetViews notifier;
    return notifier;
}
