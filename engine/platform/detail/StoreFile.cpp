#include "engine/platform/detail/StoreFile.h"

#include <limits>
#include <stdexcept>
#include <system_error>

#include "engine/platform/Log.h"

namespace engine::detail {

namespace {

bool IsContentError(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

bool Occupied(const std::filesystem::path& file) {
    std::error_code ignored;
    // symlink_status: a dangling link still occupies the name
    return std::filesystem::exists(std::filesystem::symlink_status(file, ignored));
}

// errmsg describes the latest call on the connection; errstr the code we actually got
std::string ErrorText(sqlite3* db, int code) {
    std::string message = sqlite3_errmsg(db);
    std::string generic = sqlite3_errstr(code);
    return message == generic ? message : message + " (" + generic + ")";
}

const char* const kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// What stands at `file` when it is neither absent nor a regular file, read without following a
// link; empty otherwise.
std::string NotARegularFile(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::symlink_status(file, ec);
    switch (status.type()) {
        case std::filesystem::file_type::not_found:
        case std::filesystem::file_type::regular:
            return "";
        case std::filesystem::file_type::symlink:
            return "a symbolic link";
        case std::filesystem::file_type::directory:
            return "a folder";
        default:
            return ec ? "unreadable (" + ec.message() + ")" : "not a regular file";
    }
}

}  // namespace

std::string QuotedStorePath(const std::filesystem::path& file) {
    // appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "'" + string
    std::string quoted(1, '\'');
    quoted += file.string();
    quoted += '\'';
    return quoted;
}

void FailStore(const std::string& message) {
    Log::Error(message);
    throw std::runtime_error(message);
}

int BindStoreText(sqlite3_stmt* stmt, int index, const std::string& text) {
    if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return SQLITE_TOOBIG;
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
}

StoreFile::StoreFile(std::filesystem::path file) : _file(std::move(file)) {}

StoreFile::~StoreFile() {
    Close();
}

void StoreFile::Close() {
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

StoreFile::Opened StoreFile::Open() {
    std::error_code ec;
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
    if (ec) {
        FailStore("KeyValueStore: cannot create the folder of " + QuotedStorePath(_file) + ": " +
                  ec.message());
    }

    // A link at the file would have SQLite read and write wherever it points, so only regular
    // files are opened; the journal names are checked too, so that a refusal names the culprit.
    // Whatever stands there is left as it is for the user to look at.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::path path = WithSuffix(_file, suffix);
        std::string what = NotARegularFile(path);
        if (!what.empty()) {
            FailStore("KeyValueStore: " + QuotedStorePath(path) + " is " + what +
                      "; the store opens only regular files and left it as it is");
        }
    }
    // The folder's own path may hold links (the user's choice); it is resolved once so that the
    // no-follow open refuses a link at the file alone, also one planted after the check above.
    _openPath = std::filesystem::canonical(_file.parent_path(), ec) / _file.filename();
    if (ec) {
        FailStore("KeyValueStore: cannot resolve the folder of " + QuotedStorePath(_file) + ": " +
                  ec.message());
    }

    Opened opened;
    std::string whyUnreadable;
    if (TryOpen(opened, whyUnreadable)) {
        opened.setAsideKeys = SetAsideOddRows();
        return opened;
    }
    std::filesystem::path aside = MoveAside();
    Log::Error("KeyValueStore: " + QuotedStorePath(_file) + " is not a readable database (" +
               whyUnreadable + "); moved it to " + QuotedStorePath(aside) +
               " and started a fresh one");
    if (!TryOpen(opened, whyUnreadable)) {
        FailStore("KeyValueStore: cannot create a fresh database at " + QuotedStorePath(_file) +
                  ": " + whyUnreadable);
    }
    opened.movedAsideTo = aside;
    return opened;
}

std::vector<std::string> StoreFile::SetAsideOddRows() {
    if (_oddKeys.empty()) return {};
    // Moved rather than left in place: a later Save of the same key would replace the row, and
    // the value nobody could read would be gone for good.
    auto fail = [&](const std::string& step) {
        std::string message = "KeyValueStore: cannot set aside unreadable rows of " +
                              QuotedStorePath(_file) + " (" + step + "): " + sqlite3_errmsg(_db);
        if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        Close();
        FailStore(message);
    };
    if (sqlite3_exec(_db,
                     "CREATE TABLE IF NOT EXISTS set_aside ("
                     "id INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT NOT NULL, type INTEGER, "
                     "value, set_aside_at INTEGER NOT NULL)",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail("create table");
    }
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) fail("begin");
    std::vector<std::pair<std::string, sqlite3_int64>> moved;
    {
        StoreStatement copy(_db,
                            "INSERT INTO set_aside (key, type, value, set_aside_at) "
                            "SELECT key, type, value, CAST(strftime('%s','now') AS INTEGER) "
                            "FROM entries WHERE key = ?1");
        StoreStatement remove(_db, "DELETE FROM entries WHERE key = ?1");
        if (copy.rc != SQLITE_OK || remove.rc != SQLITE_OK) fail("prepare");
        for (const std::string& key : _oddKeys) {
            sqlite3_reset(copy.get());
            if (BindStoreText(copy.get(), 1, key) != SQLITE_OK ||
                sqlite3_step(copy.get()) != SQLITE_DONE)
                fail("copy");
            moved.emplace_back(key, sqlite3_last_insert_rowid(_db));
            sqlite3_reset(remove.get());
            if (BindStoreText(remove.get(), 1, key) != SQLITE_OK ||
                sqlite3_step(remove.get()) != SQLITE_DONE)
                fail("remove");
        }
    }
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) fail("commit");
    _oddKeys.clear();
    std::vector<std::string> keys;
    for (const auto& [key, row] : moved) {
        Log::Warning("KeyValueStore: " + QuotedStorePath(_file) + " held a value for key '" + key +
                     "' that does not read as its type; kept it in table set_aside, row " +
                     std::to_string(row) + ", and the key reads as absent");
        keys.push_back(key);
    }
    return keys;
}

bool StoreFile::TryOpen(Opened& opened, std::string& whyUnreadable) {
    opened.values.clear();
    _oddKeys.clear();
    // SQLite opens the journal files beside it without following links, as the file itself
    int rc =
        sqlite3_open_v2(_openPath.c_str(), &_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        Close();
        FailStore("KeyValueStore: cannot open " + QuotedStorePath(_file) + ": " + message);
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, 2000);

    // Content errors mean the file is not ours to read; in the schema steps a plain SQL error
    // means a foreign table layout. Anything else (locks, permissions, I/O) is not the file's
    // fault and must not get it moved aside.
    auto failed = [&](int code, bool sqlErrorMeansUnreadable) {
        if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return false;
        std::string message = ErrorText(_db, code);
        if (IsContentError(code) || (sqlErrorMeansUnreadable && (code & 0xff) == SQLITE_ERROR)) {
            whyUnreadable = message;
            Close();
            return true;
        }
        Close();
        FailStore("KeyValueStore: cannot open " + QuotedStorePath(_file) + ": " + message);
    };

    // Everything is read before anything is written, so a file found unreadable is moved aside
    // with exactly the bytes it had.
    bool hasTable = false;
    {
        StoreStatement lookup(_db, "SELECT count(*) FROM sqlite_schema WHERE name = 'entries'");
        if (failed(lookup.rc, true)) return false;
        int step = sqlite3_step(lookup.get());
        if (failed(step, true)) return false;
        hasTable = step == SQLITE_ROW && sqlite3_column_int(lookup.get(), 0) > 0;
    }
    {
        // damage in pages the reads above never touch would otherwise fail every later flush
        StoreStatement check(_db, "PRAGMA quick_check");
        if (failed(check.rc, true)) return false;
        int step = sqlite3_step(check.get());
        if (failed(step, true)) return false;
        const unsigned char* result =
            step == SQLITE_ROW ? sqlite3_column_text(check.get(), 0) : nullptr;
        std::string verdict = result ? reinterpret_cast<const char*>(result) : "no answer";
        if (verdict != "ok") {
            whyUnreadable = "integrity check: " + verdict;
            Close();
            return false;
        }
    }
    if (hasTable && !LoadEntries(opened, whyUnreadable)) {
        Close();
        return false;
    }

    {
        StoreStatement journal(_db, "PRAGMA journal_mode=WAL");
        if (failed(journal.rc, false)) return false;
        int step = sqlite3_step(journal.get());
        if (failed(step, false)) return false;
        const unsigned char* mode = sqlite3_column_text(journal.get(), 0);
        std::string modeText = mode ? reinterpret_cast<const char*>(mode) : "";
        if (modeText != "wal") {
            // still atomic with a rollback journal; only concurrent readers lose out
            Log::Warning("KeyValueStore: " + QuotedStorePath(_file) +
                         " cannot use a write-ahead journal; using " + modeText);
        }
    }
    // a flush is rare (debounced) and must survive power loss once Save returns
    if (failed(sqlite3_exec(_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr), false)) {
        return false;
    }
    return !failed(sqlite3_exec(_db,
                                "CREATE TABLE IF NOT EXISTS entries ("
                                "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value"
                                ") WITHOUT ROWID",
                                nullptr, nullptr, nullptr),
                   true);
}

bool StoreFile::LoadEntries(Opened& opened, std::string& whyUnreadable) {
    // false with the reason for content and layout errors; other failures throw
    auto unreadable = [&](int code) {
        std::string message = ErrorText(_db, code);
        if (!IsContentError(code) && (code & 0xff) != SQLITE_ERROR) {
            Close();
            FailStore("KeyValueStore: cannot read " + QuotedStorePath(_file) + ": " + message);
        }
        whyUnreadable = message;
        return false;
    };
    StoreStatement select(_db, "SELECT key, type, value FROM entries");
    if (select.rc != SQLITE_OK) return unreadable(select.rc);
    for (;;) {
        int step = sqlite3_step(select.get());
        if (step == SQLITE_DONE) return true;
        if (step != SQLITE_ROW) return unreadable(step);
        sqlite3_stmt* row = select.get();
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        int type = sqlite3_column_int(row, 1);
        int storage = sqlite3_column_type(row, 2);
        if (type == kStoredString && storage == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            opened.values[key] =
                std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 2)));
        } else if (type == kStoredFloat && storage == SQLITE_FLOAT) {
            opened.values[key] = static_cast<float>(sqlite3_column_double(row, 2));
        } else if (type == kStoredFloat && storage == SQLITE_NULL) {
            // SQLite stores a NaN double as NULL
            opened.values[key] = std::numeric_limits<float>::quiet_NaN();
        } else if (type == kStoredInt && storage == SQLITE_INTEGER &&
                   sqlite3_column_int64(row, 2) >= std::numeric_limits<int>::min() &&
                   sqlite3_column_int64(row, 2) <= std::numeric_limits<int>::max()) {
            opened.values[key] = static_cast<int>(sqlite3_column_int64(row, 2));
        } else {
            // one odd row (another build's type, an edited file) is not worth the whole store;
            // it is moved aside once the open has succeeded
            _oddKeys.push_back(key);
        }
    }
}

