/*
 * Keeps the tag texts in one place as inline static strings, so code can name a constant where a
 * mistyped literal would compile unnoticed; being inline, they need no definition in a source
 * file.
 */
#pragma once

#include <string>

namespace arena {

/// Tag names that arena objects carry.
struct Tags {
    static inline const std::string UNTAGGED = "Untagged";
    static inline const std::string RESPAWN = "Respawn";
    static inline const std::string FINISH = "Finish";
    static inline const std::string EDITOR_ONLY = "EditorOnly";
    static inline const std::string MAIN_CAMERA = "MainCamera";
    static inline const std::string PLAYER = "Player";
    static inline const std::string GAME_CONTROLLER = "GameController";
    static inline const std::string CHARACTER = "Character";
    static inline const std::string GROUND = "Ground";
    static inline const std::string PART = "Part";
    static inline const std::string BORDER = "Border";
};

}  // namespace arena
