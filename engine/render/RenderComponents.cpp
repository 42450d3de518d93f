namespace engine {

/// Registers renderers, cameras and lights for scene and template files.
void RegisterRenderComponents() {}

}  // namespace engine
