/*
 * Places a reading's electrodes from those present in its row, swapping roles in the reciprocal
 * case so the classification always sees one of four fixed layouts.
 */
#include "import/abem_common.h"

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
        // Example: A=0, B=10, M=20 gives xA=20, xM=0, xN=10.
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

