#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace arena {

/// The analytics logs of a balance run's matches, kept in the output folder as
/// `analytics/<level index>-<bots>-<seed>/<service>.jsonl`: one folder per match, because each
/// match is a fresh install and the logs' sequence rules hold per install. `events check` reads
/// such a tree (each subfolder on its own).
///
/// A match's folder holds only the regular files its worker wrote flat in its data folder's
/// `analytics/`; anything else found there (a link, a subfolder) is not carried. Every function
/// throws std::runtime_error naming the folder or file that could not be read or written.
struct MatchLogs {
    /// The folder name of one match, e.g. "3-10-7".
    static std::string FolderName(int levelIndex, int bots, uint32_t seed);

    /// Puts the logs of `from` into the new folder `to` (which must not exist): a rename when
    /// both are on one file system, else a copy and `from` removed.
    static void Move(const std::filesystem::path& from, const std::filesystem::path& to);

    /// Copies the logs of `from` into the new folder `to` (which must not exist).
    static void Copy(const std::filesystem::path& from, const std::filesystem::path& to);

    /// Throws unless `target` is a real folder or absent: the logs are written through no link
    /// and over no file.
    static void CheckTarget(const std::filesystem::path& target);

    /// Makes the match folders of `staged` those of `target` (made when absent): every match
    /// folder already there (an older run's, named as FolderName names them) is removed first,
    /// so the tree holds the matches of this run's files, no more. Anything else in `target` is
    /// left as it is; `staged` is used up.
    static void Replace(const std::filesystem::path& staged, const std::filesystem::path& target);
};

}  // namespace arena
