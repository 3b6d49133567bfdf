#include "import/syscal_binary.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "datamodel/ArrayType.h"
#include "datamodel/Messages.h"
#include "datamodel/QuadroReadings.h"
#include "datamodel/Notify.h"
#include "datamodel/SyscalRecords.h"
#include "datamodel/Vari.h"
#include "import/ReadHelpers.h"
#include "import/ReadMessages.h"
#include "import/Readers.h"
#include "platform/BinaryIO.h"
#include "platform/InputTap.h"
#include "platform/Prompter.h"

namespace {

const char *const CrLf = "\r\n";
using syscal::BadFile;

void errorBox(const std::string &text) { prompter().message(text, Prompter::Error); }

bool isSequenceName(const std::string &name)
{
    std::string dir, base, ext;
    FSplit(name, dir, base, ext);
    return upperAscii(ext) == ".SEQ";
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

// What this read has allocated; unless the read gets to its end, leaving
// releases only that (the rest of the failure path is guardedRead's).
struct ReadState
{
    bool quadro = false;   // Quadro holds this file's quadripoles
    bool analyzed = false; // Data and the derived tables describe this file
    bool vie = false;      // viePP holds this file's readings
    bool done = false;

    ReadState() = default;
    ReadState(const ReadState &) = delete;
    ReadState &operator=(const ReadState &) = delete;
    ~ReadState()
    {
        if (done)
            return;
        if (quadro) {
            Vari.Quadro.clear();
            Vari.Config.nQuadripole = 0;
        }
        if (vie)
            Vari.viePP.clear();
        if (analyzed) {
            Vari.nVES = 0;
            Vari.nAB = 0;
            Vari.nOverlap = 0;
            Vari.nEl_all = 0;
        }
    }
};

// "ends inside electrode record 3 of 5" and the like.
using syscal::endsInside;

std::string badFile(const std::string &why) { return std::string(BadFile) + CrLf + why; }

std::string recordOf(const char *kind, long k, long n)
{
    return std::string(kind) + " record " + std::to_string(k) + " of " + std::to_string(n);
}

// Reads one record; a file that ends inside it is refused with `where`.
template <class F>
void readOrRefuse(F &&read, const std::string &where)
{
    try {
        read();
    } catch (const ShortRead &) {
        refuseRead(where);
    }
}

// Refuses a quadripole whose electrode numbers do not fit the electrode
// table; the message names the quadripole.
void checkQuadripole(long q, const tDispositif &d, long nEl)
{
    const std::int16_t e[4] = {d.eA, d.eB, d.eM, d.eN};
    const char *name[4] = {"A", "B", "M", "N"};
    for (int k = 0; k < 4; ++k)
        if (e[k] < 0 || e[k] > nEl)
            refuseRead(badFile("Electrode " + std::string(name[k]) + " = " + std::to_string(e[k]) +
                               " of quadripole " + std::to_string(q) + " is outside 0.." + std::to_string(nEl)));
    if (d.eA == 0 && d.eB == 0)
        refuseRead(badFile("Quadripole " + std::to_string(q) + " has no current electrode"));
    if (d.eM == 0 && d.eN == 0)
        refuseRead(badFile("Quadripole " + std::to_string(q) + " has no potential electrode"));
}

// A text field ends with a zero byte when it is written back: the operator
// keeps 31 characters, the comment 47.
void closeTextFields(tSign &s)
{
    s.Author.data()[tAuthorSt::size() - 1] = 0;
    s.Comment.data()[CommLength - 1] = 0;
}

void readSyscalFile(const std::string &name)
{
    ReadState rs;

    if (isReadOnlyFile(name))
        refuseRead(readOnlyFileText(name));

    BinaryReader r;
    try {
        r = BinaryReader::fromFile(name);
    } catch (const IoError &) {
        refuseRead(fileNotFoundText(name));
    }

    // Document record.
    readOrRefuse([&] { syscal::readSign(r, Vari.Sign); }, BadFile);
    if (!syscal::hasDocSignature(Vari.Sign))
        refuseRead(BadFile);
    closeTextFields(Vari.Sign);

    // Configuration record.
    readOrRefuse([&] { syscal::readConfig(r, Vari.Config); }, endsInside("its configuration record"));
    Vari.Status = 1;

    const long nEl = Vari.Config.nElectrod;
    const long nQ = Vari.Config.nQuadripole;
    if (nEl < 0)
        refuseRead(badFile("Wrong number of electrodes " + std::to_string(nEl)));
    if (nEl > nElMax)
        refuseRead(tooManyElectrodesText(nEl));
    if (nQ < 0)
        refuseRead(badFile("Wrong number of quadripoles " + std::to_string(nQ)));
    if (nQ > nMax)
        refuseRead(tooManyDataText());
    if (nQ == 0)
        refuseRead(badFile("No quadripoles in the file"));

    // Electrode and quadripole records.
    for (long k = 1; k <= nEl; ++k) {
        tElectrode &e = Vari.Electrode[k];
        readOrRefuse([&] { syscal::readElectrode(r, e); }, endsInside(recordOf("electrode", k, nEl)));
        if (!std::isfinite(e.x) || !std::isfinite(e.y) || !std::isfinite(e.z))
            refuseRead(outOfRangeInText("Electrode position", recordOf("electrode", k, nEl)));
    }
    Vari.Quadro.resize(nQ);
    rs.quadro = true;
    for (long k = 1; k <= nQ; ++k)
        readOrRefuse([&] { syscal::readQuadro(r, Vari.Quadro[k]); }, endsInside(recordOf("quadripole", k, nQ)));
    for (long k = 1; k <= nQ; ++k)
        if (Vari.Quadro[k].KeyK == 0)
            refuseRead("Undefined array in Syscal data");
    for (long k = 1; k <= nQ; ++k) {
        checkQuadripole(k, Vari.Quadro[k], nEl);
        // The factor as written, and the datum and spacings that the
        // positions give.
        tData1 t;
        ClassifyQuadripole(Vari.Quadro[k], t);
        t.Rho_A = Vari.Quadro[k].K;
        const char *what = notFiniteInReading(t);
        if (what != nullptr)
            refuseRead(outOfRangeInText(std::isfinite(t.Rho_A) ? what : "Geometric factor",
                                        recordOf("quadripole", k, nQ)));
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
        for (long k = 1; k <= n; ++k) {
            tViePP &v = Vari.viePP[k];
            if (shortForm)
                syscal::readVie(r, v);
            else
                syscal::readViePP(r, v);
            if (!std::isfinite(v.V) || !std::isfinite(v.i))
                refuseRead(outOfRangeInText(std::isfinite(v.V) ? "Current" : "Voltage", recordOf("reading", k, nQ)));
            // A deleted reading is written with its mark under the delete
            // toggle and keeps it, so that Delete restores it; any other
            // mark above the bad mark is bad.
            if (v.err > erBad && !isDeleteMark(v.err))
                v.err = erBad;
        }
        if (shortForm)
            Vari.Sign.TypeDoc = syscal::TypeDocData;
        if (n < nQ) {
            const std::string shortFile = "Short file " + std::to_string(n) + " (" + std::to_string(nQ) + ")";
            if (n == 0)
                refuseRead(shortFile);
            errorBox(shortFile);
            Vari.Quadro.vec().resize(static_cast<std::size_t>(n)); // keeps quadripoles 1..n
            Vari.Config.nQuadripole = static_cast<std::int16_t>(n);
        }
    }

    // Readings from the quadripoles, one array code, derived tables.
    rs.analyzed = true;
    ArraysSet.reset();
    if (!Analyze(false))
        refuseRead(""); // a derived table overflowed (already told)
    Vari.Status = 2;

    if (!sequence) {
        Vari.Status = 3;
        CalcRok();
    }
    // The geometry after the rules of one load, and the resistivity from
    // the reading's values.
    const long nq = Vari.Config.nQuadripole;
    for (long k = 1; k <= Vari.Ndata; ++k)
        if (const char *what = notFiniteInReading(Vari.Data[k])) {
            const bool value = std::string_view(what).find("Electrode") == std::string_view::npos;
            refuseRead(outOfRangeInText(what, value ? recordOf("reading", k, Vari.Ndata)
                                                    : recordOf("quadripole", k, nq)));
        }
    rs.done = true;
    views().arrayViewResize();
}

} // namespace

void ReadFile()
{
    const std::string name = Vari.FileName;
    tapInputFiles("syscal", {name});
    guardedRead([&] { readSyscalFile(name); });
}

bool ReadFile(const tReadRequest &req)
{
    Vari.FileName = req.fileName;
    ReadFile();
    return Vari.Status != 0;
}
