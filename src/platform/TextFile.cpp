/*
 * Reads a whole file as bytes, splits it into lines at any of the three line ends, and writes
 * lines back with CR LF ends. readLines chains readAll into splitLines, and writeLines joins the
 * lines and hands the bytes to writeAll, so every write goes through safewrite::replaceFile.
 * findLineNoCase compares lines byte by byte without regard to case, and fileExists answers true
 * only for a regular file.
 */
#include "platform/TextFile.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

#include "platform/RangeError.h"
#include "platform/SafeWrite.h"

namespace textfile {

std::string readAll(const std::string &path)
{
    // A folder opens as a file on Linux but reads nothing: refuse it here.
    struct stat st{};
    // A failed stat and a folder both end here, before fopen is tried.
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        throw IoError("Cannot open file \"" + path + "\"");
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f)
        throw IoError("Cannot open file \"" + path + "\"");
    // One piece of the size the file had, then whatever follows (a file
    // that grew since, or one whose size is not known).
    std::string bytes;
    // For a regular file the buffer starts at the size stat gave; pipes and other special files
    // start empty and are read only by the loop below.
    bytes.resize(S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0u);
    // The buffer shrinks to what was actually read: a file of 1000 bytes that shrank to 800 since
    // stat gives 800 bytes.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f.get()));
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0)
        bytes.append(buf, n);
    // fread returns 0 both at end of file and on error; ferror tells the two apart.
    if (std::ferror(f.get()))
        throw IoError("Read error in file \"" + path + "\"");
    return bytes;
}

std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::string cur;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char c = text[i];
        // CR, LF and a CR LF pair each end one line: "a\r\n\r\nb" gives "a", "", "b", and empty
        // text gives no lines.
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            // The LF of a CR LF pair is skipped, so the pair does not make an extra empty line.
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
                ++i;
        } else {
            cur += c;
        }
    }
    // A last line without a line end is kept; after a final line end cur is empty and nothing is
    // added.
    if (!cur.empty())
        lines.push_back(cur);
    return lines;
}

std::vector<std::string> readLines(const std::string &path) { return splitLines(readAll(path)); }

void writeAll(const std::string &path, const std::string &bytes) { safewrite::replaceFile(path, bytes); }

void writeLines(const std::string &path, const std::vector<std::string> &lines)
{
    std::string s;
    for (const auto &l : lines) {
        s += l;
        s += "\r\n";
    }
    writeAll(path, s);
}

static bool equalNoCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

long findLineNoCase(const std::vector<std::string> &lines, const std::string &text, long from)
{
    // A negative start counts as 0; a start at or past the end returns -1.
    for (long i = from < 0 ? 0 : from; i < static_cast<long>(lines.size()); ++i)
        if (equalNoCase(lines[static_cast<std::size_t>(i)], text))
            return i;
    return -1;
}

bool fileExists(const std::string &path)
{
    struct stat st;
    // Folders and other non-regular entries give false, as does a failed stat.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace textfile
