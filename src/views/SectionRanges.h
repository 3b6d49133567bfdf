#pragma once
// The common ranges of the sections a sections window was filled with: one
// resistivity range over the logarithmic sections, one profile range when
// the sections share their x range, one chargeability range over the IP
// sections. Works on the sections without their windows.
//
// CommonSectionRanges: the resistivity range of the first section (or of the
// first non-empty logarithmic one when that is empty), widened by the other
// non-empty logarithmic sections, or the options' Min / max when modal with
// "Levels from file"; it returns what a modal call stores back into
// SectGlobals. AutomaticResistivityRange is the range unchecking "Levels from
// file" brings back at once. Tests: tests/views/test_section_ranges.cpp.

#include <utility>
#include <vector>

#include "views/PseudoSection.h"

struct tRangeChoice
{
    bool KeyModal = false;      // the large window: the options' fixed range applies and is stored back
    bool FixedRange = false;    // the options' "Levels from file": Min..max instead of the data's range
    float Min = 1, max = 1000;  // the options' resistivity range
    bool CommonX = true;        // the options' shared x range
    bool IPRanges = false;      // chargeability sections follow their own common range
};

// What a modal fill stores back into the options.
struct tRangeResult
{
    float Min = 1, max = 1000;  // resistivity range given to the logarithmic sections
    float maxIP = 0;            // upper end of the chargeability range (IPRanges)
    bool haveIP = false;
};

// Resistivity: from the first section's data range (the first non-empty
// logarithmic one when that is empty), widened by every further non-empty
// logarithmic section, or the options' range when modal and fixed; every
// logarithmic section gets it. x: from the first section, widened by every
// non-empty one, given to all. IP: from section 2's range (the first
// non-empty IP section when that is empty), widened by the non-empty IP
// sections from 3 on; every IP section gets it. Sections whose range
// changed are rebuilt at their next paint.
tRangeResult CommonSectionRanges(const std::vector<tPseudoSection *> &sections, const tRangeChoice &c);
// The resistivity range of the data as above (from the first section, or the
// first non-empty logarithmic one when that is empty, widened by every
// further non-empty logarithmic section): what a fill gives without the
// options' fixed range.
std::pair<float, float> AutomaticResistivityRange(const std::vector<tPseudoSection *> &sections);
