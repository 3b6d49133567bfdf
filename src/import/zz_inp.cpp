/*
 * Reads a ZZ text file into the readings. After a "UNIV-" header and an "electrode coordinates:"
 * marker come a count and one line per electrode (number, x, two skipped words, flag), then
 * "Ntotal data pts", a count, and one line per reading (A, B, M, N, resistance). WordLine hands
 * readZZ each line's words in turn. The electrode table ElZZ/keyElZZ is filled first and then
 * looked up by electrode number for every reading. Each failure refuses the file through
 * refuseRead, with the file's line number where one is known.
 */
#include "import/zz_inp.h"

#include <algorithm>
#include <bitset>
#include <optional>
#include <string>
#include <vector>

#include "datamodel/ArrayType.h"
#include "datamodel/Clip.h"
#include "datamodel/Derive.h"
#include "datamodel/Messages.h"
#include "datamodel/Vari.h"
#include "import/ReadHelpers.h"
#include "import/Readers.h"
#include "import/syscal_binary.h"
#include "platform/Prompter.h"
#include "platform/RangeError.h"
#include "platform/TextFile.h"

// Indexed by electrode number 1..nElZZmax; entries the file does not list stay 0 and false, and
// the listed bitset keeps readings off them.
FArr<float, 1, nElZZmax> ElZZ;
FArr<bool, 1, nElZZmax> keyElZZ;

namespace {

const char *const CrLf = "\r\n";

std::string atLine(const std::string &what, long line) { return what + " Line: " + std::to_string(line); }

// The words of one line, taken one after the other.
class WordLine
{
public:
    explicit WordLine(std::string text) : rest_(std::move(text)) {}

