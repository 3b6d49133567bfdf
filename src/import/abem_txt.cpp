/*
 * Reads an ABEM TXT export from a mapped file. Header lines before the column-name line may give
 * the IP windows and the array code. The column-name line is matched against ParameterStr0 to fill
 * NumbOfParameter and a kind for each column. Each data line up to the first empty line is then
 * split at tabs and its numbers stored in a new tData1. Readings wait with their
 * electrode-presence flags until the array mode is known; settle then places them, computes
 * resistivity where needed and classifies them. The abemtxt globals are reset or refilled for each
 * file, and TxtState undoes the geometry unless the read ends well.
 */
#include "import/abem_txt.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "datamodel/ArrayType.h"
#include "datamodel/Clip.h"
#include "datamodel/Derive.h"
#include "datamodel/IPwindows.h"
#include "datamodel/Messages.h"
#include "datamodel/Vari.h"
#include "import/ReadHelpers.h"
#include "import/ReadMessages.h"
#include "import/Readers.h"
#include "import/abem_common.h"
#include "import/syscal_binary.h"
#include "platform/MappedFile.h"
#include "platform/Prompter.h"
#include "platform/RangeError.h"
#include "platform/TextFile.h"

namespace abemtxt {

namespace {

// Entries 11..30 start in the "IP#k(mV/V)" form; setIPColumnNames rewrites them for each file, so
// the table keeps whichever form the last file used.
FArr<std::string, 1, 32> makeTable()
{
    FArr<std::string, 1, 32> t;
    const char *fixed[] = {"A(x)", "B(x)", "M(x)", "N(x)", "App.R(Ohmm)", "Var(%)", "IP sum", "Voltage(V)",
                           "I(mA)", "Sp(V)"};
    for (int j = 1; j <= 10; ++j)
        t[j] = fixed[j - 1];
    for (int k = 1; k <= 20; ++k)
        t[10 + k] = "IP#" + std::to_string(k) + "(mV/V)";
    t[31] = "Note";
    t[32] = "U(V)";
    return t;
}

} // namespace

FArr<std::string, 1, 32> ParameterStr0 = makeTable();
FArr<int, 1, 32> NumbOfParameter;
long nParam = 0;
int KeyPoleDipole = 0;
float allIPtime = 0;

void setIPColumnNames(const std::string &columnLine)
{
    // Both forms normalise to the same name in normName, so this choice changes only the column
    // names shown in error messages.
    const bool blank = columnLine.find("IP #") != std::string::npos;
    for (int k = 1; k <= 20; ++k)
        ParameterStr0[10 + k] = (blank ? "IP #" : "IP#") + std::to_string(k) + "(mV/V)";
}

void GetFirstWordLong(std::string &st, std::string &Res)
{
    const std::size_t tab = st.find('\t');
    if (tab == std::string::npos) {
        Res = st;
        st.clear();
    } else {
        Res = st.substr(0, tab);
        st.erase(0, tab + 1);
    }
    // Example: "Var(%)  " gives "Var(%)"; a field of blanks only keeps one blank, so it is not
    // empty and does not end the column list.
    while (Res.size() > 1 && Res.back() == ' ')
        Res.pop_back();
}

void GetIPtimes(const std::string &line)
{
    std::string st = line;
    const std::size_t colon = st.find(':');
    // Without a colon the whole line is read as values.
    st.erase(0, colon == std::string::npos ? 0 : colon + 1);
    // Starting at -1 puts the first positive value in IPwindow[0], the delay; the windows then
    // fill 1..20 and the loop stops after the twentieth. Words that are not positive numbers are
    // skipped.
    Vari.nIPtimes = -1;
    while (!st.empty() && Vari.nIPtimes < 20) {
        std::string w;
        GetFirstWord(st, w);
        float v = 0;
        if (StrToReal(w, v) && v > 0) {
            // Seconds in the file, milliseconds in the window model.
            IPwindow[Vari.nIPtimes + 1] = v * 1000.0f;
            ++Vari.nIPtimes;
        }
    }
    if (Vari.nIPtimes <= 0) {
        Vari.nIPtimes = 0;
        allIPtime = 0;
        return;
    }
    // Example: "IP_WindowSecList: 0.01 0.02 0.04" gives IPwindow 10, 20, 40 ms, nIPtimes 2 and
    // allIPtime 20 + 40 = 60.
    CalcCentreTimes(IPwindow, IPtimes, static_cast<int>(Vari.nIPtimes));
    allIPtime = 0;
    for (long i = 1; i <= Vari.nIPtimes; ++i)
        allIPtime += IPwindow[i];
}

} // namespace abemtxt

