#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

struct RoutineEntry;

/// A time-sliced routine (C++20 coroutine). It does nothing until a behaviour starts it with
/// StartCoroutine, or another routine awaits it (`co_await Child();` runs the child nested and
/// resumes the parent when the child ends). Waits: NextFrame, WaitForSeconds (game time),
/// WaitForSecondsRealtime, WaitUntil, WaitForEndOfFrame.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(CoroutineHandle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineEntry* entry = nullptr;          // the scheduler entry of the outermost routine
        std::coroutine_handle<> continuation;   // the routine awaiting this one, if nested
        std::exception_ptr error;
        bool finished = false;

        Routine get_return_object() { return Routine(CoroutineHandle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(CoroutineHandle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    /// Awaiting a routine runs it nested inside the awaiting one.
    struct NestedAwaiter {
        CoroutineHandle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(CoroutineHandle parent) noexcept;
        void await_resume();
    };
    NestedAwaiter operator co_await() & { return NestedAwaiter{handle_}; }
    NestedAwaiter operator co_await() && { return NestedAwaiter{handle_}; }

    CoroutineHandle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    CoroutineHandle handle_;
};

/// Identifies a started routine; reads as finished once it ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineEntry> entry) : entry_(std::move(entry)) {}
    bool running() const;
    const std::weak_ptr<RoutineEntry>& entry() const { return entry_; }

private:
    std::weak_ptr<RoutineEntry> entry_;
};

/// Resume on the next frame, after the frame updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle h) const;
    void await_resume() const noexcept {}
};

/// Resume once `seconds` of game (scaled) time have passed, on a later frame.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle h) const;
    void await_resume() const noexcept {}
};

/// Resume once `seconds` of real (unscaled) time have passed, on a later frame.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle h) const;
    void await_resume() const noexcept {}
};

/// Resume on the first later frame at which the predicate holds (checked after frame updates).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle h) const;
    void await_resume() const noexcept {}
};

/// Resume at the end of the current frame (of the next one when already at the end of a frame).
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::CoroutineHandle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
