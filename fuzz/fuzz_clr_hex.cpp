// Colour lists in HEX (.clr, the second colour-file entry).
#include "ClrCheck.h"

TOLVANE_FUZZ_HARNESS(clr_hex)
{
    fuzz::checkClr(data, size, tClrKind::Hex);
    return 0;
}
