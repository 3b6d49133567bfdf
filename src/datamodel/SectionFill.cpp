/*
 * Turns the loaded data set in Vari into an ordered list of section specifications and builds the
 * grid of one of them. SectionPlan reads Vari once and takes the first case that applies: IP
 * windows, one section per subset, or one section per array code. CountArrays decides whether the
 * united case can apply at all. In the last two cases ipAfter appends a chargeability copy after
 * each resistivity section. BuildSection later turns a single spec into grids through
 * CreateOrvi_prof.
 */
#include "datamodel/SectionFill.h"

#include <algorithm>

#include "datamodel/Grid.h"
#include "datamodel/IPwindows.h"
#include "datamodel/Subsets.h"

namespace {

// The array code the subset was loaded with; CountArrays and the united grouping compare only this
// value.
int codeOf(long subset) { return Vari.DataList[subset].KeyArray1; }

// The chargeability section that follows a resistivity section.
tSectionSpec ipAfter(const tSectionSpec &r, const std::string &title, long subset, long ipWindow)
{
    // Copying the whole resistivity spec keeps its Topo, KeyArray, GridArray and GridItem, so the
    // chargeability section grids the same selection; the negative nfile is what marks it as
    // chargeability.
    tSectionSpec s = r;
    s.Title = title + "-IP";
    s.Kind = Ip;
    s.nfile = static_cast<int>(-subset);
    s.IPdata = true;
    s.IPwindow = ipWindow;
    return s;
}

} // namespace

int CountArrays(bool united)
{
    // Counts changes between neighbouring subsets, not distinct codes: codes 5,5,7,5 united give
    // 1+0+1+1 = 3.
    int n = 1;
    for (long i = 2; i <= Vari.nFiles; ++i)
        if (!united || codeOf(i) != codeOf(i - 1))
            ++n;
    return n;
}

std::string ConfigTitle(long subset)
{
    if (subset < 1 || subset > nFilesMax)
        return {};
    std::string t = Vari.ConfigList[subset].titre.str();
    // Titles shorter than 9 characters are taken whole.
    return t.substr(0, std::min<std::size_t>(t.size(), 9));
}

std::vector<tSectionSpec> SectionPlan(const tSectionFillInput &in)
{
    std::vector<tSectionSpec> out;
    const tVariState &v = Vari;
    if (v.Status < 3 || v.nFiles < 1)
        return out;
    // Subsets beyond nFilesMax are never planned.
    const long nFiles = std::min<long>(v.nFiles, nFilesMax);

    if (in.KeyIptimes) {
        // The decay chart's range within the windows the data carry.
        const long nT = std::clamp(v.nIPtimes, 0L, 100L);
        const long from = std::max(in.From, 1L);
        // With 20 windows, From 0 and To 0 give windows 1..20, and From 5 and To 30 give 5..20;
        // From above To plans nothing.
        const long to = in.To < 1 || in.To > nT ? nT : in.To;
        // An item outside 0..nFiles-1 becomes -1, so the grid covers every subset of KeyArray.
        const int item = in.ListItem >= 0 && in.ListItem < nFiles ? static_cast<int>(in.ListItem) : -1;
        for (long j = from; j <= to; ++j) {
            tSectionSpec s;
            s.Title = RealToStr(IPtimes[j]);
            s.Kind = IPtimeSect;
            s.nfile = 0;
            s.KeyArray = v.KeyArray;
            s.GridArray = v.KeyArray;
            s.GridItem = item;
            s.IPdata = true;
            s.IPwindow = j;
            out.push_back(s);
        }
        return out;
    }

    const bool timeSets = v.nTimeFiles > 0;
    if (CountArrays(in.United) == 1 || timeSets || !in.United) {
        for (long i = 1; i <= nFiles; ++i) {
            tSectionSpec s;
            const std::string name = GetName(i);
            if (timeSets) {
                // The time of the set the subset belongs to.
                const long nTime = std::max(v.nTime, 1L);
                // With nTime 4, subsets 1..4 belong to set 1 and subset 5 to set 2; a set beyond
                // 100 gets an empty time text.
                const long t = (i - 1) / nTime + 1;
                s.Title = name + " " + (t <= 100 ? RealToStr(v.Times[t]) : std::string());
                s.GridArray = -1;
            } else {
                s.Title = name + "-" + ConfigTitle(i);
                s.GridArray = codeOf(i);
            }
            s.GridItem = static_cast<int>(i - 1);
            s.Kind = Rok;
            s.nfile = static_cast<int>(i);
            s.Topo = in.KeyTopo;
            s.KeyArray = codeOf(i);
            out.push_back(s);
            if (v.KeyIP)
                out.push_back(ipAfter(s, name, i, in.IPWindow));
        }
        return out;
    }

    // United: one section per array code, over every subset of that code.
    for (long i = 1; i <= nFiles; ++i) {
        bool earlier = false;
        // Only the first subset of each code opens a section: codes 5,7,5 give sections for
        // subsets 1 and 2.
        for (long j = 1; j < i && !earlier; ++j)
            earlier = codeOf(j) == codeOf(i);
        if (earlier)
            continue;
        tSectionSpec s;
        s.Title = ConfigTitle(i);
        s.Kind = Rok;
        s.nfile = static_cast<int>(i);
        s.Topo = in.KeyTopo;
        s.KeyArray = codeOf(i);
        s.GridArray = codeOf(i);
        s.GridItem = -1;
        out.push_back(s);
        if (v.KeyIP)
            out.push_back(ipAfter(s, s.Title, i, in.IPWindow));
    }
    return out;
}

tDerivedSection BuildSection(const tSectionSpec &spec)
{
    tDerivedSection d;
    d.Prof = newProf();
    d.Raw = newProf();
    d.Kind = spec.Kind;
    // The spec's GridArray, GridItem, IPdata and IPwindow choose what is gridded; the two fresh
    // profiles and d's AB, MN, PK, nAB and nVES go to the builder with them.
    CreateOrvi_prof(*d.Prof, *d.Raw, spec.GridArray, spec.GridItem, d.AB, d.MN, d.PK, d.nAB, d.nVES, false,
                    spec.IPdata, spec.IPwindow, 0);
    return d;
}
