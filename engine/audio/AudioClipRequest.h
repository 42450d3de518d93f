#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "engine/audio/AudioBuffer.h"

namespace engine {

class AudioClip;

/// A clip loaded by resource path on a worker thread. Poll isDone() once per frame on the main
/// thread; then clip() is the clip, or null when there is no sound file at that path or it could
/// not be read (the reason is in error()). While the mixer plays on the null device (tests,
/// headless runs) the first poll waits for the worker, so a load always takes the same frames;
/// with a real output open polling never waits.
class AudioClipRequest {
public:
    static std::shared_ptr<AudioClipRequest> Start(const std::string& resourcePath);
    ~AudioClipRequest();

    bool isDone();
    std::shared_ptr<AudioClip> clip() const { return clip_; }
    const std::string& error() const { return error_; }

private:
    struct Result {
        std::shared_ptr<AudioBuffer> data;
        std::string error;
    };
    std::filesystem::path file_;
    std::future<Result> work_;
    bool done_ = false;
    std::shared_ptr<AudioClip> clip_;
    std::string error_;
};

}  // namespace engine
