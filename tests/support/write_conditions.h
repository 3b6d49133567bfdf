#pragma once
// The four conditions under which a writer must leave the user's files as
// they were: a full disk, a read-only folder, a folder that cannot be
// written holding a file that can, and a target name that is a folder.
//
// Every condition but the last is run two ways, each a test case of its
// own (tCase): for real, where this machine allows it (a 64 KiB tmpfs for
// the full disk, which needs root's CAP_SYS_ADMIN; permission bits for the
// folders, which root passes, so for root the test thread drops
// CAP_DAC_OVERRIDE while the writer runs), and through the platform's
// injected failure (safewrite::InjectFault), which runs everywhere. A real
// case this machine cannot make is skipped with GTEST_SKIP and the reason
// (skipIfUnavailable); its injected twin still runs.
//
// expectWriterKeepsFiles runs one writer under one case and checks that
// every file in the folder keeps its bytes, that no other file (a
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
#include <ostream>
#include <string>
#include <vector>

#include "platform/Prompter.h"
#include "platform/RangeError.h"
#include "platform/SafeWrite.h"
#include "support/temp_dir.h"

namespace writecond {

namespace fs = std::filesystem;

enum class tCondition { FullDisk, ReadOnlyFolder, UnwritableFolder, TargetIsFolder };
enum class tWay { Real, Injected };

// One case: a condition made one way.
struct tCase
{
    tCondition condition;
    tWay way;
};
inline constexpr tCase AllCases[] = {
    {tCondition::FullDisk, tWay::Real},          {tCondition::FullDisk, tWay::Injected},
    {tCondition::ReadOnlyFolder, tWay::Real},    {tCondition::ReadOnlyFolder, tWay::Injected},
    {tCondition::UnwritableFolder, tWay::Real},  {tCondition::UnwritableFolder, tWay::Injected},
    {tCondition::TargetIsFolder, tWay::Real},
};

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

// How a case reads in the test's output.
inline void PrintTo(const tCase &c, std::ostream *os)
{
    *os << conditionName(c.condition) << (c.way == tWay::Real ? ", for real" : ", injected");
}

// The name of a case in the test's name: RealFullDisk, InjectedFullDisk, ...
inline std::string caseName(const ::testing::TestParamInfo<tCase> &info)
{
    const tCase c = info.param;
    std::string n = c.way == tWay::Real ? "Real" : "Injected";
    switch (c.condition) {
    case tCondition::FullDisk: return n + "FullDisk";
    case tCondition::ReadOnlyFolder: return n + "ReadOnlyFolder";
    case tCondition::UnwritableFolder: return n + "UnwritableFolder";
    case tCondition::TargetIsFolder: return "TargetIsFolder";
    }
    return n;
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
    Place(tCondition c, tWay way) : cond_(c), way_(way), dir_("tolvane_writes_")
    {
        if (c == tCondition::FullDisk && way == tWay::Real) {
            mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") == 0;
            if (!mounted_)
                mountError_ = errno;
        }
    }
    // The tmpfs goes first; the folder then goes with dir_.
    ~Place()
    {
        if (mounted_)
            ::umount2(dir_.c_str(), MNT_DETACH);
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

    // Why the case cannot be made on this machine, or "".
    std::string unavailable()
    {
        if (way_ != tWay::Real)
            return {};
        switch (cond_) {
        case tCondition::FullDisk:
            if (mounted_)
                return {};
            return std::string("no 64 KiB tmpfs can be mounted here (") + std::strerror(mountError_) +
                   "; mounting needs root's CAP_SYS_ADMIN): the injected full disk stands in";
        case tCondition::ReadOnlyFolder:
        case tCondition::UnwritableFolder: {
            fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
            WithoutPermissionOverride lowered;
            const bool hold = permissionsHold();
            fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
            if (hold)
                return {};
            return "this process writes into a folder without write permission (root that cannot drop "
                   "CAP_DAC_OVERRIDE): the injected refusal of the folder stands in";
        }
        case tCondition::TargetIsFolder: return {};
        }
        return {};
    }

    // Runs the writer with the condition in force.
    void run(const std::function<void()> &write)
    {
        switch (cond_) {
        case tCondition::FullDisk:
            if (way_ == tWay::Real) {
                if (!mounted_) {   // never fill the disk the tests run on
                    ADD_FAILURE() << "no tmpfs is mounted: " << unavailable();
                    return;
                }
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
        case tCondition::UnwritableFolder:
            if (way_ == tWay::Real) {
                fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
                WithoutPermissionOverride lowered;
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
        case tCondition::TargetIsFolder:
            how_ = "real folder";
            write();
            return;
        }
    }
    const std::string &how() const { return how_; }

private:
    static constexpr const char *FillerName = "filler.bin";

    // Fills the tmpfs to its last byte.
    void fill()
    {
        if (!mounted_)
            return;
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
    tWay way_;
    TempFolder dir_;
    bool mounted_ = false;
    int mountError_ = 0;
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

// Skips the test, saying why, when this machine cannot make the case for
// real (its injected twin runs all the same).
#define WRITECOND_SKIP_IF_UNAVAILABLE(kase)                                                                   \
    do {                                                                                                     \
        ::writecond::Place probe_((kase).condition, (kase).way);                                              \
        if (const std::string why_ = probe_.unavailable(); !why_.empty())                                     \
            GTEST_SKIP() << ::writecond::conditionName((kase).condition) << " for real: " << why_;           \
    } while (0)

inline void expectWriterKeepsFiles(const tWriter &w, ScriptedPrompter &sp, tCase k)
{
    const tCondition c = k.condition;
    SCOPED_TRACE(w.name + ", " + conditionName(c) + (k.way == tWay::Real ? "" : " (injected)"));
    if (w.prepare)
        w.prepare();
    Place p(c, k.way);
    if (const std::string why = p.unavailable(); !why.empty()) {
        ADD_FAILURE() << "the case cannot be made here (" << why << "); skip it first";
        return;
    }
    p.putOld(w.oldFiles, w.folderTarget);
    const auto before = p.contents();
    const std::string told = toldText([&] { p.run([&] { w.write(p); }); }, sp);
    EXPECT_EQ(p.contents(), before) << "how: " << p.how();
    const std::string target = c == tCondition::TargetIsFolder ? w.folderTarget : w.firstTarget;
    const std::string want = w.message ? w.message(c, p) : standardMessage(c, p, target);
    EXPECT_EQ(told, want) << "how: " << p.how();
    ::testing::Test::RecordProperty(w.name + " / " + conditionName(c), p.how());
}

// Every writer of a table under one case.
inline void expectWritersKeepFiles(const std::vector<tWriter> &writers, ScriptedPrompter &sp, tCase k)
{
    for (const tWriter &w : writers)
        expectWriterKeepsFiles(w, sp, k);
}

} // namespace writecond
