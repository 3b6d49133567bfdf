#include "datamodel/Derive.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "datamodel/ArrayType.h"
#include "datamodel/Messages.h"
#include "datamodel/Notify.h"
#include "datamodel/NumberFormat.h"
#include "platform/Prompter.h"

bool KeyMultinodes = false;

namespace {

const std::string CRLF = "\r\n";

// Extends the Equal tolerance a little so the binary search never starts
// past an entry that Equal accepts; Equal itself decides.
constexpr double searchSlack = 0.0011;

// Position (0-based) where x would be inserted to keep sorted[0..n-1]
// ascending: after the last entry smaller than x.
long insertPos(const float *sorted, long n, float x)
{
    return static_cast<long>(std::lower_bound(sorted, sorted + n, x) - sorted);
}

template <class A>
void insertAt(A &arr, long lo, long n, long pos0, float v)
{
    // arr holds n entries at lo..lo+n-1; v goes to lo+pos0.
    float *b = arr.data() + (lo - arr.low());
    std::memmove(b + pos0 + 1, b + pos0, static_cast<std::size_t>(n - pos0) * sizeof(float));
    b[pos0] = v;
}

const char *tableText(const char *const table[], int code)
{
    return code >= 1 && code <= nArraysMax ? table[code] : "";
}

// Exact-bits map (64-bit key -> 32-bit value), open addressing. It
// remembers values already found in a table so that repeated positions
// skip the Equal search.
class BitsMap
{
public:
    explicit BitsMap(std::size_t expected = 64)
    {
        std::size_t cap = 64;
        while (cap < 2 * expected)
            cap *= 2;
        init(cap);
    }
    bool find(std::uint64_t key, std::int32_t &v) const
    {
        for (std::size_t i = slot(key);; i = (i + 1) & mask_) {
            if (!used_[i])
                return false;
            if (keys_[i] == key) {
                v = vals_[i];
                return true;
            }
        }
    }
    bool contains(std::uint64_t key) const
    {
        std::int32_t v;
        return find(key, v);
    }
    // Adds the key with value v when it is not there yet: true when added.
    bool add(std::uint64_t key, std::int32_t v)
    {
        bool added = false;
        place(key, v, added);
        return added;
    }
    // Adds the key with value v, or gives a key already there the value v.
    void insert(std::uint64_t key, std::int32_t v)
    {
        bool added = false;
        place(key, v, added) = v;
    }

private:
    // The value slot of the key; a key not there yet is added with value v.
    std::int32_t &place(std::uint64_t key, std::int32_t v, bool &added)
    {
        if (2 * (count_ + 1) > keys_.size())
            grow();
        for (std::size_t i = slot(key);; i = (i + 1) & mask_) {
            if (!used_[i]) {
                used_[i] = 1;
                keys_[i] = key;
                vals_[i] = v;
                ++count_;
                added = true;
                return vals_[i];
            }
            if (keys_[i] == key)
                return vals_[i];
        }
    }
    void init(std::size_t cap)
    {
        keys_.assign(cap, 0);
        vals_.assign(cap, 0);
        used_.assign(cap, 0);
        mask_ = cap - 1;
        count_ = 0;
        shift_ = 64;
        while (cap > 1) {
            cap /= 2;
            --shift_;
        }
    }
    // The top bits of the product: they depend on every bit of the key, so
    // keys that differ only in their upper half (a pair of floats whose
    // second member repeats) spread as well as any.
    std::size_t slot(std::uint64_t key) const
    {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void grow()
    {
        std::vector<std::uint64_t> k = std::move(keys_);
        std::vector<std::int32_t> v = std::move(vals_);
        std::vector<std::uint8_t> u = std::move(used_);
        init(k.size() * 2);
        for (std::size_t i = 0; i < k.size(); ++i)
            if (u[i])
                insert(k[i], v[i]);
    }
    std::vector<std::uint64_t> keys_;
    std::vector<std::int32_t> vals_;
    std::vector<std::uint8_t> used_;
    std::size_t mask_ = 0, count_ = 0;
    int shift_ = 64;
};

// The bits of x in a register (x + 0 is x, except that -0 becomes +0:
// both are one value).
std::uint64_t bitsOf(float x) { return std::bit_cast<std::uint32_t>(x + 0.0f); }

std::uint64_t bitsOf(float a, float b) { return (bitsOf(a) << 32) | bitsOf(b); }

// The last key met in each of 256 slots. Electrode positions come back
// reading after reading: a key met before is told without searching a map.
class RecentKeys
{
public:
    RecentKeys() { std::fill(std::begin(keys_), std::end(keys_), ~std::uint64_t(0)); } // no key: bits of a single
    // True when the key is in its slot; else it takes the slot.
    bool met(std::uint64_t key)
    {
        std::uint64_t &k = keys_[(key * 0x9E3779B97F4A7C15ull) >> 56];
        if (k == key)
            return true;
        k = key;
        return false;
    }

private:
    std::uint64_t keys_[256];
};

} // namespace

long FirstEqual(const float *sorted, long n, float x)
{
    if (n <= 0)
        return 0;
    const double xd = x;
    const float *e = sorted + n;
    const float *p = std::lower_bound(sorted, e, xd - searchSlack,
                                      [](float v, double t) { return static_cast<double>(v) < t; });
    for (; p != e && static_cast<double>(*p) <= xd + searchSlack; ++p)
        if (Equal(*p, x))
            return static_cast<long>(p - sorted) + 1;
    return 0;
}

void clearDataSet()
{
    Vari.Ndata = 0;
    Vari.Status = 0;
    Vari.nFiles = 0;
    Vari.nLastFiles = 0;
    Vari.nVES = 0;
    Vari.nAB = 0;
    Vari.nOverlap = 0;
    Vari.nEl_all = 0;
    Vari.nTopo = 0;
    Vari.NBadData = 0;
    Vari.nDouble = 0;
    Vari.Data.clear();
    Vari.Quadro.clear();
    Vari.viePP.clear();
    Vari.DataList.fill(tDataList());
    Vari.ConfigList.fill(tConfig());
    Vari.SignList.fill(tSign());
    Vari.FileList.clear();
    Vari.AltiText.clear();
    Vari.IndexList = -1;
    ArraysSet.reset();
    forgetBadGeometry();
}

// ------------------------------------------------------------ derivation

namespace {

// Spacing-pair table AB/MN with a sorted side index for the Equal look-ups.
struct PairIndex
{
    struct Entry { float ab, mn; long idx; };
    std::vector<Entry> byAB; // ascending ab