std::filesystem::path StoreFile::MoveAside() {
    auto candidateIsFree = [](const std::filesystem::path& candidate) {
        if (Occupied(candidate)) return false;
        for (const char* suffix : kCompanionSuffixes) {
            if (Occupied(WithSuffix(candidate, suffix))) return false;
        }
        return true;
    };
    std::filesystem::path aside = WithSuffix(_file, ".corrupt");
    for (int n = 1; !candidateIsFree(aside); ++n) {
        aside = WithSuffix(_file, ".corrupt." + std::to_string(n));
    }
    std::error_code ec;
    std::filesystem::rename(_file, aside, ec);
    if (ec) {
        FailStore("KeyValueStore: " + QuotedStorePath(_file) +
                  " is not a readable database and cannot be moved to " + QuotedStorePath(aside) +
                  ": " + ec.message());
    }
    // a journal left beside the old file would otherwise be replayed into the fresh database
    for (const char* suffix : kCompanionSuffixes) {
        std::filesystem::path companion = WithSuffix(_file, suffix);
        if (!Occupied(companion)) continue;
        std::filesystem::rename(companion, WithSuffix(aside, suffix), ec);
        if (ec) {
            FailStore("KeyValueStore: cannot move " + QuotedStorePath(companion) + " beside " +
                      QuotedStorePath(aside) + ": " + ec.message());
        }
    }
    return aside;
}

}  // namespace engine::detail
