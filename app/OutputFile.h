#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/AtomicFileWriter.h"

namespace arena {

/// A file a run writes when it ends, named by a flag (--report, --record, --screenshot).
/// Opened at the start, before anything is played or the data folder is touched, so a name
/// that cannot be written stops the run at once; written whole at the end, so a run that is
/// refused, fails or stops early leaves an older file exactly as it was.
///
/// The name may be a link the user made: the file it leads to is the one replaced. Its folder
/// must exist (nothing but the file is created), and an existing file must be a regular file,
/// not a folder or a device.
class OutputFile {
public:
    /// Checks `path` and opens its temporary; throws UsageError "<flag> <path>: <why>".
    OutputFile(std::string flag, const std::filesystem::path& path);

    /// Throws UsageError when `other` (named by `otherFlag`) is this same file: the same device
    /// and inode when both exist (links and hard links included), else the same absolute path.
    void RefuseSameAs(const std::string& otherFlag, const std::filesystem::path& other) const;

    /// Writes `bytes` as the whole file and puts it in place; false with `problem` naming the
    /// flag and the file when that failed (the older file, if any, is then untouched).
    bool Write(std::string_view bytes, std::string* problem);

    const std::string& flag() const { return flag_; }
    /// The name as given on the command line.
    const std::filesystem::path& path() const { return given_; }

private:
    std::string flag_;
    std::filesystem::path given_;
    std::filesystem::path target_;  // `given_` with a link at its name followed
    engine::AtomicFileWriter writer_;
};

}  // namespace arena
