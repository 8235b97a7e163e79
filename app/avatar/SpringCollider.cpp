/*
 * Copies the configured radius into RadiusInternal when the component awakes.
 */
#include "app/avatar/SpringCollider.h"

namespace Tamsine {

void SpringCollider::Awake() { RadiusInternal = radius; }

}  // namespace Tamsine
