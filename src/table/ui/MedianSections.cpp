#include "table/ui/MedianSections.h"

#include <algorithm>

#include "views/SectionOptions.h"
#include "views/ui/SectionOptionDlg.h"

void ChangeSectionOptions(QWidget *panel, tMedianSections &Pseudos, int nWindows)
{
    if (!SectionOptionDlg)
        return;
    SectControls.Font = panel->font();
    SectionOptionDlg->setFont(panel->font());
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

std::pair<float, float> ShareSectionRanges(tMedianSections &Pseudos, int nWindows, bool markInit)
{
    TPseudoMForm *p1 = Pseudos[1];
    float hi = p1->MaxRD, lo = p1->MinRD;
    for (int i = 2; i <= nWindows; ++i)
        if (Pseudos[i] && Pseudos[i]->KeyLogR) {
            hi = std::max(hi, Pseudos[i]->MaxRD);
            lo = std::min(lo, Pseudos[i]->MinRD);
        }
    for (int i = 1; i <= nWindows; ++i)
        if (Pseudos[i] && Pseudos[i]->KeyLogR) {
            Pseudos[i]->MaxR = hi;
            Pseudos[i]->MinR = lo;
            if (markInit)
                Pseudos[i]->KeyInit = true;
        }
    if (SectGlobals.KeyCommonX) {
        float xHi = p1->MaxXD, xLo = p1->MinXD;
        for (int i = 2; i <= nWindows; ++i)
            if (Pseudos[i]) {
                xHi = std::max(xHi, Pseudos[i]->MaxXD);
                xLo = std::min(xLo, Pseudos[i]->MinXD);
            }
        for (int i = 1; i <= nWindows; ++i)
            if (Pseudos[i]) {
                Pseudos[i]->MaxX = xHi;
                Pseudos[i]->MinX = xLo;
                if (markInit)
                    Pseudos[i]->KeyInit = true;
            }
    }
    return {hi, lo};
}
