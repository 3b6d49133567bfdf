/*
 * Turns a file name's bytes into single-byte text for messages. Each well-formed UTF-8 sequence
 * becomes its code point as one byte when it is at most 0xFF, and otherwise '?'. Any byte that
 * does not start a well-formed sequence is copied unchanged, so names already in single bytes pass
 * through.
 */
#include "platform/TextEncoding.h"

std::string fileNameText(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    auto cont = [&](std::size_t i) {
        return i < name.size() && (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80;
    };
    for (std::size_t i = 0; i < name.size();) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // The length of a well-formed sequence starting here, 0 for none.
        std::size_t len = 0;
        unsigned long cp = 0;
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if (c >= 0xC2 && c <= 0xDF && cont(i + 1)) {
            len = 2;
            cp = (c & 0x1Fu) << 6 | (static_cast<unsigned char>(name[i + 1]) & 0x3Fu);
        } else if (c >= 0xE0 && c <= 0xEF && cont(i + 1) && cont(i + 2)) {
            len = 3;
            cp = (c & 0x0Fu) << 12 | (static_cast<unsigned char>(name[i + 1]) & 0x3Fu) << 6 |
                 (static_cast<unsigned char>(name[i + 2]) & 0x3Fu);
            // Overlong three-byte forms and surrogate code points do not count as well-formed.
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))
                len = 0;
        } else if (c >= 0xF0 && c <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
            len = 4;
            cp = (c & 0x07u) << 18 | (static_cast<unsigned char>(name[i + 1]) & 0x3Fu) << 12 |
                 (static_cast<unsigned char>(name[i + 2]) & 0x3Fu) << 6 |
                 (static_cast<unsigned char>(name[i + 3]) & 0x3Fu);
            if (cp < 0x10000 || cp > 0x10FFFF)
                len = 0;
        }
        if (len == 0) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // C3 A9 becomes the one byte 0xE9, and a code point above 0xFF becomes '?'.
        out += cp <= 0xFF ? static_cast<char>(cp) : '?';
        i += len;
    }
    return out;
}
