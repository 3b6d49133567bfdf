#include "table/geometry_edits.h"

FArr<tXYpair, 1, nMAXXY> XY;
long Nxy = 0;

std::optional<float> Multiplier(const std::string &) { return std::nullopt; }
bool MultiplierUsable(const std::string &) { return false; }
std::string MultiplierCaption(const std::string &) { return "X x 1"; }
bool ScaleDistances(const std::string &) { return false; }
tMirrorResult MirrorProfile(bool) { return tMirrorResult::None; }
std::vector<long> DeleteElectrodes(long, long, bool) { return {}; }
void MarkLastElectrodeBroken() {}
std::string BrokenElectrodeQuestion(long) { return {}; }
bool RemoveBrokenElectrode(long) { return false; }
long PasteAltitudes(const std::string &) { return 0; }
tTopoPaste PasteTopography(const std::string &, bool) { return {}; }
float Lagrange(float, float, float, float, float, float, float) { return 0; }
float GetAltiTopo2(float) { return 0; }
std::vector<tPastePoint> AltiGraphPoints() { return {}; }
tXPaste PasteNewX(const std::string &) { return {}; }
float ChangeCoordinate(float x) { return x; }
std::string WrongXoldMessage(long) { return {}; }
tXCorrect CorrectX() { return {}; }
