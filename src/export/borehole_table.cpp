/*
 * Builds the borehole table once in tableText, which both the text getter and the save call.
 * SaveBoreholeTable writes that text in one piece and returns the line count that tableText leaves
 * in its out parameter. placement names each reading's electrode layout for the caption column.
 */
#include "export/borehole_table.h"

#include <charconv>
#include <cmath>

#include "datamodel/BadReadings.h"
#include "datamodel/NumberFormat.h"
#include "datamodel/Vari.h"
#include "platform/TextFile.h"

namespace {

// Fixed decimals (FixedDecimals); a value that is not finite is written 0.
std::string fixed(double x, int decimals) { return FixedDecimals(std::isfinite(x) ? x : 0, decimals); }

// A y of exactly 0 counts as surface: a present electrode must have y strictly above 0.
bool inBorehole(float x, float y) { return !isAbsent(x) && y > 0; }

std::string placement(const tData1 &r)
{
    const bool three = r.nElectrodes == 3;
    int in = 0, all = 0;
    auto count = [&](float x, float y) {
        if (isAbsent(x))
            return;
        ++all;
        if (inBorehole(x, y))
            ++in;
    };
    count(r.xA, r.ya);
    if (!three)
        count(r.xB, r.yb);
    count(r.xM, r.ym);
    count(r.xN, r.yn);
    // With A and M at y 5, B absent and N at y 0, all is 3 and in is 2, giving "Mixed"; a reading
    // with every electrode absent gives "Surface".
    if (in == 0)
        return "Surface";
    if (in == all)
        return "Borehole";
    return "Mixed";
}

} // namespace

namespace {
std::string tableText(long &number)
{
    const tVariState &v = Vari;
    const bool ip = v.KeyIP != 0;
    TextWriter w;
    // Only reading 1 picks the header; each line still writes the columns of its own electrode
    // count.
    const bool threeHeader = v.Ndata >= 1 && v.Data[1].nElectrodes == 3;
    std::string head = threeHeader ? "nEl\txA\tyA\txM\tyM\txN\tyN\tR" : "nEl\txA\tyA\txB\tyB\txM\tyM\txN\tyN\tR";
    if (ip)
        head += "\tIP";
    head += "\tcaption\tRok\tKarray\tQ\tN";
    w.line(head);
    number = 0;
    for (long n = 1; n <= v.Ndata; ++n) {
        const tData1 &r = v.Data[n];
        if (IsBadValue(n))
            continue;
        const bool three = r.nElectrodes == 3;
        std::string line = three ? "3" : "4";
        auto add = [&line](const std::string &f) {
            line += '\t';
            line += f;
        };
        add(fixed(r.xA, 2));
        add(fixed(r.ya, 2));
        if (!three) {
            add(fixed(r.xB, 2));
            add(fixed(r.yb, 2));
        }
        add(fixed(r.xM, 2));
        add(fixed(r.ym, 2));
        add(fixed(r.xN, 2));
        add(fixed(r.yn, 2));
        const double k = r.KarrayBorehole;
        // R is Rho_A over the borehole factor: Rho_A 120 with KarrayBorehole 60 writes
        // 2.0000000000, and a factor of 0 writes 0.
        add(fixed(k != 0 ? static_cast<double>(r.Rho_A) / k : 0.0, 10));
        if (ip)
            add(fixed(r.Eta_A, 3));
        add(placement(r));
        add(fixed(r.Rho_A, 3));
        add(fixed(k, 2));
        add(fixed(r.er_real, 1));
        // Skipped readings never reach this, so N runs 1, 2, 3 without gaps and ends equal to the
        // number of lines written.
        add(std::to_string(++number));
        w.line(line);
    }
    return w.text();
}
} // namespace

std::string BoreholeTableText()
{
    long number = 0;
    return tableText(number);
}

long SaveBoreholeTable(const std::string &fileName)
{
    long number = 0;
    textfile::writeAll(fileName, tableText(number));
    return number;
}

std::string BoreholeTableName(const std::string &openName)
{
    std::string dir, name, ext;
    FSplit(openName, dir, name, ext);
    return dir + name + "_bore.dat";
}
