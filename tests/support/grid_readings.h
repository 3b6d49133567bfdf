#pragma once
// Readings placed at grid cells for the grid and section tests: the picket
// and spacing tables set directly, each reading at (picket p, level s), one
// subset per run of subset numbers.

#include <cstdint>
#include <utility>
#include <vector>

#include "datamodel/Derive.h"
#include "datamodel/Vari.h"

struct tGridReadings
{
    std::vector<tData1> readings;
    std::vector<int> subsetOf;

    // The start of a test: an empty data set of measured values.
    static void start()
    {
        Vari.reset();
        clearDataSet();
        Vari.Status = 5;
        Vari.MinSpacing = 1;
    }

    static void tables(const std::vector<float> &pk, const std::vector<std::pair<float, float>> &ab)
    {
        Vari.nVES = static_cast<long>(pk.size());
        for (std::size_t i = 0; i < pk.size(); ++i)
            Vari.Pk[static_cast<long>(i) + 1] = pk[i];
        Vari.nAB = static_cast<long>(ab.size());
        for (std::size_t i = 0; i < ab.size(); ++i) {
            Vari.AB[static_cast<long>(i) + 1] = ab[i].first;
            Vari.MN[static_cast<long>(i) + 1] = ab[i].second;
        }
    }

    tData1 &place(long p, long s, float rho, float eta, int subset, std::uint8_t code)
    {
        tData1 r;
        r.nPKi = static_cast<std::int32_t>(p);
        r.nABi = static_cast<std::int32_t>(s);
        r.Rho_A = rho;
        r.Eta_A = eta;
        r.KeyArr1 = code;
        readings.push_back(r);
        subsetOf.push_back(subset);
        return readings.back();
    }

    // The readings into the data set, with their subsets (at least one).
    void commit()
    {
        Vari.Data.resize(static_cast<long>(readings.size()));
        for (std::size_t i = 0; i < readings.size(); ++i)
            Vari.Data[static_cast<long>(i) + 1] = readings[i];
        Vari.Ndata = static_cast<long>(readings.size());
        Vari.nFiles = 0;
        for (std::size_t i = 0; i < readings.size(); ++i) {
            const long n = static_cast<long>(i) + 1;
            if (i == 0 || subsetOf[i] != subsetOf[i - 1]) {
                ++Vari.nFiles;
                Vari.DataList[Vari.nFiles] = tDataList{static_cast<std::int32_t>(n), 0, readings[i].KeyArr1};
            }
            Vari.DataList[Vari.nFiles].NdataLst = static_cast<std::int32_t>(n);
        }
        if (Vari.nFiles == 0)
            Vari.nFiles = 1;
    }
};
