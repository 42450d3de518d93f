#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace arena {

/// How a match ended for the user, as the match director announces it once per match: at the
/// user's win, or at the user's knock-out (the bots may fight on).
struct MatchOutcome {
    enum class Kind { Win, Fail };

    Kind Result = Kind::Fail;
    /// The character left standing, dancing: the user's on a win; on a fail the last bot when the
    /// user's knock-out left only one, otherwise none (the match goes on without the user).
    /// Valid while the event is being raised.
    engine::GameObject* Winner = nullptr;
    /// The saved level index the match was played at (before a win advances it).
    int LevelIndex = 0;
};

}  // namespace arena
