/*
 * Keeps one output file open under a temporary from construction until its bytes are committed.
 * The constructor first turns the given name into the file it leads to and then opens the writer
 * on that, so a bad name fails there and not after the run. Comparisons and writing work on the
 * resolved target, while messages quote the flag and the name as given. RefuseSameAs is for the
 * time between construction and Write.
 */
#include "app/OutputFile.h"

#include <sys/stat.h>

#include <system_error>

#include "app/CommandLine.h"

namespace arena {

namespace fs = std::filesystem;

namespace {

// the file a name leads to: a link at the name is followed (the user's own), anything else kept
fs::path FollowLink(const std::string& flag, const fs::path& path) {
    std::error_code ec;
    // symlink_status looks at the name itself, not at what it leads to. A missing name is no link,
    // so it comes back unchanged and the writer can create it.
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
    fs::path target = fs::canonical(path, ec);
    if (ec)
        throw UsageError(flag + " " + path.string() + ": it is a symbolic link to nothing that can be written (" +
                         ec.message() + ")");
    return target;
}

fs::path Resolved(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) return path.lexically_normal();
    // Resolves the part of the path that exists and tidies the rest as text, so a file not yet
    // created can still be compared.
    fs::path resolved = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal() : resolved;
}

}  // namespace

// The initialisers build on one another in member order: flag_ is used because flag was moved
// from, and writer_ needs target_ complete.
OutputFile::OutputFile(std::string flag, const fs::path& path)
    : flag_(std::move(flag)), given_(path), target_(FollowLink(flag_, path)), writer_(target_) {
    if (writer_.ok()) return;
    // the writer names the file it was given; the user knows the name on the command line
    std::string why = writer_.error();
    const std::string prefix = target_.string() + " cannot be written: ";
    // Cuts the writer's own prefix, and only at the very start, so the file is not named twice.
    if (why.rfind(prefix, 0) == 0) why = why.substr(prefix.size());
    throw UsageError(flag_ + " " + given_.string() + ": it cannot be written: " + why);
}

void OutputFile::RefuseSameAs(const std::string& otherFlag, const fs::path& other) const {
    struct stat mine {}, theirs {};
    bool same = false;
    // Device and inode reveal hard links, which have differing paths; with either file missing
    // only the paths can be compared.
    if (::stat(target_.c_str(), &mine) == 0 && ::stat(other.c_str(), &theirs) == 0)
        same = mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
    else
        same = Resolved(target_) == Resolved(other);
    if (same)
        throw UsageError(flag_ + " " + given_.string() + ": it is the same file as " + otherFlag + " " + other.string() +
                         "; name another file");
}

bool OutputFile::Write(std::string_view bytes, std::string* problem) {
    // A failed Write skips Commit, so incomplete bytes never replace the target.
    if (writer_.Write(bytes) && writer_.Commit()) return true;
    if (problem) *problem = flag_ + " " + given_.string() + ": " + writer_.error();
    return false;
}

}  // namespace arena
