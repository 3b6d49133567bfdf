/*
 * Loads one iteration of an inversion result text file into the shared state Vari: the layered
 * block model and the calculated apparent resistivities, with chargeabilities when IP is on.
 * OpenRes2dInv_Inv reads all lines into an InvFile, which indexes the first line of each trimmed,
 * upper-cased text so that markers can be looked up directly. It counts the "ITERATION k" markers
 * and asks which iteration to load. readModel then parses the layers below that marker, and
 * storeModel samples each layer at every profile position with GetRo. readResponse maps each
 * calculated value to its reading, and the caller writes these into Data, adding Gaussian noise
 * when the values are to become synthetic readings. Any failure shows a message and throws
 * InvRefused, so a model already stored stays in Vari when the response read fails afterwards.
 */
#include "import/res2dinv_inv.h"

#include <charconv>
#include <cmath>
#include <random>
#include <string_view>
#include <unordered_map>

#include "datamodel/BadReadings.h"
#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "import/ReadHelpers.h"
#include "platform/InputTap.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"

namespace {

const char *const CrLf = "\r\n";
// Upper limit on the block count of one layer; readModel refuses a layer header above it.
constexpr long nBlocksMax = 800;

// A refusal of the inversion result: its message has been shown.
struct InvRefused
{
};

// The throw ends the read at once; OpenRes2dInv_Inv catches it and returns the flags set so far.
[[noreturn]] void refuse(const std::string &text)
{
    prompter().message(text, Prompter::Error);
    throw InvRefused{};
}

[[noreturn]] void cannotRead(const std::string &what) { refuse("Can not read" + std::string(CrLf) + what); }

// Accepts any word that parses as a whole-valued float within ±1e9, so "3.0" gives 3 while "3.5"
// and "abc" are refused.
bool toLong(std::string_view w, long &v)
{
    float f = 0;
    if (!wordToFloat(w, f) || f != std::floor(f) || std::fabs(f) > 1e9f)
        return false;
    v = static_cast<long>(f);
    return true;
}

// Only spaces and tabs are removed; no other characters at the ends are touched.
std::string trimmed(const std::string &s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    return s.substr(b, e - b);
}

// The file's lines with the index of each marker (whole line, blanks at
// both ends and letter case aside).
class InvFile
{
public:
    // emplace does nothing for a key already present, so each key keeps its earliest line index;
    // blank lines are never indexed.
    explicit InvFile(std::vector<std::string> l) : lines(std::move(l))
    {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string key = upperAscii(trimmed(lines[i]));
            if (!key.empty())
                first_.emplace(std::move(key), static_cast<long>(i));
        }
    }
    // Index of the first line equal to text, -1 when none.
    long find(const std::string &text) const
    {
        // The argument is upper-cased but not trimmed, so a text with outer blanks never matches.
        auto it = first_.find(upperAscii(text));
        return it == first_.end() ? -1 : it->second;
    }
    // The first value of line i (0-based), when there is such a line.
    bool firstValue(long i, float &v) const
    {
        // Indexes are 0-based, so firstValue(2, v) reads the file's third line.
        if (i < 0 || i >= size())
            return false;
        std::vector<std::string_view> w;
        splitWords(lines[static_cast<std::size_t>(i)], w);
        return !w.empty() && wordToFloat(w[0], v);
    }
    long size() const { return static_cast<long>(lines.size()); }
    const std::string *line(long i) const
    {
        return i >= 0 && i < size() ? &lines[static_cast<std::size_t>(i)] : nullptr;
    }

    std::vector<std::string> lines;

private:
    std::unordered_map<std::string, long> first_;
};

// Matches only a line that holds nothing else, such as "Iteration 3", whatever its letter case.
std::string iterationMarker(long k) { return "ITERATION " + std::to_string(k); }

// The number of iterations and the table shown when choosing one.
long countIterations(const InvFile &f) { long n = 0; while (f.find(iterationMarker(n + 1)) >= 0) ++n; return n; }

