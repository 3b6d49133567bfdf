/*
 * Builds synthetic readings for common electrode layouts and carries them into the data set,
 * either filled directly as a reader fills them or handed to the program's load through a made
 * reader. That reader also classifies every reading and groups the readings into subsets.
 * fillSequence fills electrodes and quadripoles instead of readings.
 */
#include "support/synthetic.h"

#include <cmath>
#include <utility>

#include "datamodel/ArrayType.h"
#include "datamodel/Derive.h"
#include "support/loads.h"

namespace synth {

namespace {

// The file the readings are loaded as (its list item "synthetic.dat - ").
const std::string MadeFileName = "synthetic.dat";

// Data is 1-based: reading i goes to Data[i+1], and each slot is reset first so that fields not
// set here keep their defaults.
void fillInto(tData &data, const std::vector<Reading> &r)
{
    data.resize(static_cast<long>(r.size()));
    for (std::size_t i = 0; i < r.size(); ++i) {
        const Reading &s = r[i];
        tData1 &d = data[static_cast<long>(i) + 1];
        d = tData1();
        d.xA = s.xA;
        d.xB = s.xB;
        d.xM = s.xM;
        d.xN = s.xN;
        d.ya = d.yb = d.ym = d.yn = s.y;
        // A and M always count, and B and N add one each when present, so a pole-dipole reading
        // gets 3.
        d.nElectrodes = static_cast<std::uint8_t>(2 + (isAbsent(s.xB) ? 0 : 1) + (isAbsent(s.xN) ? 0 : 1));
        d.Rho_A = s.rho;
        d.Eta_A = s.eta;
        d.er = s.er;
        d.er_real = s.er;
        d.Idata = 100;
        float K = 0;
        // An absent B or N is passed as A or M. Vdata keeps its default when the factor fails or
        // is zero; otherwise rho·I/K, e.g. rho 100, I 100, K 50 gives 200.
        if (GeometricFactor(s.xA, isAbsent(s.xB) ? s.xA : s.xB, s.xM, isAbsent(s.xN) ? s.xM : s.xN,
                            d.nElectrodes, K) && K != 0)
            d.Vdata = s.rho * d.Idata / K;
        d.nDatai = static_cast<std::int32_t>(i + 1);
    }
}

bool classifyAndGroup(std::uint8_t nFilesOld)
{
    ArraysSet.reset();
    // One unclassifiable reading empties the data set and refuses the whole load.
    for (long i = 1; i <= Vari.Ndata; ++i)
        if (!FindTypeofArray(i)) {
            clearDataSet();
            return false;
        }
    return MakeGeneralArrays(nFilesOld);
}

// The readings as a reader of one file hands them over (classified and
// grouped into the subsets after nFilesOld), loaded by the program's load.
// The file carries the IP and SP flags the test set before the load, as a
// reader sets those its file has.
bool loadThrough(const std::vector<Reading> &r, float status, bool append)
{
    // The IP and SP flags are captured before the load and put back inside the reader after the
    // readings are filled, so the loaded file carries what the test set.
    const std::uint8_t keyIP = Vari.KeyIP;
    const long nIPtimes = Vari.nIPtimes;
    const bool keySP = Vari.KeySP;
    const testload::MadeReader reader = [&](const tReadRequest &request) {
        fillMeasured(r, status);
        Vari.KeyIP = keyIP;
        Vari.nIPtimes = nIPtimes;
        Vari.KeySP = keySP;
        if (!classifyAndGroup(request.nFilesOld))
            return false;
        Vari.nLastFiles = Vari.nFiles;
        return true;
    };
    const tLoadResult result = testload::made(reader, MadeFileName, append);
    // Success needs both a loaded result and this file taken by the load.
    return result.loaded() && testload::takeOf(result, MadeFileName) == tLoadMerge::Taken;
}

} // namespace

void fillMeasured(const std::vector<Reading> &r, float status)
{
    fillInto(Vari.Data, r);
    Vari.Ndata = static_cast<long>(r.size());
    Vari.Status = status;
}

bool loadMeasured(const std::vector<Reading> &r, float status) { return loadThrough(r, status, false); }

// An append keeps the status of the data already loaded.
bool appendMeasured(const std::vector<Reading> &r) { return loadThrough(r, Vari.Status, true); }

std::vector<Reading> wenner(int nEl, float step, int maxA, float rho)
{
    std::vector<Reading> out;
    // For Wenner, A is at x, M at x+a, N at x+2a and B at x+3a. The last index i+3a must stay
    // below nEl, e.g. nEl 8 and a 2 give i 0 and 1.
    for (int a = 1; a <= maxA; ++a)
        for (int i = 0; i + 3 * a < nEl; ++i) {
            float x = static_cast<float>(i) * step, d = static_cast<float>(a) * step;
            out.push_back(q4(x, x + 3 * d, x + d, x + 2 * d, rho));
        }
    return out;
}

std::vector<Reading> schlumberger(int nEl, float step, int mnSteps, int maxN, float rho)
{
    std::vector<Reading> out;
    for (int n = 1; n <= maxN; ++n) {
        // M sits n steps past A, N mnSteps past M, and B n steps past N. For example, n 2 and
        // mnSteps 1 give a span of 5: A 0, M 2, N 3, B 5.
        const int span = 2 * n + mnSteps; // electrodes between A and B
        for (int i = 0; i + span < nEl; ++i) {
            float a = static_cast<float>(i) * step;
            float m = a + static_cast<float>(n) * step;
            out.push_back(q4(a, a + static_cast<float>(span) * step, m, m + static_cast<float>(mnSteps) * step, rho));
        }
    }
    return out;
}

std::vector<Reading> dipoleDipole(int nEl, float step, int maxA, int maxN, float rho)
{
    std::vector<Reading> out;
    for (int a = 1; a <= maxA; ++a)
        for (int n = 1; n <= maxN; ++n)
            for (int i = 0; i + (n + 2) * a < nEl; ++i) {
                float x = static_cast<float>(i) * step, d = static_cast<float>(a) * step;
                float m = x + d + static_cast<float>(n) * d;
                out.push_back(q4(x, x + d, m, m + d, rho));
            }
    return out;
}

std::vector<Reading> poleDipole(int nEl, float step, int maxN, bool reverse, float rho)
{
    std::vector<Reading> out;
    for (int n = 1; n <= maxN; ++n)
        for (int i = 0; i + n + 1 < nEl; ++i) {
            float a = static_cast<float>(i) * step;
            float m = a + static_cast<float>(n) * step;
            // Mirrored: N at a, M one step on, and A n steps beyond M, so both forms span n+1
            // steps.
            if (reverse) // A beyond the dipole
                out.push_back(pd(m + step, a + step, a, rho));
            else
                out.push_back(pd(a, m, m + step, rho));
        }
    return out;
}

void fillSequence(int nEl, float step, const std::vector<tDispositif> &quads)
{
    // Electrodes are numbered 1..nEl at x = (i−1)·step, and Quadro is filled from index 1.
    for (int i = 1; i <= nEl; ++i) {
        Vari.Electrode[i] = tElectrode();
        Vari.Electrode[i].numb = static_cast<std::int16_t>(i);
        Vari.Electrode[i].x = static_cast<float>(i - 1) * step;
    }
    Vari.Config.nElectrod = static_cast<std::int16_t>(nEl);
    Vari.Quadro.resize(static_cast<long>(quads.size()));
    for (std::size_t i = 0; i < quads.size(); ++i)
        Vari.Quadro[static_cast<long>(i) + 1] = quads[i];
    Vari.Config.nQuadripole = static_cast<std::int16_t>(quads.size());
    Vari.Status = 2;
}

} // namespace synth
