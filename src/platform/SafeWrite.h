#pragma once
// Replacing a file without ever losing the one that is there: the new
// content goes to a temporary file in the target's folder, every write, the
// flush to the disk and the close are checked, and only then does a rename
// put it in the target's place. On any failure the target is untouched,
// the temporary file is removed, and the error names the file, says what
// failed and says that the existing file was kept. Every writer of the
// program goes through here (textfile::writeAll, TextWriter::save,
// BinaryWriter::save, the workbook, the settings file, the animation
// frames).
//
// A writer of several files adds them to one FileSet and commits it (the
// Orvitrak soundings, the SensInv2D set, the ABEM ORG with UP and DWN, the
// switch-box files, the station layout). A library that writes the file
// itself (the workbook) writes under Pending::temporary(), then
// writtenElsewhere() and place(). The Syscal writer keeps the file it
// replaces as its backup (Pending::placeWithBackup): the new file goes in
// place first, and only then does the old one take the backup name. An old
// file that must stay readable until the new one is in place keeps a second
// name meanwhile: a hard link, or a copy where the file system has none (a
// FAT memory stick). Tests hold every writer to this under a full disk,
// read-only and unwritable folders and a folder's name
// (tests/support/write_conditions.h).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/RangeError.h"

namespace safewrite {

// A write that failed. what() is the whole message, "Cannot write file
// "<file>": <reason>." and whether the existing file was kept, as every
// writer tells it (the workbook and the animation frames too); the parts
// are kept for callers that word it in their own sentence (the settings
// file, saved while the program closes).
class WriteError : public IoError
{
public:
    WriteError(std::string file, std::string reason, bool existed);
    std::string file;     // the target, as the file system names it
    std::string reason;   // what failed, e.g. "the disk is full"
    bool existed;         // a file of that name was there (and still is, unchanged)
};

// The message's tail: " The existing file was kept." when there was one.
std::string keptText(bool existed);
// The reason text of an errno value ("the disk is full", "permission denied", ...).
std::string reasonText(int err);

// A new file for a target, written completely beside it but not yet in its
// place. The destructor removes the temporary file unless place() put it
// where the target is.
class Pending
{
public:
    // Creates the (empty) temporary file; refuses a target that is a folder
    // and a folder that takes no new file. Throws WriteError.
    explicit Pending(const std::string &target);
    Pending(const std::string &target, std::string_view bytes) : Pending(target) { write(bytes); }
    Pending(Pending &&o) noexcept;
    Pending &operator=(Pending &&) = delete;
    Pending(const Pending &) = delete;
    ~Pending();

    // Writes the bytes, flushes them to the disk and closes the file, every
    // step checked. Throws WriteError (the temporary file is removed).
    void write(std::string_view bytes);
    // The temporary file was written by another library under temporary():
    // checks that it is there as a file and flushes it to the disk.
    void writtenElsewhere();
    // Renames the temporary file over the target. Throws WriteError.
    void place();
    // place(), keeping the file it replaces as `backup` (an old backup of
    // that name replaced): the backup is made only once the new file is in
    // place. A failure in any step leaves the target and the old backup as
    // they were and throws WriteError; a target that was not there just
    // gets the new file.
    void placeWithBackup(const std::string &backup);
    // A second name beside the target for the file there now, which stays
    // when the target is replaced: a hard link, or a copy flushed to the
    // disk where the file system has no links. Throws WriteError saying
    // `why` could not be done (this Pending's temporary file removed).
    std::string keepExisting(const std::string &why);

    const std::string &target() const { return target_; }
    const std::string &temporary() const { return temp_; }
    bool targetExisted() const { return existed_; }
    bool placed() const { return placed_; }

private:
    void discard() noexcept;
    [[noreturn]] void fail(const std::string &reason);
    std::string target_;   // where the file goes (a symbolic link's own target)
    std::string shown_;    // the name the caller gave, for messages
    std::string temp_;
    int fd_ = -1;
    bool existed_ = false;
    bool placed_ = false;
};

// rename(2), with the injected rename failure of the tests (below); 0 or -1
// with errno set.
int renameFile(const std::string &from, const std::string &to);

// Writes bytes to target through a Pending: the one way a file is replaced.
void replaceFile(const std::string &target, std::string_view bytes);

// Files written as a set: every file goes to its temporary file first, and
// only when all of them are written, and every old file has a second name
// (Pending::keepExisting), are they renamed into place. A failure in any
// step leaves every old file as it was (a rename that fails puts back the
// files already renamed) and removes the temporary files.
class FileSet
{
public:
    void add(const std::string &target, std::string bytes);
    // Throws WriteError naming the file that failed.
    void commit();
    bool empty() const { return files_.empty(); }

private:
    struct File { std::string target, bytes; };
    std::vector<File> files_;
};

// For tests: makes the writes fail as a full disk does once `bytesLeft`
// more bytes are written, or a folder refuse new files with the errno
// `createError` (EACCES: a folder that cannot be written), or the n-th
// rename through renameFile (1 the first) fail with EIO, or every hard
// link fail with `linkError` (EPERM: a file system without links). Where a
// test can make the real condition (a small tmpfs, permissions) it does
// so; this stands in where it cannot. One at a time; the destructor ends it.
struct InjectedFault
{
    long long bytesLeft = -1;   // negative: no limit
    int createError = 0;
    int renameFailsAt = 0;
    int linkError = 0;
};
class InjectFault
{
public:
    explicit InjectFault(const InjectedFault &f);
    ~InjectFault();
    InjectFault(const InjectFault &) = delete;
    InjectFault &operator=(const InjectFault &) = delete;
};

} // namespace safewrite
