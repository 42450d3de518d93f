#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Something loaded from the asset folder by resource path. Loaded assets are shared and cached.
class Asset {
public:
    virtual ~Asset() = default;
    /// The path it was loaded by, relative to the asset folder and without extension.
    const std::string& resourcePath() const { return resourcePath_; }
    /// The last element of the resource path.
    std::string name() const;
    const std::filesystem::path& file() const { return file_; }

private:
    friend class Resources;
    std::string resourcePath_;
    std::filesystem::path file_;
};

/// A plain text file (".txt", ".csv", ".json", ".bytes").
class TextAsset : public Asset {
public:
    std::string text;

    static std::vector<std::string> Extensions() { return {".txt", ".csv", ".json", ".bytes"}; }
    static std::shared_ptr<TextAsset> LoadFile(const std::filesystem::path& file);
};

/// Reads a whole file; throws SerializationError naming it when it cannot be read.
std::string ReadFileText(const std::filesystem::path& file);

}  // namespace engine
