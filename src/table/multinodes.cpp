/*
 * Works out which multinode cables a single-load sequence uses, and renumbers its electrodes for a
 * new cable order. Vari.SegmLength, set by SetSegmLengthItem, is the cable length S that every
 * function divides by. MakeMultiNodes fills a tMultinodes with the cables met in position order
 * and their reversal flags, then copies them into new_Multi/new_KeyR as the pending choice.
 * TabSheet3Show builds the page texts from that result. Label4_Click applies the difference
 * between the pending and current choice to numbEl_All, the quadripoles and Electrode, then adopts
 * the pending choice. A cleared KeyMultinodes, from "Off" or too many cables, disables both the
 * page and the renumbering.
 */
#include "table/multinodes.h"

#include <algorithm>
#include <cstdlib>

#include "datamodel/Derive.h"
#include "datamodel/Vari.h"

int SegmLengthOfItem(int item)
{
    static constexpr int lengths[5] = {16, 24, Segm3, 18, 0};
    // An item outside 0..4 falls back to the first item's length, 16.
    return item >= 0 && item < 5 ? lengths[item] : lengths[0];
}

void SetSegmLengthItem(int item)
{
    Vari.SegmLength = SegmLengthOfItem(item);
    // Only a zero length ("Off") clears KeyMultinodes; a non-zero length leaves it as it was, so
    // this never turns multinodes back on.
    if (Vari.SegmLength <= 0)
        KeyMultinodes = false;
}

bool MakeMultiNodes(tMultinodes &m)
{
    // Cleared first so every false return leaves an empty result.
    m.nMulti = 0;
    const long S = Vari.SegmLength;
    if (!KeyMultinodes || S <= 0)
        return false;
    const long nEl = Vari.nEl_all;
    // Whether the run of positions first..last of one cable counts down: the
    // number at its last position below the one at its second. A cable met
    // at one position only is taken as laid forwards.
    auto reversed = [&](long first, long last) {
        // Example: numbers 32, 31, 30 give 30 < 31, so the run is reversed; a run of two positions
        // compares the second number with itself and stays forwards.
        return last > first && Vari.numbEl_All[last] < Vari.numbEl_All[first + 1];
    };
    long prev = 0, first = 1;
    for (long r = 1; r <= nEl; ++r) {
        // The electrode number's cable, 1-based: with S = 16, electrodes 1..16 are cable 1, and 17
        // gives (17 - 1) / 16 + 1 = 2.
        const long c = (Vari.numbEl_All[r] - 1) / S + 1;
        // Positions on the same cable as the one before form one run; only the first position of a
        // run is examined.
        if (r > 1 && c == prev)
            continue;
        bool known = false;
        // A cable met again after another one is not added twice; its new run only moves first.
        for (int i = 1; i <= m.nMulti; ++i)
            known = known || m.Multi[i] == c;
        if (!known) {
            if (m.nMulti == nMultiMax) {
                // More cables than the page holds: not handled as multinodes.
                m.nMulti = 0;
                KeyMultinodes = false;
                return false;
            }
            ++m.nMulti;
            m.Multi[m.nMulti] = static_cast<int>(c);
            m.KeyR[m.nMulti] = false;
            // The run that just ended (first..r-1) sets the reversal flag of the cable added
            // before this one; the new cable's own flag waits until its run ends.
            if (m.nMulti > 1)
                m.KeyR[m.nMulti - 1] = reversed(first, r - 1);
        }
        first = r;
        prev = c;
    }
    // The last run is closed here, as no new cable follows it.
    if (m.nMulti > 0)
        m.KeyR[m.nMulti] = reversed(first, nEl);
    // The pending choice starts equal to the found layout, so Label4_Click changes nothing until
    // it is edited.
    m.new_Multi = m.Multi;
    m.new_KeyR = m.KeyR;
    return m.nMulti > 0;
}

