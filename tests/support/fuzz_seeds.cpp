/*
 * When TOLVANE_FUZZ_SEEDS names a folder, the files the program reads during tests are saved as
 * fuzz seeds. installSeedExport records the folder, writes the template header as a seed, and
 * installs tap as the input tap. tap picks a harness folder from the input's kind and passes the
 * bytes to writeSeed; inputs made of several files are joined with the separator. writeSeed names
 * each seed by a hash of its bytes, so equal inputs from different tests give one file.
 */
#include "support/fuzz_seeds.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "datamodel/SyscalRecords.h"
#include "platform/InputTap.h"
#include "platform/Prompter.h"

namespace seeds {

namespace fs = std::filesystem;

namespace {

// Kept in step with the harnesses' FileSeparator (fuzz/FuzzSupport.h).
const char *const Separator = "\n--tolvane-fuzz-next-file--\n";

// Empty until installSeedExport sets it; writeSeed builds every seed's path from it.
std::string folder;

std::string contents(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return {};
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string join(const std::vector<std::string> &parts)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? Separator : "") + parts[i];
    return out;
}

// Written once under its hash, so equal seeds of many tests are one file;
// written aside and renamed, so a reader never sees half a seed.
void writeSeed(const std::string &harness, const std::string &bytes)
{
    // Each byte is XORed into a 64-bit value, which is then multiplied. Unsigned overflow wraps
    // modulo 2^64, and %016llx prints the result as 16 hex digits, which with the terminator fill
    // the 17-byte buffer.
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes)
        h = (h ^ c) * 1099511628211ull;
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(h));
    const fs::path dir = fs::path(folder) / harness;
    std::error_code ec;
    // Errors are reported through ec and not thrown, so a folder that cannot be created leads to
    // writes that quietly fail.
    fs::create_directories(dir, ec);
    const fs::path target = dir / name;
    // A file of this name has the same hash, so the seed is not written again.
    if (fs::exists(target, ec))
        return;
    // The process id in the temporary name keeps test processes running at the same time from
    // writing the same temporary file.
    const fs::path tmp = dir / (std::string(name) + ".part" + std::to_string(static_cast<long>(::getpid())));
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    fs::rename(tmp, target, ec);
}

std::string sibling(const std::string &file, const char *ext)
{
    fs::path p(file);
    // Replaces the extension: "run/a.dat" with ".gem" gives "run/a.gem".
    p.replace_extension(ext);
    return p.string();
}

void tap(const std::string &kind, const std::vector<std::string> &files, const std::string *text)
{
    static const std::map<std::string, std::string> byKind = {
        {"open1", "syscal_binary"}, {"open2", "syscal_binary"}, {"syscal", "syscal_binary"},
        {"open4", "res2dinv_data"}, {"open5", "abem_amp"},      {"open6", "abem_org"},
        {"open7", "prosys_text"},   {"open8", "electre_text"},  {"open10", "geosoft"},
        {"open11", "abem_txt"},     {"open12", "abem_xml"},     {"open13", "zz"},
        {"open14", "scala_s2d"},    {"open15", "scala_d2d"},    {"inv", "res2dinv_inv"},
        {"settings", "settings"}};
    // Text inputs are handled only through textKinds and then return, even when the kind is not
    // there; the file kinds are never checked for them.
    if (text) {
        static const std::map<std::string, std::string> textKinds = {{"settings", "settings"},
                                                                     {"level", "level_file"},
                                                                     {"plan", "plan_file"},
                                                                     {"clr1", "clr_surfer"},
                                                                     {"clr2", "clr_hex"},
                                                                     {"clr3", "clr_dec"}};
        if (auto it = textKinds.find(kind); it != textKinds.end())
            writeSeed(it->second, *text);
        return;
    }
    if (files.empty())
        return;
    // Only the first file of the list is used, apart from the sibling and prompter files added
    // below.
    const std::string &file = files.front();
    if (kind == "open3") {
        // A three-part seed: the file, then its .gem and .sen siblings, each empty when missing.
        writeSeed("sens2dinv", join({contents(file), contents(sibling(file, ".gem")), contents(sibling(file, ".sen"))}));
    } else if (kind == "open9") {
        // The sequence is the file the scripted file choice will give.
        std::string seq;
        // Takes the front of the scripted file answers without consuming it; it counts only when
        // the prompter is a ScriptedPrompter and that entry holds a path.
        if (auto *sp = dynamic_cast<ScriptedPrompter *>(&prompter()); sp && !sp->files.empty() && sp->files.front())
            seq = contents(*sp->files.front());
        writeSeed("prosys_text", join({contents(file), seq}));
    } else if (auto it = byKind.find(kind); it != byKind.end()) {
        writeSeed(it->second, contents(file));
    }
}

} // namespace

void installSeedExport()
{
    const char *dir = std::getenv("TOLVANE_FUZZ_SEEDS");
    // Unset or empty: nothing is installed and no seeds are written.
    if (!dir || !*dir)
        return;
    folder = dir;
    const std::vector<std::uint8_t> t = syscal::templateBytes();
    writeSeed("template_header", std::string(t.begin(), t.end()));
    setInputTap(tap);
}

} // namespace seeds
