#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// A file kept open for appending lines (logs): opened with O_APPEND and O_NOFOLLOW and checked
/// to be a regular file, so a link, device or pipe at its name is refused instead of written
/// through; made when absent (its folder must exist). Every append is checked. Used on one
/// thread at a time (callers that share one lock around it).
class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(AppendFile&& other) noexcept;
    AppendFile& operator=(AppendFile&& other) noexcept;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    /// Closes any open file and opens `file`; false with `problem` (naming the file) when it
    /// cannot be opened or is not a regular file.
    bool Open(const std::filesystem::path& file, std::string* problem = nullptr);
    void Close();
    bool isOpen() const { return fd_ >= 0; }

    /// Writes all of `bytes` at the end in one go; false with `problem` when any of it failed.
    bool Append(std::string_view bytes, std::string* problem = nullptr);

private:
    int fd_ = -1;
    std::filesystem::path file_;
};

}  // namespace engine