// Picks the earliest of the three heading lines found and copies it and the lines after it, up to
// the first blank line, into memo; with no heading it returns false and leaves memo unchanged.
bool iterationTable(const InvFile &f, std::string &memo)
{
    static const char *const heads[] = {
        "Iteration  Time for this iteration  Total Time   RMS Error",
        "Iteration  Time for this iteration  Total Time   Abs. Error",
        "Iteration  Time for this iteration  Total Time   % Abs. Error",
    };
    long at = -1;
    for (const char *h : heads) {
        long i = f.find(h);
        if (i >= 0 && (at < 0 || i < at))
            at = i;
    }
    if (at < 0)
        return false;
    memo.clear();
    for (long i = at; i < f.size(); ++i) {
        const std::string &l = *f.line(i);
        if (trimmed(l).empty())
            break;
        memo += (i > at ? "\n" : "") + l;
    }
    return true;
}

// One layer of the model as read.
struct Layer
{
    // Index 0 of each vector is unused, so indexes match the file's 1-based block and time-set
    // numbers.
    std::vector<float> bounds;              // 1..nB-1
    std::vector<float> ro, eta;             // 1..nB
    std::vector<std::vector<float>> roTime; // [t 1..T][1..nB]
};

struct Model
{
    long nL = 0;
    // H[0] stays 0; H[j] is the depth given on layer j's header line, and readModel refuses any
    // depth less than the one before.
    std::vector<float> H; // 0..nL-1
    // Sized nL + 1, with index 0 unused.
    std::vector<Layer> layers; // 1..nL
};

Model readModel(const InvFile &f, long iterLine, float scale, float shift, bool ip, long T)
{
    Model m;
    float v = 0;
    long nLLine = f.find("NUMBER OF LAYERS");
    if (nLLine < 0)
        refuse("Not found" + std::string(CrLf) + "NUMBER OF LAYERS");
    long nL = 0;
    // The count must be a whole number from 2 to nLmax.
    if (!f.firstValue(nLLine + 1, v) || v != std::floor(v) || v < 2 || v > nLmax)
        cannotRead("Number of layers");
    nL = static_cast<long>(v);
    m.nL = nL;
    m.H.assign(static_cast<std::size_t>(nL), 0.0f);
    m.layers.resize(static_cast<std::size_t>(nL + 1));
    long p = iterLine + 3;
    std::vector<std::string_view> w;
    for (long j = 1; j <= nL; ++j) {
        const std::string js = std::to_string(j);
        const std::string *l = f.line(p++);
        if (l)
            splitWords(*l, w);
        else
            w.clear();
        long nB = 0;
        if (w.empty() || !toLong(w[0], nB) || nB < 1 || nB > nBlocksMax)
            cannotRead("Number of blocks for layer " + js);
        if (j < nL) {
            float h = 0;
            if (w.size() < 2 || !wordToFloat(w[1], h) || h < m.H[static_cast<std::size_t>(j - 1)])
                cannotRead("The depth of  layer " + js);
            m.H[static_cast<std::size_t>(j)] = h;
        }
        Layer &L = m.layers[static_cast<std::size_t>(j)];
        L.bounds.assign(static_cast<std::size_t>(nB), 0.0f);
        L.ro.assign(static_cast<std::size_t>(nB + 1), 0.0f);
        if (ip)
            L.eta.assign(static_cast<std::size_t>(nB + 1), 0.0f);
        if (T > 0)
            L.roTime.assign(static_cast<std::size_t>(T + 1), std::vector<float>(static_cast<std::size_t>(nB + 1), 0.0f));
        for (long r = 1; r <= nB; ++r) {
            const std::string rs = std::to_string(r);
            l = f.line(p++);
            if (l)
                splitWords(*l, w);
            else
                w.clear();
            std::size_t k = 0;
            auto field = [&](float &x) { return k < w.size() && wordToFloat(w[k++], x); };
            if (r < nB) {
                float x = 0;
                if (!field(x))
                    cannotRead("X of block " + rs + " for layer " + js);
                // Identity for standard arrays; for type 11 the shift is 1 and the scale comes
                // from the file's second line, e.g. x = 3 with scale 0.5 gives 1.
                L.bounds[static_cast<std::size_t>(r)] = (x - shift) * scale;
            }
            if (T > 0) {
                for (long t = 1; t <= T; ++t)
                    if (!field(L.roTime[static_cast<std::size_t>(t)][static_cast<std::size_t>(r)]))
                        cannotRead("Ro of block " + rs + " for layer " + js + CrLf + "Time set -" + std::to_string(t));
                // With a time series, the single-model resistivity is taken from time set 1.
                L.ro[static_cast<std::size_t>(r)] = L.roTime[1][static_cast<std::size_t>(r)];
            } else {
                if (!field(L.ro[static_cast<std::size_t>(r)]))
                    cannotRead("Ro of block " + rs + " for layer " + js);
                if (ip && !field(L.eta[static_cast<std::size_t>(r)]))
                    cannotRead("IP for block " + rs + " for layer " + js);
            }
        }
        ++p; // the line between two layers
    }
    return m;
}

