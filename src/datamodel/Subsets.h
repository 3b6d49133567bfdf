#pragma once
// The subsets as the windows name and show them.
//
// The main window, the array view, the table and the writers all take the
// readings of a list item and the short name of a subset from these two.

#include <string>

// The readings shown for the main window's list index k (item k is subset
// k + 1): with two or more subsets and 0 <= k < nFiles, the readings of
// subset k + 1 (`subset` true); otherwise all readings 1..Ndata. The range is
// kept within 1..Ndata (first > last: nothing to show).
struct tSubsetRange
{
    long first = 1, last = 0;
    bool subset = false;
};
tSubsetRange SubsetRange(long k);

// Short name of subset n (list item n, 1-based): the file name of the item
// up to its first "." (the folder that a load puts behind the name, after
// " - ", is not searched), or, when the file name has none, the item up to
// its first blank; when that is empty, the first 8 characters of the item.
// Empty for an n without an item.
std::string GetName(long n);
