// The layers of the game's folders point one way: platform, then gfx, then pieces and ui side by side,
// then game and screens side by side, then app. A file may include its own folder and the layers below
// it, never a layer above or its sibling; only platform/ talks to SDL, Xlib, emscripten, libjpeg and
// libpng. Within the layers no two files lean on each other in a loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, int> kLayer = {
    {"platform", 0}, {"gfx", 1}, {"pieces", 2}, {"ui", 2}, {"game", 3}, {"screens", 3}, {"app", 4},
};

bool allowed(const std::string& from, const std::string& to) {
    const auto f = kLayer.find(from), t = kLayer.find(to);
    if (f == kLayer.end() || t == kLayer.end()) return true;
    return from == to || t->second < f->second;
}

bool isLibraryHeader(const std::string& header) {
    return header.rfind("SDL", 0) == 0 || header.rfind("X11/", 0) == 0 || header.rfind("emscripten", 0) == 0 ||
           header == "jpeglib.h" || header == "jerror.h" || header == "png.h" || header == "pngconf.h";
}

// A source file and its header are one unit ("platform/png_decoder"): what the header declares, the
// source defines, so a unit that includes another's header calls into it.
using UnitGraph = std::map<std::string, std::set<std::string>>;

std::string unitOf(const std::string& path) { return path.substr(0, path.rfind('.')); }

// One loop of units that lead back to where they started ("a -> b -> a"), or empty when there is none.
std::string findLoop(const UnitGraph& graph) {
    std::map<std::string, int> mark;  // 1 on the current path, 2 done
    std::vector<std::string> path;
    std::string loop;
    const std::function<bool(const std::string&)> visit = [&](const std::string& unit) {
        mark[unit] = 1;
        path.push_back(unit);
        const auto found = graph.find(unit);
        if (found != graph.end()) {
            for (const std::string& next : found->second) {
                if (mark[next] == 1) {
                    for (auto at = std::find(path.begin(), path.end(), next); at != path.end(); ++at) loop += *at + " -> ";
                    loop += next;
                    return true;
                }
                if (mark[next] == 0 && visit(next)) return true;
            }
        }
        path.pop_back();
        mark[unit] = 2;
        return false;
    };
    for (const auto& [unit, targets] : graph)
        if (mark[unit] == 0 && visit(unit)) return loop;
    return "";
}

struct Include {
    std::string file;  // relative to the source folder: "platform/png_decoder.cpp"
    int line;
    std::string header;
    bool quoted;
};

std::vector<Include> everyInclude(size_t& files) {
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    const fs::path root(TAVORINEX_SOURCE_DIR);
    std::vector<Include> includes;
    files = 0;
    for (const auto& [folder, layer] : kLayer) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (std::regex_search(line, m, include))
                    includes.push_back({fs::relative(entry.path(), root).generic_string(), n, m[2], m[1] == "\""});
            }
        }
    }
    return includes;
}

TEST(Architecture, IncludesFollowTheLayers) {
    size_t files = 0;
    const std::vector<Include> includes = everyInclude(files);
    EXPECT_GT(files, 50u);
    for (const Include& i : includes) {
        const std::string folder = i.file.substr(0, i.file.find('/'));
        const std::string where = i.file + ":" + std::to_string(i.line);
        if (i.quoted) {
            const std::string to = i.header.substr(0, i.header.find('/'));
            if (!allowed(folder, to)) ADD_FAILURE() << where << " includes " << i.header;
        } else if (folder != "platform" && isLibraryHeader(i.header)) {
            ADD_FAILURE() << where << " includes the library header " << i.header;
        }
    }
}

TEST(Architecture, NoTwoFilesLeanOnEachOtherInALoop) {
    size_t files = 0;
    UnitGraph graph;
    for (const Include& i : everyInclude(files)) {
        if (!i.quoted || unitOf(i.file) == unitOf(i.header)) continue;
        graph[unitOf(i.file)].insert(unitOf(i.header));
    }
    EXPECT_EQ(findLoop(graph), "");
}

TEST(Architecture, TheLoopSearchFindsLoops) {
    struct Case {
        const char* name;
        UnitGraph graph;
        const char* loop;
    };
    const Case cases[] = {
        {"none", {{"a", {"b", "c"}}, {"b", {"c"}}, {"c", {}}}, ""},
        {"two", {{"a", {"b"}}, {"b", {"a"}}}, "a -> b -> a"},
        {"three, entered from outside", {{"a", {"b"}}, {"b", {"c"}}, {"c", {"d"}}, {"d", {"b"}}}, "b -> c -> d -> b"},
        {"a diamond is no loop", {{"a", {"b", "c"}}, {"b", {"d"}}, {"c", {"d"}}}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(findLoop(c.graph), c.loop) << c.name;
    EXPECT_EQ(unitOf("platform/png_decoder.cpp"), unitOf("platform/png_decoder.h"));
}

TEST(Architecture, TheRuleCatchesWhatItShould) {
    struct Case {
        const char* from;
        const char* to;
        bool ok;
    };
    const Case cases[] = {{"app", "game", true},       {"game", "gfx", true},       {"screens", "pieces", true},
                          {"game", "app", false},      {"game", "screens", false},  {"screens", "game", false},
                          {"gfx", "pieces", false},    {"platform", "gfx", false},  {"pieces", "pieces", true},
                          {"screens", "ui", true},     {"game", "ui", true},        {"ui", "pieces", false},
                          {"ui", "screens", false}};
    for (const Case& c : cases) EXPECT_EQ(allowed(c.from, c.to), c.ok) << c.from << " -> " << c.to;
    EXPECT_TRUE(isLibraryHeader("SDL.h"));
    EXPECT_TRUE(isLibraryHeader("png.h"));
    EXPECT_TRUE(isLibraryHeader("X11/Xlib.h"));
    EXPECT_FALSE(isLibraryHeader("cstdint"));
}

}  // namespace
