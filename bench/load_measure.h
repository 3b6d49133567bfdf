#pragma once
// What the reader benchmarks measure beside the time: the file's size (for
// MB/s), the readings held and the most memory a load took above what was
// resident before it; and the open as a user's open runs it (the program's
// load), with the grid of all readings.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <string>

#include "datamodel/Derive.h"
#include "datamodel/Grid.h"
#include "datamodel/Vari.h"
#include "import/Load.h"

namespace benchload {

// Resident memory from /proc/self/status ("VmRSS:" or "VmHWM:"), MB; 0
// where the system has no such file.
inline double statusMB(const char *key)
{
    std::FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    double kb = 0;
    const std::size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0)
            kb = std::atof(line + n);
    std::fclose(f);
    return kb / 1e3;
}

// Starts a new peak of resident memory (Linux: "5" to clear_refs).
inline void resetPeak()
{
    if (std::FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// One open of the file through the open dialog's entry, by the program's
// load (import/Load). True when the data set holds readings.
inline bool open(int index, const std::string &file)
{
    tLoadRequest request;
    request.entry = &openEntry(index);
    request.files = {file};
    return loadDataSet(request).loaded();
}

// The open, then the grid of all readings.
inline bool openAndGrid(int index, const std::string &file)
{
    if (!open(index, file))
        return false;
    tABf ab, mn;
    tPK pk;
    long nAB = 0, nVES = 0;
    CreateOrvi_prof(*Vari.ProfTMP, *Vari.ProfTmp_2, -1, -1, ab, mn, pk, nAB, nVES, true, false, 0, smResist);
    return true;
}

// The readings of the data set with their IP windows (held apart, a count
// before the values), MB.
inline double dataSetMB()
{
    std::size_t windowBytes = 0;
    for (const tData1 &r : Vari.Data)
        windowBytes += r.IPtime.held() ? sizeof(float) * static_cast<std::size_t>(r.IPtime.size() + 1) : 0;
    return static_cast<double>(Vari.Data.size() * sizeof(tData1) + windowBytes) / 1e6;
}

// The memory of the loads that follow: the data set of a load before it
// freed, the peak started anew.
struct LoadMemory
{
    double before = 0;
    LoadMemory()
    {
        Vari.reset();
        before = statusMB("VmRSS:");
        resetPeak();
    }
    // MB (file size, for MB/s with SetBytesProcessed), dataMB (the readings
    // with their IP windows), loadPeakMB and its ratio to dataMB.
    void report(benchmark::State &state, std::size_t fileBytes) const
    {
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fileBytes));
        const double dataMB = dataSetMB();
        const double peak = statusMB("VmHWM:") - before;
        state.counters["MB"] = static_cast<double>(fileBytes) / 1e6;
        state.counters["readings"] = static_cast<double>(Vari.Ndata);
        state.counters["dataMB"] = dataMB;
        state.counters["loadPeakMB"] = peak;
        state.counters["peakPerData"] = dataMB > 0 ? peak / dataMB : 0;
    }
};

} // namespace benchload
