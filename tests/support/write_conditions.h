#pragma once
// The four conditions under which a writer must leave the user's files as
// they were: a full disk, a read-only folder, a folder that cannot be
// written holding a file that can, and a target name that is a folder.
// Each is made for real where this machine allows it: a 64 KiB tmpfs for
// the full disk (mounting needs root's CAP_SYS_ADMIN), permission bits for
// the folders (root ignores them, so for root the test thread drops
// CAP_DAC_OVERRIDE while the writer runs). Where that cannot be done the
// platform's injected failure stands in, and how() says which was used
// (TOLVANE_INJECTED_WRITE_FAULTS=1 in the environment asks for the injected
// failures everywhere, so that both ways can be run on one machine).
//
// expectWriterKeepsFiles runs one writer under every condition and checks
// that every file in the folder keeps its bytes, that no other file (a
// temporary one) is left, and the message the user gets.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Prompter.h"
#include "platform/RangeError.h"
#include "platform/SafeWrite.h"
#include "support/temp_dir.h"

namespace writecond {

namespace fs = std::filesystem;

enum class tCondition { FullDisk, ReadOnlyFolder, UnwritableFolder, TargetIsFolder };
inline constexpr tCondition AllConditions[] = {tCondition::FullDisk, tCondition::ReadOnlyFolder,
                                               tCondition::UnwritableFolder, tCondition::TargetIsFolder};

inline const char *conditionName(tCondition c)
{
    switch (c) {
    case tCondition::FullDisk: return "full disk";
    case tCondition::ReadOnlyFolder: return "read-only folder";
    case tCondition::UnwritableFolder: return "unwritable folder, writable file";
    case tCondition::TargetIsFolder: return "target is a folder";
    }
    return "";
}

// The test thread without the capabilities that let root pass permission
// bits, for as long as it lives (capabilities are a thread's own).
class WithoutPermissionOverride
{
public:
    WithoutPermissionOverride()
    {
        if (::geteuid() != 0)
            return;
        head_.version = _LINUX_CAPABILITY_VERSION_3;
        head_.pid = 0;
        if (::syscall(SYS_capget, &head_, old_) != 0)
            return;
        __user_cap_data_struct lowered[2];
        std::memcpy(lowered, old_, sizeof lowered);
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        dropped_ = ::syscall(SYS_capset, &head_, lowered) == 0;
    }
    ~WithoutPermissionOverride()
    {
        if (dropped_)
            ::syscall(SYS_capset, &head_, old_);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride &) = delete;
    WithoutPermissionOverride &operator=(const WithoutPermissionOverride &) = delete;

private:
    __user_cap_header_struct head_{};
    __user_cap_data_struct old_[2]{};
    bool dropped_ = false;
};

inline void putFile(const fs::path &p, const std::string &bytes)
{
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string fileBytes(const fs::path &p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The folder of one case: the targets' place.
class Place
{
public:
    explicit Place(tCondition c) : cond_(c), dir_(uniqueTempDir("tolvane_writes_"))
    {
        fs::create_directories(dir_);
        if (c == tCondition::FullDisk && !injectedOnly())
            mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") == 0;
    }
    ~Place()
    {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        if (mounted_)
            ::umount2(dir_.c_str(), MNT_DETACH);
        fs::remove_all(dir_, ec);
    }
    Place(const Place &) = delete;
    Place &operator=(const Place &) = delete;

    std::string file(const std::string &name) const { return (dir_ / name).string(); }
    std::string folder() const { return dir_.string(); }

    // The user's files as they are before the write; the target that is a
    // folder (TargetIsFolder) is made a folder holding one file.
    void putOld(const std::map<std::string, std::string> &files, const std::string &folderTarget)
    {
        for (const auto &[name, bytes] : files) {
            if (cond_ == tCondition::TargetIsFolder && name == folderTarget) {
                fs::create_directories(dir_ / name);
                putFile(dir_ / name / "inside.txt", "kept inside\r\n");
                continue;
            }
            putFile(dir_ / name, bytes);
            if (cond_ == tCondition::ReadOnlyFolder)
                fs::permissions(dir_ / name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
    }

    // Every entry of the folder (hidden ones too) with its bytes; a folder
    // as "<folder>" followed by its own entries.
    std::map<std::string, std::string> contents() const
    {
        std::map<std::string, std::string> m;
        for (const auto &e : fs::recursive_directory_iterator(dir_)) {
            const std::string rel = fs::relative(e.path(), dir_).string();
            if (rel == FillerName)
                continue;
            m[rel] = e.is_directory() ? std::string("<folder>") : fileBytes(e.path());
        }
        return m;
    }

    // Runs the writer with the condition in force.
    void run(const std::function<void()> &write)
    {
        switch (cond_) {
        case tCondition::FullDisk:
            if (mounted_) {
                fill();
                how_ = "real tmpfs (64 KiB, filled)";
                write();
            } else {
                how_ = "injected failure (disk full after 16 bytes)";
                safewrite::InjectedFault f;
                f.bytesLeft = 16;
                safewrite::InjectFault in(f);
                write();
            }
            return;
        case tCondition::ReadOnlyFolder:
        case tCondition::UnwritableFolder: {
            fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
            WithoutPermissionOverride lowered;
            if (!injectedOnly() && permissionsHold()) {
                how_ = "real permissions";
                write();
            } else {
                how_ = "injected failure (folder refuses new files)";
                safewrite::InjectedFault f;
                f.createError = EACCES;
                safewrite::InjectFault in(f);
                write();
            }
            return;
        }
        case tCondition::TargetIsFolder:
            how_ = "real folder";
            write();
            return;
        }
    }
    const std::string &how() const { return how_; }

private:
    static constexpr const char *FillerName = "filler.bin";

    static bool injectedOnly()
    {
        const char *v = std::getenv("TOLVANE_INJECTED_WRITE_FAULTS");
        return v && *v && std::string(v) != "0";
    }

    // Fills the tmpfs to its last byte.
    void fill()
    {
        const int fd = ::open((dir_ / FillerName).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return;
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        while (::write(fd, block.data(), 1) > 0) {
        }
        ::close(fd);
    }

    // Whether this thread is really refused a new file in the folder.
    bool permissionsHold() const
    {
        const fs::path probe = dir_ / ".probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }

    tCondition cond_;
    fs::path dir_;
    bool mounted_ = false;
    std::string how_;
};

// The message every writer gives through the platform's safe write.
inline std::string standardMessage(tCondition c, const Place &p, const std::string &target)
{
    const std::string f = "\"" + p.file(target) + "\"";
    switch (c) {
    case tCondition::FullDisk: return "Cannot write file " + f + ": the disk is full. The existing file was kept.";
    case tCondition::ReadOnlyFolder:
    case tCondition::UnwritableFolder:
        return "Cannot write file " + f + ": no file can be made in its folder \"" + p.folder() +
               "\" (permission denied). The existing file was kept.";
    case tCondition::TargetIsFolder:
        return "Cannot write file " + f + ": a folder has this name; nothing was written.";
    }
    return "";
}

struct tWriter
{
    std::string name;
    std::map<std::string, std::string> oldFiles;   // the user's files the writer replaces
    std::string folderTarget;                      // the one made a folder in that case
    std::function<void(const Place &)> write;      // runs the writer's own function on the place's files
    // The message expected; empty: standardMessage for the target that fails first
    std::function<std::string(tCondition, const Place &)> message;
    std::string firstTarget;                       // the target whose failure is told (full disk, folders)
    std::function<void()> prepare;                 // the data set, loaded anew before each condition
};

// What the user was told: the exception's text, or else the prompter's last message.
inline std::string toldText(const std::function<void()> &f, ScriptedPrompter &sp)
{
    sp.shown.clear();
    std::string thrown;
    try {
        f();
    } catch (const std::exception &e) {
        thrown = e.what();
    }
    if (!thrown.empty()) {
        EXPECT_TRUE(sp.texts().empty()) << "told twice: " << thrown;
        return thrown;
    }
    EXPECT_LE(sp.texts().size(), 1u);
    return sp.last();
}

inline void expectWriterKeepsFiles(const tWriter &w, ScriptedPrompter &sp)
{
    for (tCondition c : AllConditions) {
        SCOPED_TRACE(w.name + ", " + conditionName(c));
        if (w.prepare)
            w.prepare();
        Place p(c);
        p.putOld(w.oldFiles, w.folderTarget);
        const auto before = p.contents();
        const std::string told = toldText([&] { p.run([&] { w.write(p); }); }, sp);
        EXPECT_EQ(p.contents(), before) << "how: " << p.how();
        const std::string target = c == tCondition::TargetIsFolder ? w.folderTarget : w.firstTarget;
        const std::string want = w.message ? w.message(c, p) : standardMessage(c, p, target);
        EXPECT_EQ(told, want) << "how: " << p.how();
        ::testing::Test::RecordProperty(w.name + " / " + conditionName(c), p.how());
    }
}

} // namespace writecond
