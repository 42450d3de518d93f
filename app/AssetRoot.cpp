/*
 * Builds an ordered list of candidate folders and stops at the first one that contains the scene
 * list file. An explicit root replaces the whole list, so a mistyped one ends in a failed search
 * instead of a quiet fallback. Each folder is recorded before it is tested, and the failure
 * message is later worded from that record.
 */
#include "app/AssetRoot.h"

#include <algorithm>
#include <system_error>

#ifndef STACKARENA_INSTALL_ASSETS_RELATIVE
#define STACKARENA_INSTALL_ASSETS_RELATIVE "../share/stackarena/assets"
#endif

namespace arena {

namespace {

// Compares whole path components, so /a/build/bin is inside /a/build but /a/build2 is not; a
// folder counts as inside itself.
bool Inside(const std::filesystem::path& folder, const std::filesystem::path& tree) {
    std::error_code ec;
    const std::filesystem::path a = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return false;
    const std::filesystem::path b = std::filesystem::weakly_canonical(tree, ec);
    // An empty tree would contain everything, because mismatch reaches its end at once.
    if (ec || b.empty()) return false;
    auto [end, unused] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    (void)unused;
    return end == b.end();
}

}  // namespace

bool HoldsAssets(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / "scenes" / "BuildSettings.json", ec);
}

AssetSearch LocateAssets(const std::optional<std::filesystem::path>& explicitRoot,
                         const std::filesystem::path& executableFolder) {
    AssetSearch search;
    std::vector<std::filesystem::path> candidates;
    if (explicitRoot) {
        candidates.push_back(*explicitRoot);
    } else if (!executableFolder.empty()) {
        // Normalising works on the text alone: /opt/bin with the default suffix becomes
        // /opt/share/stackarena/assets.
        candidates.push_back(
            (executableFolder / STACKARENA_INSTALL_ASSETS_RELATIVE).lexically_normal());
        candidates.push_back(executableFolder / "assets");
#if defined(STACKARENA_BUILD_DIR) && defined(STACKARENA_ASSETS_DIR)
        if (Inside(executableFolder, STACKARENA_BUILD_DIR))
            candidates.push_back(STACKARENA_ASSETS_DIR);
#endif
    }
    for (const auto& candidate : candidates) {
        search.tried.push_back(candidate);
        if (HoldsAssets(candidate)) {
            search.root = candidate;
            break;
        }
    }
    return search;
}

std::string DescribeFailedSearch(const AssetSearch& search) {
    std::string text = "no game assets found (a folder with scenes/BuildSettings.json); tried ";
    if (search.tried.empty()) text += "nothing: the executable's folder is unknown";
    for (size_t i = 0; i < search.tried.size(); ++i) {
        if (i > 0) text += ", ";
        text += search.tried[i].string();
    }
    return text + " (use --assets DIR)";
}

}  // namespace arena
