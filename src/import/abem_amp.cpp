#include "import/abem_amp.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "datamodel/ArrayType.h"
#include "datamodel/Clip.h"
#include "datamodel/Derive.h"
#include "datamodel/Messages.h"
#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "import/ReadHelpers.h"
#include "import/Readers.h"
#include "import/abem_common.h"
#include "import/syscal_binary.h"
#include "platform/Prompter.h"
#include "platform/RangeError.h"
#include "platform/TextFile.h"

namespace abemamp {
long nHeader = 0;
int KeyXYZ = 0;
float Step = 0;
// Set when the first data row holds NAN in the error column named by the last header line.
bool KeyNAN = false;
} // namespace abemamp

using namespace abemamp;

namespace {

const char *const CrLf = "\r\n";
// Header lines carry a label in their first 31 characters; the value starts after it.
constexpr std::size_t LabelWidth = 31;
// An electrode value above this limit marks that electrode as absent; its coordinate stays 0.
constexpr float AbsentLimitAmp = 32000;

void plainBox(const std::string &text) { prompter().message(text, Prompter::Information); }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Digit-only fields are summed directly. Anything else goes to from_chars with at most one leading
// '+' removed, and the whole field must be consumed, so "12x" fails.
bool parseInt(std::string_view f, long &out)
{
    // Plain digits, too few to overflow: summed up as from_chars would.
    if (!f.empty() && f.size() <= 18) {
        long v = 0;
        std::size_t i = 0;
        // The unsigned char cast wraps characters below '0' to large values, so one comparison
        // checks both ends of the digit range.
        while (i < f.size() && static_cast<unsigned char>(f[i] - '0') <= 9)
            v = v * 10 + (f[i++] - '0');
        if (i == f.size()) {
            out = v;
            return true;
        }
    }
    // One sign at most ("+-7" is no number; from_chars would read its "-7").
    const bool plus = !f.empty() && f.front() == '+';
    if (plus)
        f.remove_prefix(1);
    if (f.empty() || (plus && (f.front() == '-' || f.front() == '+')))
        return false;
    auto r = std::from_chars(f.data(), f.data() + f.size(), out);
    return r.ec == std::errc() && r.ptr == f.data() + f.size();
}

// The fields of a row, separated by blanks or tabs.
class Fields
{
public:
    explicit Fields(std::string_view s) : p_(s.data()), e_(s.data() + s.size()) {}
    // Skips leading blanks and returns the run up to the next blank; at the end of the line it
    // returns an empty view.
    ABEM_INLINE std::string_view next()
    {
        while (p_ != e_ && isBlank(*p_))
            ++p_;
        const char *b = p_;
        while (p_ != e_ && !isBlank(*p_))
            ++p_;
        return std::string_view(b, static_cast<std::size_t>(p_ - b));
    }
    ABEM_INLINE bool real(float &v) { return abemfield::blankField(p_, e_, v); }
    ABEM_INLINE void skip() { abemfield::skipBlankField(p_, e_); }

private:
    const char *p_;
    const char *e_;
};

// The words of a line as Clip splits them.
std::vector<std::string> words(std::string_view line) { return lineWords(std::string(line)); }

// A line of 31 characters or fewer gives an empty view, so its value reads as missing and the
// header check refuses it.
std::string_view afterLabel(std::string_view line) { return line.size() > LabelWidth ? line.substr(LabelWidth) : std::string_view(); }

[[noreturn]] void headerError(long n, const std::string &what, std::string_view line)
{
    refuseRead("Bad ABEM AMP file" + std::string(CrLf) + "Header line " + std::to_string(n) + " holds no " + what +
               ": \"" + std::string(line) + "\"");
}

// n is a 1-based header line; the caller relies on GetnData_AMP having ensured the file has at
// least 10 header lines.
long headerInt(const std::vector<std::string_view> &lines, long n, const std::string &what)
{
    const std::string_view line = lines[static_cast<std::size_t>(n - 1)];
    Fields f(afterLabel(line));
    long v = 0;
    if (!parseInt(f.next(), v))
        headerError(n, what, line);
    return v;
}

// What the reader has put in place beyond Data; unless it ends well the
// array view is told that the data set is gone.
struct AmpState
{
    bool done = false;
    AmpState() = default;
    AmpState(const AmpState &) = delete;
    AmpState &operator=(const AmpState &) = delete;
    // Runs on every exit. done is set only at the end of a good read, so a refusal or exception
    // calls forgetBadGeometry and resizes the array view.
    ~AmpState()
    {
        if (done)
            return;
        forgetBadGeometry();
        views().arrayViewResize();
    }
};

} // namespace

