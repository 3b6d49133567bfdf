#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

// Windows ini file: [Section] and Key=Value lines, case-insensitive look-up,
// sections and keys kept in the order they were first read or written, CR LF
// on output. A missing file or key reads as the default.
class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(const std::string &path) { load(path); }

    // Reads the file; a missing or unreadable file gives an empty ini.
    bool load(const std::string &path);
    void parse(const std::string &text);
    // Writes the whole ini; throws IoError when the file cannot be written.
    void save(const std::string &path) const;
    std::string text() const;

    bool hasSection(const std::string &section) const;
    bool hasKey(const std::string &section, const std::string &key) const;

    std::string readString(const std::string &section, const std::string &key, const std::string &def) const;
    // The integer value; a missing or malformed value gives def.
    long readInteger(const std::string &section, const std::string &key, long def) const;
    // "1"/"0" (also "true"/"false"); anything else gives def.
    bool readBool(const std::string &section, const std::string &key, bool def) const;
    // A real written with "." as the decimal point; anything else gives def.
    double readFloat(const std::string &section, const std::string &key, double def) const;

    void writeString(const std::string &section, const std::string &key, const std::string &value);
    void writeInteger(const std::string &section, const std::string &key, long value);
    void writeBool(const std::string &section, const std::string &key, bool value);

    void eraseSection(const std::string &section);
    std::vector<std::string> keys(const std::string &section) const;

private:
    struct Entry { std::string key, value; };
    // Entries in the file's order, found through an index by the key in
    // lower case, so that reading and writing take time in proportion to
    // the file's size.
    struct Section
    {
        std::string name;
        std::vector<Entry> entries;
        std::unordered_map<std::string, std::size_t> keyIndex;
        const Entry *find(const std::string &key) const;
        Entry &findOrAdd(const std::string &key, bool &added);
    };
    const Section *find(const std::string &section) const;
    Section &findOrAdd(const std::string &section);
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> sectionIndex_;
};
