// The layers of the game's folders point one way: platform, then gfx, then pieces and ui side by side,
// then game and screens side by side, then app. A file may include its own folder and the layers below
// it, never a layer above or its sibling; only platform/ talks to SDL, Xlib, emscripten, libjpeg and
// libpng.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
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

TEST(Architecture, IncludesFollowTheLayers) {
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> faults;
    size_t files = 0;
    for (const auto& [folder, layer] : kLayer) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(TAVORINEX_SOURCE_DIR) / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string header = m[2];
                const std::string where = folder + "/" + fs::relative(entry.path(), fs::path(TAVORINEX_SOURCE_DIR) / folder).string() + ":" + std::to_string(n);
                if (m[1] == "\"") {
                    const std::string to = header.substr(0, header.find('/'));
                    if (!allowed(folder, to)) faults.push_back(where + " includes " + header);
                } else if (folder != "platform" && isLibraryHeader(header)) {
                    faults.push_back(where + " includes the library header " + header);
                }
            }
        }
    }
    EXPECT_GT(files, 50u);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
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
