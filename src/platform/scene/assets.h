#pragma once
// Data assets loaded by name from content/assets: {"type": "...", "name": "...", "fields": {...}}.
// A loaded asset stays alive for the whole process.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/class_registry.h"

namespace furrow {

class EngineCore;

class Assets {
public:
    explicit Assets(EngineCore& engine) : engine_(engine) {}

    // The asset of that name and type, or nullptr when none exists or it is of another type.
    template <class T>
    T* load(const std::string& name) {
        return dynamic_cast<T*>(loadAny(name));
    }
    Asset* loadAny(const std::string& name);

    // What the game reads as asset files: every entry of content/assets whose name ends
    // in .json, in name order (a folder so named too: reading it is an error).
    std::vector<std::filesystem::path> files() const;

    // Validates one asset file without keeping it; returns its errors.
    std::vector<std::string> check(const std::filesystem::path& file) const;

private:
    std::unique_ptr<Asset> read(const std::filesystem::path& file, const std::string& wantedName,
                                std::vector<std::string>& errors) const;
    std::unique_ptr<Asset> readFile(const std::filesystem::path& file, const std::string& wantedName,
                                    std::vector<std::string>& errors) const;

    EngineCore& engine_;
    std::map<std::string, std::unique_ptr<Asset>> loaded_;
};

}  // namespace furrow
