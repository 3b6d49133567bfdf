#pragma once
// The quadripoles (A, B, M, N) of an Electre II text or a ".swi" file, and
// of the loaded sequence, for tests that compare the two.

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "datamodel/Vari.h"
#include "platform/TextFile.h"

using Quad = std::array<int, 4>;

// The lines after the second "#" heading, checking that each reads and that
// they are numbered 1, 2, ... without gaps.
inline std::vector<Quad> fileQuads(const std::string &path)
{
    std::vector<Quad> out;
    int headings = 0;
    for (const std::string &line : textfile::readLines(path)) {
        if (!line.empty() && line[0] == '#') {
            ++headings;
            continue;
        }
        if (headings < 2)
            continue;
        std::istringstream in(line);
        long number = 0;
        Quad q{};
        in >> number >> q[0] >> q[1] >> q[2] >> q[3];
        EXPECT_FALSE(in.fail()) << line;
        EXPECT_EQ(number, static_cast<long>(out.size()) + 1) << line;
        out.push_back(q);
    }
    return out;
}

// The quadripoles of the loaded sequence, in their order.
inline std::vector<Quad> loadedQuads()
{
    std::vector<Quad> out;
    for (long q = 1; q <= Vari.Config.nQuadripole; ++q) {
        const tDispositif &d = Vari.Quadro[q];
        out.push_back({d.eA, d.eB, d.eM, d.eN});
    }
    return out;
}
