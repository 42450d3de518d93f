/*
 * Answers reads from a map in memory and collects unsaved changes in a second map, which Save
 * turns into one SQLite transaction. Construction opens the file, checks it and loads its rows
 * before writing to it; a file whose content is unreadable is renamed and a second open creates an
 * empty one. Rows that do not read as their type are noted during the load and moved to another
 * table once the open has succeeded. Failures end in Fail, which logs and throws, so code holding
 * a connection or a transaction closes it or rolls it back first.
 */
#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "engine/platform/Log.h"

namespace engine {

namespace {

// The type column keeps the written type: SQLite turns a NaN double into NULL, and the value
// column alone could not tell that from a damaged row.
constexpr int kTypeString = 0;
// These numbers are stored in the type column of existing files; renumbering them would make saved
// rows mismatch their storage and be set aside at the next open.
constexpr int kTypeFloat = 1;
constexpr int kTypeInt = 2;

std::string Quoted(const std::filesystem::path& file) {
    // appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "'" + string
    std::string quoted(1, '\'');
    quoted += file.string();
    quoted += '\'';
    return quoted;
}

[[noreturn]] void Fail(const std::string& message) {
    Log::Error(message);
    throw std::runtime_error(message);
}

// Owns one prepared statement and finalizes it on every way out of a scope, including a throw. The
// constructor does not throw on bad SQL: it leaves the result in rc, which must be checked before
// stepping.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return _stmt; }

    int rc = SQLITE_OK;

private:
    sqlite3_stmt* _stmt = nullptr;
};

bool IsContentError(int rc) {
    // Extended codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff is
    // 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Appends to the whole name and does not replace the extension: "prefs.sqlite" with "-wal" becomes
// "prefs.sqlite-wal", the name SQLite itself uses.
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

int BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // SQLite takes the length as an int, and a negative one means "up to the first zero byte", so
    // a larger size is refused before the cast. The explicit length also keeps zero bytes inside
    // the text.
    if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return SQLITE_TOOBIG;
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
}

// Files SQLite keeps beside a database, found by name alone, so they have to be renamed together
// with it.
const char* const kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file) : _file(std::filesystem::absolute(file)) {
    // an absolute path also keeps a name starting with "file:" from being read as a URI
    std::error_code ec;
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
    if (ec)
        Fail("KeyValueStore: cannot create the folder of " + Quoted(_file) + ": " + ec.message());

    std::string whyUnreadable;
    // False means unreadable content, with the connection already closed so that the file can be
    // renamed. Locks, permissions and I/O errors throw from inside and leave the file where it is.
    if (TryOpen(whyUnreadable)) {
        SetAsideOddRows();
        return;
    }
    std::filesystem::path aside = MoveAside();
    Log::Error("KeyValueStore: " + Quoted(_file) + " is not a readable database (" + whyUnreadable +
               "); moved it to " + Quoted(aside) + " and started a fresh one");
    _recovered = true;
    _movedAsideTo = aside;
    // A second failure throws instead of moving another file aside, so recovery cannot loop. The
    // new file has no rows, hence no call to SetAsideOddRows.
    if (!TryOpen(whyUnreadable)) {
        Fail("KeyValueStore: cannot create a fresh database at " + Quoted(_file) + ": " +
             whyUnreadable);
    }
}

