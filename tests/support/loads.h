#pragma once
// Loads for tests through the program's own load (import/Load): files
// through an entry of the open dialog, and data a test makes, handed over
// by a reader of the test's own as a reader hands over a file's readings.

#include <functional>
#include <string>
#include <vector>

#include "import/Load.h"

class Prompter;

namespace testload {

// Opens (append false) or appends the files through the open dialog's
// entry `index`, as the main window's Open and Append do.
tLoadResult files(int index, const std::vector<std::string> &files, bool append = false,
                  Prompter *prompter = nullptr);

// What became of file `name` in the load (Nothing when it was not read).
tLoadMerge::Take takeOf(const tLoadResult &r, const std::string &name);

// Opens or appends the data that `make` leaves in the data set, as a
// reader of the reader path leaves those of file `name`: the readings in
// Data, their subsets after request.nFilesOld, the status and data flags.
// make answers false when it refuses (after its message, if any).
using MadeReader = std::function<bool(const tReadRequest &request)>;
tLoadResult made(const MadeReader &make, const std::string &name, bool append = false);

} // namespace testload
