#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

namespace detail {
class StoreFile;
}

/// The local key-value store: string keys with a string, float or int value each, kept in one
/// SQLite database file (WAL journal). Reads and writes act on memory at once; Save() is the
/// commit point that writes every pending change in one transaction. Use it from one thread.
class KeyValueStore {
public:
    /// What a key holds.
    enum class ValueKind { None, String, Float, Int };

    /// Opens or creates the database (and its folder). A file that is not a readable database is
    /// logged as an error, moved aside to "<file>.corrupt" (or ".corrupt.1", ".corrupt.2", ...)
    /// and replaced by a fresh one. A single row whose value does not read as its type (another
    /// build's type, an edited file) is moved, with its exact bytes, out of the key table into the
    /// table "set_aside" (one numbered row per occurrence, never overwritten) when the store
    /// opens; the key then reads as absent, SetAsideKeys() lists it and a warning names it and its
    /// row. Other failures (permissions, locks, I/O, a full disk while moving a row aside) throw
    /// std::runtime_error naming the file.
    explicit KeyValueStore(std::filesystem::path file);
    /// Closes the database; changes not saved are dropped.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(const std::string& key) const;
    /// The stored string, or def when the key is absent or holds another type.
    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetString(const std::string& key, const std::string& value);
    /// The stored float, or def when the key is absent or holds another type.
    float GetFloat(const std::string& key, float def = 0) const;
    void SetFloat(const std::string& key, float value);
    /// The stored int, or def when the key is absent or holds another type.
    int GetInt(const std::string& key, int def = 0) const;
    void SetInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    /// The kind of value under `key`; None when absent.
    ValueKind KindOf(const std::string& key) const;
    /// Stores a copy of the value under `from` (of any kind) under `to`; nothing when `from` is
    /// absent.
    void CopyValue(const std::string& from, const std::string& to);

    /// Writes every change since the last successful Save in one transaction. On failure (disk
    /// full, I/O error) nothing of it is written, the error is logged and thrown as
    /// std::runtime_error naming the file, and the changes stay pending for the next Save.
    void Save();

    /// True when the constructor found an unreadable file and moved it aside.
    bool RecoveredFromCorruption() const { return _recovered; }
    /// Where the constructor moved an unreadable file; empty when it did not.
    const std::filesystem::path& MovedAsideTo() const { return _movedAsideTo; }
    /// The keys whose rows did not read and were moved to the "set_aside" table at this open.
    const std::vector<std::string>& SetAsideKeys() const { return _setAsideKeys; }
    const std::filesystem::path& filePath() const { return _file; }

private:
    using Value = std::variant<std::string, float, int>;

    void Set(const std::string& key, Value value);
    template <typename T>
    T Get(const std::string& key, const T& def) const;

    std::filesystem::path _file;
    std::unique_ptr<detail::StoreFile> _storeFile;
    std::unordered_map<std::string, Value> _values;
    // nullopt marks a deletion; applied after _pendingDeleteAll
    std::map<std::string, std::optional<Value>> _pending;
    bool _pendingDeleteAll = false;
    bool _recovered = false;
    std::filesystem::path _movedAsideTo;
    std::vector<std::string> _setAsideKeys;
};

}  // namespace engine
