// Level files (.lvl): the user's colour range. A file is either refused or
// gives two finite bounds above 0, which write and read back unchanged.
#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "datamodel/SectionFiles.h"

TOLVANE_FUZZ_HARNESS(level_file)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const auto r = ParseLevelFile(text);
    if (!r)
        return 0;
    fuzz::expect(std::isfinite(r->Min) && std::isfinite(r->max), "a level bound that is not finite");
    fuzz::expect(r->Min > 0 && r->max > 0, "a level bound of 0 or below");
    const auto back = ParseLevelFile(LevelFileText(r->Min, r->max));
    fuzz::expect(back && back->Min == r->Min && back->max == r->max, "the range does not read back as written");
    return 0;
}
