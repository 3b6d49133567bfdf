/*
 * Computes shared display ranges for a set of pseudo-sections and writes them into each section.
 * These are the resistivity range over logarithmic sections, optionally a common x range, and
 * optionally a chargeability range over IP sections. Each range starts from one section's data
 * range and is widened by later non-empty qualifying sections. Every section that receives a range
 * gets KeyInit set, so it is rebuilt.
 */
#include "views/SectionRanges.h"

#include <algorithm>

namespace {

// Both the IP and the IP time-section types count as chargeability sections.
bool isIP(const tPseudoSection &s) { return s.fSecType == Ip || s.fSecType == IPtimeSect; }

} // namespace

std::pair<float, float> AutomaticResistivityRange(const std::vector<tPseudoSection *> &sections)
{
    const std::size_t n = sections.size();
    // With no sections the range is 1..1000, the same as tRangeResult's own default.
    if (n == 0)
        return {1, 1000};
    std::size_t first = 0;
    // If section 0 is empty and no non-empty logarithmic section exists, first stays 0 and the
    // empty section's range is used.
    if (sections[0]->KeyEmpty)
        for (std::size_t i = 0; i < n; ++i)
            if (!sections[i]->KeyEmpty && sections[i]->KeyLogR) {
                first = i;
                break;
            }
    float lo = sections[first]->MinRD, hi = sections[first]->MaxRD;
    for (std::size_t i = first + 1; i < n; ++i) {
        const tPseudoSection &s = *sections[i];
        if (!s.KeyEmpty && s.KeyLogR) {
            lo = std::min(lo, s.MinRD);
            hi = std::max(hi, s.MaxRD);
        }
    }
    return {lo, hi};
}

tRangeResult CommonSectionRanges(const std::vector<tPseudoSection *> &sections, const tRangeChoice &c)
{
    tRangeResult r;
    const std::size_t n = sections.size();
    if (n == 0)
        return r;

    // Resistivity.
    auto [lo, hi] = AutomaticResistivityRange(sections);
    // The fixed range needs both the modal window and Levels from file; otherwise the data's range
    // stays.
    if (c.KeyModal && c.FixedRange) {
        lo = c.Min;
        hi = c.max;
    }
    for (tPseudoSection *s : sections)
        if (s->KeyLogR) {
            s->MinR = lo;
            s->MaxR = hi;
            s->KeyInit = true;
        }
    r.Min = lo;
    r.max = hi;

    if (c.CommonX) {
        // Unlike the resistivity range, x starts from section 0 even when it is empty, and the
        // section type is not checked.
        float x0 = sections[0]->MinXD, x1 = sections[0]->MaxXD;
        for (std::size_t i = 1; i < n; ++i)
            if (!sections[i]->KeyEmpty) {
                x0 = std::min(x0, sections[i]->MinXD);
                x1 = std::max(x1, sections[i]->MaxXD);
            }
        for (tPseudoSection *s : sections) {
            s->MinX = x0;
            s->MaxX = x1;
            s->KeyInit = true;
        }
    }

    if (c.IPRanges && n >= 2) {
        std::size_t start = 1;
        if (sections[1]->KeyEmpty || !isIP(*sections[1]))
            for (std::size_t i = 1; i < n; ++i)
                if (!sections[i]->KeyEmpty && isIP(*sections[i])) {
                    start = i;
                    break;
                }
        if (!isIP(*sections[start]))
            return r;   // no chargeability section to share a range
        float ilo = sections[start]->MinRD, ihi = sections[start]->MaxRD;
        // Starting at index 2 or later keeps section 0 out of the widening, and start itself is
        // already counted.
        for (std::size_t i = std::max<std::size_t>(start + 1, 2); i < n; ++i) {
            const tPseudoSection &s = *sections[i];
            if (isIP(s) && !s.KeyEmpty) {
                ilo = std::min(ilo, s.MinRD);
                ihi = std::max(ihi, s.MaxRD);
            }
        }
        for (tPseudoSection *s : sections)
            if (isIP(*s)) {
                s->MinR = ilo;
                s->MaxR = ihi;
                s->KeyInit = true;
            }
        r.maxIP = ihi;
        r.haveIP = true;
    }
    return r;
}
