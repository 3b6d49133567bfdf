#pragma once
// A designer choice with one list item checked, for the tests that build
// sequences without the designer's window.

#include <cstddef>

#include "sequences/designer.h"

// Page k (1..7) item i, or the Wenner item i (k 0).
inline tNewSeqChoice only(int kind, int k, int i, int nEl = 13)
{
    tNewSeqChoice c;
    c.Kind = kind;
    c.nEl = nEl;
    for (auto &l : c.Checked)
        l.fill(false);
    c.WennerChecked.fill(false);
    if (k == 0)
        c.WennerChecked[static_cast<std::size_t>(i)] = true;
    else
        c.Checked[k][static_cast<std::size_t>(i)] = true;
    return c;
}
