/*
 * Carries out the edit commands on the global data set Vari: the Exchange menu's enabled states,
 * electrode exchanges and parity removals on quadripoles, folded-cable renumbering, pole-dipole
 * mirroring, marking and extraction of repeated readings, line deletion by counters, the x shift
 * and narrowing to one subset. Quadripole commands walk Vari.Quadro up to quadCount(), reading
 * commands walk Vari.Data from 1 to Ndata. Reading-based removals go through ReadingQuadripoles,
 * which ties each reading to its own quadripole by nDatai. Conversions of quadripoles end in
 * MakeAll. tEditUndo snapshots the loaded set before them, and tExtractScope swaps a subset's
 * readings in and puts them back in its destructor.
 */
#include "datamodel/Edits.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "datamodel/BadReadings.h"
#include "datamodel/Derive.h"

namespace {

// Quadripoles of the sequence, as the exchange commands walk them.
long quadCount()
{
    // Bounded by both the configured count and the table's last index, so a count larger than
    // Quadro cannot index past it; a negative value becomes 0 and the loops do not run.
    return std::max<long>(0, std::min<long>(Vari.Config.nQuadripole, Vari.Quadro.high()));
}

bool oneSequence() { return Vari.Status == 2 && Vari.nFiles == 1; }

// Spacing pair and datum of a reading as one key.
std::int64_t lineKey(const tData1 &r)
{
    // nABi goes into the high 32 bits and nPKi, cast to unsigned, into the low 32, so a negative
    // datum cannot spill into the spacing half; e.g. nABi 3, nPKi 7 gives (3 << 32) | 7.
    return (static_cast<std::int64_t>(r.nABi) << 32) ^ static_cast<std::uint32_t>(r.nPKi);
}

bool odd(long n) { return (n % 2) != 0; }

} // namespace

// ------------------------------------------------------------ the menu

std::vector<long> ReadingQuadripoles()
{
    const tVariState &v = Vari;
    // Only one load (nFiles equal to nLastFiles) with readings can be mapped.
    if (v.Status < 2 || v.nFiles < 1 || v.nFiles != v.nLastFiles || v.Ndata < 1)
        return {};
    // Quadro is the whole load's table (Config holds the active subset's count).
    const long nq = v.Quadro.high();
    // Each reading needs a different quadripole, so fewer quadripoles than readings cannot cover
    // them.
    if (nq < v.Ndata)
        return {};
    std::vector<long> q(static_cast<std::size_t>(v.Ndata));
    // Indexed 1..nq; a second reading naming the same quadripole empties the result.
    std::vector<std::uint8_t> taken(static_cast<std::size_t>(nq) + 1, 0);
    for (long i = 1; i <= v.Ndata; ++i) {
        const long n = v.Data[i].nDatai;
        if (n < 1 || n > nq || taken[static_cast<std::size_t>(n)])
            return {};
        taken[static_cast<std::size_t>(n)] = 1;
        q[static_cast<std::size_t>(i - 1)] = n;
    }
    return q;
}

bool QuadrosCoverReadings() { return !ReadingQuadripoles().empty(); }

bool PoleDipoleQuadripoles()
{
    return Vari.Status >= 2 && Vari.Status < 5 && Vari.nFiles == 1 && QuadrosCoverReadings();
}

tExchangeMenu ExchangeMenuState(bool listSelected)
{
    tExchangeMenu m;
    const std::uint8_t code = Vari.KeyArray;
    if (oneSequence()) {
        m.AandB = m.MandN = true;
        m.Removals = code == 4 || code == 5;
        m.FoldedCables = true;
        // Integer division: 48 electrodes give "Folded cables 2(24)".
        m.FoldedCaption = "Folded cables 2(" + std::to_string(Vari.Config.nElectrod / 2) + ")";
    }
    // The pole-dipole conversions: quadripoles of one subset (a sequence or
    // measured data that carry them), or "Amn2mnB" on the forward readings
    // of a program's file.
    if (PoleDipoleQuadripoles()) {
        m.Amn2mnB = code == 4 || code == 5;
        m.AMN2MNB = code == 4;
    }
    // A program's file has no quadripoles, so here "Amn2mnB" depends only on the first subset's
    // code 4.
    if (Vari.Status == 5 && Vari.nFiles == 1 && Vari.DataList[1].KeyArray1 == 4)
        m.Amn2mnB = true;
    if (Vari.Status == 2 && Vari.nFiles > 1 && !listSelected)
        m.Removals = true;
    // Every removal route, including the one set for a single sequence above, is turned off unless
    // each reading has its own quadripole.
    m.Removals = m.Removals && QuadrosCoverReadings();
    m.Mirror = Vari.Status >= 2;
    return m;
}

