#pragma once
// Whether the data set holds only finite numbers: every reading's values,
// positions and IP windows, the electrode table, the quadripoles' factors,
// the derived tables (electrode positions and altitudes, datum positions,
// spacings), the topography, the model's layer depths and the IP window
// geometry. The fuzz harnesses check it after every load that succeeds.

#include <string>

// The first number of the data set (Vari) that is not finite, as
// "reading 3, xM: inf" or "Pk[2]: nan"; empty when there is none.
std::string firstNotFinite();
