/*
 * Fixes the collision radius at wake; later writes to `radius` don't reach it.
 */
#include "app/avatar/spring/SpringCollider.h"

namespace Tamsine {

void SpringCollider::Awake() { RadiusInternal = radius; }

}  // namespace Tamsine
