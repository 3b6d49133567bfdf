#include "platform/BinaryIO.h"

#include <fstream>
#include <iterator>

BinaryReader BinaryReader::fromFile(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    if (!f)
        throw IoError("Cannot open file \"" + path + "\"");
    std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (f.bad())
        throw IoError("Read error in file \"" + path + "\"");
    return BinaryReader(std::move(b));
}

void BinaryWriter::save(const std::string &path) const
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        throw IoError("Cannot create file \"" + path + "\"");
    f.write(reinterpret_cast<const char *>(b_.data()), static_cast<std::streamsize>(b_.size()));
    f.close();
    if (!f)
        throw IoError("Write error in file \"" + path + "\"");
}