std::string MakeMultiNodesString(const Tvect20 &Multi, const Tvect20b &Key, int nMulti)
{
    std::string s;
    // A count above nMultiMax is cut to the arrays' length.
    for (int i = 1; i <= std::min(nMulti, nMultiMax); ++i) {
        if (i > 1)
            s += '-';
        s += std::to_string(Multi[i]);
        if (Key[i])
            s += 'R';
    }
    return s;
}

bool MultinodePageShown()
{
    return KeyMultinodes && Vari.SegmLength > 0 && Vari.Status <= 3 && Vari.nFiles == Vari.nLastFiles;
}

bool MultinodeRenumberable() { return MultinodePageShown() && Vari.Status == 2; }

std::vector<std::string> MakeTabs(const tMultinodes &m)
{
    std::vector<std::string> tabs;
    const long S = Vari.SegmLength;
    // Tab i covers the i-th block of S numbers whatever cable sits in slot i, e.g. S = 16 and tab
    // 2 gives "17-32".
    for (long i = 1; i <= m.nMulti; ++i)
        tabs.push_back(std::to_string((i - 1) * S + 1) + "-" + std::to_string(i * S));
    return tabs;
}

std::string Label4Caption(const tMultinodes &m)
{
    return "Make SEQ for \"" + MakeMultiNodesString(m.new_Multi, m.new_KeyR, m.nMulti) + "\"";
}

tMultiPage TabSheet3Show(tMultinodes &m, int segmItem)
{
    tMultiPage page;
    // The length is set before the visibility test, so the test, the item texts and MakeMultiNodes
    // all use the chosen length.
    SetSegmLengthItem(segmItem);
    const long S = Vari.SegmLength;
    // The 13-electrode cables offer 32 new cable numbers, other lengths 16.
    const int nItems = S == Segm3 ? 32 : 16;
    if (!MultinodePageShown())
        return page;
    // Label1 is filled even when no multinodes are found, while Visible stays false.
    page.Label1 = "Number of used electrodes: " + std::to_string(Vari.nEl_all);
    if (!MakeMultiNodes(m))
        return page;
    page.Visible = true;
    page.Label2 = "Number of multinodes: " + std::to_string(m.nMulti);
    page.Label3 = "Used multinodes: " + MakeMultiNodesString(m.Multi, m.KeyR, m.nMulti);
    for (long k = 1; k <= nItems; ++k)
        page.Items.push_back(std::to_string(k) + " | " + std::to_string((k - 1) * S + 1) + "-" +
                             std::to_string(k * S));
    page.Tabs = MakeTabs(m);
    page.Label4Enabled = MultinodeRenumberable();
    return page;
}