// Writes the model into Vari for each profile position Pk, shifting the boundaries of m in place
// first.
void storeModel(Model &m, bool ip, long T)
{
    tVariState &v = Vari;
    // The x correction: none when the boundaries lie within the electrode
    // line, else the first electrode's position.
    float shiftXinv = 0;
    const Layer &first = m.layers[1];
    const long nB1 = static_cast<long>(first.ro.size()) - 1;
    // Example: electrodes from 10 to 100 and first-layer boundaries from 2 to 80; since 2 < 10,
    // every boundary moves by 10, to 12..90. At least two blocks and one electrode are needed for
    // the test.
    if (nB1 >= 2 && v.nEl_all >= 1 &&
        !(first.bounds[1] >= v.El_All[1] && first.bounds[static_cast<std::size_t>(nB1 - 1)] <= v.El_All[v.nEl_all]))
        shiftXinv = v.El_All[1];
    // At least one row, so the matrices have a row even when nVES is 0; the sampling loop below
    // then writes nothing.
    const long rows = std::max<long>(v.nVES, 1);
    v.nL = m.nL;
    // Clearing first leaves H at 0 beyond the copied depths.
    v.H.fill(0);
    for (long j = 0; j < m.nL; ++j)
        v.H[j] = m.H[static_cast<std::size_t>(j)];
    v.Ro.resize(rows, nLmax, 0.0f);
    v.Eta.resize(rows, nLmax, 0.0f);
    if (T > 0) {
        v.Ro_Time.resize(T);
        for (long t = 1; t <= T; ++t)
            v.Ro_Time[t].resize(rows, nLmax, 0.0f);
    } else {
        v.Ro_Time.clear();
    }
    for (long j = 1; j <= m.nL; ++j) {
        Layer &L = m.layers[static_cast<std::size_t>(j)];
        for (std::size_t r = 1; r < L.bounds.size(); ++r)
            L.bounds[r] += shiftXinv;
        for (long r = 1; r <= v.nVES; ++r) {
            const float x = v.Pk[r];
            // Resistivity uses the geometric mean at a boundary, while chargeability uses the
            // arithmetic mean.
            v.Ro(r, j) = GetRo(L.ro, L.bounds, false, x);
            if (ip)
                v.Eta(r, j) = GetRo(L.eta, L.bounds, true, x);
            for (long t = 1; t <= T; ++t)
                v.Ro_Time[t](r, j) = GetRo(L.roTime[static_cast<std::size_t>(t)], L.bounds, false, x);
        }
    }
    // Set only after every layer has been sampled.
    v.KeyRo = true;
}

struct Response
{
    // The reading index counts across all time sets, so time set t's readings start after (t - 1)
    // * m.
    std::vector<std::pair<long, float>> rho, eta; // reading, value
};