    void clear() { byAB.clear(); }
    void add(float ab, float mn, long idx)
    {
        auto it = std::lower_bound(byAB.begin(), byAB.end(), ab,
                                   [](const Entry &e, float v) { return e.ab < v; });
        byAB.insert(it, Entry{ab, mn, idx});
    }
    bool contains(float R, float W) const
    {
        const double rd = R;
        auto it = std::lower_bound(byAB.begin(), byAB.end(), rd - searchSlack,
                                   [](const Entry &e, double t) { return static_cast<double>(e.ab) < t; });
        for (; it != byAB.end() && static_cast<double>(it->ab) <= rd + searchSlack; ++it)
            if (Equal(it->ab, R) && Equal(it->mn, W))
                return true;
        return false;
    }
    // Smallest table index with Equal(AB, R) and Equal(MN, W); 0 when none.
    long find(float R, float W) const
    {
        const double rd = R;
        auto it = std::lower_bound(byAB.begin(), byAB.end(), rd - searchSlack,
                                   [](const Entry &e, double t) { return static_cast<double>(e.ab) < t; });
        long best = 0;
        for (; it != byAB.end() && static_cast<double>(it->ab) <= rd + searchSlack; ++it)
            if (Equal(it->ab, R) && Equal(it->mn, W) && (best == 0 || it->idx < best))
                best = it->idx;
        return best;
    }
    void rebuild(const tABf &AB, const tABf &MN, long n)
    {
        byAB.clear();
        byAB.reserve(static_cast<std::size_t>(n));
        for (long i = 1; i <= n; ++i)
            byAB.push_back(Entry{AB[i], MN[i], i});
        std::stable_sort(byAB.begin(), byAB.end(), [](const Entry &a, const Entry &b) { return a.ab < b.ab; });
    }
};

// Where the new pair (R, W) goes among the nAB pairs (1-based position).
long pairInsertPosition(float R, float W)
{
    tABf &AB = Vari.AB;
    tABf &MN = Vari.MN;
    const long nAB = Vari.nAB;
    if (R > AB[nAB])
        return nAB + 1;
    for (long idx = nAB; idx >= 1; --idx) {
        if (R > AB[idx] && Equal(W, MN[idx]))
            return idx + 1;
        if (R > AB[idx] - 0.001f && W > MN[idx])
            return idx + 1;
        if (Equal(AB[idx], R) && W < MN[idx])
            return idx;
        if (idx < nAB && AB[idx] + 0.001f < R && R < AB[idx + 1] + 0.001f)
            return idx + 1;
    }
    return 1;
}

void insertPair(long pos, float R, float W)
{
    tABf &AB = Vari.AB;
    tABf &MN = Vari.MN;
    for (long i = Vari.nAB; i >= pos; --i) {
        AB[i + 1] = AB[i];
        MN[i + 1] = MN[i];
    }
    AB[pos] = R;
    MN[pos] = W;
    ++Vari.nAB;
}

void repairPairOrder()
{
    tABf &AB = Vari.AB;
    tABf &MN = Vari.MN;
    for (long K = 2; K <= Vari.nAB - 1; ++K) {
        if (AB[K] < AB[K - 1] && !(K > 2 && Equal(AB[K - 2], AB[K]) && Equal(AB[K - 1], AB[K + 1]))) {
            for (long p = K; p >= 2 && AB[p] < AB[p - 1]; --p) {
                std::swap(AB[p], AB[p - 1]);
                std::swap(MN[p], MN[p - 1]);
            }
        }
    }
}

} // namespace

namespace {

// Asks the cache for a whole reading ahead of its use.
inline void prefetchReading(const tData1 *r, std::size_t bytes = sizeof(tData1))
{
    const char *p = reinterpret_cast<const char *>(r);
    for (std::size_t o = 0; o < bytes; o += 64)
        __builtin_prefetch(p + o);
    __builtin_prefetch(p + bytes - 1);
}

} // namespace

bool MakeAll()
{
    Vari.nVES = 0;
    Vari.nAB = 0;
    Vari.nEl_all = 0;
    bool overVES = false, overAB = false, overEl = false;
    const long n = Vari.Ndata;

    // Each reading's datum and spacing pair as the number of its distinct
    // value (exact bits), so that the table indexes are searched once per
    // distinct value; readings in a row often repeat the previous pair.
    std::vector<std::int32_t> pkOf(static_cast<std::size_t>(n + 1)), pairOf(pkOf.size());
    std::vector<float> pkValues;
    std::vector<std::pair<float, float>> pairValues;
    BitsMap pkSeen, pairSeen, elSeen(256);
    RecentKeys recentEl; // in front of elSeen
    PairIndex pairs;
    float *pk = Vari.Pk.data() + 1; // Pk[1..]
    float *el = Vari.El_All.data();
    bool *key = Vari.KeyEl_All.data();
    if (n > static_cast<long>(Vari.Data.size()))
        (void)Vari.Data[n]; // out of range: throws
    tData1 *d = n > 0 ? Vari.Data.data() - 1 : nullptr; // 1-based
    const bool rounded = Vari.Options.Rounding != tRounding::None;
    std::uint64_t lastPk = 0, lastPair = 0;

    for (long k = 1; k <= n; ++k) {
        if (k + 8 <= n)
            prefetchReading(d + k + 8, 80); // datum, spacing, positions
        const tData1 &r = d[k];
        const float x = rounded ? RoundOff(r.xi) : r.xi;
        const float rr = rounded ? RoundOff(r.ri) : r.ri;
        const float w = rounded ? RoundOffLength(r.MN_i) : r.MN_i;
        const std::uint64_t xkey = bitsOf(x), pkey = bitsOf(rr, w);
        if (k == 1) {
            Vari.Pk[1] = x;
            Vari.nVES = 1;
            Vari.AB[1] = rr;
            Vari.MN[1] = w;
            Vari.nAB = 1;
            pairs.add(rr, w, 1);
            pkSeen.insert(xkey, 0);
            pairSeen.insert(pkey, 0);
            pkValues.push_back(x);
            pairValues.emplace_back(rr, w);
        } else {
            // Datum position.
            std::int32_t id = pkOf[static_cast<std::size_t>(k - 1)];
            if (xkey != lastPk && !pkSeen.find(xkey, id)) {
                id = static_cast<std::int32_t>(pkValues.size());
                if (FirstEqual(pk, Vari.nVES, x) != 0) {
                    pkSeen.insert(xkey, id);
                    pkValues.push_back(x);
                } else if (Vari.nVES == nVesMax) {
                    if (!overVES)
                        prompter().message("Too many VES locations." + CRLF + "Maximal number - " +
                                               std::to_string(nVesMax),
                                           Prompter::Error);
                    overVES = true;
                } else {
                    insertAt(Vari.Pk, 1, Vari.nVES, insertPos(pk, Vari.nVES, x), x);
                    ++Vari.nVES;
                    pkSeen.insert(xkey, id);
                    pkValues.push_back(x);
                }
            }
            pkOf[static_cast<std::size_t>(k)] = id;
            // Spacing pair.
            id = pairOf[static_cast<std::size_t>(k - 1)];
            if (pkey != lastPair && !pairSeen.find(pkey, id)) {
                id = static_cast<std::int32_t>(pairValues.size());
                if (pairs.contains(rr, w)) {
                    pairSeen.insert(pkey, id);
                    pairValues.emplace_back(rr, w);
                } else if (Vari.nAB == nABmax) {
                    if (!overAB)
                        prompter().message(std::string("Too many ") + tableText(Arrays_r, Vari.KeyArray) +
                                               " distances." + CRLF + "Maximal number - " +
                                               std::to_string(nABmax) + CRLF +
                                               "Try to use Round Off (Menu-Options)",
                                           Prompter::Error);
                    overAB = true;
                } else {
                    insertPair(pairInsertPosition(rr, w), rr, w);
                    pairs.add(rr, w, 0); // membership only; indexes are rebuilt below
                    pairSeen.insert(pkey, id);
                    pairValues.emplace_back(rr, w);
                }
            }
            pairOf[static_cast<std::size_t>(k)] = id;
        }
        lastPk = xkey;
        lastPair = pkey;
        // Electrode positions, ascending (collection stops at an overflow).
        if (overEl)
            continue;
        for (float p : {r.xA, r.xB, r.xM, r.xN}) {
            if (isAbsent(p) || recentEl.met(bitsOf(p)) || elSeen.contains(bitsOf(p)))
                continue;
            if (FirstEqual(el, Vari.nEl_all, p) == 0) {
                if (Vari.nEl_all == nElMax) {
                    overEl = true;
                    break;
                }
                const long pos = insertPos(el, Vari.nEl_all, p);
                insertAt(Vari.El_All, 1, Vari.nEl_all, pos, p);
                std::memmove(key + pos + 1, key + pos, static_cast<std::size_t>(Vari.nEl_all - pos) * sizeof(bool));
                key[pos] = false;
                ++Vari.nEl_all;
            }
            elSeen.insert(bitsOf(p), 1);
        }
    }
    if (Vari.nOverlap == 0)
        repairPairOrder();
    if (overVES || overAB) {
        clearDataSet();
        return false;
    }
    Vari.nOverlap = 0;
    for (long i = 1; i <= Vari.nAB - 1; ++i)
        if (Equal(Vari.AB[i], Vari.AB[i + 1]))
            ++Vari.nOverlap;

    // Every reading's indexes: the first Equal entry of each table, found
    // once for each distinct value.
    pairs.rebuild(Vari.AB, Vari.MN, Vari.nAB);
    std::vector<std::int32_t> pkIndex(pkValues.size()), pairIndex(pairValues.size());
    for (std::size_t i = 0; i < pkValues.size(); ++i) {
        const long f = FirstEqual(pk, Vari.nVES, pkValues[i]);
        pkIndex[i] = static_cast<std::int32_t>(f == 0 ? Vari.nVES : f);
    }
    for (std::size_t i = 0; i < pairValues.size(); ++i) {
        const long f = pairs.find(pairValues[i].first, pairValues[i].second);
        pairIndex[i] = static_cast<std::int32_t>(f == 0 ? Vari.nAB : f);
    }
    for (long k = 1; k <= n; ++k) {
        if (k + 8 <= n)
            prefetchReading(d + k + 8, 40); // the indexes
        tData1 &r = d[k];
        r.nPKi = pkIndex[static_cast<std::size_t>(pkOf[static_cast<std::size_t>(k)])];
        r.nABi = pairIndex[static_cast<std::size_t>(pairOf[static_cast<std::size_t>(k)])];
    }
    if (overEl) {
        prompter().message(tooManyElectrodesInDataText(nElMax), Prompter::Error);
        clearDataSet();
        return false;
    }
    MakeMultinodes();
    FillAltiText();
    return true;
}

// ------------------------------------------------------------ subsets

namespace {

// What the grouping decides: the reading (1-based, in the order handed
// over) that goes to each place, the code of each place and the runs.
struct Grouping
{
    std::vector<std::uint8_t> code; // [1..n] code at place p after grouping
    std::vector<std::int32_t> perm; // [1..n] reading at place p
    std::vector<std::pair<long, long>> runs;
    bool moved = false;
};

// The topography list, the array-set rules and the grouping of the n
// readings d[1..n], in the order they came. A reading that would take the
// topography list beyond nElMax is not taken, nor any after it (message;
// n and Ndata become the readings before it).
void groupReadings(long &n, tData1 *d, Grouping &g)
{
    flushBadGeometry();

    // Array-set rules: Wenner with Schlumberger -> Schlumberger (AB/2),
    // Wenner-beta with dipole-dipole -> dipole-dipole, and with "Gradient2"
    // Schlumberger with asymmetric -> asymmetric.
    const tArraySetRules rules = TakeArraySetRules(ArraysSet);

    // One pass: topography list from the second coordinates, the rules, and
    // the codes for the grouping.
    Vari.nTopo = 0;
    float *xt = Vari.xTopo.data();
    BitsMap topoSeen(256);
    RecentKeys recentTopo; // in front of topoSeen
    std::vector<std::uint8_t> &code = g.code;
    std::vector<std::int32_t> &perm = g.perm;
    code.assign(static_cast<std::size_t>(n + 1), 0);
    perm.resize(static_cast<std::size_t>(n + 1));
    long count[256] = {};
    for (long k = 1; k <= n; ++k) {
        tData1Head &r = d[k];
        std::pair<float, float> pts[4];
        int np = 0;
        pts[np++] = {r.xA, r.ya};
        if (r.nElectrodes == 4)
            pts[np++] = {r.xB, r.yb};
        pts[np++] = {r.xM, r.ym};
        if (r.nElectrodes != 2)
            pts[np++] = {r.xN, r.yn};
        for (int q = 0; q < np; ++q) {
            const float x = pts[q].first;
            if (isAbsent(x) || recentTopo.met(bitsOf(x)) || !topoSeen.add(bitsOf(x), 1))
                continue;
            if (FirstEqual(xt, Vari.nTopo, x) != 0)
                continue;
            if (Vari.nTopo == nElMax) {
                prompter().message(tooManyElectrodesInDataText(nElMax) + "\r\nOnly first " +
                                       std::to_string(k - 1) + " data points taked in account",
                                   Prompter::Error);
                n = k - 1;
                Vari.Ndata = n;
                break;
            }
            long pos = insertPos(xt, Vari.nTopo, x);
            insertAt(Vari.xTopo, 1, Vari.nTopo, pos, x);
            insertAt(Vari.AltiTopo, 1, Vari.nTopo, pos, pts[q].second);
            ++Vari.nTopo;
        }
        if (k > n)
            break; // the readings end before this one
        ApplyArraySetRules(rules, r);
        code[k] = r.KeyArr1;
        perm[k] = static_cast<std::int32_t>(k);
        ++count[code[k]];
    }
    code.resize(static_cast<std::size_t>(n + 1));
    perm.resize(static_cast<std::size_t>(n + 1));

    // Grouping: when reading k+1 differs from reading k, the first later
    // reading with reading k's code takes place k+1. Done on the codes:
    // per code, its places in ascending order (the initial ones as one
    // sorted list with a cursor, the places a swap gives it in a min-heap),
    // stale entries dropped when met; then the readings move once.
    std::vector<std::int32_t> start(257, 0);
    for (int c = 0; c < 256; ++c)
        start[c + 1] = start[c] + static_cast<std::int32_t>(count[c]);
    std::vector<std::int32_t> places(static_cast<std::size_t>(n));
    {
        std::vector<std::int32_t> fill(start.begin(), start.end() - 1);
        for (long k = 1; k <= n; ++k)
            places[static_cast<std::size_t>(fill[code[k]]++)] = static_cast<std::int32_t>(k);
    }
    std::vector<std::int32_t> cursor(start.begin(), start.end() - 1);
    using MinHeap = std::priority_queue<std::int32_t, std::vector<std::int32_t>, std::greater<std::int32_t>>;
    std::vector<MinHeap> heaps(256);
    // The first place from `from` on that holds code c now, taken out of
    // its list; 0 when none.
    auto takeFirst = [&](std::uint8_t c, long from) -> long {
        std::int32_t &cur = cursor[c];
        const std::int32_t end = start[c + 1];
        while (cur < end && (places[static_cast<std::size_t>(cur)] < from ||
                             code[static_cast<std::size_t>(places[static_cast<std::size_t>(cur)])] != c))
            ++cur;
        MinHeap &h = heaps[c];
        while (!h.empty() && (h.top() < from || code[static_cast<std::size_t>(h.top())] != c))
            h.pop();
        const long a = cur < end ? places[static_cast<std::size_t>(cur)] : 0;
        const long b = h.empty() ? 0 : h.top();
        if (a != 0 && (b == 0 || a < b)) {
            ++cur;
            return a;
        }
        if (b != 0)
            h.pop();
        return b;
    };
    std::vector<std::pair<long, long>> &runs = g.runs;
    long runStart = 1;
    for (long k = 1; k <= n - 1; ++k) {
        if (code[k + 1] != code[k]) {
            const std::uint8_t c = code[k];
            const long j = takeFirst(c, k + 2);
            if (j != 0) {
                std::swap(code[k + 1], code[j]);
                std::swap(perm[k + 1], perm[j]);
                heaps[code[j]].push(static_cast<std::int32_t>(j));
                g.moved = true;
            }
        }
        if (code[k + 1] != code[k]) {
            runs.emplace_back(runStart, k);
            runStart = k + 1;
        }
    }
    runs.emplace_back(runStart, n); // with n = 0: one empty subset (1, 0)
}

// The subset tables of the grouped readings (n of them, place codes in g).
bool makeSubsets(std::uint8_t nFilesOld, long n, const Grouping &g)
{
    const std::vector<std::pair<long, long>> &runs = g.runs;
    if (nFilesOld + runs.size() > static_cast<std::size_t>(nFilesMax)) {
        prompter().message("Too many subsets." + CRLF + "Maximal number - " + std::to_string(nFilesMax),
                           Prompter::Error);
        clearDataSet();
        return false;
    }
    Vari.nFiles = static_cast<std::uint8_t>(runs.size());
    Vari.Config.nQuadripole = checkedCast<std::int32_t>(n);
    if (Vari.FileList.size() > nFilesOld)
        Vari.FileList.resize(nFilesOld);
    while (Vari.FileList.size() < nFilesOld)
        Vari.FileList.emplace_back();
    for (std::size_t q = 0; q < runs.size(); ++q) {
        const long b = runs[q].first, e = runs[q].second;
        const std::uint8_t c = n >= 1 ? g.code[static_cast<std::size_t>(b)] : Vari.KeyArray;
        Vari.Config.Area = 0;
        Vari.Config.Line = 0;
        Vari.Config.Error = 0;
        Vari.KeyArray = c;
        setTitre(tableText(Titres, c));
        Vari.FileList.emplace_back(tableText(Arrays, c));
        const long entry = nFilesOld + static_cast<long>(q) + 1;
        tConfig cfg = Vari.Config;
        cfg.nQuadripole = static_cast<std::int32_t>(e - b + 1);
        Vari.ConfigList[entry] = cfg;
        Vari.DataList[entry] = tDataList{static_cast<std::int32_t>(b), static_cast<std::int32_t>(e), c};
        Vari.SignList[entry] = Vari.Sign;
    }
    ArraysSet.reset();
    return true;
}

} // namespace

bool MakeGeneralArrays(std::uint8_t nFilesOld)
{
    long n = Vari.Ndata;
    Grouping g;
    tData1 *d = n > 0 ? Vari.Data.data() - 1 : nullptr; // 1-based
    if (n > static_cast<long>(Vari.Data.size()))
        (void)Vari.Data[n]; // out of range: throws
    groupReadings(n, d, g);
    if (nFilesOld + g.runs.size() <= static_cast<std::size_t>(nFilesMax) && g.moved) {
        // Apply the permutation in place, one cycle at a time: new position
        // p takes old reading perm[p]. Each reading is read once from a
        // scattered place and written where the previous one was just read
        // (still in cache); the readings a few steps ahead on the cycle are
        // fetched early so that the scattered reads overlap.
        const std::vector<std::int32_t> &perm = g.perm;
        constexpr int Ahead = 4;
        std::vector<std::uint8_t> done(static_cast<std::size_t>(n + 1), 0);
        for (long s = 1; s <= n; ++s) {
            if (done[s] || perm[s] == s) {
                done[s] = 1;
                continue;
            }
            long ahead = s;
            for (int q = 0; q < Ahead && perm[ahead] != s; ++q) {
                ahead = perm[ahead];
                prefetchReading(d + ahead);
            }
            tData1 tmp = std::move(d[s]);
            long cur = s;
            while (true) {
                done[cur] = 1;
                const long next = perm[cur];
                if (next == s) {
                    d[cur] = std::move(tmp);
                    break;
                }
                if (perm[ahead] != s) {
                    ahead = perm[ahead];
                    prefetchReading(d + ahead);
                }
                d[cur] = std::move(d[next]);
                cur = next;
            }
        }
    }
    return makeSubsets(nFilesOld, n, g);
}

// ------------------------------------------------------------ repeats

namespace {

struct KeyedReading
{
    std::uint64_t key;
    long idx;
    bool operator<(const KeyedReading &o) const { return key < o.key || (key == o.key && idx < o.idx); }
};

std::uint32_t floatKey(float x) { return std::bit_cast<std::uint32_t>(x + 0.0f); } // -0 and +0 are one position

std::uint64_t pairKey(std::int32_t a, std::uint32_t b)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | b;
}

// The same electrode pair, in either order.
bool samePair(float p1, float q1, float p2, float q2)
{
    return (Equal(p1, p2) && Equal(q1, q2)) || (Equal(p1, q2) && Equal(q1, p2));
}

// An asymmetric quadripole is not fixed by its datum and spacing: the same
// current and potential electrodes are needed.
bool sameElectrodes(const tData1 &a, const tData1 &b)
{
    return samePair(a.xA, a.xB, b.xA, b.xB) && samePair(a.xM, a.xN, b.xM, b.xN);
}

bool deletedEntry(const tData1 &r) { return r.er < 253; }

} // namespace

