#include "import/syscal_binary.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "datamodel/QuadroReadings.h"
#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "import/syscal_records.h"
#include "platform/BinaryIO.h"
#include "platform/Prompter.h"

namespace {

const char *const CrLf = "\r\n";
const char *const BadFile = "Bad input SysCal file";

void errorBox(const std::string &text) { prompter().message(text, Prompter::Error); }

std::string upper(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool isSequenceName(const std::string &name)
{
    std::string dir, base, ext;
    FSplit(name, dir, base, ext);
    return upper(ext) == ".SEQ";
}

// The file carries no write permission for its owner (the read-only
// attribute of the file systems the format comes from).
bool isReadOnlyFile(const std::string &name)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status st = fs::status(name, ec);
    if (ec || !fs::exists(st))
        return false;
    return (st.permissions() & fs::perms::owner_write) == fs::perms::none;
}

std::string notFound(const std::string &name) { return "File \"" + name + "\" not found"; }

// What this read has allocated, so that a failure releases only that.
struct ReadState
{
    bool quadro = false;   // Quadro holds this file's quadripoles
    bool analyzed = false; // Data and the derived tables describe this file
    bool vie = false;      // viePP holds this file's readings
};

// A failed read: no readings are left and Status is 0.
void failRead(const ReadState &rs)
{
    if (rs.quadro)
        Vari.Quadro.clear();
    if (rs.vie)
        Vari.viePP.clear();
    if (rs.analyzed) {
        Vari.Data.clear();
        Vari.nVES = 0;
        Vari.nAB = 0;
        Vari.nOverlap = 0;
        Vari.nEl_all = 0;
    }
    if (rs.quadro)
        Vari.Config.nQuadripole = 0;
    Vari.Ndata = 0;
    Vari.Status = 0;
}

// "ends inside electrode record 3 of 5" and the like.
std::string endsInside(const std::string &what) { return std::string(BadFile) + CrLf + "The file ends inside " + what; }

std::string recordOf(const char *kind, long k, long n)
{
    return std::string(kind) + " record " + std::to_string(k) + " of " + std::to_string(n);
}

// Checks one quadripole's electrode numbers against the electrode table;
// the message names the quadripole when they do not fit.
bool checkQuadripole(long q, const tDispositif &d, long nEl, std::string &msg)
{
    const std::int16_t e[4] = {d.eA, d.eB, d.eM, d.eN};
    const char *name[4] = {"A", "B", "M", "N"};
    for (int k = 0; k < 4; ++k) {
        if (e[k] < 0 || e[k] > nEl) {
            msg = std::string(BadFile) + CrLf + "Electrode " + name[k] + " = " + std::to_string(e[k]) +
                  " of quadripole " + std::to_string(q) + " is outside 0.." + std::to_string(nEl);
            return false;
        }
    }
    if (d.eA == 0 && d.eB == 0) {
        msg = std::string(BadFile) + CrLf + "Quadripole " + std::to_string(q) + " has no current electrode";
        return false;
    }
    if (d.eM == 0 && d.eN == 0) {
        msg = std::string(BadFile) + CrLf + "Quadripole " + std::to_string(q) + " has no potential electrode";
        return false;
    }
    return true;
}

} // namespace

std::string templateFileName()
{
    std::string dir = Vari.PathToExe;
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\')
        dir += '/';
    return dir + "tolvane.bin";
}

