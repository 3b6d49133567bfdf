#pragma once
// Res2dInv files for tests: written from lines into a scratch folder and
// loaded through the program's load.

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace r2d {

// A scratch folder removed with the object.
class ScratchDir
{
public:
    // Writes the lines (joined by eol) as file name; returns its path.
    std::string write(const std::string &name, const std::vector<std::string> &lines,
                      const std::string &eol = "\r\n") const;
    std::string path(const std::string &name) const { return (dir_ / name).string(); }

private:
    TempFolder dir_{"tolvane_r2d_"};
};

// Opens (append false) or appends one file through the "Res2dInv format"
// entry of the program's load. True when the data set holds readings.
bool load(const std::string &file, bool append = false);

} // namespace r2d