using namespace abemtxt;

namespace {

const char *const CrLf = "\r\n";

// Indexes into ParameterStr0 and NumbOfParameter; cIP1..cIP20 are the twenty IP window columns.
enum : int {
    cA = 1, cB = 2, cM = 3, cN = 4, cRho = 5, cVar = 6, cIPsum = 7, cVolt = 8, cI = 9, cSP = 10, cIP1 = 11,
    cIP20 = 30, cNote = 31, cU = 32
};

// ASCII letters only; other bytes pass unchanged.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A name as it is compared: lower case, without blanks.
std::string normName(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != ' ' && c != '\t')
            out.push_back(lower(c));
    return out;
}

std::string_view trimmed(std::string_view f)
{
    // Spaces and backspace characters are cut from both ends.
    while (!f.empty() && (f.front() == ' ' || f.front() == '\b'))
        f.remove_prefix(1);
    while (!f.empty() && (f.back() == ' ' || f.back() == '\b'))
        f.remove_suffix(1);
    return f;
}


// "inf": an electrode at infinity (or a value without meaning).
bool isInf(std::string_view f)
{
    f = trimmed(f);
    if (!f.empty() && (f.front() == '+' || f.front() == '-'))
        f.remove_prefix(1);
    // Accepts "inf", "+Inf", " -INF" and the like; "infinity" is not accepted.
    return f.size() == 3 && lower(f[0]) == 'i' && lower(f[1]) == 'n' && lower(f[2]) == 'f';
}

// A substring match after normalising both, so a header line holding " a (x) " also counts as the
// column-name line.
bool containsName(const std::string &line, const char *name) { return normName(line).find(normName(name)) != std::string::npos; }

// Presence of a reading's electrodes and of a value without meaning.
enum : std::uint8_t { hasA = 1, hasB = 2, hasM = 4, hasN = 8, badValue = 16 };

// `line`: the line of the file (1-based).
[[noreturn]] void lineError(long line, int kind, std::string_view field)
{
    // A kind of 0 (an unnamed or unread column) gives an empty column name in the message.
    const std::string name = kind >= 1 && kind <= 32 ? ParameterStr0[kind] : std::string();
    refuseRead(std::string("Error by reading data.") + CrLf + "Line " + std::to_string(line) + ", " + name + CrLf +
               std::string(field));
}

// What the reader has put in place beyond Data; reset unless it ends well.
struct TxtState
{
    bool done = false;
    TxtState() = default;
    TxtState(const TxtState &) = delete;
    TxtState &operator=(const TxtState &) = delete;
    // Runs on any exit from ReadFile_TXTABEM before done is set, including those through
    // refuseRead and lineError.
    ~TxtState()
    {
        if (!done)
            forgetBadGeometry();
    }
};

} // namespace

