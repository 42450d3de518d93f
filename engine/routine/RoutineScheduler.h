#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/LifeToken.h"
#include "engine/routine/Routine.h"

namespace engine {

/// Whoever a routine or delayed call runs for, as the scheduler sees it: an identity (for
/// stop-by-host) and the life token of that object. A Behaviour passes itself and its token;
/// what it hosts ends when the token reads dead.
struct RoutineHost {
    const void* key = nullptr;
    std::shared_ptr<LifeToken> token;
    explicit operator bool() const { return token && token->alive; }
};

enum class WaitKind { Running, NextFrame, Seconds, RealSeconds, Until, EndOfFrame };

/// Scheduler bookkeeping of one started routine (the outermost one of a nested chain).
struct RoutineEntry {
    RoutineHost host;
    const void* hostKey = nullptr;  // identity for stop-by-host, valid only while host lives
    Routine::CoroutineHandle root;
    std::coroutine_handle<> leaf;  // the innermost routine, the one that is waiting
    WaitKind wait = WaitKind::Running;
    uint64_t resumeFrame = 0;
    double resumeTime = 0.0;
    std::function<bool()> predicate;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
};

/// Runs routines and delayed calls by name for the player loop.
class RoutineScheduler {
public:
    ~RoutineScheduler();

    RoutineHandle Start(RoutineHost host, Routine routine);
    void Stop(const RoutineHandle& routine);
    void StopAll(const void* hostKey);

    void Invoke(RoutineHost host, const std::string& name, float delaySeconds, std::function<void()> call);
    void CancelInvoke(const void* hostKey, const std::string& name);
    void CancelAllInvokes(const void* hostKey);
    bool IsInvoking(const void* hostKey, const std::string& name) const;

    /// Delayed calls that are due, then routines waiting for a frame, seconds or a condition.
    void RunFrameStep();
    /// Routines waiting for the end of the frame.
    void RunEndOfFrame();
    /// True while end-of-frame routines are being resumed.
    static bool CurrentlyInEndOfFrame();

    size_t routineCount() const { return entries_.size(); }
    /// Destroys every routine and delayed call (engine shutdown).
    void Clear();

private:
    void Resume(const std::shared_ptr<RoutineEntry>& entry);
    void Finish(const std::shared_ptr<RoutineEntry>& entry);
    bool CheckCondition(const std::shared_ptr<RoutineEntry>& entry);
    void Compact();

    struct Invocation {
        RoutineHost host;
        const void* hostKey;
        std::string name;
        double dueTime;
        std::function<void()> call;
        bool cancelled = false;
    };

    std::vector<std::shared_ptr<RoutineEntry>> entries_;
    void DropCancelledInvokes();

    std::vector<Invocation> invocations_;
    bool runningInvokes_ = false;
};

}  // namespace engine
