/*
 * Connects coroutines to their scheduler entry: each wait writes into the entry what it waits for,
 * and the scheduler later resumes the entry's leaf. A nested routine shares its parent's entry;
 * leaf moves down to the child when it is awaited and back to the parent when the child ends.
 * Control passes between the two by returning the handle to run next, without a trip through the
 * scheduler.
 */
#include "engine/routine/Routine.h"

#include <stdexcept>

#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

RoutineEntry& EntryOf(Routine::CoroutineHandle h) {
    RoutineEntry* entry = h.promise().entry;
    if (!entry) throw std::logic_error("a routine waited without being started by a behaviour");
    entry->leaf = h;
    return *entry;
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// The ended frame stays suspended here, so done() reads true and its error can still be fetched;
// whoever owns the handle destroys it.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(CoroutineHandle h) noexcept {
    promise_type& p = h.promise();
    p.finished = true;
    if (p.continuation) {
        if (p.entry) {
            p.entry->leaf = p.continuation;
            p.entry->wait = WaitKind::Running;
        }
        return p.continuation;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(CoroutineHandle parent) noexcept {
    child.promise().entry = parent.promise().entry;
    child.promise().continuation = parent;
    if (parent.promise().entry) parent.promise().entry->leaf = child;
    return child;
}

void Routine::NestedAwaiter::await_resume() {
    // Throws inside the parent, so a child's exception climbs the chain one routine at a time
    // until one catches it.
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

bool RoutineHandle::running() const {
    auto e = entry_.lock();
    return e && !e->finished;
}

void NextFrame::await_suspend(Routine::CoroutineHandle h) const {
    RoutineEntry& e = EntryOf(h);
    e.wait = WaitKind::NextFrame;
    e.resumeFrame = Time::frameCount() + 1;
}

void WaitForSeconds::await_suspend(Routine::CoroutineHandle h) const {
    RoutineEntry& e = EntryOf(h);
    e.wait = WaitKind::Seconds;
    // Even a wait of zero seconds ends on a later frame.
    e.resumeFrame = Time::frameCount() + 1;
    e.resumeTime = Time::time() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::CoroutineHandle h) const {
    RoutineEntry& e = EntryOf(h);
    e.wait = WaitKind::RealSeconds;
    e.resumeFrame = Time::frameCount() + 1;
    e.resumeTime = Time::realtimeSinceStartup() + seconds;
}

void WaitUntil::await_suspend(Routine::CoroutineHandle h) const {
    RoutineEntry& e = EntryOf(h);
    e.wait = WaitKind::Until;
    e.resumeFrame = Time::frameCount() + 1;
    e.predicate = predicate;
}

void WaitForEndOfFrame::await_suspend(Routine::CoroutineHandle h) const {
    RoutineEntry& e = EntryOf(h);
    e.wait = WaitKind::EndOfFrame;
    // On frame 10 this gives 10, or 11 when end-of-frame routines are already being resumed.
    e.resumeFrame = Time::frameCount() + (RoutineScheduler::CurrentlyInEndOfFrame() ? 1 : 0);
}

}  // namespace engine
