#pragma once
// The IP decay chart's own state and texts: the shown reading's partial
// chargeabilities with their undo copy, dragging single values, the global
// chargeability over a range of windows written back into the reading, the
// exp+exp fit and the clipboard text. Window geometry from IPwindow/IPtimes.

#include <string>
#include <vector>

#include "datamodel/Vari.h"

// Start and end time of window i (centre -/+ half its width).
float WindowStartTime(long i);
float WindowEndTime(long i);

// Items of the "From" and "To" lists: "M" + i + ", " + start (end) time, i = 1..n.
std::vector<std::string> IPfromItems(long n);
std::vector<std::string> IPtoItems(long n);

// Time-weighted mean of M over windows f..t (the global chargeability of
// those values); 0 for a range that is empty or outside the windows.
float ChartGlobalChargeability(const tTimeArray &M, long f, long t);

// The window 1..n whose centre time is nearest to time (the first of equally
// near ones); 0 when n < 1.
long NearestWindow(float time, long n);

// Value range of the left axis: from the smaller of 0 and the smallest value
// to the largest value plus 10 % of the value range.
void DecayAxisRange(const tTimeArray &values, long n, double &lo, double &hi);

// Text under the fit: "A1=..; T1=..; A2=..; T2=..".
std::string ExpFitLabel(double Amp1, double T1, double Amp2, double T2);

// Clipboard text of "Copy": a tab and each column heading, a tab and each
// cell of the selected row, then "time<TAB>value" per window 1..n; CR LF
// line ends, numbers by RealToStr with one extra figure.
std::string IPchartCopyText(const std::vector<std::string> &headings, const std::vector<std::string> &cells,
                            const tTimeArray &times, const tTimeArray &values, long n);

// CalcIPtime(reading, f, t) for every reading (a reversed range is taken
// in order, so it is never empty).
void RecalculateGlobalChargeability(long f, long t);
// The same for readings first..last (within 1..Ndata).
void RecalculateGlobalChargeability(long f, long t, long first, long last);

// The shown reading of the decay chart.
struct tIPdecay
{
    tTimeArray IPdata{};     // the values shown (edited by dragging)
    tTimeArray SavedData{};  // as they were when the reading was shown
    tTimeArray IPtimeData{}; // centre times handed to the fit
    float SavedEta = 0;      // the reading's Eta_A when shown
    long DataIndex = 0;      // reading shown (1-based; 0 none)
    long nEdit = 0;          // window being dragged (0 none)
    bool KeyFirstMove = false;
    bool fModified = false;

    // Shows reading index (1..Ndata, RangeError otherwise): values and undo copy.
    void Load(long index);
    // Forgets the shown reading (a new data set was loaded).
    void Clear();
    // True while DataIndex names a reading of the data set.
    bool Valid() const;
    // Global chargeability of the shown values over windows f..t.
    float Global(long f, long t) const;
    // Sets window i's value and marks the reading modified.
    void SetValue(long i, float v);
    // When modified: the reading's IPtime := IPdata and its Eta_A := the
    // global chargeability over f..t. True when the reading was written.
    bool WriteBack(long f, long t);
    // Restores the values and Eta_A of the reading as they were when shown,
    // in the chart and in the reading; not modified afterwards. True when the
    // reading was written.
    bool Undo();
    // The two-exponential fit of the shown values, late part from window
    // n_st; false (nothing computed) without a valid reading.
    bool Fit(long n_st, double &Amp1, double &T1, double &Amp2, double &T2);
};
