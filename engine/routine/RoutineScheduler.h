#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Handle.h"
#include "engine/routine/Routine.h"

namespace engine {

class Behaviour;

enum class WaitKind { Running, NextFrame, Seconds, RealSeconds, Until, EndOfFrame };

/// Scheduler bookkeeping of one started routine (the outermost one of a nested chain).
struct RoutineEntry {
    Handle<Behaviour> host;
    Behaviour* hostKey = nullptr;  // identity for stop-by-host, valid only while host lives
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

    RoutineHandle Start(Behaviour* host, Routine routine);
    void Stop(const RoutineHandle& routine);
    void StopAll(const Behaviour* host);

    void Invoke(Behaviour* host, const std::string& name, float delaySeconds, std::function<void()> call);
    void CancelInvoke(const Behaviour* host, const std::string& name);
    void CancelAllInvokes(const Behaviour* host);
    bool IsInvoking(const Behaviour* host, const std::string& name) const;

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
        Handle<Behaviour> host;
        const Behaviour* hostKey;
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
