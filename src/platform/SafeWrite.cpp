/*
 * Replaces files without losing the old one. New content goes to a randomly named temporary file
 * beside the target, and every write, flush and close is checked before a rename puts it over the
 * target. A Pending carries one replacement from creation, through write or writtenElsewhere, to
 * place, and its destructor removes a temporary file that was never placed. keepExisting gives the
 * current file a second name (a hard link, or else a flushed copy), so that placeWithBackup and
 * FileSet::commit can restore old files or keep them after their renames. A test fault in a
 * function-local static, set by InjectFault and cleared by its destructor, can limit the bytes
 * written, refuse new files, fail the n-th renameFile or fail every link.
 */
#include "platform/SafeWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <random>

#include "platform/TextEncoding.h"

namespace safewrite {

namespace {

// The injected fault, empty unless an InjectFault is alive; a function-local static, so it exists
// from the first call on.
std::optional<InjectedFault> &fault()
{
    static std::optional<InjectedFault> f;
    return f;
}
// Counts renameFile calls only while a fault with renameFailsAt > 0 is set; InjectFault's
// constructor restarts it at 0.
int renamesDone = 0;

// The name through fileNameText, in double quotes, for messages.
std::string quoted(const std::string &path) { return "\"" + fileNameText(path) + "\""; }

std::string folderOf(const std::string &path)
{
    // "a/b.txt" gives "a", "/b.txt" gives "/" (the slash at 0 keeps the root) and "b.txt" gives
    // ".".
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string baseOf(const std::string &path)
{
    // "a/b.txt" gives "b.txt"; a path without a slash is its own base name.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name beside the target that no file has: ".<name>.<six letters>.tmp"
// (the name shortened so that the whole stays a valid file name).
std::string temporaryName(const std::string &target)
{
    // Seeded once per process, with the process id mixed into the seed.
    static std::mt19937_64 gen{std::random_device{}() ^ (static_cast<unsigned long long>(::getpid()) << 20)};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // 200 bytes of name plus the leading ".", ".", six letters and ".tmp" make at most 212 bytes.
    std::string base = baseOf(target).substr(0, 200);
    std::string suffix = ".";
    for (int k = 0; k < 6; ++k)
        suffix += letters[gen() % (sizeof letters - 1)];
    const std::string folder = folderOf(target);
    // The root folder is not doubled: "/x.csv" gives "/.x.csv.aB3xZ9.tmp" and "d/x.csv" gives
    // "d/.x.csv.aB3xZ9.tmp".
    return (folder == "/" ? std::string("/") : folder + "/") + "." + base + suffix + ".tmp";
}

// The file a symbolic link leads to, so that the link stays a link; a
// link that leads nowhere is replaced itself.
std::string resolvedTarget(const std::string &target)
{
    struct stat st{};
    // A name that does not exist yet, or is no link, stays as given.
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return target;
    char buf[PATH_MAX];
    // realpath follows the whole chain of links to an absolute path, so the temporary file is made
    // in the real file's folder and the rename stays in one folder.
    if (::realpath(target.c_str(), buf))
        return buf;
    return target;
}

// Writes every byte to fd, counting them against the injected full disk:
// 0, or the errno of the write that failed.
int writeBytes(int fd, std::string_view bytes)
{
    const char *p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        std::size_t n = left;
        bool full = false;
        // With a byte limit set, each chunk is cut to the room left, and full records that the cut
        // happened.
        if (fault() && fault()->bytesLeft >= 0) {
            const auto room = static_cast<std::size_t>(fault()->bytesLeft);
            if (n > room) {
                n = room;
                full = true;
            }
        }
        // With no room left, no write is made and w is 0, so the check below reports ENOSPC. For
        // example, 25 bytes with bytesLeft 10 write 10 bytes and then fail.
        ssize_t w = n > 0 ? ::write(fd, p, n) : 0;
        // An interrupted write is retried with the same chunk.
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0)
            return errno;
        if (fault() && fault()->bytesLeft >= 0)
            fault()->bytesLeft -= w;
        // A short write of a cut chunk loops again, and the room is worked out anew; only a cut
        // chunk written in full means the disk is full.
        if (full && static_cast<std::size_t>(w) == n)
            return ENOSPC;
        p += w;
        left -= static_cast<std::size_t>(w);
    }
    return 0;
}

// A copy of the file `from` under the new name `to` (made here, never
// replacing a file), flushed to the disk: 0, or the errno of the step that
// failed (the copy removed).
int copyFile(const std::string &from, const std::string &to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat st{};
    if (::fstat(in, &st) != 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    // O_EXCL never overwrites an existing name: a clash returns EEXIST, which keepExisting answers
    // with a new name. The old file's permission bits are passed as the mode.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return err;
    }
    int err = 0;
    char buf[65536];
    for (;;) {
        const ssize_t r = ::read(in, buf, sizeof buf);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            err = errno;
            break;
        }
        if (r == 0)
            break;
        if ((err = writeBytes(out, std::string_view(buf, static_cast<std::size_t>(r)))) != 0)
            break;
    }
    // EINVAL and EROFS from fdatasync count as success, as they do in Pending::write.
    if (err == 0 && ::fdatasync(out) != 0 && errno != EINVAL && errno != EROFS)
        err = errno;
    // A failing close is only reported when nothing failed before it, and EINTR from close is not
    // counted.
    if (::close(out) != 0 && err == 0 && errno != EINTR)
        err = errno;
    ::close(in);
    // A copy that failed part way is removed, so the name is free for the next try.
    if (err != 0)
        ::unlink(to.c_str());
    return err;
}

} // namespace

