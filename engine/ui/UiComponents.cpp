/*
 * Ties component classes to string names in the ComponentRegistry; the calls sit in a plain
 * function, so the names are registered only once RegisterUiComponents runs.
 */
#include "engine/reflect/ComponentRegistry.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

/// Registers canvases, rectangle transforms, interface elements and 3-D text labels for scene
/// and template files.
void RegisterUiComponents() {
    // RectTransform, CanvasGroup, Image, RawImage, Text and VerticalLayoutGroup return these same
    // strings from TypeName(), so a rename has to change both places.
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<RawImage>("RawImage");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    ComponentRegistry::Register<TextMesh>("TextMesh");
}

}  // namespace engine
