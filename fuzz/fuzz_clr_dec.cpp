// Colour lists in DEC (.clr, the third colour-file entry).
#include "ClrCheck.h"

TOLVANE_FUZZ_HARNESS(clr_dec)
{
    fuzz::checkClr(data, size, tClrKind::Dec);
    return 0;
}