    // The next word as an integer; nothing when it is not one.
    std::optional<long> ReadInteger()
    {
        long v = 0;
        if (!wholeNumber(next(), v))
            return std::nullopt;
        return v;
    }
    // The next word as a real number; nothing when it is not one.
    std::optional<float> ReadReal()
    {
        float v = 0;
        if (!StrToReal(next(), v))
            return std::nullopt;
        return v;
    }
    void skip() { next(); }

private:
    // Every read goes through here, so a word that fails to parse is still used up and the next
    // read starts at the following word.
    std::string next()
    {
        std::string w;
        GetFirstWord(rest_, w);
        return w;
    }
    std::string rest_;
};

bool contains(const std::string &s, const char *text) { return s.find(text) != std::string::npos; }

void readZZ(const tReadRequest &req)
{
    tVariState &v = beginRead();
    ElZZ.fill(0);
    keyElZZ.fill(false);

    std::vector<std::string> lines = readLinesOrRefuse(req.fileName);
    // Trailing lines that are empty or start with a tab are dropped, so nLines counts up to the
    // last line with content; a blank line inside the file stays.
    while (!lines.empty() && (lines.back().empty() || lines.back()[0] == '\t'))
        lines.pop_back();
    const long nLines = static_cast<long>(lines.size());
    // Line `no` of the file (1-based); an empty text past the end.
    auto line = [&](long no) { return no >= 1 && no <= nLines ? lines[static_cast<std::size_t>(no - 1)] : std::string(); };

    if (nLines < 1 || !contains(lines[0], "UNIV-"))
        refuseRead("Text \"UNIV\" is not found");
    long coord = 0;
    for (long no = 7; no <= nLines && coord == 0; ++no)
        if (contains(line(no), "electrode coordinates:"))
            coord = no;
    if (coord == 0)
        refuseRead("Text \"electrode coordinates:\" is not found");

    const long countLine = coord + 1;
    // The count sits on the line right after the marker; past the end the empty text reads as no
    // integer, so the file is refused either way.
    const std::optional<long> nEl = WordLine(line(countLine)).ReadInteger();
    if (!nEl || *nEl < 0 || countLine > nLines)
        refuseRead(atLine("Error in number of electrodes.", countLine));
    if (*nEl > nElZZmax)
        refuseRead(tooManyElectrodesInDataText(nElZZmax));

    // Marks which electrode numbers the list named; an electrode listed twice keeps the x and flag
    // of its last line.
    std::bitset<nElZZmax + 1> listed;
    for (long k = 1; k <= *nEl; ++k) {
        const long no = countLine + k;
        if (no > nLines)
            refuseRead(atLine("Electrode " + std::to_string(k) + " of " + std::to_string(*nEl) + " is missing.", no));
        WordLine w(line(no));
        const std::optional<long> e = w.ReadInteger();
        if (!e || *e < 1 || *e > nElZZmax)
            refuseRead(atLine("Error in electrode number.", no));
        const std::optional<float> x = w.ReadReal();
        if (!x)
            refuseRead(atLine("Error in X coordinate.", no));
        w.skip(); // y
        w.skip(); // z
        const std::optional<float> flag = w.ReadReal();
        ElZZ[*e] = *x;
        // A flag of 0, or no readable flag word, means a good electrode; a flag of 1 marks it bad,
        // and every reading that uses it gets erBad.
        keyElZZ[*e] = flag.value_or(0) == 0;
        listed.set(static_cast<std::size_t>(*e));
    }

    // The total marker must be on the line straight after the last electrode, with no gap.
    const long totalLine = countLine + *nEl + 1;
    if (!contains(line(totalLine), "Ntotal data pts"))
        refuseRead("Text \"Ntotal data pts\" is not found");
    const long nLine = totalLine + 1;
    const std::optional<long> nData = WordLine(line(nLine)).ReadInteger();
    if (!nData || *nData < 0 || nLine > nLines)
        refuseRead(atLine("Error in number of data points.", nLine));
    if (*nData > nMax) {
        prompter().message(tooManyDataText(), Prompter::Information);
        refuseRead("");
    }
    if (*nData == 0)
        refuseRead("No valid data.");

    const long n = *nData;
    // The first data point is two lines below the count, skipping one line.
    const long first = nLine + 2;
    // No more readings are made room for than the file has lines: a shorter
    // file is refused at its first missing data point below.
    v.Data.clear();
    v.Data.resize(std::min(n, std::max(0L, nLines - first + 1)));
    ArraysSet.reset();
    for (long r = 1; r <= n; ++r) {
        const long no = first + r - 1;
        if (no > nLines)
            refuseRead(atLine("Data point " + std::to_string(r) + " of " + std::to_string(n) + " is missing.", no));
        WordLine w(line(no));
        long e[4] = {0, 0, 0, 0}; // A, B, M, N
        for (long &x : e) {
            const std::optional<long> k = w.ReadInteger();
            if (!k)
                refuseRead(atLine("Error in electrode number.", no));
            x = *k;
        }
        const std::optional<float> R = w.ReadReal();
        if (!R)
            refuseRead(atLine("Error in resistance.", no));

        tData1 &d = v.Data[r];
        d = tData1();
        d.er = 0;
        d.nDataPro = static_cast<std::int32_t>(r);
        // A B electrode of -1 marks a pole array: xB gets AbsentCoord and the reading counts three
        // electrodes; every other electrode number must be in 1..nElZZmax and listed.
        const bool noB = e[1] == -1;
        float *pos[4] = {&d.xA, &d.xB, &d.xM, &d.xN};
        for (int j = 0; j < 4; ++j) {
            if (j == 1 && noB) {
                d.xB = AbsentCoord;
                continue;
            }
            if (e[j] < 1 || e[j] > nElZZmax)
                refuseRead(atLine("Error in electrode number.", no));
            if (!listed.test(static_cast<std::size_t>(e[j])))
                refuseRead(atLine("Electrode " + std::to_string(e[j]) + " is not in the electrode list.", no));
            *pos[j] = ElZZ[e[j]];
            if (!keyElZZ[e[j]])
                d.er = erBad;
        }
        // With current 1, the reading keeps the resistance as its voltage.
        d.Idata = 1;
        d.Vdata = *R;
        d.nElectrodes = noB ? 3 : 4;
        float K = 0;
        // A reading on a bad electrode keeps Rho_A 0 without computing the factor, and a factor
        // that cannot be computed makes it bad; otherwise Rho_A is R times K, e.g. R 2.5 and K
        // 31.4 give 78.5.
        if (d.er == erBad) {
            d.Rho_A = 0;
        } else if (!GeometricFactor(d.xA, d.xB, d.xM, d.xN, d.nElectrodes, K)) {
            d.Rho_A = 0;
            d.er = erBad;
        } else {
            d.Rho_A = *R * K;
        }
        // An array that cannot be classified refuses the file with an empty message.
        if (!FindTypeofArray(r))
            refuseRead("");
        // The resistance times the factor, and the datum and spacings from
        // the positions, can overflow.
        requireFiniteReading(d, no);
    }
    // Ndata is set only once every point has been read and checked.
    v.Ndata = n;

    // The SP and IP keys are cleared before the general arrays are built from the readings.
    v.KeySP = false;
    v.KeyIP = 0;
    if (!MakeGeneralArrays(req.nFilesOld))
        refuseRead(""); // told already
    // Status 3.5 is set only after MakeGeneralArrays succeeds.
    v.Status = 3.5f;
    v.ReadOnly = true;
}

} // namespace

bool ReadFile_ZZ(const tReadRequest &req)
{
    Vari.FileName = req.fileName;
    readZZ(req);
    return true;
}