// Copies each odd row to set_aside and deletes it from entries within one transaction. If a step
// fails, the rows are still in entries and the next open finds them again.
void KeyValueStore::SetAsideOddRows() {
    if (_oddKeys.empty()) return;
    // Moved rather than left in place: a later Save of the same key would replace the row, and
    // the value nobody could read would be gone for good.
    auto fail = [&](const std::string& step) {
        // The message is built first because a ROLLBACK would replace the connection's error text.
        // Autocommit is off only while a transaction is open, and SQLite may already have ended it
        // itself after some errors. Close is needed since the destructor does not run when the
        // constructor throws.
        std::string message = "KeyValueStore: cannot set aside unreadable rows of " +
                              Quoted(_file) + " (" + step + "): " + sqlite3_errmsg(_db);
        if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        Close();
        Fail(message);
    };
    // AUTOINCREMENT does not reuse row numbers, so a key that goes bad at two different opens
    // keeps both values. The value column has no declared type, so the copy keeps its storage
    // class.
    if (sqlite3_exec(_db,
                     "CREATE TABLE IF NOT EXISTS set_aside ("
                     "id INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT NOT NULL, type INTEGER, "
                     "value, set_aside_at INTEGER NOT NULL)",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail("create table");
    }
    // IMMEDIATE takes the write lock now, so a busy database fails here and not halfway through
    // the moves.
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) fail("begin");
    std::vector<std::pair<std::string, sqlite3_int64>> moved;
    {
        // The copy stays inside SQL, so a value this code cannot interpret never has to pass
        // through a C++ type.
        Statement copy(_db,
                       "INSERT INTO set_aside (key, type, value, set_aside_at) "
                       "SELECT key, type, value, CAST(strftime('%s','now') AS INTEGER) "
                       "FROM entries WHERE key = ?1");
        Statement remove(_db, "DELETE FROM entries WHERE key = ?1");
        if (copy.rc != SQLITE_OK || remove.rc != SQLITE_OK) fail("prepare");
        for (const std::string& key : _oddKeys) {
            // A statement that has been stepped must be reset before SQLite accepts new bindings
            // on it.
            sqlite3_reset(copy.get());
            if (BindText(copy.get(), 1, key) != SQLITE_OK || sqlite3_step(copy.get()) != SQLITE_DONE)
                fail("copy");
            // Read before the next insert replaces it; the DELETE that follows does not change it.
            moved.emplace_back(key, sqlite3_last_insert_rowid(_db));
            sqlite3_reset(remove.get());
            if (BindText(remove.get(), 1, key) != SQLITE_OK ||
                sqlite3_step(remove.get()) != SQLITE_DONE)
                fail("remove");
        }
    }
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) fail("commit");
    _oddKeys.clear();
    // Reported only after the commit, so no warning names a row that was rolled back.
    for (const auto& [key, row] : moved) {
        Log::Warning("KeyValueStore: " + Quoted(_file) + " held a value for key '" + key +
                     "' that does not read as its type; kept it in table set_aside, row " +
                     std::to_string(row) + ", and the key reads as absent");
        _setAsideKeys.push_back(key);
    }
}

KeyValueStore::~KeyValueStore() {
    Close();
}

