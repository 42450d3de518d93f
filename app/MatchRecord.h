#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/PointerEvent.h"

namespace arena {

/// A record that cannot be played: missing, truncated, damaged or of an unknown format. The
/// message names the file and what is wrong with it.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What `--record` writes and `--replay` reads: the build that made it, the seed, the flags that
/// shape the matches and every pointer event of the run keyed by the frame it was delivered in.
///
/// The file is text, one item per line: "stackarena-record 1", "build <id>", "seed <n>",
/// "flags <n>" followed by n lines "flag <word>", "events <n>" followed by n lines
/// "<frame> <down|move|up> <mouse|touch> <x> <y>" (coordinates as hexadecimal floats, so they
/// read back exactly), and last "end <hex digest>", a 64-bit FNV-1a digest of every byte before
/// that line. A file without the end line is truncated; one whose digest does not match is
/// damaged; both are refused whole. A record file holds at most kMaxFileBytes; anything but a
/// plain file (a folder, a device, a pipe) is not a record file.
struct MatchRecord {
    /// 256 MiB: a few thousand autopilot matches of the default length, and a bound on what a
    /// replay reads into memory.
    static constexpr size_t kMaxFileBytes = size_t{256} << 20;

    struct FrameEvent {
        uint64_t frame = 0;
        engine::PointerEvent event;
        friend bool operator==(const FrameEvent& a, const FrameEvent& b) {
            return a.frame == b.frame && a.event.type == b.event.type && a.event.device == b.event.device &&
                   a.event.position.x == b.event.position.x && a.event.position.y == b.event.position.y;
        }
    };

    std::string buildId;
    uint32_t seed = 0;
    std::vector<std::string> flags;
    std::vector<FrameEvent> events;

    /// The file's text.
    std::string Serialize() const;
    /// Writes the file; throws std::runtime_error naming it when it cannot be written.
    void Save(const std::filesystem::path& file) const;
    /// Reads a record's text; throws RecordError (naming `source`) for anything but a whole,
    /// undamaged record.
    static MatchRecord Parse(const std::string& text, const std::string& source);
    /// Reads a record file: a plain file of at most kMaxFileBytes, read piece by piece, then
    /// parsed as Parse does; throws RecordError naming the file otherwise.
    static MatchRecord Load(const std::filesystem::path& file);
};

}  // namespace arena
