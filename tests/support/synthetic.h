#pragma once
// Synthetic data sets for tests: measured readings built from electrode
// positions (as a reader of measured data fills them) and sequences built
// from electrode numbers (as a protocol reader fills them).

#include <cstdint>
#include <vector>

#include "datamodel/Vari.h"

namespace synth {

// One measured reading: positions of A, B, M, N (AbsentCoord for an unused
// B or N; the electrode count follows from them), its apparent
// resistivity, chargeability and quality mark.
struct Reading
{
    float xA = 0, xB = AbsentCoord, xM = 0, xN = AbsentCoord;
    float rho = 100;
    float eta = 0;
    std::uint8_t er = 0;
    float y = 0; // second coordinate (altitude) of every electrode
};

inline Reading pp(float a, float m, float rho = 100) { return {a, AbsentCoord, m, AbsentCoord, rho}; }
inline Reading pd(float a, float m, float n, float rho = 100) { return {a, AbsentCoord, m, n, rho}; }
inline Reading q4(float a, float b, float m, float n, float rho = 100) { return {a, b, m, n, rho}; }

// Fills Data[1..n] like a reader: positions, nElectrodes, Rho_A, Eta_A,
// er and er_real, Idata 100 mA and Vdata from the geometric factor,
// nDatai = i; Ndata := n, Status := status (default 3.5: readings with
// voltage and current). No classification.
void fillMeasured(const std::vector<Reading> &r, float status = 3.5f);

// Opens the readings through the program's load (import/Load) as the
// readings of one file "synthetic.dat": handed over as a reader hands them
// (fillMeasured, every reading classified by FindTypeofArray, the subsets
// by MakeGeneralArrays), then gathered, derived, the last subset made
// active and the bad readings counted. False when the load took nothing.
bool loadMeasured(const std::vector<Reading> &r, float status = 3.5f);

// Appends the readings to the loaded data set the same way, as a second
// file (its status that of the data loaded).
bool appendMeasured(const std::vector<Reading> &r);

// Layouts on nEl electrodes step apart, starting at x = 0.
std::vector<Reading> wenner(int nEl, float step, int maxA, float rho = 100);
std::vector<Reading> schlumberger(int nEl, float step, int mnSteps, int maxN, float rho = 100);
std::vector<Reading> dipoleDipole(int nEl, float step, int maxA, int maxN, float rho = 100);
std::vector<Reading> poleDipole(int nEl, float step, int maxN, bool reverse, float rho = 100);

// A sequence of nEl electrodes step apart: Electrode, Config.nElectrod,
// Quadro and Config.nQuadripole from the quadripoles (electrode numbers,
// 0 = not used); Status := 2.
void fillSequence(int nEl, float step, const std::vector<tDispositif> &quads);

} // namespace synth
