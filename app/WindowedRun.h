#pragma once

#include <filesystem>
#include <ostream>

#include "app/CommandLine.h"

namespace arena {

class OutputFile;

/// Plays in a desktop window, once the data folder and the assets (`assetsRoot`) were checked: the start scene drawn every frame, mouse and touch as the
/// pointer, logs also in "log.txt" of the data folder, a PNG of the last frame written to
/// `screenshot` (the --screenshot file opened by the caller; null for none; a picture that
/// cannot be written is exit 1). Starts as every run does (RunStart): a start that fails, or a
/// scene that cannot be built, ends the window with exit code 1. Returns the exit code, or
/// kNoWindow after saying in one line why no window (or no GL 3.3 context) could be had, so the
/// caller runs headless instead.
int RunWindowed(const CommandLine& cl, const std::filesystem::path& assetsRoot, OutputFile* screenshot,
                std::ostream& out, std::ostream& err);

constexpr int kNoWindow = -1;

}  // namespace arena
