#include "platform/IniFile.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/InputTap.h"
#include "platform/RangeError.h"
#include "platform/TextFile.h"

namespace {

bool sameNoCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string trim(const std::string &s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

} // namespace

bool IniFile::load(const std::string &path)
{
    sections_.clear();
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
    tapInputText("settings", text);
    sections_.clear();
    Section *cur = nullptr;
    for (const auto &raw : textfile::splitLines(text)) {
        std::string line = trim(raw);
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            cur = &findOrAdd(trim(line.substr(1, line.size() - 2)));
            continue;
        }
        auto eq = line.find('=');
        if (eq == std::string::npos || !cur)
            continue;
        std::string key = trim(line.substr(0, eq));
        std::string value = trim(line.substr(eq + 1));
        bool found = false;
        for (auto &e : cur->entries)
            if (sameNoCase(e.key, key)) {
                found = true; // the first occurrence wins, as Windows does
                break;
            }
        if (!found)
            cur->entries.push_back({key, value});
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

const IniFile::Section *IniFile::find(const std::string &section) const
{
    for (const auto &s : sections_)
        if (sameNoCase(s.name, section))
            return &s;
    return nullptr;
}

IniFile::Section &IniFile::findOrAdd(const std::string &section)
{
    for (auto &s : sections_)
        if (sameNoCase(s.name, section))
            return s;
    sections_.push_back({section, {}});
    return sections_.back();
}

bool IniFile::hasSection(const std::string &section) const { return find(section) != nullptr; }

bool IniFile::hasKey(const std::string &section, const std::string &key) const
{
    const Section *s = find(section);
    if (!s)
        return false;
    for (const auto &e : s->entries)
        if (sameNoCase(e.key, key))
            return true;
    return false;
}

std::string IniFile::readString(const std::string &section, const std::string &key, const std::string &def) const
{
    const Section *s = find(section);
    if (!s)
        return def;
    for (const auto &e : s->entries)
        if (sameNoCase(e.key, key))
            return e.value;
    return def;
}

long IniFile::readInteger(const std::string &section, const std::string &key, long def) const
{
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
    if (v == "1" || sameNoCase(v, "true"))
        return true;
    if (v == "0" || sameNoCase(v, "false"))
        return false;
    return def;
}

double IniFile::readFloat(const std::string &section, const std::string &key, double def) const
{
    std::string v = trim(readString(section, key, ""));
    if (v.empty())
        return def;
    double r = 0;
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
    for (char &c : v)
        if (c == '\r' || c == '\n')
            c = ' ';
    Section &s = findOrAdd(section);
    for (auto &e : s.entries)
        if (sameNoCase(e.key, key)) {
            e.value = v;
            return;
        }
    s.entries.push_back({key, v});
}

void IniFile::writeInteger(const std::string &section, const std::string &key, long value)
{
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(const std::string &section, const std::string &key, bool value)
{
    writeString(section, key, value ? "1" : "0");
}

void IniFile::eraseSection(const std::string &section)
{
    for (auto it = sections_.begin(); it != sections_.end(); ++it)
        if (sameNoCase(it->name, section)) {
            sections_.erase(it);
            return;
        }
}

std::vector<std::string> IniFile::keys(const std::string &section) const
{
    std::vector<std::string> k;
    if (const Section *s = find(section))
        for (const auto &e : s->entries)
            k.push_back(e.key);
    return k;
}