void MarkEquailPoints()
{
    if (Vari.Status != 2 || Vari.nFiles <= 1 || Vari.nFiles == Vari.nLastFiles)
        return;
    const long nf = Vari.nFiles;
    std::vector<std::vector<KeyedReading>> index(static_cast<std::size_t>(nf + 1));
    auto indexOf = [&](long j) -> const std::vector<KeyedReading> & {
        std::vector<KeyedReading> &v = index[j];
        if (v.empty()) {
            const tDataList &dl = Vari.DataList[j];
            for (long l = dl.nData1; l <= dl.NdataLst; ++l) {
                const tData1 &r = Vari.Data[l];
                if (!deletedEntry(r)) // a deleted entry repeats nothing
                    v.push_back({pairKey(r.nABi, floatKey(r.xi)), l});
            }
            std::sort(v.begin(), v.end());
        }
        return v;
    };
    for (long i = 2; i <= nf; ++i) {
        const tDataList &di = Vari.DataList[i];
        const std::uint8_t ci = di.KeyArray1;
        for (long k = di.nData1; k <= di.NdataLst; ++k) {
            tData1 &rk = Vari.Data[k];
            if (deletedEntry(rk))
                continue; // a deleted entry stays deleted
            const std::uint64_t key = pairKey(rk.nABi, floatKey(rk.xi));
            bool found = false;
            for (long j = 1; j < i && !found; ++j) {
                if (Vari.DataList[j].KeyArray1 != ci)
                    continue;
                const auto &v = indexOf(j);
                auto it = std::lower_bound(v.begin(), v.end(), KeyedReading{key, 0});
                for (; it != v.end() && it->key == key; ++it) {
                    if (ci == 8 && !sameElectrodes(Vari.Data[it->idx], rk))
                        continue;
                    found = true;
                    break;
                }
            }
            if (found) {
                rk.er = erRepeat;
                ++Vari.nDouble;
            }
        }
    }
}

