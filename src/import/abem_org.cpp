#include "import/abem_org.h"

#include <charconv>
#include <vector>

#include "datamodel/Clip.h"
#include "datamodel/Vari.h"
#include "import/ReadHelpers.h"
#include "import/Readers.h"
#include "import/protocol_finish.h"
#include "import/syscal_binary.h"
#include "platform/RangeError.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"

namespace {

const char *const CrLf = "\r\n";
const char *const BadOrg = "Bad ABEM protocol file";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The numbers of the record lines as one stream: a number read passes over
// blanks, tabs and line ends before it, as the protocol's records are read.
class NumberStream
{
public:
    explicit NumberStream(const std::vector<std::string> &lines, std::size_t first)
        : lines_(lines), line_(first)
    {
    }

    // Passes over blanks and line ends; false at the end of the file.
    bool skipSpace()
    {
        while (line_ < lines_.size()) {
            const std::string &s = lines_[line_];
            while (pos_ < s.size() && isBlank(s[pos_]))
                ++pos_;
            if (pos_ < s.size())
                return true;
            ++line_;
            pos_ = 0;
        }
        return false;
    }
    // Blanks only, within the line; false at its end.
    bool skipBlanksInLine()
    {
        if (line_ >= lines_.size())
            return false;
        const std::string &s = lines_[line_];
        while (pos_ < s.size() && isBlank(s[pos_]))
            ++pos_;
        return pos_ < s.size();
    }
    // The next field as an integer; false (the field passed over) when it
    // is none, or at the end of the file.
    bool readInt(long &v, bool crossLines = true)
    {
        if (crossLines ? !skipSpace() : !skipBlanksInLine())
            return false;
        const std::string &s = lines_[line_];
        std::size_t end = pos_;
        while (end < s.size() && !isBlank(s[end]))
            ++end;
        const char *b = s.data() + pos_, *e = s.data() + end;
        if (b != e && *b == '+')
            ++b;
        auto r = std::from_chars(b, e, v);
        pos_ = end;
        return r.ec == std::errc() && r.ptr == e;
    }
    void nextLine()
    {
        ++line_;
        pos_ = 0;
    }
    bool atEnd() const { return line_ >= lines_.size(); }
    std::size_t line() const { return line_; }

private:
    const std::vector<std::string> &lines_;
    std::size_t line_;
    std::size_t pos_ = 0;
};

std::string lastChars(const std::string &s, std::size_t n) { return s.size() > n ? s.substr(s.size() - n) : s; }

} // namespace

int GetNchannel(const std::string &line)
{
    const long words = static_cast<long>(lineWords(line).size());
    if (words < 4)
        return -1;
    const long n = (words - 2) / 2;
    return n > 255 ? 256 : static_cast<int>(n);
}

bool ReadFile_ORG(const tReadRequest &req)
{
    Vari.FileName = req.fileName;
    tVariState &v = beginRead();

    const std::vector<std::string> lines = readLinesOrRefuse(req.fileName);
    v.Sign.Comment.set(lastChars(fileNameText(req.fileName), CommLength - 1));

    if (lines.size() < 3)
        refuseRead(std::string(BadOrg) + CrLf + "The file ends before its first record (line 3)");
    const std::string &first = lines[2];
    const int channels = GetNchannel(first);
    if (channels < 1)
        refuseRead(std::string(BadOrg) + CrLf + "Line 3 holds no record A B M N: \"" + first + "\"");
    if (channels > 255)
        refuseRead(std::string(BadOrg) + CrLf + "Line 3 holds more than 255 channels");
    v.Sign.Author.set(lastChars("0RG " + first, tAuthorSt::size() - 1));

    std::vector<tProtocolQuad> quads;
    NumberStream in(lines, 2);
    while (in.skipSpace()) {
        const std::size_t lineA = in.line();
        long a = 0, b = 0;
        if (!in.readInt(a) || !in.readInt(b, false)) {
            // Not a record, or it ends after A: the line is passed over.
            if (in.line() == lineA)
                in.nextLine();
            continue;
        }
        for (int c = 0; c < channels; ++c) {
            long m = 0, n = 0;
            if (!in.readInt(m) || !in.readInt(n))
                break;
            if (m != 0 || n != 0) { // a pair "0 0" is a channel not used
                if (static_cast<long>(quads.size()) >= protocolQuadMax())
                    refuseRead(tooManyQuadripolesText());
                quads.push_back({a, b, m, n, "line " + std::to_string(lineA + 1)});
            }
        }
        if (!in.atEnd())
            in.nextLine(); // the rest of the line
    }
    ProtocolFinish(quads, req.nFilesOld, 1.0f);
    v.nChannel = static_cast<std::uint8_t>(channels);
    return true;
}
