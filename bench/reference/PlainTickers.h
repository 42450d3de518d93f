#pragma once

#include <memory>

/// PlayerLoopBench's reference: objects whose two steps are called as plain virtual calls.
/// The type behind the interface lives in its own file, so the loop calling it cannot see it:
/// where a compiler knows every type behind an interface it turns the calls into inline
/// increments, and the reference would no longer be a call at all.
struct PlainTicker {
    virtual ~PlainTicker() = default;
    virtual void Update() = 0;
    virtual void FixedUpdate() = 0;
};

/// A ticker with two counters that its steps increment, the size of a 16-byte object.
std::unique_ptr<PlainTicker> MakePlainTicker();
