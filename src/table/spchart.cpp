/*
 * Builds the SP chart's lines from the readings of the active array code and serves its clipboard
 * and point-editing actions. BuildSPlines sorts readings by spacing into tSPline objects, which
 * tSPline::add keeps ordered by x. groupsOf merges runs of equal x; SPCopyText averages them
 * across the shown lines and SPCopy1Text interpolates them at whole metres. tSPchart owns the
 * lines, their check marks and one picked point: Pick records it, Delete erases it from its line
 * only, and Undo puts the saved coordinates back through add and picks them again. A rebuild or
 * any change of check marks drops the pick and disables Delete and Undo.
 */
#include "table/spchart.h"

#include <algorithm>
#include <cmath>

#include "datamodel/Clip.h"
#include "datamodel/NumberFormat.h"
#include "datamodel/Vari.h"

namespace {

// Copied numbers carry one extra figure.
std::string figure1(float v) { return RealToStrFig(v, 1); }

// x and the first value of a group; sum / count is the group's mean, with the sum added up in
// double.
struct tSPgroup
{
    float x = 0, first = 0;
    double sum = 0;
    long count = 0;
};

// Consecutive points of exactly equal x as one group each.
std::vector<tSPgroup> groupsOf(const tSPline &line)
{
    std::vector<tSPgroup> g;
    for (const auto &p : line.pts) {
        // Lines are sorted by x, so all points of one x sit side by side and one pass finds every
        // group.
        if (!g.empty() && g.back().x == p.x) {
            g.back().sum += p.y;
            ++g.back().count;
        } else {
            g.push_back({p.x, p.y, p.y, 1});
        }
    }
    return g;
}

} // namespace

std::size_t tSPline::add(tSPpoint p)
{
    // upper_bound compares only x, so p lands after every point of equal x, and equal-x points
    // keep the order they were added in.
    auto at = std::upper_bound(pts.begin(), pts.end(), p, [](const tSPpoint &a, const tSPpoint &b) { return a.x < b.x; });
    return static_cast<std::size_t>(pts.insert(at, p) - pts.begin());
}

std::vector<tSPline> BuildSPlines()
{
    std::vector<tSPline> lines;
    // nAB is kept within the spacing list's bounds before it sizes the lines.
    const long nAB = std::clamp(Vari.nAB, 0L, tABf::high());
    for (long i = 1; i <= nAB; ++i) {
        tSPline l;
        if (Vari.KeyArray == 1)
            l.title = "AM=" + RealToStr(Vari.AB[i]);
        else
            l.title = "AB/2=" + RealToStr(Vari.AB[i]) + " MN=" + RealToStr(Vari.MN[i]);
        lines.push_back(std::move(l));
    }
    for (long k = 1; k <= Vari.Ndata; ++k) {
        const tData1 &d = Vari.Data[k];
        // Readings of another array code, or with a spacing number outside 1..nAB, stay out of
        // every line.
        if (d.KeyArr1 != Vari.KeyArray || d.nABi < 1 || d.nABi > nAB)
            continue;
        // Example: xM 10 and xN 12 put the reading at x 11 for any code but 1.
        const float x = d.KeyArr1 == 1 ? d.xM : (d.xM + d.xN) / 2;
        lines[static_cast<std::size_t>(d.nABi - 1)].add({x, d.SPdata});
    }
    return lines;
}

std::string SPCopyText(const std::vector<tSPline> &lines, const std::vector<bool> &shown, std::size_t sel)
{
    // .at throws for a sel beyond the lines.
    std::vector<tSPgroup> g = groupsOf(lines.at(sel));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // The selected line counts once, through its own groups; unchecked lines and lines without
        // a check-mark entry add nothing.
        if (k == sel || k >= shown.size() || !shown[k])
            continue;
        for (const auto &p : lines[k].pts)
            for (auto &gr : g)
                if (Equal(p.x, gr.x)) {
                    gr.sum += p.y;
                    ++gr.count;
                }
    }
    // Example: a group at x 5 with values 2 and 4, plus a 6 at x 5 on another shown line, writes
    // 5, 2 and the mean 4.
    std::string t = "X\tSP" + std::to_string(sel + 1) + "\tSP_mean" + Eol;
    for (const auto &gr : g)
        t += figure1(gr.x) + Tab + figure1(gr.first) + Tab +
             figure1(static_cast<float>(gr.sum / static_cast<double>(gr.count))) + Eol;
    return t;
}

