/*
 * Parses ini text into sections held in a vector, each with its entries in a vector. Two hash
 * maps, keyed by the ASCII-lower-cased name, hold each section's and each entry's position in
 * those vectors. Reads go through find() and return the default when the section or key is absent.
 * Writes go through findOrAdd(), which appends what is new, so text() writes everything back in
 * first-seen order. eraseSection() has to renumber the index because erasing shifts the vector.
 */
#include "platform/IniFile.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/InputTap.h"
#include "platform/RangeError.h"
#include "platform/TextFile.h"

namespace {

// The look-up form of a section or key name: ASCII letters in lower case
// (names are compared without regard to case, as Windows does).
std::string folded(const std::string &s)
{
    // Only A–Z are folded, so Latin-1 capitals above 127 stay as they are and keys that differ in
    // them differ in look-up.
    std::string f = s;
    for (char &c : f)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return f;
}

std::string trim(const std::string &s)
{
    std::size_t b = 0, e = s.size();
    // The cast to unsigned char keeps Latin-1 bytes above 127, which are negative as plain char,
    // inside the range isspace accepts.
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

} // namespace

bool IniFile::load(const std::string &path)
{
    // Cleared before the read, so a missing or unreadable file leaves an empty ini and load
    // returns false without calling parse.
    sections_.clear();
    sectionIndex_.clear();
    std::string text;
    try {
        text = textfile::readAll(path);
    } catch (const IoError &) {
        return false;
    }
    parse(text);
    return true;
}

void IniFile::parse(const std::string &text)
{
    // The tap sees the raw text before anything is parsed, for load() as well as for direct calls.
    tapInputText("settings", text);
    sections_.clear();
    sectionIndex_.clear();
    Section *cur = nullptr;
    for (const auto &raw : textfile::splitLines(text)) {
        std::string line = trim(raw);
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            // A repeated header, in any case, finds the existing section, so its keys merge into
            // the first one. The pointer stays valid only until another section is added, and it
            // is replaced at each header anyway.
            cur = &findOrAdd(trim(line.substr(1, line.size() - 2)));
            continue;
        }
        auto eq = line.find('=');
        // Lines without '=' and key lines before the first header are dropped. A line such as "=x"
        // gives the key "".
        if (eq == std::string::npos || !cur)
            continue;
        std::string key = trim(line.substr(0, eq));
        bool added = false;
        Entry &e = cur->findOrAdd(key, added);
        if (added) // the first occurrence wins, as Windows does
            e.value = trim(line.substr(eq + 1));
    }
}

std::string IniFile::text() const
{
    std::string s;
    for (const auto &sec : sections_) {
        s += "[" + sec.name + "]\r\n";
        for (const auto &e : sec.entries)
            s += e.key + "=" + e.value + "\r\n";
        s += "\r\n";
    }
    return s;
}

void IniFile::save(const std::string &path) const { textfile::writeAll(path, text()); }

const IniFile::Entry *IniFile::Section::find(const std::string &key) const
{
    const auto it = keyIndex.find(folded(key));
    return it == keyIndex.end() ? nullptr : &entries[it->second];
}

IniFile::Entry &IniFile::Section::findOrAdd(const std::string &key, bool &added)
{
    // emplace inserts only when the folded key is new, and entries.size() is the position the
    // pushed entry will take. This keeps every keyIndex value a valid position in entries. The
    // returned reference lasts only until the next entry is added.
    const auto [it, isNew] = keyIndex.emplace(folded(key), entries.size());
    added = isNew;
    if (isNew)
        entries.push_back({key, {}});
    return entries[it->second];
}

