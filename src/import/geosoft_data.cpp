/*
 * Reads a Geosoft IPDATA text file whose first line is the comment, followed by blocks. Each block
 * is a header row holding "LINE:", "ARRAY:" and optional "T=" IP windows, then a column-name row,
 * then reading rows. ReadFile_Geosoft drops blank lines, counts blocks and readings to size the
 * data, then walks the rows again. readHeader turns each header and its names into a Block that
 * maps columns to entries, and readRow fills one reading under the latest Block. Each reading is
 * classified and given its apparent resistivity before MakeGeneralArrays builds the subsets.
 * Faults go through fail, which shows a box and refuses the read.
 */
#include "import/geosoft_data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "datamodel/ArrayType.h"
#include "datamodel/Clip.h"
#include "datamodel/Derive.h"
#include "datamodel/IPwindows.h"
#include "datamodel/Messages.h"
#include "datamodel/Vari.h"
#include "import/ReadHelpers.h"
#include "import/Readers.h"
#include "import/syscal_binary.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"

namespace {

const char *const CrLf = "\r\n";
// Entries 1..4 are the positions A, B, M, N, entry pVP the voltage, pI the current and pSP the
// self potential; IP window w sits at entry 10 + w, so pIP0 holds window 1.
constexpr int nParameters = 30;
constexpr int pVP = 8, pI = 9, pSP = 10, pIP0 = 11;
// An unreadable cell becomes NoNumber, and any position whose magnitude reaches it counts as an
// absent electrode.
constexpr float NoNumber = 99999;

// Entries 11..30 are rewritten to "[0]".."[19]" at the start of every read; entries not listed
// here start empty.
std::array<std::string, nParameters + 1> ParameterStr0 = {
    "", "T1X", "2X", "R1X", "R2X", "~", "~", "~", "VP", "I", "SP"};

std::string num(long n) { return std::to_string(n); }

bool isBlank(const std::string &line)
{
    for (char c : line)
        if (!isWordSeparator(c))
            return false;
    return true;
}

// A row is a block header when "LINE:" appears anywhere in it.
bool isHeader(const std::string &row) { return row.find("LINE:") != std::string::npos; }

// Messages of this reader are plain boxes; the read ends refused.
[[noreturn]] void fail(const std::string &text)
{
    prompter().message(text, Prompter::Information);
    refuseRead("");
}

std::string rowText(long row) { return std::string(CrLf) + "Row - " + num(row); }

// One block: its electrode count, IP windows and the column of each entry.
struct Block
{
    int electrodes = 0;
    std::array<int, nParameters + 1> NumbOfParameter{}; // column of entry p, 0 = absent
    std::vector<int> entryOf; // entry of column k (0: ignored column)
    int nParam = 4;
};

void readHeader(const std::vector<std::string> &rows, long row, Block &b)
{
    const std::string &h = rows[static_cast<std::size_t>(row)];
    const std::size_t a = h.find("ARRAY:");
    if (a == std::string::npos)
        fail("\"ARRAY:\" is not found. Row - " + num(row + 1));
    // The four characters after "ARRAY:" fix how many electrodes each reading of the block must
    // have.
    const std::string kind = h.substr(a + 6, 4);
    if (kind == "PLPL")
        b.electrodes = 2;
    else if (kind == "PLDP")
        b.electrodes = 3;
    else if (kind == "DPDP")
        b.electrodes = 4;
    else
        fail("Unsupported type of array: " + kind);

    // Reset for every block, while KeyIP, once set, stays set.
    Vari.nIPtimes = 0;
    const std::size_t t = h.find("T=");
    if (t != std::string::npos) {
        Vari.KeyIP = 1;
        const std::string badWindow = "Bad value for IP time window" + rowText(row) + ";  Ntime - ";
        long count = 0;
        // Words after "T=" are read until the first one that is not a number.
        for (const std::string &w : lineWords(h.substr(t + 2))) {
            float v = 0;
            if (!StrToReal(w, v))
                break;
            // The check comes before storing, so at most nWindowsSyscal + 1 values are accepted.
            if (count > nWindowsSyscal)
                fail(badWindow + num(count));
            // The negated test also catches NaN, so zero, negative and NaN times are refused.
            if (!(v > 0))
                fail(badWindow + num(count));
            IPwindow[count] = v;
            ++count;
        }
        if (count == 0)
            fail(badWindow + "0");
        // One fewer window than values read: "T= 0.1 0.2 0.4" gives nIPtimes = 2.
        Vari.nIPtimes = count - 1;
        IPOptions.MakeUserTime();
    }

    // The column-name row.
    b.NumbOfParameter.fill(0);
    // The first four columns are always A, B, M, N by place, whatever they are named.
    for (int p = 1; p <= 4; ++p)
        b.NumbOfParameter[static_cast<std::size_t>(p)] = p;
    b.nParam = 4;
    const std::vector<std::string> names = row + 1 < static_cast<long>(rows.size())
                                               ? lineWords(rows[static_cast<std::size_t>(row + 1)])
                                               : std::vector<std::string>{};
    // From the fifth word on, column k = i + 1 is matched, upper-cased, against entries 5..30,
    // then as "IPn" or a bare n with n in 0..19, giving entry 11 + n: "IP2" maps to entry 13,
    // window 3.
    for (std::size_t i = 4; i < names.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        const std::string u = upperAscii(names[i]);
        int found = 0;
        for (int p = 5; p <= nParameters && !found; ++p)
            if (ParameterStr0[static_cast<std::size_t>(p)] == u)
                found = p;
        if (!found) {
            const std::string rest = u.compare(0, 2, "IP") == 0 ? u.substr(2) : u;
            long n = 0;
            if (wholeNumber(rest, n) && n >= 0 && n < 20)
                found = pIP0 + static_cast<int>(n);
        }
        if (found) {
            b.NumbOfParameter[static_cast<std::size_t>(found)] = k;
            ++b.nParam;
        }
    }
    // At least five slots, so columns 1..4 stay indexable when the name row is short or missing.
    b.entryOf.assign(std::max<std::size_t>(names.size(), 4) + 1, 0); // columns 1..4 are there by place
    for (int p = 1; p <= nParameters; ++p)
        if (b.NumbOfParameter[static_cast<std::size_t>(p)] > 0)
            b.entryOf[static_cast<std::size_t>(b.NumbOfParameter[static_cast<std::size_t>(p)])] = p;

    // Turned on by any block with an SP column; ReadFile_Geosoft decides it again after all rows.
    if (b.NumbOfParameter[pSP] > 0)
        Vari.KeySP = true;
    if (b.NumbOfParameter[pVP] == 0)
        fail("Voltage column (Vp) is not found");
    if (b.NumbOfParameter[pI] == 0)
        fail("Current column (I) is not found");
    // Every window announced by "T=" must have a column.
    for (long w = 1; w <= Vari.nIPtimes; ++w)
        if (b.NumbOfParameter[static_cast<std::size_t>(10 + w)] == 0)
            fail("IP reading error" + rowText(row + 1) + ", Nwindow - " + num(w));
}

void readRow(const std::string &text, long row, const Block &b, tData1 &d)
{
    const std::vector<std::string> words = lineWords(text);
    std::array<bool, nParameters + 1> seen{};
    bool bad = false;
    int taken = 0;
    // Columns mapped to no entry are skipped without counting, and reading stops after nParam
    // mapped columns.
    for (std::size_t i = 0; i < words.size() && taken < b.nParam; ++i) {
        const int k = static_cast<int>(i) + 1;
        const int p = k <= 4 ? k : (static_cast<std::size_t>(k) < b.entryOf.size() ? b.entryOf[i + 1] : 0);
        if (p == 0)
            continue;
        ++taken;
        seen[static_cast<std::size_t>(p)] = true;
        const std::string &w = words[i];
        float v = 0;
        const bool isNum = StrToReal(w, v);
        // "*" or "TN" (any case) past the fourth column marks the reading bad, which silences the
        // value checks for the columns after it; an unreadable value in an earlier column has
        // already failed.
        if (!isNum) {
            v = NoNumber;
            if (k > 4 && (w == "*" || upperAscii(w) == "TN"))
                bad = true;
        }
        switch (p) {
        case 1: d.xA = v; break;
        case 2: d.xB = v; break;
        case 3: d.xM = v; break;
        case 4: d.xN = v; break;
        case pVP:
            if (!isNum && !bad)
                fail("Voltage reading error" + rowText(row));
            d.Vdata = v;
            break;
        case pI:
            // Scaled by 1000; a current below 1e-7 after scaling is refused unless the reading is
            // bad.
            d.Idata = v * 1000;
            if ((!isNum || std::fabs(d.Idata) < 1e-7f) && !bad)
                fail("Current reading error" + rowText(row));
            break;
        case pSP: d.SPdata = v; break;
        default:
            if (p >= pIP0) {
                // Entry p holds window p - 10; windows beyond nIPtimes are ignored.
                const long win = p - 10;
                if (win <= Vari.nIPtimes) {
                    if (!isNum && !bad)
                        fail("IP reading error" + rowText(row) + ", Nwindow - " + num(win));
                    d.IPtime[win] = v;
                }
            }
            break;
        }
    }
    // A row that ends before a named column.
    for (int p = 1; p <= 4; ++p)
        if (!seen[static_cast<std::size_t>(p)])
            fail("Coordinates reading error" + rowText(row));
    if (!bad) {
        if (!seen[pVP])
            fail("Voltage reading error" + rowText(row));
        if (!seen[pI])
            fail("Current reading error" + rowText(row));
        if (b.NumbOfParameter[pSP] > 0 && !seen[pSP])
            fail("SP reading error" + rowText(row));
        for (long w = 1; w <= Vari.nIPtimes; ++w)
            if (!seen[static_cast<std::size_t>(10 + w)])
                fail("IP reading error" + rowText(row) + ", Nwindow - " + num(w));
    }
    d.er = bad ? erBad : 0;

    // Absent electrodes.
    int n = 4;
    // Only one electrode of each pair can drop out: xA 99999 with xB 10 becomes xA 10 with B
    // absent. With both gone, xA stays at NoNumber and the check below refuses the row.
    if (std::fabs(d.xA) >= NoNumber) {
        d.xA = d.xB;
        d.xB = AbsentCoord;
        --n;
    } else if (std::fabs(d.xB) >= NoNumber) {
        d.xB = AbsentCoord;
        --n;
    }
    if (std::fabs(d.xM) >= NoNumber) {
        d.xM = d.xN;
        d.xN = AbsentCoord;
        // When N moves into M's place, the SP sign is flipped, and it is flipped once more below
        // when xM < xN.
        if (Vari.KeySP)
            d.SPdata = -d.SPdata;
        --n;
    } else if (std::fabs(d.xN) >= NoNumber) {
        d.xN = AbsentCoord;
        --n;
    }
    // The count must match the block's ARRAY kind: a PLDP block row with all four positions gives
    // 4 ≠ 3 and is refused.
    if (n != b.electrodes || std::fabs(d.xA) >= NoNumber || std::fabs(d.xM) >= NoNumber)
        fail("Coordinates reading error" + rowText(row));
    d.nElectrodes = static_cast<std::uint8_t>(n);
    if (Vari.KeySP && d.xM < d.xN)
        d.SPdata = -d.SPdata;
    if (Vari.KeyIP) {
        // With one window its value is Eta_A directly; with more, CalcIPtime works over windows
        // 1..nIPtimes.
        if (Vari.nIPtimes == 1)
            d.Eta_A = d.IPtime[1];
        else
            CalcIPtime(d, 1, Vari.nIPtimes);
    }
}

} // namespace

