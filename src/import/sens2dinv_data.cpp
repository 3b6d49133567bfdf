/*
 * Reads a Sens2dInv data set made of three text files that share one base name: the .gem electrode
 * geometry, the value file passed in, and the .sen configuration. The geometry fills
 * Vari.Electrode and marks which electrode numbers were given. Line r of the value file and line r
 * of the configuration together make reading r. The value file's extension decides whether its
 * lines hold voltage and current, apparent resistivity, or resistance; for resistance and for
 * voltage and current, the configured electrode positions give the geometric factor. Each reading
 * is arranged, classified and checked for finite values before MakeGeneralArrays builds the
 * arrays.
 */
#include "import/sens2dinv_data.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "datamodel/ArrayType.h"
#include "datamodel/Clip.h"
#include "datamodel/Derive.h"
#include "datamodel/Messages.h"
#include "datamodel/Vari.h"
#include "import/ReadHelpers.h"
#include "import/electre_text.h"
#include "import/Readers.h"
#include "platform/Prompter.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"

namespace {

constexpr double TwoPi = 6.283185307179586;
const char *const CrLf = "\r\n";

std::string num(long n) { return std::to_string(n); }

bool isReal(const std::string &s, float &v) { return StrToReal(s, v); }

// The lines of a file of the set, empty lines at its end left out.
std::vector<std::string> loadLines(const std::string &name)
{
    if (!textfile::fileExists(name))
        refuseRead(std::string("File is not found") + "\n\r" + name);
    std::vector<std::string> lines = textfile::readLines(name);
    // Trailing lines that Str_Real leaves empty are dropped, so a blank end of file adds no
    // electrode or reading. Blank lines inside the file stay and are refused when their words are
    // read.
    while (!lines.empty()) {
        std::string t = lines.back();
        Str_Real(t);
        if (!t.empty())
            break;
        lines.pop_back();
    }
    return lines;
}

std::string lineText(long r) { return std::string(CrLf) + "Line number - " + num(r); }

} // namespace

