#pragma once
// One temporary folder per fuzzing process, made on first use and removed at exit.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace furrow::fuzz {

inline std::filesystem::path makeFuzzFolder(const char* prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "%s: cannot make a temporary folder\n", prefix);
        std::abort();
    }
    static std::string keep;
    keep = pattern;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(keep, ec);
    });
    return pattern;
}

}  // namespace furrow::fuzz
