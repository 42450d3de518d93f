#pragma once

#include <memory>

namespace engine {

namespace detail {
struct NavUpdateJob;
}

/// A background update of mesh data (NavMeshBuilder::UpdateNavMeshDataAsync). The mesh is
/// computed on a worker thread and put into the data on the main thread at the start of a later
/// frame; isDone turns true at that moment. A default operation is done.
class NavMeshUpdateOperation {
public:
    NavMeshUpdateOperation() = default;
    explicit NavMeshUpdateOperation(std::shared_ptr<detail::NavUpdateJob> job) : job_(std::move(job)) {}
    bool isDone() const;

private:
    std::shared_ptr<detail::NavUpdateJob> job_;
};

}  // namespace engine
