#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/nav/NavMeshData.h"
#include "engine/nav/detail/NavGeometry.h"

namespace engine::detail {

/// A background rebuild: the worker fills `output` and sets `computed`; the main thread then
/// joins it, puts the output into `target` and sets `done`.
struct NavUpdateJob {
    std::weak_ptr<NavMeshData> target;
    NavMeshBuildSettings settings;
    Bounds box;
    NavBuildOutput output;
    std::atomic<bool> computed{false};
    bool done = false;
    std::thread worker;

    ~NavUpdateJob() {
        if (worker.joinable()) worker.join();
    }
};

}  // namespace engine::detail
