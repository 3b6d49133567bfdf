#include "datamodel/Subsets.h"

#include <algorithm>

#include "datamodel/Vari.h"

tSubsetRange SubsetRange(long k)
{
    tSubsetRange r;
    if (Vari.nFiles >= 2 && k >= 0 && k < Vari.nFiles) {
        r.first = Vari.DataList[k + 1].nData1;
        r.last = Vari.DataList[k + 1].NdataLst;
        r.subset = true;
    } else {
        r.first = 1;
        r.last = Vari.Ndata;
    }
    r.first = std::max(r.first, 1L);
    r.last = std::min(r.last, static_cast<long>(Vari.Ndata));
    return r;
}

namespace {

// The file-name part of a list item: a load writes "name - folder\" (the
// folder with its trailing separator); other items are all name.
std::string fileNamePart(const std::string &item)
{
    const std::size_t p = item.rfind(" - ");
    if (p == std::string::npos || p + 3 >= item.size())
        return item;
    const char last = item.back();
    return last == '\\' || last == '/' ? item.substr(0, p) : item;
}

} // namespace

std::string GetName(long n)
{
    const auto &items = Vari.FileList;
    if (n < 1 || n > static_cast<long>(items.size()))
        return {};
    const std::string &t = items[static_cast<std::size_t>(n - 1)];
    std::size_t p = fileNamePart(t).find('.');
    if (p == std::string::npos)
        p = t.find(' ');
    if (p == std::string::npos || p == 0)
        return t.substr(0, 8);
    return t.substr(0, p);
}
