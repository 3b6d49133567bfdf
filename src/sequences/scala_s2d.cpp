/*
 * Turns the loaded sequence into Scala-48 s2d bytes and saves them. as2dExecute passes the status
 * guard, asks for a file name, then builds the bytes with s2dBytes inside an x/y exchange scope.
 * Every value is checked while the bytes are still in memory, so a refused sequence shows its
 * message before any file is created.
 */
#include "sequences/scala_s2d.h"

#include <cmath>

#include "datamodel/Derive.h"
#include "datamodel/Notify.h"
#include "datamodel/S2dRecords.h"
#include "platform/BinaryIO.h"
#include "platform/Prompter.h"
#include "sequences/SaveDialog.h"

bool s2dBytes(std::vector<std::uint8_t> &out, std::string &error)
{
    using namespace scala48;
    const long n = GetNumberQuadro();
    // A count above Quadro.high() would read quadripoles that are not loaded, and a negative count
    // is refused as well.
    if (n < 0 || n > Vari.Quadro.high()) {
        error = "The s2d file cannot be written: " + std::to_string(n) + " quadripoles, " +
                std::to_string(Vari.Quadro.high()) + " loaded";
        return false;
    }
    // The spacing in millimetres, rounded to the nearest whole number: MinSpacing 0.5 gives 500.
    // The negated test also refuses NaN, which fails both comparisons.
    const double mm = std::nearbyint(static_cast<double>(Vari.MinSpacing) * 1000.0);
    if (!(mm >= 0 && mm <= 4294967295.0)) {
        error = "The s2d file cannot be written: the electrode spacing " + std::to_string(Vari.MinSpacing) +
                " m does not fit the file";
        return false;
    }
    ts2D h;
    ResetSheader(h);
    h.sN = static_cast<std::uint32_t>(n);
    h.sSpacing = static_cast<std::uint32_t>(mm);

    BinaryWriter w;
    writeHeader(w, h);
    const char *names[4] = {"A", "M", "N", "B"};
    for (long q = 1; q <= n; ++q) {
        const tDispositif &d = Vari.Quadro[q];
        const long e[4] = {d.eA, d.eM, d.eN, d.eB};
        std::uint8_t b[4];
        for (int k = 0; k < 4; ++k) {
            // Each electrode number must fit in one byte. The check comes before the cast, so 256
            // is refused instead of wrapping to 0.
            if (e[k] < 0 || e[k] > 255) {
                error = "The s2d file cannot be written: electrode " + std::string(names[k]) + " = " +
                        std::to_string(e[k]) + " of quadripole " + std::to_string(q) + " is outside 0..255";
                return false;
            }
            b[k] = static_cast<std::uint8_t>(e[k]);
        }
        writeRecord(w, {b[0], b[1], b[2], b[3]});
    }
    out = w.data();
    return true;
}

tSeqWriteResult as2dExecute(tSeqSender sender)
{
    tSeqWriteResult res;
    if (!startSequenceWriter(sender))
        return res;

    SaveDialogKeep keep;
    const auto name = executeSaveDialog3("s2d for SibER-48", ChangeFileExt(Vari.FileName, ".s2d"), "s2d",
                                           "s2d sequence files (Scala-48)|*.s2d");
    if (!name)
        return res;

    std::vector<std::uint8_t> bytes;
    std::string error;
    bool ok = false;
    {
        // The exchange scope covers only the building of the bytes; its block closes before the
        // message or the save.
        XYExchangeScope xy(Vari.Key_XY_exch);
        ok = s2dBytes(bytes, error);
    }
    if (!ok) {
        prompter().message(error, Prompter::Error);
        return res;
    }
    BinaryWriter w;
    w.bytes(bytes.data(), bytes.size());
    w.save(*name);
    res.Written = true;
    res.FileName = *name;
    // Reached only after the save, so a cancelled or refused write leaves the modified mark and
    // the pending shift as they were.
    views().setModified(false);
    res.ShiftApplied = commitShift();
    return res;
}
