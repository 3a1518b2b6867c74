// The readers take files by name, so every input is written to a file of this process first. The files
// live in a folder of their own under $TMPDIR (or /tmp), removed when the process ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

inline std::string& fuzzFolderPath() {
    static std::string path;
    return path;
}

inline void removeFuzzFolder() {
    std::error_code ignored;
    if (!fuzzFolderPath().empty()) std::filesystem::remove_all(fuzzFolderPath(), ignored);
}

inline std::string fuzzFolder() {
    if (fuzzFolderPath().empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tavorinex_fuzz_XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("tavorinex fuzz: cannot make a temporary folder");
            std::abort();
        }
        fuzzFolderPath() = pattern + "/";
        std::atexit(removeFuzzFolder);
    }
    return fuzzFolderPath();
}

inline std::string writeFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = fuzzFolder() + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return path;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}
