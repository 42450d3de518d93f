#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class Window;
}

namespace arena {

/// Draws a headless run off-screen for the GIF manager's recorder: a hidden GL context (SDL's
/// offscreen video driver unless another was chosen), the GL device attached to the engine, and
/// a draw filter so only the frames the recorder keeps are drawn. The Screen's size is left as
/// it is, so the matches play exactly as without it. Main thread; the engine must exist.
class HeadlessGif {
public:
    /// Null with `why` set when no GL 3.3 context is to be had.
    static std::unique_ptr<HeadlessGif> Open(std::string& why);
    ~HeadlessGif();
    HeadlessGif(const HeadlessGif&) = delete;
    HeadlessGif& operator=(const HeadlessGif&) = delete;

    /// Saves the running scene's GIF recording to `file` and waits for it. True with `result`
    /// describing the file ("out.gif (400x400, 60 frames)"); false with `result` saying why.
    /// `step` runs one engine frame (the save prepares its frames in the next one).
    template <class Step>
    bool Save(const std::filesystem::path& file, Step step, std::string& result) {
        if (!Begin(file, result)) return false;
        step();
        return Finish(result);
    }

private:
    HeadlessGif() = default;
    bool Begin(const std::filesystem::path& file, std::string& result);
    bool Finish(std::string& result);

    std::unique_ptr<engine::Window> window_;
    std::filesystem::path file_;
    int id_ = -1;
    struct Outcome;
    std::shared_ptr<Outcome> outcome_;
};

}  // namespace arena
