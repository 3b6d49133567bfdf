// The folders of src/ and app/ keep to the layer table beside this file
// (layers.txt): every #include is read and held to it, and a break is named
// with its file, line and include; the architecture map shows the same
// table.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The table: its rows from the lowest up, and each folder's row.
struct tLayerTable
{
    std::vector<std::vector<std::string>> rows;
    std::map<std::string, std::size_t> rowOf;
};

tLayerTable parseLayerTable(const std::string &text)
{
    std::vector<std::vector<std::string>> topDown;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string w; words >> w;)
            row.push_back(w);
        if (!row.empty())
            topDown.push_back(row);
    }
    tLayerTable t;
    t.rows.assign(topDown.rbegin(), topDown.rend());
    for (std::size_t r = 0; r < t.rows.size(); ++r)
        for (const std::string &f : t.rows[r])
            t.rowOf[f] = r;
    return t;
}

std::string readFile(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// "src/table/ui/TableForm.cpp" -> "table/ui"; "app/main.cpp" -> "app".
std::string folderOf(const std::string &rel)
{
    const fs::path p(rel);
    const fs::path dir = p.parent_path();
    auto it = dir.begin();
    if (it == dir.end())
        return {};
    if (*it == "app")
        return "app";
    fs::path inside;
    for (++it; it != dir.end(); ++it)
        inside /= *it;
    return inside.generic_string();
}

// What `folder` may include besides itself: the rows below its own.
std::string allowedBelow(const tLayerTable &t, const std::string &folder)
{
    std::string list;
    for (std::size_t r = t.rowOf.at(folder); r-- > 0;)
        for (const std::string &f : t.rows[r])
            list += (list.empty() ? "" : ", ") + f;
    return list.empty() ? folder + " may use no other folder" : folder + " may use " + list;
}

struct tLayerScan
{
    std::vector<std::string> breaks;                  // what the developer is told
    std::set<std::pair<std::string, std::string>> uses; // folder pairs that were seen
};

// Every source file under root/src and root/app, held to the table.
tLayerScan scanLayers(const fs::path &root, const tLayerTable &t)
{
    tLayerScan scan;
    std::vector<std::string> files;
    for (const char *top : {"src", "app"}) {
        if (!fs::is_directory(root / top))
            continue;
        for (const auto &e : fs::recursive_directory_iterator(root / top))
            if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
                files.push_back(fs::relative(e.path(), root).generic_string());
    }
    std::sort(files.begin(), files.end());

    std::set<std::string> folders;
    const std::regex include(R"(^\s*#\s*include\s*[<"]([^">]+)[">])");
    for (const std::string &file : files) {
        const std::string from = folderOf(file);
        folders.insert(from);
        if (!t.rowOf.count(from)) {
            scan.breaks.push_back(file + ": its folder " + from + " has no row in the layer table");
            continue;
        }
        std::istringstream lines(readFile(root / file));
        std::string line;
        for (long n = 1; std::getline(lines, line); ++n) {
            std::smatch m;
            if (!std::regex_search(line, m, include))
                continue;
            const std::string inc = m[1];
            // Includes name a path below src/ or beside the including file;
            // anything else (the standard library, Qt) is no folder of ours.
            fs::path target = root / "src" / inc;
            if (!fs::is_regular_file(target))
                target = (root / file).parent_path() / inc;
            if (!fs::is_regular_file(target))
                continue;
            const std::string rel = fs::relative(fs::weakly_canonical(target), fs::weakly_canonical(root)).generic_string();
            if (rel.rfind("src/", 0) != 0 && rel.rfind("app/", 0) != 0)
                continue;
            const std::string to = folderOf(rel);
            if (to == from || !t.rowOf.count(to))
                continue;
            scan.uses.insert({from, to});
            const std::size_t rf = t.rowOf.at(from), rt = t.rowOf.at(to);
            if (rt < rf)
                continue;
            scan.breaks.push_back(file + ":" + std::to_string(n) + ": #include \"" + inc +
                                  "\" breaks the layers: " + from + " may not use " + to + ", which stands " +
                                  (rt == rf ? "on its row" : "on a higher row") + " (" + allowedBelow(t, from) +
                                  ")");
        }
    }
    for (const auto &[folder, row] : t.rowOf)
        if (!folders.count(folder))
            scan.breaks.push_back("the layer table names " + folder + ", which holds no source file");
    return scan;
}

const fs::path kSourceRoot = TOLVANE_SOURCE_DIR;

tLayerTable projectTable() { return parseLayerTable(readFile(kSourceRoot / "tests" / "layers" / "layers.txt")); }

} // namespace