MergedData removeEqailPoints()
{
    MergedData m;
    m.Data = Vari.Data;
    m.Ndata = Vari.Ndata;
    tData &d = m.Data;
    if (Vari.Status >= 3) {
        const long nf = Vari.nFiles;
        for (long i = 1; i <= nf; ++i) {
            const tDataList si = Vari.DataList[i];
            for (long j = i + 1; j <= nf; ++j) {
                const tDataList sj = Vari.DataList[j];
                if (sj.KeyArray1 != si.KeyArray1)
                    continue;
                std::vector<KeyedReading> v;
                for (long l = sj.nData1; l <= sj.NdataLst; ++l)
                    if (!IsBadValue(d[l]))
                        v.push_back({pairKey(d[l].nABi, static_cast<std::uint32_t>(d[l].nPKi)), l});
                if (v.empty())
                    continue;
                std::sort(v.begin(), v.end());
                for (long k = si.nData1; k <= si.NdataLst; ++k) {
                    tData1 &rk = d[k];
                    if (rk.KeyArr1 == 8 || IsBadValue(rk))
                        continue;
                    const std::uint64_t key = pairKey(rk.nABi, static_cast<std::uint32_t>(rk.nPKi));
                    auto it = std::lower_bound(v.begin(), v.end(), KeyedReading{key, 0});
                    if (it == v.end() || it->key != key)
                        continue;
                    tData1 &rl = d[it->idx];
                    rl.Rho_A = static_cast<float>(std::sqrt(static_cast<double>(rk.Rho_A) * rl.Rho_A));
                    if (Vari.KeyIP != 0)
                        rl.Eta_A = (rk.Eta_A + rl.Eta_A) / 2;
                    rk.er = erBad;
                    ++m.nMerged;
                }
            }
        }
    }
    for (long n = 1; n <= m.Ndata; ++n)
        if (IsBadValue(d[n]))
            ++m.NBadData;
    return m;
}

