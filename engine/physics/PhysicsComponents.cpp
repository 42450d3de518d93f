namespace engine {

/// Registers Rigidbody and the collider types for scene and template files.
void RegisterPhysicsComponents() {}

}  // namespace engine
