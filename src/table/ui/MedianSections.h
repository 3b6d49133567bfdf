#pragma once
// What the resistivity and IP filter windows do alike with their sections
// (Pseudos[1..nWindows], stacked in a panel): the section options and the
// ranges the sections share.

#include <QWidget>

#include <utility>

#include "platform/FixedArr.h"
#include "views/ui/PseudoForm.h"

using tMedianSections = FArr<TPseudoMForm *, 1, 9>;

// The section options dialog with the panel's font; on OK the panel and
// every section take the chosen font and are drawn again.
void ChangeSectionOptions(QWidget *panel, tMedianSections &Pseudos, int nWindows);

// One colour range for the logarithmic sections and, with a common X
// axis, one x range for all, as the sections windows share theirs
// (CommonSectionRanges: empty sections left out); the sections are set up
// again for them. Returns the colour range (max, min).
std::pair<float, float> ShareSectionRanges(tMedianSections &Pseudos, int nWindows);