MergedDataScope::MergedDataScope()
{
    MergedData m = removeEqailPoints();
    nMerged_ = m.nMerged;
    savedBad_ = Vari.NBadData;
    savedDouble_ = Vari.nDouble;
    saved_ = std::move(Vari.Data);
    Vari.Data = std::move(m.Data);
    Vari.NBadData = m.NBadData;
}

MergedDataScope::~MergedDataScope()
{
    Vari.Data = std::move(saved_);
    Vari.NBadData = savedBad_;
    Vari.nDouble = savedDouble_;
}

// ------------------------------------------------------------ writers

bool usualRes2dInvFormPossible()
{
    const long nf = Vari.nFiles;
    if (nf < 1 || Vari.Ndata < 1)
        return false;
    auto poleDipole = [](int c) { return c == 4 || c == 5; };
    const int first = Vari.DataList[1].KeyArray1;
    bool sameCode = true, allPoleDipole = true;
    for (long s = 1; s <= nf; ++s) {
        const int c = Vari.DataList[s].KeyArray1;
        sameCode = sameCode && c == first;
        allPoleDipole = allPoleDipole && poleDipole(c);
    }
    if (!sameCode && !allPoleDipole)
        return true; // the general form
    for (long s = 1; s <= nf; ++s) {
        const tDataList &dl = Vari.DataList[s];
        if (dl.KeyArray1 < 1 || dl.KeyArray1 > 7)
            return false;
        const long last = std::min<long>(dl.NdataLst, Vari.Ndata);
        for (long n = std::max<long>(dl.nData1, 1); n <= last; ++n)
            if (Vari.Data[n].KeyArr1 != dl.KeyArray1)
                return false;
    }
    return true;
}

