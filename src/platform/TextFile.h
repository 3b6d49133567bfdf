#pragma once
#include <string>
#include <vector>

// Text files as bytes (Latin-1: one byte is one character), so any 8-bit
// code page round-trips. LF, CR LF and CR all end a line on input; output
// lines end with CR LF.
namespace textfile {

// The whole file as bytes; throws IoError naming the file when it cannot be read.
std::string readAll(const std::string &path);
// Splits text into lines at LF, CR LF or CR; a final line end adds no empty line.
std::vector<std::string> splitLines(const std::string &text);
std::vector<std::string> readLines(const std::string &path);

// Writes bytes as they stand, replacing the file only once they are all
// written (safewrite::replaceFile); throws safewrite::WriteError naming the
// file, what failed and that the existing file was kept.
void writeAll(const std::string &path, const std::string &bytes);
// Writes each line followed by CR LF.
void writeLines(const std::string &path, const std::vector<std::string> &lines);

// Index of the first line equal to text without regard to letter case, or -1.
long findLineNoCase(const std::vector<std::string> &lines, const std::string &text, long from = 0);

bool fileExists(const std::string &path);

} // namespace textfile

// Builds a text file line by line and writes it with CR LF line ends.
class TextWriter
{
public:
    TextWriter &operator<<(const std::string &s) { buf_ += s; return *this; }
    void line(const std::string &s = {}) { buf_ += s; buf_ += "\r\n"; }
    const std::string &text() const { return buf_; }
    void save(const std::string &path) const { textfile::writeAll(path, buf_); }

private:
    std::string buf_;
};
