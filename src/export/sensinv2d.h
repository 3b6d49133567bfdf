#pragma once
// Writers for the 2D inversion program SensInv2D (a set of three text
// files of one base name: electrode geometry ".gem", electrode
// configurations ".sen", resistances ".imp") and the fixed template of 72
// arrays for the forward modelling program Res2dMod.
//
// Good readings only, subset after subset, repeated readings of subsets of
// one array code merged for writing (the loaded readings stay as they
// are); CR LF line ends, "." as the decimal point.
//
// The merged copy of repeated readings is MergedDataScope
// (datamodel/Derive.h). A configuration line's geometric factor is computed
// from the electrodes written in that line (an absent one written as 0), so
// the reader (import/sens2dinv_data.h, entry 3) gets the apparent resistivity
// back.

#include <string>

// The name the save dialog suggests for the SensInv2D set: the
// configuration title with "_" in front, or, for a title of 8 characters
// or more, with its first character replaced by "_".
std::string SensSuggestedName(const std::string &titre);

// The three file names of a set: name with its extension replaced.
std::string SensFileName(const std::string &name, const std::string &ext);

struct tSensResult
{
    bool Written = false;
    long nLines = 0;      // configuration (and resistance) lines written
    long nSkipped = 0;    // subsets left out (array code without a form)
};

// Writes the geometry file under fileName and the configuration and
// resistance files under the same name with ".sen" and ".imp". A subset of
// an array code without a form ("Error 1.", once per subset) is left out of
// both. Nothing is written without readings.
tSensResult sbSensClick(const std::string &fileName);

// The Res2dMod template. comment1, comment2: the comment box's first two
// lines (the title of a data set that is not a Res2dInv result).
void Res2dModTXTExecute(const std::string &fileName, const std::string &comment1, const std::string &comment2);
