#pragma once
// The data set's notifier and the state that several windows share.
//
// Operations on the data set (core and windows alike) announce what changed
// by emitting one of the signals below on views(); each window connects the
// signals it follows when it is created, so a window made later than the
// notifier, or never made at all, needs nothing from the others. The core
// builds and is tested without windows: nobody listens then.
//
// The shared state lives here (not in a window's widgets) so that no window
// reads or writes another window's controls.
//
// Between windows: the table asks the array view by readingPickRequested,
// electrodePickRequested and arrayViewDeleteRequested; the view answers by
// readingPicked, readingChanged (its row, its status panels),
// qualityMarksChanged (the table's charts) and wheelStep. The table drives
// the IP decay chart by decayChartRequested and decayReadingRequested; the
// chart answers by readingChanged, globalChargeabilityRecalculated and
// decayChartClosed, and asks the view for room by arrayViewFrameRequested.
// The table's "Show IP times sections" emits ipTimesSectionsRequested, which
// the IP time sections window follows by asking sectionsFillRequested of the
// main window's section commands. Windows ask the main window by
// ipViewToggleRequested, sectionModeRequested, subsetChosen and
// programCaption. A command that needs a window that may be missing is
// enabled only while followed(signal) holds.
//
// The "Modified" mark is cleared only by a writer that wrote the data and by
// a load that replaces them; a header refresh shows it as it stands.
// resetForNewData() runs at every load end. A window finds another top-level
// window only by its object name (the window list's name), for placement; no
// window writes another window's widgets, and the main window is reached only
// through ui/MainLink.h.

#include <QMetaMethod>
#include <QObject>
#include <QRect>
#include <QString>

#include <array>
#include <string>
#include <utility>
#include <vector>

// Rows of the electrode grid: heading row first, then number, x and altitude.
using tElectrodeRows = std::vector<std::array<std::string, 3>>;

class DataSetViews : public QObject
{
    Q_OBJECT

public:
    DataSetViews() = default;

    // ---------------------------------------------------- shared state
    // The "Modified" mark of the loaded data (header edits, deletions).
    bool Modified() const { return modified_; }
    void setModified(bool on);
    // The reading selected in the table and the array view (1-based, 0 none).
    long SelectedReading = 0;
    // The IP window range the user chose in the IP decay chart (1-based
    // From and To); {0, 0} while the chart has not chosen any, which means
    // every window.
    std::pair<long, long> IPWindowRange{0, 0};
    // The IP window shown by the table window's IP window bar (0: the
    // global chargeability).
    long IPWindow = 0;
    // The first window of the late exponential that the IP decay chart fits
    // (its bar "Late exponent calculation time"), which the sections of the
    // fit take too; 1 while there is no chart.
    int IPLateStart = 1;
    // The count of the header's "last lines" deletion counter.
    int DeleteLastLines = 0;
    // The array view's colour map is on ("Map On/Off").
    bool MapOn = true;
    // The array view's colour-range factors and the range of its levels
    // (valid when LevelCount >= 1).
    float Kmin = 1, Kmax = 1;
    float LevelLow = 0, LevelHigh = 0;
    long LevelCount = 0;
    // The main window's chosen list item (0-based; -1 when none is chosen,
    // which shows all readings).
    long ListItem = -1;
    // The array view: shown on the screen, and the reading it has picked
    // (1-based, 0 none).
    bool ArrayViewShown = false;
    long ArrayViewReading = 0;
    // The open dialog's file name (the file loaded last).
    std::string OpenFileName;

    // Puts the state that belongs to one data set back to its start (after
    // every load, failed or not): no selection, not modified, factors 1.
    void resetForNewData();