// ------------------------------------------------------------ active subset

long ListBoxChange(long k)
{
    if (k < 0 || k == Vari.IndexList)
        return -1;
    if (k >= Vari.nFiles)
        k = static_cast<long>(Vari.nFiles) - 1;
    if (k < 0)
        return -1;
    Vari.Config = Vari.ConfigList[k + 1];
    Vari.Sign = Vari.SignList[k + 1];
    Vari.KeyArray = Vari.DataList[k + 1].KeyArray1;
    Vari.IndexList = k;
    views().activeSubsetChanged();
    views().headerRefresh();
    views().arrayViewResize();
    views().tableShow();
    return k;
}

// ------------------------------------------------------------ altitudes

namespace {

// x0[0..n-1] ascending positions; alt(i) the altitude of position i (1-based).
template <class Alt>
std::optional<float> interpolate(const float *x0, long n, float Xel, Alt alt)
{
    if (n < 2)
        return std::nullopt;
    // First i of 2..n with Xel <= x[i] (n when none).
    long i = static_cast<long>(std::lower_bound(x0 + 1, x0 + n, Xel) - x0) + 1;
    if (i > n)
        i = n;
    std::optional<float> z1 = alt(i - 1), z2 = alt(i);
    if (!z1 || !z2)
        return std::nullopt;
    const float xa = x0[i - 2], xb = x0[i - 1];
    if (xb == xa)
        return z1;
    // In double: the difference of two altitudes near the ends of the single
    // range is beyond it, their interpolation is not.
    const double z = static_cast<double>(*z1) + (static_cast<double>(Xel) - xa) *
                                                    (static_cast<double>(*z2) - *z1) / (static_cast<double>(xb) - xa);
    return static_cast<float>(z);
}

} // namespace