std::optional<std::string> SPCopy1Text(const tSPline &line, std::size_t sel)
{
    std::string t = "X\tSP" + std::to_string(sel + 1) + Eol;
    std::vector<tSPgroup> g = groupsOf(line);
    if (g.empty())
        return t;
    // Output starts at the first whole number not below the first point, so a line whose points
    // all lie before it, such as one point at 0.5, writes only the heading.
    const double first = std::ceil(static_cast<double>(g.front().x));
    const double last = g.back().x;
    if (!std::isfinite(first) || !std::isfinite(last))
        return std::nullopt;
    // The span is checked before the loop, so an over-long span is refused before any text is
    // built.
    if (last - first + 1 > static_cast<double>(SPCopy1Max))
        return std::nullopt;
    std::size_t j = 0; // g[j].x <= pos <= g[j + 1].x
    for (double pos = first; pos <= last; pos += 1) {
        // j moves to the last group before pos, so pos lies after g[j] and at or before g[j + 1].
        while (j + 1 < g.size() && g[j + 1].x < pos)
            ++j;
        const tSPgroup &a = g[j];
        const double ya = a.sum / static_cast<double>(a.count);
        double v = ya;
        // After the last group's x only g[j]'s mean remains; otherwise the two group means are
        // joined linearly.
        if (j + 1 < g.size()) {
            const tSPgroup &b = g[j + 1];
            const double yb = b.sum / static_cast<double>(b.count);
            // Means 2 at x 0.5 and 6 at x 2.5 give 3 at x 1 and 5 at x 2. Group x values differ,
            // so the divisor is never zero.
            v = ya + (yb - ya) * (pos - a.x) / (static_cast<double>(b.x) - a.x);
        }
        t += std::to_string(static_cast<long long>(pos)) + Tab + figure1(static_cast<float>(v)) + Eol;
    }
    return t;
}

// ---------------------------------------------------------------- tSPchart

void tSPchart::Build()
{
    lines = BuildSPlines();
    // One check mark per line, all set.
    shown.assign(lines.size(), true);
    nDelSer = nDelData = -1;
    DeleteEnabled = UndoEnabled = false;
    Label1.clear();
}

void tSPchart::ChecksChanged()
{
    DeleteEnabled = UndoEnabled = false;
    nDelSer = nDelData = -1;
    Label1.clear();
}

void tSPchart::InvertChecks()
{
    shown.flip();
    ChecksChanged();
}

void tSPchart::Pick(int ln, int idx)
{
    // .at throws for indices outside the lines, before any field changes.
    const tSPpoint &p = lines.at(static_cast<std::size_t>(ln)).pts.at(static_cast<std::size_t>(idx));
    nDelSer = ln;
    nDelData = idx;
    // The point's coordinates are kept so Undo can restore it after it is erased.
    delX = p.x;
    DelY = p.y;
    Label1 = lines[static_cast<std::size_t>(ln)].title + ",  X=" + RealToStr(p.x);
    DeleteEnabled = true;
    UndoEnabled = false;
}

void tSPchart::PickNone()
{
    // The earlier pick and its Delete state stay as they were.
    Label1 = "Not found";
}

void tSPchart::Delete()
{
    if (!DeleteEnabled || nDelSer < 0 || static_cast<std::size_t>(nDelSer) >= lines.size())
        return;
    auto &pts = lines[static_cast<std::size_t>(nDelSer)].pts;
    if (nDelData < 0 || static_cast<std::size_t>(nDelData) >= pts.size())
        return;
    // nDelSer and nDelData stay set, so Undo still knows the line.
    pts.erase(pts.begin() + nDelData);
    DeleteEnabled = false;
    UndoEnabled = true;
    Label1.clear();
}

void tSPchart::Undo()
{
    if (!UndoEnabled || nDelSer < 0 || static_cast<std::size_t>(nDelSer) >= lines.size())
        return;
    // add puts the point back at its sorted place, which can be another index than before when
    // several points share its x; Pick then enables Delete again and disables Undo.
    const std::size_t at = lines[static_cast<std::size_t>(nDelSer)].add({delX, DelY});
    Pick(nDelSer, static_cast<int>(at));
}
