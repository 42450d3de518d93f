#pragma once

namespace arena {

/// The key-value store keys of the saved documents.
struct UserPrefs {
    /// The user profile (the data root's God).
    static constexpr const char* God = "god";
    /// The chest counters (the data root's Chests).
    static constexpr const char* Chests = "chests";
    /// Whether the tutorial was completed (the data root's Tutorial).
    static constexpr const char* Tutorial = "tutorial";
    /// Reserved for PrivacyData; nothing reads or writes it.
    static constexpr const char* Privacy = "privacy";
};

}  // namespace arena
