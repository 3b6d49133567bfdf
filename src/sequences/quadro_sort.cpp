#include "sequences/quadro_sort.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "datamodel/BadReadings.h"
#include "datamodel/Derive.h"
#include "platform/Prompter.h"
#include "platform/RangeError.h"
#include "sequences/electre_text_writer.h"

namespace {

// Midpoint of the potential dipole in electrode numbers, truncated.
inline int mid(const tDispositif &d) { return (d.eM + d.eN) / 2; }

inline bool sameCurrent(const tDispositif &x, const tDispositif &y) { return x.eA == y.eA && x.eB == y.eB; }

// The |A - B| rule: 1 when y's current dipole is longer (exchange), -1 when
// shorter (keep), 0 when of the same length.
inline int abLengthOrder(const tDispositif &x, const tDispositif &y)
{
    const int lx = std::abs(x.eA - x.eB), ly = std::abs(y.eA - y.eB);
    return ly > lx ? 1 : (ly < lx ? -1 : 0);
}

inline bool current(const tDispositif &x, const tDispositif &y, bool keyAB)
{
    if (sameCurrent(x, y))
        return mid(y) > mid(x);
    if (keyAB) {
        const int o = abLengthOrder(x, y);
        if (o != 0)
            return o > 0;
    }
    if (x.eA < x.eB)
        return y.eB < x.eB || (y.eB == x.eB && y.eA < x.eA);
    return y.eA < x.eA || (y.eA == x.eA && y.eB < x.eB);
}

inline bool currentRe(const tDispositif &x, const tDispositif &y, bool keyAB)
{
    if (sameCurrent(x, y))
        return mid(y) < mid(x);
    if (keyAB) {
        const int o = abLengthOrder(x, y);
        if (o != 0)
            return o > 0;
    }
    return y.eB > x.eB || (y.eB == x.eB && y.eA > x.eA);
}

inline bool forSwitcher(const tDispositif &x, const tDispositif &y)
{
    if (y.eA != x.eA)
        return y.eA < x.eA;
    if (y.eB != x.eB)
        return y.eB < x.eB;
    // Real midpoints, compared as the sums M + N (twice the midpoint), so
    // the comparison is exact.
    const int sx = x.eM + x.eN, sy = y.eM + y.eN;
    const bool bx = 2 * x.eB < sx, by = 2 * y.eB < sy; // B before the midpoint
    if (sx != sy) {
        if (bx && !by)
            return true;
        if (by && !bx)
            return false;
        return sy < sx;
    }
    const int mnx = std::abs(x.eM - x.eN), mny = std::abs(y.eM - y.eN);
    return bx ? mny < mnx : mny > mnx;
}

// The exchange sort over p[first..last]; the entry carried along a pass
// stays in a register.
template <class T, class Rule>
void exchangeSort(T *p, long first, long last, Rule rule)
{
    for (long i = first; i <= last; ++i) {
        const long end = last - (i - first) - 1; // last j of this pass
        if (end < first)
            break;
        bool exchanged = false;
        T carried = p[first];
        for (long j = first; j <= end; ++j) {
            const T next = p[j + 1];
            if (rule(carried, next)) {
                p[j] = next;
                exchanged = true;
            } else {
                p[j] = carried;
                carried = next;
            }
        }
        p[end + 1] = carried;
        if (!exchanged)
            break;
    }
}

// Each rule, given the orientation of x (A < B or not) for the first one,
// answers by the lexicographic order of a few electrode figures of y and
// x. The sort keeps those figures packed into keys beside the pointer, so
// that a pass runs over one contiguous array and one comparison of two
// numbers answers the rule exactly:
//  - CompareCurrent: x.A < x.B ? key1(y) < key1(x) : key2(y) < key2(x),
//    key1 = (AB length descending, B, A, midpoint descending), key2 the
//    same with A and B exchanged;
//  - CompareCurrentRe: key(y) < key(x), key = (AB length descending,
//    B descending, A descending, midpoint);
//  - CompareForSwitcher: (hi, lo)(y) < (hi, lo)(x), hi = (A, B),
//    lo = (B before the midpoint, M + N, MN length ascending when B is
//    before the midpoint, else descending).
// Without the AB lengths the length figure is 0 for all.
struct Item
{
    std::uint64_t k1, k2;
    const tDispositif *p;
    bool fwd; // x.A < x.B: CompareCurrent reads k1
};

inline std::uint64_t up16(int v) { return static_cast<std::uint64_t>(v + 32768) & 0xFFFFu; }
inline std::uint64_t down16(int v) { return 0xFFFFu - up16(v); }

Item itemFor(const tDispositif *p, tCompareRule rule, bool keyAB)
{
    const tDispositif &q = *p;
    Item it{0, 0, p, q.eA < q.eB};
    const std::uint64_t len = keyAB ? 0xFFFFu - static_cast<std::uint64_t>(std::abs(q.eA - q.eB)) : 0;
    if (rule == CompareCurrent) {
        it.k1 = len << 48 | up16(q.eB) << 32 | up16(q.eA) << 16 | down16(mid(q));
        it.k2 = len << 48 | up16(q.eA) << 32 | up16(q.eB) << 16 | down16(mid(q));
    } else if (rule == CompareCurrentRe) {
        it.k1 = it.k2 = len << 48 | down16(q.eB) << 32 | down16(q.eA) << 16 | up16(mid(q));
    } else {
        const int sum = q.eM + q.eN, mn = std::abs(q.eM - q.eN);
        const bool before = 2 * q.eB < sum;
        it.k1 = up16(q.eA) << 16 | up16(q.eB);
        it.k2 = static_cast<std::uint64_t>(before) << 40 | static_cast<std::uint64_t>(sum + 65536) << 16 |
                static_cast<std::uint64_t>(before ? mn : 0xFFFF - mn);
    }
    return it;
}

// Whether the rule is an order on these items: the reverse and switch-box
// rules always; CompareCurrent when every current dipole faces one way
// (then it reads the same key of x for every pair).
bool isOrder(const std::vector<Item> &items, tCompareRule rule)
{
    if (rule != CompareCurrent || items.empty())
        return true;
    const bool fwd = items.front().fwd;
    return std::all_of(items.begin(), items.end(), [fwd](const Item &it) { return it.fwd == fwd; });
}

std::vector<Item> itemsOf(const tDispositif *const *p, long first, long last, tCompareRule rule, bool keyAB)
{
    std::vector<Item> items;
    items.reserve(static_cast<std::size_t>(last - first + 1));
    for (long k = first; k <= last; ++k)
        items.push_back(itemFor(p[k], rule, keyAB));
    return items;
}

// Where the rule is an order (x and y exchanged exactly when y's key is
// below x's), the exchange sort ends in the one stable order by the key:
// a stable sort gives the same list in n log n. Otherwise (CompareCurrent
// over both orientations) the exchange sort itself.
template <class Less>
void sortItems(const tDispositif **p, long first, long last, tCompareRule rule, bool keyAB, Less less)
{
    std::vector<Item> items = itemsOf(p, first, last, rule, keyAB);
    if (isOrder(items, rule))
        std::stable_sort(items.begin(), items.end(), [&less](const Item &x, const Item &y) { return less(y, x); });
    else
        exchangeSort(items.data(), 0, static_cast<long>(items.size()) - 1, less);
    for (long k = first; k <= last; ++k)
        p[k] = items[static_cast<std::size_t>(k - first)].p;
}

} // namespace

