namespace engine {

/// Registers canvases, rectangle transforms and interface elements for scene and template files.
void RegisterUiComponents() {}

}  // namespace engine
