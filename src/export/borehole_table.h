#pragma once
// The table of borehole readings written after "Borehole-minus" and
// "Borehole-plus": tab-separated, one line per good reading (IsBadValue
// false) in reading order, CR LF line ends, fixed decimals with "." as the
// decimal point whatever the locale.
//
// Header by the first reading's electrode count (three: no B columns):
//   nEl xA yA [xB yB] xM yM xN yN R [IP] caption Rok Karray Q N
// Line: 3 or 4, the coordinates with 2 decimals, the resistance
// Rho_A / KarrayBorehole with 10, with IP data Eta_A with 3, the placement
// "Borehole" (every electrode in the borehole), "Surface" (none) or "Mixed",
// Rho_A with 3, KarrayBorehole with 2, er_real with 1, the running number.
// An electrode is in the borehole when its y is above 0; absent electrodes
// and, for three electrodes, B take no part in the placement.

#include <string>

// The table's text.
std::string BoreholeTableText();
// Writes it to fileName (IoError on failure); returns the data lines written.
long SaveBoreholeTable(const std::string &fileName);

// The save dialog's suggested name: openName with its extension replaced
// by "_bore.dat".
std::string BoreholeTableName(const std::string &openName);
