/*
 * Drives started routines and delayed calls from two entry points, RunFrameStep and RunEndOfFrame.
 * Start runs a routine to its first wait and keeps its entry; each step then checks the entry's
 * wait kind and passes ready ones to Resume, which calls Finish once the routine has ended or was
 * asked to stop. Stopping and cancelling during a step only mark list elements, and the removal
 * follows after the loops, so indices stay valid while user code runs. An entry or call whose host
 * is dead is dropped without running.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// One flag for all schedulers, because WaitForEndOfFrame has no scheduler at hand to ask.
bool g_inEndOfFrame = false;
}

bool RoutineScheduler::CurrentlyInEndOfFrame() { return g_inEndOfFrame; }

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
    for (auto& entry : entries_) {
        if (entry->root) entry->root.destroy();
        entry->root = {};
        entry->finished = true;
    }
    entries_.clear();
    invocations_.clear();
}

// Takes over the coroutine frame and runs it at once up to its first wait, so the routine may
// already be over when the handle is returned. An empty routine gives a handle that reads as
// finished.
RoutineHandle RoutineScheduler::Start(RoutineHost host, Routine routine) {
    auto entry = std::make_shared<RoutineEntry>();
    entry->hostKey = host.key;
    entry->host = std::move(host);
    entry->root = routine.release();
    if (entry->root && entry->root.done()) {  // already run to its end as a nested routine
        entry->root.destroy();
        entry->root = {};
    }
    if (!entry->root) {
        entry->finished = true;
        return RoutineHandle(entry);
    }
    entry->leaf = entry->root;
    entry->root.promise().entry = entry.get();
    // Listed before it first runs, so a StopAll called from inside the routine finds it.
    entries_.push_back(entry);
    Resume(entry);
    return RoutineHandle(entry);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineEntry>& entry) {
    // While this flag is set, Stop and StopAll only record a request, because a coroutine frame
    // must not be destroyed while it executes. resume() returns when a routine of the chain waits
    // again or the root ends; only then is the request honoured.
    entry->running = true;
    entry->wait = WaitKind::Running;
    entry->leaf.resume();
    entry->running = false;
    if (entry->root.done() || entry->stopRequested) Finish(entry);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineEntry>& entry) {
    if (entry->finished) return;
    // Set before the frame is destroyed, so destructors in it that stop this same routine find
    // nothing left to do. The entry itself stays listed until Compact.
    entry->finished = true;
    if (entry->root) {
        // The error lives in the promise, which is part of the frame, so it has to be copied out
        // before destroy().
        std::exception_ptr error = entry->root.done() ? entry->root.promise().error : nullptr;
        entry->root.destroy();
        entry->root = {};
        if (error) {
            // an exception ends its routine; the host and the other routines go on
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Error(std::string("Routine failed: ") + e.what());
            } catch (...) {
                Log::Error("Routine failed with an unknown error");
            }
        }
    }
}

void RoutineScheduler::Stop(const RoutineHandle& routine) {
    auto entry = routine.entry().lock();
    if (!entry || entry->finished) return;
    if (entry->running)
        entry->stopRequested = true;
    else
        Finish(entry);
}

void RoutineScheduler::StopAll(const void* host) {
    // runs for every behaviour that is deactivated or destroyed, most of which host nothing
    bool any = std::any_of(entries_.begin(), entries_.end(),
                           [host](const std::shared_ptr<RoutineEntry>& e) { return !e->finished && e->hostKey == host; });
    if (!any) return;
    // copy: finishing a routine may destroy frames whose destructors start or stop others
    auto snapshot = entries_;
    for (auto& entry : snapshot) {
        if (entry->finished || entry->hostKey != host) continue;
        if (entry->running)
            entry->stopRequested = true;
        else
            Finish(entry);
    }
}

void RoutineScheduler::Invoke(RoutineHost host, const std::string& name, float delaySeconds,
                              std::function<void()> call) {
    const void* key = host.key;
    // Called at time 12.0 with a delay of 0.5, the call is due at 12.5 and runs in the first frame
    // step that reaches it; a zero delay means the next step.
    invocations_.push_back({std::move(host), key, name, Time::time() + delaySeconds, std::move(call)});
}

void RoutineScheduler::CancelInvoke(const void* host, const std::string& name) {
    for (auto& inv : invocations_)
        if (inv.hostKey == host && inv.name == name) inv.cancelled = true;
    DropCancelledInvokes();
}

void RoutineScheduler::CancelAllInvokes(const void* host) {
    for (auto& inv : invocations_)
        if (inv.hostKey == host) inv.cancelled = true;
    DropCancelledInvokes();
}

// Cancelled calls leave the list at once, so a debounce that cancels and reschedules on every
// change keeps it short; while the due calls run, the walk itself removes them afterwards.
void RoutineScheduler::DropCancelledInvokes() {
    if (runningInvokes_) return;
    invocations_.erase(std::remove_if(invocations_.begin(), invocations_.end(),
                                      [](const Invocation& inv) { return inv.cancelled; }),
                       invocations_.end());
}

bool RoutineScheduler::IsInvoking(const void* host, const std::string& name) const {
    return std::any_of(invocations_.begin(), invocations_.end(), [&](const Invocation& inv) {
        // A call counts as gone from the moment it starts, as it is marked cancelled first; inside
        // it, this answers true only if the same name was scheduled again.
        return !inv.cancelled && inv.hostKey == host && inv.name == name && inv.host;
    });
}

void RoutineScheduler::RunFrameStep() {
    double now = Time::time();
    double realNow = Time::realtimeSinceStartup();
    uint64_t frame = Time::frameCount();

    // Calls added while this loop runs lie beyond count and wait for a later step, so a call that
    // reschedules itself with no delay cannot keep the loop going for ever.
    size_t count = invocations_.size();
    runningInvokes_ = true;
    for (size_t i = 0; i < count; ++i) {
        if (invocations_[i].cancelled) continue;
        if (!invocations_[i].host) {
            invocations_[i].cancelled = true;
            continue;
        }
        if (now + 1e-9 < invocations_[i].dueTime) continue;
        // Marked before the call, so it runs once even when it throws.
        invocations_[i].cancelled = true;
        auto call = std::move(invocations_[i].call);  // the vector may grow during the call
        std::string name = invocations_[i].name;
        // a failing call must not take the routines and the rest of the frame down with it
        try {
            call();
        } catch (const std::exception& e) {
            Log::Error("Invoke of '" + name + "' failed: " + e.what());
        } catch (...) {
            Log::Error("Invoke of '" + name + "' failed");
        }
    }
    runningInvokes_ = false;
    DropCancelledInvokes();

    // A resumed routine may start others and make the vector reallocate, hence the index and the
    // copied pointer. Those started during this loop are not visited in it.
    size_t routines = entries_.size();
    for (size_t i = 0; i < routines; ++i) {
        auto entry = entries_[i];
        if (entry->finished || entry->running) continue;
        if (!entry->host) {
            Finish(entry);
            continue;
        }
        bool ready = false;
        switch (entry->wait) {
            case WaitKind::NextFrame: ready = frame >= entry->resumeFrame; break;
            // A wait of 0.5 seconds begun on frame 10 at time 2.0 needs frame 11 or later and time
            // 2.5; the 1e-9 absorbs rounding that would cost one more frame.
            case WaitKind::Seconds: ready = frame >= entry->resumeFrame && now + 1e-9 >= entry->resumeTime; break;
            case WaitKind::RealSeconds:
                ready = frame >= entry->resumeFrame && realNow + 1e-9 >= entry->resumeTime;
                break;
            // The frame is tested first, so the condition is not evaluated on the frame the wait
            // began.
            case WaitKind::Until: ready = frame >= entry->resumeFrame && CheckCondition(entry); break;
            // Neither is resumed here: EndOfFrame belongs to RunEndOfFrame, and Running means the
            // routine has not registered a wait of this engine.
            case WaitKind::EndOfFrame:
            case WaitKind::Running: break;
        }
        // the condition may have stopped the routine or destroyed its host
        if (ready && !entry->finished && entry->host) Resume(entry);
    }
    Compact();
}

bool RoutineScheduler::CheckCondition(const std::shared_ptr<RoutineEntry>& entry) {
    if (!entry->predicate) return true;
    try {
        return entry->predicate();
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Routine failed with an unknown error");
    }
    // a condition that throws ends its routine like an exception inside the routine would
    Finish(entry);
    return false;
}

void RoutineScheduler::RunEndOfFrame() {
    g_inEndOfFrame = true;
    uint64_t frame = Time::frameCount();
    size_t routines = entries_.size();
    for (size_t i = 0; i < routines; ++i) {
        auto entry = entries_[i];
        if (entry->finished || entry->running || entry->wait != WaitKind::EndOfFrame) continue;
        if (!entry->host) {
            Finish(entry);
            continue;
        }
        if (frame >= entry->resumeFrame) Resume(entry);
    }
    g_inEndOfFrame = false;
    Compact();
}

// Erases finished entries and thereby shifts indices, so it must run only after a loop over
// entries_, not from Stop or Finish.
void RoutineScheduler::Compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::shared_ptr<RoutineEntry>& e) { return e->finished; }),
                   entries_.end());
}

}  // namespace engine
