#pragma once
// Temporary folders for tests, under the system's temporary folder (TMPDIR).
//
// uniqueTempDir gives a name of its own for each call: the process number
// and a count, so tests that run side by side in several processes never
// share one (object addresses can be alike across processes).
//
// TempFolder makes such a folder and removes it, with everything in it, when
// it goes, however the test ends (a failed ASSERT returns early). A test or
// fixture holds one instead of the bare name. Folders inside that a test made
// read-only or unreadable are given back their owner's permissions first, so
// the removal also works for a user without root's override; a tmpfs mounted
// on the folder is for its owner to unmount before the folder goes.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

inline std::filesystem::path uniqueTempDir(const std::string &prefix)
{
    static std::atomic<unsigned> count{0};
    return std::filesystem::temp_directory_path() /
           (prefix + std::to_string(::getpid()) + "_" + std::to_string(++count));
}

class TempFolder
{
public:
    TempFolder() = default;   // no folder yet
    explicit TempFolder(const std::string &prefix) : path_(uniqueTempDir(prefix))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { removeAll(); }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    // Taking another's folder removes this one's first.
    TempFolder(TempFolder &&o) noexcept : path_(std::exchange(o.path_, {})) {}
    TempFolder &operator=(TempFolder &&o) noexcept
    {
        if (this != &o) {
            removeAll();
            path_ = std::exchange(o.path_, {});
        }
        return *this;
    }

    const std::filesystem::path &path() const { return path_; }
    operator const std::filesystem::path &() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path &name) const { return path_ / name; }
    std::string string() const { return path_.string(); }
    const char *c_str() const { return path_.c_str(); }

private:
    static void openUp(const std::filesystem::path &dir)
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                openUp(it->path());
    }
    void removeAll() noexcept
    {
        if (path_.empty())
            return;
        openUp(path_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        path_.clear();
    }

    std::filesystem::path path_;
};
