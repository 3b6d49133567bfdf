/*
 * Two helpers shared by the filter windows; each walks Pseudos[1..nWindows] and skips empty slots.
 */
#include "table/ui/MedianSections.h"

#include <vector>

#include "ui/WindowPlace.h"
#include "views/SectionOptions.h"
#include "views/SectionRanges.h"
#include "views/ui/SectionOptionDlg.h"

void ChangeSectionOptions(QWidget *panel, tMedianSections &Pseudos, int nWindows)
{
    if (!SectionOptionDlg)
        return;
    // The dialog edits SectControls.Font, so it is seeded with the panel's font and read back
    // after OK.
    SectControls.Font = panel->font();
    SectionOptionDlg->setFont(panel->font());
    const DialogOverScope over(SectionOptionDlg, panel);
    if (SectionOptionDlg->ShowModal() != QDialog::Accepted)
        return;
    const QFont f = SectControls.Font;
    panel->setFont(f);
    for (int i = 1; i <= nWindows; ++i)
        if (TPseudoMForm *s = Pseudos[i]) {
            s->Font = f;
            s->setFont(f);
            s->PaintBox->setFont(f);
            s->Repaint();
        }
}

std::pair<float, float> ShareSectionRanges(tMedianSections &Pseudos, int nWindows)
{
    std::vector<tPseudoSection *> sections;
    // Slots are 1-based; only existing sections reach CommonSectionRanges.
    for (int i = 1; i <= nWindows; ++i)
        if (Pseudos[i])
            sections.push_back(Pseudos[i]);
    tRangeChoice c;
    c.CommonX = SectGlobals.KeyCommonX;
    const tRangeResult r = CommonSectionRanges(sections, c);
    // Returned in the order max, then min.
    return {r.max, r.Min};
}