std::optional<float> GetAlti(float Xel)
{
    return interpolate(Vari.El_All.data(), Vari.nEl_all, Xel, [](long i) -> std::optional<float> {
        if (i < 0 || static_cast<std::size_t>(i) >= Vari.AltiText.size())
            return std::nullopt;
        float v = 0;
        if (!StrToReal(Vari.AltiText[static_cast<std::size_t>(i)], v))
            return std::nullopt;
        return v;
    });
}

std::optional<float> GetAltiTopo(float Xel)
{
    return interpolate(Vari.xTopo.data(), Vari.nTopo, Xel,
                       [](long i) -> std::optional<float> { return Vari.AltiTopo[i]; });
}

std::string AltitudeFigures(float z)
{
    double r = std::round(static_cast<double>(z) * 1000) / 1000;
    if (r == 0)
        r = 0;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 3);
    std::string st(buf, res.ptr);
    while (!st.empty() && st.back() == '0')
        st.pop_back();
    if (!st.empty() && st.back() == '.')
        st.pop_back();
    return st;
}

void FillAltiText()
{
    const long n = Vari.nEl_all;
    Vari.AltiText.assign(static_cast<std::size_t>(n + 1), std::string());
    Vari.AltiText[0] = " Alt";
    for (long i = 1; i <= n; ++i) {
        std::optional<float> z;
        if (Vari.nTopo > 0)
            z = GetAltiTopo(Vari.El_All[i]);
        Vari.AltiText[static_cast<std::size_t>(i)] = z ? AltitudeFigures(*z) : RealToStrFig(Vari.Alti_all[i], 2);
    }
}

