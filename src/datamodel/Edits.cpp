#include "datamodel/Edits.h"

#include "datamodel/BadReadings.h"
#include "datamodel/Derive.h"

bool QuadrosCoverReadings() { return false; }
tExchangeMenu ExchangeMenuState(bool) { return {}; }
void ExchangeAB() {}
void ExchangeMN() {}
std::vector<long> RemoveByParity(bool, bool) { return {}; }
long NewNumb1(long, long) { return 0; }
long GetNewNumb1(long, long) { return 0; }
std::optional<std::string> FoldedCablesRefusal() { return std::string(); }
bool FoldedCablesRenumber() { return false; }
tEditUndo::tEditUndo() = default;
tEditUndo::~tEditUndo() = default;
void tEditUndo::restore() {}
tAmn2mnBStep Amn2mnBStepFor() { return tAmn2mnBStep::NotAmn; }
float MirrorX(float x) { return x; }
bool Amn2mnBSequence() { return false; }
void Amn2mnBReadings() {}
bool AmnToMnb() { return false; }
long RemoveDoubledPoints() { return 0; }
tExtractPass ExtractDuplicationPass() { return {}; }

std::vector<long> DeleteLine(long nLine, bool KeyDelete)
{
    std::vector<long> changed;
    if (Vari.Status < 2)
        return changed;
    for (long i = 1; i <= Vari.Ndata; ++i) {
        tData1 &d = Vari.Data[i];
        if (d.nABi != nLine)
            continue;
        const bool bad = IsBadValue(i);
        if (KeyDelete ? bad : (!bad || !(Vari.Status == 2 ? d.er < 253 : toggleDelete(d.er) <= 100)))
            continue;
        d.er = toggleDelete(d.er);
        changed.push_back(i);
    }
    return changed;
}

tLineCounter LastLinesChanging(long, long) { return {}; }
tLineCounter FirstLinesChanging(long, long, long) { return {}; }
tExtractScope::tExtractScope(long) {}
tExtractScope::~tExtractScope() {}