bool OpenSens2dInvFile(const tReadRequest &req)
{
    tVariState &v = Vari;
    v.Status = 0;
    v.KeyIP = 0;
    const std::string fileName = req.fileName;
    std::string dir, base, ext;
    // The .gem and .sen names are built from the value file's directory and base name, so all
    // three files must lie together. Only the value file keeps its own extension.
    FSplit(fileName, dir, base, ext);
    const std::string gemName = dir + base + ".gem";
    const std::string senName = dir + base + ".sen";

    if (!textfile::fileExists(gemName))
        refuseRead(std::string("File is not found") + "\n\r" + gemName);
    v.CommentText = fileNameText(fileName); // the header comment

    // Electrode geometry; `listed` marks the electrodes the file gives.
    const std::vector<std::string> gem = loadLines(gemName);
    // Indexed by electrode number 1..nElMax. A configuration line may only use numbers marked
    // here. A number given twice keeps its last coordinates.
    std::vector<bool> listed(static_cast<std::size_t>(nElMax) + 1, false);
    for (std::size_t q = 0; q < gem.size(); ++q) {
        const long line = static_cast<long>(q);
        const std::vector<std::string> w = lineWords(gem[q]);
        long n = 0;
        if (w.empty() || !wholeNumber(w[0], n))
            refuseRead("Error by reading the number of electrode coordinate" + lineText(line));
        if (n < 1 || n > nElMax)
            refuseRead("Bad the number of electrode " + num(n) + lineText(line) + CrLf + "Maximal number - " +
                       num(nElMax));
        float x = 0, z = 0;
        if (w.size() < 2 || !isReal(w[1], x))
            refuseRead(std::string("Error by reading X coordinate") + CrLf + "Electrode number - " + num(line));
        if (w.size() < 3 || !isReal(w[2], z))
            refuseRead(std::string("Error by reading Z coordinate") + CrLf + "Electrode number - " + num(line));
        // The file's second coordinate goes to z, and y is set to 0.
        v.Electrode[n].x = x;
        v.Electrode[n].y = 0;
        v.Electrode[n].z = z;
        listed[static_cast<std::size_t>(n)] = true;
    }

    // What the value file holds, by its extension.
    enum tFileSens { fsUI = 0, fsARS = 1, fsResistance = 2 };
    const std::string e = upperAscii(ext);
    // The case of the extension does not matter: line1.ars gives apparent resistivity as read,
    // line1.ui gives voltage and current, and any other extension gives resistance.
    const tFileSens fileType = e == ".UI" ? fsUI : e == ".ARS" ? fsARS : fsResistance;
    const std::vector<std::string> values = loadLines(fileName);
    const std::vector<std::string> config = loadLines(senName);
    v.Sign.Comment.set("");
    v.Sign.Author.set("Sen2dInv");
    // A value file with too many lines is refused outright instead of being cut short.
    if (static_cast<long>(values.size()) > nMax) {
        prompter().message(tooManyDataText(), Prompter::Information);
        refuseRead("");
    }
    if (values.empty())
        refuseRead("No readings in file" + std::string(CrLf) + fileName);
    v.Ndata = static_cast<long>(values.size());
    v.Data = tData(v.Ndata);
    ArraysSet.reset();

    // A configuration file shorter than the value file leaves cw empty, so the read is refused at
    // the first line without a configuration.
    for (long r = 1; r <= v.Ndata; ++r) {
        tData1 d;
        // Configuration line r.
        const std::vector<std::string> cw =
            r <= static_cast<long>(config.size()) ? lineWords(config[static_cast<std::size_t>(r - 1)])
                                                  : std::vector<std::string>{};
        long count = 0;
        if (cw.empty() || !wholeNumber(cw[0], count))
            refuseRead("Error by reading the number of electrodes" + lineText(r));
        if (count != 3 && count != 4)
            refuseRead("Bad a number of electrode " + num(count) + lineText(r) + CrLf +
                       "This version supports 3 or 4 electrodes");
        // Slots 1..4 hold A, B, M and N. Every x starts absent, so an electrode that is skipped or
        // given as 0 stays absent. The y slots receive the electrodes' z.
        float x[5] = {0, AbsentCoord, AbsentCoord, AbsentCoord, AbsentCoord};
        float y[5] = {0, 0, 0, 0, 0};
        std::size_t next = 1;
        for (int j = 1; j <= 4; ++j) {
            // With 3 electrodes the line lists A, M and N, and B is left out. With 4 electrodes it
            // lists A, B, M and N.
            if (count == 3 && j == 2)
                continue;
            const std::string bad = "Error by reading electrodes" + lineText(r) + " Electrode - " + num(j);
            long el = 0;
            if (next >= cw.size() || !wholeNumber(cw[next], el))
                refuseRead(bad);
            ++next;
            if (j == 2) {
                // B is written negated.
                if (el > 0)
                    refuseRead(bad);
                el = -el;
            }
            if (el == 0)
                continue;
            // Numbers out of range, or not listed in the .gem file, are refused.
            if (el < 0 || el > nElMax || !listed[static_cast<std::size_t>(el)])
                refuseRead(bad);
            x[j] = v.Electrode[el].x;
            y[j] = v.Electrode[el].z;
        }
        auto present = [&](int j) { return !isAbsent(x[j]); };

        // Value line r.
        const std::vector<std::string> vw = lineWords(values[static_cast<std::size_t>(r - 1)]);
        float first = 0;
        if (vw.empty() || !isReal(vw[0], first))
            refuseRead("Error by reading data" + lineText(r));
        double rho = first;
        // For .UI files the first two numbers are voltage and current, and their ratio is the
        // resistance. A zero current is refused.
        if (fileType == fsUI) {
            float cur = 0;
            if (vw.size() < 2 || !isReal(vw[1], cur))
                refuseRead("Error by reading data current" + lineText(r));
            d.Vdata = first;
            d.Idata = cur;
            if (cur == 0)
                refuseRead("Error by calcualtion of app. resistivity" + lineText(r));
            rho = static_cast<double>(first) / cur;
        }
        if (fileType != fsARS) {
            // For a current electrode c, k(c) = 1/|xc-xM| - 1/|xc-xN|, leaving out the terms of
            // absent electrodes; only x is used, not z. The resistivity is R*2π/(k(A)-k(B)).
            // Example, a Wenner spread with A 0, M 1, N 2, B 3: k(A) is 0.5 and k(B) is -0.5, so
            // den is 1, and R 1 Ω gives 6.283 Ω·m.
            auto k = [&](int c) {
                if (!present(c))
                    return 0.0;
                double s = 0;
                if (present(3))
                    s += 1.0 / std::fabs(static_cast<double>(x[c]) - x[3]);
                if (present(4))
                    s -= 1.0 / std::fabs(static_cast<double>(x[c]) - x[4]);
                return s;
            };
            const double den = k(1) - k(2);
            // A zero or non-finite denominator, for example a current electrode at the position of
            // M or N, is refused at its line.
            if (den == 0 || !std::isfinite(den) || !std::isfinite(rho * TwoPi / den))
                refuseRead("Error by calcualtion of app. resistivity" + lineText(r));
            rho = rho * TwoPi / den;
        }
        d.Rho_A = static_cast<float>(rho);
        requireFinite({d.Rho_A}, "Apparent resistivity", r);

        // An absent A takes B's place, an absent M takes N's.
        if (!present(1) && present(2)) {
            std::swap(x[1], x[2]);
            std::swap(y[1], y[2]);
        }
        if (!present(3) && present(4)) {
            std::swap(x[3], x[4]);
            std::swap(y[3], y[4]);
        }
        // The count is taken after the swaps, so nElectrodes is 4 minus the absent slots; a
        // pole-dipole gives 3.
        int absent = 0;
        for (int j = 1; j <= 4; ++j)
            absent += present(j) ? 0 : 1;
        d.nElectrodes = static_cast<std::uint8_t>(4 - absent);
        d.xA = x[1];
        d.xB = x[2];
        d.xM = x[3];
        d.xN = x[4];
        d.ya = y[1];
        d.yb = y[2];
        d.ym = y[3];
        d.yn = y[4];
        // A current dipole with one potential electrode in its reciprocal
        // form, as the other readers give it.
        reciprocalPoleDipole(d);
        // The reading keeps the line number it came from.
        d.nDatai = static_cast<std::int32_t>(r);
        v.Data[r] = d;
        if (!FindTypeofArray(r))
            refuseRead("");
        // The datum point and spacing are checked on the stored reading after classification.
        const tData1 &c = v.Data[r];
        requireFinite({c.xi, c.ri, c.MN_i}, "Datum point or spacing", r);
    }

    // A failure here returns false instead of refusing the read.
    if (!MakeGeneralArrays(req.nFilesOld))
        return false;
    // Only .UI files carry measured voltage and current, and only they get Status 3.5.
    v.Status = fileType == fsUI ? 3.5f : 5.0f;
    v.ReadOnly = true;
    return true;
}
