#pragma once
// Small Syscal binary files for tests that load through the open dispatcher.

#include <cstdint>
#include <vector>

#include "datamodel/Vari.h"

namespace synth {

// A quadripole of electrode numbers with its factor.
tDispositif syscalQuad(int a, int b, int m, int n, float k);
// Wenner quadripoles on nEl electrodes 5 m apart, spacings 1..maxA.
std::vector<tDispositif> syscalWenner(int nEl, int maxA);
// The file's bytes: header, configuration, electrodes 5 m apart, the
// quadripoles and, withReadings, one reading each (V 100 + i, I 50).
std::vector<std::uint8_t> syscalBytes(int nEl, const std::vector<tDispositif> &q, bool withReadings);

} // namespace synth