bool CompareCurrent(const tDispositif &x, const tDispositif &y, bool keyABlengths)
{
    return current(x, y, keyABlengths);
}

bool CompareCurrentRe(const tDispositif &x, const tDispositif &y, bool keyABlengths)
{
    return currentRe(x, y, keyABlengths);
}

bool CompareForSwitcher(const tDispositif &x, const tDispositif &y, bool)
{
    return forSwitcher(x, y);
}

bool SortsAsOrder(long first, long last, tCompareRule rule, const tDataPointer &DataPointer)
{
    if (rule != CompareCurrent && rule != CompareCurrentRe && rule != CompareForSwitcher)
        return false;
    if (first > last)
        return true;
    const long high = static_cast<long>(DataPointer.size()) - 1;
    if (first < 1 || last > high)
        throw RangeError("Range check error (sort range " + std::to_string(first) + ".." + std::to_string(last) +
                         " outside 1.." + std::to_string(high) + ")");
    return isOrder(itemsOf(DataPointer.data(), first, last, rule, false), rule);
}

void Sorting(long first, long last, tCompareRule rule, bool keyABlengths, tDataPointer &DataPointer)
{
    if (first > last)
        return;
    const long high = static_cast<long>(DataPointer.size()) - 1;
    if (first < 1 || last > high)
        throw RangeError("Range check error (sort range " + std::to_string(first) + ".." + std::to_string(last) +
                         " outside 1.." + std::to_string(high) + ")");
    const tDispositif **p = DataPointer.data();
    if (rule == CompareCurrent)
        sortItems(p, first, last, rule, keyABlengths,
                  [](const Item &x, const Item &y) { return x.fwd ? y.k1 < x.k1 : y.k2 < x.k2; });
    else if (rule == CompareCurrentRe)
        sortItems(p, first, last, rule, keyABlengths, [](const Item &x, const Item &y) { return y.k1 < x.k1; });
    else if (rule == CompareForSwitcher)
        sortItems(p, first, last, rule, keyABlengths, [](const Item &x, const Item &y) {
            return y.k1 < x.k1 || (y.k1 == x.k1 && y.k2 < x.k2);
        });
    else
        exchangeSort(p, first, last, [rule, keyABlengths](const tDispositif *x, const tDispositif *y) {
            return rule(*x, *y, keyABlengths);
        });
}

