#pragma once

#include <memory>
#include <vector>

#include "app/MatchRecord.h"
#include "engine/input/PointerSource.h"

namespace arena {

/// Hands on the events of another pointer source unchanged and keeps a copy of each, with the
/// frame it was delivered in, for a record.
class RecordingPointer final : public engine::PointerSource {
public:
    explicit RecordingPointer(std::unique_ptr<engine::PointerSource> inner) : inner_(std::move(inner)) {}

    void Poll(uint64_t frame, std::vector<engine::PointerEvent>& out) override;

    engine::PointerSource& inner() const { return *inner_; }
    const std::vector<MatchRecord::FrameEvent>& events() const { return events_; }

private:
    std::unique_ptr<engine::PointerSource> inner_;
    std::vector<MatchRecord::FrameEvent> events_;
};

}  // namespace arena
