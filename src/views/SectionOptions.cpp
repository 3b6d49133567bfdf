#include "views/SectionOptions.h"

tSectionGlobals SectGlobals;
tSectionControls SectControls;

void resetSectionOptions()
{
    SectGlobals = tSectionGlobals{};
    SectControls = tSectionControls{};
}
