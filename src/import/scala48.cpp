/*
 * Decodes a Scala-48 d2d binary data file into the data set's readings. The header gives the sign,
 * the record count, the IP window key and the electrode spacing in millimetres. GetnData_d2d then
 * measures how many 25-byte records the file really holds and how many of them are valid, and that
 * number sizes the reading table. readD2d then reads the records in order from offset 335.
 * fillReading turns each valid record into positions, values, an error mark and an apparent
 * resistivity, and classifies it. After all readings, MakeGeneralArrays builds the arrays, and the
 * set becomes read-only with Status 3.5.
 */
#include "import/scala48.h"

#include <algorithm>
#include <cmath>

#include "datamodel/ArrayType.h"
#include "datamodel/Derive.h"
#include "datamodel/Messages.h"
#include "datamodel/Notify.h"
#include "datamodel/Vari.h"
#include "import/ReadHelpers.h"
#include "import/Readers.h"
#include "import/syscal_binary.h"
#include "platform/BinaryIO.h"
#include "platform/Prompter.h"

namespace scala48 {

namespace {

const char *const CrLf = "\r\n";

} // namespace

td2d readD2dHeader(BinaryReader &r)
{
    td2d h;
    // Each field is read at its fixed offset rather than in sequence, so the bytes between the
    // fields are skipped. The last seek puts the reader on the first record.
    r.seek(0);
    h.dSign = r.u8();
    r.seek(OffsetCount);
    h.dN = r.u32();
    r.seek(OffsetIPkey);
    h.dIPkey = r.u8();
    r.seek(OffsetSpacing);
    h.dSpacing = r.u32();
    r.seek(D2dHeaderSize);
    return h;
}

tdQuadro readD2dRecord(BinaryReader &r)
{
    tdQuadro q;
    // Fields come in file order: the key and the four electrode numbers (A, M, N, B) as single
    // bytes, then five 32-bit values. That is 25 bytes, equal to D2dRecordSize, so consecutive
    // calls step from record to record.
    q.dKey = r.u8();
    q.dA = r.u8();
    q.dM = r.u8();
    q.dN = r.u8();
    q.dB = r.u8();
    q.dEta = r.u32();
    q.dU = r.u32();
    q.dI = r.u32();
    q.dQ = r.u32();
    q.dRho = r.u32();
    return q;
}

long GetnData_d2d(BinaryReader &r, const td2d &h, long &complete)
{
    // Only whole 25-byte records count. Example: a 592-byte file with dN 12 has 257 body bytes,
    // which is 10 whole records, so complete is 10 and the message names record 11.
    const std::size_t body = r.size() > D2dHeaderSize ? r.size() - D2dHeaderSize : 0;
    const std::size_t whole = body / D2dRecordSize;
    complete = static_cast<long>(std::min<std::size_t>(h.dN, whole));
    if (static_cast<std::uint64_t>(complete) < h.dN)
        prompter().message("Error in dQuadro " + std::to_string(complete + 1) + CrLf + "The file ends after " +
                               std::to_string(complete) + " of " + std::to_string(h.dN) + " records",
                           Prompter::Error);
    long empty = 0;
    // The first byte of each complete record is its key. A key of 0 marks an empty record, which
    // is subtracted from the count.
    for (long k = 0; k < complete; ++k) {
        r.seek(D2dHeaderSize + static_cast<std::size_t>(k) * D2dRecordSize);
        if (r.u8() == 0)
            ++empty;
    }
    // The reader goes back to the first record so that readD2d can read the records in sequence.
    r.seek(D2dHeaderSize);
    return complete - empty;
}

} // namespace scala48

