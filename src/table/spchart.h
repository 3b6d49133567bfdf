#pragma once
// The SP chart's own state and texts: one self-potential profile line per
// spacing pair of the active array code, picking and removing single points
// from the picture (the data set is not changed) with undo, and the two
// clipboard texts of a line.

#include <optional>
#include <string>
#include <vector>

struct tSPpoint
{
    float x = 0, y = 0;
};

struct tSPline
{
    std::string title;
    std::vector<tSPpoint> pts; // sorted by x; equal x in the order added
    // Adds p after every point whose x is not greater; returns its index.
    std::size_t add(tSPpoint p);
};

// One line per spacing pair 1..nAB: titled "AM=" + AB (array code 1) or
// "AB/2=" + AB + " MN=" + MN; every reading of the active code adds
// (xM, SPdata) for code 1, ((xM + xN) / 2, SPdata) otherwise, to its line.
std::vector<tSPline> BuildSPlines();

// "Copy" of line sel (0-based): groups of points of exactly equal x, each
// with its x, its first value and the mean of its values together with the
// points within 0.001 of that x on every other shown line.
std::string SPCopyText(const std::vector<tSPline> &lines, const std::vector<bool> &shown, std::size_t sel);

// The most points "Copy1" writes.
inline constexpr long SPCopy1Max = 200000;

// "Copy1" of line sel: the line resampled at whole metres from the first
// whole metre at or after its first point to its last point, points of equal
// x taken as their mean. nullopt when that needs more than SPCopy1Max points.
std::optional<std::string> SPCopy1Text(const tSPline &line, std::size_t sel);

// The chart's lines, their check marks and the picked / removed point.
struct tSPchart
{
    std::vector<tSPline> lines;
    std::vector<bool> shown;
    int nDelSer = -1;     // line of the picked point (0-based; -1 none)
    int nDelData = -1;    // its index in the line
    float delX = 0, DelY = 0;
    bool DeleteEnabled = false, UndoEnabled = false;
    std::string Label1;

    // Lines of the data set, all shown, nothing picked.
    void Build();
    // A check-list click: nothing picked, label cleared.
    void ChecksChanged();
    // Inverts every check mark (double click).
    void InvertChecks();
    // Remembers point idx of line ln (label: title + ",  X=" + x).
    void Pick(int ln, int idx);
    // A click that matched no point.
    void PickNone();
    // Removes the picked point from its line.
    void Delete();
    // Puts the removed point back and picks it again.
    void Undo();
};
