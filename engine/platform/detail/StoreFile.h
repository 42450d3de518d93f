#pragma once

// Engine-private: included by engine/platform .cpp files only, never by a public header.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine::detail {

/// A value of the key-value store as it is kept in memory.
using StoredValue = std::variant<std::string, float, int>;

/// The type column of the store's rows; it keeps the written type because SQLite turns a NaN
/// double into NULL, and the value column alone could not tell that from a damaged row.
inline constexpr int kStoredString = 0;
inline constexpr int kStoredFloat = 1;
inline constexpr int kStoredInt = 2;

/// "'<file>'", as every message of the store names its file.
std::string QuotedStorePath(const std::filesystem::path& file);

/// Logs `message` as an error and throws it as std::runtime_error.
[[noreturn]] void FailStore(const std::string& message);

/// Binds text by its length (so a key with a NUL inside stays whole); SQLITE_TOOBIG beyond int.
int BindStoreText(sqlite3_stmt* stmt, int index, const std::string& text);

/// One prepared statement, finalised with its owner. `rc` is the result of preparing it.
class StoreStatement {
public:
    StoreStatement(sqlite3* db, const char* sql) {
        rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr);
    }
    ~StoreStatement() { sqlite3_finalize(_stmt); }
    StoreStatement(const StoreStatement&) = delete;
    StoreStatement& operator=(const StoreStatement&) = delete;
    sqlite3_stmt* get() const { return _stmt; }

    int rc = SQLITE_OK;

private:
    sqlite3_stmt* _stmt = nullptr;
};

/// The store's database file: opening it, reading every row, and the recoveries that keep what
/// cannot be read. Writing changes (the commit) is the store's own business, on handle().
class StoreFile {
public:
    /// What Open found.
    struct Opened {
        std::unordered_map<std::string, StoredValue> values;
        /// Where an unreadable file was moved; empty when the file read.
        std::filesystem::path movedAsideTo;
        /// Keys whose rows did not read as their type and went to the table "set_aside".
        std::vector<std::string> setAsideKeys;
    };

    /// `file` is absolute; nothing is opened yet.
    explicit StoreFile(std::filesystem::path file);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    /// Creates the folder, opens or creates the database and reads every row. A file that is
    /// not a readable database is logged, moved aside to "<file>.corrupt" (".corrupt.1", ...,
    /// with its journal files) and replaced by a fresh one; odd rows are moved to "set_aside"
    /// and warned about. A link, folder or other non-regular file at the file or at one of its
    /// journal names is refused (thrown, left in place), so nothing is written through it.
    /// Other failures throw std::runtime_error naming the file.
    Opened Open();

    /// The open connection (extended result codes on); valid after Open.
    sqlite3* handle() const { return _db; }

private:
    bool TryOpen(Opened& opened, std::string& whyUnreadable);
    bool LoadEntries(Opened& opened, std::string& whyUnreadable);
    std::vector<std::string> SetAsideOddRows();
    std::filesystem::path MoveAside();
    void Close();

    std::filesystem::path _file;
    std::filesystem::path _openPath;  // _file in its folder with every link resolved
    sqlite3* _db = nullptr;
    std::vector<std::string> _oddKeys;  // rows LoadEntries could not read, not yet moved
};

}  // namespace engine::detail
