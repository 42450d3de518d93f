/*
 * Keeps a clock for each clip and tracks which clips are playing; no pose is applied here. A
 * state's enabled flag is the whole record of playing: Play sets it on one state and clears the
 * others, Update advances the enabled ones, and Stop or the end of a Once clip clears it and
 * rewinds. States are looked up by name, which is why Validate rejects duplicates.
 */
#include "engine/anim/Animation.h"

#include <set>

#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace engine {

AnimationState* Animation::GetState(int index) const {
    if (index < 0 || index >= GetClipCount()) return nullptr;
    return states_[static_cast<size_t>(index)].get();
}

AnimationState* Animation::GetState(const std::string& name) const {
    for (const auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

AnimationState& Animation::AddClip(const std::string& name, float lengthSeconds,
                                   WrapMode wrapMode) {
    // A known name is updated in place, so its enabled flag and current time carry on.
    if (AnimationState* existing = GetState(name)) {
        existing->length = lengthSeconds;
        existing->wrapMode = wrapMode;
        return *existing;
    }
    auto state = std::make_shared<AnimationState>();
    state->name = name;
    state->length = lengthSeconds;
    state->wrapMode = wrapMode;
    states_.push_back(state);
    return *state;
}

bool Animation::isPlaying() const {
    for (const auto& s : states_)
        if (s->enabled) return true;
    return false;
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* s = GetState(name);
    return s && s->enabled;
}

// A clip name without a matching state gives null; the first state is used only when clip is
// empty.
AnimationState* Animation::DefaultState() const {
    if (!clip.empty()) return GetState(clip);
    return GetState(0);
}

bool Animation::Play() {
    AnimationState* s = DefaultState();
    // With no default state this returns false without the warning that the named overload logs.
    return s && Play(s->name);
}

bool Animation::Play(const std::string& name) {
    AnimationState* target = GetState(name);
    if (!target) {
        Log::Warning("Animation on '" + (gameObject() ? this->name() : std::string()) +
                     "': no clip named '" + name + "' to play");
        return false;
    }
    for (const auto& s : states_) {
        if (s.get() == target) continue;
        s->enabled = false;
        s->time = 0.0f;
    }
    // A clip that is already playing is not restarted: at 0.4 s it continues from 0.4 s.
    if (!target->enabled) {
        target->enabled = true;
        target->time = 0.0f;
    }
    return true;
}

void Animation::Stop() {
    for (const auto& s : states_) {
        s->enabled = false;
        s->time = 0.0f;
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = GetState(name)) {
        s->enabled = false;
        s->time = 0.0f;
    }
}

void Animation::OnEnable() {
    if (!playAutomatically) return;
    // an object that is shown again replays its default clip from the start
    Stop();
    // Needs the Stop above, since Play would let a state that is still enabled run on from its old
    // time.
    Play();
}

void Animation::Update() {
    const float dt = Time::deltaTime();
    for (const auto& s : states_) {
        if (!s->enabled) continue;
        s->time += dt * s->speed;
        // In the other wrap modes the state stays enabled and its time keeps growing past length.
        if (s->wrapMode != WrapMode::Once) continue;
        // Forward clips end at length, reversed ones at 0: with length 1 and speed 1, 0.98 s plus
        // a 0.03 s frame gives 1.01 and ends the clip.
        const bool ended = s->speed >= 0.0f ? s->time >= s->length : s->time <= 0.0f;
        if (ended) {
            s->enabled = false;
            s->time = 0.0f;
        }
    }
}

void Animation::Validate(const ReadContext& ctx, const std::string& path) const {
    std::set<std::string> names;
    for (size_t i = 0; i < states_.size(); ++i) {
        const std::string where = path + ".clips[" + std::to_string(i) + "]";
        // Has to come before any name is read, here and in the GetState call below, which
        // dereferences the states it searches.
        if (!states_[i]) throw SerializationError(ctx.Describe(where, "expected a clip, got null"));
        if (!names.insert(states_[i]->name).second)
            throw SerializationError(ctx.Describe(
                where + ".name", "clip name '" + states_[i]->name + "' is used twice"));
    }
    if (!clip.empty() && !GetState(clip))
        throw SerializationError(ctx.Describe(path + ".clip", "no clip named '" + clip + "'"));
}

}  // namespace engine
