#include "views/PseudoSection.h"

#include <algorithm>
#include <cmath>

tPseudoSection::tPseudoSection() : ProfSect(newProf()), ProfS_Raw(newProf()) {}

namespace {

// Pixels beyond +-3000 are clamped; a position with no place (the logarithm
// of a spacing of 0 or below) goes to the far end.
int clampedRound(double v)
{
    if (std::isnan(v))
        v = 3000;
    return static_cast<int>(std::lround(std::clamp(v, -3000.0, 3000.0)));
}

} // namespace

int tPseudoSection::GetXcoord(float x) const
{
    return clampedRound((static_cast<double>(x) - X0) * ScaleX + Area.Left);
}

int tPseudoSection::Getycoord(float y) const
{
    const double f = KeyLog ? std::log(static_cast<double>(MaxY) / y) : static_cast<double>(MaxY) - y;
    return clampedRound(f * ScaleY + Area.Top);
}

float tPseudoSection::XtoPK(int X) const
{
    return static_cast<float>((X - Area.Left) / static_cast<double>(ScaleX) + X0);
}

float tPseudoSection::Ln(float r)
{
    return r <= 1e-6f ? -1e10f : std::log(r);
}
