#pragma once

namespace engine::detail {

/// Stops the Linux sound library (loaded by SDL's audio back-end, when present) from printing its
/// own error lines on stderr: without a sound card it prints some eight of them before the open
/// fails, and the audio system already says in one line that it mixes on the dummy driver. Loads
/// that library by its run-time name and installs a handler that drops the lines; without the
/// library it does nothing. Safe to call more than once, from the main thread.
void QuietAlsaErrors();

}  // namespace engine::detail
