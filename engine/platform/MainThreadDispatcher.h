#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

/// Carries calls from other threads to the main thread: any thread posts, the engine runs what
/// was posted at the start of the next frame (before input), in posting order. A poster taken
/// from the dispatcher may outlive it; its posts are then dropped.
class MainThreadDispatcher {
public:
    using Call = std::function<void()>;
    using Poster = std::function<void(Call)>;

    MainThreadDispatcher();
    ~MainThreadDispatcher();
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

    /// Any thread.
    void Post(Call call);
    /// A copyable way to Post from any thread.
    Poster poster() const;
    /// Main thread: runs the calls posted so far; one posted meanwhile waits for the next run.
    void RunPending();

private:
    struct Queue {
        std::mutex mutex;
        std::vector<Call> calls;
        bool open = true;
    };
    std::shared_ptr<Queue> queue_;
};

}  // namespace engine
