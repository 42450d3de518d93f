// The GL device's program cache: programs saved by one device are loaded by the next without
// compiling, draw the same pixels, and a damaged file or an unusable folder never costs a shader.
#include "engine/render/device/ProgramBinaryCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Screen.h"
#include "support/LogCapture.h"
#include "support/OffscreenDrawing.h"
#include "support/Shapes.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Draws one small scene again and again, each time through a new GL device pointed at a cache
// folder, and compares the pixels and the number of programs loaded with a reference drawn without
// a cache. The fixture owns the engine, the window and that reference; the tests prepare a folder,
// call DrawWith, then look at the files left behind. The last two tests use ProgramBinaryCache
// directly and need no GL context.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// Binary mode keeps every byte as it is on disk. A file that cannot be opened reads as an empty
// string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what the file held. The stream closes on return, so the bytes can be read back straight
// away; the parent folder must already exist.
void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// file name -> contents of every file in the folder
std::map<std::string, std::string> Files(const fs::path& folder) {
    // A sorted map, so two listings compare equal whatever order the directory is walked in.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadAll(entry.path());
    return files;
}

// a lit floor and cube (lit and shadow programs), an unlit ball and the sky
void BuildScene() {
    GameObject* cam = GameObject::Create("Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position({2, 4, -5});
    // LookRotation takes a direction, so this is the target minus the camera's position.
    cam->transform()->set_rotation(Quaternion::LookRotation(Vector3(0, 0.5f, 0) - Vector3(2, 4, -5)));
    cam->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->set_eulerAngles({50, -60, 0});
    sun->AddComponent<Light>();
    testsupport::AddShape(PrimitiveType::Plane, {0, 0, 0}, Color(0.7f, 0.8f, 0.6f), "Standard");
    testsupport::AddShape(PrimitiveType::Cube, {0, 0.5f, 0}, Color(0.9f, 0.3f, 0.3f), "Standard");
    testsupport::AddShape(PrimitiveType::Sphere, {1.5f, 0.5f, 0}, Color(0.2f, 0.3f, 0.9f), "Unlit");
}

class ProgramCache : public ::testing::Test {
protected:
    struct Frame {
        std::vector<uint8_t> pixels;
        // Stays at -1 when no device could be made, which keeps that case apart from a device that
        // loaded nothing.
        int loaded = -1;
    };

    void SetUp() override {
        engine_ = std::make_unique<Engine>();
        Screen::SetSize(kWidth, kHeight);
        BuildScene();
        std::string why;
        window_ = testsupport::OpenOffscreenWindow(kWidth, kHeight, why);
        if (!window_) GTEST_SKIP() << why;
        // A throwaway device with its own folder, made only to ask whether this context can save
        // programs. Its folder is not used by the tests, so they start with an empty cache.
        auto probe = RenderDevice::CreateGl(&why, dir_.path() / "probe");
        if (!probe) GTEST_SKIP() << "no GL 3.3: " << why;
        if (!probe->cachesPrograms()) GTEST_SKIP() << "this GL context cannot save program binaries";
        probe.reset();
        // An empty path means no cache, so these pixels come from freshly compiled programs.
        reference_ = DrawWith({}).pixels;
        int lit = 0;
        // Adds up red, green and blue and leaves out alpha, which would make a black picture count
        // as lit.
        for (size_t i = 0; i < reference_.size(); i += 4)
            lit += reference_[i] + reference_[i + 1] + reference_[i + 2] > 60;
        ASSERT_GT(lit, kWidth * kHeight / 2) << "the scene is drawn, not left blank";
    }

    // GoogleTest calls this after a skipped SetUp too, so it has to cope with a window that was
    // never opened. The renderer is detached while its window still exists, and the engine goes
    // last.
    void TearDown() override {
        if (Engine::Exists()) RenderSystem::Get().Detach();
        window_.reset();
        engine_.reset();
    }

    // one frame from a fresh device (and renderer, which makes the five programs) over `cache`
    Frame DrawWith(const fs::path& cache) {
        std::string why;
        auto device = RenderDevice::CreateGl(&why, cache);
        EXPECT_NE(device, nullptr) << why;
        if (!device) return {};
        RenderSystem::Get().Attach(std::move(device));
        SceneRenderer& renderer = *RenderSystem::Get().renderer();
        // Asked for before Render, so that ReadFrame returns the frame drawn by the next call.
        renderer.CaptureNextFrame();
        renderer.Render(kWidth, kHeight);
        // The count has to be read before Detach, after which this device is no longer attached.
        Frame frame{renderer.ReadFrame(), RenderSystem::Get().device()->programsLoadedFromCache()};
        RenderSystem::Get().Detach();
        return frame;
    }

    testsupport::TempDir dir_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Window> window_;
    std::vector<uint8_t> reference_;  // drawn with compiled programs and no cache
};

TEST_F(ProgramCache, TheFirstDeviceSavesEveryProgramAndTheNextLoadsThemAndDrawsTheSame) {
    fs::create_directory(dir_.path() / "data");
    const fs::path folder = dir_.path() / "data" / "shader-cache";  // made on the first save
    Frame first = DrawWith(folder);
    EXPECT_EQ(first.loaded, 0);
    EXPECT_TRUE(first.pixels == reference_) << "saving changes nothing about the programs";
    const auto saved = Files(folder);
    // A program name, a dash, sixteen lowercase hex digits and the extension. A leftover temporary
    // file with another name would fail the match.
    const std::regex name("(Standard|Unlit|ShadowDepth|Skybox|Ui)-[0-9a-f]{16}\\.bin");
    std::set<std::string> programs;
    for (const auto& [file, bytes] : saved) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(std::regex_match(file, name)) << "one finished file per program, no temporary left";
        EXPECT_EQ(bytes.substr(0, 4), "SAPB");
        programs.insert(file.substr(0, file.find('-')));
    }
    // Counting distinct names as well as files shows that each of the five programs was saved
    // once, and not one program under several keys.
    EXPECT_EQ(programs.size(), 5u);
    EXPECT_EQ(saved.size(), 5u);

    Frame second = DrawWith(folder);
    EXPECT_EQ(second.loaded, 5) << "every program comes from the cache";
    EXPECT_TRUE(second.pixels == reference_) << "the loaded programs draw what the compiled ones drew";
    // Names and contents must both be the same as after the first run.
    EXPECT_EQ(Files(folder), saved) << "a loaded program is not saved again";
}

