#pragma once
// The readings of a sequence or protocol given by electrode numbers: each
// quadripole classified by its own geometry (ArrayType.h), then the derived
// tables (Derive.h).
//
// Failure contract: a function returning bool answers false when the load
// failed; the message has been shown through prompter() and the data set is
// already empty (clearDataSet).

#include "datamodel/ArrayType.h"
#include "datamodel/Vari.h"

// Builds Data from Quadro and Electrode (a sequence by electrode numbers),
// every quadripole classified by its own geometry (ClassifyQuadripole) and
// the codes of the set unified as for measured data (TakeArraySetRules):
// a Wenner quadripole and a dipole-dipole one keep codes 3 and 6. KeyArray
// := the code of the first reading; each code goes into ArraysSet. Then
// MakeAll; nLastFiles := 1. Unless KeyNoQuadro, Ndata := Config.nQuadripole.
// Quadro and the stored positions keep their electrode order (except the
// three-electrode form of a quadripole with one potential electrode).
// False when MakeAll fails (data set left empty).
bool Analyze(bool KeyNoQuadro);

// Electrode line (step apart), Quadro and Data from the first Ndata entries
// of TmpQuadro, each reading classified (FindTypeofArray). An entry with
// both current electrodes and one potential electrode is stored as a
// pole-dipole reading (three electrodes: the potential electrode as A, the
// current electrodes as M and N). False (data set empty, message shown)
// for an electrode number above nElMax or Ndata outside 0..nData_max.
bool MakeElectrodeFromTMPQaadro(float step);
