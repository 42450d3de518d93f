/*
 * Connects a window's optional labels and buttons to its stored texts and callbacks. Init finds
 * them by name and skips those that are missing; afterwards the getters read the live label, or
 * the stored text when there is none.
 */
#include "ui/BaseInfoWindow.h"

#include "core/GameObjectUtils.h"
#include "engine/ui/Button.h"

namespace arena {

using namespace engine;

namespace {

template <class T>
T* FindOn(Transform* root, const char* name) {
    Transform* t = GameObjectUtils::FindDescendentTransform(root, name);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

void BaseInfoWindow::Init() {
    if (Button* yes = FindOn<Button>(transform(), "YesButton"))
        yes->onClick.Subscribe([this] { OnYesButtonClick(); });
    if (Button* no = FindOn<Button>(transform(), "NoButton"))
        no->onClick.Subscribe([this] { OnNoButtonClick(); });
    if (Text* description = FindOn<Text>(transform(), "Description")) {
        _description = Handle<Text>(description);
        description->set_text(_descriptionText);
    }
    if (Text* title = FindOn<Text>(transform(), "Title")) _title = Handle<Text>(title);
}

std::string BaseInfoWindow::TitleText() const {
    return _title ? _title->text() : _titleText;
}

void BaseInfoWindow::SetTitleText(const std::string& value) {
    // Compared with the stored text, not with the label: a fresh window stores "..." while its
    // label shows the template's title.
    if (value == _titleText) return;
    _titleText = value;
    if (_title) _title->set_text(value);
}

std::string BaseInfoWindow::DescriptionText() const {
    return _description ? _description->text() : _descriptionText;
}

void BaseInfoWindow::SetDescriptionText(const std::string& value) {
    if (value == _descriptionText) return;
    _descriptionText = value;
    if (_description) _description->set_text(value);
}

// The callback runs before Close raises OnClosed. An empty std::function is skipped, since calling
// it would throw.
void BaseInfoWindow::OnYesButtonClick() {
    if (_yesCallback) _yesCallback();
    Close();
}

void BaseInfoWindow::OnNoButtonClick() {
    if (_noCallback) _noCallback();
    Close();
}

}  // namespace arena