// ------------------------------------------------------------ exchanges

void ExchangeAB()
{
    for (long q = 1; q <= quadCount(); ++q) {
        tDispositif &d = Vari.Quadro[q];
        std::swap(d.eA, d.eB);
        // With a pole (one current electrode 0) the swap only moves the pole, and K keeps its
        // sign.
        if (d.eA != 0 && d.eB != 0)
            d.K = -d.K;
    }
}

void ExchangeMN()
{
    for (long q = 1; q <= quadCount(); ++q) {
        tDispositif &d = Vari.Quadro[q];
        std::swap(d.eM, d.eN);
        // Unlike ExchangeAB, K is negated even when M or N is 0.
        d.K = -d.K;
    }
}

// ------------------------------------------------------------ removals

std::vector<long> RemoveByParity(bool potential, bool oddItem)
{
    std::vector<long> changed;
    // Empty when the readings are not covered, and then nothing is toggled.
    const std::vector<long> quad = ReadingQuadripoles();
    for (long i = 1; i <= static_cast<long>(quad.size()); ++i) {
        const tDispositif &d = Vari.Quadro[quad[static_cast<std::size_t>(i - 1)]];
        long e = 0;
        if (potential) {
            if (d.eM != 0 && d.eN != 0)
                e = std::lround((d.eM + d.eN) / 2.0 - 0.3);
            else
                e = d.eM != 0 ? d.eM : d.eN;
        } else {
            e = d.eA != 0 ? d.eA : d.eB;
        }
        // A reading whose tested electrode is 0 is never touched.
        if (e == 0 || odd(e) != oddItem)
            continue;
        tData1 &r = Vari.Data[i];
        // A toggle, so running the same item again restores the readings it removed.
        r.er = toggleDelete(r.er);
        changed.push_back(i);
    }
    return changed;
}

// ------------------------------------------------------------ folded cables

long NewNumb1(long k, long n)
{
    if (k == 0)
        return 0;
    const long h = n / 2;
    // Cable positions go out on odd numbers and back on even ones: for n 8, k 1..4 give 1, 3, 5, 7
    // and k 5..8 give 8, 6, 4, 2.
    return k <= h ? 2 * k - 1 : n - 2 * (k - h - 1);
}

long GetNewNumb1(long p, long n)
{
    if (p == 0)
        return 0;
    // The inverse for n 8: p 8 gives 0 + 4 + 1 = 5, and p 2 gives 3 + 4 + 1 = 8.
    return odd(p) ? (p + 1) / 2 : (n - p) / 2 + n / 2 + 1;
}

std::optional<std::string> FoldedCablesRefusal()
{
    if (!oneSequence())
        return std::string("Folded cables need a sequence of one file.");
    const long n = Vari.Config.nElectrod;
    if (n < 2 || odd(n))
        return "Folded cables need an even number of electrodes (the sequence has " + std::to_string(n) + ").";
    // Renumbering reads El_All up to index n and writes Electrode up to n, so both must reach n.
    if (Vari.nEl_all < n || Vari.Electrode.high() < n)
        return std::string("Folded cables need a position for every electrode.");
    return std::nullopt;
}

