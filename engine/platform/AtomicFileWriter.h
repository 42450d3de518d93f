#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Writes one file whole or not at all. The bytes go to a temporary beside the target (same
/// folder, so the final rename stays on one disk) that is created exclusively under a random
/// name and never through a link; every write and the close are checked, the data is synced,
/// and Commit renames the temporary over the target. Until then the target keeps its older
/// contents; a failure at any step, Discard or destruction removes the temporary and leaves
/// the target as it was. A replaced file keeps its permission bits.
///
/// The target must be absent or a regular file: a folder, device, pipe or symbolic link there
/// fails at construction (a caller that means to follow a link the user named resolves it
/// first). Its folder must exist; nothing is created but the file. Each object is used on one
/// thread; objects share nothing, so a worker thread may write a file of its own.
class AtomicFileWriter {
public:
    enum class Durability {
        /// data and rename are synced to the disk before Commit returns
        Synced,
        /// for caches that may be lost whole: a torn file after a crash must read as unusable
        Unsynced,
    };

    /// Creates the temporary; check ok() and error().
    explicit AtomicFileWriter(std::filesystem::path target, Durability durability = Durability::Synced);
    ~AtomicFileWriter();
    AtomicFileWriter(AtomicFileWriter&& other) noexcept;
    AtomicFileWriter& operator=(AtomicFileWriter&& other) noexcept;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    /// Nothing has failed so far and the file is not yet committed or discarded.
    bool ok() const { return fd_ >= 0 && error_.empty(); }
    /// Why the last step failed: "<target> cannot be written: <reason>"; empty while ok.
    const std::string& error() const { return error_; }
    const std::filesystem::path& target() const { return target_; }

    /// Appends to the temporary; false (and every later step false) once anything failed.
    bool Write(const void* data, size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    /// Pushes what was written so far to the disk (Commit does this itself).
    bool Sync();
    /// Syncs (when Synced), closes and renames the temporary over the target; false with
    /// error() when any of it failed, the temporary then removed.
    bool Commit();
    /// Removes the temporary; the target is left as it was.
    void Discard();

    /// The whole file in one call; false with `error` set (when given) on any failure.
    static bool WriteWhole(const std::filesystem::path& target, std::string_view bytes, std::string* error,
                           Durability durability = Durability::Synced);

private:
    bool Fail(const std::string& why);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    Durability durability_ = Durability::Synced;
    int fd_ = -1;
    std::string error_;
};

}  // namespace engine
