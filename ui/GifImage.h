#pragma once

#include <string>
#include <vector>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/SerializationError.h"
#include "engine/ui/RawImage.h"

namespace arena {

/// A raw image that plays a sequence of textures on the game clock: every frame it shows frame
/// (game time x FramesPerSecond, truncated) modulo the frame count, so it slows down and stops
/// with the time scale. With no frames the texture is left as it is. Files must give a
/// FramesPerSecond of 0 or more (0 holds the first frame).
class GifImage : public engine::RawImage {
public:
    const char* TypeName() const override { return "GifImage"; }

    /// Resource paths of the frames' pictures, in playing order.
    std::vector<std::string> Frames;
    int FramesPerSecond = 30;

    /// The frame shown at `gameSeconds`; -1 without frames.
    int FrameAt(double gameSeconds) const;

    template <class V>
    void Reflect(V& v) {
        RawImage::Reflect(v);
        v("Frames", Frames);
        v("FramesPerSecond", FramesPerSecond);
        if constexpr (V::IsReader)
            if (FramesPerSecond < 0)
                throw engine::SerializationError(
                    v.context().Describe(v.path() + ".FramesPerSecond", "must not be negative"));
    }

protected:
    void Update() override;
};

}  // namespace arena
