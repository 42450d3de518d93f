#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// A folder the product owns (the data folder) and the paths below it, looked at part by part
/// without following links, so a link, device or pipe planted in it cannot lead a read or a
/// write out of it. The root itself is trusted as given (it may be a link the user made). Files
/// read or written below the root go through Inspect first; a temporary or an append then opens
/// the last part with O_NOFOLLOW, so a link put there in between is refused as well.
class OwnedFolder {
public:
    enum class Kind {
        Absent,
        RegularFile,
        Folder,
        /// a link, a device, a pipe or a socket, or a path that leaves the root
        Other,
    };

    explicit OwnedFolder(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return root_ / relative; }

    /// What `relative` is: every part before the last must be a real folder (a missing one makes
    /// the whole path Absent); the last is looked at with lstat. For Other, `problem` (when given)
    /// names the part and what it is.
    Kind Inspect(const std::filesystem::path& relative, std::string* problem = nullptr) const;

    /// Makes `relative` a real folder below the root, creating its missing parts one at a time;
    /// false with `problem` naming the part that is in the way (a file, a link) or cannot be made.
    bool MakeFolders(const std::filesystem::path& relative, std::string* problem = nullptr) const;

private:
    std::filesystem::path root_;
};

}  // namespace engine