TEST_F(ProgramCache, ADamagedFileIsCompiledAgainAndReplacedByASoundOne) {
    const fs::path pristine = dir_.path() / "pristine";
    // One clean run supplies the sound files that every case below damages in its own way.
    ASSERT_EQ(DrawWith(pristine).loaded, 0);
    const auto saved = Files(pristine);
    ASSERT_EQ(saved.size(), 5u);

    // Writes v at byte `at`, lowest byte first: 7 at 4 gives the bytes 7, 0, 0, 0. The string
    // comes in by value, so the saved original stays whole.
    auto setU32 = [](std::string s, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
        return s;
    };
    struct Case {
        const char* label;
        std::function<std::string(std::string)> damage;
    };
    // The cases follow the header's layout: magic at byte 0, version at 4, key at 8, format at 16,
    // payload length at 20, and the payload from 24 on. Moving a header field means moving these
    // offsets too, or a case would damage something other than its label says.
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"cut inside the header", [](std::string s) { return s.substr(0, 10); }},
        {"cut inside the payload", [](std::string s) { return s.substr(0, s.size() - 1); }},
        {"bytes after the payload", [](std::string s) { return s + "tail"; }},
        {"wrong magic", [](std::string s) { s[0] = 'X'; return s; }},
        {"another layout version", [&](std::string s) { return setU32(s, 4, 7); }},
        {"another program's key", [](std::string s) { s[8] ^= 1; return s; }},
        {"a format the driver does not offer", [&](std::string s) { return setU32(s, 16, 0x7eadbeef); }},
        {"length zero", [&](std::string s) { return setU32(s.substr(0, 24), 20, 0); }},
        {"garbage under a sound header",
         [](std::string s) {
             // Only the payload changes and its length stays the same, so the header still agrees
             // with the file and the bad bytes themselves must lead to a compile.
             for (size_t i = 24; i < s.size(); ++i) s[i] = static_cast<char>(i * 131 + 7);
             return s;
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A folder for each case, so replacements written by one case cannot be loaded by the
        // next.
        const fs::path folder = dir_.path() / ("case" + std::to_string(n++));
        fs::create_directories(folder);
        std::map<std::string, std::string> damaged;
        // The assignment inside the call records the damaged bytes and writes them out in one go;
        // the check after the draw needs them.
        for (const auto& [file, bytes] : saved) WriteAll(folder / file, damaged[file] = c.damage(bytes));

        testsupport::LogCapture log;
        Frame frame = DrawWith(folder);
        EXPECT_EQ(frame.loaded, 0);
        EXPECT_TRUE(frame.pixels == reference_) << "the compiled programs draw as before";
        EXPECT_EQ(log.Count(LogType::Warning), 0) << "a damaged file is not the folder's fault";
        const auto rewritten = Files(folder);
        EXPECT_EQ(rewritten.size(), 5u) << "each file replaced in place, no temporary left";
        // Compared with the damaged bytes and not with the pristine ones, so a new compile may
        // save a different binary.
        for (const auto& [file, bytes] : rewritten) EXPECT_NE(bytes, damaged[file]) << file;
        // A second device proves that the replacements are usable, which differing bytes alone
        // would not.
        EXPECT_EQ(DrawWith(folder).loaded, 5) << "the replacements load";
    }
}