long abemamp::GetnData_AMP(const std::vector<std::string_view> &lines)
{
    // Reset first, so a failed count leaves nHeader 0 and KeyNAN false for the caller.
    nHeader = 0;
    KeyNAN = false;
    std::vector<std::string> w5;
    if (lines.size() >= 5)
        w5 = words(lines[4]);
    if (w5.empty() || w5[0] != "Rows") {
        plainBox("\"Rows header/data/topography:\" is not found");
        return 0;
    }
    long h = 0;
    if (w5.size() < 3 || !parseInt(w5[2], h) || h < 0) {
        plainBox("Bad ABEM AMP file" + std::string(CrLf) + "Line 5 holds no header count: \"" + std::string(lines[4]) +
                 "\"");
        return 0;
    }
    if (h == 0) {
        plainBox("Header count is zero");
        return 0;
    }
    if (h < 10) {
        plainBox("Bad ABEM AMP file" + std::string(CrLf) + "Header count " + std::to_string(h) +
                 " is less than its 10 fixed lines");
        return 0;
    }
    // A count equal to the line count is allowed; rows then come out 0 and are reported below.
    if (static_cast<std::size_t>(h) > lines.size()) {
        plainBox("Bad ABEM AMP file" + std::string(CrLf) + "The file ends inside its header of " + std::to_string(h) +
                 " lines");
        return 0;
    }
    nHeader = h;
    std::size_t end = lines.size();
    auto blankLine = [](std::string_view s) {
        for (char c : s)
            if (!isBlank(c))
                return false;
        return true;
    };
    // Trailing blank lines are not counted. For example, 120 lines with a 20-line header and two
    // blank lines at the end give 98 rows. Blank lines between rows are still counted and later
    // fail as rows.
    while (end > static_cast<std::size_t>(h) && blankLine(lines[end - 1]))
        --end;
    const long rows = static_cast<long>(end) - h;
    if (rows > 0) {
        const std::vector<std::string> names = words(lines[static_cast<std::size_t>(h - 1)]);
        // at is the 1-based position of "Error(%)" or "Error" among the last header line's words.
        // If neither is found it stays at the word count, so the last named column is checked;
        // with no names it is 0 and KeyNAN stays false.
        std::size_t at = names.size();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == "Error(%)" || names[i] == "Error") {
                at = i + 1;
                break;
            }
        const std::vector<std::string> first = words(lines[static_cast<std::size_t>(h)]);
        // upperAscii makes the test case-insensitive, so "nan" also counts.
        KeyNAN = at >= 1 && at <= first.size() && upperAscii(first[at - 1]) == "NAN";
    } else {
        plainBox("Bad ABEM AMP file" + std::string(CrLf) + "No data rows after the header");
    }
    return rows;
}

long abemamp::GetnData_AMP(const std::string &fileName)
{
    const std::string text = textfile::readAll(fileName);
    return GetnData_AMP(lineViews(text));
}

