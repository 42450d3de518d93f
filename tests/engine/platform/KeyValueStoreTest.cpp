/*
 * Checks the SQLite-backed store mainly by closing it and opening the same file again, so that
 * what is read back came from disk and not from memory. Values carry a type, and changes stay
 * pending until Save commits them together. Other tests go round the store: they overwrite the
 * file with damaged bytes, insert rows through sqlite3, plant links or folders, or cap the file
 * size, and then look at how opening or saving reports it. The fixture gives each test its own
 * folder and collects logged errors.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "support/FileSizeLimit.h"

namespace engine {
namespace {

// Reads in binary so the result can be compared byte for byte; a missing file gives an empty
// string.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The length is passed explicitly, so zero bytes in the data are written like the rest.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

using testsupport::FileSizeLimit;

class KeyValueStoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrEnabled(false);
        // Only errors are collected here; a test that looks at warnings adds its own subscription.
        // The callback captures this, so TearDown must remove it.
        _logId = Log::Subscribe([this](LogType type, const std::string& message) {
            if (type == LogType::Error) _errors.push_back(message);
        });
    }
    void TearDown() override {
        Log::Unsubscribe(_logId);
        Log::SetStderrEnabled(true);
    }

    testsupport::TempDir _folder;
    // Must stay below _folder, because members are initialized in declaration order and this
    // initializer reads it.
    std::filesystem::path _file = _folder.path() / "prefs.sqlite";
    std::vector<std::string> _errors;

private:
    int _logId = 0;
};

TEST_F(KeyValueStoreFixture, SavedValuesKeepTheirTypeAcrossReopening) {
    enum class Kind { String, Float, Int };
    // A case uses only the value field that its kind selects; the other two hold fillers.
    struct Case {
        std::string key;
        Kind kind;
        std::string text;
        float number;
        int integer;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The text "42" must not come back as a number, and the smallest, largest and infinite values
    // would expose rounding or narrowing on the way to disk.
    const std::vector<Case> cases = {
        {"god", Kind::String, R"({"_name":"","_currentLevelIndex":3})", 0, 0},
        {"empty", Kind::String, "", 0, 0},
        {"numeric text", Kind::String, "42", 0, 0},
        {"SM_MusicVolume", Kind::Float, "", 0.35f, 0},
        {"tiny", Kind::Float, "", std::numeric_limits<float>::denorm_min(), 0},
        {"huge", Kind::Float, "", -std::numeric_limits<float>::max(), 0},
        {"infinite", Kind::Float, "", inf, 0},
        {"SM_MusicMute", Kind::Int, "", 0, 1},
        {"lowest", Kind::Int, "", 0, INT_MIN},
        {"highest", Kind::Int, "", 0, INT_MAX},
    };
    {
        KeyValueStore store(_file);
        for (const Case& c : cases) {
            if (c.kind == Kind::String) store.SetString(c.key, c.text);
            if (c.kind == Kind::Float) store.SetFloat(c.key, c.number);
            if (c.kind == Kind::Int) store.SetInt(c.key, c.integer);
        }
        store.Save();
    }
    KeyValueStore store(_file);
    EXPECT_FALSE(store.RecoveredFromCorruption());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(store.HasKey(c.key));
        // a read with another type than stored gives the caller's default
        EXPECT_EQ(store.GetString(c.key, "def"), c.kind == Kind::String ? c.text : "def");
        // The defaults -7.5 and -9 match no stored number, so a default that is returned can't be
        // mistaken for a value. Floats are compared exactly, without a tolerance.
        EXPECT_EQ(store.GetFloat(c.key, -7.5f), c.kind == Kind::Float ? c.number : -7.5f);
        EXPECT_EQ(store.GetInt(c.key, -9), c.kind == Kind::Int ? c.integer : -9);
    }
    EXPECT_EQ(store.GetString("absent", "def"), "def");
    EXPECT_EQ(store.GetInt("absent"), 0);
}

TEST_F(KeyValueStoreFixture, ANotANumberFloatSurvivesReopening) {
    {
        KeyValueStore store(_file);
        // SQLite turns a NaN bound as a double into NULL, so the store can't simply bind this
        // value and read it back.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.Save();
    }
    KeyValueStore store(_file);
    ASSERT_TRUE(store.HasKey("nan"));
    // NaN is unequal to itself, so it is tested with isnan and kept out of the table of cases
    // above. The default of 1 would reveal a lost value.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan", 1.0f)));
    EXPECT_EQ(store.GetString("nan", "def"), "def");
}

TEST_F(KeyValueStoreFixture, ChangesReadBackAtOnceButOnlySaveCommitsThem) {
    {
        KeyValueStore store(_file);
        store.SetString("kept", "v1");
        store.SetInt("deleted later", 5);
        store.Save();

        // One change of each sort is left pending: an overwrite, a new key and a deletion. Each
        // must be visible to this store at once, yet be gone after reopening.
        store.SetString("kept", "v2");
        store.SetString("new", "x");
        store.DeleteKey("deleted later");
        EXPECT_EQ(store.GetString("kept"), "v2");
        EXPECT_EQ(store.GetString("new"), "x");
        EXPECT_FALSE(store.HasKey("deleted later"));
        // closed without Save, as after a crash
    }
    KeyValueStore store(_file);
    EXPECT_EQ(store.GetString("kept"), "v1");
    EXPECT_FALSE(store.HasKey("new"));
    EXPECT_EQ(store.GetInt("deleted later"), 5);
}

TEST_F(KeyValueStoreFixture, DeletionsPersistOnceSaved) {
    {
        KeyValueStore store(_file);
        store.SetString("a", "1");
        store.SetString("b", "2");
        store.SetString("c", "3");
        store.Save();
        store.DeleteKey("a");
        // The key is changed and then deleted before one Save, so the deletion, being last, must
        // win over the pending write.
        store.SetString("b", "changed");
        store.DeleteKey("b");
        store.Save();
    }
    {
        KeyValueStore store(_file);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetString("c"), "3");
        // The clear and a later write share one Save. The clear has to take effect first, or it
        // would wipe "after clear" as well.
        store.DeleteAll();
        store.SetInt("after clear", 1);
        store.Save();
    }
    {
        KeyValueStore store(_file);
        EXPECT_FALSE(store.HasKey("c"));
        EXPECT_EQ(store.GetInt("after clear"), 1);
        // Here nothing follows the clear, so Save has to commit it even though there is no value
        // to write.
        store.DeleteAll();
        store.Save();
    }
    KeyValueStore store(_file);
    EXPECT_FALSE(store.HasKey("after clear"));
    EXPECT_FALSE(store.HasKey("c"));
}

TEST_F(KeyValueStoreFixture, KeysAndValuesThatLookLikeSqlAreStoredVerbatim) {
    const std::vector<std::string> texts = {
        "it's",
        "\"quoted\"",
        "x'); DELETE FROM entries; --",
        "\"; DROP TABLE entries; --",
        "%_*?",
        std::string("nul\0inside", 10),
        "ключ 鍵 キー",
        "",
    };
    {
        KeyValueStore store(_file);
        // This row would be lost if the DELETE or DROP text in a key or value were ever run as
        // SQL.
        store.SetString("sentinel", "still here");
        for (size_t i = 0; i < texts.size(); ++i) {
            // Each text is a key once and a value once, paired from opposite ends: with eight
            // texts, "it's" gets "" and "" gets "it's". The empty string is thus tried in both
            // roles.
            store.SetString(texts[i], texts[texts.size() - 1 - i]);
        }
        store.Save();
    }
    KeyValueStore store(_file);
    EXPECT_EQ(store.GetString("sentinel"), "still here");
    // A key cut at its zero byte would have been stored under "nul".
    EXPECT_FALSE(store.HasKey("nul"));
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        ASSERT_TRUE(store.HasKey(texts[i]));
        // The default differs from "", so a stored empty value can be told from an absent one.
        EXPECT_EQ(store.GetString(texts[i], "missing"), texts[texts.size() - 1 - i]);
    }
}

TEST_F(KeyValueStoreFixture, AFileThatIsNotADatabaseIsMovedAsideAndAFreshStoreWorks) {
    // real store files with damage: one past the file header (the schema is gone), one past the
    // first page (the schema reads, the table does not) and marked as using a rollback journal,
    // which a store that switched the journal before reading would rewrite in the original
    std::string damagedSchema;
    std::string damagedTable;
    {
        std::filesystem::path scratch = _folder.path() / "scratch.sqlite";
        {
            KeyValueStore store(scratch);
            store.SetString("god", std::string(3000, 'g'));
            store.Save();
        }
        std::string original = ReadBytes(scratch);
        // The page size is a big-endian 16-bit number at offset 16 of the SQLite header; bytes
        // 0x10 0x00 give 4096. The casts keep a byte of 0x80 or more from being sign-extended.
        const size_t pageSize = (static_cast<unsigned char>(original[16]) << 8) |
                                static_cast<unsigned char>(original[17]);
        // Without a second page the loop that damages the table would change nothing, and its case
        // would be a healthy file.
        ASSERT_GT(original.size(), pageSize);
        damagedSchema = original;
        // The header is 100 bytes long. Leaving it intact lets the file still pass as a database
        // until the schema is read.
        for (size_t i = 100; i < damagedSchema.size(); ++i) damagedSchema[i] = '\xA5';
        damagedTable = original;
        // Offsets 18 and 19 hold the file format's write and read versions, where 1 stands for the
        // rollback journal and 2 for the write-ahead log.
        damagedTable[18] = damagedTable[19] = '\x01';
        for (size_t i = pageSize; i < damagedTable.size(); ++i) damagedTable[i] = '\xA5';
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"plain text", "this is not a database\n"},
        {"damaged schema", damagedSchema},
        {"damaged table", damagedTable},
        {"binary noise", std::string(8192, '\x7f')},
    };
    // In the order they get used: pass 0 fills ".corrupt", pass 1 ".corrupt.1", and so on, so
    // asides[j] belongs to cases[j].
    std::vector<std::filesystem::path> asides = {
        _folder.path() / "prefs.sqlite.corrupt",
        _folder.path() / "prefs.sqlite.corrupt.1",
        _folder.path() / "prefs.sqlite.corrupt.2",
        _folder.path() / "prefs.sqlite.corrupt.3",
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Overwrites the working store left by the pass before, which is closed by now because
        // both stores of a pass end with it.
        WriteBytes(_file, cases[i].bytes);
        _errors.clear();
        {
            KeyValueStore store(_file);
            EXPECT_TRUE(store.RecoveredFromCorruption());
            EXPECT_FALSE(store.HasKey("god"));
            // The value differs in each pass, so a number left over from an earlier store would
            // fail the check after reopening.
            store.SetInt("fresh", static_cast<int>(i));
            store.Save();
        }
        ASSERT_EQ(_errors.size(), 1u);
        EXPECT_NE(_errors[0].find(_file.string()), std::string::npos) << _errors[0];
        // every earlier copy is kept with its bytes; the new one takes the next free name
        for (size_t j = 0; j <= i; ++j) EXPECT_EQ(ReadBytes(asides[j]), cases[j].bytes);

        // The replacement must open as a normal store; a second recovery here would set aside good
        // data.
        KeyValueStore reopened(_file);
        EXPECT_FALSE(reopened.RecoveredFromCorruption());
        EXPECT_EQ(reopened.GetInt("fresh", -1), static_cast<int>(i));
    }
}

// Writes one row as another build or a hand edit could have left it.
void WriteRawRow(const std::filesystem::path& file, const char* key, int type, const char* valueSql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The value is pasted in as SQL, so a caller can pass a blob literal such as x'00ff' or a bare
    // number. The key goes between quotes unescaped, so it must not contain one itself.
    std::string sql = std::string("INSERT OR REPLACE INTO entries (key, type, value) VALUES ('") +
                      key + "', " + std::to_string(type) + ", " + valueSql + ")";
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The message is allocated by SQLite and must be released with its own function, which accepts
    // null when there was no error.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Gives each row as "id key type HEX", such as "1 god 0 00FF". If the database can't be opened or
// the table can't be queried, the list is empty.
std::vector<std::string> SetAsideRows(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return rows;
    sqlite3_stmt* stmt = nullptr;
    // hex() makes any stored value comparable as text; a number is first turned into its decimal
    // digits.
    if (sqlite3_prepare_v2(db, "SELECT id, key, type, hex(value) FROM set_aside ORDER BY id", -1,
                           &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            rows.push_back(std::to_string(sqlite3_column_int(stmt, 0)) + " " +
                           reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)) + " " +
                           std::to_string(sqlite3_column_int(stmt, 2)) + " " +
                           reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
        }
    }
    // Also reached when the prepare failed; finalizing a null statement does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

TEST_F(KeyValueStoreFixture, ARowThatDoesNotReadIsKeptAsideNotDroppedAndNeverReplaced) {
    {
        KeyValueStore store(_file);
        store.SetString("god", "{}");
        store.SetString("kept", "fine");
        store.Save();
    }
    std::vector<std::string> warnings;
    // The callback writes to a local vector, so it is unsubscribed in the test body before that
    // vector goes away.
    int id = Log::Subscribe([&](LogType type, const std::string& message) {
        if (type == LogType::Warning) warnings.push_back(message);
    });
    // a blob under a string type, then (after the store rewrote the key) an int that does not fit
    WriteRawRow(_file, "god", 0, "x'00ff'");
    {
        KeyValueStore store(_file);
        EXPECT_FALSE(store.HasKey("god"));
        EXPECT_EQ(store.SetAsideKeys(), (std::vector<std::string>{"god"}));
        EXPECT_EQ(store.GetString("kept"), "fine");
        // Storing the key again must leave the copy set aside untouched; the row numbered 1 is
        // checked at the end.
        store.SetString("god", "{\"fresh\":1}");
        store.Save();
    }
    // 9999999999 is above INT_MAX, which is 2147483647, so the row is marked as an int but can't
    // be returned as one.
    WriteRawRow(_file, "god", 2, "9999999999");
    {
        KeyValueStore store(_file);
        EXPECT_EQ(store.SetAsideKeys(), (std::vector<std::string>{"god"}));
    }
    // The list covers only what this opening set aside, so it is empty although the table now
    // holds two rows.
    KeyValueStore reopened(_file);
    EXPECT_TRUE(reopened.SetAsideKeys().empty()) << "a row is set aside once";
    Log::Unsubscribe(id);

    EXPECT_EQ(SetAsideRows(_file),
              (std::vector<std::string>{"1 god 0 00FF", "2 god 2 " + [] {
                                            // Each digit d has the ASCII code 0x3d, so the ten
                                            // nines become "39" ten times.
                                            std::string hex;
                                            for (char c : std::string("9999999999"))
                                                hex += "3" + std::string(1, c);
                                            return hex;
                                        }()}))
        << "both odd values kept with their bytes and types, numbered";
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("'god'"), std::string::npos) << warnings[0];
    // The warning gives the table and row number, enough to find the kept value by hand.
    EXPECT_NE(warnings[0].find("set_aside, row 1"), std::string::npos) << warnings[0];
}

TEST_F(KeyValueStoreFixture, AMissingFolderIsCreated) {
    // Neither "a" nor "b" exists yet, so creating just the last level would not be enough.
    std::filesystem::path file = _folder.path() / "a" / "b" / "prefs.sqlite";
    {
        KeyValueStore store(file);
        store.SetString("k", "v");
        store.Save();
    }
    KeyValueStore store(file);
    EXPECT_EQ(store.GetString("k"), "v");
}

TEST_F(KeyValueStoreFixture, ALinkOrFolderAtTheFileOrAJournalIsRefusedAndNothingOutsideIsWritten) {
    testsupport::TempDir outside;
    // another program's database: a store that followed the link would add its table to it
    const std::filesystem::path database = outside.path() / "other.sqlite";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE mail (body TEXT)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // Taken before any store runs, so even a changed header byte in the other database shows up
    // later.
    const std::string databaseBytes = ReadBytes(database);
    const std::filesystem::path text = outside.path() / "notes.txt";
    WriteBytes(text, "not the game's");
    // Never created by the test. Opening through a dangling link would create it, which is checked
    // after each case.
    const std::filesystem::path absent = outside.path() / "created.sqlite";

    struct Case {
        const char* name;
        std::string at;  // the name in the data folder
        std::filesystem::path target;  // empty: a folder instead of a link
    };
    const std::vector<Case> cases = {
        {"link to another database", "prefs.sqlite", database},
        {"link to a file that does not exist", "prefs.sqlite", absent},
        {"link at the write-ahead journal", "prefs.sqlite-wal", text},
        {"link at the shared-memory file", "prefs.sqlite-shm", text},
        {"folder", "prefs.sqlite", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir data;
        const std::filesystem::path file = data.path() / "prefs.sqlite";
        const std::filesystem::path planted = data.path() / c.at;
        // For the journal cases a valid store is made first, so the planted name is the only thing
        // left to refuse.
        if (c.at != "prefs.sqlite") {
            KeyValueStore store(file);
            store.SetString("god", "{}");
            store.Save();
        }
        std::error_code ec;
        // Clears the name if something is there, since creating a link fails on an existing entry.
        std::filesystem::remove(planted, ec);
        if (c.target.empty()) {
            std::filesystem::create_directory(planted);
        } else {
            std::filesystem::create_symlink(c.target, planted);
        }
        try {
            // The refusal may come from opening, writing or saving; the failure below is recorded
            // only when none of them throws.
            KeyValueStore store(file);
            store.SetString("god", "{\"written\":1}");
            store.Save();
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& error) {
            // The message must name the planted entry itself, so for the journal cases it is the
            // "-wal" or "-shm" path and not just the store's file.
            EXPECT_NE(std::string(error.what()).find(planted.string()), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(ReadBytes(database), databaseBytes);
        EXPECT_EQ(ReadBytes(text), "not the game's");
        EXPECT_FALSE(std::filesystem::exists(absent));
        // left for the user to look at, not moved or replaced
        EXPECT_EQ(std::filesystem::symlink_status(planted).type(),
                  c.target.empty() ? std::filesystem::file_type::directory
                                   : std::filesystem::file_type::symlink);
        // Also looks without following, so a dangling link moved to this name would be noticed.
        EXPECT_FALSE(std::filesystem::exists(
            std::filesystem::symlink_status(data.path() / "prefs.sqlite.corrupt")));
    }
}

// Unlike a link at the file itself, a link in the folder part of the path is followed, so a data
// folder may be placed elsewhere.
TEST_F(KeyValueStoreFixture, AFolderReachedThroughALinkStillHoldsTheStore) {
    testsupport::TempDir elsewhere;
    const std::filesystem::path linked = _folder.path() / "linked";
    std::filesystem::create_directory_symlink(elsewhere.path(), linked);
    {
        KeyValueStore store(linked / "prefs.sqlite");
        store.SetString("k", "v");
        store.Save();
    }
    // Checked through the real folder, so the file is known to be there and not in place of the
    // link.
    EXPECT_TRUE(std::filesystem::is_regular_file(elsewhere.path() / "prefs.sqlite"));
    KeyValueStore store(linked / "prefs.sqlite");
    EXPECT_EQ(store.GetString("k"), "v");
}

TEST_F(KeyValueStoreFixture, SavingUsesTheWriteAheadJournal) {
    KeyValueStore store(_file);
    store.SetString("k", "v");
    store.Save();
    // The store must still be open here, because SQLite normally deletes this file when the last
    // connection closes.
    EXPECT_TRUE(std::filesystem::exists(_file.string() + "-wal"));
}

TEST_F(KeyValueStoreFixture, AFailedSaveWritesNothingThrowsNamingTheFileAndStaysPending) {
    KeyValueStore store(_file);
    store.SetString("before", "committed");
    store.Save();

    store.SetInt("a small change", 1);
    store.DeleteKey("before");
    // 4 << 20 is 4 MiB, sixteen times the 256 KiB allowed below, so the flush can't finish. The
    // small change and the deletion share that flush and must be undone with it.
    store.SetString("z large change", std::string(4 << 20, 'x'));
    {
        // The limit ends with this scope, so the later readers and the second Save run without it.
        FileSizeLimit diskFull(256 * 1024);
        try {
            store.Save();
            ADD_FAILURE() << "Save reported success on a full disk";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(_file.string()), std::string::npos)
                << error.what();
        }
    }
    ASSERT_EQ(_errors.size(), 1u);
    EXPECT_NE(_errors[0].find(_file.string()), std::string::npos) << _errors[0];
    {
        // none of the failed flush is visible, not even the change written before the failure
        KeyValueStore reader(_file);
        EXPECT_EQ(reader.GetString("before"), "committed");
        EXPECT_FALSE(reader.HasKey("a small change"));
        EXPECT_FALSE(reader.HasKey("z large change"));
    }
    // Nothing is set again before this call. It succeeds only in full if the failed Save kept all
    // three changes pending, the deletion included.
    store.Save();
    KeyValueStore reader(_file);
    EXPECT_FALSE(reader.HasKey("before"));
    EXPECT_EQ(reader.GetInt("a small change"), 1);
    EXPECT_EQ(reader.GetString("z large change").size(), static_cast<size_t>(4 << 20));
}

}  // namespace
}  // namespace engine
