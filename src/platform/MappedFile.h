#pragma once

#include <cstddef>
#include <string>

// The bytes of a file for one read: mapped from the page cache where the
// system allows it (no copy), else read whole. A mapped file that shrinks
// while it is read (a share, a copy still running) does not end the program
// with a bus error: the pages it lost read as zeros and changedWhileRead()
// says so, so the reader can refuse the file.
// One mapped file at a time (readers run one after the other).
class MappedFile
{
public:
    explicit MappedFile(const std::string &path); // throws IoError
    ~MappedFile();
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    const char *data() const { return map_ ? static_cast<const char *>(map_) : text_.data(); }
    std::size_t size() const { return map_ ? size_ : text_.size(); }
    bool mapped() const { return map_ != nullptr; }
    bool changedWhileRead() const;

private:
    void *map_ = nullptr;
    std::size_t size_ = 0;
    std::string text_;
};
