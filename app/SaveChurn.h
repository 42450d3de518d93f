#pragma once

#include <filesystem>
#include <iosfwd>

#include "app/CommandLine.h"

namespace arena {

/// `--save-churn N` (headless, for the crash test): starts as every run does, loading the
/// profile of the data folder, then N times adds one coin to the profile through the data root
/// (so the save manager writes the profile document, as for any change), runs a frame and
/// commits the store, printing "saved coins V" on `out` once the commit has returned. So
/// after a kill at any moment the stored profile holds the last printed V or a newer one. The
/// first line is "loaded coins V". A start that fails is one line on `err` with exit code 1,
/// as is a commit that fails.
int RunSaveChurn(const CommandLine& commandLine, const std::filesystem::path& assetsRoot, std::ostream& out,
                 std::ostream& err);

}  // namespace arena