TEST(Layers, EveryIncludeOfTheProgramKeepsToTheLayerTable)
{
    const tLayerTable table = projectTable();
    ASSERT_EQ(table.rows.size(), 9u) << "tests/layers/layers.txt was not read";
    EXPECT_EQ(table.rows.front(), std::vector<std::string>{"platform"});
    EXPECT_EQ(table.rows.back(), std::vector<std::string>{"app"});

    const tLayerScan scan = scanLayers(kSourceRoot, table);
    for (const std::string &b : scan.breaks)
        ADD_FAILURE() << b;
    // The includes were read: the start-up uses the main window, the main
    // window the windows, the windows the main window's link, the readers
    // the data model.
    for (const auto &use : {std::pair<std::string, std::string>{"app", "mainwindow"}, {"mainwindow", "table/ui"},
                            {"table/ui", "ui"}, {"import", "datamodel"}, {"datamodel", "platform"}})
        EXPECT_TRUE(scan.uses.count(use)) << use.first << " -> " << use.second;
}

TEST(Layers, ABreakIsNamedWithItsFileLineAndInclude)
{
    const TempFolder root("layers_");
    auto put = [&](const std::string &rel, const std::string &text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    };
    put("src/platform/P.h", "#pragma once\n");
    put("src/datamodel/D.h", "#pragma once\n#include \"platform/P.h\"\n");
    put("src/datamodel/D.cpp", "#include \"datamodel/D.h\"\n\n#include \"export/E.h\"\n");
    put("src/export/E.h", "#pragma once\n#include <vector>\n#include \"datamodel/D.h\"\n");
    put("src/import/I.cpp", "#include \"export/E.h\"\n#include \"D.h\"\n");
    put("src/import/D.h", "#pragma once\n");
    put("src/stray/S.cpp", "#include \"platform/P.h\"\n");
    put("app/main.cpp", "#include \"export/E.h\"\n#include \"import/D.h\"\n");
    const tLayerTable table = parseLayerTable("# top first\napp\nimport export  # readers, writers\n"
                                              "gone\ndatamodel\nplatform\n");

    const tLayerScan scan = scanLayers(root, table);
    const std::vector<std::string> expected = {
        "src/datamodel/D.cpp:3: #include \"export/E.h\" breaks the layers: datamodel may not use export, "
        "which stands on a higher row (datamodel may use platform)",
        "src/import/I.cpp:1: #include \"export/E.h\" breaks the layers: import may not use export, which "
        "stands on its row (import may use gone, datamodel, platform)",
        "src/stray/S.cpp: its folder stray has no row in the layer table",
        "the layer table names gone, which holds no source file",
    };
    EXPECT_EQ(scan.breaks, expected);
    // What keeps to the table is no break: a lower row, the own folder, a
    // file beside the including one, the standard library.
    const std::set<std::pair<std::string, std::string>> uses = {
        {"app", "export"}, {"app", "import"}, {"datamodel", "export"}, {"datamodel", "platform"},
        {"export", "datamodel"}, {"import", "export"}};
    EXPECT_EQ(scan.uses, uses);
}

TEST(Layers, TheArchitectureMapShowsTheLayerTable)
{
    // The rows of docs/ARCHITECTURE.md's table ("| 9 | `app` | ..."), top
    // first, their folders in backticks in the second column.
    std::istringstream doc(readFile(kSourceRoot / "docs" / "ARCHITECTURE.md"));
    const std::regex row(R"(^\|\s*(\d+)\s*\|([^|]*)\|)");
    const std::regex folder("`([^`]+)`");
    std::vector<std::vector<std::string>> shown;
    std::vector<long> numbers;
    for (std::string line; std::getline(doc, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, row))
            continue;
        numbers.push_back(std::stol(m[1]));
        const std::string cell = m[2];
        std::vector<std::string> folders;
        for (std::sregex_iterator it(cell.begin(), cell.end(), folder), end; it != end; ++it)
            folders.push_back((*it)[1]);
        shown.push_back(folders);
    }
    const tLayerTable table = projectTable();
    const std::vector<std::vector<std::string>> topDown(table.rows.rbegin(), table.rows.rend());
    EXPECT_EQ(shown, topDown) << "docs/ARCHITECTURE.md's layer table and tests/layers/layers.txt differ";
    std::vector<long> expected;
    for (long n = static_cast<long>(topDown.size()); n >= 1; --n)
        expected.push_back(n);
    EXPECT_EQ(numbers, expected);
}

TEST(Layers, OnlyTheMainWindowsFolderIncludesTheMainWindow)
{
    // Windows and commands see the main window as MainLink (ui/MainLink.h)
    // and start-up is mainwindow/Startup.h: the main window's own header
    // stays in its folder, also for app/, which the rows alone would allow.
    std::vector<std::string> outside;
    const std::regex include(R"(^\s*#\s*include\s*"mainwindow/Main\.h")");
    for (const char *top : {"src", "app"})
        for (const auto &e : fs::recursive_directory_iterator(kSourceRoot / top)) {
            if (!e.is_regular_file())
                continue;
            const std::string rel = fs::relative(e.path(), kSourceRoot).generic_string();
            if (folderOf(rel) == "mainwindow")
                continue;
            std::istringstream lines(readFile(e.path()));
            std::string line;
            for (long n = 1; std::getline(lines, line); ++n)
                if (std::regex_search(line, include))
                    outside.push_back(rel + ":" + std::to_string(n));
        }
    EXPECT_EQ(outside, std::vector<std::string>{});
}
