#pragma once
// Res2dInv files for tests: written from lines into a scratch folder and
// loaded through the program's load.

#include <filesystem>
#include <string>
#include <vector>

namespace r2d {

// A scratch folder removed with the object.
class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;
    // Writes the lines (joined by eol) as file name; returns its path.
    std::string write(const std::string &name, const std::vector<std::string> &lines,
                      const std::string &eol = "\r\n") const;
    std::string path(const std::string &name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};

// Opens (append false) or appends one file through the "Res2dInv format"
// entry of the program's load. True when the data set holds readings.
bool load(const std::string &file, bool append = false);

} // namespace r2d
