#pragma once
// A level list for the drawing tests: the given levels at 1..n between the
// sentinels, the rest zero.

#include <vector>

#include "views/Levels.h"

inline tLevels levels(const std::vector<float> &values)
{
    tLevels L;
    L.fill(0);
    L[0] = LevelBelow;
    int n = 0;
    for (float v : values)
        L[++n] = v;
    L[n + 1] = LevelAbove;
    return L;
}
