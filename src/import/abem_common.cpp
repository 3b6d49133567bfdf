#include "import/abem_common.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool placeReading(tData1 &r, float xA, bool hasA, float xB, bool hasB, float xM, bool hasM, float xN, bool hasN)
{
    if ((!hasA && !hasB) || (!hasM && !hasN))
        return false;
    const bool twoC = hasA && hasB, twoP = hasM && hasN;
    const float c1 = hasA ? xA : xB;
    const float p1 = hasM ? xM : xN;
    r.xB = AbsentCoord;
    r.xN = AbsentCoord;
    if (twoC && twoP) {
        r.xA = xA;
        r.xB = xB;
        r.xM = xM;
        r.xN = xN;
        r.nElectrodes = 4;
    } else if (twoP) {
        r.xA = c1;
        r.xM = xM;
        r.xN = xN;
        r.nElectrodes = 3;
    } else if (twoC) {
        r.xA = p1;
        r.xM = xA;
        r.xN = xB;
        r.nElectrodes = 3;
    } else {
        r.xA = c1;
        r.xM = p1;
        r.nElectrodes = 2;
    }
    return true;
}

namespace {

// The first LF or CR at or after p, or e.
const char *lineEnd(const char *p, const char *e)
{
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    while (e - p >= 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const int hit = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(b, lf), _mm_cmpeq_epi8(b, cr)));
        if (hit != 0)
            return p + __builtin_ctz(static_cast<unsigned>(hit));
        p += 16;
    }
#endif
    while (p != e && *p != '\n' && *p != '\r')
        ++p;
    return p;
}

} // namespace

std::vector<std::string_view> abemLines(std::string_view text)
{
    std::vector<std::string_view> out;
    out.reserve(text.size() / 64 + 16);
    const char *p = text.data(), *const e = p + text.size();
    while (p != e) {
        const char *t = lineEnd(p, e);
        out.emplace_back(p, static_cast<std::size_t>(t - p));
        if (t == e)
            break;
        if (*t == '\r' && t + 1 != e && t[1] == '\n')
            ++t;
        p = t + 1;
    }
    return out;
}