bool FoldedCablesRenumber()
{
    // Checked again here, so renumbering alone cannot run on data the refusal rejects.
    if (FoldedCablesRefusal())
        return false;
    const long n = Vari.Config.nElectrod;
    for (long k = 1; k <= n; ++k)
        Vari.Electrode[k].x = Vari.El_All[NewNumb1(k, n)];
    auto cable = [n](std::int16_t &e) {
        // Pole entries (0) and numbers beyond n are kept as they are.
        if (e > 0 && e <= n)
            e = static_cast<std::int16_t>(GetNewNumb1(e, n));
    };
    for (long q = 1; q <= quadCount(); ++q) {
        tDispositif &d = Vari.Quadro[q];
        cable(d.eA);
        cable(d.eB);
        cable(d.eM);
        cable(d.eN);
    }
    return true;
}

// ------------------------------------------------------------ undo

tEditUndo::tEditUndo() : saved_(std::make_unique<tLoadedSet>(Vari.loaded())), multinodes_(KeyMultinodes) {}

tEditUndo::~tEditUndo() = default;

void tEditUndo::restore()
{
    // The snapshot is reset after the move, so only the first call restores.
    if (!saved_)
        return;
    // Replaces the whole loaded set and the multinode flag with the copies taken at construction.
    Vari.loaded() = std::move(*saved_);
    KeyMultinodes = multinodes_;
    saved_.reset();
}

// ------------------------------------------------------------ pole-dipole conversions

tAmn2mnBStep Amn2mnBStepFor()
{
    if (Vari.Status == 5) {
        // A program's file is converted as readings only with one subset of code 4 in both
        // KeyArray and its DataList entry.
        if (Vari.nFiles == 1 && Vari.KeyArray == 4 && Vari.DataList[1].KeyArray1 == 4)
            return tAmn2mnBStep::Readings;
        return tAmn2mnBStep::NotAmn;
    }
    if (Vari.Status >= 2 && quadCount() > 0)
        return tAmn2mnBStep::Sequence;
    return tAmn2mnBStep::NotAmn;
}

float MirrorX(float x)
{
    if (Vari.nEl_all < 1)
        return x;
    // Reflects about the middle of the first and last position: with El_All from 0 to 47, x 10
    // becomes 37.
    return Vari.El_All[Vari.nEl_all] - x + Vari.El_All[1];
}

bool Amn2mnBSequence()
{
    const long nEl = std::min<long>(Vari.Config.nElectrod, Vari.Electrode.high());
    // The electrode whose x is closest to the mirror of electrode e's.
    auto mirrored = [nEl](std::int16_t e) -> std::int16_t {
        if (e <= 0 || e > nEl)
            return e;
        const float x = MirrorX(Vari.Electrode[e].x);
        long best = 0;
        float bestD = 0;
        for (long k = 1; k <= nEl; ++k) {
            const float d = std::fabs(Vari.Electrode[k].x - x);
            // The strict comparison keeps the first of equally close electrodes; with no
            // electrodes the loop does not run and 0 is returned.
            if (best == 0 || d < bestD) {
                best = k;
                bestD = d;
            }
        }
        return static_cast<std::int16_t>(best);
    };
    for (long q = 1; q <= quadCount(); ++q) {
        tDispositif &d = Vari.Quadro[q];
        // The pole moves into A first, so eB is 0 afterwards and only A, M and N are mirrored.
        if (d.eA == 0) {
            d.eA = d.eB;
            d.eB = 0;
        }
        d.eA = mirrored(d.eA);
        d.eM = mirrored(d.eM);
        d.eN = mirrored(d.eN);
    }
    return MakeAll();
}

void Amn2mnBReadings()
{
    auto mirror = [](float &x) {
        if (!isAbsent(x))
            x = MirrorX(x);
    };
    for (long i = 1; i <= Vari.Ndata; ++i) {
        tData1 &r = Vari.Data[i];
        mirror(r.xA);
        mirror(r.xB);
        mirror(r.xM);
        mirror(r.xN);
        mirror(r.xi);
        // Readings of other codes keep their code.
        if (r.KeyArr1 == 4)
            r.KeyArr1 = 5;
    }
    Vari.KeyArray = 5;
    if (Vari.nFiles >= 1)
        Vari.DataList[1].KeyArray1 = 5;
}