bool ReadFile_AMP(const tReadRequest &req)
{
    Vari.FileName = req.fileName;
    tVariState &v = beginRead();
    // Declared before the first possible refusal, so every later exit passes through its
    // destructor.
    AmpState state;

    const std::string text = readBytesOrRefuse(req.fileName);
    const std::vector<std::string_view> lines = lineViews(text);
    long nd = GetnData_AMP(lines);
    // The message is empty because GetnData_AMP has already shown its box, so guardedRead shows
    // nothing more.
    if (nd == 0)
        refuseRead(""); // told already

    // Header.
    {
        std::string comment(afterLabel(lines[0]));
        if (comment.size() > static_cast<std::size_t>(CommLength - 1))
            comment = comment.substr(comment.size() - (CommLength - 1));
        v.Sign.Comment.set(comment);
        v.Sign.Author.set("ABEM");
    }
    v.KeyIP = headerInt(lines, 6, "number") >= 3 ? 1 : 0;
    headerInt(lines, 8, "array code");
    {
        const std::string_view l9 = lines[8];
        // The five characters right after the label name the co-ordinate type.
        const std::string_view type = l9.size() > LabelWidth ? l9.substr(LabelWidth, 5) : std::string_view();
        if (type == "XYZ:1")
            KeyXYZ = 1;
        else if (type == "XYZ:0")
            KeyXYZ = 2;
        else {
            plainBox("Unsupported Co-ordinate type of file: " + std::string(type));
            refuseRead("");
        }
    }
    {
        Fields f(afterLabel(lines[9]));
        if (!f.real(Step))
            headerError(10, "electrode spacing", lines[9]);
        // Only the index form multiplies by Step, so only it needs a positive spacing; !(Step > 0)
        // also rejects NaN.
        if (KeyXYZ == 2 && !(Step > 0))
            headerError(10, "positive electrode spacing", lines[9]);
    }

    // With more rows than nMax the user is told, then only the first nMax rows are read.
    if (nd > nMax) {
        prompter().message(tooManyDataText(), Prompter::Error);
        nd = nMax;
    }
    // Every record is zeroed as it is reached, so it is written while it is
    // at hand rather than in a pass of its own over the whole array.
    auto &data = v.Data.vec();
    data.clear();
    data.reserve(static_cast<std::size_t>(nd));
    ArraysSet.reset();

    long kept = 0;
    // Ok goes on with the row dropped; any other answer refuses the read with an empty message.
    auto ask = [](const std::string &text) {
        if (prompter().question(text, Prompter::Ok | Prompter::Cancel, Prompter::Error) != Prompter::Ok)
            refuseRead(""); // the user stopped the read
    };
    // p counts file rows and kept counts stored readings; they differ once a row is dropped.
    for (long p = 1; p <= nd; ++p) {
        const long lineNo = p + nHeader;
        Fields f(lines[static_cast<std::size_t>(lineNo - 1)]);
        auto rowError = [lineNo] { return "IOerror in line " + std::to_string(lineNo) + ". Press Cancel to stop."; };
        long number = 0;
        float unused = 0;
        // Before the electrodes, a row needs a nonzero integer number and one more real field,
        // otherwise the user is asked.
        if (!parseInt(f.next(), number) || !f.real(unused) || number == 0) {
            ask(rowError());
            continue; // the row is dropped
        }
        // Electrodes A, B, M, N.
        float x[4] = {0, 0, 0, 0};
        bool has[4] = {true, true, true, true};
        for (int e = 0; e < 4; ++e) {
            float val = 0;
            const bool ok = f.real(val);
            if (KeyXYZ == 2) {
                f.skip();
                f.skip();
            }
            if (!ok || val > AbsentLimitAmp) {
                has[e] = false;
                continue;
            }
            // Index-form example: value 12 with Step 2.5 gives a coordinate of 30.
            x[e] = KeyXYZ == 2 ? val * Step : val;
        }
        // Filled in place: the slot of the next reading, all zero (a row
        // dropped after this leaves it so for the next one).
        if (data.size() == static_cast<std::size_t>(kept))
            data.emplace_back();
        tData1 &r = data[static_cast<std::size_t>(kept)];
        // When placeReading answers false, the row is dropped after the question and its slot is
        // reused by the next row.
        if (!placeReading(r, x[0], has[0], x[1], has[1], x[2], has[2], x[3], has[3])) {
            ask(rowError());
            continue;
        }
        // Current (mA), voltage (V, kept in mV), resistivity.
        float cur = 0, volt = 0, rho = 0;
        const bool okI = f.real(cur), okV = f.real(volt), okR = f.real(rho);
        r.Idata = okI ? cur : 0;
        // Volts are stored as millivolts: 0.25 V becomes 250.
        r.Vdata = okV ? volt * 1000.0f : 0;
        r.Rho_A = okR ? rho : 0;
        const bool valuesBad = !(okI && okV && okR);
        float err = 0;
        const bool okE = f.real(err);
        // A row missing any of current, voltage or resistivity is marked erBad and the user is
        // asked, but the row is still kept.
        if (valuesBad) {
            r.er = erBad;
            r.er_real = erBad;
            ask("IOerror in line " + std::to_string(lineNo) + " Press Cancel to stop");
        } else if (!okE) {
            r.er_real = 0;
            r.er = 0;
        } else {
            // The error's sign is dropped and values above 100 mark the reading bad; otherwise,
            // for example, 2.6 gives er_real 2.6 and er 3.
            err = std::fabs(err);
            if (err > 100) {
                r.er = erBad;
                r.er_real = erBad;
            } else {
                r.er_real = err;
                r.er = static_cast<std::uint8_t>(std::lround(err));
            }
        }
        // A zero error, either none given or a 0 in the file, becomes 0.001.
        if (r.er_real == 0)
            r.er_real = 0.001f;
        // A resistivity below 0.001, including a missing one stored as 0 or a negative one, marks
        // the reading bad whatever its error.
        if (r.Rho_A < 0.001f)
            r.er = erBad;
        if (v.KeyIP != 0) {
            float eta = 0;
            // With IP data, chargeability is the fourth field after the error; if it is missing,
            // Eta_A keeps the slot's zero.
            f.skip();
            f.skip();
            f.skip();
            if (f.real(eta))
                r.Eta_A = eta;
        }
        ++kept;
        // Called after the increment, so it is given the count including the reading just stored.
        FindTypeofArray(kept);
        // Indexes times the spacing, volts as millivolts: finite or refused.
        requireFiniteReading(r, lineNo);
    }
    // A file in which every row was dropped is refused.
    if (kept == 0)
        refuseRead("Bad ABEM AMP file" + std::string(CrLf) + "No reading could be read");
    // Removes the zeroed slot left by a row dropped after its slot was made.
    if (data.size() > static_cast<std::size_t>(kept))
        data.resize(static_cast<std::size_t>(kept));
    v.Ndata = kept;

    // nFilesOld places this file's subsets after those already gathered.
    if (!MakeGeneralArrays(req.nFilesOld))
        refuseRead(""); // told already
    v.ReadOnly = true;
    v.Status = 3.5f;
    // With done set, the destructor does nothing; the array view is resized here instead.
    state.done = true;
    views().arrayViewResize();
    return true;
}
