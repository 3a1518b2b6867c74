// A folder of its own for files a test writes, removed with everything in it when the object goes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fixtures {

struct TempFolder {
    std::string path;

    explicit TempFolder(const std::string& kind = "test") {
        std::string pattern = "/tmp/tavorinex-" + kind + "-XXXXXX";
        const char* made = mkdtemp(pattern.data());
        path = made != nullptr ? made : "";
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

}  // namespace fixtures
