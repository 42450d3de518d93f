/*
 * Hands calls from any thread to the one that calls RunPending, through a locked queue that
 * posters share and so may outlive the dispatcher.
 */
#include "engine/platform/MainThreadDispatcher.h"

namespace engine {

MainThreadDispatcher::MainThreadDispatcher() : queue_(std::make_shared<Queue>()) {}

MainThreadDispatcher::~MainThreadDispatcher() {
    std::lock_guard lock(queue_->mutex);
    queue_->open = false;
    queue_->calls.clear();
}

void MainThreadDispatcher::Post(Call call) { poster()(std::move(call)); }

MainThreadDispatcher::Poster MainThreadDispatcher::poster() const {
    return [queue = queue_](Call call) {
        std::lock_guard lock(queue->mutex);
        if (queue->open) queue->calls.push_back(std::move(call));
    };
}

void MainThreadDispatcher::RunPending() {
    std::vector<Call> calls;
    {
        // Taking the batch out under the lock lets the calls run without it, so a call may itself
        // post.
        std::lock_guard lock(queue_->mutex);
        calls.swap(queue_->calls);
    }
    for (auto& call : calls) call();
}

}  // namespace engine
