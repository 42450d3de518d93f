/*
 * Polls the wrapped source and records only the events that poll added to `out`.
 */
#include "app/RecordingPointer.h"

namespace arena {

void RecordingPointer::Poll(uint64_t frame, std::vector<engine::PointerEvent>& out) {
    const size_t first = out.size();
    inner_->Poll(frame, out);
    for (size_t i = first; i < out.size(); ++i) events_.push_back({frame, out[i]});
}

}  // namespace arena
