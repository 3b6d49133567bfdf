#include "platform/MappedFile.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/TextFile.h"

#if defined(__linux__)
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#if defined(__linux__)
std::atomic<char *> gBegin{nullptr};
std::atomic<std::size_t> gSize{0};
std::atomic<bool> gFault{false};
struct sigaction gPrevious;

// A bus error inside the mapping: a page the file no longer has. A page of
// zeros takes its place and the read goes on; anything else goes to the
// handler that was there before.
void onBusError(int sig, siginfo_t *info, void *context)
{
    char *const b = gBegin.load();
    char *const a = static_cast<char *>(info->si_addr);
    if (b && a >= b && a < b + gSize.load()) {
        const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        void *at = reinterpret_cast<void *>(reinterpret_cast<std::uintptr_t>(a) & ~(page - 1));
        if (::mmap(at, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            gFault.store(true);
            return;
        }
    }
    if (gPrevious.sa_flags & SA_SIGINFO) {
        gPrevious.sa_sigaction(sig, info, context);
    } else if (gPrevious.sa_handler != SIG_IGN && gPrevious.sa_handler != SIG_DFL) {
        gPrevious.sa_handler(sig);
    } else {
        ::signal(sig, SIG_DFL);
        ::raise(sig);
    }
}
#endif

std::atomic<bool> gHeapCopies{false};

} // namespace

void MappedFile::setHeapCopies(bool on) { gHeapCopies.store(on); }

MappedFile::MappedFile(const std::string &path)
{
    if (gHeapCopies.load()) {
        const std::string bytes = textfile::readAll(path); // throws IoError
        size_ = bytes.size();
        heap_.reset(new char[size_]);
        std::memcpy(heap_.get(), bytes.data(), size_);
        data_ = heap_.get();
        return;
    }
#if defined(__linux__)
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st;
        if (gBegin.load() == nullptr && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            const auto n = static_cast<std::size_t>(st.st_size);
            struct sigaction sa{};
            sa.sa_sigaction = onBusError;
            sa.sa_flags = SA_SIGINFO | SA_NODEFER;
            sigemptyset(&sa.sa_mask);
            // Small files have all their pages made present in one call;
            // large ones page by page as they are read (and given back).
            constexpr std::size_t LazyFrom = std::size_t(16) << 20;
            void *p = ::mmap(nullptr, n, PROT_READ, MAP_PRIVATE | (n < LazyFrom ? MAP_POPULATE : 0), fd, 0);
            if (p != MAP_FAILED) {
                if (::sigaction(SIGBUS, &sa, &gPrevious) == 0) {
                    gFault.store(false);
                    gSize.store(n);
                    gBegin.store(static_cast<char *>(p));
                    map_ = p;
                    size_ = n;
                } else {
                    ::munmap(p, n);
                }
            }
        }
        ::close(fd);
    }
#endif
    if (map_) {
        data_ = static_cast<const char *>(map_);
        return;
    }
    text_ = textfile::readAll(path); // throws IoError
    data_ = text_.data();
    size_ = text_.size();
}

MappedFile::~MappedFile()
{
#if defined(__linux__)
    if (map_) {
        gBegin.store(nullptr);
        ::sigaction(SIGBUS, &gPrevious, nullptr);
        ::munmap(map_, size_);
    }
#endif
}

void MappedFile::releaseBehind(const char *at)
{
#if defined(__linux__)
    constexpr std::size_t Step = std::size_t(4) << 20;
    if (!map_ || at < data_)
        return;
    const std::size_t pos = std::min(static_cast<std::size_t>(at - data_), size_);
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); // asked once: called for every line
    if (pos < mark_) {
        mark_ = pos / page * page; // a new pass
        return;
    }
    if (pos < mark_ + Step)
        return;
    const std::size_t to = pos / page * page;
    ::madvise(static_cast<char *>(map_) + mark_, to - mark_, MADV_DONTNEED);
    mark_ = to;
#else
    (void)at;
#endif
}

const char *MappedFile::releaseWithin(const char *from, const char *to) const
{
#if defined(__linux__)
    // Whole blocks only: giving back part of a block that the system has
    // mapped as one would make it split the mapping first.
    constexpr std::uintptr_t Block = std::uintptr_t(2) << 20;
    if (!map_ || from < data_ || to > data_ + size_ || from >= to)
        return from;
    const std::uintptr_t a = (reinterpret_cast<std::uintptr_t>(from) + Block - 1) & ~(Block - 1);
    const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(to) & ~(Block - 1);
    if (a >= b)
        return from;
    ::madvise(reinterpret_cast<void *>(a), b - a, MADV_DONTNEED);
    return reinterpret_cast<const char *>(b);
#else
    (void)to;
    return from;
#endif
}

bool MappedFile::changedWhileRead() const
{
#if defined(__linux__)
    return map_ && gFault.load();
#else
    return false;
#endif
}
