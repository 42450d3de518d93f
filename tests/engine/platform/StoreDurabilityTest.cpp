/*
 * Checks that stored values survive shutdown, a pause and a damaged database file. The first two
 * tests write through the shared Application::Store, let the engine or the pause do the flushing,
 * then call ResetStore so that the read has to come from disk. The last one works on a
 * KeyValueStore of its own and overwrites part of its file between two openings.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "engine/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"

using engine::Application;
using engine::KeyValueStore;
using testsupport::TempDir;

namespace {

// Gives the shared store a folder of its own for one test. The destructor drops the store before
// the path is cleared, and the folder member is destroyed only after both.
struct DataFolder {
    TempDir folder;
    DataFolder() { Application::SetDataFolder(folder.path()); }
    ~DataFolder() {
        Application::ResetStore();
        Application::SetDataFolder({});
    }
};

}  // namespace

TEST(StoreDurability, EngineShutdownFlushesWhatWasWrittenButNotYetFlushed) {
    DataFolder data;
    {
        // The closing brace destroys the engine, and that has to write the value before ResetStore
        // drops the copy in memory.
        engine::Engine engine;
        Application::Store().SetString("god", "{\"_name\":\"kept\"}");
        // no Save(): a debounced flush was still pending when the run ended
    }
    Application::ResetStore();  // forget the in-memory copy, as a new process would
    EXPECT_EQ(Application::Store().GetString("god"), "{\"_name\":\"kept\"}");
}

TEST(StoreDurability, PausingTheApplicationFlushes) {
    DataFolder data;
    // The engine lives to the end of the test, so its shutdown can't be what saved the value read
    // back below.
    engine::Engine engine;
    Application::Store().SetInt("level", 7);
    Application::SetPaused(true);
    Application::SetPaused(false);
    Application::ResetStore();  // the process is killed in the background
    EXPECT_EQ(Application::Store().GetInt("level"), 7);
}

TEST(StoreDurability, DamageOutsideTheEntriesIsFoundAtOpenAndMovedAside) {
    TempDir folder;
    auto file = folder.path() / "prefs.sqlite";
    {
        KeyValueStore store(file);
        // The values alone come to 2000 * 64 = 128000 bytes, enough to fill many pages, so that
        // deleting them frees whole pages.
        for (int i = 0; i < 2000; ++i) store.SetString("k" + std::to_string(i), std::string(64, 'x'));
        store.Save();
        store.DeleteAll();
        store.Save();  // the pages go to the free list
    }
    // overwrite the first free-list page (its number is at offset 32 of the header, big-endian)
    std::vector<char> bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 100u);
    auto be32 = [&](size_t at) {
        return (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
               (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
    };
    // The page size is a big-endian 16-bit number: bytes 0x10 and 0x00 give 4096. 65536 doesn't
    // fit and is stored as 1, hence the next line.
    uint32_t pageSize = (static_cast<uint32_t>(static_cast<unsigned char>(bytes[16])) << 8) |
                        static_cast<uint32_t>(static_cast<unsigned char>(bytes[17]));
    if (pageSize == 1) pageSize = 65536;
    uint32_t trunk = be32(32);
    ASSERT_GT(trunk, 1u) << "the deleted rows left a free list";
    // Pages are numbered from 1, so with 4096-byte pages page 3 starts at (3 - 1) * 4096 = 8192.
    size_t offset = static_cast<size_t>(trunk - 1) * pageSize;
    ASSERT_LE(offset + pageSize, bytes.size());
    for (size_t i = 0; i < pageSize; ++i) bytes[offset + i] = static_cast<char>(0xA5);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    engine::Log::SetStderrEnabled(false);
    // The overwritten page holds no live entry, so reading values would not run into it; the
    // constructor itself has to notice the damage.
    KeyValueStore reopened(file);
    engine::Log::SetStderrEnabled(true);
    EXPECT_TRUE(reopened.RecoveredFromCorruption());
    reopened.SetString("god", "fresh");
    EXPECT_NO_THROW(reopened.Save()) << "a fresh store takes flushes again";
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "prefs.sqlite.corrupt"));
}
