/*
 * Loads a whole file into a BinaryReader, and writes a BinaryWriter's bytes to a file. On reading,
 * a folder, a file that fails to open, an exception while copying and a bad stream each become an
 * IoError naming the path.
 */
#include "platform/BinaryIO.h"
#include "platform/SafeWrite.h"

#include <fstream>
#include <iterator>
#include <string_view>
#include <sys/stat.h>

BinaryReader BinaryReader::fromFile(const std::string &path)
{
    // A folder opens as a stream on Linux but fails on reading: refuse it here.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw IoError("Cannot open file \"" + path + "\"");
    std::ifstream f(path, std::ios::binary);
    if (!f)
        throw IoError("Cannot open file \"" + path + "\"");
    std::vector<std::uint8_t> b;
    try {
        // Copies every byte unformatted; an allocation failure here surfaces as a std::exception.
        b.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    } catch (const std::exception &) {
        throw IoError("Read error in file \"" + path + "\"");
    }
    // Reaching the end sets eof and fail, which is normal; only bad() marks a failed read.
    if (f.bad())
        throw IoError("Read error in file \"" + path + "\"");
    return BinaryReader(std::move(b));
}

void BinaryWriter::save(const std::string &path) const
{
    safewrite::replaceFile(path, std::string_view(reinterpret_cast<const char *>(b_.data()), b_.size()));
}