const IniFile::Section *IniFile::find(const std::string &section) const
{
    const auto it = sectionIndex_.find(folded(section));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

IniFile::Section &IniFile::findOrAdd(const std::string &section)
{
    const auto [it, isNew] = sectionIndex_.emplace(folded(section), sections_.size());
    if (isNew)
        sections_.push_back({section, {}, {}});
    return sections_[it->second];
}

bool IniFile::hasSection(const std::string &section) const { return find(section) != nullptr; }

bool IniFile::hasKey(const std::string &section, const std::string &key) const
{
    const Section *s = find(section);
    return s && s->find(key);
}

std::string IniFile::readString(const std::string &section, const std::string &key, const std::string &def) const
{
    const Section *s = find(section);
    const Entry *e = s ? s->find(key) : nullptr;
    return e ? e->value : def;
}

long IniFile::readInteger(const std::string &section, const std::string &key, long def) const
{
    // "0x1F" and "$1F" give 31, and "+5" gives 5, because from_chars takes no '+'. For "+-5" the
    // '+' is left in place, so from_chars fails and def is returned. Trailing text ("12a"), a bare
    // "0x" or a value out of range for long also give def.
    std::string v = trim(readString(section, key, ""));
    if (v.empty())
        return def;
    long r = 0;
    const char *b = v.data(), *e = v.data() + v.size();
    int base = 10;
    if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        b += 2;
        base = 16;
    } else if (v[0] == '$') {
        b += 1;
        base = 16;
    } else if (v[0] == '+' && v.size() > 1 && v[1] != '-') {
        b += 1;
    }
    auto res = std::from_chars(b, e, r, base);
    if (res.ec != std::errc() || res.ptr != e)
        return def;
    return r;
}

bool IniFile::readBool(const std::string &section, const std::string &key, bool def) const
{
    std::string v = trim(readString(section, key, ""));
    // Comparison is case-free, so "TRUE" and "False" count; "yes", "on" or an empty value give
    // def.
    if (v == "1" || folded(v) == "true")
        return true;
    if (v == "0" || folded(v) == "false")
        return false;
    return def;
}

double IniFile::readFloat(const std::string &section, const std::string &key, double def) const
{
    std::string v = trim(readString(section, key, ""));
    if (v.empty())
        return def;
    double r = 0;
    // from_chars ignores the locale, so "," never counts as a decimal point. "inf", "nan" and
    // overflowing values such as "1e999" give def.
    auto res = std::from_chars(v.data(), v.data() + v.size(), r, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != v.data() + v.size() || !std::isfinite(r))
        return def;
    return r;
}

void IniFile::writeString(const std::string &section, const std::string &key, const std::string &value)
{
    // A line end inside a value would split it into lines of its own when
    // the file is read again; it becomes a blank.
    std::string v = value;
    // For example, "a\r\nb" is stored as "a  b".
    for (char &c : v)
        if (c == '\r' || c == '\n')
            c = ' ';
    bool added = false;
    // An existing key keeps its place and spelling and only its value changes; a new section or
    // key goes to the end.
    findOrAdd(section).findOrAdd(key, added).value = v;
}

void IniFile::writeInteger(const std::string &section, const std::string &key, long value)
{
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(const std::string &section, const std::string &key, bool value)
{
    // "1"/"0" are the forms readBool accepts first.
    writeString(section, key, value ? "1" : "0");
}

void IniFile::eraseSection(const std::string &section)
{
    const auto it = sectionIndex_.find(folded(section));
    if (it == sectionIndex_.end())
        return;
    const std::size_t at = it->second;
    sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(at));
    sectionIndex_.erase(it);
    // Erasing shifts every later section down by one, so their indices follow. With sections at 0,
    // 1 and 2, erasing 1 turns the old 2 into 1.
    for (auto &[name, i] : sectionIndex_)
        if (i > at)
            --i;
}

std::vector<std::string> IniFile::keys(const std::string &section) const
{
    std::vector<std::string> k;
    // An absent section gives an empty list. Keys come in their stored order, spelled as first
    // read or written.
    if (const Section *s = find(section))
        for (const auto &e : s->entries)
            k.push_back(e.key);
    return k;
}
