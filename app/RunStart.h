#pragma once

#include <optional>
#include <string>

#include "engine/Engine.h"

namespace arena {

/// The start every run of the game shares, whatever drives its frames (the plain run, the
/// window, the matches, the benchmarks): the engine over `options` with every component and
/// data asset type registered, then, once the caller has put in place what must come first
/// (a match session, loop hooks, the seed), the start scene.
///
/// The start is checked, not assumed: the scene loaded, the manager registry it boots is
/// running and its start-up loaded the profile (a run without it would play and save
/// nothing). Later, SceneProblem tells whether the scene's managers built what they are bound
/// to. Each failure is one line for the caller to report; the details are in the log.
class RunStart {
public:
    explicit RunStart(engine::EngineOptions options);
    RunStart(const RunStart&) = delete;
    RunStart& operator=(const RunStart&) = delete;

    engine::Engine& engine() { return engine_; }

    /// The scene every run starts in.
    static const std::string& StartScene();

    /// Loads the start scene now and checks the start-up; empty when all went well.
    std::optional<std::string> LoadStartScene();

    /// Empty while every scene manager of the registry that was initialised built its scene;
    /// otherwise which one failed. A manager's Init runs once its scene is active (the first
    /// frames), so this is asked after frames ran.
    std::optional<std::string> SceneProblem() const;

private:
    engine::Engine engine_;
};

}  // namespace arena
