/*
 * Keeps the state behind asset loading: the current asset folder, the default folder and the cache
 * of loaded assets, each a static inside an accessor function. Resources::Load asks the cache
 * first, then Find for a file under the current folder, then the asset type's LoadFile. Changing
 * the current folder empties the cache, because the cache keys hold only type and resource path
 * and would otherwise answer with assets of the old folder.
 */
#include "engine/resources/Resources.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {
std::filesystem::path& RootPath() {
    static std::filesystem::path root = STACKARENA_ASSETS_DIR;
    return root;
}
std::filesystem::path& DefaultRootPath() {
    static std::filesystem::path root = STACKARENA_ASSETS_DIR;
    return root;
}
}  // namespace

std::string Asset::name() const {
    auto slash = resourcePath_.find_last_of('/');
    return slash == std::string::npos ? resourcePath_ : resourcePath_.substr(slash + 1);
}

std::string ReadFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SerializationError(file.string() + ": cannot be opened");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::shared_ptr<TextAsset> TextAsset::LoadFile(const std::filesystem::path& file) {
    auto asset = std::make_shared<TextAsset>();
    asset->text = ReadFileText(file);
    return asset;
}

void Resources::SetRoot(const std::filesystem::path& root) {
    RootPath() = root;
    ClearCache();
}

const std::filesystem::path& Resources::root() { return RootPath(); }

void Resources::SetDefaultRoot(const std::filesystem::path& root) {
    DefaultRootPath() = root.empty() ? std::filesystem::path(STACKARENA_ASSETS_DIR) : root;
}

const std::filesystem::path& Resources::defaultRoot() { return DefaultRootPath(); }

void Resources::ClearCache() { cache().clear(); }

std::unordered_map<std::string, std::shared_ptr<Asset>>& Resources::cache() {
    static std::unordered_map<std::string, std::shared_ptr<Asset>> c;
    return c;
}

std::filesystem::path Resources::Find(const std::string& path, const std::vector<std::string>& extensions) {
    // resource paths stay inside the asset folder
    if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') return {};
    // The order of the extensions decides when several files share a path: the first regular file
    // wins. With the error code form a failed query counts as absent instead of throwing.
    for (const auto& ext : extensions) {
        std::filesystem::path file = RootPath() / (path + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

}  // namespace engine
