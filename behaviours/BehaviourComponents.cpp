/*
 * Fills the engine's component registry with behaviour types, each paired with the text name that
 * scene and template files use for it. It is one flat list of calls with no state of its own.
 * Register is a template on the concrete class, which is why the header of every listed type is
 * included above.
 */
#include "behaviours/BehaviourComponents.h"

#include "behaviours/BaseLookAlongDirection.h"
#include "behaviours/Billboard.h"
#include "behaviours/BoneRenderer.h"
#include "behaviours/CenterOfMassHelper2D.h"
#include "behaviours/ColliderProxy2D.h"
#include "behaviours/CylinderCollider.h"
#include "behaviours/DebugDisplay.h"
#include "behaviours/DestroyOnClick.h"
#include "behaviours/DestroyOnDelay.h"
#include "behaviours/DestroyOnFallingDeep.h"
#include "behaviours/FloatWater.h"
#include "behaviours/ForceRotationIdentity.h"
#include "behaviours/LockRotation.h"
#include "behaviours/LookAlongDirection2.h"
#include "behaviours/LookAlongDirection3.h"
#include "behaviours/LookAlongVelocity.h"
#include "behaviours/MouseCursor.h"
#include "behaviours/NonConvexMeshCollider.h"
#include "behaviours/ObjectButton.h"
#include "behaviours/OffscreenIndicator.h"
#include "behaviours/OnDestoryProxy.h"
#include "behaviours/RandomMaterial.h"
#include "behaviours/RigidBodyVelocityHelper.h"
#include "behaviours/Rotator.h"
#include "behaviours/ScaleByVelocity.h"
#include "behaviours/TriggerProxy2D.h"
#include "engine/reflect/ComponentRegistry.h"

namespace arena {

// A new entry needs both its include and its line here. The string is a key into saved data,
// separate from the C++ class name: renaming a class leaves files readable as long as the string
// stays, while changing the string cuts off files that hold the old one.
void RegisterBehaviourComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<DebugDisplay>("DebugDisplay");
    ComponentRegistry::Register<BoneRenderer>("BoneRenderer");
    ComponentRegistry::Register<Billboard>("Billboard");
    ComponentRegistry::Register<Rotator>("Rotator");
    ComponentRegistry::Register<ForceRotationIdentity>("ForceRotationIdentity");
    ComponentRegistry::Register<LockRotation>("LockRotation");
    // Registered in its own right beside its subclasses, so a file can name it directly; it then
    // measures velocity without turning the object.
    ComponentRegistry::Register<BaseLookAlongDirection>("BaseLookAlongDirection");
    ComponentRegistry::Register<LookAlongDirection2>("LookAlongDirection2");
    ComponentRegistry::Register<LookAlongDirection3>("LookAlongDirection3");
    ComponentRegistry::Register<LookAlongVelocity>("LookAlongVelocity");
    ComponentRegistry::Register<ScaleByVelocity>("ScaleByVelocity");
    ComponentRegistry::Register<RigidBodyVelocityHelper>("RigidBodyVelocityHelper");
    ComponentRegistry::Register<CenterOfMassHelper2D>("CenterOfMassHelper2D");
    ComponentRegistry::Register<OffscreenIndicator>("OffscreenIndicator");
    ComponentRegistry::Register<DestroyOnDelay>("DestroyOnDelay");
    ComponentRegistry::Register<RandomMaterial>("RandomMaterial");
    // The spelling of this key is part of the file format and has to match the files letter for
    // letter.
    ComponentRegistry::Register<OnDestoryProxy>("OnDestoryProxy");
    ComponentRegistry::Register<ColliderProxy2D>("ColliderProxy2D");
    ComponentRegistry::Register<TriggerProxy2D>("TriggerProxy2D");
    ComponentRegistry::Register<CylinderCollider>("CylinderCollider");
    ComponentRegistry::Register<DestroyOnFallingDeep>("DestroyOnFallingDeep");
    ComponentRegistry::Register<FloatWater>("FloatWater");
    ComponentRegistry::Register<NonConvexMeshCollider>("NonConvexMeshCollider");
    ComponentRegistry::Register<MouseCursor>("MouseCursor");
    ComponentRegistry::Register<ObjectButton>("ObjectButton");
    ComponentRegistry::Register<DestroyOnClick>("DestroyOnClick");
}

}  // namespace arena
