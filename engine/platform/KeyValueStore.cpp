/*
 * Serves reads from a map loaded once at opening and writes changes back to SQLite in batches.
 * Each setter updates _values, which the getters read, and records the same change in _pending;
 * Save replays _pending inside one transaction. DeleteAll is kept as a flag that Save applies
 * before the pending entries, so the two together describe the way from the file's state to the
 * one in memory.
 */
#include "engine/platform/KeyValueStore.h"

#include "engine/platform/detail/StoreFile.h"

namespace engine {

using detail::BindStoreText;
using detail::QuotedStorePath;
using detail::StoreStatement;

// _file is declared before _storeFile, so it is already set when the store file is built from it.
KeyValueStore::KeyValueStore(std::filesystem::path file)
    // an absolute path also keeps a name starting with "file:" from being read as a URI
    : _file(std::filesystem::absolute(file)),
      _storeFile(std::make_unique<detail::StoreFile>(_file)) {
    detail::StoreFile::Opened opened = _storeFile->Open();
    _values = std::move(opened.values);
    // Must be read before the next line moves the path out.
    _recovered = !opened.movedAsideTo.empty();
    _movedAsideTo = std::move(opened.movedAsideTo);
    _setAsideKeys = std::move(opened.setAsideKeys);
}

// Defined here, where StoreFile is a complete type, as the unique_ptr needs to destroy it.
KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::HasKey(const std::string& key) const {
    return _values.count(key) != 0;
}

// Types are matched exactly, without conversion: an int 3 read through GetFloat gives def.
template <typename T>
T KeyValueStore::Get(const std::string& key, const T& def) const {
    auto it = _values.find(key);
    if (it == _values.end()) return def;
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

// The pending entry takes a copy first, because the second line moves the value away. A later
// change to the same key replaces the earlier one.
void KeyValueStore::Set(const std::string& key, Value value) {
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
    // Assigning nullopt keeps the key in the map as a deletion; erasing the entry would leave the
    // row in the file.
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
    // Copied out first, since Set may insert into _values and invalidate the iterator.
    Value copy = it->second;
    Set(to, std::move(copy));
}

void KeyValueStore::DeleteAll() {
    _values.clear();
    // Earlier changes are pointless once all rows go. After setting a, DeleteAll and setting b,
    // Save empties the table and writes only b.
    _pending.clear();
    _pendingDeleteAll = true;
}

void KeyValueStore::Save() {
    if (!_pendingDeleteAll && _pending.empty()) return;

    sqlite3* db = _storeFile->handle();
    // The message is built before the rollback, which would overwrite the connection's last error.
    // Autocommit is off only while a transaction is open, so a failed BEGIN is not rolled back. A
    // code is passed where the error comes from a result code and not from the connection.
    auto fail = [&](const char* step, int code = SQLITE_OK) {
        std::string message =
            "KeyValueStore: cannot save " + QuotedStorePath(_file) + " (" + step +
            "): " + (code != SQLITE_OK ? sqlite3_errstr(code) : sqlite3_errmsg(db));
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        detail::FailStore(message);
    };

    // IMMEDIATE asks for the write lock now, so a competing writer shows up here and not halfway
    // through the changes.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) fail("begin");
    {
        if (_pendingDeleteAll &&
            sqlite3_exec(db, "DELETE FROM entries", nullptr, nullptr, nullptr) != SQLITE_OK) {
            fail("delete all");
        }
        // Both statements are prepared once and reused for every key; their scope ends before the
        // COMMIT.
        StoreStatement upsert(
            db, "INSERT OR REPLACE INTO entries (key, type, value) VALUES (?1, ?2, ?3)");
        StoreStatement remove(db, "DELETE FROM entries WHERE key = ?1");
        if (upsert.rc != SQLITE_OK || remove.rc != SQLITE_OK) fail("prepare");

        for (const auto& [key, change] : _pending) {
            sqlite3_stmt* stmt = change ? upsert.get() : remove.get();
            // A stepped statement must be reset before it can be bound again, and clearing drops
            // the previous key's values.
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            int rc = BindStoreText(stmt, 1, key);
            if (change) {
                if (const auto* text = std::get_if<std::string>(&*change)) {
                    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, detail::kStoredString);
                    if (rc == SQLITE_OK) rc = BindStoreText(stmt, 3, *text);
                } else if (const auto* number = std::get_if<float>(&*change)) {
                    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, detail::kStoredFloat);
                    if (rc == SQLITE_OK) rc = sqlite3_bind_double(stmt, 3, *number);
                } else {
                    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, detail::kStoredInt);
                    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 3, std::get<int>(*change));
                }
            }
            // a refused binding would otherwise store NULL in its place
            if (rc != SQLITE_OK) fail("bind", rc);
            if (sqlite3_step(stmt) != SQLITE_DONE) fail("write");
        }
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) fail("commit");
    // Reached only after a successful commit, so a failed Save keeps its changes for the next try.
    _pending.clear();
    _pendingDeleteAll = false;
}

}  // namespace engine
