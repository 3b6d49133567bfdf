#include "datamodel/Corrections.h"

tCorrectionResult RemoteElectrodeCorrection(bool) { return {}; }
std::optional<double> DialogNumber(const std::string &) { return std::nullopt; }
tInfinityOk InfinityOk(const std::string &, const std::string &) { return tInfinityOk::Close; }
std::string InfinityQuestion(tInfinityOk) { return {}; }
std::string ReadInfinityPoint(tInfinityPoints &, int, const std::vector<std::string> &) { return {}; }
std::pair<std::optional<std::string>, std::optional<std::string>> ClipboardXY(const std::string &) { return {}; }
tMapToProfile CalculateRelative(const tInfinityPoints &) { return {}; }
std::vector<std::pair<double, double>> RemoteEffectCurve(double, double) { return {}; }
std::string ShowButtonCaption() { return {}; }
long BoreholeCorrection() { return 0; }
long BoreholeSideCorrection(bool) { return 0; }