bool ReadFile_Geosoft(const tReadRequest &req)
{
    for (int p = pIP0; p <= nParameters; ++p)
        ParameterStr0[static_cast<std::size_t>(p)] = "[" + num(p - pIP0) + "]";
    tVariState &v = beginRead();

    // The rows: every blank line but the first removed; lineOf: the line
    // of each row in the file.
    std::vector<std::string> rows;
    std::vector<long> lineOf;
    {
        // The first line is kept even when blank, so rows[0] is always the comment; lineOf gives
        // each row's 1-based line in the file.
        std::vector<std::string> lines = textfile::readLines(req.fileName);
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (i == 0 || !isBlank(lines[i])) {
                rows.push_back(std::move(lines[i]));
                lineOf.push_back(static_cast<long>(i) + 1);
            }
    }
    const long nRows = static_cast<long>(rows.size());

    const std::string comment = nRows > 0 ? rows[0] : std::string();
    v.CommentText = comment; // the header comment
    v.Sign.Comment.set(comment.substr(0, CommLength - 1));
    v.Sign.Author.set("GeoSoft");

    // Block headers and readings: a header row and its column-name row
    // hold no reading.
    long blocks = 0, readings = 0;
    // Skipping the name row after each header keeps this count in step with the reading loop
    // below, which skips it the same way.
    for (long r = 1; r < nRows; ++r) {
        if (isHeader(rows[static_cast<std::size_t>(r)])) {
            ++blocks;
            ++r;
        } else {
            ++readings;
        }
    }
    // The first row after the comment must be a header; with no block the check stops before
    // rows[1] is read.
    if (blocks == 0 || !isHeader(rows[1]))
        fail(std::string("Bad GEOSOFT IPDATA format.") + CrLf + "\"LINE:\" is not found!");
    if (readings > nMax)
        fail(tooManyDataText());
    if (readings == 0)
        fail(std::string("Bad GEOSOFT IPDATA format.") + CrLf + "No readings are found!");
    v.Ndata = readings;
    v.Data = tData(readings);
    ArraysSet.reset();

    Block b;
    long i = 0;
    for (long row = 1; row < nRows; ++row) {
        const std::string &text = rows[static_cast<std::size_t>(row)];
        if (isHeader(text)) {
            // The same Block is reused, and readHeader resets its column maps for each new block.
            readHeader(rows, row, b);
            ++row;
            continue;
        }
        ++i;
        tData1 d; // every row starts from an empty reading
        readRow(text, row, b, d);
        d.nDatai = static_cast<std::int32_t>(i);
        v.Data[i] = std::move(d);
        if (!FindTypeofArray(i))
            refuseRead("");
        tData1 &r = v.Data[i];
        // A bad reading gets Rho_A = 1e-6 instead of one worked out from V/I.
        r.Rho_A = r.er == erBad ? 1e-6f
                                : CalcAppResistivity(r.Vdata / r.Idata, r.xA, r.xB, r.xM, r.xN, r.nElectrodes, i);
        // The current in mA can overflow though the number read is in range
        // (positions beyond 99999 are absent electrodes).
        requireFinite({r.Idata}, "Current", lineOf[static_cast<std::size_t>(row)]);
    }

    v.Status = 3.5f;
    v.KeySP = false;
    // b is the last block here, so SP stays on only when that block has an SP column and some
    // reading has a nonzero SP value.
    if (b.NumbOfParameter[pSP] > 0)
        for (long n = 1; n <= v.Ndata && !v.KeySP; ++n)
            v.KeySP = v.Data[n].SPdata != 0;
    // When MakeGeneralArrays fails it returns false without refusing the read.
    if (!MakeGeneralArrays(req.nFilesOld))
        return false;
    v.ReadOnly = true;
    return true;
}