// The heading must match the trimmed line exactly, letter case included, and must be the first
// such line after the iteration marker; the calculated values fill the m lines after it.
Response readResponse(const InvFile &f, long iterLine, long type, bool ip, long T)
{
    tVariState &v = Vari;
    if (!(type == 11 || (type >= 1 && type <= 4) || type == 6 || type == 7))
        refuse("Can not read calculated data" + std::string(CrLf) + "for array N " + std::to_string(type));
    const std::string head = ip ? "CALCULATED APPARENT RESISTIVITY AND IP" : "CALCULATED APPARENT RESISTIVITY";
    long h = -1;
    for (long i = iterLine + 1; i < f.size(); ++i)
        if (trimmed(*f.line(i)) == head) {
            h = i;
            break;
        }
    // The heading must have at least one line after it.
    if (h < 0 || h >= f.size() - 1)
        refuse("Can not find" + std::string(CrLf) + "\"" + head + "\"");
    const long sets = T > 0 ? T : 1;
    // m is the reading count of one time set, found by integer division.
    const long m = v.Ndata / sets;
    // Reading of each line number within the first time set.
    std::vector<long> reading(static_cast<std::size_t>(m + 1), 0);
    for (long i = m; i >= 1; --i) {
        const long d = v.Data[i].nDatai;
        if (d >= 1 && d <= m)
            reading[static_cast<std::size_t>(d)] = i;
    }
    for (long i = 1; i <= m; ++i)
        if (i <= m && v.Data[i].nDatai == i)
            reading[static_cast<std::size_t>(i)] = i;
    Response res;
    std::vector<std::string_view> w;
    long c = 0;
    for (long r = 1; r <= m; ++r) {
        const std::string rs = std::to_string(r);
        const std::string *l = f.line(h + r);
        if (l)
            splitWords(*l, w);
        else
            w.clear();
        std::size_t k = 0;
        if (type == 11) {
            long e = 0;
            // A general-array line starts with its electrode count e (1 to 4) and 2e coordinates,
            // so with e = 4 the resistivity is w[9].
            if (w.empty() || !toLong(w[0], e) || e < 1 || e > 4)
                cannotRead("app. resistivity " + rs);
            k = static_cast<std::size_t>(1 + 2 * e);
        } else {
            if (r == 1) {
                // The column is fixed from the first line, counting the values from the end.
                // Example: "x a n rho eta" with IP and one set gives c = 5 - 1 - 0 = 4, so rho is
                // w[3]; "x a n r1 r2 r3" without IP and three sets gives c = 6 - 0 - 2 = 4.
                c = static_cast<long>(w.size()) - (ip ? 1 : 0) - (sets - 1) * (ip ? 2 : 1);
                if (c < 1)
                    cannotRead("app. resistivity " + rs);
            }
            k = static_cast<std::size_t>(c - 1);
        }
        const long at = reading[static_cast<std::size_t>(r)];
        // A file line with no reading on it refuses the whole response.
        if (at == 0)
            cannotRead("app. resistivity " + rs);
        for (long t = 1; t <= sets; ++t) {
            float x = 0;
            if (!(k < w.size() && wordToFloat(w[k++], x)))
                cannotRead("app. resistivity " + rs);
            // Example: m = 50, at = 7, t = 2 gives reading 57.
            res.rho.emplace_back((t - 1) * m + at, x);
            if (ip) {
                if (!(k < w.size() && wordToFloat(w[k++], x)))
                    cannotRead("syntetic app. chargeabilty N: " + rs);
                res.eta.emplace_back((t - 1) * m + at, x);
            }
        }
    }
    return res;
}

} // namespace

// Each block holds between two bounds with a tolerance of ±0.01. Example: ro = {_, 10, 40} and
// bound 5 give 10 at x = 3, sqrt(10 * 40) = 20 at x = 5.005, and 40 at x = 6. One block returns
// its value; no blocks gives 0.
float GetRo(const std::vector<float> &values, const std::vector<float> &bounds, bool arithmetic, float x)
{
    const long nB = static_cast<long>(values.size()) - 1;
    if (nB <= 1)
        return nB == 1 ? values[1] : 0.0f;
    auto val = [&](long i) { return values[static_cast<std::size_t>(i)]; };
    auto xl = [&](long i) { return bounds[static_cast<std::size_t>(i)]; };
    auto mean = [&](long i) {
        const float a = val(i), b = val(i + 1);
        return arithmetic ? (a + b) / 2 : std::sqrt(a * b);
    };
    if (x < xl(1) - 0.01f)
        return val(1);
    if (std::fabs(x - xl(1)) <= 0.01f)
        return mean(1);
    if (x > xl(nB - 1) + 0.01f)
        return val(nB);
    for (long v = 2; v <= nB - 1; ++v) {
        if (std::fabs(x - xl(v)) <= 0.01f)
            return mean(v);
        if (x < xl(v) - 0.01f)
            return val(v);
    }
    return val(nB);
}