// ------------------------------------------------------------ the sort

void tQuadroSort::takeCopy()
{
    const long n = std::min<long>(GetNumberQuadro(), static_cast<long>(Vari.Quadro.size()));
    nDataIni = static_cast<std::int32_t>(std::max<long>(n, 0));
    QuadroIni.assign(static_cast<std::size_t>(nDataIni) + 1, tDispositif{});
    for (long k = 1; k <= nDataIni; ++k)
        QuadroIni[static_cast<std::size_t>(k)] = Vari.Quadro[k];
    DataPointer.assign(static_cast<std::size_t>(nDataIni) + 1, nullptr);
    for (long k = 1; k <= nDataIni; ++k)
        DataPointer[static_cast<std::size_t>(k)] = &QuadroIni[static_cast<std::size_t>(k)];
}

void tQuadroSort::freeCopy()
{
    DataPointer.clear();
    DataPointer.shrink_to_fit();
    QuadroIni.clear();
    QuadroIni.shrink_to_fit();
    nDataIni = 0;
}

long tQuadroSort::numberAt(long k) const
{
    return static_cast<long>(DataPointer.at(static_cast<std::size_t>(k)) - QuadroIni.data());
}

std::vector<tDispositif> tQuadroSort::sortedQuadripoles() const
{
    std::vector<tDispositif> out;
    out.reserve(static_cast<std::size_t>(nDataIni));
    for (long k = 1; k <= nDataIni; ++k)
        out.push_back(*DataPointer[static_cast<std::size_t>(k)]);
    return out;
}

namespace {

// The readings of the last load: first and last index into Data, clamped
// to the readings there are.
std::pair<long, long> lastLoadReadings()
{
    const long F = firstOfLastLoad(), L = Vari.nFiles;
    if (L < 1 || F < 1 || F > L)
        return {1, 0};
    const long last = std::min<long>(Vari.DataList[L].NdataLst, std::min<long>(Vari.Ndata, static_cast<long>(Vari.Data.size())));
    return {std::max<long>(Vari.DataList[F].nData1, 1), last};
}

} // namespace

