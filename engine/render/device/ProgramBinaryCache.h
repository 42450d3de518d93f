#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Linked programs saved by the driver, one file each in a folder:
/// `<folder>/<name>-<key as 16 hex digits>.bin`, holding "SAPB", a u32 layout version, the u64
/// key, the u32 binary format, the u32 payload length and the payload (little-endian). Knows
/// nothing of GL: the device hands it the driver's bytes and takes them back. Every file read is
/// checked field by field against the file; anything inconsistent reads as absent. Saves go to a
/// temporary file renamed over the old one (AtomicFileWriter), so a reader never sees half a file.
/// The folder lies in a folder the product owns (the data folder); only a real folder there is
/// used (made when absent, its parent must exist) and only regular files in it are read or
/// replaced, each looked at without following links, so a link planted in the cache never leads
/// a read or a write elsewhere: an entry that is a link, device or pipe is logged and left alone,
/// a folder that is a link or not a folder is not read. The first folder or file that cannot be
/// written logs one warning naming the folder and turns saving off for this object's life;
/// nothing here fails the caller. One object per device, used on one thread.
class ProgramBinaryCache {
public:
    struct Binary {
        uint32_t format = 0;
        std::vector<uint8_t> bytes;
    };

    /// Payloads above this are neither saved nor read.
    static constexpr uint32_t kMaxPayloadBytes = 64u * 1024 * 1024;

    explicit ProgramBinaryCache(std::filesystem::path folder);

    /// 64-bit FNV-1a over the cache's layout version and each part (length, then bytes), so
    /// ("ab", "c") and ("a", "bc") differ.
    static uint64_t Key(const std::vector<std::string_view>& parts);

    /// The file of program `name` (characters outside [A-Za-z0-9_-] become '_').
    std::filesystem::path FileFor(std::string_view name, uint64_t key) const;

    /// The saved binary, or none when there is no file or it is not usable; then `problem` (when
    /// given) says why in a few words, or is left empty for a plain absence.
    std::optional<Binary> Load(std::string_view name, uint64_t key, std::string* problem) const;

    /// Saves (replacing any older file); false when saving is off or this save failed.
    bool Save(std::string_view name, uint64_t key, const Binary& binary);

    const std::filesystem::path& folder() const { return folder_; }
    bool savingEnabled() const { return savingEnabled_; }

private:
    void GiveUpSaving(const std::string& reason);

    std::filesystem::path folder_;
    bool savingEnabled_ = true;
};

}  // namespace engine
