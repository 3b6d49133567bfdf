/*
 * Builds small Syscal binary files in memory for tests. syscalQuad fills one quadripole from four
 * electrode numbers and a factor, and syscalWenner lists such quadripoles for each Wenner spacing.
 * syscalBytes writes, in this order, the template header, a configuration whose counts match its
 * arguments, the numbered electrodes, the quadripoles and, optionally, one reading per quadripole.
 */
#include "support/syscal_files.h"

#include "datamodel/SyscalRecords.h"
#include "platform/BinaryIO.h"

namespace synth {

tDispositif syscalQuad(int a, int b, int m, int n, float k)
{
    tDispositif d;
    d.eA = static_cast<std::int16_t>(a);
    d.eB = static_cast<std::int16_t>(b);
    d.eM = static_cast<std::int16_t>(m);
    d.eN = static_cast<std::int16_t>(n);
    d.KeyK = 1;
    d.K = k;
    return d;
}

std::vector<tDispositif> syscalWenner(int nEl, int maxA)
{
    std::vector<tDispositif> q;
    // For nEl = 4 and maxA = 1 only i = 1 fits. That gives A 1, B 4, M 2, N 3 and K = 2π·5 ≈ 31.4,
    // which is 2π times the spacing of 5·a metres.
    for (int a = 1; a <= maxA; ++a)
        for (int i = 1; i + 3 * a <= nEl; ++i)
            q.push_back(syscalQuad(i, i + 3 * a, i + a, i + 2 * a, 2 * 3.14159265f * 5.0f * static_cast<float>(a)));
    return q;
}

std::vector<std::uint8_t> syscalBytes(int nEl, const std::vector<tDispositif> &q, bool withReadings)
{
    tSign s = syscal::templateSign();
    tConfig c = syscal::templateConfig();
    c.nElectrod = static_cast<std::int16_t>(nEl);
    c.nQuadripole = static_cast<std::int16_t>(q.size());
    c.titre.set("SEQ");
    BinaryWriter w;
    syscal::writeSign(w, s);
    syscal::writeConfig(w, c);
    for (int i = 1; i <= nEl; ++i) {
        tElectrode e;
        e.numb = static_cast<std::int16_t>(i);
        e.x = 5.0f * static_cast<float>(i - 1);
        syscal::writeElectrode(w, e);
    }
    for (const tDispositif &d : q)
        syscal::writeQuadro(w, d);
    if (withReadings)
        for (std::size_t i = 0; i < q.size(); ++i) {
            tViePP v;
            v.V = 100.0f + static_cast<float>(i);
            v.i = 50.0f;
            syscal::writeViePP(w, v);
        }
    return w.data();
}

} // namespace synth
