/*
 * Fills a table of three SDL2_mixer functions from a shared library opened at run time. The first
 * call to Load does the work under a lock, and its outcome, the table or the error text, is kept
 * for later callers.
 */
#include "engine/audio/detail/MixerLibrary.h"

#include <SDL_mixer.h>

#include <mutex>
#include <type_traits>

#include "engine/platform/RuntimeLibrary.h"

#ifndef STACKARENA_SDL2_MIXER_LIBRARY
#define STACKARENA_SDL2_MIXER_LIBRARY "libSDL2_mixer-2.0.so.0"
#endif

namespace engine::detail {

// the pointer types above must stay those of the header the library was built with
static_assert(std::is_same_v<MixerLibrary::OpenAudioDevice, decltype(&Mix_OpenAudioDevice)>);
static_assert(std::is_same_v<MixerLibrary::HookMusic, decltype(&Mix_HookMusic)>);
static_assert(std::is_same_v<MixerLibrary::CloseAudio, decltype(&Mix_CloseAudio)>);

const MixerLibrary* MixerLibrary::Load(std::string& why) {
    static std::mutex mutex;
    static MixerLibrary library;
    static bool loaded = false;
    static std::string failure;
    std::lock_guard<std::mutex> lock(mutex);
    // Once a failed attempt has left its text here, later calls skip the loading and report the
    // same reason.
    if (!loaded && failure.empty()) {
        RuntimeLibrary file(STACKARENA_SDL2_MIXER_LIBRARY);
        if (file.Open(failure) && file.Take("Mix_OpenAudioDevice", library.openAudioDevice, failure) &&
            file.Take("Mix_HookMusic", library.hookMusic, failure) &&
            file.Take("Mix_CloseAudio", library.closeAudio, failure)) {
            loaded = true;
        } else {
            // Some pointers may already be set at this point; they are not handed out, as null is
            // returned while `loaded` is false.
            file.Close();
        }
    }
    if (!loaded) why = failure;
    return loaded ? &library : nullptr;
}

}  // namespace engine::detail
