// Surfer colour maps (.clr, the open dialog's first colour-file entry).
#include "ClrCheck.h"

TOLVANE_FUZZ_HARNESS(clr_surfer)
{
    fuzz::checkClr(data, size, tClrKind::Surfer);
    return 0;
}
