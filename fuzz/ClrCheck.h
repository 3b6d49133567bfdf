#pragma once
// The check of the colour-file harnesses: a file is either refused with one
// of the program's messages and no colours, or gives 4..101 colours, each
// 0x02BBGGRR with the palette flag and nothing else above 0xFFFFFF. The
// Surfer map is read at several scale sizes (it is resampled to the scale).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "datamodel/SectionFiles.h"

namespace fuzz {

inline void checkClr(const std::uint8_t *data, std::size_t size, tClrKind kind)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    const int sizes[] = {4, 11, 101, 4 + static_cast<int>(h % 98)};
    for (int n : sizes) {
        const tClrResult r = ParseClrFile(text, kind, n);
        if (!r.Message.empty()) {
            const bool known = r.Message == BadClrFile || r.Message == BadColorInClr ||
                               r.Message == BadSurferFirstLine || r.Message == BadSurferColors;
            expect(known, "a message outside the program's list: " + r.Message);
            expect(r.Colors.empty(), "colours with a refusal");
            continue;
        }
        const std::size_t count = r.Colors.size();
        expect(count >= 4 && count <= 101, "a colour count outside 4..101: " + std::to_string(count));
        if (kind == tClrKind::Surfer)
            expect(count == static_cast<std::size_t>(n), "a Surfer map not resampled to the scale");
        for (std::int32_t c : r.Colors)
            expect((static_cast<std::uint32_t>(c) & 0xFF000000u) == 0x02000000u,
                   "a colour without its palette flag or with more above 0xFFFFFF: " + std::to_string(c));
    }
}

} // namespace fuzz
