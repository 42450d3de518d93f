/*
 * Builds a file under a temporary name in the target's folder and swaps it in with a rename. The
 * constructor checks the target, opens the temporary and copies an existing file's mode; Write
 * appends, and Commit syncs, closes and renames. fd_ and temporary_ record what is still to be
 * cleaned up: Discard acts on whichever is set, so a step that is done with one resets it.
 * Failures go through Fail, which stores the reason and discards, so later steps stop at ok().
 */
#include "engine/platform/AtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

// Turns eight bytes into 16 hex digits, high half first: the byte 0x3f becomes "3f".
std::string RandomSuffix() {
    unsigned char bytes[8] = {};
    if (::getentropy(bytes, sizeof bytes) != 0) {
        // no entropy source: still unique within the machine, and O_EXCL refuses a taken name
        static std::atomic<uint64_t> counter{0};
        // The shifts and products bind before the xors. The process id sits in the upper bits, and
        // the counter makes two calls within one clock tick differ.
        const uint64_t mix = static_cast<uint64_t>(::getpid()) << 40 ^
                             static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                             counter++ * 0x9e3779b97f4a7c15ull;
        std::memcpy(bytes, &mix, sizeof bytes);
    }
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 0xf];
    }
    return text;
}

fs::path FolderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// what is in the way of writing `target`, or empty; `existing` gets an existing file's permissions
std::string TargetProblem(const fs::path& target, std::optional<mode_t>* existing) {
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link is reported as one instead of as the
    // file it leads to.
    if (::lstat(target.c_str(), &st) != 0) {
        // A missing target is fine as long as its folder exists. stat follows links here, so a
        // folder reached through a link is accepted.
        if (errno == ENOENT) {
            struct stat folder {};
            const fs::path parent = FolderOf(target);
            if (::stat(parent.c_str(), &folder) != 0)
                return errno == ENOENT ? "its folder " + parent.string() + " does not exist"
                                       : "its folder " + parent.string() + " cannot be used (" + Reason(errno) + ")";
            if (!S_ISDIR(folder.st_mode)) return parent.string() + " is not a folder";
            return {};
        }
        if (errno == ENOTDIR) return "a part of its folder " + FolderOf(target).string() + " is not a folder";
        return Reason(errno);
    }
    if (S_ISREG(st.st_mode)) {
        *existing = st.st_mode & 07777;
        return {};
    }
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
    return "it is not a regular file (a device, pipe or socket)";
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(fs::path target, Durability durability)
    : target_(std::move(target)), durability_(durability) {
    // A path ending in a slash, such as "saves/", has no filename part and stops here.
    if (target_.empty() || !target_.has_filename()) {
        Fail("it names no file");
        return;
    }
    std::optional<mode_t> existing;
    if (std::string problem = TargetProblem(target_, &existing); !problem.empty()) {
        Fail(problem);
        return;
    }
    // a hidden name of bounded length: the target's name may already be near the limit
    std::string stem = "." + target_.filename().string();
    // At most 200 bytes of stem, 5 of ".tmp-" and 16 of suffix make 221, under the usual limit of
    // 255 for a name.
    if (stem.size() > 200) stem.resize(200);
    const fs::path folder = FolderOf(target_);
    // A taken name or an interrupted open gets a new suffix, up to 16 times; other errors would
    // only repeat, so they end the loop.
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        temporary_ = folder / (stem + ".tmp-" + RandomSuffix());
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST && errno != EINTR) break;
    }
    if (fd_ < 0) {
        // errno is saved before later calls can change it. The path is cleared because this object
        // created no file there, and Discard would otherwise unlink someone else's.
        const int why = errno;
        temporary_.clear();
        Fail("no file can be made in " + folder.string() + " (" + Reason(why) + ")");
        return;
    }
    // The mode given to open is cut down by the umask, so an existing file's exact bits are set on
    // the open descriptor.
    if (existing && ::fchmod(fd_, *existing) != 0) Fail("its permissions cannot be kept (" + Reason(errno) + ")");
}

AtomicFileWriter::~AtomicFileWriter() {
    Discard();
}

AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      durability_(other.durability_),
      fd_(std::exchange(other.fd_, -1)),
      error_(std::move(other.error_)) {
    // A moved-from path may still hold its old text; without the clear, the other object's
    // destructor could unlink the file this one now owns.
    other.temporary_.clear();
}

AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&& other) noexcept {
    if (this != &other) {
        // Drops this object's own unfinished temporary first, or its descriptor and file would be
        // left behind.
        Discard();
        target_ = std::move(other.target_);
        temporary_ = std::move(other.temporary_);
        other.temporary_.clear();
        durability_ = other.durability_;
        fd_ = std::exchange(other.fd_, -1);
        error_ = std::move(other.error_);
    }
    return *this;
}

// Keeps only the first reason, and returns false so that callers can end with "return Fail(...)".
bool AtomicFileWriter::Fail(const std::string& why) {
    if (error_.empty()) error_ = target_.string() + " cannot be written: " + why;
    Discard();
    return false;
}

bool AtomicFileWriter::Write(const void* data, size_t size) {
    if (!ok()) return false;
    const auto* bytes = static_cast<const char*>(data);
    size_t written = 0;
    // write may take fewer bytes than asked: if 4 of 10 go out, the next round sends the 6 from
    // offset 4. A size of zero succeeds without a call.
    while (written < size) {
        const ssize_t n = ::write(fd_, bytes + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(Reason(errno));
        // A zero return sets no errno and could repeat forever, so it is reported as a full disk.
        if (n == 0) return Fail(Reason(ENOSPC));
        written += static_cast<size_t>(n);
    }
    return true;
}

bool AtomicFileWriter::Sync() {
    if (!ok()) return false;
    if (::fsync(fd_) != 0) return Fail(Reason(errno));
    return true;
}

bool AtomicFileWriter::Commit() {
    if (!ok()) return false;
    if (durability_ == Durability::Synced && !Sync()) return false;
    // a close can be the first to report a failed delayed write (network disks, quotas)
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) {
        const int why = errno;
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return Fail(Reason(why));
    }
    // replaces whatever entry is at the target's name; a link there would be replaced, not followed
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int why = errno;
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return Fail(Reason(why));
    }
    // The temporary name no longer exists after the rename, so the destructor must have nothing to
    // unlink.
    temporary_.clear();
    if (durability_ == Durability::Synced) {
        // the rename itself reaches the disk with the folder's entry
        const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    return true;
}

// Resets what it releases, so repeated calls do nothing more, and neither does one after a
// successful Commit.
void AtomicFileWriter::Discard() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

bool AtomicFileWriter::WriteWhole(const fs::path& target, std::string_view bytes, std::string* error,
                                  Durability durability) {
    // A failed constructor needs no check of its own: Write then returns false and error() still
    // holds the constructor's reason.
    AtomicFileWriter writer(target, durability);
    if (writer.Write(bytes) && writer.Commit()) return true;
    if (error) *error = writer.error();
    return false;
}

}  // namespace engine
