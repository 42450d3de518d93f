/*
 * Keeps the list of voices and sums the playing ones into one stereo block. One mutex guards the
 * list, the listener settings and the voices' fields, which sources change through Edit, so no
 * voice changes halfway through a block. Mix moves positions on and ends voices whether or not it
 * has an output buffer.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

namespace engine {

std::shared_ptr<AudioVoice> AudioMixer::CreateVoice() {
    auto voice = std::make_shared<AudioVoice>();
    std::lock_guard<std::mutex> lock(mutex_);
    voices_.push_back(voice);
    return voice;
}

void AudioMixer::RemoveVoice(const std::shared_ptr<AudioVoice>& voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A voice that is not in the list leaves it unchanged, so a second removal has no effect.
    voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

size_t AudioMixer::voiceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return voices_.size();
}

bool AudioMixer::listenerPause() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return listenerPause_;
}

void AudioMixer::set_listenerPause(bool value) {
    std::lock_guard<std::mutex> lock(mutex_);
    listenerPause_ = value;
}

float AudioMixer::listenerVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return listenerVolume_;
}

void AudioMixer::set_listenerVolume(float value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // NaN fails the comparison and becomes 0 here; the clamp alone would let it through.
    listenerVolume_ = std::clamp(value > 0.0f ? value : 0.0f, 0.0f, 1.0f);
}

void AudioMixer::Mix(float* out, size_t frames) {
    if (out) std::fill(out, out + frames * kChannels, 0.0f);
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& holder : voices_) {
        AudioVoice& v = *holder;
        // A skipped voice keeps its position, so it later resumes at the same frame.
        if (!v.playing || v.paused || (listenerPause_ && !v.ignoreListenerPause)) continue;
        const size_t length = v.buffer ? v.buffer->frames() : 0;
        if (length == 0) {
            v.playing = false;
            v.position = 0;
            continue;
        }
        const float gain = v.mute ? 0.0f : v.volume * listenerVolume_ * (v.group ? v.group->gain() : 1.0f);
        const float* src = v.buffer->samples.data();
        size_t done = 0;
        // Each pass runs to the end of the block or of the clip, whichever is nearer. A looping
        // clip of 300 frames at position 250 fills a block of 1000 in runs of 50, 300, 300, 300
        // and 50.
        while (done < frames) {
            if (v.position >= length) {
                if (!v.loop) {
                    v.playing = false;
                    v.position = 0;
                    break;
                }
                v.position = 0;
            }
            const size_t run = std::min(frames - done, length - v.position);
            // A silent voice still advances below, so after unmuting it is heard from where it
            // would have been.
            if (out && gain != 0.0f) {
                const float* s = src + v.position * kChannels;
                float* d = out + done * kChannels;
                for (size_t i = 0; i < run * kChannels; ++i) d[i] += s[i] * gain;
            }
            v.position += run;
            done += run;
        }
        // a clip that ends exactly at the end of this block has finished too
        if (v.playing && !v.loop && v.position >= length) {
            v.playing = false;
            v.position = 0;
        }
    }
    // Clamping waits until all voices are summed: 0.9 + 0.6 - 0.7 gives 0.8, while clamping after
    // each voice would give 0.3.
    if (out)
        for (size_t i = 0; i < frames * kChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
