/*
 * Tells a usable hit from an empty or outlived one.
 */
#include "engine/ui/RaycastResult.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/BaseRaycaster.h"

namespace Engine {

bool RaycastResult::isValid() const { return module && gameObject; }

}  // namespace Engine
