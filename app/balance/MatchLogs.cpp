/*
 * Puts the log folders of a finished run in place of those from an earlier one. The target is
 * checked first, then its old match folders are deleted, and last the staged folders are moved in,
 * by renaming or, across file systems, by copying and deleting. Errors end the operation with an
 * exception and nothing is rolled back, so a failure midway can leave the target with only part of
 * the logs.
 */
#include "app/balance/MatchLogs.h"

#include <stdexcept>
#include <system_error>
#include <vector>

namespace arena {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const fs::path& path, const std::error_code& ec) {
    throw std::runtime_error("cannot " + what + " " + path.string() + " (" + ec.message() + ")");
}

// Accepts exactly three groups of digits joined by dashes, as FolderName builds them: "3-2-17"
// passes, "3-2" and "3--17" do not. Replace deletes whatever passes, so a change to one of the two
// functions needs the same change in the other.
bool IsMatchFolderName(const std::string& name) {
    int parts = 0;
    size_t digits = 0;
    for (char c : name) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '-' && digits > 0) {
            ++parts;
            digits = 0;
        } else {
            return false;
        }
    }
    return parts == 2 && digits > 0;
}

}  // namespace

std::string MatchLogs::FolderName(int levelIndex, int bots, uint32_t seed) {
    return std::to_string(levelIndex) + "-" + std::to_string(bots) + "-" + std::to_string(seed);
}

void MatchLogs::Copy(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // create_directory returns false without an error when the folder already exists, so that case
    // is given an error code of its own.
    if (!fs::create_directory(to, ec)) Fail("make the folder", to, ec ? ec : std::make_error_code(std::errc::file_exists));
    fs::directory_iterator it(from, ec), end;
    if (ec) Fail("read the folder", from, ec);
    for (; it != end; it.increment(ec)) {
        // the worker writes only regular files there; a link is not followed out of the folder
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        if (!fs::copy_file(it->path(), to / it->path().filename(), ec)) Fail("copy", it->path(), ec);
    }
    // A failed increment turns the iterator into the end iterator, so the loop just stops and the
    // error is seen only here.
    if (ec) Fail("read the folder", from, ec);
}

void MatchLogs::Move(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link counts as taken. Without this
    // check a POSIX rename could silently replace an empty folder.
    if (fs::exists(fs::symlink_status(to, ec))) Fail("use the folder", to, std::make_error_code(std::errc::file_exists));
    fs::rename(from, to, ec);
    if (!ec) return;
    // Rename cannot cross file systems; only that error leads to copying. The source is removed
    // after the copy has succeeded, so a failed copy leaves it whole.
    if (ec != std::errc::cross_device_link) Fail("move " + from.string() + " to", to, ec);
    Copy(from, to);
    fs::remove_all(from, ec);
    if (ec) Fail("remove", from, ec);
}

// A missing target passes, since Replace creates it. A link is refused even when it leads to a
// folder, because its own status is examined.
void MatchLogs::CheckTarget(const fs::path& target) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) Fail("look at", target, ec);
    if (fs::exists(status) && !fs::is_directory(status))
        throw std::runtime_error(target.string() + " is not a folder (a link or a file stands there)");
}

void MatchLogs::Replace(const fs::path& staged, const fs::path& target) {
    CheckTarget(target);
    std::error_code ec;
    fs::create_directories(target, ec);
    if (ec) Fail("make the folder", target, ec);
    fs::directory_iterator old(target, ec), end;
    if (ec) Fail("read the folder", target, ec);
    // Only names of the match folder form are collected; everything else in the target stays.
    std::vector<fs::path> stale;
    for (; old != end; old.increment(ec))
        if (IsMatchFolderName(old->path().filename().string())) stale.push_back(old->path());
    if (ec) Fail("read the folder", target, ec);
    for (const fs::path& folder : stale) {
        fs::remove_all(folder, ec);
        if (ec) Fail("remove the older logs", folder, ec);
    }
    // listed first: a folder is not changed while it is read
    std::vector<fs::path> matches;
    fs::directory_iterator fresh(staged, ec);
    if (ec) Fail("read the folder", staged, ec);
    for (; fresh != end; fresh.increment(ec)) matches.push_back(fresh->path());
    if (ec) Fail("read the folder", staged, ec);
    // Every staged entry is moved whatever its name; the emptied staging folder itself remains.
    for (const fs::path& folder : matches) Move(folder, target / folder.filename());
}

}  // namespace arena
