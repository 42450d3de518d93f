#pragma once

#include <functional>
#include <string>

#include "engine/object/Handle.h"
#include "engine/ui/Text.h"
#include "ui/BaseWindow.h"

namespace arena {

/// A window with a title, a description and yes/no buttons. Its optional descendants:
/// "Title" and "Description" (Text labels), "YesButton" and "NoButton" (Buttons). A fresh
/// window shows "..." as its description; the title keeps the template's text until set.
/// Yes runs YesCallback (when set), no runs NoCallback, and both then Close; neither plays the
/// click sound (only the close button does).
class BaseInfoWindow : public BaseWindow {
public:
    const char* TypeName() const override { return "BaseInfoWindow"; }

    /// The label's current text; the stored text when the window has no "Title" label.
    std::string TitleText() const;
    /// Shows `value` in the label; does nothing when it equals the text stored last.
    void SetTitleText(const std::string& value);
    std::string DescriptionText() const;
    void SetDescriptionText(const std::string& value);

    const std::function<void()>& YesCallback() const { return _yesCallback; }
    void SetYesCallback(std::function<void()> value) { _yesCallback = std::move(value); }
    const std::function<void()>& NoCallback() const { return _noCallback; }
    void SetNoCallback(std::function<void()> value) { _noCallback = std::move(value); }

    void Init() override;

private:
    void OnYesButtonClick();
    void OnNoButtonClick();

    engine::Handle<engine::Text> _title;
    std::string _titleText = "...";
    engine::Handle<engine::Text> _description;
    std::string _descriptionText = "...";
    std::function<void()> _yesCallback;
    std::function<void()> _noCallback;
};

}  // namespace arena
