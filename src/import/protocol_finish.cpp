/*
 * Checks the quadripoles a protocol reader has collected and turns them into a sequence without
 * values. checkProtocolQuads refuses the first quadripole that cannot be measured, too many
 * quadripoles or too high an electrode number. ProtocolFinish then fills TmpQuadro from index 1,
 * builds the electrodes and Quadro from it, then the subsets, and sets the status and the title. A
 * FinishState guard spans these steps: when a refusal leaves before the end, it clears the filled
 * TmpQuadro entries, Quadro and the quadripole count.
 */
#include "import/protocol_finish.h"

#include <algorithm>

#include "datamodel/ArrayType.h"
#include "datamodel/Derive.h"
#include "datamodel/Messages.h"
#include "datamodel/Notify.h"
#include "datamodel/QuadroReadings.h"
#include "datamodel/Vari.h"
#include "import/ReadMessages.h"
#include "import/Readers.h"

namespace {

const char *const CrLf = "\r\n";

std::string quadText(const tProtocolQuad &q)
{
    return std::to_string(q.a) + " " + std::to_string(q.b) + " " + std::to_string(q.m) + " " + std::to_string(q.n);
}

[[noreturn]] void refuseQuad(long i, const tProtocolQuad &q, const std::string &why)
{
    std::string st = "Quadripole " + std::to_string(i);
    if (!q.where.empty())
        st += " (" + q.where + ")";
    refuseRead(st + ": " + quadText(q) + CrLf + why);
}

// Releases what the finish has put in place unless it gets to its end.
struct FinishState
{
    // The count of TmpQuadro entries filled so far; the destructor clears entries 1 to used.
    long used = 0;
    bool done = false;
    FinishState() = default;
    FinishState(const FinishState &) = delete;
    FinishState &operator=(const FinishState &) = delete;
    ~FinishState()
    {
        if (done)
            return;
        for (long i = 1; i <= used; ++i)
            TmpQuadro[i] = tDispositif();
        Vari.Quadro.clear();
        Vari.Config.nQuadripole = 0;
    }
};

} // namespace

long protocolQuadMax() { return nData_max; }

std::string tooManyQuadripolesText()
{
    return std::string("Too many quadripoles in the protocol file") + CrLf + "Maximal number is " +
           std::to_string(nData_max);
}

void checkProtocolQuads(const std::vector<tProtocolQuad> &quads)
{
    const long count = static_cast<long>(quads.size());
    // The nMax limit is tested first, so its message wins when both limits are passed.
    if (count > nMax)
        refuseRead(tooManyDataText());
    if (count > nData_max)
        refuseRead(tooManyQuadripolesText());
    long largest = 0;
    for (long i = 1; i <= count; ++i) {
        const tProtocolQuad &q = quads[static_cast<std::size_t>(i - 1)];
        const long e[4] = {q.a, q.b, q.m, q.n};
        for (long x : e) {
            if (x < 0)
                refuseQuad(i, q, "Negative electrode number");
            largest = std::max(largest, x);
        }
        if (q.a == 0 && q.b == 0)
            refuseQuad(i, q, "No current electrode");
        if (q.m == 0 && q.n == 0)
            refuseQuad(i, q, "No potential electrode");
        // A 0 marks an unused electrode and may repeat: 1 0 3 0 passes, while 1 2 2 4 is refused.
        for (int j = 0; j < 4; ++j)
            for (int k = j + 1; k < 4; ++k)
                if (e[j] != 0 && e[j] == e[k])
                    refuseQuad(i, q, "Electrode " + std::to_string(e[j]) + " is used twice");
    }
    // Tested only after the loop, so a fault inside a quadripole is told before a too-high
    // electrode number.
    if (largest > nElMax)
        refuseRead(tooManyElectrodesInDataText(nElMax));
}

void ProtocolFinish(const std::vector<tProtocolQuad> &quads, std::uint8_t nFilesOld, float step)
{
    checkProtocolQuads(quads);
    // An empty list passes checkProtocolQuads, so it is refused here.
    if (quads.empty())
        refuseRead(noQuadripolesText());
    FinishState fs;
    tVariState &v = Vari;
    const long count = static_cast<long>(quads.size());
    for (long i = 1; i <= count; ++i) {
        const tProtocolQuad &q = quads[static_cast<std::size_t>(i - 1)];
        tDispositif d;
        d.eA = static_cast<std::int16_t>(q.a);
        d.eB = static_cast<std::int16_t>(q.b);
        d.eM = static_cast<std::int16_t>(q.m);
        d.eN = static_cast<std::int16_t>(q.n);
        TmpQuadro[i] = d;
        fs.used = i;
    }
    v.Ndata = count;
    ArraysSet.reset();
    if (!MakeElectrodeFromTMPQaadro(step))
        refuseRead(""); // told already
    v.Config.Area = 0;
    v.Config.Line = 0;
    v.Config.Error = 0;
    v.Status = 2;
    v.Sign.Etat = 768;
    if (!MakeGeneralArrays(nFilesOld))
        refuseRead(""); // told already
    v.Status = 2;
    v.nLastFiles = v.nFiles;
    setTitre(v.KeyArray >= 1 && v.KeyArray <= nArraysMax ? Titres[v.KeyArray] : "");
    // Set only after the last step that can refuse, so the guard then keeps what was built.
    fs.done = true;
    views().arrayViewResize();
}
