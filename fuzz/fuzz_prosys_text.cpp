// Prosys text exports and Syscal-Pro exports with their Electre II
// sequence (ReadFile_TXTBIN). An input without a separator line is opened
// with the Syscal-Pro flag off; with one, the first file is the export, the
// second the sequence that the file choice offers, and the flag is on.
//
// Besides the load's checks: every number text of the input reads as the
// general conversion reads it (the reader's own number reading, also with
// the decimal comma), and a Syscal-Pro input loads alike when the readings
// are matched to their quadripoles by the plain scan instead of the index.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "datamodel/Vari.h"
#include "import/Readers.h"
#include "import/prosys_text.h"

namespace {

std::string quoted(std::string_view t) { return "\"" + std::string(t) + "\""; }

// Every number reading of a word is checked; the message is made only for
// a word that fails.
void checkNumber(std::string_view t)
{
    float a = -7, b = -7;
    const bool okA = prosysNumber(t, false, a);
    const bool okB = StrToReal(t, b);
    if (okA != okB)
        fuzz::fail("the export's number reading " + std::string(okA ? "takes " : "refuses ") + quoted(t) +
                   ", the general conversion " + (okB ? "takes it" : "refuses it"));
    if (okA && (a != b || std::signbit(a) != std::signbit(b)))
        fuzz::fail("the export's number reading gives " + std::to_string(a) + " for " + quoted(t) +
                   ", the general conversion " + std::to_string(b));
    // With the decimal comma, "," reads as "." does.
    std::string c(t);
    std::replace(c.begin(), c.end(), '.', ',');
    float d = -7;
    const bool okC = prosysNumber(c, true, d);
    if (okC != okB)
        fuzz::fail("with the decimal comma the export's number reading " + std::string(okC ? "takes " : "refuses ") +
                   quoted(c) + ", the general conversion " + (okB ? "takes " : "refuses ") + quoted(t));
    if (okC && d != b)
        fuzz::fail("with the decimal comma the export's number reading gives " + std::to_string(d) + " for " +
                   quoted(c) + ", the general conversion " + std::to_string(b) + " for " + quoted(t));
}

// The words of a file between blanks, tabs, line ends and the separators.
void checkNumbers(const std::string &file)
{
    std::size_t from = 0;
    for (std::size_t i = 0; i <= file.size(); ++i) {
        const char ch = i < file.size() ? file[i] : '\n';
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == ',' || ch == ';') {
            if (i > from)
                checkNumber(std::string_view(file).substr(from, i - from));
            from = i + 1;
        }
    }
}

// What a load left.
struct Outcome
{
    bool ok = false;
    tLoadedSet set;
    std::vector<std::string> shown;
};

struct PlainScan
{
    PlainScan() { tQuadroFinder::setPlainScan(true); }
    ~PlainScan() { tQuadroFinder::setPlainScan(false); }
    PlainScan(const PlainScan &) = delete;
    PlainScan &operator=(const PlainScan &) = delete;
};

Outcome open(int entry, const std::string &exportFile, const std::string &sequence, const std::uint8_t *data,
             std::size_t size)
{
    fuzz::BytePrompter p(data, size);
    if (!sequence.empty())
        p.offered.push_back(sequence);
    Outcome o;
    o.ok = fuzz::openAndCheck(entry, exportFile, p);
    o.set = Vari.loaded();
    o.shown = p.shown;
    fuzz::resetAll();
    return o;
}

} // namespace

TOLVANE_FUZZ_HARNESS(prosys_text)
{
    const std::vector<std::string> files = fuzz::splitFiles(data, size);
    for (const std::string &f : files)
        checkNumbers(f);
    const std::string exportFile = fuzz::writeFile("in.txt", files[0]);
    const std::string sequence = files.size() > 1 ? fuzz::writeFile("seq.txt", files[1]) : std::string();
    const int entry = files.size() > 1 ? iDataSyscalPro : iDataProsys;
    const Outcome indexed = open(entry, exportFile, sequence, data, size);
    if (entry == iDataSyscalPro) {
        Outcome plain;
        {
            const PlainScan scan;
            plain = open(entry, exportFile, sequence, data, size);
        }
        if (indexed.ok != plain.ok || indexed.shown != plain.shown || !(indexed.set == plain.set))
            fuzz::fail(std::string("matched by the plain scan the readings load otherwise: ") +
                       (indexed.ok != plain.ok         ? "loaded once only"
                        : indexed.shown != plain.shown ? "other messages"
                                                       : "other readings"));
    }
    return 0;
}