bool AmnToMnb()
{
    const long n = Vari.Config.nElectrod;
    // For 48 electrodes, 1 becomes 48 and 10 becomes 39; 0 stays 0.
    auto reverse = [n](std::int16_t &e) {
        if (e > 0)
            e = static_cast<std::int16_t>(n - e + 1);
    };
    for (long q = 1; q <= quadCount(); ++q) {
        tDispositif &d = Vari.Quadro[q];
        if (d.eA == 0) {
            d.eA = d.eB;
            d.eB = 0;
        }
        reverse(d.eA);
        reverse(d.eM);
        reverse(d.eN);
    }
    return MakeAll();
}

// ------------------------------------------------------------ repeated readings

long RemoveDoubledPoints()
{
    if (Vari.Status < 3)
        return 0;
    long marked = 0;
    const long nf = Vari.nFiles;
    for (long j = 2; j <= nf; ++j) {
        const tDataList &dj = Vari.DataList[j];
        std::unordered_set<std::int64_t> later;
        for (long l = dj.nData1; l <= dj.NdataLst && l <= Vari.Ndata; ++l)
            if (!IsBadValue(l))
                later.insert(lineKey(Vari.Data[l]));
        if (later.empty())
            continue;
        for (long i = 1; i < j; ++i) {
            const tDataList &di = Vari.DataList[i];
            if (di.KeyArray1 != dj.KeyArray1)
                continue;
            for (long k = di.nData1; k <= di.NdataLst && k <= Vari.Ndata; ++k) {
                tData1 &r = Vari.Data[k];
                if (r.KeyArr1 == 8 || IsBadValue(k) || !later.count(lineKey(r)))
                    continue;
                // Set to erBad, not toggled, so running the command again leaves marked readings
                // marked.
                r.er = erBad;
                ++marked;
            }
        }
    }
    CalcBadPoints();
    return marked;
}

namespace {

bool hasRepeat(long r)
{
    const tDataList &d = Vari.DataList[r];
    std::unordered_set<std::int64_t> seen;
    for (long i = d.nData1; i <= d.NdataLst && i <= Vari.Ndata; ++i)
        if (!seen.insert(lineKey(Vari.Data[i])).second)
            return true;
    return false;
}

// Moves the entries of subsets from..nFiles one place up (from + 1 ..).
void shiftUp(long from)
{
    // Copies from the top down so no entry is overwritten before it is moved; it writes slot
    // nFiles + 1, which the caller keeps below nFilesMax.
    for (long s = Vari.nFiles; s >= from; --s) {
        Vari.ConfigList[s + 1] = Vari.ConfigList[s];
        Vari.SignList[s + 1] = Vari.SignList[s];
        Vari.DataList[s + 1] = Vari.DataList[s];
    }
}

// Moves the entries of subsets from + 1 .. nFiles + 1 one place down.
void shiftDown(long from)
{
    for (long s = from; s <= Vari.nFiles; ++s) {
        Vari.ConfigList[s] = Vari.ConfigList[s + 1];
        Vari.SignList[s] = Vari.SignList[s + 1];
        Vari.DataList[s] = Vari.DataList[s + 1];
    }
}

// Moves the later repeats of subset r's readings into a new subset r + 1;
// false (nothing changed) when it has none.
bool extractRepeats(long r)
{
    shiftUp(r + 1);
    tDataList &dr = Vari.DataList[r];
    tDataList &dn = Vari.DataList[r + 1];
    Vari.ConfigList[r + 1] = Vari.ConfigList[r];
    Vari.SignList[r + 1] = Vari.SignList[r];
    dn = dr;
    // The new subset starts empty (nData1 one past NdataLst); each move shrinks subset r at its
    // end and extends the new one down by one place.
    dn.nData1 = dr.NdataLst + 1;

    // Positions of the readings still in subset r, by spacing pair and datum.
    std::unordered_map<std::int64_t, std::set<long>> at;
    for (long i = dr.nData1; i <= dr.NdataLst; ++i)
        at[lineKey(Vari.Data[i])].insert(i);
    bool moved = false;
    for (long s = dr.nData1; s <= dr.NdataLst; ++s) {
        const std::int64_t key = lineKey(Vari.Data[s]);
        std::set<long> &same = at[key];
        // The first later position with the same key is a repeat of reading s.
        auto it = same.upper_bound(s);
        if (it == same.end())
            continue;
        const long k = *it;
        const long b = dr.NdataLst;
        same.erase(it);
        // The repeat is swapped with subset r's last reading, and the map follows the moved
        // reading. E.g. keys X, Y, X, Z: Z goes to 3, X to 4, subset r keeps 1..3 and the new
        // subset holds 4.
        if (k != b) {
            std::set<long> &last = at[lineKey(Vari.Data[b])];
            last.erase(b);
            last.insert(k);
            std::swap(Vari.Data[k], Vari.Data[b]);
        }
        --dr.NdataLst;
        --dn.nData1;
        moved = true;
    }
    if (!moved) {
        // Without repeats the opened slot is closed again, so the lists are as before.
        shiftDown(r + 1);
        return false;
    }
    return true;
}

} // namespace