int renameFile(const std::string &from, const std::string &to)
{
    // The n-th call since InjectFault fails with EIO and renames nothing; with renameFailsAt 2,
    // the first call renames and the second fails. The count then passes n, so later calls rename.
    if (fault() && fault()->renameFailsAt > 0 && ++renamesDone == fault()->renameFailsAt) {
        errno = EIO;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

std::string keptText(bool existed) { return existed ? " The existing file was kept." : ""; }

std::string reasonText(int err)
{
    // An errno without its own text becomes "system error N"; EDQUOT is guarded because not every
    // system defines it.
    switch (err) {
    case ENOSPC: return "the disk is full";
#ifdef EDQUOT
    case EDQUOT: return "the disk quota is used up";
#endif
    case EACCES:
    case EPERM: return "permission denied";
    case EROFS: return "the file system is read-only";
    case ENOENT: return "the folder does not exist";
    case ENOTDIR: return "a part of the path is no folder";
    case EISDIR: return "a folder has this name";
    case ENAMETOOLONG: return "the name is too long";
    case EFBIG: return "the file would be too large";
    case EIO: return "an input/output error";
    case EMFILE:
    case ENFILE: return "too many files are open";
    case EBUSY: return "the file is in use";
    default: return "system error " + std::to_string(err);
    }
}

// For example, file "a.csv", reason "the disk is full" and existed true give: Cannot write file
// "a.csv": the disk is full. The existing file was kept.
WriteError::WriteError(std::string f, std::string r, bool e)
    : IoError("Cannot write file " + quoted(f) + ": " + r + "." + keptText(e)),
      file(std::move(f)), reason(std::move(r)), existed(e)
{
}

InjectFault::InjectFault(const InjectedFault &f)
{
    // Replaces any fault set before and restarts the rename count.
    fault() = f;
    renamesDone = 0;
}

InjectFault::~InjectFault() { fault().reset(); }

// ------------------------------------------------------------------ Pending

Pending::Pending(const std::string &target) : target_(resolvedTarget(target)), shown_(target)
{
    struct stat st{};
    // stat follows links, but target_ is already resolved; existed_ decides later whether a backup
    // or a second name is needed.
    const bool there = ::stat(target_.c_str(), &st) == 0;
    if (there && S_ISDIR(st.st_mode))
        throw WriteError(shown_, "a folder has this name; nothing was written", false);
    existed_ = there;
    // The injected refusal comes before any file is made, so fail has nothing to remove.
    if (fault() && fault()->createError != 0)
        fail("no file can be made in its folder " + quoted(folderOf(target_)) + " (" +
             reasonText(fault()->createError) + ")");
    // Only a name clash (EEXIST) tries another name, at most 100 times; any other error stops at
    // once.
    for (int tries = 0; tries < 100; ++tries) {
        temp_ = temporaryName(target_);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0 || errno != EEXIST)
            break;
    }
    // After 100 clashes errno is still EEXIST. temp_ is cleared so that discard never unlinks a
    // name this Pending did not create.
    if (fd_ < 0) {
        const int err = errno;
        temp_.clear();
        fail("no file can be made in its folder " + quoted(folderOf(target_)) + " (" + reasonText(err) + ")");
    }
    // The new file keeps the old one's permissions (and owner, where the
    // system lets it); a new one gets the usual ones for this user.
    if (there) {
        (void)::fchmod(fd_, st.st_mode & 07777);
        // The owner is only changed where it differs from this process's; a refused fchown or
        // fchmod is ignored, and the file keeps the creator's owner.
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
            (void)::fchown(fd_, st.st_uid, st.st_gid);
    }
}

Pending::Pending(Pending &&o) noexcept
    : target_(std::move(o.target_)), shown_(std::move(o.shown_)), temp_(std::move(o.temp_)), fd_(o.fd_),
      existed_(o.existed_), placed_(o.placed_)
{
    // The moved-from Pending holds no descriptor or temporary file and counts as placed, so its
    // destructor removes nothing; FileSet needs this to keep Pendings in a vector.
    o.fd_ = -1;
    o.temp_.clear();
    o.placed_ = true;
}

Pending::~Pending() { discard(); }

// Can be called more than once: the descriptor is closed, then the temporary file is unlinked
// unless place() moved it over the target.
void Pending::discard() noexcept
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!placed_ && !temp_.empty())
        ::unlink(temp_.c_str());
    temp_.clear();
}

