#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace arena {

/// Where the game's asset tree was found, and every folder looked at on the way.
struct AssetSearch {
    /// The asset folder; empty when none of the tried folders holds one.
    std::filesystem::path root;
    /// The folders looked at, in order.
    std::vector<std::filesystem::path> tried;
};

/// Whether `folder` holds an asset tree (its scene list "scenes/BuildSettings.json").
bool HoldsAssets(const std::filesystem::path& folder);

/// Finds the asset tree. `explicitRoot` (--assets) is the only folder tried when given.
/// Otherwise, beside the executable in `executableFolder`: the install tree's
/// "../share/stackarena/assets", then "assets" (the build tree links the source assets there);
/// last, the source tree's folder compiled into the build, but only while the executable runs
/// from inside its own build tree, so an installed copy never reads a developer's checkout.
AssetSearch LocateAssets(const std::optional<std::filesystem::path>& explicitRoot,
                         const std::filesystem::path& executableFolder);

/// "no game assets found; tried A, B (use --assets DIR)" for a failed search.
std::string DescribeFailedSearch(const AssetSearch& search);

}  // namespace arena