tExtractPass ExtractDuplicationPass()
{
    tExtractPass pass;
    if (Vari.Status <= 2)
        return pass;
    // Going from the last subset down means that inserting at r + 1 shifts only subsets already
    // handled.
    for (long r = Vari.nFiles; r >= 1; --r) {
        if (Vari.DataList[r].KeyArray1 == 8)
            continue;
        if (Vari.nFiles >= nFilesMax) {
            // At the limit the pass stops only when this subset has repeats; subsets without
            // repeats need no new slot.
            if (hasRepeat(r)) {
                pass.Message = MsgSubsetsFull;
                break;
            }
            continue;
        }
        if (!extractRepeats(r))
            continue;
        ++Vari.nFiles;
        ++pass.Added;
        const std::size_t item = static_cast<std::size_t>(r);
        // FileList is 0-based, so subset r's item is index r - 1 and the new "R-" item goes just
        // after it; a shorter list gets no new item.
        const std::string label = item <= Vari.FileList.size() ? Vari.FileList[item - 1] : std::string();
        if (item <= Vari.FileList.size())
            Vari.FileList.insert(Vari.FileList.begin() + static_cast<std::ptrdiff_t>(item), "R-" + label);
    }
    return pass;
}

// ------------------------------------------------------------ line deletion

std::vector<long> DeleteLine(long nLine, bool KeyDelete)
{
    std::vector<long> changed;
    if (Vari.Status < 2)
        return changed;
    for (long i = 1; i <= Vari.Ndata; ++i) {
        tData1 &d = Vari.Data[i];
        if (d.nABi != nLine)
            continue;
        const bool bad = IsBadValue(i);
        if (KeyDelete) {
            // Readings already bad are not recorded, so restoring the line cannot revive readings
            // marked for another reason.
            if (bad)
                continue;
            d.er = toggleDelete(d.er);
            d.KeyLineDel = true;
            changed.push_back(i);
        } else if (d.KeyLineDel) {
            // The record is cleared for every recorded reading; only those still bad are toggled
            // back.
            d.KeyLineDel = false;
            if (!bad)
                continue;
            d.er = toggleDelete(d.er);
            changed.push_back(i);
        }
    }
    return changed;
}

namespace {

void append(std::vector<long> &to, const std::vector<long> &more) { to.insert(to.end(), more.begin(), more.end()); }

} // namespace

tLineCounter LastLinesChanging(long oldValue, long newValue)
{
    tLineCounter c;
    if (newValue < 0 || newValue > Vari.nAB)
        return c;
    c.Accepted = true;
    if (Vari.Ndata < 1 || newValue == oldValue)
        return c;
    for (long v = oldValue + 1; v <= newValue; ++v)
        append(c.Changed, DeleteLine(Vari.nAB - v + 1, true));
    for (long p = oldValue; p > newValue; --p)
        append(c.Changed, DeleteLine(Vari.nAB - p + 1, false));
    CalcBadPoints();
    return c;
}

