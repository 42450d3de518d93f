// Cost of saving the user profile. A profile of 50 items is changed on every iteration; the
// change runs the save manager's path up to the stored text (serialise, store in memory, log,
// re-arm the debounced flush), and the flush commits the store to disk. The reference is a
// hand-written SQLite upsert and commit of the same bytes into a database of the same layout
// and settings, measured in the same run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/GameManager.h"
#include "data/ServerManager.h"
#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/GameDynamicDataContainer.h"
#include "services/analytics/AnalyticsManager.h"

namespace {

using namespace arena;

constexpr int kItems = 50;

/// A fresh data folder, removed afterwards.
class Folder {
public:
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "saveload-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// The registry, the game's data root and a loaded save manager over a store in `folder`, with a
/// profile of kItems items. The saved texts go to the log without the stderr copy.
class Session {
public:
    explicit Session(const Folder& folder) {
        engine::Log::SetStderrEnabled(false);
        engine::Application::SetDataFolder(folder.path());
        auto* registry = engine::GameObject::Create("Registry")->AddComponent<GameManager>();
        registry->AddManager<AnalyticsManager>();
        registry->AddManager(std::static_pointer_cast<IBaseManager>(data));
        registry->AddManager<ServerManager>();
        for (int i = 0; i < kItems; ++i)
            god().AddItemAmount(i % 2 ? ChestPartItemType::Chest : ChestPartItemType::Resource,
                                "item_" + std::to_string(i), 100 + i);
        engine::Application::Store().Save();
    }
    ~Session() {
        engine::Application::ResetStore();
        engine::Application::SetDataFolder({});
        engine::Log::SetStderrEnabled(true);
    }
    GameUserData& god() { return data->God(); }
    /// One change of the profile; `n` walks over the items so every document differs.
    void Change(int64_t n) {
        god().AddItemAmount(n % 2 ? ChestPartItemType::Chest : ChestPartItemType::Resource,
                            "item_" + std::to_string(n % kItems), 1);
    }

    /// One frame: the scheduler drops the delayed flushes cancelled since the last frame.
    void Frame() { engine_.Step(); }

private:
    engine::Engine engine_;
    std::shared_ptr<GameDynamicDataContainer> data = std::make_shared<GameDynamicDataContainer>();
};

void BM_ProfileChangeToStoredText(benchmark::State& state) {
    Folder folder;
    Session session(folder);
    int64_t n = 0;
    for (auto _ : state) {
        session.Change(n++);
        // a few changes per frame, as in play; each cancelled flush stays listed until a frame
        if (n % 8 == 0) {
            state.PauseTiming();
            session.Frame();
            state.ResumeTiming();
        }
    }
    state.counters["bytes"] = static_cast<double>(session.god().ToJson().size());
}
BENCHMARK(BM_ProfileChangeToStoredText);

void BM_SerialiseProfile(benchmark::State& state) {
    Folder folder;
    Session session(folder);
    int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session.Change(n++);
        session.Frame();
        state.ResumeTiming();
        benchmark::DoNotOptimize(session.god().ToJson());
    }
}
BENCHMARK(BM_SerialiseProfile);

void BM_Flush(benchmark::State& state) {
    Folder folder;
    Session session(folder);
    int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session.Change(n++);
        session.Frame();
        state.ResumeTiming();
        engine::Application::Store().Save();
    }
}
BENCHMARK(BM_Flush)->UseRealTime();

/// The reference: the store's table layout and settings, one prepared upsert and one commit.
void BM_RawSqliteUpdate(benchmark::State& state) {
    Folder folder;
    Session session(folder);  // only to produce the same documents
    sqlite3* db = nullptr;
    const std::string file = (folder.path() / "raw.sqlite").string();
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open " + file);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(
        db,
        "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
        "value) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries (key, type, value) VALUES (?1, ?2, ?3)",
                       -1, &upsert, nullptr);
    int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        session.Change(n++);
        session.Frame();
        const std::string text = session.god().ToJson();
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_reset(upsert);
        sqlite3_bind_text(upsert, 1, "god", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 0);
        sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError("upsert failed");
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteUpdate)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
