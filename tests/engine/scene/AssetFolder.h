#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace engine::test {

/// A temporary asset folder (removed at the end) with the project's layer names, to point an
/// Engine at through EngineOptions::assetsRoot.
class AssetFolder {
public:
    AssetFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "stackarena-assets-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        Write(
            "ProjectSettings/TagsAndLayers.json",
            R"({"tags": ["Untagged", "Player"], "layers": {"0": "Default", "8": "Character", "9": "Ground"}})");
    }
    ~AssetFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    /// Writes `text` to the file at `relative` (folders are created).
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << text;
        if (!out) throw std::runtime_error("cannot write " + file.string());
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace engine::test