    // Whether some window follows the signal (a window that may be missing).
    template <class Signal>
    bool followed(Signal signal) const
    {
        return isSignalConnected(QMetaMethod::fromSignal(signal));
    }

signals:
    void headerRefresh();        // main window: header panel of the active subset
    void badCountChanged();      // the bad-reading count changed (header label, view marks)
    void activeSubsetChanged();  // another subset is active (views drop their pick)
    void arrayViewResize();      // array view: rebuild its picture, keeping its pick
    void arrayViewReset();       // array view: full reset (rebuild, no pick, panels empty)
    void arrayViewRepaint();     // array view: repaint as it is
    void arrayViewClearSelection(); // array view: no picked reading
    void tableShow();            // table window: refill its grids
    void tableFirstPageRequested(); // table window: its first page (the readings) shown
    void readingChanged(long n); // reading n's values or marks changed (its table row)
    // The data set was replaced: every load ends with it, failed or not
    // (a failed load leaves the data set empty), after the main window has
    // done its part; every window then shows the data set as it now is.
    void dataSetReplaced();
    void modifiedChanged(bool on);
    void selectedReadingChanged(long n);
    // A reading picked in the table (the array view marks it) and an
    // electrode picked in the electrode grid (position x).
    void readingPickRequested(long n);
    void electrodePickRequested(float x);
    // The array view picked reading n (the table shows its row).
    void readingPicked(long n);
    // Electrode grid rows made by the main window; chartShown: Status >= 2.
    void electrodeGridChanged(const tElectrodeRows &rows, bool chartShown);
    void electrodeSelected(long n);     // electrode row n picked in the array view
    void ipModeChanged();               // "Res/IP": resistivity or chargeability shown
    void optionsChanged();              // options or limits changed (settings read)
    void coloursCommand(int tag);       // "Contours": 1 "11 colors", 2 increase, 3 decrease, 4 pale
    void sectionsRedraw();              // "Redraw": the sections windows refresh
    void inversionModelLoaded();        // an inversion model was read (its depths are listed)
    void qualityMarksChanged();         // delete marks toggled in a view (charts follow)
    void wheelStep(int dir);            // the array view's wheel: next (+1) / previous (-1) row
    void arrayViewDeleteRequested();    // the array view toggles the delete mark of its pick
    void electrodeDeleteRequested();    // the table deletes (restores) its selected electrodes
    void ipViewToggleRequested();       // "Res/IP" is run (the main window's IP view)
    void subsetChosen(long item);       // list item becomes the chosen one (main window's list)
    void programCaption(const QString &text); // the main window's caption
    void sectionModeRequested(int mode);      // the "Section mode" group chooses mode 0..8
    // The IP decay chart: shown (true) or hidden; reading n shown (0 redraws
    // the one shown); closed by the user; all readings recomputed over the
    // windows from..to.
    void decayChartRequested(bool on);
    void arrayViewFrameRequested(const QRect &frame); // the array view moves its frame there
    void decayReadingRequested(long n);
    void decayChartClosed();
    void globalChargeabilityRecalculated(int from, int to);
    // The table window's "Show IP times sections": the IP time sections
    // window is filled and shown (true) or emptied and hidden (false).
    void ipTimesSectionsRequested(bool on);
    // The IP time sections window was emptied (the table unchecks its command).
    void ipTimesSectionsClosed();
    // A sections window asks to be filled with the sections of the loaded
    // subsets (the main window's ShowSections: modal, with topography, one
    // section per IP window). Nobody follows it until the main window's
    // section commands exist; until then the commands that need it stay
    // disabled.
    void sectionsFillRequested(QObject *window, bool modal, bool topo, bool ipTimes);
    // The table window's "Filtering IP time data": the multi-time IP filter
    // opens for list item k (0-based) titled name, with the grid already
    // built into Vari.ProfTMP/ProfTmp_2 (lists ABtmp, MNtmp, PkTMP, nABTMP,
    // nVESTMP, reading-number map Vari.DataNumb); trackY: the window-height
    // bar is shown (not for gradient data with "Gradient2").
    void multiIPfilterRequested(const std::string &name, long k, bool trackY);
    // The IP decay chart recomputes the global chargeability of readings
    // first..last (the ones whose window values changed) over its chosen
    // windows and redraws, as "Update IP" does for every reading.
    void decayRecalculationRequested(long first, long last);
    // The data now carries this file name (no file is written): the open
    // dialog's file name and the main window's "Input file" show it.
    void openFileNameChanged(const std::string &name);

private:
    bool modified_ = false;
};

// The one notifier of the program.
DataSetViews &views();
