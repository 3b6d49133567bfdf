/*
 * Writes the Geosoft file in aGeoSoftExecute. After the GeosoftPossible check it takes the
 * smallest dipole, cuts the readings into blocks (one per subset, or one for all), and writes each
 * block's header and column lines followed by its data lines. Header, column and data lines all
 * read the same Vari flags (KeyIP, nIPtimes, KeySP), so their IP and SP fields line up. Merged
 * readings exist only inside MergedDataScope; the file is saved after that scope closes, and the x
 * shift is applied last.
 */
#include "export/geosoft.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "datamodel/BadReadings.h"
#include "datamodel/Derive.h"
#include "datamodel/Edits.h"
#include "datamodel/IPwindows.h"
#include "datamodel/NumberFormat.h"
#include "export/res2dinv.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"

namespace {

// Geosoft array kind by array code 1..10: 1 PLPL, 2 PLDP, 3 DPDP.
constexpr int Keys[11] = {3, 1, 3, 3, 2, 2, 3, 3, 3, 3, 3};

std::string R(float x) { return RealToFileStr(x, 2); }

// Codes outside 1..10 become DPDP; code 4 gives Keys[4] = 2, which is PLDP.
int kindOf(long code) { return code >= 1 && code <= 10 ? Keys[code] : 3; }

const char *nameOf(int kind) { return kind == 1 ? "PLPL" : kind == 2 ? "PLDP" : "DPDP"; }

struct Block
{
    long first, last;
    int kind;
};

// Window j of the IP parameters window's chosen preset, as an integer.
long presetWindow(long j)
{
    // Windows up to nWindowsSyscal come from the preset table chosen by IPOptions' time and type
    // indices, and later ones from IPwindow; the fraction is cut toward zero.
    const float v = j <= nWindowsSyscal ? AllWindow[IPOptions.TimeIndex][IPOptions.TypeIndex][j] : IPwindow[j];
    return static_cast<long>(std::trunc(v));
}

std::string WriteLineGS(long k, int kind, float dipole)
{
    // Block 1 takes the line name Vari.GSline, and later blocks take their index less one: block 3
    // is named "2".
    std::string s = "LINE:" + (k == 1 ? Vari.GSline : std::to_string(k - 1)) + " ARRAY:" + nameOf(kind) +
                    " DIPOLE:" + R(dipole) + " UNITS:M";
    if (kind <= 2)
        s += " T2X:-99999 T2Y:-99999";
    if (kind == 1)
        s += " R1Y:* R2Y:*";
    if (Vari.KeyIP && Vari.nIPtimes > 0) {
        s += " T=";
        // Lists nIPtimes + 1 values, one more than the IP columns that columnLine writes.
        for (long j = 0; j <= Vari.nIPtimes; ++j)
            s += (j ? "," : "") + std::to_string(presetWindow(j));
    } else if (Vari.KeyIP) {
        s += " T=500,100";
    }
    return s;
}

std::string columnLine()
{
    std::string s = "T1X T2X R1X R2X Vp I";
    if (Vari.KeySP)
        s += " SP";
    if (Vari.KeyIP && Vari.nIPtimes > 0) {
        for (long j = 0; j < Vari.nIPtimes; ++j)
            s += " IP" + std::to_string(j);
    } else if (Vari.KeyIP) {
        s += " IP0";
    }
    return s;
}

std::string dataLine(const tData1 &r, int kind)
{
    const float sh = Vari.ShiftX;
    auto X = [sh](float x) { return R(x + sh); };
    std::string s;
    // A "*" stands where the array has no electrode: B and N for PLPL, B for PLDP.
    if (kind == 1)
        s = X(r.xA) + " * " + X(r.xM) + " * ";
    else if (kind == 2)
        s = X(r.xA) + " * " + X(r.xM) + " " + X(r.xN) + " ";
    else
        s = X(r.xA) + " " + X(r.xB) + " " + X(r.xM) + " " + X(r.xN) + " ";
    // Idata over 1000 gives the file's amperes, so 250 becomes 0.25.
    s += R(r.Vdata) + " " + R(r.Idata / 1000);
    if (Vari.KeySP) {
        // The file's self-potential is taken with the opposite sign when
        // M lies left of N (as the reader turns it back).
        const float sp = kind != 1 && r.xM < r.xN ? -r.SPdata : r.SPdata;
        s += " " + R(sp);
    }
    if (Vari.KeyIP && Vari.nIPtimes > 0) {
        for (long j = 1; j <= Vari.nIPtimes; ++j)
            s += " " + R(r.IPtime[j]);
    } else if (Vari.KeyIP) {
        s += " " + R(r.Eta_A);
    }
    return s;
}

} // namespace

std::string GeosoftArrayName(long code) { return nameOf(kindOf(code)); }

std::string GeosoftSuggestedName(const std::string &openName)
{
    std::string dir, name, ext;
    FSplit(openName, dir, name, ext);
    // The "gs" test ignores case: "GSline" keeps its name, while "line" becomes "gsline".
    const bool gs = name.size() >= 2 && std::tolower(static_cast<unsigned char>(name[0])) == 'g' &&
                    std::tolower(static_cast<unsigned char>(name[1])) == 's';
    return dir + (gs ? "" : "gs") + name + ".dat";
}

// Only the whole-number part counts, so a Status of 3.7 also allows the export.
bool GeosoftPossible() { return Vari.Ndata >= 1 && static_cast<int>(std::trunc(Vari.Status)) == 3; }

tGeosoftResult aGeoSoftExecute(const std::string &fileName, const tGeosoftInput &in)
{
    tGeosoftResult res;
    res.Comment1 = in.Comment1;
    if (!GeosoftPossible())
        return res;
    // The smallest dipole of all readings, before the merge.
    float dipole = 0;
    // Bad readings take part too, since no IsBadValue check is made here.
    for (long n = 1; n <= Vari.Ndata; ++n)
        if (n == 1 || Vari.Data[n].MN_i < dipole)
            dipole = Vari.Data[n].MN_i;
    // The filled-in comment goes back in res.Comment1 for the comment box.
    if (res.Comment1.empty())
        res.Comment1 = fileNameText(in.OpenName);

    std::vector<Block> blocks;
    if (Vari.nFiles < 1)
        blocks.push_back({1, Vari.Ndata, kindOf(Vari.KeyArray)});
    for (long k = 1; k <= Vari.nFiles; ++k)
        blocks.push_back({Vari.DataList[k].nData1, std::min<long>(Vari.DataList[k].NdataLst, Vari.Ndata),
                          kindOf(Vari.DataList[k].KeyArray1)});
    // When every block has one kind, only the first block gets header and column lines, and the
    // later subsets continue under it.
    const bool oneName =
        std::all_of(blocks.begin(), blocks.end(), [&](const Block &b) { return b.kind == blocks.front().kind; });

    TextWriter w;
    w.line(res.Comment1);
    {
        // The braces end the merge scope before the file is saved and the shift applied.
        MergedDataScope merged;
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            if (b == 0 || !oneName) {
                w.line(WriteLineGS(static_cast<long>(b) + 1, blocks[b].kind, dipole));
                w.line(columnLine());
                ++res.nBlocks;
            }
            for (long n = blocks[b].first; n <= blocks[b].last; ++n) {
                if (IsBadValue(Vari.Data[n]))
                    continue;
                w.line(dataLine(Vari.Data[n], blocks[b].kind));
                ++res.nData;
            }
        }
    }
    w.save(fileName);
    // Written and the shift are set only after save returns.
    res.Written = true;
    res.Shifted = Res2dApplyShift();
    return res;
}