bool ReadFile_TXTABEM(const tReadRequest &req)
{
    Vari.FileName = req.fileName;
    tVariState &v = beginRead();
    TxtState state;

    std::optional<MappedFile> file;
    try {
        // Only an IoError from opening becomes the not-found message.
        file.emplace(req.fileName);
    } catch (const IoError &) {
        refuseRead(fileNotFoundText(req.fileName));
    }
    const std::vector<std::string_view> lines = lineViews({file->data(), file->size()}, &*file);
    const char *const limit = file->data() + file->size();
    // These globals outlive the call, so they are cleared for each file.
    KeyPoleDipole = 0;
    v.KeyIP = 0;
    v.nIPtimes = 0;
    allIPtime = 0;

    // Header lines up to the column-name line.
    std::size_t first = 0;
    // The header scan stops at the first line whose normalised text holds "a(x)"; when no line
    // does, first ends at lines.size().
    while (first < lines.size() && !containsName(std::string(lines[first]), "A(x)")) {
        const std::string h(lines[first]);
        if (h.find("IP_WindowSecList:") != std::string::npos) {
            GetIPtimes(h);
            // Seconds made milliseconds, and their sums, can overflow.
            const long line = static_cast<long>(first) + 1;
            // Checks slots 0..nIPtimes, the delay included.
            requireFinite({allIPtime}, "IP window", line);
            for (long i = 0; i <= v.nIPtimes; ++i)
                requireFinite({IPwindow[i], IPtimes[i]}, "IP window", line);
        } else if (h.find("ArrayCode:") != std::string::npos) {
            // The colon is known to be there. Code 6 gives pole-dipole (2) and any other whole
            // number four-electrode (1); a word that is not a whole number leaves the mode
            // undecided.
            std::string st = h.substr(h.find(':') + 1), w;
            GetFirstWord(st, w);
            long code = 0;
            auto r = std::from_chars(w.data(), w.data() + w.size(), code);
            if (r.ec == std::errc() && r.ptr == w.data() + w.size())
                KeyPoleDipole = code == 6 ? 2 : 1;
        }
        ++first;
    }
    // Needs the column-name line and at least one line after it.
    if (first + 2 > lines.size())
        refuseRead(std::string("Bad input file") + CrLf + "\"A(x)\" is not found");
    const std::string columnLine(lines[first]);
    setIPColumnNames(columnLine);
    std::size_t last = first + 1;   // one past the last data line
    // Data end at the first empty line; later lines are not read.
    while (last < lines.size() && !lines[last].empty())
        ++last;

    // Column-name line.
    std::vector<std::string> norm(33);
    for (int j = 1; j <= 32; ++j)
        norm[static_cast<std::size_t>(j)] = normName(ParameterStr0[j]);
    NumbOfParameter.fill(0);
    std::vector<int> kindAt(1, 0); // kindAt[k]: the table entry of column k
    {
        std::string st = columnLine, field;
        int k = 0;
        while (!st.empty()) {
            abemtxt::GetFirstWordLong(st, field);
            // An empty name (two tabs in a row) ends the column list; later columns get no kind.
            if (field.empty())
                break;
            ++k;
            const std::string f = normName(field);
            int kind = 0;
            // The first match wins; "IP sum" also matches any name containing it, e.g. "IP
            // sum(mV/V)".
            for (int j = 1; j <= 32 && kind == 0; ++j)
                if (f == norm[static_cast<std::size_t>(j)] ||
                    (j == cIPsum && f.find(norm[cIPsum]) != std::string::npos))
                    kind = j;
            // Only the first column of a name is recorded; a repeat keeps kind 0 and is handled
            // like an unknown column.
            if (kind != 0 && NumbOfParameter[kind] == 0)
                NumbOfParameter[kind] = k;
            else
                kind = 0; // a second column of one name is not read
            kindAt.push_back(kind);
        }
    }
    v.Sign.Comment.set("");
    v.Sign.Author.set("ABEM");

    // The IP columns: from "IP#1" on without a gap.
    int nIPcols = 0;
    while (nIPcols < 20 && NumbOfParameter[cIP1 + nIPcols] != 0)
        ++nIPcols;
    // Example: with IP#1, IP#2 and IP#4 present, nIPcols is 2 and IP#4 loses both its kind and its
    // entry.
    for (int j = cIP1 + nIPcols; j <= cIP20; ++j)
        if (NumbOfParameter[j] != 0) {
            kindAt[static_cast<std::size_t>(NumbOfParameter[j])] = 0;
            NumbOfParameter[j] = 0;
        }
    const bool spColumn = NumbOfParameter[cSP] != 0;
    v.KeySP = spColumn;
    // An IP sum column alone sets KeyIP; window columns count only when the header listed the
    // windows, and then the file is multi-window.
    if (NumbOfParameter[cIPsum] != 0) {
        v.KeyIP = 1;
    } else if (nIPcols > 0) {
        if (v.nIPtimes > 0) {
            v.KeyIP = 1;
            v.KeyMultiIp = true;
        } else {
            prompter().message(std::string("Save TXT file whith settings") + CrLf + "to read IP data from file",
                               Prompter::Information);
            v.KeyIP = 0;
        }
    } else {
        v.KeyIP = 0;
    }

    // The columns read from every line: the known ones but "Note".
    nParam = 0;
    int lastCol = 0;
    // lastCol is the rightmost column read; fields after it on a line are never split.
    for (int j = 1; j <= 32; ++j)
        if (j != cNote && NumbOfParameter[j] != 0) {
            ++nParam;
            lastCol = std::max(lastCol, NumbOfParameter[j]);
        }
    // Fewer than three read columns, or no A or no M column, refuses the file after the message.
    if (nParam < 3) {
        prompter().message("Bad ABEM TXT format. No data found.", Prompter::Information);
        refuseRead("");
    }
    if (NumbOfParameter[cA] == 0 || NumbOfParameter[cM] == 0) {
        prompter().message("Bad ABEM TXT format. No data found.", Prompter::Information);
        refuseRead("");
    }
    const int posA = NumbOfParameter[cA];
    const bool rhoColumn = NumbOfParameter[cRho] != 0;
    const bool uColumn = NumbOfParameter[cU] != 0;
    // With windows listed and IP kept, each reading's Eta_A becomes the width-weighted mean of its
    // window values, replacing any IP sum column value.
    const bool ipMean = v.KeyIP != 0 && v.nIPtimes > 0;

    long nd = static_cast<long>(last - first - 1);
    if (nd == 0) {
        prompter().message("Bad ABEM TXT format. No data found.", Prompter::Information);
        refuseRead("");
    }
    // Lines beyond nMax are dropped after the message.
    if (nd > nMax) {
        prompter().message(tooManyDataText(), Prompter::Information);
        nd = nMax;
    }
    // Every record is zeroed as it is reached, so it is written while it is
    // at hand rather than in a pass of its own over the whole array.
    auto &data = v.Data.vec();
    data.clear();
    // Reserving nd records means the emplace_back calls below never reallocate.
    data.reserve(static_cast<std::size_t>(nd));
    ArraysSet.reset();
    // Indexed by reading number 1..nd; slot 0 is unused.
    std::vector<std::uint8_t> flags(static_cast<std::size_t>(nd + 1), 0);
    // A and M columns are known to exist; B and N count as present only when their columns exist,
    // and "inf" fields clear these bits for each line.
    const std::uint8_t columns = static_cast<std::uint8_t>(
        hasA | hasM | (NumbOfParameter[cB] != 0 ? hasB : 0) | (NumbOfParameter[cN] != 0 ? hasN : 0));
    const float *const window = IPwindow.data();
    const long nWindows = v.nIPtimes;
    // After the gaps are dropped, this equals nIPcols.
    long ipColumns = 0; // the IP columns of the header: IP #1 .. IP #ipColumns
    for (int j = cIP1; j <= cIP20; ++j)
        if (NumbOfParameter[j] != 0)
            ipColumns = j - cIP1 + 1;

    // A reading is placed and classified once the array mode of the file is
    // known: from the header, or from the first reading with both current
    // electrodes that decides it (readings before it wait for it). Reading
    // errors of any line come before a reading that cannot be placed.
    int mode = KeyPoleDipole; // KeyPoleDipole once every line is read
    long settled = 0;         // readings 1..settled placed and classified
    long placeFailed = 0;     // the first reading that cannot be placed
    const char *outOfRange = nullptr; // what of it is not finite, or nullptr
    // The file's line of reading s.
    auto lineOf = [first](long s) { return static_cast<long>(first) + s + 1; };
    bool someSP = false, someEta = false;
    auto settle = [&](long s) {
        // After the first failure no further reading is placed, so that failure is the one
        // reported.
        if (placeFailed != 0)
            return;
        tData1 &r = data[static_cast<std::size_t>(s - 1)];
        std::uint8_t fl = flags[static_cast<std::size_t>(s)];
        // In pole-dipole mode a B value is ignored, so the reading is placed with three
        // electrodes.
        if (mode == 2)
            fl &= static_cast<std::uint8_t>(~hasB);
        if (!placeReading(r, r.xA, fl & hasA, r.xB, fl & hasB, r.xM, fl & hasM, r.xN, fl & hasN)) {
            placeFailed = s;
            return;
        }
        if (!rhoColumn) {
            // Example: Vdata 50 with Idata 0 gives Rho_A 0 and erBad; Vdata 50 with Idata 10
            // passes the ratio 5 with the geometry.
            if (r.Idata == 0 || !std::isfinite(r.Vdata / r.Idata)) {
                r.Rho_A = 0;
                r.er = erBad;
            } else {
                r.Rho_A = CalcAppResistivity(r.Vdata / r.Idata, r.xA, r.xB, r.xM, r.xN, r.nElectrodes, s);
            }
        }
        // An "inf" in a value column marks the reading bad, after any resistivity is set.
        if (fl & badValue)
            r.er = erBad;
        FindTypeofArray(s);
        // A non-finite value stops all further settling; the name of the non-finite value is kept
        // for the message.
        if (!finiteReading(r)) {
            outOfRange = notFiniteInReading(r);
            placeFailed = s;
            return;
        }
        // These decide after the loop whether SP and IP are kept for the file.
        someSP = someSP || r.SPdata != 0;
        someEta = someEta || r.Eta_A != 0;
    };

    for (long s = 1; s <= nd; ++s) {
        const std::string_view line = lines[first + static_cast<std::size_t>(s)];
        tData1 &r = data.emplace_back();
        r.nDataPro = static_cast<std::int32_t>(s);
        std::uint8_t fl = columns;
        const char *const lb = line.data();
        const std::size_t length = line.size();
        file->releaseBehind(lb); // what is behind this line is read
        textscan::SeparatorScan tabs(lb, lb + length, limit, '\t');
        std::size_t from = 0;
        // An empty line has no fields, so the first needed column raises a line error with an
        // empty field.
        bool more = length != 0;
        for (int k = 1; k <= lastCol; ++k) {
            const int kind = kindAt[static_cast<std::size_t>(k)];
            if (!more)
                lineError(lineOf(s), kind, "");
            const std::size_t to = tabs.next();
            const std::string_view field(lb + from, to - from);
            from = to + 1;
            // more turns false once the field just read ended the line, so a short line fails at
            // its next needed column.
            more = from < length;
            // Columns before the electrodes not read into the reading (an
            // index, the time) are passed over whatever they hold.
            if (kind == cNote || (kind == 0 && k < posA))
                continue;
            float x = 0;
            // The short path reads plain decimals; any other text goes to StrToReal.
            if (!textscan::plainDecimal(field.data(), field.data() + field.size(), false, x) &&
                !StrToReal(field, x)) {
                // Text that is no number: "inf" in an electrode column marks that electrode
                // absent, in an unknown column is ignored, and in any value column flags the
                // reading bad.
                if (isInf(field)) {
                    switch (kind) {
                    case cA: fl &= static_cast<std::uint8_t>(~hasA); break;
                    case cB: fl &= static_cast<std::uint8_t>(~hasB); break;
                    case cM: fl &= static_cast<std::uint8_t>(~hasM); break;
                    case cN: fl &= static_cast<std::uint8_t>(~hasN); break;
                    case 0: break;
                    default: fl |= badValue; break;
                    }
                    continue;
                }
                // A known column before A holding other text is passed over; from A on, such text
                // is an error naming the column.
                if (k < posA)
                    continue;
                std::string_view shown = field;
                // Trailing blanks are cut from the shown text, leaving at least one character.
                while (shown.size() > 1 && shown.back() == ' ')
                    shown.remove_suffix(1);
                lineError(lineOf(s), kind, shown);
            }
            switch (kind) {
            case cA: r.xA = x; break;
            case cB: r.xB = x; break;
            case cM: r.xM = x; break;
            case cN: r.xN = x; break;
            case cRho: r.Rho_A = x; break;
            case cVar: {
                const float a = std::fabs(x);
                r.er_real = a;
                // er_real keeps the magnitude; er is it rounded, e.g. -2.6 gives 3, and anything
                // above 100 gives erBad.
                r.er = a > 100 ? erBad : static_cast<std::uint8_t>(std::lround(a));
                break;
            }
            case cIPsum: r.Eta_A = x; break;
            case cVolt:
                // Volts times 1000; when a U(V) column is present, it takes precedence over
                // Voltage(V).
                if (!uColumn)
                    r.Vdata = x * 1000.0f;
                break;
            case cU: r.Vdata = x * 1000.0f; break;
            case cI: r.Idata = x; break;
            case cSP: r.SPdata = x; break;
            default:
                if (kind >= cIP1 && kind <= cIP20)
                    r.IPtime.room(ipColumns)[kind - cIP1] = x;
                break;
            }
        }
        // A missing current or potential side is reported as "inf" in the B (or N) column when
        // there is one, else in A (or M).
        if (!(fl & (hasA | hasB)))
            lineError(lineOf(s), NumbOfParameter[cB] != 0 ? cB : cA, "inf");
        if (!(fl & (hasM | hasN)))
            lineError(lineOf(s), NumbOfParameter[cN] != 0 ? cN : cM, "inf");
        // With both potential electrodes present and M before N, SP is negated: M 5, N 10 and SP
        // 0.02 give -0.02.
        if (spColumn && (fl & hasM) && (fl & hasN) && r.xM < r.xN)
            r.SPdata = -r.SPdata;
        if (ipMean) {
            double sum = 0;
            const tTimeArray &ip = r.IPtime;
            // Example: windows of 20 and 40 ms with values 10 and 4 give (10*20 + 4*40)/60 = 6.
            for (long k = 1; k <= nWindows; ++k)
                sum += static_cast<double>(ip[k]) * static_cast<double>(window[k]);
            r.Eta_A = static_cast<float>(sum / static_cast<double>(allIPtime));
        }
        flags[static_cast<std::size_t>(s)] = fl;

        // The array mode of the file.
        if (mode == 0 && (fl & hasB) && (fl & hasA)) {
            if (r.xB == r.xA)
                mode = 2;
            else if (r.xB > 0)
                mode = 1;
        }
        // Once the mode is decided, every waiting reading up to this one is settled in order.
        if (mode != 0)
            while (settled < s)
                settle(++settled);
    }
    // A file changed during reading is refused even when every line was read.
    if (file->changedWhileRead())
        refuseRead("Read error in file \"" + req.fileName + "\"");
    // Still undecided after every line means four-electrode, and the remaining readings are
    // settled in that mode.
    KeyPoleDipole = mode == 0 ? 1 : mode;
    mode = KeyPoleDipole;
    while (settled < nd)
        settle(++settled);
    // A non-finite value gets its own message; any other placement failure is reported as "inf" in
    // A at the line of the first failing reading.
    if (placeFailed != 0 && outOfRange != nullptr)
        refuseRead(outOfRangeText(outOfRange, lineOf(placeFailed)));
    if (placeFailed != 0)
        lineError(lineOf(placeFailed), cA, "inf");
    v.Ndata = nd;
    // SP and IP are dropped when no reading has a nonzero value for them.
    v.KeySP = spColumn && someSP;
    if (v.KeyIP != 0)
        v.KeyIP = someEta ? 1 : 0;

    if (!MakeGeneralArrays(req.nFilesOld))
        refuseRead(""); // told already
    const bool voltage = NumbOfParameter[cVolt] != 0 || uColumn;
    // Status 3.5 needs a current column and a voltage or U column; otherwise it is 5.
    v.Status = voltage && NumbOfParameter[cI] != 0 ? 3.5f : 5.0f;
    v.ReadOnly = true;
    // Only here is TxtState told to keep the geometry.
    state.done = true;
    return true;
}
