#include "app/MatchRun.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>

#include "app/BuildId.h"
#include "app/GameApp.h"
#include "app/MatchRecord.h"
#include "app/MatchSession.h"
#include "app/RunStart.h"
#include "app/HeadlessGif.h"
#include "engine/Engine.h"
#include "engine/platform/Application.h"

namespace arena {

namespace {

/// An output file opened up front, so a path that cannot be written is refused before play.
std::optional<std::ofstream> OpenOutput(const std::optional<std::filesystem::path>& path, const char* flag,
                                        std::ostream& err, bool& ok) {
    if (!path) return std::nullopt;
    std::error_code ec;
    if (std::filesystem::is_directory(*path, ec)) {
        err << "stackarena: " << flag << " " << path->string() << ": is a folder, not a file\n";
        ok = false;
        return std::nullopt;
    }
    std::ofstream file(*path, std::ios::binary | std::ios::trunc);
    if (!file) {
        err << "stackarena: " << flag << " " << path->string() << ": the file cannot be written\n";
        ok = false;
        return std::nullopt;
    }
    return file;
}

}  // namespace

int ArenaBotCapacity(float sizeX, float sizeZ) {
    const double room = std::floor(static_cast<double>(sizeX) * sizeZ / ROOM_PER_CONTESTANT);
    return room < 1.0 ? 0 : static_cast<int>(std::min(room - 1.0, 1e9));
}

int RunMatches(const CommandLine& given, const std::filesystem::path& assetsRoot, std::ostream& out, std::ostream& err) {
    CommandLine cl = given;
    std::optional<MatchRecord> replay;
    try {
        // checked whole before anything else happens, the data folder included
        replay = MatchSession::ReadReplay(cl);
    } catch (const RecordError& e) {
        err << "stackarena: " << e.what() << "\n";
        return 2;
    }
    if (replay && replay->buildId != BuildId())
        err << "stackarena: warning: the record " << cl.replay->string() << " was made by build " << replay->buildId
            << ", this is build " << BuildId() << "; the matches may play differently\n";

    bool ok = true;
    auto reportFile = OpenOutput(cl.report, "--report", err, ok);
    auto recordFile = OpenOutput(cl.record, "--record", err, ok);
    if (!ok) return 2;

    engine::EngineOptions options;
    options.deterministic = true;
    options.assetsRoot = assetsRoot;
    RunStart start(options);
    try {
        // the flags a record brings are checked whole, the bots against the arena included,
        // before the data folder is touched
        MatchSession::CheckFlags(cl);
    } catch (const UsageError& e) {
        err << "stackarena: " << (replay ? "the record " + cl.replay->string() + " cannot be played: " : "") << e.what()
            << "\n";
        return 2;
    }
    if (cl.dataDir) engine::Application::SetDataFolder(*cl.dataDir);
    if (auto problem = engine::Application::DataFolderProblem()) {
        err << "stackarena: cannot use the data folder " << engine::Application::persistentDataPath().string() << ": "
            << *problem << "\n";
        return 2;
    }
    std::unique_ptr<HeadlessGif> gif;
    if (cl.gif) {
        std::string why;
        gif = HeadlessGif::Open(why);
        if (!gif) {
            err << "stackarena: --gif " << cl.gif->string() << ": cannot draw off-screen: " << why << "\n";
            return 1;
        }
    }
    auto session = std::make_unique<MatchSession>(cl, std::move(replay), out);
    if (auto problem = start.LoadStartScene()) {
        err << "stackarena: " << *problem << "\n";
        return 1;
    }
    while (!session->runner().done()) {
        session->runner().Step();
        if (auto problem = start.SceneProblem()) {
            err << "stackarena: " << *problem << "\n";
            return 1;
        }
    }
    std::string gifResult;
    const bool gifSaved = gif && gif->Save(*cl.gif, [&] { start.engine().Step(); }, gifResult);
    session->Finish(reportFile ? &*reportFile : nullptr, cl.report.value_or(""), recordFile ? &*recordFile : nullptr,
                    cl.record.value_or(""));
    if (gif) {
        if (!gifSaved) {
            err << "stackarena: --gif " << cl.gif->string() << ": " << gifResult << "\n";
            return 1;
        }
        out << "GIF: " << gifResult << "\n";
    }
    return 0;
}

}  // namespace arena