TEST_F(ProgramCache, AFolderThatIsAFileWarnsOnceAndDrawingGoesOn) {
    const fs::path notAFolder = dir_.path() / "shader-cache";
    // A plain file sits where the folder should be, so nothing can be saved beneath it.
    WriteAll(notAFolder, "a file");
    testsupport::LogCapture log;
    Frame frame = DrawWith(notAFolder);
    EXPECT_EQ(frame.loaded, 0);
    EXPECT_TRUE(frame.pixels == reference_);
    ASSERT_EQ(log.Count(LogType::Warning), 1) << "one warning for five programs";
    EXPECT_TRUE(log.Contains(notAFolder.string())) << "the warning names the folder";
    // The cache must not delete or overwrite the file to make room for its folder.
    EXPECT_EQ(ReadAll(notAFolder), "a file");
}

TEST(ProgramCacheFiles, LinksPlantedInTheCacheAreNeitherReadNorWrittenThrough) {
    testsupport::TempDir dir;
    const fs::path data = dir.path() / "data";
    const fs::path outside = dir.path() / "outside";
    fs::create_directories(data);
    fs::create_directories(outside);
    const ProgramBinaryCache::Binary binary{7, {1, 2, 3, 4}};
    // a sound saved program outside the data folder, the target of the planted links
    ProgramBinaryCache elsewhere(outside);
    ASSERT_TRUE(elsewhere.Save("Standard", 1, binary));
    // Taken before any link exists and compared at the end, to catch a write that went through one
    // of them.
    const auto before = Files(outside);

    {
        SCOPED_TRACE("the cache folder is a link");
        fs::create_directory_symlink(outside, data / "shader-cache");
        ProgramBinaryCache cache(data / "shader-cache");
        testsupport::LogCapture log;
        std::string problem;
        // The link leads to a sound program with this very name and key, so a cache that followed
        // it would succeed here.
        EXPECT_FALSE(cache.Load("Standard", 1, &problem).has_value());
        EXPECT_FALSE(cache.Save("Unlit", 2, binary));
        EXPECT_FALSE(cache.Save("Skybox", 3, binary));
        // Three refused calls, one warning.
        EXPECT_EQ(log.Count(LogType::Warning), 1);
        EXPECT_TRUE(log.Contains("symbolic link")) << "the warning says why";
        // Removes the link itself and not the folder it points to, which frees the name for the
        // real folder below.
        fs::remove(data / "shader-cache");
    }
    {
        SCOPED_TRACE("an entry is a link");
        fs::create_directory(data / "shader-cache");
        ProgramBinaryCache cache(data / "shader-cache");
        // Both caches build the same file name from the same name and key, so the link stands
        // exactly where Load and Save will look.
        fs::create_symlink(elsewhere.FileFor("Standard", 1), cache.FileFor("Standard", 1));
        testsupport::LogCapture log;
        std::string problem;
        EXPECT_FALSE(cache.Load("Standard", 1, &problem).has_value());
        EXPECT_NE(problem.find("symbolic link"), std::string::npos) << problem;
        EXPECT_FALSE(cache.Save("Standard", 1, binary)) << "left alone";
        EXPECT_TRUE(fs::is_symlink(cache.FileFor("Standard", 1)));
        EXPECT_EQ(log.Count(LogType::Warning), 0) << "one odd entry does not turn the cache off";
        // A different entry in the same folder still saves and loads, so the refusal covers the
        // linked entry alone.
        EXPECT_TRUE(cache.Save("Unlit", 2, binary));
        EXPECT_EQ(cache.Load("Unlit", 2, &problem)->bytes, binary.bytes);
        // The planted link and the new Unlit file.
        EXPECT_EQ(Files(data / "shader-cache").size(), 2u) << "no temporary left";
    }
    EXPECT_EQ(Files(outside), before) << "nothing outside the data folder changed";
}

TEST(ProgramCacheFiles, NamesStayInTheFolderAndKeysTellTheirPartsApart) {
    const fs::path folder = "/cache";
    ProgramBinaryCache cache(folder);
    struct Case {
        const char* name;
        const char* file;
    };
    // The key 0x12ab is padded to sixteen digits. Letters, digits, dashes and underscores in these
    // names are kept, and other characters each become an underscore: the six dots and slashes
    // before "etc" give six of them. An empty name becomes a single underscore.
    const Case cases[] = {
        {"Standard", "Standard-00000000000012ab.bin"},
        {"Shadow_Depth-2", "Shadow_Depth-2-00000000000012ab.bin"},
        {"../../etc/passwd", "______etc_passwd-00000000000012ab.bin"},
        {"Ui pass\\x", "Ui_pass_x-00000000000012ab.bin"},
        {"", "_-00000000000012ab.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = cache.FileFor(c.name, 0x12ab);
        EXPECT_EQ(file.parent_path(), folder);
        EXPECT_EQ(file.filename().string(), c.file);
    }
    EXPECT_EQ(ProgramBinaryCache::Key({"ab", "c"}), ProgramBinaryCache::Key({"ab", "c"}));
    // Both lists join to "abc", so the key has to depend on where one part ends and the next
    // begins.
    EXPECT_NE(ProgramBinaryCache::Key({"ab", "c"}), ProgramBinaryCache::Key({"a", "bc"}));
    EXPECT_NE(ProgramBinaryCache::Key({"ab", "c"}), ProgramBinaryCache::Key({"ab", "d"}));
}

}  // namespace
}  // namespace engine
