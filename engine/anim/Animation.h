#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/object/Behaviour.h"

namespace engine {

/// Legacy clip player: an ordered set of named states, each with a length in seconds. Playing
/// states advance on game time in Update; a Once state stops (disabled, time back to 0) when
/// its time reaches its length. Only one state plays at a time: Play stops the others.
class Animation : public Behaviour {
public:
    const char* TypeName() const override { return "Animation"; }

    /// Plays the default clip (`clip`, or the first state when that is empty) automatically each
    /// time the component is enabled.
    bool playAutomatically = true;
    /// Name of the default clip; empty means the first state.
    std::string clip;

    int GetClipCount() const { return static_cast<int>(states_.size()); }
    /// State at `index` in order, or null when out of range.
    AnimationState* GetState(int index) const;
    /// State with this name, or null.
    AnimationState* GetState(const std::string& name) const;
    AnimationState* operator[](const std::string& name) const { return GetState(name); }
    /// The states in order (never null entries).
    const std::vector<std::shared_ptr<AnimationState>>& states() const { return states_; }

    /// Adds a state at the end, or updates length and wrap mode of the state with that name.
    AnimationState& AddClip(const std::string& name, float lengthSeconds,
                            WrapMode wrapMode = WrapMode::Once);

    /// Any state playing.
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;
    /// Plays the default clip; false (nothing changes) when there is none.
    bool Play();
    /// Stops every other state and plays this one; a state that was not playing starts at time 0.
    /// False, with a warning, for an unknown name.
    bool Play(const std::string& name);
    /// Stops every state and rewinds it.
    void Stop();
    void Stop(const std::string& name);

    template <class V>
    void Reflect(V& v) {
        v("clips", states_);
        v("clip", clip);
        v("playAutomatically", playAutomatically);
        if constexpr (V::IsReader) Validate(v.context(), v.path());
    }

protected:
    void OnEnable() override;
    void Update() override;

private:
    AnimationState* DefaultState() const;
    void Validate(const ReadContext& ctx, const std::string& path) const;

    std::vector<std::shared_ptr<AnimationState>> states_;
};

}  // namespace engine
