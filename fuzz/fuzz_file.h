// The readers take files by name, so every input is written to a file of this process first.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

inline std::string fuzzFolder() {
    static const std::string folder = "/tmp/tavorinex_fuzz_" + std::to_string(::getpid()) + "/";
    static const int made = ::mkdir(folder.c_str(), 0700);
    (void)made;
    return folder;
}

inline std::string writeFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = fuzzFolder() + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return path;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}
