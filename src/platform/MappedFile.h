#pragma once
// A file of 16 MB and more is mapped without its pages made present at once;
// releaseBehind(at) gives back the pages behind a reader's position every 4
// MB (a position before the last one starts a new pass); releaseWithin(from,
// to) gives back the whole 2 MB blocks of a range, for readers that read
// parts of a file side by side. setHeapCopies(true) reads every file into an exactly
// sized heap block instead (the fuzz harnesses, so that the address
// sanitizer sees a read past a file's end).


#include <cstddef>
#include <memory>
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

    const char *data() const { return data_; }
    std::size_t size() const { return size_; }
    bool mapped() const { return map_ != nullptr; }
    bool changedWhileRead() const;

    // A reader passing through the bytes forward calls this with where it
    // is: the pages it has passed since the last call that gave some back
    // go back to the system, at most every 4 MB. Read again, they come
    // back from the file; a new pass (a place before the last one) starts
    // its own count. A large file is mapped without its pages made present
    // at once, so that such a reader holds only a little of it at a time.
    void releaseBehind(const char *at);

    // The blocks of 2 MB (by address: the unit the system may map a file's
    // pages in) that lie wholly within [from, to) go back to the system;
    // read again, they come back from the file. Returns the end of what
    // went back (from when nothing did). Keeps no count: for readers that
    // pass through parts of the file side by side and give back the bytes
    // behind the parts they have done.
    const char *releaseWithin(const char *from, const char *to) const;

    // While on, every file is read into a heap block of exactly its size
    // instead of being mapped: the fuzz harnesses turn it on, so that the
    // address sanitizer sees a read past the file's last byte (in a mapping
    // such a read lands on the rest of the page unseen).
    static void setHeapCopies(bool on);

private:
    void *map_ = nullptr;
    std::unique_ptr<char[]> heap_;
    std::string text_;
    const char *data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mark_ = 0; // the pages from here on were not given back by this pass
};
