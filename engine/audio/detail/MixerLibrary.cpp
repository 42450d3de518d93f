#include "engine/audio/detail/MixerLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <mutex>
#include <type_traits>

#ifndef STACKARENA_SDL2_MIXER_LIBRARY
#define STACKARENA_SDL2_MIXER_LIBRARY "libSDL2_mixer-2.0.so.0"
#endif

namespace engine::detail {

// the pointer types above must stay those of the header the library was built with
static_assert(std::is_same_v<MixerLibrary::OpenAudioDevice, decltype(&Mix_OpenAudioDevice)>);
static_assert(std::is_same_v<MixerLibrary::HookMusic, decltype(&Mix_HookMusic)>);
static_assert(std::is_same_v<MixerLibrary::CloseAudio, decltype(&Mix_CloseAudio)>);

namespace {

template <class F>
bool Take(void* object, const char* name, F& out, std::string& why) {
    out = reinterpret_cast<F>(SDL_LoadFunction(object, name));
    if (!out) why = std::string(STACKARENA_SDL2_MIXER_LIBRARY) + ": " + SDL_GetError();
    return out != nullptr;
}

}  // namespace

const MixerLibrary* MixerLibrary::Load(std::string& why) {
    static std::mutex mutex;
    static MixerLibrary library;
    static bool loaded = false;
    static std::string failure;
    std::lock_guard<std::mutex> lock(mutex);
    if (!loaded && failure.empty()) {
        void* object = SDL_LoadObject(STACKARENA_SDL2_MIXER_LIBRARY);
        if (!object) {
            failure = std::string(STACKARENA_SDL2_MIXER_LIBRARY) + ": " + SDL_GetError();
        } else if (Take(object, "Mix_OpenAudioDevice", library.openAudioDevice, failure) &&
                   Take(object, "Mix_HookMusic", library.hookMusic, failure) &&
                   Take(object, "Mix_CloseAudio", library.closeAudio, failure)) {
            loaded = true;
        } else {
            SDL_UnloadObject(object);
        }
    }
    if (!loaded) why = failure;
    return loaded ? &library : nullptr;
}

}  // namespace engine::detail
