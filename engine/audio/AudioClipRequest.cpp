#include "engine/audio/AudioClipRequest.h"

#include <SDL.h>

#include <chrono>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/resources/Resources.h"

namespace engine {

std::shared_ptr<AudioClipRequest> AudioClipRequest::Start(const std::string& resourcePath) {
    auto request = std::make_shared<AudioClipRequest>();
    request->file_ = Resources::Find(resourcePath, AudioClip::Extensions());
    if (request->file_.empty()) {
        request->done_ = true;
        request->error_ = "no sound file at '" + resourcePath + "'";
        return request;
    }
    request->work_ = std::async(std::launch::async, [file = request->file_] {
        Result r;
        r.data = AudioClip::Decode(file, r.error);
        // SDL keeps its error text per thread; this thread is not SDL's, so free it here
        SDL_TLSCleanup();
        return r;
    });
    return request;
}

AudioClipRequest::~AudioClipRequest() {
    // the worker only reads its own file; let it finish rather than leave it dangling
    if (work_.valid()) work_.wait();
}

bool AudioClipRequest::isDone() {
    if (done_) return true;
    // on the null device (headless runs, tests) a load takes the same frames every run
    AudioSystem* audio = AudioSystem::Find();
    const bool realOutput = audio && audio->deviceOpen();
    if (realOutput && work_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    Result r = work_.get();
    done_ = true;
    if (!r.data) {
        error_ = file_.string() + ": " + r.error;
        return true;
    }
    clip_ = AudioClip::FromDecoded(file_, std::move(r.data));
    return true;
}

}  // namespace engine