void KeyValueStore::Close() {
    // close_v2 accepts a connection with live statements and frees it when the last one is
    // finalized. The error paths rely on this, as they close while a Statement is still in scope.
    // Clearing the pointer makes a second Close harmless.
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

// Returns true with the connection open and _values loaded, or false with the reason and the
// connection closed. Failures that are not about the content close the connection and throw.
bool KeyValueStore::TryOpen(std::string& whyUnreadable) {
    // An earlier attempt may have loaded some rows before it hit the damage; they must not show up
    // in the fresh store.
    _values.clear();
    _oddKeys.clear();
    int rc =
        sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite normally hands back a handle even when opening fails, and that handle must be
        // closed too; it is null only when memory ran out.
        std::string message = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        Close();
        Fail("KeyValueStore: cannot open " + Quoted(_file) + ": " + message);
    }
    sqlite3_extended_result_codes(_db, 1);
    // Waits up to 2000 ms for another connection's lock before a step reports busy, which then
    // throws.
    sqlite3_busy_timeout(_db, 2000);

    // Content errors mean the file is not ours to read; in the schema steps a plain SQL error
    // means a foreign table layout. Anything else (locks, permissions, I/O) is not the file's
    // fault and must not get it moved aside.
    auto failed = [&](int code, bool sqlErrorMeansUnreadable) {
        // Returns false for the three success codes, and true after closing when the file counts
        // as unreadable. The text is fetched before Close, while the connection can still give it.
        if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return false;
        std::string message = ErrorText(_db, code);
        if (IsContentError(code) || (sqlErrorMeansUnreadable && (code & 0xff) == SQLITE_ERROR)) {
            whyUnreadable = message;
            Close();
            return true;
        }
        Close();
        Fail("KeyValueStore: cannot open " + Quoted(_file) + ": " + message);
    };

    // Everything is read before anything is written, so a file found unreadable is moved aside
    // with exactly the bytes it had.
    bool hasTable = false;
    {
        Statement lookup(_db, "SELECT count(*) FROM sqlite_schema WHERE name = 'entries'");
        if (failed(lookup.rc, true)) return false;
        int step = sqlite3_step(lookup.get());
        if (failed(step, true)) return false;
        // No entries table means a new or empty database, not a damaged one: the load is skipped
        // and the table created below.
        hasTable = step == SQLITE_ROW && sqlite3_column_int(lookup.get(), 0) > 0;
    }
    {
        // damage in pages the reads above never touch would otherwise fail every later flush
        Statement check(_db, "PRAGMA quick_check");
        if (failed(check.rc, true)) return false;
        int step = sqlite3_step(check.get());
        if (failed(step, true)) return false;
        const unsigned char* result = step == SQLITE_ROW ? sqlite3_column_text(check.get(), 0) : nullptr;
        std::string verdict = result ? reinterpret_cast<const char*>(result) : "no answer";
        // A sound file answers with the single row "ok"; otherwise the first row describes damage
        // and serves as the reason.
        if (verdict != "ok") {
            whyUnreadable = "integrity check: " + verdict;
            Close();
            return false;
        }
    }
    if (hasTable && !LoadEntries(whyUnreadable)) {
        // LoadEntries returns false with the connection still open, so it is closed here before
        // the file is renamed.
        Close();
        return false;
    }

    {
        Statement journal(_db, "PRAGMA journal_mode=WAL");
        // With false, a plain SQL error throws: the content has already been read successfully, so
        // the file must not be moved aside for it.
        if (failed(journal.rc, false)) return false;
        int step = sqlite3_step(journal.get());
        if (failed(step, false)) return false;
        const unsigned char* mode = sqlite3_column_text(journal.get(), 0);
        std::string modeText = mode ? reinterpret_cast<const char*>(mode) : "";
        if (modeText != "wal") {
            // still atomic with a rollback journal; only concurrent readers lose out
            Log::Warning("KeyValueStore: " + Quoted(_file) +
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

bool KeyValueStore::LoadEntries(std::string& whyUnreadable) {
    // false with the reason for content and layout errors; other failures throw
    auto unreadable = [&](int code) {
        std::string message = ErrorText(_db, code);
        // The same split as in TryOpen: damage or a foreign column layout is reported back, while
        // a lock or I/O error throws so that a good file stays in place.
        if (!IsContentError(code) && (code & 0xff) != SQLITE_ERROR) {
            Close();
            Fail("KeyValueStore: cannot read " + Quoted(_file) + ": " + message);
        }
        whyUnreadable = message;
        return false;
    };
    Statement select(_db, "SELECT key, type, value FROM entries");
    if (select.rc != SQLITE_OK) return unreadable(select.rc);
    for (;;) {
        int step = sqlite3_step(select.get());
        if (step == SQLITE_DONE) return true;
        if (step != SQLITE_ROW) return unreadable(step);
        sqlite3_stmt* row = select.get();
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        // The text is fetched before its byte count so that the count belongs to the UTF-8 form.
        // Passing the length keeps zero bytes inside a key.
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        int type = sqlite3_column_int(row, 1);
        int storage = sqlite3_column_type(row, 2);
        // A row is accepted only if the written type and SQLite's storage class agree. An int must
        // also fit: type 2 holding 3000000000 is stored as INTEGER but exceeds 2147483647, so it
        // goes to _oddKeys instead of being cut down.
        if (type == kTypeString && storage == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            _values[key] =
                std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 2)));
        } else if (type == kTypeFloat && storage == SQLITE_FLOAT) {
            _values[key] = static_cast<float>(sqlite3_column_double(row, 2));
        } else if (type == kTypeFloat && storage == SQLITE_NULL) {
            // SQLite stores a NaN double as NULL
            _values[key] = std::numeric_limits<float>::quiet_NaN();
        } else if (type == kTypeInt && storage == SQLITE_INTEGER &&
                   sqlite3_column_int64(row, 2) >= std::numeric_limits<int>::min() &&
                   sqlite3_column_int64(row, 2) <= std::numeric_limits<int>::max()) {
            _values[key] = static_cast<int>(sqlite3_column_int64(row, 2));
        } else {
            // one odd row (another build's type, an edited file) is not worth the whole store;
            // it is moved aside once the open has succeeded
            _oddKeys.push_back(key);
        }
    }
}

// Renames the database and its companions to the first free name and returns it. Any failure
// throws, so the constructor does not go on to open a fresh file at the old path.
std::filesystem::path KeyValueStore::MoveAside() {
    auto candidateIsFree = [](const std::filesystem::path& candidate) {
        if (Occupied(candidate)) return false;
        for (const char* suffix : kCompanionSuffixes) {
            if (Occupied(WithSuffix(candidate, suffix))) return false;
        }
        return true;
    };
    std::filesystem::path aside = WithSuffix(_file, ".corrupt");
    // A name is free only if its companion names are too. With "prefs.sqlite.corrupt" taken,
    // "prefs.sqlite.corrupt.1" is tried next; a lone "prefs.sqlite.corrupt-wal" is enough to rule
    // out the first.
    for (int n = 1; !candidateIsFree(aside); ++n) {
        aside = WithSuffix(_file, ".corrupt." + std::to_string(n));
    }
    std::error_code ec;
    std::filesystem::rename(_file, aside, ec);
    if (ec) {
        Fail("KeyValueStore: " + Quoted(_file) +
             " is not a readable database and cannot be moved to " + Quoted(aside) + ": " +
             ec.message());
    }
    // a journal left beside the old file would otherwise be replayed into the fresh database
    for (const char* suffix : kCompanionSuffixes) {
        std::filesystem::path companion = WithSuffix(_file, suffix);
        if (!Occupied(companion)) continue;
        // The suffix goes after the new name, as in "prefs.sqlite.corrupt-wal", so SQLite still
        // finds the journal that belongs to the moved database.
        std::filesystem::rename(companion, WithSuffix(aside, suffix), ec);
        if (ec) {
            Fail("KeyValueStore: cannot move " + Quoted(companion) + " beside " + Quoted(aside) +
                 ": " + ec.message());
        }
    }
    return aside;
}

bool KeyValueStore::HasKey(const std::string& key) const {
    return _values.count(key) != 0;
}

template <typename T>
T KeyValueStore::Get(const std::string& key, const T& def) const {
    auto it = _values.find(key);
    if (it == _values.end()) return def;
    // get_if gives null when the key holds another type, and nothing is converted: GetFloat on a
    // key holding the int 3 returns def.
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : def;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& def) const {
    return Get<std::string>(key, def);
}

float KeyValueStore::GetFloat(const std::string& key, float def) const {
    return Get<float>(key, def);
}

int KeyValueStore::GetInt(const std::string& key, int def) const {
    return Get<int>(key, def);
}

void KeyValueStore::Set(const std::string& key, Value value) {
    // The pending copy comes first because the next line moves the value away. Writing both maps
    // keeps reads current before any Save.
    _pending[key] = value;
    _values[key] = std::move(value);
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
    Set(key, value);
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    Set(key, value);
}

void KeyValueStore::DeleteKey(const std::string& key) {
    _values.erase(key);
    // Recorded even if the key is not in memory, and it replaces a pending write of the same key:
    // SetInt then DeleteKey leaves only the deletion to save.
    _pending[key] = std::nullopt;
}

KeyValueStore::ValueKind KeyValueStore::KindOf(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return ValueKind::None;
    if (std::holds_alternative<std::string>(it->second)) return ValueKind::String;
    if (std::holds_alternative<float>(it->second)) return ValueKind::Float;
    return ValueKind::Int;
}

void KeyValueStore::CopyValue(const std::string& from, const std::string& to) {
    auto it = _values.find(from);
    if (it == _values.end()) return;
    // Copied out first, since Set may insert into _values and a rehash would invalidate the
    // iterator.
    Value copy = it->second;
    Set(to, std::move(copy));
}

void KeyValueStore::DeleteAll() {
    _values.clear();
    // Earlier changes are dropped because the table-wide delete covers them; later ones collect
    // anew and are written after it. Setting "a", calling DeleteAll and setting "b" saves a delete
    // of all rows followed by "b" alone.
    _pending.clear();
    _pendingDeleteAll = true;
}

void KeyValueStore::Save() {
    // With nothing changed the file is not touched, so frequent calls cost no transaction.
    if (!_pendingDeleteAll && _pending.empty()) return;

    // A code is passed for refused bindings, because BindText can reject a text without calling
    // SQLite and the connection's own message would then be about something else. The connection
    // stays open after the rollback so that a later Save can retry.
    auto fail = [&](const char* step, int code = SQLITE_OK) {
        std::string message = "KeyValueStore: cannot save " + Quoted(_file) + " (" + step + "): " +
                              (code != SQLITE_OK ? sqlite3_errstr(code) : sqlite3_errmsg(_db));
        if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        Fail(message);
    };

    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) fail("begin");
    {
        if (_pendingDeleteAll &&
            sqlite3_exec(_db, "DELETE FROM entries", nullptr, nullptr, nullptr) != SQLITE_OK) {
            fail("delete all");
        }
        // REPLACE covers new and existing keys alike, including a key whose type has changed.
        Statement upsert(_db,
                         "INSERT OR REPLACE INTO entries (key, type, value) VALUES (?1, ?2, ?3)");
        Statement remove(_db, "DELETE FROM entries WHERE key = ?1");
        if (upsert.rc != SQLITE_OK || remove.rc != SQLITE_OK) fail("prepare");

        // The map holds one entry per key, its latest change, so the order of the keys does not
        // affect the result.
        for (const auto& [key, change] : _pending) {
            sqlite3_stmt* stmt = change ? upsert.get() : remove.get();
            sqlite3_reset(stmt);
            // Reset alone keeps the old bindings; clearing them stops the previous key's value
            // from carrying over into this row.
            sqlite3_clear_bindings(stmt);
            int rc = BindText(stmt, 1, key);
            if (change) {
                if (const auto* text = std::get_if<std::string>(&*change)) {
                    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, kTypeString);
                    if (rc == SQLITE_OK) rc = BindText(stmt, 3, *text);
                } else if (const auto* number = std::get_if<float>(&*change)) {
                    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, kTypeFloat);
                    // Widening a float to double is exact, so casting back on load returns the
                    // same number. A NaN becomes NULL here, and the type bound above lets
                    // LoadEntries restore it.
                    if (rc == SQLITE_OK) rc = sqlite3_bind_double(stmt, 3, *number);
                } else {
                    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, kTypeInt);
                    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 3, std::get<int>(*change));
                }
            }
            // a refused binding would otherwise store NULL in its place
            if (rc != SQLITE_OK) fail("bind", rc);
            if (sqlite3_step(stmt) != SQLITE_DONE) fail("write");
        }
    }
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) fail("commit");
    // Forgotten only once the commit has succeeded; a throw before this point keeps the changes
    // and the delete-all flag for the next Save.
    _pending.clear();
    _pendingDeleteAll = false;
}

}  // namespace engine