void ReadFile()
{
    const std::string name = Vari.FileName;
    ReadState rs;

    if (isReadOnlyFile(name)) {
        errorBox(name + " is read-only file!" + CrLf + "Clear this attribute for work with this file!");
        failRead(rs);
        return;
    }

    BinaryReader r;
    try {
        r = BinaryReader::fromFile(name);
    } catch (const IoError &) {
        errorBox(notFound(name));
        failRead(rs);
        return;
    }

    // Document record.
    try {
        syscal::readSign(r, Vari.Sign);
    } catch (const ShortRead &) {
        errorBox(BadFile);
        failRead(rs);
        return;
    }
    if (!syscal::hasDocSignature(Vari.Sign)) {
        errorBox(BadFile);
        failRead(rs);
        return;
    }

    // Configuration record.
    try {
        syscal::readConfig(r, Vari.Config);
    } catch (const ShortRead &) {
        errorBox(endsInside("its configuration record"));
        failRead(rs);
        return;
    }
    Vari.Status = 1;

    const long nEl = Vari.Config.nElectrod;
    const long nQ = Vari.Config.nQuadripole;
    if (nEl < 0) {
        errorBox(std::string(BadFile) + CrLf + "Wrong number of electrodes " + std::to_string(nEl));
        failRead(rs);
        return;
    }
    if (nEl > nElMax) {
        errorBox("Too many electrodes " + std::to_string(nEl) + CrLf + "Maximal number is " + std::to_string(nElMax));
        failRead(rs);
        return;
    }
    if (nQ < 0) {
        errorBox(std::string(BadFile) + CrLf + "Wrong number of quadripoles " + std::to_string(nQ));
        failRead(rs);
        return;
    }
    if (nQ > nMax) {
        errorBox(std::string("Too many data points") + CrLf + "Maximal data point number is " + std::to_string(nMax));
        failRead(rs);
        return;
    }
    if (nQ == 0) {
        errorBox(std::string(BadFile) + CrLf + "No quadripoles in the file");
        failRead(rs);
        return;
    }

    // Electrode and quadripole records.
    long k = 0;
    try {
        for (k = 1; k <= nEl; ++k)
            syscal::readElectrode(r, Vari.Electrode[k]);
    } catch (const ShortRead &) {
        errorBox(endsInside(recordOf("electrode", k, nEl)));
        failRead(rs);
        return;
    }
    Vari.Quadro.resize(nQ);
    rs.quadro = true;
    try {
        for (k = 1; k <= nQ; ++k)
            syscal::readQuadro(r, Vari.Quadro[k]);
    } catch (const ShortRead &) {
        errorBox(endsInside(recordOf("quadripole", k, nQ)));
        failRead(rs);
        return;
    }
    for (k = 1; k <= nQ; ++k) {
        if (Vari.Quadro[k].KeyK == 0) {
            errorBox("Undefined array in Syscal data");
            failRead(rs);
            return;
        }
    }
    for (k = 1; k <= nQ; ++k) {
        std::string msg;
        if (!checkQuadripole(k, Vari.Quadro[k], nEl, msg)) {
            errorBox(msg);
            failRead(rs);
            return;
        }
    }

    // Reading records (data files only). They are read before the readings
    // are built, so that a short file keeps its complete readings and every
    // derived table describes just those.
    const bool sequence = isSequenceName(name);
    if (!sequence) {
        const bool shortForm = Vari.Sign.TypeDoc == syscal::TypeDocSequence;
        const std::size_t size = shortForm ? syscal::VieSize : syscal::ViePPSize;
        const long n = static_cast<long>(std::min<std::size_t>(static_cast<std::size_t>(nQ), r.remaining() / size));
        Vari.viePP.resize(n);
        rs.vie = true;
        for (k = 1; k <= n; ++k) {
            if (shortForm)
                syscal::readVie(r, Vari.viePP[k]);
            else
                syscal::readViePP(r, Vari.viePP[k]);
        }
        if (shortForm)
            Vari.Sign.TypeDoc = syscal::TypeDocData;
        if (n < nQ) {
            errorBox("Short file " + std::to_string(n) + " (" + std::to_string(nQ) + ")");
            if (n == 0) {
                failRead(rs);
                return;
            }
            Vari.Quadro.vec().resize(static_cast<std::size_t>(n)); // keeps quadripoles 1..n
            Vari.Config.nQuadripole = static_cast<std::int16_t>(n);
        }
    }

    // Readings from the quadripoles, one array code, derived tables.
    rs.analyzed = true;
    ArraysSet.reset();
    if (!Analyze(false)) { // a derived table overflowed (already told)
        failRead(rs);
        return;
    }
    Vari.Status = 2;

    if (!sequence) {
        Vari.Status = 3;
        CalcRok();
    }
    views().arrayViewResize();
}

bool ReadTolvane_bin()
{
    const std::string name = templateFileName();
    BinaryReader r;
    tSign s;
    tConfig c;
    try {
        r = BinaryReader::fromFile(name);
        syscal::readSign(r, s);
    } catch (const IoError &) {
        errorBox(notFound(name));
        return false;
    }
    if (!syscal::hasDocSignature(s)) {
        errorBox(BadFile);
        return false;
    }
    try {
        syscal::readConfig(r, c);
    } catch (const ShortRead &) {
        errorBox(endsInside("its configuration record") + CrLf + name);
        return false;
    }
    Vari.Sign = s;
    Vari.Config = c;
    Vari.Config.nElectrod = 40;
    Vari.Status = 2;
    return true;
}
