namespace engine {

/// Registers the animation components for scene and template files.
void RegisterAnimComponents() {}

}  // namespace engine
