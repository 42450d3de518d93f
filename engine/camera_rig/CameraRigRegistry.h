#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class CameraBrain;
class VirtualCamera;

/// Engine-private: the enabled virtual cameras and brains of one engine, and the frame hook
/// that updates the brains after every LateUpdate.
struct CameraRigRegistry {
    std::vector<VirtualCamera*> cameras;  // enabled ones, in enable order
    std::vector<CameraBrain*> brains;     // enabled ones, in enable order
    uint64_t nextActivation = 0;

    /// The running engine's registry, created (with its hook) on first use.
    static CameraRigRegistry& Get();
    /// The running engine's registry if it exists, else null.
    static CameraRigRegistry* Find();
};

}  // namespace engine