// ------------------------------------------------------------ x/y exchange

bool XY_exchg(long *nOut)
{
    const long n = Vari.Config.nElectrod;
    if (nOut)
        *nOut = 0;
    if (n < 2 || n > nElMax)
        return false;
    const float x1 = Vari.Electrode[1].x;
    for (long i = 2; i <= n; ++i)
        if (Vari.Electrode[i].x != x1)
            return false;
    for (long i = 1; i <= n; ++i)
        std::swap(Vari.Electrode[i].x, Vari.Electrode[i].y);
    if (nOut)
        *nOut = n;
    return true;
}

void XY_restore(long n)
{
    for (long i = 1; i <= n; ++i)
        std::swap(Vari.Electrode[i].x, Vari.Electrode[i].y);
}

XYExchangeScope::XYExchangeScope(bool enable)
{
    if (enable)
        XY_exchg(&n_);
}

XYExchangeScope::~XYExchangeScope()
{
    if (n_ > 0)
        XY_restore(n_);
}

// ------------------------------------------------------------ misc

void MakeMultinodes()
{
    KeyMultinodes = false;
    if (Vari.nFiles != Vari.nLastFiles || Vari.Status > 3)
        return;
    const long nEl = Vari.nEl_all;
    if (nEl <= 0)
        return;
    std::vector<bool> assigned(static_cast<std::size_t>(nEl + 1), false);
    std::vector<bool> seen(static_cast<std::size_t>(nElMax + 1), false);
    long left = nEl;
    const long nq = std::min<long>(Vari.Ndata, static_cast<long>(Vari.Quadro.size()));
    const float *el = Vari.El_All.data();
    for (long q = 1; q <= nq && left > 0; ++q) {
        const tDispositif &d = Vari.Quadro[q];
        for (int e : {d.eA, d.eB, d.eM, d.eN}) {
            if (e <= 0 || e > nElMax || seen[e])
                continue;
            seen[e] = true;
            const float x = Vari.Electrode[e].x;
            long i = FirstEqual(el, nEl, x);
            if (i == 0)
                continue;
            for (; i <= nEl && Equal(Vari.El_All[i], x); ++i) {
                if (!assigned[i]) {
                    assigned[i] = true;
                    Vari.numbEl_All[i] = static_cast<std::int16_t>(e);
                    --left;
                }
            }
        }
    }
    // Multinodes off (segment length 0), or more cables along the line than
    // the multinode page holds: not a multinode line.
    const long S = Vari.SegmLength;
    if (S <= 0)
        return;
    std::vector<long> cables;
    for (long r = 1; r <= nEl; ++r) {
        const long c = (Vari.numbEl_All[r] - 1) / S + 1;
        if (r > 1 && c == (Vari.numbEl_All[r - 1] - 1) / S + 1)
            continue;
        if (std::find(cables.begin(), cables.end(), c) == cables.end())
            cables.push_back(c);
    }
    if (cables.size() > MultinodeCablesMax)
        return;
    KeyMultinodes = true;
}

long GetNumberQuadro()
{
    const long nf = Vari.nFiles;
    if (nf < 1)
        return 0;
    long first = Vari.nLastFiles < 2 ? nf : nf - Vari.nLastFiles + 1;
    if (first < 1)
        first = 1;
    long sum = 0;
    for (long s = first; s <= nf; ++s)
        sum += Vari.ConfigList[s].nQuadripole;
    return sum;
}

void ClearMemory(bool KeyNoData)
{
    if (Vari.Status <= 0)
        return;
    if (Vari.nFiles >= 1)
        Vari.Config = Vari.ConfigList[Vari.nFiles];
    if (GetNumberQuadro() > 0)
        Vari.Quadro.clear();
    if (Vari.Status > 1 && !KeyNoData) {
        Vari.Data.clear();
        Vari.Ndata = 0;
    }
    if (Vari.Status == 3 && Vari.Config.nQuadripole > 0)
        Vari.viePP.clear();
    if (Vari.nFiles >= 1)
        Vari.ConfigList[Vari.nFiles].nQuadripole = 0;
}

void setTitre(const std::string &st) { Vari.Config.titre.set(st.substr(0, 10)); }

bool SetKeyTopo() { return Vari.KeyTopo == 1; }

long GetNel(float r)
{
    if (isAbsent(r))
        return 0;
    return FirstEqual(Vari.El_All.data(), Vari.nEl_all, r);
}