bool Label4_Click(tMultinodes &m)
{
    if (!MultinodeRenumberable() || m.nMulti < 1)
        return false;
    const int nM = m.nMulti;
    bool changed = false;
    for (int i = 1; i <= nM; ++i) {
        // Two slots aimed at the same new cable would merge their electrodes, so the choice is
        // refused.
        for (int k = i + 1; k <= nM; ++k)
            if (m.new_Multi[i] == m.new_Multi[k])
                return false;
        changed = changed || m.new_Multi[i] != m.Multi[i] || m.new_KeyR[i] != m.KeyR[i];
        // Cable numbers start at 1; a zero or negative choice is refused.
        if (m.new_Multi[i] < 1)
            return false;
    }
    if (!changed)
        return false;
    const long S = Vari.SegmLength;
    const long nEl = Vari.nEl_all;
    const long nq = std::min<long>(GetNumberQuadro(), static_cast<long>(Vari.Quadro.size()));
    for (long r = 1; r <= nEl; ++r) {
        const long n = Vari.numbEl_All[r];
        if (n <= 0)
            continue;
        // For n >= 1, (n + S - 1) / S is the same cable as (n - 1) / S + 1 in MakeMultiNodes.
        const long c = (n + S - 1) / S;
        int s = 0;
        for (int i = 1; i <= nM && s == 0; ++i)
            if (m.Multi[i] == c)
                s = i;
        // Electrodes of a cable not in the list, or of a slot whose number and reversal are
        // unchanged, keep their numbers.
        if (s == 0 || (m.new_Multi[s] == m.Multi[s] && m.new_KeyR[s] == m.KeyR[s]))
            continue;
        // Shifting by whole cables keeps the place within the cable: n = 18 on cable 2 moved to
        // cable 4 with S = 16 gives 18 + 2 * 16 = 50.
        long nn = n + (m.new_Multi[s] - m.Multi[s]) * S;
        if (m.new_KeyR[s] != m.KeyR[s]) {
            // k is the place within the cable, 1..S; a changed reversal mirrors it to S + 1 - k.
            // Continuing the example with the reversal switched: k = 2 and 50 + 17 - 4 = 63, which
            // is place 15 of cable 4 (49..64).
            const long k = n % S == 0 ? S : n % S;
            nn += S + 1 - 2 * k;
        }
        // A new number outside 1..nElMax leaves this electrode unchanged.
        if (nn < 1 || nn > nElMax)
            continue;
        // New numbers are stored negated, so a later electrode whose old number equals this new
        // one cannot match it, and each quadripole end is renumbered at most once; the signs are
        // restored after all positions are done.
        const auto neg = static_cast<std::int16_t>(-nn);
        for (long q = 1; q <= nq; ++q) {
            tDispositif &d = Vari.Quadro[q];
            for (std::int16_t *e : {&d.eA, &d.eB, &d.eM, &d.eN})
                if (*e == n)
                    *e = neg;
        }
        Vari.numbEl_All[r] = neg;
    }
    // Renumbering is finished; every negated number is turned positive again.
    for (long q = 1; q <= nq; ++q) {
        tDispositif &d = Vari.Quadro[q];
        for (std::int16_t *e : {&d.eA, &d.eB, &d.eM, &d.eN})
            if (*e < 0)
                *e = static_cast<std::int16_t>(-*e);
    }
    long nMin = nElMax, nMax = 0;
    for (long r = 1; r <= nEl; ++r) {
        if (Vari.numbEl_All[r] < 0)
            Vari.numbEl_All[r] = static_cast<std::int16_t>(-Vari.numbEl_All[r]);
        nMin = std::min<long>(nMin, Vari.numbEl_All[r]);
        nMax = std::max<long>(nMax, Vari.numbEl_All[r]);
    }
    nMin = std::max<long>(nMin, 1);
    // The electrode table is rebuilt for numbers 1..nMax; x = 1e19 marks a number that no position
    // has taken yet.
    Vari.Config.nElectrod = static_cast<std::int16_t>(nMax);
    for (long t = 1; t <= nMax; ++t)
        Vari.Electrode[t] = tElectrode{static_cast<std::int16_t>(t), 1e19f, 0, 0, 0};
    // Numbers below the first used one continue the line to the left with
    // the first electrode spacing (none with a single position).
    const float d = nEl >= 2 ? Vari.El_All[2] - Vari.El_All[1] : 0.0f;
    // Example: nMin = 5, El_All[1] = 0 and a first spacing of 2 put numbers 4, 3, 2, 1 at -2, -4,
    // -6, -8.
    for (long t = nMin - 1; t >= 1; --t)
        Vari.Electrode[t].x = Vari.El_All[1] - static_cast<float>(nMin - t) * d;
    for (long r = 1; r <= nEl; ++r)
        if (Vari.numbEl_All[r] >= 1)
            Vari.Electrode[Vari.numbEl_All[r]].x = Vari.El_All[r];
    // Numbers from nMin up that no position uses still hold the 1e19 mark; they get x 0 and their
    // own number as y.
    for (long t = nMin; t <= nMax; ++t)
        if (Vari.Electrode[t].x > 1e18f) {
            Vari.Electrode[t].x = 0;
            Vari.Electrode[t].y = static_cast<float>(t);
        }
    // The applied choice becomes current, so a second click without edits returns false.
    m.Multi = m.new_Multi;
    m.KeyR = m.new_KeyR;
    return true;
}
