/*
 * Walks a relative path below a root one part at a time with lstat, so a symbolic link is seen as
 * a link and refused instead of followed. Inspect only reports what is there, while MakeFolders
 * also creates the folders that are missing. Both first split the path with the same textual
 * check, which turns down a path that leaves the root, and neither examines the root itself.
 */
#include "engine/platform/OwnedFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string WhatItIs(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISREG(mode)) return "a file";
    if (S_ISDIR(mode)) return "a folder";
    return "a device, pipe or socket";
}

void Tell(std::string* problem, const std::string& text) {
    if (problem) *problem = text;
}

// the parts of `relative`, or false when it would leave the root
bool Parts(const fs::path& relative, std::vector<fs::path>* parts) {
    if (relative.is_absolute() || relative.has_root_name()) return false;
    // Normalising folds inner dots first: a/../b becomes b and passes, while a/../../b becomes
    // ../b and is refused at its first part.
    for (const fs::path& part : relative.lexically_normal()) {
        if (part == "..") return false;
        if (part.empty() || part == ".") continue;
        parts->push_back(part);
    }
    return true;
}

}  // namespace

OwnedFolder::Kind OwnedFolder::Inspect(const fs::path& relative, std::string* problem) const {
    std::vector<fs::path> parts;
    if (!Parts(relative, &parts)) {
        Tell(problem, relative.string() + " leaves the folder " + root_.string());
        return Kind::Other;
    }
    fs::path at = root_;
    for (size_t i = 0; i < parts.size(); ++i) {
        at /= parts[i];
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            // A part missing at any depth ends the walk: without a, the path a/b/c is Absent and b
            // is not looked at.
            if (errno == ENOENT) return Kind::Absent;
            Tell(problem, at.string() + " cannot be looked at (" + std::strerror(errno) + ")");
            return Kind::Other;
        }
        // A regular file is accepted only in last place; for a/b where a is a file, the result is
        // Other.
        const bool last = i + 1 == parts.size();
        if (last && S_ISREG(st.st_mode)) return Kind::RegularFile;
        if (S_ISDIR(st.st_mode)) {
            if (last) return Kind::Folder;
            continue;
        }
        Tell(problem, at.string() + " is " + WhatItIs(st.st_mode) + (last ? "" : ", not a folder"));
        return Kind::Other;
    }
    // the root itself
    return Kind::Folder;
}

bool OwnedFolder::MakeFolders(const fs::path& relative, std::string* problem) const {
    std::vector<fs::path> parts;
    if (!Parts(relative, &parts)) {
        Tell(problem, relative.string() + " leaves the folder " + root_.string());
        return false;
    }
    fs::path at = root_;
    for (const fs::path& part : parts) {
        at /= part;
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                Tell(problem, at.string() + " cannot be looked at (" + std::strerror(errno) + ")");
                return false;
            }
            // another process may make it at the same moment; what is there is looked at again
            if (::mkdir(at.c_str(), 0777) != 0 && errno != EEXIST) {
                Tell(problem, at.string() + " cannot be made (" + std::strerror(errno) + ")");
                return false;
            }
            // The failed lstat left no mode in st, so without this second look even a folder just
            // made would fail the check below.
            if (::lstat(at.c_str(), &st) != 0) {
                Tell(problem, at.string() + " cannot be looked at (" + std::strerror(errno) + ")");
                return false;
            }
        }
        if (!S_ISDIR(st.st_mode)) {
            Tell(problem, at.string() + " is " + WhatItIs(st.st_mode) + ", not a folder");
            return false;
        }
    }
    return true;
}

}  // namespace engine
