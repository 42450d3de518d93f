#pragma once

namespace engine {

/// Names mesh data added to the NavMesh system; the default one is invalid.
struct NavMeshDataInstance {
    int id = 0;
    /// Whether it names data that is live in the running engine's navigation system.
    bool valid() const;
    bool operator==(const NavMeshDataInstance&) const = default;
};

}  // namespace engine
