/*
 * Builds the order in which the array animation shows the readings, the numbered file name of each
 * frame, and the question asked before frames already in a folder are replaced.
 */
#include "datamodel/Animation.h"

#include <cstdio>

#include "datamodel/Vari.h"

std::vector<long> AnimationOrder()
{
    const long n = Vari.Ndata;
    // A count of 0 or below gives an empty order.
    std::vector<long> order(static_cast<std::size_t>(n > 0 ? n : 0));
    for (long i = 1; i <= n; ++i)
        order[static_cast<std::size_t>(i - 1)] = i;
    if (Vari.nFiles <= 1 || n < 1)
        return order;
    // By sequence number, when every number 1..n is met exactly once.
    std::vector<long> byNumber(static_cast<std::size_t>(n), 0);
    for (long i = 1; i <= n; ++i) {
        const long k = Vari.Data[i].nDatai;
        // A number out of range or already met leaves the data order standing. Example: n = 3 with
        // nDatai 2, 3, 1 gives {3, 1, 2}.
        if (k < 1 || k > n || byNumber[static_cast<std::size_t>(k - 1)] != 0)
            return order;
        byNumber[static_cast<std::size_t>(k - 1)] = i;
    }
    return byNumber;
}

std::string AnimationFrameName(long i)
{
    char buf[32];
    // 7 gives 007.bmp; 1234 gives 1234.bmp.
    std::snprintf(buf, sizeof buf, "%03ld.bmp", i);
    return buf;
}

std::string AnimationReplaceText(const std::string &folder, long present, long count)
{
    // One file or several, of one frame or of a run of them.
    const std::string range = count > 1 ? "the frames " + AnimationFrameName(1) + " to " + AnimationFrameName(count)
                                        : "the frame " + AnimationFrameName(1);
    const bool one = present == 1;
    return "The folder " + folder + " already holds " +
           (one ? std::string("1 file") : std::to_string(present) + " files") + " of " + range + ".\r\nReplace " +
           (one ? "it?" : "them?");
}