void Pending::fail(const std::string &reason)
{
    // The temporary file is gone before the WriteError leaves, whichever step failed.
    discard();
    throw WriteError(shown_, reason, existed_);
}

void Pending::write(std::string_view bytes)
{
    // Meant to be called once: after it fd_ is -1, and a second call's write fails.
    if (const int err = writeBytes(fd_, bytes); err != 0)
        fail(reasonText(err));
    if (::fdatasync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        fail(reasonText(errno) + " (flushing it to the disk)");
    const int fd = fd_;
    // fd_ is cleared before close, so a failing close is not closed again by discard, and place()
    // sees fd_ < 0 as written completely.
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        fail(reasonText(errno) + " (closing it)");
}

void Pending::writtenElsewhere()
{
    // The library wrote through its own descriptor to temp_, so this one is closed and the file is
    // reopened read-only for the checks.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    const int fd = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(reasonText(errno));
    struct stat st{};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // The fsync error is kept and reported last, so that a missing or non-regular file is told as
    // an input/output error first.
    const int syncErr = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
    ::close(fd);
    if (!ok)
        fail(reasonText(EIO));
    // Under the injected full disk, the whole file size counts against the bytes left.
    if (fault() && fault()->bytesLeft >= 0) {
        if (st.st_size > fault()->bytesLeft)
            fail(reasonText(ENOSPC));
        fault()->bytesLeft -= st.st_size;
    }
    if (syncErr != 0)
        fail(reasonText(syncErr) + " (flushing it to the disk)");
}

void Pending::place()
{
    // A descriptor still open means write or writtenElsewhere never finished, and the target is
    // not touched.
    if (fd_ >= 0)
        fail("it was not written completely");
    if (renameFile(temp_, target_) != 0)
        fail("it could not be put in place (" + reasonText(errno) + ")");
    // Once placed, the temporary name is the target, so the destructor must not unlink it.
    placed_ = true;
    temp_.clear();
}

std::string Pending::keepExisting(const std::string &why)
{
    int err = 0;
    for (int tries = 0; tries < 100; ++tries) {
        const std::string k = temporaryName(target_);
        // An injected linkError stands for the link call and takes the same path as a real
        // failure.
        if (fault() && fault()->linkError != 0)
            err = fault()->linkError;
        else if (::link(target_.c_str(), k.c_str()) == 0)
            return k;
        else
            err = errno;
        // A clash with an existing name tries a fresh name; any other link failure falls back to a
        // copy under the same name.
        if (err == EEXIST)
            continue;
        // No link on this file system (or none allowed): a copy.
        err = copyFile(target_, k);
        if (err == 0)
            return k;
        // A copy that clashes tries again with a new name; any other copy error ends the loop, and
        // after 100 tries err holds the last error.
        if (err != EEXIST)
            break;
    }
    fail(why + " (" + reasonText(err) + ")");
}

void Pending::placeWithBackup(const std::string &backup)
{
    // With no old file there is nothing to back up.
    if (!existed_) {
        place();
        return;
    }
    const std::string made = "its backup \"" + fileNameText(backup) + "\" could not be made";
    // The old file keeps a second name while the new one takes its place;
    // only then does that name become the backup.
    const std::string kept = keepExisting(made);
    // If the rename fails, the second name is removed and the target still holds the old file.
    try {
        place();
    } catch (const WriteError &) {
        ::unlink(kept.c_str());
        throw;
    }
    // The rename replaces any older backup of that name in one step.
    if (renameFile(kept, backup) == 0)
        return;
    const std::string reason = made + " (" + reasonText(errno) + ")";
    // Uses rename directly, so an injected rename failure cannot stop the old file from being put
    // back over the new one; the caller then sees a plain WriteError with existed set.
    if (::rename(kept.c_str(), target_.c_str()) == 0)   // the old file back in its place
        throw WriteError(shown_, reason, true);
    throw IoError("The file " + quoted(shown_) + " was written, but " + reason + "; the old file is kept as " +
                  quoted(kept) + ".");
}

void replaceFile(const std::string &target, std::string_view bytes)
{
    // The constructor writes and flushes; if place() throws, the temporary file is already
    // removed.
    Pending p(target, bytes);
    p.place();
}

// ------------------------------------------------------------------ FileSet

void FileSet::add(const std::string &target, std::string bytes) { files_.push_back({target, std::move(bytes)}); }

void FileSet::commit()
{
    std::vector<Pending> pending;
    // Reserved up front, so emplace_back never has to move Pendings that are already open.
    pending.reserve(files_.size());
    // A target that fails throws here, and destroying the Pendings made so far removes their
    // temporary files.
    for (const File &f : files_)
        pending.emplace_back(f.target);   // every name checked before any byte is written
    for (std::size_t i = 0; i < files_.size(); ++i)
        pending[i].write(files_[i].bytes);

    // Each old file keeps a second name until every new one is in place, so
    // that a rename that fails can put them back; an old file that cannot
    // get one stops the set before anything is renamed.
    std::vector<std::string> keep(pending.size());
    // Removes every second name still recorded; on success these are only extra links or copies of
    // replaced files.
    auto dropKeeps = [&] {
        for (const std::string &k : keep)
            if (!k.empty())
                ::unlink(k.c_str());
    };
    try {
        for (std::size_t i = 0; i < pending.size(); ++i)
            if (pending[i].targetExisted())
                keep[i] = pending[i].keepExisting("it could not be kept aside while the new files are put in place");
    } catch (const WriteError &) {
        dropKeeps();
        throw;
    }
    for (std::size_t i = 0; i < pending.size(); ++i) {
        try {
            pending[i].place();
        } catch (const WriteError &) {
            // Undoes the files placed before i: a kept old file is renamed back over its target
            // (its entry cleared so dropKeeps leaves it), and a file the set created is removed.
            // Files from i on were never renamed.
            for (std::size_t j = 0; j < i; ++j) {
                if (!keep[j].empty()) {
                    if (::rename(keep[j].c_str(), pending[j].target().c_str()) == 0)
                        keep[j].clear();
                } else {
                    ::unlink(pending[j].target().c_str());   // a file the set added
                }
            }
            dropKeeps();
            throw;
        }
    }
    // files_ is only emptied after a full commit, so a failed set keeps its files for another
    // commit.
    dropKeeps();
    files_.clear();
}

} // namespace safewrite