namespace {

using namespace scala48;

const char *const CrLf = "\r\n";

std::string badD2d(const std::string &why) { return std::string("Bad d2d file") + CrLf + why; }

// One record into reading d: positions at `step` apart, the values with
// their units, the quality mark and the apparent resistivity; then the
// classification. A record without a current or a potential electrode is
// refused, naming it.
void fillReading(long i, long record, const tdQuadro &q, float step, float ipFactor)
{
    tData1 &d = Vari.Data[i];
    d = tData1();
    // Electrode numbers are 1-based: number e lies at (e-1)*step, so electrode 5 with a step of
    // 2.5 m lies at 10 m. A number of 0 means no electrode.
    auto pos = [step](std::uint8_t e) {
        return e == 0 ? AbsentCoord : static_cast<float>(e - 1) * step;
    };
    if (q.dA == 0 && q.dB == 0)
        refuseRead(badD2d("Record " + std::to_string(record) + " has no current electrode"));
    if (q.dM == 0 && q.dN == 0)
        refuseRead(badD2d("Record " + std::to_string(record) + " has no potential electrode"));
    d.nElectrodes = static_cast<std::uint8_t>((q.dA != 0) + (q.dB != 0) + (q.dM != 0) + (q.dN != 0));
    d.xA = pos(q.dA);
    d.xB = pos(q.dB);
    d.xM = pos(q.dM);
    d.xN = pos(q.dN);
    // A missing A takes B's position and a missing M takes N's position, so the first electrode of
    // each pair holds a coordinate.
    if (q.dA == 0)
        d.xA = d.xB;
    if (q.dM == 0)
        d.xM = d.xN;
    if (q.dA != 0 && q.dB != 0 && d.nElectrodes == 3) {
        // A current dipole and one potential electrode: by reciprocity the
        // pole-dipole reading with the potential electrode as the pole and
        // the current electrodes as the dipole.
        const float pole = d.xM;
        d.xM = d.xA;
        d.xN = d.xB;
        d.xA = pole;
        d.xB = AbsentCoord;
    }

    d.Eta_A = static_cast<float>(q.dEta) * ipFactor;
    d.Idata = static_cast<float>(q.dI / 1000.0);
    d.Vdata = static_cast<float>(q.dU / 1000.0);
    // A reading with a current or voltage under 0.005 gets an error of 100 %. Otherwise the error
    // is dQ in thousandths of a percent, so 2500 gives 2.5.
    d.er_real = d.Idata < 0.005f || d.Vdata < 0.005f ? 100.0f : static_cast<float>(q.dQ / 1000.0);
    // Marks above the bad mark are the program's own (delete, repeat, no
    // value): a larger error is simply bad.
    const double mark = std::nearbyint(static_cast<double>(d.er_real));
    d.er = mark > erBad ? erBad : static_cast<std::uint8_t>(mark);

    // Without a current or a geometric factor, the reading keeps Rho_A 0 and the bad mark, and no
    // division is made.
    float K = 0;
    if (d.Idata == 0 || !GeometricFactor(d.xA, d.xB, d.xM, d.xN, d.nElectrodes, K)) {
        d.Rho_A = 0;
        d.er = erBad;
    } else {
        d.Rho_A = static_cast<float>(std::fabs(static_cast<double>(d.Vdata) / d.Idata * K));
    }
    if (!FindTypeofArray(i))
        refuseRead("");
}

bool readD2d(const tReadRequest &req)
{
    tVariState &v = beginRead();

    BinaryReader r = openBinaryOrRefuse(req.fileName);
    if (r.size() < D2dHeaderSize)
        refuseRead(badD2d("The file ends inside its header"));
    td2d h = readD2dHeader(r);
    if (h.dSign != 122 && h.dSign != 221)
        refuseRead("Sign not in [122,221] ");
    // Keys above 6 are clamped so that dIPwindow[dIPkey] stays inside its seven entries.
    if (h.dIPkey > 6)
        h.dIPkey = 6;

    long complete = 0;
    long n = GetnData_d2d(r, h, complete);
    if (n <= 0) // a short file has been named already
        refuseRead(static_cast<std::uint64_t>(complete) < h.dN ? "" : "No valid data.");
    // Readings beyond nMax are dropped after the message. The fill loop stops once n readings are
    // stored.
    if (n > nMax) {
        prompter().message(tooManyDataText(), Prompter::Error);
        n = nMax;
    }

    v.Sign.Comment.set("");
    v.Sign.Author.set("Scala-48");
    // Chargeability is the count divided by the window, so key 2 gives a factor of 1/120. With key
    // 0 every Eta_A is 0.
    const float ipFactor = h.dIPkey != 0 ? 1.0f / dIPwindow[h.dIPkey] : 0.0f;
    // The spacing is stored in millimetres, so 5000 gives 5 m between electrodes.
    const float step = static_cast<float>(h.dSpacing / 1000.0);
    v.Data.clear();
    v.Data.resize(n);
    ArraysSet.reset();

    long filled = 0;
    // Readings are stored from index 1, and k is the record's 1-based number used in messages.
    // Empty records are skipped without taking an index. The reader is already at offset 335, left
    // there by GetnData_d2d.
    for (long k = 1; k <= complete && filled < n; ++k) {
        const tdQuadro q = readD2dRecord(r);
        if (q.dKey == 0)
            continue;
        fillReading(++filled, k, q, step, ipFactor);
    }
    v.Ndata = n;

    // The data set counts as IP data once any reading has a positive chargeability.
    v.KeyIP = std::any_of(v.Data.vec().begin(), v.Data.vec().end(), [](const tData1 &d) { return d.Eta_A > 0; });
    v.KeySP = false;
    if (!MakeGeneralArrays(req.nFilesOld))
        refuseRead(""); // told already
    v.ReadOnly = true;
    v.Status = 3.5f;
    views().arrayViewResize();
    return true;
}

} // namespace

bool ReadFile_d2d(const tReadRequest &req)
{
    Vari.FileName = req.fileName;
    return readD2d(req);
}
