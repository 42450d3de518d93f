/*
 * Reads the power of the director's user character on each LateUpdate and writes it to the label
 * as text.
 */
#include "game/StackHeightLabel.h"

#include <string>

#include "core/GameManager.h"
#include "engine/object/GameObject.h"
#include "game/Character.h"
#include "game/SampleSceneManager.h"

namespace arena {

void StackHeightLabel::LateUpdate() {
    engine::Text* label = Label.get();
    if (!label) return;
    int power = 0;
    if (auto* director = FindManager<SampleSceneManager>())
        if (engine::GameObject* user = director->userCharacter(); user && user->activeInHierarchy())
            if (auto* character = user->GetComponent<Character>()) power = character->Power();
    // _shown starts at -1, so a first power of 0 still differs and gets written.
    if (power == _shown) return;
    _shown = power;
    label->set_text(std::to_string(power));
}

}  // namespace arena
