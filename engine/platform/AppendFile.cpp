/*
 * Owns one file descriptor opened for appending, with -1 meaning closed. Open accepts only a
 * regular file, Append writes until all bytes are out or an error stops it, and moving hands the
 * descriptor over so that just one object closes it.
 */
#include "engine/platform/AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

AppendFile::~AppendFile() {
    Close();
}

AppendFile::AppendFile(AppendFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), file_(std::move(other.file_)) {}

AppendFile& AppendFile::operator=(AppendFile&& other) noexcept {
    // Without this test a self-move would close the file it is meant to keep.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        file_ = std::move(other.file_);
    }
    return *this;
}

bool AppendFile::Open(const std::filesystem::path& file, std::string* problem) {
    // Comes first, so a failed Open leaves the object closed, not on the earlier file.
    Close();
    auto fail = [&](const std::string& why) {
        if (problem) *problem = file.string() + " cannot be appended to: " + why;
        return false;
    };
    // O_NONBLOCK: opening a pipe planted at the name must not wait for a reader
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return fail(errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
    struct stat st {};
    // Asks the open descriptor, not the path, so the answer holds for the very file that will be
    // written.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("it is not a regular file");
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // Non-blocking mode was wanted for the open alone; writes go back to waiting.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    fd_ = fd;
    file_ = file;
    return true;
}

void AppendFile::Close() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

bool AppendFile::Append(std::string_view bytes, std::string* problem) {
    auto fail = [&](const std::string& why) {
        if (problem) *problem = file_.string() + " cannot be appended to: " + why;
        return false;
    };
    if (fd_ < 0) return fail("it is not open");
    size_t written = 0;
    while (written < bytes.size()) {
        // One write may take only part: if 6 of 10 bytes go out, the next round sends 4 from
        // offset 6. After an error the bytes already written stay in the file.
        const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::strerror(errno));
        // Zero progress would repeat forever, so it is reported as a full disk.
        if (n == 0) return fail(std::strerror(ENOSPC));
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace engine