void tQuadroSort::sortSubsets()
{
    if (nDataIni < 1)
        return;
    if (Vari.KeySwitcher) {
        fCompCurrent = CompareForSwitcher;
        Sorting(1, nDataIni, fCompCurrent, key_ABlengths, DataPointer);
        return;
    }
    // Each subset of the last load gets the positions that follow the
    // previous one, holding the quadripoles of its readings in reading
    // order; quadripoles that no reading carries follow at the end.
    std::vector<bool> placed(static_cast<std::size_t>(nDataIni) + 1, false);
    tDataPointer order(static_cast<std::size_t>(nDataIni) + 1, nullptr);
    long pos = 1;
    const long readingsEnd = std::min<long>(Vari.Ndata, static_cast<long>(Vari.Data.size()));
    for (long t = firstOfLastLoad(); t >= 1 && t <= Vari.nFiles; ++t) {
        const tDataList &dl = Vari.DataList[t];
        const long start = pos;
        for (long n = std::max<long>(dl.nData1, 1); n <= std::min<long>(dl.NdataLst, readingsEnd); ++n) {
            const long q = Vari.Data[n].nDatai;
            if (q < 1 || q > nDataIni || placed[static_cast<std::size_t>(q)])
                continue;
            placed[static_cast<std::size_t>(q)] = true;
            order[static_cast<std::size_t>(pos++)] = &QuadroIni[static_cast<std::size_t>(q)];
        }
        if (pos == start)
            continue;
        const int c = dl.KeyArray1;
        const tDispositif &firstQ = *order[static_cast<std::size_t>(start)];
        if (c == 5 && key_MNB)
            fCompCurrent = CompareCurrentRe;
        else if (c == 6 || c == 7)
            fCompCurrent = firstQ.eA > firstQ.eM ? CompareCurrentRe : CompareCurrent;
        else
            fCompCurrent = CompareCurrent;
        Sorting(start, pos - 1, fCompCurrent, key_ABlengths, order);
    }
    for (long q = 1; q <= nDataIni; ++q)
        if (!placed[static_cast<std::size_t>(q)])
            order[static_cast<std::size_t>(pos++)] = &QuadroIni[static_cast<std::size_t>(q)];
    DataPointer = std::move(order);
}

void tQuadroSort::commitToDataSet()
{
    // Quadro takes the sorted order; the readings of the last load follow
    // their quadripoles to the new numbers.
    std::vector<std::int32_t> newNumber(static_cast<std::size_t>(nDataIni) + 1, 0);
    for (long k = 1; k <= nDataIni; ++k) {
        Vari.Quadro[k] = *DataPointer[static_cast<std::size_t>(k)];
        newNumber[static_cast<std::size_t>(numberAt(k))] = static_cast<std::int32_t>(k);
    }
    const auto [first, last] = lastLoadReadings();
    for (long n = first; n <= last; ++n) {
        std::int32_t &q = Vari.Data[n].nDatai;
        if (q >= 1 && q <= nDataIni)
            q = newNumber[static_cast<std::size_t>(q)];
    }
}

tQuadroListScope::tQuadroListScope(tQuadro &&list) : count_(Vari.Config.nQuadripole)
{
    const long n = static_cast<long>(list.size());
    Vari.Config.nQuadripole = checkedCast<std::int32_t>(n);
    std::swap(Vari.Quadro, list);
    kept_ = std::move(list);
}

tQuadroListScope::~tQuadroListScope()
{
    std::swap(Vari.Quadro, kept_);
    Vari.Config.nQuadripole = count_;
}

tSeqWriteResult tQuadroSort::writeSorted()
{
    // The reading of each quadripole of the last load; only quadripoles of
    // good readings are written.
    std::vector<long> readingOf(static_cast<std::size_t>(nDataIni) + 1, 0);
    const auto [first, last] = lastLoadReadings();
    for (long n = first; n <= last; ++n) {
        const long q = Vari.Data[n].nDatai;
        if (q >= 1 && q <= nDataIni && readingOf[static_cast<std::size_t>(q)] == 0)
            readingOf[static_cast<std::size_t>(q)] = n;
    }
    std::vector<tDispositif> kept;
    kept.reserve(static_cast<std::size_t>(nDataIni));
    for (long k = 1; k <= nDataIni; ++k) {
        const long n = readingOf[static_cast<std::size_t>(numberAt(k))];
        if (n != 0 && !IsBadValue(n))
            kept.push_back(*DataPointer[static_cast<std::size_t>(k)]);
    }
    if (kept.empty()) {
        prompter().message("No quadripoles with good readings to save.", Prompter::Warning);
        return {};
    }
    tQuadro list(static_cast<long>(kept.size()));
    for (std::size_t i = 0; i < kept.size(); ++i)
        list[static_cast<long>(i) + 1] = kept[i];
    tQuadroListScope scope(std::move(list));
    return aElecreIIExecute(tSeqSender::Code);
}

tSortResult tQuadroSort::Sort()
{
    tSortResult r;
    if (Vari.Status != 2)
        return r;
    if (Vari.nFiles > Vari.nLastFiles)
        selectLastSubset();
    sortSubsets();
    r.Sorted = true;
    if (Vari.KeySwitcher2) {
        commitToDataSet();
        return r;
    }
    r.Write = writeSorted();
    return r;
}