tLineCounter FirstLinesChanging(long oldValue, long newValue, long lastLines)
{
    tLineCounter c;
    // The first-lines limit leaves room for the last lines, so the two counters never cover the
    // same line.
    if (newValue < 0 || newValue > Vari.nAB - lastLines)
        return c;
    c.Accepted = true;
    if (Vari.Ndata < 1 || newValue == oldValue)
        return c;
    for (long v = oldValue + 1; v <= newValue; ++v)
        append(c.Changed, DeleteLine(v, true));
    for (long p = oldValue; p > newValue; --p)
        append(c.Changed, DeleteLine(p, false));
    CalcBadPoints();
    return c;
}

// ------------------------------------------------------------ x shift

bool Res2dApplyShift()
{
    const float s = Vari.ShiftX;
    if (s == 0)
        return false;
    auto add = [s](float &x) {
        if (!isAbsent(x))
            x += s;
    };
    for (long i = 1; i <= Vari.Config.nElectrod && i <= Vari.Electrode.high(); ++i)
        add(Vari.Electrode[i].x);
    for (long i = 1; i <= Vari.nVES; ++i)
        add(Vari.Pk[i]);
    for (long i = 1; i <= Vari.nEl_all; ++i)
        add(Vari.El_All[i]);
    for (long i = 1; i <= Vari.nTopo; ++i)
        add(Vari.xTopo[i]);
    for (long n = 1; n <= Vari.Ndata; ++n) {
        tData1 &r = Vari.Data[n];
        add(r.xi);
        add(r.xA);
        add(r.xB);
        add(r.xM);
        add(r.xN);
    }
    // Cleared so the next export does not add the shift again.
    Vari.ShiftX = 0;
    return true;
}

// ------------------------------------------------------------ extract array

tExtractScope::tExtractScope(long k)
{
    // For a subset number out of range, nothing changes, active_ stays false and the destructor
    // does nothing.
    if (k < 1 || k > Vari.nFiles)
        return;
    // Applied to the whole data set before narrowing, so the shift stays applied after the
    // restore.
    shifted_ = Res2dApplyShift();
    // A copy, because DataList[1] is overwritten below and k may be 1.
    const tDataList d = Vari.DataList[k];
    const long first = std::max<long>(1, d.nData1);
    const long last = std::min<long>(Vari.Ndata, d.NdataLst);
    // The range is clamped to 1..Ndata, so a subset lying beyond the readings gives a count of 0.
    const long count = std::max<long>(0, last - first + 1);
    ndata_ = Vari.Ndata;
    nFiles_ = Vari.nFiles;
    keyArray_ = Vari.KeyArray;
    first_ = Vari.DataList[1];
    tData part;
    part.resize(count);
    for (long i = 0; i < count; ++i)
        part[i + 1] = Vari.Data[first + i];
    // The full reading array is moved out here and moved back by the destructor.
    saved_ = std::move(Vari.Data);
    Vari.Data = std::move(part);
    Vari.nFiles = 1;
    Vari.Ndata = count;
    Vari.KeyArray = d.KeyArray1;
    // Only entry 1 is rewritten, to cover readings 1..count with the subset's code; first_ keeps
    // its old value.
    Vari.DataList[1] = {1, static_cast<std::int32_t>(count), d.KeyArray1};
    active_ = true;
}

tExtractScope::~tExtractScope()
{
    if (!active_)
        return;
    // Only the fields saved above are put back; the applied x shift stays, and the bad readings
    // are recounted over the whole set.
    Vari.Data = std::move(saved_);
    Vari.Ndata = ndata_;
    Vari.nFiles = nFiles_;
    Vari.KeyArray = keyArray_;
    Vari.DataList[1] = first_;
    CalcBadPoints();
}
