#pragma once

#include <string>

namespace engine::detail {

/// SDL2_mixer, the sound output's back-end, loaded when the output is first opened rather than
/// linked: it brings a dozen decoder libraries the game never uses, and loading them at process
/// start would delay the first frame; a windowed run opens the output once that frame is up.
/// Only the output calls are taken from it (the mixing is the engine's own).
class MixerLibrary {
public:
    using OpenAudioDevice = int (*)(int frequency, unsigned short format, int channels, int chunkSize,
                                    const char* device, int allowedChanges);
    using HookMusic = void (*)(void (*)(void*, unsigned char*, int), void*);
    using CloseAudio = void (*)();

    /// The loaded library, or null with `why` naming the file and SDL's reason (the library's
    /// own errors are SDL's, read with SDL_GetError). Loaded once per
    /// process and kept (unloading a library with an audio thread behind it is not worth the risk).
    static const MixerLibrary* Load(std::string& why);

    OpenAudioDevice openAudioDevice = nullptr;
    HookMusic hookMusic = nullptr;
    CloseAudio closeAudio = nullptr;
};

}  // namespace engine::detail
