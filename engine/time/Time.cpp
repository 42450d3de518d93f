/*
 * Routes every static accessor through state(), which picks the attached clock or a local fallback
 * on each call. Setters write to that same record, so a step or scale set before UseClock attaches
 * a clock stays in the fallback and does not reach the new clock.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

namespace {
Time::State g_unattached;  // read while no world has attached its clock
Time::State* g_clock = nullptr;
}  // namespace

Time::State& Time::state() { return g_clock ? *g_clock : g_unattached; }

void Time::UseClock(State* clock) {
    g_clock = clock;
    // Detaching resets the fallback, so values written to it earlier do not show up again.
    if (!clock) g_unattached = State{};
}

double Time::time() { return state().inFixedStep ? state().fixedTime : state().time; }
double Time::unscaledTime() { return state().unscaledTime; }
float Time::deltaTime() { return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
// The floor keeps the fixed step above zero: a request of 0 stores 0.0001.
void Time::set_fixedDeltaTime(float seconds) { state().fixedDeltaTime = std::max(seconds, 0.0001f); }
double Time::fixedTime() { return state().fixedTime; }
float Time::timeScale() { return state().timeScale; }
void Time::set_timeScale(float scale) { state().timeScale = std::max(scale, 0.0f); }
uint64_t Time::frameCount() { return state().frameCount; }
double Time::realtimeSinceStartup() { return state().realtime; }
bool Time::inFixedTimeStep() { return state().inFixedStep; }
bool Time::frameTimeIsFixed() { return state().frameTimeFixed; }
float Time::maximumDeltaTime() { return state().maximumDeltaTime; }
void Time::set_maximumDeltaTime(float seconds) { state().maximumDeltaTime = std::max(seconds, 0.001f); }

}  // namespace engine
