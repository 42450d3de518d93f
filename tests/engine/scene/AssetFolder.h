#pragma once

#include "support/TempDir.h"

namespace engine::test {

/// A temporary asset folder (removed at the end) with the project's layer names, to point an
/// Engine at through EngineOptions::assetsRoot.
class AssetFolder : public testsupport::TempDir {
public:
    AssetFolder() {
        Write("ProjectSettings/TagsAndLayers.json",
              R"({"tags": ["Untagged", "Player"], "layers": {"0": "Default", "8": "Character", "9": "Ground"}})");
    }
};

}  // namespace engine::test
