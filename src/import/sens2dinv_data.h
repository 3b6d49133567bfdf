#pragma once
// Reader of the SensInv2D set: electrode geometry (".gem"), electrode
// configurations (".sen") and the value file chosen in the open dialog
// (".UI": voltage and current; ".ARS": apparent resistivities; any other,
// such as ".imp": resistances). Each line is split into words at tabs,
// blanks, commas and semicolons.
//
// Readings with voltage and current (Status 3.5) from a ".UI" file,
// apparent resistivities (Status 5) from any other; read-only. A file of
// the set that is missing, a word that cannot be read, an electrode
// number outside the electrode table or not listed in the geometry file,
// a configuration line missing for a value line, a reading without a
// geometric factor, or a value or spacing computed from the file that is
// not a finite number refuses the file with a message naming the line. A
// current dipole with one potential electrode is stored in its reciprocal
// pole-dipole form.

struct tReadRequest;

bool OpenSens2dInvFile(const tReadRequest &req);
