#pragma once
// What the ABEM data readers share: the positions of a reading from the
// electrodes present in its row.

#include "datamodel/Vari.h"

// Puts the electrodes present into the reading in the form the
// classification takes: four electrodes; one current electrode with the
// potential dipole (pole-dipole, three electrodes); the current dipole with
// one potential electrode in its reciprocal form (the potential electrode
// as the pole A, the current electrodes as M and N, three electrodes); one
// current and one potential electrode (pole-pole, two). Absent electrodes
// get AbsentCoord. False (reading unchanged) when no current or no
// potential electrode is present.
bool placeReading(tData1 &r, float xA, bool hasA, float xB, bool hasB, float xM, bool hasM, float xN, bool hasN);
