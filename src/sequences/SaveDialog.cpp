/*
 * Holds the shared SaveDialog3 settings, turns its "text|pattern" filter into the chooser's form
 * and shows the chooser through prompter(). A chosen name without an extension gets the default
 * one and is stored back in SaveDialog3.FileName. The four-argument executeSaveDialog3 overwrites
 * all four settings before showing the dialog, so callers restore them with SaveDialogKeep.
 * ExtractFileExt and ChangeFileExt take the extension only from the last path component, with
 * either slash as the separator.
 */
#include "sequences/SaveDialog.h"

#include "platform/Prompter.h"

tSaveDialog SaveDialog3;

namespace {

// Position of the extension's dot in the last component, npos when none.
std::size_t extDot(const std::string &name)
{
    // A dot before the last slash belongs to a folder: "dir.v2/file" has no extension, "a/b.seq"
    // has ".seq".
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string::npos;
    return dot;
}

} // namespace

std::string chooserFilter(const std::string &filter)
{
    // Pairs "text|pattern|text|pattern" -> "text (pattern);;text (pattern)".
    std::string out;
    std::size_t pos = 0;
    // Each pass takes one text and the pattern after it: "A|*.a|B|*.b" gives "A (*.a);;B (*.b)";
    // an empty filter gives "".
    while (pos <= filter.size()) {
        std::size_t bar = filter.find('|', pos);
        if (bar == std::string::npos) {
            // A last text with no pattern is appended bare: "A|*.a|B" gives "A (*.a);;B".
            if (pos < filter.size())
                out += (out.empty() ? "" : ";;") + filter.substr(pos);
            break;
        }
        const std::string text = filter.substr(pos, bar - pos);
        std::size_t end = filter.find('|', bar + 1);
        const std::string pattern =
            filter.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1);
        if (!out.empty())
            out += ";;";
        out += text + " (" + pattern + ")";
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return out;
}

std::string ExtractFileExt(const std::string &name)
{
    const std::size_t dot = extDot(name);
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ChangeFileExt(const std::string &name, const std::string &ext)
{
    const std::size_t dot = extDot(name);
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ext;
}

std::optional<std::string> executeSaveDialog3()
{
    std::optional<std::string> f =
        prompter().chooseFile(SaveDialog3.Title, chooserFilter(SaveDialog3.Filter), true, SaveDialog3.FileName);
    // On Cancel or an empty answer, SaveDialog3.FileName keeps its old value.
    if (!f || f->empty())
        return std::nullopt;
    std::string name = *f;
    // Only a name with no extension at all is extended: with DefaultExt "org", "x" becomes "x.org"
    // and "x.txt" stays as it is.
    if (ExtractFileExt(name).empty() && !SaveDialog3.DefaultExt.empty())
        name += "." + SaveDialog3.DefaultExt;
    SaveDialog3.FileName = name;
    return name;
}

std::optional<std::string> executeSaveDialog3(const std::string &title, const std::string &fileName,
                                              const std::string &defaultExt, const std::string &filter)
{
    SaveDialog3.Title = title;
    SaveDialog3.FileName = fileName;
    SaveDialog3.DefaultExt = defaultExt;
    SaveDialog3.Filter = filter;
    return executeSaveDialog3();
}
