/*
 * Builds the Electre II text sequence from the loaded data set and writes it through the save
 * dialog. ElectreIIText makes the whole text: electrode lines carrying the pending x shift, a
 * heading, then one line per quadripole through the WriteQuadro lambda, which renumbers electrodes
 * for the long protocol and adds reading columns for the worksheet. aElecreIIExecute checks the
 * sender and asks for the file name. It then makes the text under the x/y exchange scope and
 * writes it, and only after that clears the modified flag and commits the shift.
 */
#include "sequences/electre_text_writer.h"

#include <charconv>

#include "datamodel/Derive.h"
#include "datamodel/Notify.h"
#include "datamodel/NumberFormat.h"
#include "platform/TextFile.h"
#include "sequences/SaveDialog.h"

namespace {

// Electrode number, a tab, x with two decimals, then y and z written as 0.
std::string electrodeLine(long i, float x) { return std::to_string(i) + "\t" + FixedDecimals(x, 2) + " 0 0"; }

} // namespace

std::string ElectreIIText(tSeqSender sender, float shift)
{
    // An absent coordinate stays absent instead of being shifted.
    auto shiftedX = [shift](float x) { return isAbsent(x) ? x : x + shift; };
    const bool longProtocol = sender == tSeqSender::LongProtocol;
    const bool worksheet = sender == tSeqSender::Worksheet;
    TextWriter w;
    w.line("# X Y Z");
    const long nEl = Vari.Config.nElectrod;
    for (long i = 1; i <= nEl; ++i) {
        const float x = shiftedX(Vari.Electrode[i].x);
        if (!longProtocol) {
            w.line(electrodeLine(i, x));
            continue;
        }
        // The long protocol gives the real electrodes odd numbers and puts an even one between
        // neighbours, with coordinates on a doubled scale: x 0 and 5 give electrode 1 at 0, 2 at 5
        // and 3 at 10. The last electrode gets no follower.
        w.line(electrodeLine(2 * i - 1, 2 * x));
        if (i < nEl)
            w.line(electrodeLine(2 * i, x + shiftedX(Vari.Electrode[i + 1].x)));
    }
    w.line(worksheet ? "#\tnA\tnB\tnM\tnN\tX\tAB/2\tMN\tK" : "# A B M N");

    // One quadripole line; the changes go into the line only.
    auto WriteQuadro = [&](long number, const tDispositif &d, long reading) {
        long e[4] = {d.eA, d.eB, d.eM, d.eN};
        if (Vari.KeySaveReciprocal) {
            std::swap(e[0], e[2]);
            std::swap(e[1], e[3]);
        }
        // Absent electrodes (0) stay 0; electrode 3 becomes 5, matching the odd numbers of the
        // electrode lines.
        if (longProtocol)
            for (long &v : e)
                if (v != 0)
                    v = 2 * v - 1;
        std::string s = std::to_string(number);
        for (long v : e)
            s += "\t" + std::to_string(v);
        // Only worksheet lines with a reading get the X, AB/2, MN and K columns; the Code sender
        // always passes reading 0.
        if (worksheet && reading > 0) {
            const tData1 &r = Vari.Data[reading];
            s += "\t" + RealToFileStr(shiftedX(r.xi), 2) + "\t" + RealToFileStr(r.ri, 2) + "\t" +
                 RealToFileStr(r.MN_i, 2) + "\t" + RealToFileStr(d.K, 2);
        }
        w.line(s);
    };

    if (sender == tSeqSender::Code) {
        for (long q = 1; q <= Vari.Config.nQuadripole; ++q)
            WriteQuadro(q, Vari.Quadro[q], 0);
    } else {
        GetDataNumbers();
        long skips = 0;
        for (long q = 1; q <= nQuadroAll; ++q) {
            const long n = DataNumbers[q];
            // A quadripole without a reading (told by GetDataNumbers) and
            // one whose reading is bad are left out.
            if (n == 0 || IsBadValue(n)) {
                ++skips;
                continue;
            }
            // Example: when quadripole 3 is skipped, quadripole 4 is written as number 3.
            WriteQuadro(q - skips, Vari.Quadro[q], n);
        }
    }
    return w.text();
}

tSeqWriteResult aElecreIIExecute(tSeqSender sender, bool deferShift)
{
    tSeqWriteResult res;
    if (!startSequenceWriter(sender))
        return res;

    SaveDialogKeep keep;
    const auto name = executeSaveDialog3("Save text sequence", ChangeFileExt(Vari.FileName, ".txt"), "TXT",
                                           "ElectreII sequence files|*.txt");
    if (!name)
        return res;

    std::string text;
    {
        // A line along y is written with x and y exchanged; the shift belongs
        // to x and so is not in the file then.
        XYExchangeScope xy(Vari.Key_XY_exch);
        text = ElectreIIText(sender, xy.exchanged() ? 0.0f : Vari.ShiftX);
    }
    textfile::writeAll(*name, text);
    res.Written = true;
    res.FileName = *name;
    views().setModified(false);
    // The shift is committed only after writeAll returns, so a throw leaves the data set
    // unshifted.
    if (!deferShift)
        res.ShiftApplied = commitShift();
    return res;
}