tInvResult OpenRes2dInv_Inv(const std::string &fileName, bool KeyNewInvFile, bool KeySyntetic)
{
    tVariState &v = Vari;
    tInvResult out;
    // Without the synthetic mode, the iteration is always asked for again; the synthetic mode
    // reuses a kept number that is still within range.
    if (!KeySyntetic)
        v.NumbIter = 0;
    out.fileName = fileName;
    if (KeyNewInvFile) {
        auto chosen = prompter().chooseFile("Open", InvFileFilter, false, fileName);
        // A cancelled dialog returns with no flag set and Vari untouched.
        if (!chosen)
            return out;
        out.fileName = *chosen;
    }
    tapInputFiles("inv", {out.fileName});
    try {
        InvFile f(textfile::readLines(out.fileName));
        const long n = countIterations(f);
        // The memo: the iteration table, or without one the numbers 1 to
        // n + 1 and a line telling that the format is not known.
        std::string memo;
        if (!iterationTable(f, memo)) {
            memo.clear();
            for (long i = 1; i <= n + 1; ++i)
                memo += std::to_string(i) + "\n";
            memo += InvUnknownFormat;
        }
        // The pick ranges over 0..n; a cancel gives 0, which ends the read below.
        if (n > 0 && (v.NumbIter == 0 || v.NumbIter > n)) {
            int k = static_cast<int>(n);
            const std::string caption = std::string(InvIterationLabel) + "\n" + memo;
            if (!prompter().pickNumber(caption, k, 0, static_cast<int>(n)))
                k = 0;
            v.NumbIter = k;
        }
        if (v.NumbIter == 0 || n == 0)
            return out;
        const long k = v.NumbIter;
        const long iterLine = f.find(iterationMarker(k));

        float tv = 0;
        long type = 0;
        // The array type is the first value on the file's third line. A non-whole or missing value
        // leaves 0, which readResponse refuses only after the model has been stored.
        if (f.firstValue(2, tv) && tv == std::floor(tv))
            type = static_cast<long>(tv);
        float scale = 1, shift = 0;
        if (type == 11) {
            float s = 1;
            if (f.firstValue(1, s))
                scale = s;
            shift = 1;
        }
        // The model reads chargeability only without a time series, but the response reads IP
        // values whenever KeyIP is set.
        const bool ip = v.KeyIP != 0;
        const long T = v.nTimeFiles;
        // Only the simultaneous kind (value 0) is accepted.
        if (T != 0) {
            const char *marker = "Type of time series inversion (0=simultaneous,1=sequential)";
            const long at = f.find(marker);
            if (at < 0)
                refuse("Not found" + std::string(CrLf) + "Type of time series inversion");
            float ts = 0;
            if (!f.firstValue(at + 1, ts))
                cannotRead("Type of time series inversion");
            if (ts != 0)
                refuse("This type of time series inversion (sequential) is not support yet");
        }
        if (T > nTimeMax)
            cannotRead("Type of time series inversion");
        // The model is stored before the response is read, so a response refusal leaves modelRead
        // true and responseRead false.
        Model model = readModel(f, iterLine, scale, shift, ip && T == 0, T);
        storeModel(model, ip && T == 0, T);
        out.modelRead = true;
        emit views().inversionModelLoaded();

        Response res = readResponse(f, iterLine, type, ip, T);
        // The noise level, then the whole response into the readings.
        int p = 0;
        if (KeySyntetic) {
            if (!prompter().pickNumber(InvNoiseLabel, p, 0, 12, 2))
                p = 0;
        }
        std::mt19937 gen{std::random_device{}()};
        // A line is appended on every response read, synthetic or not.
        v.CommentText += std::string(CrLf) + InvSyntheticLine + " ";
        for (const auto &[i, x] : res.rho) {
            float value = x;
            // The noise deviation is p percent of the value, e.g. 100 with p = 2 gives 2;
            // chargeabilities get no noise.
            const double sd = 0.01 * std::fabs(static_cast<double>(x)) * p;
            if (p > 0 && sd > 0)
                value = static_cast<float>(std::normal_distribution<double>(x, sd)(gen));
            (KeySyntetic ? v.Data[i].Rho_A : v.Data[i].Rho_A_Synth) = value;
        }
        for (const auto &[i, x] : res.eta)
            (KeySyntetic ? v.Data[i].Eta_A : v.Data[i].Eta_A_Synth) = x;
        out.responseRead = true;
        out.synthetic = KeySyntetic;
        // Set only when the values went into the Synth fields, leaving the measured readings as
        // they were.
        v.KeyResponse = !KeySyntetic;
        if (KeySyntetic) {
            // New values: the bad-reading count and the table follow.
            CalcBadPoints();
            emit views().tableShow();
        }
    } catch (const InvRefused &) {
    }
    // After a new file, the next call asks for the iteration again.
    if (KeyNewInvFile)
        v.NumbIter = 0;
    return out;
}
