#pragma once
// The refresh calls that data-set operations make into the windows. The
// core calls these through one installed observer, so it builds and is
// tested without windows; the main window installs the real one.
class DataSetViews
{
public:
    virtual ~DataSetViews() = default;
    virtual void headerRefresh() {}       // main window: refresh the header panel
    virtual void badCountChanged() {}     // main window: bad-reading count changed
    virtual void activeSubsetChanged() {} // main window: another subset is active
    virtual void arrayViewResize() {}     // array-configuration view: rebuild and redraw
    virtual void tableShow() {}           // table window: refill its grids
};

// The observer in use (a do-nothing one until the GUI installs its own).
DataSetViews &views();
void setViews(DataSetViews *v);
