#include "app/MatchRun.h"

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>

#include "app/BuildId.h"
#include "app/GameApp.h"
#include "app/MatchRecord.h"
#include "app/MatchSession.h"
#include "app/HeadlessGif.h"
#include "app/OutputFile.h"
#include "app/RunStart.h"
#include "engine/Engine.h"
#include "engine/platform/Application.h"

namespace arena {

namespace {

/// The --report, --record and --gif files, opened before anything else is touched: a name that
/// cannot be written, or one that would replace the record being played or another output, is
/// refused. The GIF is written by the recorder's own writer once encoded; its OutputFile only
/// checks the name at the start.
struct Outputs {
    std::optional<OutputFile> report;
    std::optional<OutputFile> record;
    std::optional<OutputFile> gif;
};

Outputs OpenOutputs(const CommandLine& cl) {
    Outputs outputs;
    if (cl.report) outputs.report.emplace("--report", *cl.report);
    if (cl.record) outputs.record.emplace("--record", *cl.record);
    if (cl.gif) outputs.gif.emplace("--gif", *cl.gif);
    for (std::optional<OutputFile>* output : {&outputs.report, &outputs.record, &outputs.gif})
        if (*output && cl.replay) (*output)->RefuseSameAs("--replay", *cl.replay);
    if (outputs.report && outputs.record) outputs.record->RefuseSameAs("--report", *cl.report);
    if (outputs.gif && outputs.report) outputs.gif->RefuseSameAs("--report", *cl.report);
    if (outputs.gif && outputs.record) outputs.gif->RefuseSameAs("--record", *cl.record);
    return outputs;
}

}  // namespace

int ArenaBotCapacity(float sizeX, float sizeZ) {
    // A 10 by 10 arena gives 100 / 4 = 25 places, and one goes to the user, leaving 24 bots. The
    // product is taken in double and capped at 1e9 so that the cast to int cannot overflow.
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
    if (replay && cl.replay && replay->buildId != BuildId())
        err << "stackarena: warning: the record " << cl.replay->string() << " was made by build " << replay->buildId
            << ", this is build " << BuildId() << "; the matches may play differently\n";

    Outputs outputs;
    try {
        outputs = OpenOutputs(cl);
    } catch (const UsageError& e) {
        err << "stackarena: " << e.what() << "\n";
        return 2;
    }

    engine::EngineOptions options;
    options.deterministic = true;
    options.assetsRoot = assetsRoot;
    RunStart start(options);
    try {
        // the flags a record brings are checked whole, the bots against the arena included,
        // before the data folder is touched
        MatchSession::CheckFlags(cl);
    } catch (const UsageError& e) {
        err << "stackarena: " << (cl.replay ? "the record " + cl.replay->string() + " cannot be played: " : "") << e.what()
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
    session->ApplyStartLevel();
    while (!session->runner().done()) {
        session->runner().Step();
        if (auto problem = start.SceneProblem()) {
            err << "stackarena: " << *problem << "\n";
            return 1;
        }
    }
    std::string gifResult;
    const bool gifSaved = gif && gif->Save(*cl.gif, [&] { start.engine().Step(); }, gifResult);
    session->Finish(outputs.report ? &*outputs.report : nullptr, outputs.record ? &*outputs.record : nullptr);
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
