#include "ui/GifImage.h"

#include <cmath>

#include "engine/time/Time.h"

namespace arena {

int GifImage::FrameAt(double gameSeconds) const {
    if (Frames.empty()) return -1;
    const double frame = std::floor(gameSeconds * static_cast<double>(FramesPerSecond));
    const double count = static_cast<double>(Frames.size());
    // a rate set below 0 by code plays backwards rather than reading before the first frame
    const double index = std::fmod(std::fmod(frame, count) + count, count);
    return static_cast<int>(index);
}

void GifImage::Update() {
    const int frame = FrameAt(engine::Time::time());
    if (frame >= 0) set_texture(Frames[static_cast<size_t>(frame)]);
}

}  // namespace arena
